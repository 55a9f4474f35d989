/*
 * Runs the backup command against a test data folder and then checks what it leaves behind: the
 * zip archive, the messages, the stored settings and the open connections. The run() helper swaps
 * the folder picker for a function with a fixed reply and queues the answer to the compaction
 * question, while one test goes through the real picker dialog. Settings that a test depends on
 * are written before the command starts. Where the content matters, the archive is unpacked and
 * the databases in it are queried.
 */
#include "BackupFixture.h"

#include "accounting/frmPath.h"
#include "platform/zip/RawZip.h"
#include "platform/zip/Zip.h"
#include "shell/RestoreJournal.h"

#include <QDirIterator>
#include <QLineEdit>
#include <sys/stat.h>

namespace {

class BackupTest : public BackupFixture {
protected:
    struct Picked {
        QString caption;
        QString start;
    };

    // Runs the command with the answer to the compaction question and the folder the
    // picker returns; records what the picker was shown.
    void run(ui::Answer compact, const QString& folder)
    {
        Backup backup(app);
        // The reply reaches the command exactly as given, with or without a final slash, because
        // the dialog's own code is bypassed. An empty string stands for a cancelled choice.
        backup.pickFolder = [this, folder](const QString& caption, const QString& start) {
            picked.push_back({caption, start});
            return folder;
        };
        // The answer must be queued first: mnu_backup_Click asks its question and finishes the
        // backup before it returns.
        ui.answers.push_back(compact);
        backup.mnu_backup_Click();
    }

    // The fixed name matches only while the program's date is 24 December 2026: 26 for the year,
    // 24 for the day, 12 for the month.
    QString archive() const { return archiveFolder + QStringLiteral("/262412wt.zip"); }

    // Nothing the program wrote or showed holds the password.
    void expectPasswordNowhere(const QString& password)
    {
        for (const ui::Message& m : ui.messages)
            EXPECT_FALSE(m.text.contains(password)) << m.text.toStdString();
        // Subfolders are searched too, but only files ending in .log or .ini are read; databases
        // and archives are passed over.
        QDirIterator it(env.dataFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (f.endsWith(QStringLiteral(".log")) || f.endsWith(QStringLiteral(".ini"))) {
                EXPECT_FALSE(contents(f).contains(password.toUtf8())) << f.toStdString();
            }
        }
    }

    std::vector<Picked> picked;
};

TEST_F(BackupTest, ArchiveNameAndCommentOfADay)
{
    EXPECT_EQ(Backup::archiveName(QDate(2026, 12, 24)), QStringLiteral("262412wt.zip"));
    // Day comes before month: 7 March 2005 gives 05, 07, 03. Single digits get a leading zero,
    // which keeps the date part six characters long.
    EXPECT_EQ(Backup::archiveName(QDate(2005, 3, 7)), QStringLiteral("050703wt.zip"));
    EXPECT_EQ(Backup::archiveComment(app.ownerData, QDate(2026, 12, 24)),
              QStringLiteral("Wintaro2002Backup;date:2026-12-24;OwnerName:Gmina X;OwnerJstCode:1234567;otherInfo:"));
}

TEST_F(BackupTest, BothFilesGoIntoOneArchiveThatOnlyThePasswordOpens)
{
    // These amounts make 1570,25, while the totals expected below are 1570,26: the sum holds one
    // grosz beyond what is passed here. The same grosz shows in TheArchiveHoldsCommittedDataOnly,
    // where 100 and 200 give 300,01.
    addAmounts(zl(1500, 25), zl(70));
    RegistryHelper().write(Backup::LastPathValue, archives.path() + u'/');

    // A folder without its final separator gives the same archive name.
    run(ui::Answer::No, archiveFolder);

    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].caption, QStringLiteral("Wskaż ścieżkę, gdzie ma być zapisany plik kopii zapasowej"));
    EXPECT_EQ(picked[0].start, archives.path() + u'/');
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Przed zrobieniem kopii zapasowej zalecana jest defragmentacja bazy "
                                                  "danych\r\nCzy chcesz zdefragmentować bazę?"));
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Kopia została stworzona\r\nZapisany plik kopii to:") + archive());
    EXPECT_EQ(ui.messages[1].buttons, ui::Buttons::Ok);
    // The setting keeps the folder as the picker returned it, here without a final slash.
    EXPECT_EQ(reg(Backup::LastPathValue), archiveFolder);
    EXPECT_TRUE(errors.empty());

    const zipfile::Listing listing = zipfile::list(archive());
    ASSERT_EQ(listing.result, zipfile::Ok);
    EXPECT_EQ(listing.comment,
              QStringLiteral("Wintaro2002Backup;date:2026-12-24;OwnerName:Gmina X;OwnerJstCode:1234567;otherInfo:"));
    ASSERT_EQ(listing.entries.size(), 2u);
    EXPECT_EQ(listing.entries[0].name, QStringLiteral("data.dat"));
    EXPECT_EQ(listing.entries[1].name, QStringLiteral("docs.dat"));
    EXPECT_EQ(encryptionOf(archive(), "data.dat"), ZIP_EM_AES_256);
    EXPECT_EQ(encryptionOf(archive(), "docs.dat"), ZIP_EM_AES_256);

    QTemporaryDir out;
    EXPECT_EQ(zipfile::extractAll(archive(), out.path()), zipfile::PasswordNeeded);
    // The wrong password differs from the right one in its last character only, and it must give a
    // result distinct from that of a missing password.
    EXPECT_EQ(zipfile::extractAll(archive(), out.path(), QStringLiteral("Perlu3527")), zipfile::WrongPassword);
    ASSERT_EQ(zipfile::extractAll(archive(), out.path(), QStringLiteral("Perlu3526")), zipfile::Ok);
    {
        // Querying the unpacked files as databases proves that their content survived, which the
        // entry names alone could not.
        db::Connection copy;
        copy.openFile(out.filePath(QStringLiteral("data.dat")));
        EXPECT_EQ(total(copy), zl(1570, 26));
        db::Connection docsCopy;
        docsCopy.openFile(out.filePath(QStringLiteral("docs.dat")));
        EXPECT_EQ(count(docsCopy, QStringLiteral("select count(*) from bills")), 1);
    }

    // The program goes on with its connections as they were.
    EXPECT_TRUE(app.dataConnection->isOpen());
    EXPECT_TRUE(app.docsConnection->isOpen());
    EXPECT_EQ(total(data()), zl(1570, 26));
    expectPasswordNowhere(QStringLiteral("Perlu3526"));
}

