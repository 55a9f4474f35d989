/*
 * Checks what can be done with a resolution as a whole: removing it, writing it to an XML file,
 * reading one back as a new resolution, and handing it to an outside program. The tests build a
 * resolution with rows in each table that refers to it, run one action with scripted answers, and
 * then count rows, files and messages. Failure is tested as closely as success: an action that
 * fails has to leave both databases and the disk as they were. Files to import are made by
 * exporting first and then altering the text.
 */
#include "exports/BillFixture.h"

#include "exports/bill.h"
#include "library/BudArr.h"
#include "platform/db/DbError.h"
#include "resolutions/BillExchange.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

namespace {

// The texts are compared letter for letter, so a change of wording in the program has to be made
// here too.
const QString RemoveQuestion = QStringLiteral("Czy na pewno chcesz usunąć tą uchwałę?");
const QString XmlFilter = QStringLiteral("Pliki XML (*.xml);;Wszystkie pliki (*.*)");
const QString ExportDone = QStringLiteral("Uchwała została zapisana pomyślnie");
const QString ExportFailed = QStringLiteral("Wysąpił błąd podczas zapisywania uchwały");
const QString ImportDone = QStringLiteral("Uchwała została wczytana pomyślnie");
const QString ImportFailed = QStringLiteral(
    "Wysąpił błąd podczas wczytywania uchwały. Upewnij się, że format pliku jest zgodny ze specyfikacją");
const QString ImportClassificationProblem = QStringLiteral(
    "Uchwała została wczytana, lecz wystąpiły problemy z klasyfikacją. Proszę sprawdzić czy słowniki "
    "klasyfikacji są aktualne");

// Records how deep the busy pointer stood when each message came.
struct BusyAwareService : ui::ScriptedService {
    std::vector<int> busyAtMessage;
    // Notes the depth first and then passes the message on, so answers and recorded messages work
    // as in the base class.
    ui::Answer message(const ui::Message& m) override
    {
        busyAtMessage.push_back(busyDepth);
        return ScriptedService::message(m);
    }
};

class BillExchangeTest : public BillFixture {
protected:
    // A resolution with something in every table that refers to it, and its text.
    std::int32_t fullResolution(const QString& number)
    {
        const std::int32_t id = resolution(number, QDate(2005, 2, 1), 1);
        // The flag makes this an expenditure of 40 and the next one an income of 100. Paragraph
        // 421 with the suffix 0 is what exports and messages show as 4210.
        entry(id, sub75023, par421, 0, true, zl(40));
        entry(id, sub75615, par031, 0, false, zl(100));
        przychItem(id, przych952, zl(5));
        data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, "
                                      "utm_outlays, utm_value_own) values (?, 1, '75023', '421', 0, -1, ?)"),
                       {id, zl(40)});
        data().execute(QStringLiteral("insert into items (itm_bill, itm_lev1, itm_sub, itm_par, itm_sufix, itm_value_own) "
                                      "values (?, 1, '75023', '421', 0, ?)"),
                       {id, zl(40)});
        data().execute(QStringLiteral("insert into schedules (sch_bill, sch_sub, sch_par, sch_outlay, sch_date, sch_value) "
                                      "values (?, '75023', '4210', -1, ?, ?)"),
                       {id, JetDate::fromDate(QDate(2005, 6, 30)), zl(20)});
        // The text is kept apart, in a table that is also called bills but is reached through the
        // docs connection. Rows and text can therefore go missing separately, and the tests count
        // them separately.
        docs().execute(QStringLiteral("insert into bills (doc_billId, doc_content) values (?, ?)"), {id, QByteArray("tekst")});
        return id;
    }

    // Counts the resolution's own row too. For a full resolution that is 1 in bills, 2 in
    // billEntries and 1 each in przychItems, unit_items, items and schedules: 7 in all.
    qint64 dependentRows(std::int32_t id)
    {
        qint64 n = 0;
        for (const auto& [table, column] : {std::pair{"bills", "bl_id"}, std::pair{"billEntries", "ent_bill"},
                                            std::pair{"przychItems", "pitm_bill"}, std::pair{"unit_items", "utm_bill"},
                                            std::pair{"items", "itm_bill"}, std::pair{"schedules", "sch_bill"}})
            n += rows(QLatin1String(table), QLatin1String(column), id);
        return n;
    }

    qint64 documents(std::int32_t id)
    {
        return count(docs(), QStringLiteral("select count(*) from bills where doc_billId=?"), {id});
    }

    qint64 allBills() { return count(data(), QStringLiteral("select count(*) from bills")); }

    // Uses the bill class directly, so no dialog or message is added to those the test counts. The
    // path comes back even if saving failed; the failure is then on record through EXPECT.
    QString exportedFile(std::int32_t id, const QString& name)
    {
        bill b(app);
        EXPECT_TRUE(b.loadFromDatabase(id));
        const QString path = env.path(name);
        EXPECT_TRUE(b.saveToFile(path));
        return path;
    }
};

