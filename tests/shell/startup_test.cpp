/*
 * Runs the start sequence on database files copied into temporary folders, with the stored
 * settings deciding where it looks. start() builds the sequence, collects its status texts and
 * launched commands, and returns its result, after which the tests examine app, the messages and
 * the files. Starts that end early come first, then margins and table names, a full start and the
 * start-up window. Small static helpers such as waitIntervalMs() are called directly.
 */
#include "ShellFixture.h"

#include "library/SchemaUpgrade.h"
#include "platform/clock/Clock.h"
#include "shell/StartupSequence.h"
#include "shell/frmSplash.h"
#include "support/SpoiltFiles.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <QDir>
#include <algorithm>
#include <functional>
#include <optional>
#include <QFile>

namespace {

class StartupTest : public ShellFixture {
protected:
    // The sequence lives for this call alone, so its showGdiMessage is copied out before it goes.
    // Status texts and commands add up over several calls, while showGdiMessage holds that of the
    // latest.
    StartupResult start()
    {
        StartupSequence s(app);
        s.setStatus = [this](const QString& t) { statuses.push_back(t); };
        s.startProgram = [this](const QString& cmd) { started.push_back(cmd); };
        const StartupResult r = s.run();
        showGdiMessage = s.showGdiMessage();
        return r;
    }

    // A folder apart from the program's own, to tell the two places apart. It does not exist until
    // a test creates it.
    QString elsewhere() const { return env.dataFolder() + QStringLiteral("/elsewhere"); }

    std::vector<QString> statuses;
    std::vector<QString> started;
    QString showGdiMessage;
};

TEST_F(StartupTest, MissingDataFileNamesItsPathAndEndsTheStart)
{
    // The path is stored but no file is put there, so the start has to fail on it.
    RegistryHelper().write(QStringLiteral("dataPath"), env.path(QStringLiteral("data.dat")));

    EXPECT_EQ(start(), StartupResult::MissingFile);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Nie można odnaleźć pliku: ") + env.path(QStringLiteral("data.dat"))
                  + QStringLiteral(", który jest niezbędny do poprawnego działania programu  Sprawdź ustawienia "
                                   "sieciowe lub skontaktuj się z administratorem"));
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
    EXPECT_FALSE(app.dataConnection->isOpen());
    EXPECT_FALSE(app.appLoaded);
    // A start that ends early gives the busy pointer back itself; a successful one leaves that to
    // the start-up window.
    EXPECT_EQ(ui.busyDepth, 0);
}