// The archive and the restore's journal hold the data or name its places: each is as
// readable as data.dat, whatever the umask.
TEST_F(BackupTest, TheArchiveAndTheRestoreJournalTakeTheDataFilesPermissions)
{
    const QByteArray data = QFile::encodeName(app.databasePaths[0]);
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        // A failed stat yields 07777, a value that no mode masked with 0777 can equal, so a
        // missing file fails the comparison.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : mode_t(07777);
    };
    // Under umask 022 a file created with the usual 0666 ends up as 0644. Neither mode in the loop
    // equals that, so a default mode cannot pass by chance.
    const mode_t oldMask = ::umask(022);
    for (const mode_t mode : {mode_t(0600), mode_t(0640)}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(data.constData(), mode), 0);
        // Both passes produce the same file name. Without the removal, the second pass would start
        // with the archive of the first in place.
        QFile::remove(archive());
        run(ui::Answer::No, archiveFolder + u'/');
        EXPECT_EQ(modeOf(archive()), mode);

        QTemporaryDir work;
        const QString journal = env.path(RestoreJournal::FileName);
        const RestoreJournal::Files files = {{{app.databasePaths[0], work.filePath(QStringLiteral("data.dat")), true},
                                              {app.databasePaths[1], work.filePath(QStringLiteral("docs.dat")), true}}};
        ASSERT_TRUE(RestoreJournal::write(journal, work.path(), RestoreJournal::Phase::Swap, files));
        EXPECT_EQ(modeOf(journal), mode);
        // Rewritten for the undo, from the same work folder.
        ASSERT_EQ(::chmod(QFile::encodeName(journal).constData(), 0644), 0);
        // The journal was just set to 0644, so the next check passes only if a rewrite applies the
        // data file's mode again instead of keeping the mode it finds.
        ASSERT_TRUE(RestoreJournal::write(journal, work.path(), RestoreJournal::Phase::Undo, files));
        EXPECT_EQ(modeOf(journal), mode);
        RestoreJournal::remove(journal);
    }
    ::umask(oldMask);
}

TEST_F(BackupTest, ThePasswordIsASetting)
{
    // The letter outside ASCII also checks that packing and unpacking turn the password into the
    // same bytes.
    const QString password = QStringLiteral("Nowe-hasło-9");
    RegistryHelper().write(Backup::PasswordValue, password);

    run(ui::Answer::No, archiveFolder + u'/');

    QTemporaryDir out;
    EXPECT_NE(zipfile::extractAll(archive(), out.path(), QStringLiteral("Perlu3526")), zipfile::Ok);
    EXPECT_EQ(zipfile::extractAll(archive(), out.path(), password), zipfile::Ok);
    for (const ui::Message& m : ui.messages)
        EXPECT_FALSE(m.text.contains(password));
}

