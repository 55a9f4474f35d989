/*
 * Drives the restore command from file choice to final message, with the user's answers scripted
 * in advance. A test gets an archive from the backup fixture, from craft() or from a raw zip
 * writer, usually changes the open databases, runs the command and compares messages, file bytes
 * and connections. A successful restore replaces the database files and keeps the previous ones as
 * safety copies. A refused one has to leave everything as it was, which expectUntouched() checks
 * against a snapshot taken beforehand.
 */
#include "BackupFixture.h"

#include "OtherCopy.h"
#include "platform/zip/RawZip.h"
#include "platform/zip/Zip.h"
#include "shell/Restore.h"

namespace {

// The first field marks the archive as a backup, and the others are split by semicolons. The date
// and owner appear again in restoreMessage(), so the two have to change together.
const QString Comment =
    QStringLiteral("Wintaro2002Backup;date:2026-12-24;OwnerName:Gmina X;OwnerJstCode:1234567;otherInfo:");

class RestoreTest : public BackupFixture {
protected:
    void SetUp() override
    {
        BackupFixture::SetUp();
        // Index 0 is the data file and index 1 the docs file. Keeping the paths lets a test reach
        // the files while their connections are closed.
        dataPath = app.databasePaths[0];
        docsPath = app.databasePaths[1];
    }

    // Clears the recorded messages and dialogs, so counts and indexes in a test speak of the
    // latest run alone. One file is queued, so a second file dialog ends as cancelled. A given
    // availableSpace takes the place of the free space on the disk. closedAll is not reset here
    // and counts over the whole test.
    void restore(const QString& archive, std::vector<ui::Answer> answers, std::optional<qint64> availableSpace = {})
    {
        ui.messages.clear();
        ui.fileDialogs.clear();
        ui.files = {archive};
        ui.answers = std::move(answers);
        Restore r(app);
        r.availableSpace = availableSpace;
        r.mnu_restore_Click();
    }