// A file of another program, a damaged one or one that cannot be written ends the start
// before anything is written: one message naming the file (or folder) and what is wrong.
TEST_F(StartupTest, FilesThatAreNotOursDamagedOrNotWritableEndTheStartUntouched)
{
    QDir().mkpath(elsewhere());
    const QString data = elsewhere() + QStringLiteral("/data.dat");
    const QString docs = elsewhere() + QStringLiteral("/docs.dat");
    // Makes a valid SQLite file with a foreign table. It opens without trouble, so only the lack
    // of the expected table shows that it belongs to something else.
    const auto another = [](const QString& path) {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_exec(db, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES (1, 'x');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    // A case either spoils the copied files or makes data.dat immutable, then names the path and
    // the reason its message must contain.
    const struct {
        const char* what;
        std::function<void(const QString& data, const QString& docs)> spoil;
        QString named;   // the path the message names
        QString reason;  // what it says is wrong
        bool immutable = false;
    } cases[] = {
        {"empty data.dat", [](const QString& d, const QString&) { QFile(d).resize(0); }, data, QStringLiteral("pusty (0 bajtów)")},
        {"data.dat of another program", [&](const QString& d, const QString&) { QFile::remove(d); another(d); }, data,
         QStringLiteral("brak tabeli properties")},
        {"docs.dat of another program", [&](const QString&, const QString& o) { QFile::remove(o); another(o); }, docs,
         QStringLiteral("brak tabeli bills")},
        {"data.dat is text",
         [](const QString& d, const QString&) {
             QFile f(d);
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write(QByteArray(8192, 'x'));
         },
         data, QStringLiteral("nie jest plikiem bazy danych tego programu")},
        {"a zeroed page of billEntries", [](const QString& d, const QString&) { ASSERT_TRUE(zeroFirstPageOf(d, "billEntries")); },
         data, QStringLiteral("jest uszkodzony")},
        {"a zeroed page of docs.dat's bills", [](const QString&, const QString& o) { ASSERT_TRUE(zeroFirstPageOf(o, "bills")); },
         docs, QStringLiteral("jest uszkodzony")},
        {"data.dat cannot be written", nullptr, elsewhere(), QStringLiteral("nie pozwala na zapis"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // QFile::copy() does not overwrite an existing file, so without the removal the spoilt
        // files of the previous case would stay.
        QFile::remove(data);
        QFile::remove(docs);
        QFile::copy(TestEnv::deliveredFile(QStringLiteral("data.dat")), data);
        QFile::copy(TestEnv::deliveredFile(QStringLiteral("docs.dat")), docs);
        // QFile::copy() carries the source's permissions over, and a read-only source would fail
        // every case for the wrong reason.
        QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(docs, QFile::ReadOwner | QFile::WriteOwner);
        if (c.spoil)
            c.spoil(data, docs);
        // Locked after copying and spoiling, which both need to write. The lock ends with the
        // pass, before the next one removes the file.
        std::optional<Immutable> locked;
        if (c.immutable) {
            locked.emplace(data);
            if (!locked->made())
                continue;  // a file system without immutable files
        }
        // Hashed after the spoiling, so any difference found later was made by the start itself.
        const QByteArray dataBefore = contentHash(data), docsBefore = contentHash(docs);
        // Only the data file is named; the docs file is looked for in the same folder.
        RegistryHelper().write(QStringLiteral("dataPath"), data);
        ui.messages.clear();
        errors.clear();

        EXPECT_EQ(start(), StartupResult::UnusableFile);

        ASSERT_EQ(ui.messages.size(), 1u);
        // The case without write access expects the folder, the others the spoilt file itself.
        EXPECT_TRUE(ui.messages[0].text.contains(c.named)) << ui.messages[0].text.toStdString();
        EXPECT_TRUE(ui.messages[0].text.contains(c.reason)) << ui.messages[0].text.toStdString();
        EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("Program zostanie zamknięty")));
        EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
        EXPECT_TRUE(errors.empty());
        EXPECT_FALSE(app.dataConnection->isOpen());
        EXPECT_FALSE(app.appLoaded);
        EXPECT_EQ(ui.busyDepth, 0);
        EXPECT_EQ(contentHash(data), dataBefore);
        EXPECT_EQ(contentHash(docs), docsBefore);
        EXPECT_FALSE(QFile::exists(data + QStringLiteral("-journal")));
    }
    // The folder itself: the engine could not make its journal beside the files.
    QFile::remove(data);
    QFile::remove(docs);
    QFile::copy(TestEnv::deliveredFile(QStringLiteral("data.dat")), data);
    QFile::copy(TestEnv::deliveredFile(QStringLiteral("docs.dat")), docs);
    // Both files are fresh copies here, so the folder is the one thing left to object to.
    Immutable folder(elsewhere());
    // The skip comes last, so the cases above have already been checked where folders cannot be
    // locked.
    if (!folder.made())
        GTEST_SKIP() << "no immutable folders here";
    ui.messages.clear();
    EXPECT_EQ(start(), StartupResult::UnusableFile);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("Folder bazy danych ") + elsewhere()));
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("nie można zakładać w nim plików")));
}

TEST_F(StartupTest, DocsFileIsTakenFromTheFolderOfDataPath)
{
    QDir().mkpath(elsewhere());
    QFile::copy(TestEnv::deliveredFile(QStringLiteral("data.dat")), elsewhere() + QStringLiteral("/data.dat"));
    // A docs.dat beside the program, and a docsPath naming it, change nothing.
    env.copyDelivered(QStringLiteral("docs.dat"));
    RegistryHelper().write(QStringLiteral("docsPath"), env.path(QStringLiteral("docs.dat")));
    RegistryHelper().write(QStringLiteral("dataPath"), elsewhere() + QStringLiteral("/data.dat"));

    // elsewhere() holds data.dat alone. Had docsPath or the program folder been used, docs.dat
    // would have been found and the start would not end here.
    EXPECT_EQ(start(), StartupResult::MissingFile);

    EXPECT_EQ(app.databasePaths[1], elsewhere() + QStringLiteral("/docs.dat"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Nie można odnaleźć pliku: ") + elsewhere()
                                               + QStringLiteral("/docs.dat, który")));
}