TEST_F(BillExchangeTest, RemovalAsksWithNoAsTheDefault)
{
    const std::int32_t id = fullResolution(QStringLiteral("1/05"));
    // The first turn gives no answer, so the default applies; the second answers No outright. Both
    // must leave everything in place.
    for (const std::optional<ui::Answer> answer : {std::optional<ui::Answer>(), std::optional(ui::Answer::No)}) {
        ui.messages.clear();
        if (answer)
            ui.answers = {*answer};
        EXPECT_FALSE(removeBill(app, id));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, RemoveQuestion);
        EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::YesNo);
        EXPECT_EQ(ui.messages[0].defaultButton, 1);
        EXPECT_EQ(dependentRows(id), 7);
        EXPECT_EQ(documents(id), 1);
    }
    ui.messages.clear();
    // An id of 0 means that no resolution is chosen, so there is nothing to ask about.
    EXPECT_FALSE(removeBill(app, 0));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BillExchangeTest, RemovalTakesTheResolutionItsRowsAndItsText)
{
    const std::int32_t removed = fullResolution(QStringLiteral("1/05"));
    const std::int32_t kept = fullResolution(QStringLiteral("2/05"));
    updateBudArr(app, budgetId);
    // Two entries for each of the two resolutions. After the removal the list in memory must be
    // down to 2 without a further call from the test.
    ASSERT_EQ(app.budArr.size(), 4u);

    ui.answers = {ui::Answer::Yes};
    EXPECT_TRUE(removeBill(app, removed));
    EXPECT_EQ(dependentRows(removed), 0);
    EXPECT_EQ(documents(removed), 0);
    EXPECT_EQ(dependentRows(kept), 7);
    EXPECT_EQ(documents(kept), 1);
    EXPECT_EQ(app.budArr.size(), 2u);
    // Only the expenditure of the resolution that was kept remains; with the removed one still
    // counted the sum would be 80.
    EXPECT_EQ(getBudValue(app, -1, JetDate::fromDate(QDate(2005, 12, 31))), zl(40));
    EXPECT_TRUE(errors.empty());

    // The removed resolution's id is not given again.
    EXPECT_GT(resolution(QStringLiteral("3/05"), QDate(2005, 3, 1), 1), kept);
}

TEST_F(BillExchangeTest, AFailedRemovalKeepsTheText)
{
    const std::int32_t id = fullResolution(QStringLiteral("1/05"));
    // Refuses the deletion of the main row only. Rows in the other tables can already be gone by
    // then, so a count of 7 afterwards shows that the whole removal was undone.
    native(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON bills BEGIN SELECT RAISE(ABORT, 'zablokowane'); END"));

    // deleteBill passes the error on to its caller, while removeBill, called below, catches it,
    // reports it and returns false.
    EXPECT_THROW(deleteBill(app, id), db::DbError);
    // The text is out of reach of the failed statement's connection, so it survives only if the
    // removal treats it with the same care.
    EXPECT_EQ(documents(id), 1);

    ui.answers = {ui::Answer::Yes};
    EXPECT_FALSE(removeBill(app, id));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].procedure, QStringLiteral("Sub cmdRemove_Click"));
    EXPECT_EQ(dependentRows(id), 7);
    EXPECT_EQ(documents(id), 1);
}