    // An archive of two files given by their bytes, as another program could write it.
    QString craft(const QByteArray& dataBytes, const QByteArray& docsBytes, const QString& comment = Comment,
                  const QString& password = Backup::archivePassword())
    {
        // A new number for each call keeps archives of one test from overwriting each other.
        const QString folder = crafted.filePath(QString::number(++craftedCount));
        QDir().mkpath(folder);
        for (const auto& [name, bytes] : {std::pair{QStringLiteral("data.dat"), dataBytes},
                                          std::pair{QStringLiteral("docs.dat"), docsBytes}}) {
            QFile f(folder + u'/' + name);
            // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot
            // be used in a function that returns one.
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const QString archive = folder + QStringLiteral("/kopia.zip");
        EXPECT_EQ(zipfile::create(archive, {folder + QStringLiteral("/data.dat"), folder + QStringLiteral("/docs.dat")},
                                  comment, password),
                  zipfile::Ok);
        return archive;
    }

    // The database files of a backup, read back out of its archive.
    std::pair<QByteArray, QByteArray> filesOf(const QString& archive)
    {
        // The folder disappears with this object, so the bytes are read into the result before the
        // function ends.
        QTemporaryDir out;
        EXPECT_EQ(zipfile::extractAll(archive, out.path(), Backup::archivePassword()), zipfile::Ok);
        return {contents(out.filePath(QStringLiteral("data.dat"))), contents(out.filePath(QStringLiteral("docs.dat")))};
    }

    // What differs after the backup: other amounts and one more budget.
    void changeAfterTheBackup()
    {
        // There is no where clause, so the amount of every entry changes and a restore that did
        // nothing would show in the total.
        data().execute(QStringLiteral("update billEntries set ent_value_own = ?"), {zl(5)});
        addBudget(QStringLiteral("Dopisany później"), 2027);
    }

    // Holds the full contents of both files, so equality means the same bytes and not merely the
    // same size.
    struct Snapshot {
        QByteArray data, docs;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot files() const { return {contents(dataPath), contents(docsPath)}; }

    // Fits archives made by makeBackup() as well as those carrying Comment, so the date and owner
    // used by that helper have to agree with the ones here.
    QString restoreMessage() const
    {
        return QStringLiteral("Wybrany plik zawiera archiwum programu Wintaro 2002, baza z dnia: 2026-12-24\r\n"
                              "Właścicielem danych jest: Gmina X");
    }

    // Expects that no safety copy existed before the run. A test that puts one there itself has to
    // make its own checks, as the one with locked files does.
    void expectUntouched(const Snapshot& before)
    {
        EXPECT_TRUE(files() == before);
        EXPECT_FALSE(QFileInfo::exists(Restore::safetyCopyOf(dataPath)));
        EXPECT_FALSE(QFileInfo::exists(Restore::safetyCopyOf(docsPath)));
        EXPECT_EQ(ui.busyDepth, 0);
        EXPECT_TRUE(app.dataConnection->isOpen());
        EXPECT_TRUE(app.docsConnection->isOpen());
        EXPECT_EQ(app.dataConnection->path(), QFileInfo(dataPath).absoluteFilePath());
        // The working folder of a restore is created in the data folder under this prefix. The
        // hidden flag is needed so that a leftover with a hidden name would be found too.
        EXPECT_TRUE(QDir(env.dataFolder()).entryList({QStringLiteral("restore-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }

    QTemporaryDir crafted;
    int craftedCount = 0;
    QString dataPath, docsPath;
};

TEST_F(RestoreTest, RoundTripBringsBackTheAmountsAndKeepsTheFilesInUse)
{
    // total() comes out one hundredth above the two amounts given here: 1500,25 and 70,00 make
    // 1570,25, and 1570,26 is expected below. The other tests using addAmounts() show the same
    // difference.
    addAmounts(zl(1500, 25), zl(70));
    const QString archive = makeBackup();
    changeAfterTheBackup();
    // Taken after the change, so the safety copy can be shown to hold the state just before the
    // restore and not that of the backup.
    const Currency changed = total(data());
    // Any value but 0 would do; it makes the reset checked at the end visible.
    app.currentBudgetId = 1;

    restore(archive, {ui::Answer::Yes});

    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].caption, QStringLiteral("Wskaż plik, z którego ma być odtworzona baza"));
    EXPECT_EQ(ui.fileDialogs[0].directory, archiveFolder + u'/');
    EXPECT_EQ(ui.fileDialogs[0].kind, ui::FileDialog::Kind::Open);
    EXPECT_EQ(ui.fileDialogs[0].filter,
              QStringLiteral("Pliki kopii zapasowych Wintaro 4.0 (*wt.zip);;Wszystkie pliki (*.*)"));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, restoreMessage());
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(ui.messages[0].icon, ui::Icon::Question);
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Odtworzenie bazy przebiegło pomyślnie"));
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ(total(data()), zl(1570, 26));
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from budgets")), 1);
    EXPECT_EQ(count(docs(), QStringLiteral("select count(*) from bills")), 1);
    EXPECT_EQ(app.dataConnection->path(), QFileInfo(dataPath).absoluteFilePath());
    {
        // The safety copy is opened through a connection of its own, which the block closes again.
        // It has to be a working database holding the changed amounts and both budgets.
        db::Connection previous;
        previous.openFile(Restore::safetyCopyOf(dataPath));
        EXPECT_EQ(total(previous), changed);
        EXPECT_EQ(count(previous, QStringLiteral("select count(*) from budgets")), 2);
    }
    EXPECT_TRUE(QFileInfo::exists(env.path(QStringLiteral("docs.res"))));

    // The open windows are closed once, the last menu state is off and no budget remains chosen,
    // since what was open belonged to the replaced data.
    EXPECT_EQ(closedAll, 1);
    ASSERT_FALSE(menuStates.empty());
    EXPECT_FALSE(menuStates.back());
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.back(), QStringLiteral("Wintaro 4.0"));
    EXPECT_EQ(app.currentBudgetId, 0);
    EXPECT_EQ(ui.busyDepth, 0);
    EXPECT_TRUE(QDir(env.dataFolder()).entryList({QStringLiteral("restore-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(RestoreTest, ASecondRestoreReplacesBothPairs)
{
    const QString archive = makeBackup();
    restore(archive, {ui::Answer::Yes});
    addBudget(QStringLiteral("Po pierwszym odtworzeniu"), 2027);
    // Includes the budget added after the first restore. Safety copies equal to this snapshot
    // therefore prove that those of the first run were replaced, for both files.
    const Snapshot beforeSecond = files();

    restore(archive, {ui::Answer::Yes});

    EXPECT_EQ(ui.messages.back().text, Restore::SuccessText);
    EXPECT_EQ(contents(Restore::safetyCopyOf(dataPath)), beforeSecond.data);
    EXPECT_EQ(contents(Restore::safetyCopyOf(docsPath)), beforeSecond.docs);
    // The backup was made before any budget was added, so none may remain.
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from budgets")), 0);
}

TEST_F(RestoreTest, AnOlderBackupIsUpgradedAndReloaded)
{
    // The delivered files have an older schema than the program expects, so they serve as an old
    // backup.
    const QString archive = craft(contents(TestEnv::deliveredFile(QStringLiteral("data.dat"))),
                                  contents(TestEnv::deliveredFile(QStringLiteral("docs.dat"))));
    // Emptied so that the entries found afterwards can come from nothing but the reload after the
    // restore.
    app.functionDict.clear();

    restore(archive, {ui::Answer::Yes});

    EXPECT_EQ(ui.messages.back().text, Restore::SuccessText);
    // The version is written out here, so a schema step that raises it has to change this line as
    // well.
    EXPECT_EQ(data().scalar(QStringLiteral("select prop_value from properties where prop_name='DatabaseVersion'")).toString(),
              QStringLiteral("38"));
    EXPECT_GT(app.functionDict.size(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RestoreTest, TraditionallyEncryptedArchiveOfAnOlderVersionRestores)
{
    addAmounts(zl(12, 34), zl(0, 50));
    // Takes the files out of a current backup, so that the archive built below differs in its
    // encryption and not in its contents.
    const auto [dataBytes, docsBytes] = filesOf(makeBackup());
    const QString archive = crafted.filePath(QStringLiteral("stara.zip"));
    ASSERT_TRUE(writeRawZip(archive, {{"data.dat", dataBytes}, {"docs.dat", docsBytes}}, Comment.toUtf8(), "Perlu3526",
                            ZIP_EM_TRAD_PKWARE));
    // Makes sure the archive really carries the old encryption. Without this the test could pass
    // on a newer method and prove nothing.
    ASSERT_EQ(encryptionOf(archive, "data.dat"), ZIP_EM_TRAD_PKWARE);
    changeAfterTheBackup();

    restore(archive, {ui::Answer::Yes});

    EXPECT_EQ(ui.messages.back().text, Restore::SuccessText);
    // 12,34 and 0,50 make 12,84, and the hundredth described in the round trip test brings it to
    // 12,85.
    EXPECT_EQ(total(data()), zl(12, 85));
}

TEST_F(RestoreTest, WhatIsNoBackupOfTheProgramAsksForAnotherFile)
{
    addBudget(QStringLiteral("Bieżący"), 2026);
    const QByteArray realData = contents(dataPath);
    const QByteArray realDocs = contents(docsPath);
    struct Case {
        const char* why;
        std::function<QString()> archive;
    };
    // The archives are built by functions, so each one is made inside the loop and a failure while
    // making it is reported under its own case name.
    const std::vector<Case> cases = {
        {"no comment", [&] { return craft(realData, realDocs, QString()); }},
        {"another comment", [&] { return craft(realData, realDocs, QStringLiteral("Inny program")); }},
        {"marker with too few fields", [&] { return craft(realData, realDocs, QStringLiteral("Wintaro2002Backup;date:x")); }},
        {"no zip at all", [&] {
             const QString p = crafted.filePath(QStringLiteral("tekst.zip"));
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.write("to nie jest archiwum");
             return p;
         }},
        {"entry outside the folder", [&] {
             // The entry's path climbs one level above the folder it is unpacked into. The check
             // at the end of the loop looks for data.dat one level above the data folder.
             const QString p = crafted.filePath(QStringLiteral("wrogie.zip"));
             EXPECT_TRUE(writeRawZip(p, {{"../data.dat", realData}, {"docs.dat", realDocs}}, Comment.toUtf8(),
                                     "Perlu3526", ZIP_EM_AES_256));
             return p;
         }},
        {"absolute entry", [&] {
             // Both expected files are present and valid here, yet the one absolute path is enough
             // to refuse the whole archive.
             const QString p = crafted.filePath(QStringLiteral("wrogie2.zip"));
             EXPECT_TRUE(writeRawZip(p, {{"data.dat", realData}, {"docs.dat", realDocs}, {"/tmp/data.dat", "x"}},
                                     Comment.toUtf8(), "Perlu3526", ZIP_EM_AES_256));
             return p;
         }},
        {"link entry", [&] {
             // The third value makes the entry a link, whose content is the path of the database
             // in use instead of a database.
             const QString p = crafted.filePath(QStringLiteral("wrogie3.zip"));
             EXPECT_TRUE(writeRawZip(p, {{"data.dat", dataPath.toUtf8(), true}, {"docs.dat", realDocs}},
                                     Comment.toUtf8(), "Perlu3526", ZIP_EM_AES_256));
             return p;
         }},
        {"docs.dat missing", [&] {
             // A data file alone is not accepted, because the two files are replaced as a pair.
             const QString p = crafted.filePath(QStringLiteral("pol.zip"));
             EXPECT_TRUE(writeRawZip(p, {{"data.dat", realData}}, Comment.toUtf8(), "Perlu3526", ZIP_EM_AES_256));
             return p;
         }},
    };
    const Snapshot before = files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QString archive = c.archive();

        // Yes opens the file dialog again, which is then cancelled.
        restore(archive, {ui::Answer::Yes});

        // A single message means the archive was turned down on inspection, before the question
        // that shows its date and owner.
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("Wskazane archiwum nie zawiera plików bazy danych programu Wintaro "
                                                      "4.0\r\nCzy chcesz wskazać inny plik?"));
        EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::YesNo);
        EXPECT_EQ(ui.fileDialogs.size(), 2u);
        expectUntouched(before);
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(env.dataFolder()).absolutePath() + QStringLiteral("/data.dat")));
    }
    // Counted over all the cases: a refused archive must not close the user's windows.
    EXPECT_EQ(closedAll, 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RestoreTest, ExtractedFilesThatAreNoDatabasesOfTheProgramReplaceNothing)
{
    addBudget(QStringLiteral("Bieżący"), 2026);
    const QByteArray realData = contents(dataPath);
    const QByteArray realDocs = contents(docsPath);
    struct Case {
        const char* why;
        QByteArray data, docs;
    };
    // These archives have the right comment and both entries, so the question is asked and only
    // the extracted contents give them away. Swapped files are valid databases holding the wrong
    // tables, so being able to open them is not enough.
    const std::vector<Case> cases = {
        {"text as data.dat", QByteArray("zwykły tekst, nie baza danych").repeated(200), realDocs},
        {"docs.dat as data.dat", realDocs, realDocs},
        {"data.dat as docs.dat", realData, realData},
        {"cut short", realData.left(realData.size() / 2), realDocs},
    };
    const Snapshot before = files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);

        // Yes accepts the archive, and No then declines to choose another file, which is why one
        // file dialog is expected.
        restore(craft(c.data, c.docs), {ui::Answer::Yes, ui::Answer::No});

        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_EQ(ui.messages[0].text, restoreMessage());
        EXPECT_EQ(ui.messages[1].text, Restore::NotABackupQuestion);
        EXPECT_EQ(ui.fileDialogs.size(), 1u);
        expectUntouched(before);
    }
    EXPECT_EQ(closedAll, 0);
}

TEST_F(RestoreTest, NoChoosesAgainAndCancelEnds)
{
    addBudget(QStringLiteral("Bieżący"), 2026);
    const QString archive = makeBackup();
    addBudget(QStringLiteral("Drugi"), 2026);
    const Snapshot before = files();
    // Set by hand because restore() queues a single file. No leads back to the file dialog, which
    // needs the second entry, and Cancel at the second question ends the command.
    ui.files = {archive, archive};
    ui.answers = {ui::Answer::No, ui::Answer::Cancel};
    ui.messages.clear();

    Restore(app).mnu_restore_Click();

    EXPECT_EQ(ui.fileDialogs.size(), 2u);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, restoreMessage());
    expectUntouched(before);
}

TEST_F(RestoreTest, AWrongPasswordOffersToRetryAndCancelChangesNothing)
{
    addBudget(QStringLiteral("Bieżący"), 2026);
    // The comment can be read without the password, so the archive is recognised and the question
    // asked. Only unpacking then fails.
    const QString archive = craft(contents(dataPath), contents(docsPath), Comment, QStringLiteral("inne hasło"));
    addBudget(QStringLiteral("Drugi"), 2026);
    const Snapshot before = files();

    // Retry unpacks the same archive again without asking anew, so the failure message comes twice
    // in a row after the question.
    restore(archive, {ui::Answer::Yes, ui::Answer::Retry, ui::Answer::Cancel});

    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Operacja rozpakowania pliku nie powiodła się"));
    EXPECT_EQ(ui.messages[1].buttons, ui::Buttons::RetryCancel);
    EXPECT_EQ(ui.messages[2].text, ui.messages[1].text);
    expectUntouched(before);
}

TEST_F(RestoreTest, FilesHeldByAnotherCopyOfTheProgramAreNotReplaced)
{
    addBudget(QStringLiteral("Bieżący"), 2026);
    const QString archive = makeBackup();
    addBudget(QStringLiteral("Drugi"), 2026);
    // A safety copy of an earlier restore survives a refused one.
    {
        QFile f(Restore::safetyCopyOf(dataPath));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("poprzednia kopia");
    }
    // Holding either file must stop the replacement of both, otherwise data and docs from
    // different moments would end up together.
    for (const QString& held : {dataPath, docsPath}) {
        SCOPED_TRACE(held.toStdString());
        const Snapshot before = files();
        // Destroyed at the end of each pass, so that the next pass and the final restore meet
        // files that are free again.
        OtherCopy other(app, {held});
        ASSERT_TRUE(other.holding());

        restore(archive, {ui::Answer::Yes});

        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_EQ(ui.messages[1].text,
                  QStringLiteral("Odtworzenie bazy danych nie powiodło się. Jeden lub więcej plików bazy jest zablokowany"));
        EXPECT_EQ(ui.messages[1].icon, ui::Icon::Critical);
        // expectUntouched() cannot be used here, because it demands that no safety copy exists and
        // one was placed above.
        EXPECT_TRUE(files() == before);
        EXPECT_EQ(contents(Restore::safetyCopyOf(dataPath)), QByteArray("poprzednia kopia"));
        EXPECT_FALSE(QFileInfo::exists(Restore::safetyCopyOf(docsPath)));
        EXPECT_TRUE(app.dataConnection->isOpen());
        EXPECT_TRUE(app.docsConnection->isOpen());
        // A query shows that the connection works after the refusal, and two budgets show that it
        // reads the unrestored data.
        EXPECT_EQ(count(data(), QStringLiteral("select count(*) from budgets")), 2);
    }

    // The same archive goes through once nobody holds the files, so it was the lock that stopped
    // it before.
    restore(archive, {ui::Answer::Yes});
    EXPECT_EQ(ui.messages.back().text, Restore::SuccessText);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from budgets")), 1);
}

TEST_F(RestoreTest, ADamagedDataFileIsReplaced)
{
    addAmounts(zl(40), zl(2));
    const QString archive = makeBackup();
    // Closed first, so that the file is not overwritten underneath an open connection.
    app.dataConnection->close();
    {
        QFile f(dataPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, '\x5a'));
        // SQLite looks for a journal under the database's name plus this suffix and may roll it
        // back into the database. One left beside the restored file could therefore damage it.
        QFile journal(dataPath + QStringLiteral("-journal"));
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray(4096, '\x11'));
    }

    restore(archive, {ui::Answer::Yes});

    EXPECT_EQ(ui.messages.back().text, Restore::SuccessText);
    EXPECT_EQ(total(data()), zl(42, 1));
    // Even an unreadable file is kept as the safety copy, byte for byte.
    EXPECT_EQ(contents(Restore::safetyCopyOf(dataPath)), QByteArray(8192, '\x5a'));
    // Nothing of the crashed file's journal is left to be played into the restored file.
    EXPECT_FALSE(QFileInfo::exists(dataPath + QStringLiteral("-journal")));
}

TEST_F(RestoreTest, AFolderWithoutDocsGetsTheRestoredOne)
{
    const QString archive = makeBackup();
    // The connection is closed before its file is removed, so nothing still holds it open.
    app.docsConnection->close();
    ASSERT_TRUE(QFile::remove(docsPath));

    restore(archive, {ui::Answer::Yes});

    EXPECT_EQ(ui.messages.back().text, Restore::SuccessText);
    EXPECT_TRUE(QFileInfo::exists(docsPath));
    EXPECT_TRUE(QFileInfo::exists(Restore::safetyCopyOf(dataPath)));
    // There was no docs file to keep, so no safety copy of it appears, while the data file gets
    // one as usual.
    EXPECT_FALSE(QFileInfo::exists(Restore::safetyCopyOf(docsPath)));
    EXPECT_TRUE(app.docsConnection->isOpen());
}

}  // namespace

namespace {

TEST_F(RestoreTest, ArchivesThatWouldFillTheDiskRestoreNothing)
{
    addBudget(QStringLiteral("Bieżący"), 2026);
    const QByteArray realData = contents(dataPath);
    const QByteArray realDocs = contents(docsPath);
    // 4 << 20 is 4194304 bytes, or 4 MiB. Equal bytes compress very well, so the archive stays
    // small while its unpacked contents are large.
    const QByteArray big(4 << 20, '\0');
    const QByteArray comment = Comment.toUtf8();
    const QString noSpace = QStringLiteral(
        "Operacja rozpakowania pliku nie powiodła się: na dysku folderu danych jest za mało wolnego miejsca na pliki "
        "kopii.\r\nZwolnij miejsce na dysku i spróbuj ponownie.");
    const QString failed = QStringLiteral("Operacja rozpakowania pliku nie powiodła się");
    struct Case {
        const char* why;
        std::function<bool(const QString&)> make;
        std::optional<qint64> availableSpace;
        QString message;
    };
    // The first case offers one byte less than the two files need and gets the message about disk
    // space. The others end in the general failure: one entry holds more than it declares, and
    // three records point at the same stored data.
    const std::vector<Case> cases = {
        {"too little free space",
         [&](const QString& p) { return writeRawZip(p, {{"data.dat", realData}, {"docs.dat", realDocs}}, comment); },
         qint64(realData.size() + realDocs.size() - 1), noSpace},
        {"an entry writing more than it declares",
         [&](const QString& p) {
             // data.dat declares 100 bytes but unpacks to 4 MiB, so the declared size cannot be
             // relied on while writing.
             return writeLyingZip(p, {{"data.dat", big}, {"docs.dat", realDocs}}, "data.dat", 100, comment);
         },
         std::nullopt, failed},
        {"three records on one entry's data",
         [&](const QString& p) { return writeSharedDataZip(p, {"data.dat", "docs.dat", "dane.dat"}, big, comment); },
         std::nullopt, failed},
    };
    const Snapshot before = files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Shares its counter with craft(), which keeps the names distinct within a test.
        const QString archive = crafted.filePath(QStringLiteral("wrogie%1.zip").arg(++craftedCount));
        ASSERT_TRUE(c.make(archive));

        restore(archive, {ui::Answer::Yes, ui::Answer::Cancel}, c.availableSpace);

        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_EQ(ui.messages[1].text, c.message);
        EXPECT_EQ(ui.messages[1].buttons, ui::Buttons::RetryCancel);
        expectUntouched(before);
    }
    EXPECT_EQ(closedAll, 0);
}

// Another entry beside the two files is never written: the space they need is enough, and
// a name no folder can hold does not stop the restore.
TEST_F(RestoreTest, OnlyTheTwoFilesOfTheArchiveAreExtracted)
{
    // This budget is in the archive and the one added later is not, so the two names tell at the
    // end which state is in use.
    addBudget(QStringLiteral("Z kopii"), 2026);
    const QByteArray realData = contents(dataPath);
    const QByteArray realDocs = contents(docsPath);
    const QString archive = crafted.filePath(QStringLiteral("kopia.zip"));
    // 65535 bytes is the longest name the 16-bit length field of a zip entry can express, far
    // beyond what common file systems take for one name.
    ASSERT_TRUE(writeRawZip(archive, {{"data.dat", realData}, {"docs.dat", realDocs}, {"duzy.bin", QByteArray(4 << 20, '\0')},
                                      {QByteArray(65535, 'n'), "x"}},
                            Comment.toUtf8()));
    addBudget(QStringLiteral("Po kopii"), 2026);

    // Exactly the size of the two files. One byte less is refused in the test above, and counting
    // the 4 MiB entry would make this run fail too.
    restore(archive, {ui::Answer::Yes}, qint64(realData.size() + realDocs.size()));

    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Odtworzenie bazy przebiegło pomyślnie"));
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from budgets where bud_name=?"), {QStringLiteral("Po kopii")}), 0);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from budgets where bud_name=?"), {QStringLiteral("Z kopii")}), 1);
    EXPECT_TRUE(QDir(env.dataFolder()).entryList({QStringLiteral("restore-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

}  // namespace