TEST_F(StartupTest, WithoutDataPathTheProgramFolderHoldsBothFiles)
{
    // Nothing is stored and no file was copied, so the paths checked below are the ones built from
    // the program folder.
    EXPECT_EQ(start(), StartupResult::MissingFile);

    EXPECT_EQ(app.databasePaths[0], env.programFolder() + QStringLiteral("/data.dat"));
    EXPECT_EQ(app.databasePaths[1], env.programFolder() + QStringLiteral("/docs.dat"));
    EXPECT_TRUE(ui.lastText().contains(env.programFolder() + QStringLiteral("/data.dat,")));
}

TEST_F(StartupTest, ProgramFolderEndingInASeparatorGetsNoSecondOne)
{
    // Joining blindly would give //data.dat for the root folder.
    EXPECT_EQ(StartupSequence::inFolder(QStringLiteral("/"), QStringLiteral("data.dat")), QStringLiteral("/data.dat"));
    EXPECT_EQ(StartupSequence::inFolder(QStringLiteral("/opt/wt"), QStringLiteral("data.dat")),
              QStringLiteral("/opt/wt/data.dat"));
}

TEST_F(StartupTest, FirstStartWritesTheMarginDefaults)
{
    // The result is ignored: with no data file the start ends early, and the margins have to be
    // stored and set by then.
    start();

    EXPECT_EQ(reg(QStringLiteral("leftMargin")), QStringLiteral("461"));
    EXPECT_EQ(reg(QStringLiteral("rightMargin")), QStringLiteral("461"));
    EXPECT_EQ(reg(QStringLiteral("topMargin")), QStringLiteral("979"));
    EXPECT_EQ(reg(QStringLiteral("bottomMargin")), QStringLiteral("173"));
    EXPECT_EQ(app.rptSettings.leftMargin, 461);
    EXPECT_EQ(app.rptSettings.rightMargin, 461);
    EXPECT_EQ(app.rptSettings.topMargin, 979);
    EXPECT_EQ(app.rptSettings.bottomMargin, 173);
}

TEST_F(StartupTest, StoredMarginsAreKeptAndAnEmptyOneIs15)
{
    // 500,4 becomes 500 and 600.5 goes to the even 600, so both decimal signs are read and halves
    // are rounded as in the report widths.
    RegistryHelper().write(QStringLiteral("leftMargin"), QStringLiteral("500,4"));
    RegistryHelper().write(QStringLiteral("topMargin"), QStringLiteral("600.5"));

    start();

    // With two margins stored, the absent ones are not written back. They take 15 in memory, not
    // the 461 and 173 of a first start.
    EXPECT_EQ(reg(QStringLiteral("rightMargin")), QString());
    EXPECT_EQ(app.rptSettings.leftMargin, 500);
    EXPECT_EQ(app.rptSettings.rightMargin, 15);
    EXPECT_EQ(app.rptSettings.topMargin, 600);
    EXPECT_EQ(app.rptSettings.bottomMargin, 15);
}

TEST_F(StartupTest, StartupTablesFollowTodaysYear)
{
    // The tables have their plain names on the last day of 2003 and the suffix 2 on the first day
    // of 2012. The year in which they change is not pinned down here.
    Clock::setFixed(QDateTime(QDate(2003, 12, 31), QTime(12, 0)));
    start();
    EXPECT_EQ(app.tableParagraphs, QStringLiteral("paragraphs"));
    EXPECT_EQ(app.tableSubFunctions, QStringLiteral("subFunctions"));
    EXPECT_EQ(app.tableFunctions, QStringLiteral("Functions"));

    Clock::setFixed(QDateTime(QDate(2012, 1, 1), QTime(12, 0)));
    // A second start on the same app has to replace the names chosen by the first.
    start();
    EXPECT_EQ(app.tableParagraphs, QStringLiteral("paragraphs2"));
    EXPECT_EQ(app.tableSubFunctions, QStringLiteral("subFunctions2"));
    EXPECT_EQ(app.tableFunctions, QStringLiteral("Functions2"));
}