TEST_F(BillExchangeTest, ExportWritesTheChosenFile)
{
    const std::int32_t id = fullResolution(QStringLiteral("1/05"));

    EXPECT_FALSE(exportBill(app, id));  // the dialog is cancelled
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].kind, ui::FileDialog::Kind::Save);
    EXPECT_EQ(ui.fileDialogs[0].caption, QStringLiteral("Zapisz uchwałę jako"));
    EXPECT_EQ(ui.fileDialogs[0].filter, XmlFilter);
    EXPECT_TRUE(ui.fileDialogs[0].fileName.isEmpty());
    EXPECT_TRUE(ui.messages.empty());

    // A blank and a Polish letter in the folder name test the path handling. The folder is made by
    // the test, since the export does not create one.
    const QString path = env.path(QStringLiteral("katalog z uchwałami/1_05.xml"));
    QDir().mkpath(QFileInfo(path).path());
    ui.files = {path};
    EXPECT_TRUE(exportBill(app, id));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, ExportDone);
    EXPECT_EQ(ui.messages[0].icon, ui::Icon::None);
    EXPECT_EQ(ui.busyDepth, 0);
    // Read back through the import code, so the check covers what the file means and not its exact
    // bytes.
    bill readBack(app);
    ASSERT_TRUE(readBack.loadFromFile(path));
    EXPECT_EQ(readBack.numer, QStringLiteral("1/05"));
    // The two entries and the one przychItems row; the other tables add nothing to this list.
    EXPECT_EQ(readBack.billItems.size(), 3u);

    // A name typed without its extension is written with it, so that the import lists it.
    ui.messages.clear();
    ui.files = {env.path(QStringLiteral("katalog z uchwałami/uchwala1"))};
    EXPECT_TRUE(exportBill(app, id));
    EXPECT_EQ(ui.lastText(), ExportDone);
    EXPECT_TRUE(QFileInfo::exists(env.path(QStringLiteral("katalog z uchwałami/uchwala1.xml"))));
    // Checked as well, because the extension must change the name and not lead to a second file.
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("katalog z uchwałami/uchwala1"))));
}

TEST_F(BillExchangeTest, ExportFailuresWriteNothing)
{
    const std::int32_t id = fullResolution(QStringLiteral("1/05"));
    // In the first case the path could be written, so a missing file shows that a failed load
    // leaves no empty file behind. In the second the resolution is there but its folder is not.
    const std::vector<std::pair<std::int32_t, QString>> cases = {
        {987654, env.path(QStringLiteral("brak.xml"))},                      // no such resolution
        {id, env.path(QStringLiteral("nie-ma-katalogu/uchwala.xml"))},      // the file cannot be written
    };
    for (const auto& [billId, path] : cases) {
        ui.messages.clear();
        ui.files = {path};
        EXPECT_FALSE(exportBill(app, billId));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, ExportFailed);
        EXPECT_EQ(ui.messages[0].icon, ui::Icon::Critical);
        EXPECT_FALSE(QFile::exists(path));
        // The busy pointer must be released on the failing paths too, or it would stay on after
        // the message.
        EXPECT_EQ(ui.busyDepth, 0);
    }
}

TEST_F(BillExchangeTest, ImportAddsANewResolutionAndRebuildsTheList)
{
    const std::int32_t source = fullResolution(QStringLiteral("1/05"));
    const QString path = exportedFile(source, QStringLiteral("in.xml"));
    updateBudArr(app, budgetId);
    // Taken after the source was added and the list was built, so the difference below comes from
    // the import alone.
    const std::size_t entriesBefore = app.budArr.size();

    BusyAwareService busyUi;
    busyUi.files = {path};
    // Takes the place of the fixture's service until the end of the test, so the messages are in
    // busyUi and not in ui.
    ui::ScopedService scoped(busyUi);
    EXPECT_TRUE(importBill(app));
    ASSERT_EQ(busyUi.fileDialogs.size(), 1u);
    EXPECT_EQ(busyUi.fileDialogs[0].kind, ui::FileDialog::Kind::Open);
    EXPECT_EQ(busyUi.fileDialogs[0].caption, QStringLiteral("Wskaż plik z danymi z uchwały budżetowej"));
    EXPECT_EQ(busyUi.fileDialogs[0].filter, XmlFilter);
    ASSERT_EQ(busyUi.messages.size(), 1u);
    EXPECT_EQ(busyUi.messages[0].text, ImportDone);
    EXPECT_EQ(busyUi.messages[0].icon, ui::Icon::None);
    // The pointer has to be back to normal before the message comes up, because the program then
    // waits for the user.
    EXPECT_EQ(busyUi.busyAtMessage[0], 0);
    // With no callback given, the import itself rebuilds the resolution list, once and for the
    // current budget.
    EXPECT_EQ(shownBills, std::vector<std::int32_t>{budgetId});
    EXPECT_EQ(allBills(), 2);
    EXPECT_EQ(app.budArr.size(), entriesBefore + 2);
    // Two resolutions with the same number: the import adds a new one and does not replace the one
    // it finds.
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from bills where bl_number=?"), {QStringLiteral("1/05")}), 2);
}

