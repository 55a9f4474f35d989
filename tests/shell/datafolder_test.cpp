/*
 * Moving the program to another data folder is tested both directly through DataFolder and through
 * its dialog. SetUp puts one budget in the old data file, while delivered files hold none, so a
 * budget count tells which file is connected. On success the paths, connections, stored settings
 * and loaded dictionaries must all move together; on failure expectOnTheOldFiles() checks that all
 * of the paths, connections and settings stayed. Failures come in two kinds: those found before
 * the windows are closed, and those that strike during the switch and need the old files
 * reconnected.
 */
#include "BudgetsFixture.h"

#include "shell/DataFolder.h"
#include "shell/frmDatabasePath.h"
#include "support/SpoiltFiles.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>
#include <optional>

namespace {

class DataFolderTest : public BudgetsFixture {
protected:
    void SetUp() override
    {
        BudgetsFixture::SetUp();
        env.copyDelivered(QStringLiteral("klas.dat"));
        // Taken before any change, as this is the reference that expectOnTheOldFiles() compares
        // with. The same paths go into the settings so that a failed change can be seen to leave
        // them alone.
        oldPaths = app.databasePaths;
        RegistryHelper().write(QStringLiteral("dataPath"), oldPaths[0]);
        RegistryHelper().write(QStringLiteral("docsPath"), oldPaths[1]);
        addBudget(QStringLiteral("W starej bazie"), 2004);
        // A subfolder of the temporary directory is used, so a test can delete and recreate it
        // while newDir itself stays. The path has no trailing separator.
        newFolder = newDir.path() + QStringLiteral("/wspolna");
        QDir().mkpath(newFolder);
    }