TEST_F(BackupTest, CancelledFolderChoiceWritesNothing)
{
    RegistryHelper().write(Backup::LastPathValue, QStringLiteral("/poprzednia/"));

    run(ui::Answer::No, QString());

    // The single message is the compaction question: a cancelled choice ends the command without a
    // success or failure message.
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(QDir(archiveFolder).isEmpty());
    EXPECT_EQ(reg(Backup::LastPathValue), QStringLiteral("/poprzednia/"));
    EXPECT_TRUE(app.dataConnection->isOpen());
    EXPECT_TRUE(app.docsConnection->isOpen());
}

TEST_F(BackupTest, AFolderThatCannotBeWrittenShowsTheFailure)
{
    RegistryHelper().write(Backup::LastPathValue, QStringLiteral("/poprzednia/"));

    // The folder does not exist and the command is not expected to create it. The last path must
    // then stay as it was, so a failed target is not offered next time.
    run(ui::Answer::No, archiveFolder + QStringLiteral("/nie/ma/takiego/"));

    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text,
              QStringLiteral("Operacja tworzenia kopii zakończyła się niepowodzeniem. Upewnij się, że wprowadzona ścieżka "
                             "jest poprawna, na dysku przeznaczenia jest wystarczająca ilość wolnego miejsca oraz że inni "
                             "użytkownicy nie korzystają z bazy"));
    EXPECT_EQ(reg(Backup::LastPathValue), QStringLiteral("/poprzednia/"));
    EXPECT_TRUE(app.dataConnection->isOpen());
    EXPECT_TRUE(app.docsConnection->isOpen());
}

TEST_F(BackupTest, YesCompactsBothFilesEvenWhenTheFolderChoiceIsCancelled)
{
    // This leftover row serves as a marker: its absence at the end shows that compaction also
    // empties selectedItems.
    data().execute(QStringLiteral("insert into selectedItems (posId, tabId, SessionId) values (1, 1, 99)"));

    run(ui::Answer::Yes, QString());

    EXPECT_TRUE(QFileInfo::exists(env.path(QStringLiteral("data.bak"))));
    EXPECT_TRUE(QFileInfo::exists(env.path(QStringLiteral("docs.bak"))));
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from selectedItems")), 0);
    EXPECT_TRUE(app.docsConnection->isOpen());
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BackupTest, TheArchiveHoldsCommittedDataOnly)
{
    addAmounts(zl(100), zl(200));
    // Another copy of the program is in the middle of a change.
    db::Connection other;
    // A second connection to the same database keeps its update uncommitted until the backup has
    // ended. The archive must hold 300,01, with no trace of the 999999 written to the entries.
    other.open(app.dataConnectionString);
    other.beginTrans();
    other.execute(QStringLiteral("update billEntries set ent_value_own = ?"), {zl(999999)});

    run(ui::Answer::No, archiveFolder);
    other.rollbackTrans();

    QTemporaryDir out;
    ASSERT_EQ(zipfile::extractAll(archive(), out.path(), Backup::archivePassword()), zipfile::Ok);
    db::Connection copy;
    copy.openFile(out.filePath(QStringLiteral("data.dat")));
    EXPECT_EQ(total(copy), zl(300, 1));
}

TEST_F(BackupTest, TheFolderIsChosenWithTheFolderPicker)
{
    RegistryHelper().write(Backup::LastPathValue, archives.path() + u'/');
    QString shownCaption, shownStart;
    // The handler has to be set up before the command starts, because the modal picker blocks the
    // command until cmdOK_Click closes it.
    whenModal<frmPath>([&](frmPath* picker) {
        shownCaption = picker->windowTitle();
        shownStart = picker->txtPath->text();
        picker->txtPath->setText(archiveFolder);
        picker->cmdOK_Click();
    });
    ui.answers.push_back(ui::Answer::No);

    Backup(app, &mainWindow).mnu_backup_Click();

    EXPECT_EQ(shownCaption, Backup::PickerCaption);
    // cleanPath drops the final slash that the stored path may bring along, so that it compares
    // equal to archives.path().
    EXPECT_EQ(QDir::cleanPath(shownStart), archives.path());
    EXPECT_TRUE(QFileInfo::exists(archive()));
    // The text typed into the picker had no final slash but the stored path has one, unlike in the
    // tests that bypass the dialog. The archive name comes out the same either way.
    EXPECT_EQ(reg(Backup::LastPathValue), archiveFolder + u'/');
}

}  // namespace