TEST_F(StartupTest, FullStartOnTheDeliveredFiles)
{
    QDir().mkpath(elsewhere());
    const QString data = elsewhere() + QStringLiteral("/data.dat");
    QFile::copy(TestEnv::deliveredFile(QStringLiteral("data.dat")), data);
    QFile::copy(TestEnv::deliveredFile(QStringLiteral("docs.dat")), elsewhere() + QStringLiteral("/docs.dat"));
    // The copy keeps the source's permissions, and the start writes to this file when it upgrades
    // the schema and counts the start.
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
    QFile::copy(TestEnv::deliveredFile(QStringLiteral("klas.dat")), env.programFolder() + QStringLiteral("/klas.dat"));
    {
        // The block closes this connection before the start opens the file.
        db::Connection c;
        c.open(db::connectionStringFor(data));
        setProperty(c, 14, QStringLiteral("Gmina Dębowa"));
        setProperty(c, 16, QStringLiteral("00-950"));
        setProperty(c, 17, QStringLiteral("Dębowo"));
        setProperty(c, 22, QStringLiteral("0201011"));
        setProperty(c, 24, QStringLiteral("2"));
        setProperty(c, 25, QStringLiteral("1"));
        // Property 2 goes up by one with a start: 4 is stored here and 5 is expected below.
        setProperty(c, 2, QStringLiteral("4"));
    }
    RegistryHelper().write(QStringLiteral("dataPath"), data);

    EXPECT_EQ(start(), StartupResult::Loaded);

    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(app.appLoaded);
    EXPECT_TRUE(app.dataConnection->isOpen());
    EXPECT_TRUE(app.docsConnection->isOpen());
    EXPECT_EQ(app.dataConnection->isolationLevel(), 256);
    EXPECT_EQ(app.databasePaths[0], data);
    EXPECT_EQ(app.dataConnectionString, db::connectionStringFor(data));
    EXPECT_EQ(app.helpFile, env.programFolder() + QStringLiteral("/wtHelp.chm"));
    // The limit itself is excluded, so the highest session number is 942123222.
    EXPECT_GE(app.sessionId, 0);
    EXPECT_LT(app.sessionId, 942123223);
    EXPECT_EQ(app.dataConnection
                  ->scalar(QStringLiteral("select prop_value from properties where prop_name='DatabaseVersion'"))
                  .toString(),
              QString::number(CurrentDatabaseVersion));
    EXPECT_EQ(property(*app.dataConnection, 2), QStringLiteral("5"));
    EXPECT_EQ(app.ownerData.name, QStringLiteral("Gmina Dębowa"));
    EXPECT_EQ(app.ownerData.postalCode, QStringLiteral("00-950"));
    EXPECT_EQ(app.ownerData.town, QStringLiteral("Dębowo"));
    EXPECT_EQ(app.ownerData.jstCode, QStringLiteral("0201011"));
    EXPECT_EQ(app.ownerData.voivodeship, QStringLiteral("2"));
    EXPECT_EQ(app.ownerData.jstType, 1);
    // No value was set for this one above, and it has to come out empty instead of picking up a
    // neighbour's.
    EXPECT_EQ(app.ownerData.nip, QString());
    // The report settings of the file: the first column's width and caption.
    EXPECT_EQ(app.rptSettings.colWidth[0], 4000);
    EXPECT_EQ(app.rptSettings.colText[0], QStringLiteral("Treść"));
    EXPECT_FALSE(app.paragraphPrzychDict.records().size() <= 1);
    // Without an update database there is no update to install: the start goes on quietly.
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.front(), QStringLiteral("Ładowanie programu"));
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), QStringLiteral("Nie można otworzyć bazy aktualizacyjnej.")), 0);
    // The busy pointer stays until the start-up window closes.
    EXPECT_EQ(ui.busyDepth, 1);
}