TEST_F(BillExchangeTest, ImportWithUnknownSymbolsStoresTheRestAndSaysSo)
{
    const std::int32_t source = fullResolution(QStringLiteral("1/05"));
    QByteArray content = readAll(exportedFile(source, QStringLiteral("in.xml")));
    // Makes the subsection of the expenditure unknown while the rest of the file stays valid.
    content.replace("Symbol=\"75023\"", "Symbol=\"99999\"");
    ui.files = {writeFile(QStringLiteral("unknown.xml"), content)};
    int rebuilt = 0;
    EXPECT_TRUE(importBill(app, nullptr, [&] { ++rebuilt; }));
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message names the entry that was left out. Its section 999 is the first three digits of
    // the symbol 99999. Both sides are turned into std::string so that a failure prints readable
    // text.
    EXPECT_EQ(ui.messages[0].text.toStdString(), (ImportClassificationProblem +
                                       "\r\n\r\nNie zapisano pozycji:"
                                       "\r\nWydatki: dział 999, rozdział 99999, paragraf 4210 – własne 40,00, zlecone 0,00, "
                                       "porozumienia 0,00").toStdString());
    EXPECT_EQ(ui.messages[0].icon, ui::Icon::Information);
    EXPECT_EQ(rebuilt, 1);
    // A callback given by the caller takes the place of the default rebuild and does not run
    // beside it.
    EXPECT_TRUE(shownBills.empty());
    // The copy was added last and so has the highest id.
    const std::int32_t copy = std::int32_t(data().scalar(QStringLiteral("select max(bl_id) from bills")).toLong());
    EXPECT_NE(copy, source);
    // One entry out of two: the expenditure with the unknown symbol was dropped and the rest was
    // stored.
    EXPECT_EQ(rows(QStringLiteral("billEntries"), QStringLiteral("ent_bill"), copy), 1);  // the income
    EXPECT_EQ(rows(QStringLiteral("przychItems"), QStringLiteral("pitm_bill"), copy), 1);

    // Every side names its own: a revenue paragraph that is unknown, an income whose
    // paragraf is unknown; many of them are counted beyond the first twenty.
    content = readAll(exportedFile(source, QStringLiteral("in2.xml")));
    // Starts from a new export, so the expenditure is valid again and only these two changes are
    // reported, the income before the przychItems row.
    content.replace("Symbol=\"952\"", "Symbol=\"999\"").replace("Symbol=\"0310\"", "Symbol=\"9980\"");
    ui.messages.clear();
    ui.files = {writeFile(QStringLiteral("unknown2.xml"), content)};
    EXPECT_TRUE(importBill(app, nullptr, [] {}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.toStdString(), (ImportClassificationProblem +
                                       "\r\n\r\nNie zapisano pozycji:"
                                       "\r\nDochody: dział 756, rozdział 75615, paragraf 9980 – własne 100,00, zlecone 0,00, "
                                       "porozumienia 0,00"
                                       "\r\nPrzychody: paragraf 999 – 5,00").toStdString());
}

TEST_F(BillExchangeTest, AFailedImportStoresNothing)
{
    const std::int32_t source = fullResolution(QStringLiteral("1/05"));
    const QByteArray good = readAll(exportedFile(source, QStringLiteral("in.xml")));
    QByteArray noSection = good;
    // The section is empty and carries no data, yet a file without it is refused.
    noSection.replace("<Rozchody/>", "");
    QByteArray badDate = good;
    badDate.replace("<Data_podjecia>2005-02-01</Data_podjecia>", "<Data_podjecia>jutro</Data_podjecia>");

    struct Case {
        const char* name;
        QByteArray content;
        // Set where the XML cannot be parsed: the parser's own message then comes before the
        // general one, which makes two.
        bool parserMessage;
        bool refuseWrites;
    };
    const std::vector<Case> cases = {
        {"not XML", "<Jednostka><Nazwa>", true, false},
        {"missing section", noSection, false, false},
        {"bad date", badDate, false, false},
        {"database error halfway", good, false, true},
    };
    const qint64 before = allBills();
    const qint64 entriesBefore = count(data(), QStringLiteral("select count(*) from billEntries"));
    for (const Case& c : cases) {
        ui.messages.clear();
        // Lets the resolution be inserted and stops at a later table, so equal counts show that
        // what was already written is taken back. The trigger is not dropped, so this case has to
        // be the last in the list.
        if (c.refuseWrites)
            native(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON przychItems BEGIN SELECT RAISE(ABORT, 'odmowa'); END"));
        ui.files = {writeFile(QStringLiteral("bad.xml"), c.content)};
        EXPECT_FALSE(importBill(app)) << c.name;
        ASSERT_EQ(ui.messages.size(), c.parserMessage ? 2u : 1u) << c.name;
        if (c.parserMessage) {
            EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Wystąpił błąd:"))) << c.name;
        }
        EXPECT_EQ(ui.messages.back().text, ImportFailed) << c.name;
        // Taken from the back, because the general message is the last one whether or not the
        // parser spoke first.
        EXPECT_EQ(ui.messages.back().icon, ui::Icon::Critical) << c.name;
        EXPECT_EQ(allBills(), before) << c.name;
        EXPECT_EQ(count(data(), QStringLiteral("select count(*) from billEntries")), entriesBefore) << c.name;
        EXPECT_TRUE(shownBills.empty()) << c.name;
        EXPECT_EQ(ui.busyDepth, 0) << c.name;
    }

    ui.messages.clear();
    // The loop has used up the queued file, so this dialog finds no answer and counts as
    // cancelled.
    EXPECT_FALSE(importBill(app));  // the dialog is cancelled
    EXPECT_TRUE(ui.messages.empty());
}

class BestiaExportTest : public BillExchangeTest {
protected:
    // A stand-in exporter that writes the arguments it was given, one a line, after their count.
    void installExporter()
    {
        const QString script = bestiaExporterPath(app);
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The arguments go into a .tmp file that is renamed at the end, so args.txt does not exist
        // until it is complete. It is placed beside the script, in the program folder.
        f.write("#!/bin/sh\nout=\"$(dirname \"$0\")/args.txt\"\nprintf '%s\\n' \"$#\" > \"$out.tmp\"\n"
                "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\nmv \"$out.tmp\" \"$out\"\n");
        // Must come before the script is run: closing writes out the buffer, and Linux refuses to
        // run a file that is still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QByteArray waitForArguments()
    {
        const QString path = env.programFolder() + QStringLiteral("/args.txt");
        QElapsedTimer clock;
        clock.start();
        // The exporter may still be running when the call that started it has returned, so the
        // file is polled every 20 ms for up to a minute. After that the reading goes ahead, and
        // the caller's comparison fails if there is no file.
        while (!QFile::exists(path) && clock.elapsed() < 60000)
            QThread::msleep(20);
        return readAll(path);
    }
};

TEST_F(BestiaExportTest, MissingExporterIsNamed)
{
    const std::int32_t id = fullResolution(QStringLiteral("1/05"));
    const QString expected = QDir::toNativeSeparators(env.programFolder() + QStringLiteral("/Przekaznik.exe"));
    EXPECT_EQ(bestiaExporterPath(app), expected);

    // Without a chosen resolution the call ends before it looks for the exporter, so no message
    // appears although the file is missing.
    EXPECT_FALSE(exportToBestia(app, 0));
    EXPECT_TRUE(ui.messages.empty());

    EXPECT_FALSE(exportToBestia(app, id));
    ASSERT_EQ(ui.messages.size(), 1u);
    // The full path is part of the message, so the user can see where the program looked.
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Nie można odnaleźć pliku: ") + expected
                                       + QStringLiteral(", który jest niezbędny do poprawnego działania programu. "
                                                        "Program przekazujący uchwały do systemu Besti@ pochodzi "
                                                        "spoza programu Wintaro 4.0 i nie jest z nim dostarczany: "
                                                        "program szuka go w swoim folderze."));
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
}

TEST_F(BestiaExportTest, ExporterGetsTheIdAndTheDataPathAsTwoArguments)
{
    installExporter();
    // Blanks, a semicolon, quotes and $( ) would be split or carried out if the command went
    // through a shell. A count of 2 and an unchanged path show that each argument arrives whole.
    const QString dataPath = env.dataFolder() + QStringLiteral("/dane gminy; $(rm -rf x) 'a'/data.dat");
    app.databasePaths[0] = dataPath;
    // No resolution with this id was added, and the call still succeeds: the id is handed on as it
    // stands.
    EXPECT_TRUE(exportToBestia(app, 4711));
    EXPECT_EQ(QString::fromUtf8(waitForArguments()),
              QStringLiteral("2\n4711\n") + QDir::toNativeSeparators(dataPath) + u'\n');
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