    // The target must not exist yet, because QFile::copy does not overwrite. Permissions are set
    // afterwards since the copy takes over those of the source, which may be read-only. A failed
    // assertion here ends only this helper, not the calling test.
    void deliverInto(const QString& folder, const QString& name)
    {
        const QString target = folder + u'/' + name;
        ASSERT_TRUE(QFile::copy(TestEnv::deliveredFile(name), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Replaces whatever the file held; an empty text leaves a file of 0 bytes.
    void writeText(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // Checks the app's paths, the live connections and the stored settings separately, because a
    // partial rollback could restore one and miss another. The count of 1 budget shows that
    // queries really reach the old file.
    void expectOnTheOldFiles()
    {
        EXPECT_EQ(app.databasePaths, oldPaths);
        EXPECT_EQ(app.dataConnection->path(), QFileInfo(oldPaths[0]).absoluteFilePath());
        EXPECT_EQ(app.docsConnection->path(), QFileInfo(oldPaths[1]).absoluteFilePath());
        EXPECT_EQ(app.dataConnectionString, db::connectionStringFor(oldPaths[0]));
        EXPECT_EQ(reg(QStringLiteral("dataPath")), oldPaths[0]);
        EXPECT_EQ(reg(QStringLiteral("docsPath")), oldPaths[1]);
        EXPECT_EQ(count(data(), QStringLiteral("select count(*) from budgets")), 1);
        EXPECT_EQ(count(docs(), QStringLiteral("select count(*) from bills")), 0);
    }

    QTemporaryDir newDir;
    QString newFolder;
    std::array<QString, 2> oldPaths;
};

TEST_F(DataFolderTest, NewFolderIsConnectedRememberedUpgradedAndReloaded)
{
    deliverInto(newFolder, QStringLiteral("data.dat"));
    deliverInto(newFolder, QStringLiteral("docs.dat"));
    // A current budget is set so that the test can see it cleared; its id would mean nothing in
    // the new files.
    app.currentBudgetId = 7;
    app.currentBudgetName = QStringLiteral("W starej bazie");

    EXPECT_TRUE(DataFolder(app).change(newFolder));

    const QString dataPath = newFolder + QStringLiteral("/data.dat");
    const QString docsPath = newFolder + QStringLiteral("/docs.dat");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Operacja zakończona pomyślnie"));
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(app.databasePaths[0], dataPath);
    EXPECT_EQ(app.databasePaths[1], docsPath);
    EXPECT_EQ(app.dataConnectionString, db::connectionStringFor(dataPath));
    EXPECT_EQ(app.docsConnectionString, db::connectionStringFor(docsPath));
    EXPECT_EQ(app.dataConnection->path(), QFileInfo(dataPath).absoluteFilePath());
    EXPECT_EQ(app.docsConnection->path(), QFileInfo(docsPath).absoluteFilePath());
    EXPECT_EQ(reg(QStringLiteral("dataPath")), dataPath);
    EXPECT_EQ(reg(QStringLiteral("docsPath")), docsPath);
    EXPECT_EQ(data().scalar(QStringLiteral("select prop_value from properties where prop_name='DatabaseVersion'")).toString(),
              QStringLiteral("38"));
    // The delivered file has no budgets, so 0 here proves the connection moved away from the old
    // file, which has 1.
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from budgets")), 0);
    EXPECT_GT(app.paragraphPrzychDict.size(), 1u);
    EXPECT_EQ(closedAll, 1);
    EXPECT_EQ(menuStates, std::vector<bool>{false});
    EXPECT_EQ(captions, std::vector<QString>{QStringLiteral("Wintaro 4.0")});
    // Nothing points at the budget of the files left behind.
    EXPECT_EQ(app.currentBudgetId, 0);
    EXPECT_TRUE(app.currentBudgetName.isEmpty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(DataFolderTest, TheFolderInUseIsReconnectedAndUpgraded)
{
    // The path is given with a trailing separator here and without one in the test above. Both
    // must give the same form, with a single separator before data.dat.
    EXPECT_TRUE(DataFolder(app).change(env.dataFolder() + u'/'));
    EXPECT_EQ(app.databasePaths[0], env.dataFolder() + QStringLiteral("/data.dat"));
    EXPECT_EQ(ui.lastText(), QStringLiteral("Operacja zakończona pomyślnie"));
    EXPECT_EQ(data().scalar(QStringLiteral("select prop_value from properties where prop_name='DatabaseVersion'")).toString(),
              QStringLiteral("38"));
    // The budget from SetUp is still there, so the file was upgraded in place and not replaced.
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from budgets")), 1);
}

// A folder whose files are missing, not this program's, damaged or not writable leaves the
// program on the files it had; the message names the file or folder and what is wrong.
TEST_F(DataFolderTest, FilesThatCannotBeUsedLeaveTheProgramOnTheOldOnes)
{
    // These locals are paths and hide the fixture's data() and docs() connections within this
    // test.
    const QString data = newFolder + QStringLiteral("/data.dat");
    const QString docs = newFolder + QStringLiteral("/docs.dat");
    const auto both = [this] {
        deliverInto(newFolder, QStringLiteral("data.dat"));
        deliverInto(newFolder, QStringLiteral("docs.dat"));
    };
    // One way of spoiling the new folder. prepare fills the freshly emptied folder, named and
    // reason are the parts the message must contain, and immutable, when not null, points to the
    // path to lock after prepare has run.
    const struct {
        const char* what;
        std::function<void()> prepare;
        QString named;   // empty: the general failure text
        QString reason;
        const QString* immutable = nullptr;
    } cases[] = {
        {"no files", [] {}, {}, {}},
        {"no docs.dat", [this] { deliverInto(newFolder, QStringLiteral("data.dat")); }, {}, {}},
        {"data.dat is text",
         [&] {
             writeText(data, "to nie jest baza danych\n");
             deliverInto(newFolder, QStringLiteral("docs.dat"));
         },
         data, QStringLiteral("nie jest plikiem bazy danych tego programu")},
        {"data.dat of another kind",
         [&] {
             QFile::copy(TestEnv::deliveredFile(QStringLiteral("klas.dat")), data);
             deliverInto(newFolder, QStringLiteral("docs.dat"));
         },
         data, QStringLiteral("brak tabeli properties")},
        {"docs.dat is text",
         [&] {
             deliverInto(newFolder, QStringLiteral("data.dat"));
             writeText(docs, QByteArray(4096, 'x'));
         },
         docs, QStringLiteral("nie jest plikiem bazy danych tego programu")},
        {"empty data.dat",
         [&] {
             writeText(data, "");
             deliverInto(newFolder, QStringLiteral("docs.dat"));
         },
         data, QStringLiteral("pusty (0 bajtów)")},
        {"a zeroed page of bills",
         [&] {
             both();
             // The file still opens as a database of the right kind, so this case needs a check of
             // the contents beyond the header and the properties table.
             ASSERT_TRUE(zeroFirstPageOf(data, "bills"));
         },
         data, QStringLiteral("jest uszkodzony")},
        {"docs.dat cannot be written", both, newFolder, QStringLiteral("nie można zapisywać pliku docs.dat"), &docs},
        {"the folder cannot be written", both, newFolder, QStringLiteral("nie można zakładać w nim plików"), &newFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, otherwise a file left by the previous case would
        // make deliverInto() fail or hide a missing file.
        QDir(newFolder).removeRecursively();
        QDir().mkpath(newFolder);
        c.prepare();
        // Declared inside the loop so that the lock ends with its pass; a folder still locked
        // could not be emptied for the next case. The lock is set only after prepare, which has to
        // write into the folder.
        std::optional<Immutable> locked;
        if (c.immutable) {
            locked.emplace(*c.immutable);
            if (!locked->made())
                continue;  // a file system without immutable files
        }
        ui.messages.clear();

        EXPECT_FALSE(DataFolder(app).change(newFolder));

        ASSERT_EQ(ui.messages.size(), 1u);
        if (c.named.isEmpty()) {
            EXPECT_EQ(ui.messages[0].text,
                      QStringLiteral("Przyłączenie do nowej bazy danych nie powiodło się. Sprawdź ściżkę i spróbuj "
                                     "ponownie. Ustawienia nie zostaną zapisane"));
        } else {
            // With a named path the message must hold the path and the reason and end with
            // KeptText; the wording between them is left free. The general failure above is
            // compared whole.
            EXPECT_TRUE(ui.messages[0].text.contains(c.named)) << ui.messages[0].text.toStdString();
            EXPECT_TRUE(ui.messages[0].text.contains(c.reason)) << ui.messages[0].text.toStdString();
            EXPECT_TRUE(ui.messages[0].text.endsWith(DataFolder::KeptText));
        }
        EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
        expectOnTheOldFiles();
        // No window was closed, so these faults are found before the switch begins. The count is
        // never reset in the loop, so 0 holds for the cases so far.
        EXPECT_EQ(closedAll, 0);
        EXPECT_TRUE(menuStates.empty());
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(DataFolderTest, FileLostWhileSwitchingBringsTheOldFilesBack)
{
    deliverInto(newFolder, QStringLiteral("data.dat"));
    deliverInto(newFolder, QStringLiteral("docs.dat"));
    // Another workstation takes the documents away once the windows are closed.
    app.windows.closeAllwindows = [this] {
        ++closedAll;
        QFile::remove(newFolder + QStringLiteral("/docs.dat"));
    };

    EXPECT_FALSE(DataFolder(app).change(newFolder));

    EXPECT_EQ(closedAll, 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    // Unlike the cases found beforehand, this failure gives the general text and comes after the
    // windows were closed, so closedAll is 1.
    EXPECT_EQ(ui.messages[0].text, DataFolder::FailureText);
    expectOnTheOldFiles();
    EXPECT_TRUE(app.docsConnection->isOpen());
    EXPECT_TRUE(menuStates.empty());
}

TEST_F(DataFolderTest, DialogShowsTheCurrentFolderAndAddsTheSeparator)
{
    deliverInto(newFolder, QStringLiteral("data.dat"));
    deliverInto(newFolder, QStringLiteral("docs.dat"));
    // Created on the heap with a parent because a successful OK leads to its deferred deletion;
    // the failing dialog in the next test can stay on the stack.
    auto* dialog = new frmDatabasePath(app, &mainWindow);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Baza danych programu"));
    EXPECT_EQ(dialog->txtPath->text(), env.dataFolder() + u'/');

    dialog->txtPath->setText(newFolder);
    EXPECT_TRUE(dialog->cmdOK_Click());
    // No event loop runs here, so the pending deletion is delivered by hand. The dialog pointer
    // must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app.databasePaths[0], newFolder + QStringLiteral("/data.dat"));
    EXPECT_EQ(closedAll, 1);
}

TEST_F(DataFolderTest, DialogStaysOpenOnAFolderThatCannotBeUsed)
{
    frmDatabasePath dialog(app, &mainWindow);
    dialog.txtPath->setText(newFolder);
    // The folder exists but is empty, so the change fails and the handler returns false.
    EXPECT_FALSE(dialog.cmdOK_Click());
    // The separator is added to the field even when the change is refused.
    EXPECT_EQ(dialog.txtPath->text(), newFolder + u'/');
    EXPECT_EQ(dialog.result(), 0);
    expectOnTheOldFiles();
}

TEST_F(DataFolderTest, CancelChangesNothing)
{
    frmDatabasePath dialog(app, &mainWindow);
    dialog.txtPath->setText(newFolder);
    dialog.cmdCancel_Click();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(closedAll, 0);
    expectOnTheOldFiles();
}

}  // namespace