TEST_F(StartupTest, StartupWindowStaysThreeSecondsThenHandsOver)
{
    env.copyDelivered(QStringLiteral("data.dat"));
    env.copyDelivered(QStringLiteral("docs.dat"));
    env.copyDelivered(QStringLiteral("klas.dat"));
    RegistryHelper().write(QStringLiteral("dataPath"), env.path(QStringLiteral("data.dat")));
    // Turns the colour depth warning off, so the test does not depend on the screen it runs on.
    RegistryHelper().write(QStringLiteral("showGdiMessage"), QStringLiteral("0"));
    int mainWindowLoads = 0;
    auto* splash = new frmSplash(app, [&] { ++mainWindowLoads; });
    // The window deletes itself when it closes, so nothing here deletes it. The QPointer below
    // turns null at that moment and shows that it happened.
    splash->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmSplash> alive = splash;
    QElapsedTimer shown;
    shown.start();

    ASSERT_EQ(splash->startUp(), StartupResult::Loaded);
    EXPECT_TRUE(splash->lblVersion->text().startsWith(QStringLiteral("Wersja: 4.0.")));
    EXPECT_EQ(splash->width(), 503);
    EXPECT_EQ(splash->height(), 359);

    // 20 seconds is only an upper bound for slow machines; the wait ends as soon as the main
    // window is loaded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return mainWindowLoads > 0; }, 20000));
    // The moment the window appeared is kept in whole seconds, so the wait may end up to
    // half a second early.
    EXPECT_GE(shown.elapsed(), 2400);
    EXPECT_EQ(mainWindowLoads, 1);
    // The window may close slightly after handing over, so it gets up to one more second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 1000));
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(StartupTest, SessionNumbersAreDrawnBelowTheLimit)
{
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t id = StartupSequence::drawSessionId();
        ASSERT_GE(id, 0);
        ASSERT_LT(id, 942123223);
    }
    // Two equal draws in a row are possible in principle, but with numbers spread evenly below the
    // limit the chance is about one in 942 million.
    EXPECT_NE(StartupSequence::drawSessionId(), StartupSequence::drawSessionId());
}

TEST(StartupWait, WindowStaysUpUntilThreeSecondsHavePassed)
{
    struct Case {
        qint64 elapsed;
        int rest;
    };
    // The rest is 3000 less the elapsed time and does not fall below 0: 2999 leaves 1, while 3000
    // and 5000 both leave 0.
    for (const Case c : {Case{0, 3000}, Case{1000, 2000}, Case{2999, 1}, Case{3000, 0}, Case{5000, 0}})
        EXPECT_EQ(StartupSequence::waitIntervalMs(c.elapsed), c.rest) << c.elapsed;
}

TEST_F(StartupTest, ColourDepthWarningUntilCancelIsChosenOnce)
{
    // Passed by reference to each call, so the choice made in one is known to the next without
    // reading the settings again.
    QString stored;
    // 16 bits is the lowest depth accepted without a message.
    StartupSequence::colourDepthWarning(16, stored);
    EXPECT_TRUE(ui.messages.empty());

    ui.answers = {ui::Answer::Ok};
    StartupSequence::colourDepthWarning(8, stored);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Twoja karta graficzna pracuje w trybie 8 bitowej głębi kolorów \r\n"
                             "Program został zaprojektowany do pracy w minimum 16 bitowej głębi kolorów \r\n"
                             "W celu zapewnienia komfortu pracy z programem zaleca się zmianę właściwości ekranu\r\n"
                             "Jeżeli chcesz aby ta wiadomość już więcej się nie pojawiała to naciśnij 'Anuluj'"));
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::OkCancel);
    // Ok closes the warning without storing anything, so it comes again at the next call.
    EXPECT_EQ(reg(QStringLiteral("showGdiMessage")), QString());

    ui.answers = {ui::Answer::Cancel};
    StartupSequence::colourDepthWarning(8, stored);
    EXPECT_EQ(ui.messages.size(), 2u);
    // Cancel puts 0 both into the caller's string and into the settings, so it holds for this run
    // and for later starts.
    EXPECT_EQ(stored, QStringLiteral("0"));
    EXPECT_EQ(reg(QStringLiteral("showGdiMessage")), QStringLiteral("0"));

    // The count stays at 2 below because the string already holds 0.
    StartupSequence::colourDepthWarning(8, stored);
    EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(StartupTest, ShowGdiMessageIsReadAtStartup)
{
    RegistryHelper().write(QStringLiteral("showGdiMessage"), QStringLiteral("0"));
    // No data file is present, so the setting has to be read before the start gives up on it.
    start();
    EXPECT_EQ(showGdiMessage, QStringLiteral("0"));
}

}  // namespace
