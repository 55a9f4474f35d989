/*
 * Drives the OLAP cube window as a clerk would, through its buttons, drag bars, filter lists,
 * layout files, exports and print preview, and checks the cube and the written files afterwards. A
 * test usually calls open(), which hands a small plan to a new view, then clicks and compares
 * grid() snapshots of the table. Dialogs do not reach a person: a scripted UI service takes file
 * names and answers from lists filled beforehand and records the messages shown, so a test must
 * load script.files and script.answers before the click that uses them. Exported files are read
 * back with external programs such as soffice and xmllint.
 */
#include "platform/report/ReportFixture.h"
#include "shell/ShellFixture.h"

#include "execution/OlapExport.h"
#include "execution/OlapLayout.h"
#include "execution/frmOlap.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/ui/Ui.h"
#include "reporting/frmPreview.h"
#include "widgets/frmFakeMenuForm.h"

#include <QAbstractItemModelTester>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QDropEvent>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <functional>
#include <map>

namespace {

using reporttest::run;

// Amounts in the test data are written with a decimal point and without grouping, for instance
// "123456.78", whereas the grid shows the same amount as "123 456,78". The text must parse,
// because value() is taken without a check.
Currency zl(const char* text) { return Currency::parse(QString::fromUtf8(text)).value(); }

// A small plan of two działy as the execution report hands it over.
void handOverPlan(pivot::Cube& cube)
{
    // The two numbers are the area and the place within it, the same pair that a DIM line of a
    // layout file carries. Area 0 puts fun_symbol and parag on the rows; area 2 keeps sp_extra
    // outside the table, so its texts stay out of the grid until a test moves it.
    cube.addDimension("fun_symbol", "Dział", 0, 1);
    cube.addDimension("parag", "Paragraf", 0, 3);
    cube.addDimension("sp_extra", "Inne", 2, 4);
    cube.addFact("sp_Pall", "sp_Pall", 1, "Plan");
    cube.addFact("sp_own", "sp_own", 1, "Wykonanie");
    // This fact has no column of its own in the source; it is worked out from the two others. On a
    // total it uses the summed facts instead of adding percentages: 62491.14 / 124956.78 * 100
    // gives the 50,01 that the tests expect.
    cube.addCalculatedFact("prWyk", "sp_own/sp_Pall*100", "% wykonania");
    cube.setUndefinedText("-!-");
    pivot::Source s;
    s.columns = {"fun_symbol", "parag", "sp_extra", "sp_Pall", "sp_own"};
    // The values must come in the order of s.columns, three texts and then the two amounts.
    // fromUtf8 is needed because the literals hold Polish letters.
    const auto row = [&](const char* f, const char* p, const char* e, const char* plan, const char* own) {
        s.rows.push_back({QString::fromUtf8(f), QString::fromUtf8(p), QString::fromUtf8(e), zl(plan), zl(own)});
    };
    // The angle brackets, ampersand and quotes are there for the HTML export, which has to escape
    // them.
    row("010", "4300", "Zakup usług <pozostałych> & \"inne\"", "1000", "250.25");
    row("010", "4210", "Materiały", "500", "500");
    // A plan of zero leaves the percentage of this row without a result, the situation the
    // undefined text set above is meant for.
    row("600", "6050", "Inwestycje", "0", "12.5");
    row("750", "4010", "Wynagrodzenia", "123456.78", "61728.39");
    cube.bind(s);
}

struct OlapViewTest : ShellFixture {
    // The order of these members matters, since they are built from top to bottom and destroyed in
    // reverse. The scoped service is built from script, so script must already exist and outlive
    // it.
    ui::ScriptedService script;
    ui::ScopedService scoped{script};
    QMainWindow mainWindow;
    // The main window is the parent and so owns the MDI area; nothing here deletes the pointer.
    // The window has to be declared first because its address is passed to the constructor.
    QMdiArea* mdi = new QMdiArea(&mainWindow);
    // Stands in for the form that owns the export menu. The view only borrows the menu from it, so
    // the tests trigger its items to start an export.
    frmFakeMenuForm holder;

    void SetUp() override
    {
        ShellFixture::SetUp();
        mainWindow.setCentralWidget(mdi);
        mainWindow.resize(1000, 700);
        mainWindow.show();
    }
    void TearDown() override
    {
        // The views were opened with the fixture's app, so they are closed before the base class
        // takes its own state down.
        mdi->closeAllSubWindows();
        ShellFixture::TearDown();
    }
    frmOlap* open()
    {
        // The hand-over has to come first: it opens the view that instance() then finds in the MDI
        // area. Without an open view instance() gives null.
        handOverPlan(frmOlap::handOver(app, mdi, &holder));
        frmOlap* view = frmOlap::instance(mdi);
        // The number that goes into proposed and exported file names normally varies, so it is
        // pinned. With 7, the Excel dialog proposes wintarop7.xlsx. Tests that need other numbers
        // replace this function.
        view->drawNumber = [] { return 7; };
        return view;
    }
    std::vector<QStringList> grid(frmOlap* v)
    {
        // Copies the displayed texts of the whole table, header rows included, so snapshots taken
        // before and after a change can be compared as plain values. Data rows start at
        // t.headerRows(), and the last line is the grand total while totals are on.
        const pivot::Table& t = v->CubeX->cube().table();
        std::vector<QStringList> out;
        for (int r = 0; r < t.rowCount(); ++r) {
            QStringList line;
            for (int c = 0; c < t.columnCount(); ++c)
                line << t.text(r, c);
            out.push_back(line);
        }
        return out;
    }
    QByteArray bytes(const QString& path)
    {
        QFile f(path);
        // EXPECT is used because ASSERT can only stand in a function returning void. If the file
        // does not open, the failure is recorded and the comparison that follows gets empty bytes.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    void write(const QString& path, const QByteArray& b)
    {
        QFile f(path);
        // A failed ASSERT leaves only this helper, not the calling test. An existing file is
        // truncated, which lets the loops reuse one path, and the QFile destructor closes it
        // before the caller goes on to load it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    QString convert(const QString& file, const QString& to)
    {
        const QString out = env.path(QStringLiteral("lo"));
        QDir().mkpath(out);
        // LibreOffice gets a profile folder of its own inside the test environment, so a run does
        // not depend on the user's settings or on an office instance already using the normal
        // profile.
        run(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=file://") + env.path(QStringLiteral("profile")),
                                        QStringLiteral("--headless"), QStringLiteral("--convert-to"), to,
                                        QStringLiteral("--outdir"), out, file});
        // The converter names its result after the input, with the target format as extension. The
        // part of the format before the first colon is that extension: "txt:Text" gives "txt", so
        // wintarop3.doc becomes lo/wintarop3.txt.
        QFile f(out + u'/' + QFileInfo(file).completeBaseName() + u'.' + to.section(u':', 0, 0));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        return QString::fromUtf8(f.readAll());
    }
};

TEST_F(OlapViewTest, TheViewOpensMaximisedWithItsButtonsAndCaptions)
{
    frmOlap* v = open();
    EXPECT_EQ(v->windowTitle(), "Kostka Olapowa");
    EXPECT_TRUE(mdi->subWindowList().front()->isMaximized());
    QStringList captions;
    for (QPushButton* b : {v->cmdPrint, v->cmdExport, v->cmdSave, v->cmdLoad, v->cmdTransposition, v->cmdTotals, v->cmdExit})
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{"Podgląd wydruku", "Eksport", "Zapisz układ", "Załaduj układ", "Transpozycja", "Sumy",
                                     "&Zamknij"}));
    const pivot::Cube& cube = v->CubeX->cube();
    EXPECT_EQ(cube.totalsCaption(), "Razem");
    EXPECT_EQ(cube.valuesCaption(), "Wartości");
    // The view holds the very menu object of the form that opened it, not a copy, so an item
    // triggered on the holder acts on this view.
    EXPECT_EQ(v->popMenuX, holder.menu("mnu_cubeExport"));
    // The tester checks the model's consistency on construction and on its later signals; in Fatal
    // mode a broken rule aborts the run instead of adding a failure.
    QAbstractItemModelTester tester(&v->CubeX->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Two header rows come first, so row 2 is the first row of data. Dział 010 spans three rows
    // there: its paragraphs 4210 and 4300 and its own total.
    EXPECT_EQ(v->CubeX->table()->model()->index(2, 0).data().toString(), "010");
    EXPECT_EQ(v->CubeX->table()->rowSpan(2, 0), 3);
}

TEST_F(OlapViewTest, SumyAndTranspozycjaRearrangeAndTwiceGiveTheFirstBack)
{
    frmOlap* v = open();
    const auto first = grid(v);
    // The sums of the four source rows: 1000 + 500 + 0 + 123456.78 for the plan and 250.25 + 500 +
    // 12.5 + 61728.39 for the execution.
    EXPECT_EQ(first.back(), (QStringList{"Razem", "", "124 956,78", "62 491,14", "50,01"}));
    v->cmdTotals->click();
    const auto noTotals = grid(v);
    // Four rows go with the totals: one for each of the działy 010, 600 and 750, and the final
    // Razem. The last line is then an ordinary row of data.
    EXPECT_EQ(noTotals.size(), first.size() - 4);
    EXPECT_EQ(noTotals.back(), (QStringList{"750", "4010", "123 456,78", "61 728,39", "50,00"}));
    // Totals are switched back on before transposing, so the final comparison with the first
    // snapshot tests the transposition alone.
    v->cmdTotals->click();
    v->cmdTransposition->click();
    EXPECT_NE(grid(v), first);
    EXPECT_EQ(v->CubeX->areaBar(pivot::RowArea)->button("fun_symbol"), nullptr);
    EXPECT_NE(v->CubeX->areaBar(pivot::ColumnArea)->button("fun_symbol"), nullptr);
    v->cmdTransposition->click();
    EXPECT_EQ(grid(v), first);
}

TEST_F(OlapViewTest, DraggingAndFilteringThroughTheView)
{
    frmOlap* v = open();
    pivot::View& view = *v->CubeX;
    // A button dropped on the column bar, then at the left end of the row bar (given to the
    // bars themselves: the application passes drops only within a drag).
    QMimeData mime;
    // The payload of a drag is the dimension's field name, not its caption. The drop events keep
    // only a pointer to this object, so it has to live until both have been delivered.
    mime.setData(pivot::View::MimeType, "sp_extra");
    QDropEvent drop(QPointF(2, 2), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // event() is protected in QWidget but public in QObject, hence the cast; the call is virtual
    // and still reaches the bar's own handler.
    static_cast<QObject*>(view.areaBar(pivot::ColumnArea))->event(&drop);
    EXPECT_EQ(view.cube().area(pivot::ColumnArea), QStringList{"sp_extra"});
    // The x position decides the place among the buttons. At 0 the dimension lands before
    // fun_symbol, which moves it out of the column area and to the front of the rows in one step.
    QDropEvent toRows(QPointF(0, 2), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(view.areaBar(pivot::RowArea))->event(&toRows);
    EXPECT_EQ(view.cube().area(pivot::RowArea), (QStringList{"sp_extra", "fun_symbol", "parag"}));
    // From here the drop is made by a direct call with area and place, without an event. The
    // second call returns sp_extra to the outside, so the filter checks below work on the starting
    // arrangement.
    view.dropDimension("sp_extra", pivot::ColumnArea, 0);
    EXPECT_NE(view.areaBar(pivot::ColumnArea)->button("sp_extra"), nullptr);
    view.dropDimension("sp_extra", pivot::OutsideArea, 0);

    EXPECT_EQ(view.areaBar(pivot::RowArea)->button("fun_symbol")->text(), "Dział");
    QDialog* list = view.showFilter("fun_symbol");
    auto* values = list->findChild<QListWidget*>();
    ASSERT_EQ(values->count(), 3);
    // The list holds the distinct values 010, 600 and 750, so index 1 is 600. Unticking a value
    // puts it among the skipped ones.
    values->item(1)->setCheckState(Qt::Unchecked);  // 600
    list->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    // The filter stores the values left out, not those kept. An empty list therefore means that
    // nothing is filtered.
    EXPECT_EQ(view.cube().filteredValues("fun_symbol"), QStringList{"600"});
    // Column 3 is the execution. Leaving out dział 600 takes its 12.50 off the total: 62 491,14
    // becomes 62 478,64, so totals count only the rows that pass the filter.
    EXPECT_EQ(grid(v).back()[3], "62 478,64");
    // The filtered dimension is marked so, wherever it stands, and the mark goes with the filter.
    for (int area : {pivot::RowArea, pivot::OutsideArea}) {
        view.dropDimension("fun_symbol", area, 0);
        // The button is looked up again after each drop, because the dimension now stands on
        // another bar.
        QPushButton* b = view.areaBar(area)->button("fun_symbol");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), "Dział (filtr)");
        EXPECT_EQ(b->toolTip(), "Filtr pomija: 600");
        EXPECT_EQ(view.areaBar(pivot::RowArea)->button("parag")->text(), "Paragraf");
    }
    view.dropDimension("fun_symbol", pivot::RowArea, 0);
    // This clears the filter on the cube itself, without the dialog, so it also shows that the
    // buttons follow changes made from code.
    view.cube().setFilteredValues("fun_symbol", {});
    EXPECT_EQ(view.areaBar(pivot::RowArea)->button("fun_symbol")->text(), "Dział");
    EXPECT_TRUE(view.areaBar(pivot::RowArea)->button("fun_symbol")->toolTip().isEmpty());

    QDialog* facts = view.showFacts();
    auto* factList = facts->findChild<QListWidget*>();
    ASSERT_EQ(factList->count(), 3);
    // Item 0 is sp_Pall, the first fact added. The list keeps hidden facts too, which is why the
    // same index brings it back below.
    factList->item(0)->setCheckState(Qt::Unchecked);
    facts->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(view.cube().shownFacts(), (QStringList{"sp_own", "prWyk"}));
    // Switched back on, a fact takes its place among the facts, not the far right.
    facts = view.showFacts();
    factList = facts->findChild<QListWidget*>();
    factList->item(0)->setCheckState(Qt::Checked);
    facts->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(view.cube().shownFacts(), (QStringList{"sp_Pall", "sp_own", "prWyk"}));
    const pivot::Table& t = view.cube().table();
    // The last header row holds the fact captions, and the first column past the row headings
    // belongs to the first shown fact. This confirms the order in the table as well as in the list
    // of facts.
    EXPECT_EQ(t.text(t.headerRows() - 1, t.headerColumns()), "Plan");
}

TEST_F(OlapViewTest, ClosingDiscardsTheCubeAndTheNextHandOverStartsEmpty)
{
    frmOlap* v = open();
    v->cmdExit->click();
    // No event loop runs in the test, so the deferred deletion of the closed view has to be
    // delivered by hand. Without it instance() could still find the window. After this line v must
    // not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmOlap::instance(mdi), nullptr);
    pivot::Cube& cube = frmOlap::handOver(app, mdi, &holder);
    EXPECT_TRUE(cube.fieldList().isEmpty());
    // And a hand-over into the open view empties it too.
    handOverPlan(cube);
    // Handing over into an open view reuses that view and its cube but drops the fields, so a
    // caller can declare its dimensions and facts again without meeting the earlier ones.
    EXPECT_TRUE(frmOlap::handOver(app, mdi, &holder).fieldList().isEmpty());
}

// ---- layout files -------------------------------------------------------------------

TEST_F(OlapViewTest, LayoutFileHoldsEveryFieldInCodePage1250WithCrLf)
{
    frmOlap* v = open();
    pivot::Cube& cube = v->CubeX->cube();
    cube.setFilteredValues("fun_symbol", {"600", "750"});
    // Together with the filter this gives the file something other than defaults: the filter adds
    // a FILTEROF line straight after the line of its dimension, and 1234.5 is written with a
    // decimal comma.
    cube.setFactReal("sp_own", 1234.5);
    const QString path = env.path("uklad.lt");
    script.files = {path};
    v->cmdSave->click();
    ASSERT_EQ(script.fileDialogs.size(), 1u);
    EXPECT_EQ(script.fileDialogs[0].filter, "Plik układu (*.lt)");
    EXPECT_EQ(script.fileDialogs[0].fileName, "");
    // One record per line, fields parted by bars. A DIM line holds name, area, place and caption;
    // a FACT line holds name, place, caption and a number, which is 1400 for the facts left
    // untouched. The letter ł is the single byte B3.
    const QByteArray expected = QByteArray("DIM|fun_symbol|0|1|Dzia\xB3\r\n"
                                           "FILTEROF|fun_symbol|600|750\r\n"
                                           "DIM|parag|0|3|Paragraf\r\n"
                                           "DIM|sp_extra|2|4|Inne\r\n"
                                           "FACT|sp_Pall|0|Plan|1400\r\n"
                                           "FACT|sp_own|1|Wykonanie|1234,5\r\n"
                                           "FACT|prWyk|2|% wykonania|1400\r\n");
    EXPECT_EQ(bytes(path), expected);
    // The first line's "DIM|fun_symbol|0|1|" takes 19 bytes, so the caption starts at offset 19.
    // Its five letters are five bytes; in UTF-8 they would be six.
    EXPECT_EQ(bytes(path).mid(19, 5), QByteArray::fromHex("447A6961B3"));

    // Another arrangement saved over it only after "Yes"; "No" asks again, Cancel ends.
    cube.setCaption("parag", "Paragraf wydatków");
    // The same path is queued twice because "No" reopens the file dialog: the first choice meets
    // No, the second meets Cancel, which makes two messages and leaves the file as it was.
    script.files = {path, path};
    script.answers = {ui::Answer::No, ui::Answer::Cancel};
    v->cmdSave->click();
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(script.messages[0].title, "Plik istnieje");
    EXPECT_EQ(script.messages[0].text, "Plik \"" + path + "\" już istnieje. Czy zastąpić ten plik?");
    EXPECT_EQ(script.messages[0].buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(script.messages[0].icon, ui::Icon::Warning);
    EXPECT_EQ(bytes(path), expected);
    script.files = {path};
    script.answers = {ui::Answer::Yes};
    v->cmdSave->click();
    EXPECT_TRUE(bytes(path).contains("DIM|parag|0|3|Paragraf wydatk\xF3w\r\n"));
}

TEST_F(OlapViewTest, ALayoutThatTheFileCannotCarryIsRefusedAndNothingWritten)
{
    frmOlap* v = open();
    pivot::Cube& cube = v->CubeX->cube();
    // A bar, a line break, and a letter that code page 1250 lacks.
    for (const QString& text : {QStringLiteral("Plan | korekta"), QStringLiteral("Plan\nkorekta"), QStringLiteral("План")}) {
        SCOPED_TRACE(text.toStdString());
        cube.setCaption("sp_Pall", text);
        const QString path = env.path("zly.lt");
        script.files = {path};
        // The messages pile up in the script from click to click; clearing them makes the count of
        // one below belong to this case.
        script.messages.clear();
        v->cmdSave->click();
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.lastText(), "Nie można zapisać układu: tekst „" + text +
                                         "” zawiera znak, którego plik układu nie może przechować.");
        // The check comes before the file is created, so a refusal does not leave an empty or
        // half-written layout behind.
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

TEST_F(OlapViewTest, ALayoutLoadedIntoAFreshCubeRestoresTheArrangement)
{
    frmOlap* v = open();
    pivot::Cube& cube = v->CubeX->cube();
    cube.moveDimension("sp_extra", pivot::ColumnArea, 0);
    cube.moveDimension("parag", pivot::RowArea, 0);
    cube.setFilteredValues("sp_extra", {"Materiały"});
    cube.setFactFlag("sp_Pall", false);
    cube.setCaption("sp_own", "Wykonanie ogółem");
    const auto arranged = grid(v);
    const QString path = env.path("uklad.lt");
    // The file is written straight from the cube, past the save dialog, while loading below goes
    // through the button. That way script.files needs only the name for loading.
    write(path, olaplayout::write(cube));

    pivot::Cube& fresh = frmOlap::handOver(app, mdi, &holder);
    // The layout holds places, captions, filters and flags but no data, so the same plan is bound
    // first and the file is then applied over it.
    handOverPlan(fresh);
    script.files = {path};
    v->cmdLoad->click();
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(grid(v), arranged);
    // The fact hidden before saving stays hidden, although the new hand-over had shown all three.
    EXPECT_EQ(fresh.shownFacts(), (QStringList{"sp_own", "prWyk"}));
}

// Every arrangement a clerk can make comes back from its file into a cube arranged otherwise.
TEST_F(OlapViewTest, SavedArrangementsComeBackExactly)
{
    frmOlap* v = open();
    pivot::Cube& cube = v->CubeX->cube();
    using L = QStringList;
    const struct {
        const char* name;
        std::function<void(pivot::Cube&)> arrange;
    } cases[] = {
        {"a row dimension taken outside", [](pivot::Cube& c) { c.moveDimension("parag", pivot::OutsideArea, 0); }},
        {"everything outside", [](pivot::Cube& c) {
             c.moveDimension("fun_symbol", pivot::OutsideArea, 0);
             c.moveDimension("parag", pivot::OutsideArea, 0);
         }},
        {"one on the columns, the outside one on the rows", [](pivot::Cube& c) {
             c.moveDimension("fun_symbol", pivot::ColumnArea, 0);
             c.moveDimension("sp_extra", pivot::RowArea, 0);
         }},
        {"rows swapped, filters on an outside and a row dimension", [](pivot::Cube& c) {
             c.moveDimension("parag", pivot::RowArea, 0);
             c.setFilteredValues("sp_extra", {"Materiały"});
             c.setFilteredValues("fun_symbol", {"600"});
         }},
    };
    const QString path = env.path("uklad.lt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a full hand-over, so nothing is left from the case before. The
        // view stays open and keeps its cube, which is why the reference taken above remains good.
        handOverPlan(frmOlap::handOver(app, mdi, &holder));
        c.arrange(cube);
        // These are copies, not references: the same cube is rearranged below, and the comparison
        // needs the state from before.
        const L rows = cube.area(pivot::RowArea), columns = cube.area(pivot::ColumnArea),
                outside = cube.area(pivot::OutsideArea);
        std::map<QString, L> filters;
        for (const QString& d : cube.dimensions())
            filters[d] = cube.filteredValues(d);
        const auto arranged = grid(v);
        write(path, olaplayout::write(cube));

        // Loaded over a cube arranged otherwise: every dimension moved, a filter of its own.
        handOverPlan(frmOlap::handOver(app, mdi, &holder));
        cube.moveDimension("sp_extra", pivot::ColumnArea, 0);
        cube.moveDimension("fun_symbol", pivot::OutsideArea, 0);
        // None of the cases filters parag, so this filter must vanish on loading. It shows that a
        // layout replaces the filters in place instead of adding to them.
        cube.setFilteredValues("parag", {"4010"});
        script.files = {path};
        script.messages.clear();
        v->cmdLoad->click();
        EXPECT_TRUE(script.messages.empty());
        EXPECT_EQ(cube.area(pivot::RowArea), rows);
        EXPECT_EQ(cube.area(pivot::ColumnArea), columns);
        EXPECT_EQ(cube.area(pivot::OutsideArea), outside);
        for (const QString& d : cube.dimensions())
            EXPECT_EQ(cube.filteredValues(d), filters[d]) << d.toStdString();
        EXPECT_EQ(grid(v), arranged);
    }
}

TEST_F(OlapViewTest, LoadingStopsAtTheFirstBadLineKeepingTheEarlierOnes)
{
    frmOlap* v = open();
    pivot::Cube& cube = v->CubeX->cube();
    // Each file has a good first line that renames parag, followed by a bad one. In the first case
    // a valid-looking third line would rename fun_symbol, and its caption must stay as it is since
    // reading has already stopped. 40000 is over 32767, the largest signed 16-bit number.
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"too few fields", "DIM|parag|0|3|Paragraf nowy\r\nFACT|sp_own|1|Wyk\r\nDIM|fun_symbol|0|9|X\r\n"},
        {"not a number", "DIM|parag|0|3|Paragraf nowy\r\nDIM|fun_symbol|zero|1|X\r\n"},
        {"a caption with a bar", "DIM|parag|0|3|Paragraf nowy\r\nFACT|sp_own|1|Wyk|onanie|1400\r\n"},
        {"an unknown name", "DIM|parag|0|3|Paragraf nowy\r\nFACT|sp_nowy|1|Nowy|1400\r\n"},
        {"a 16-bit overflow", "DIM|parag|0|3|Paragraf nowy\r\nDIM|fun_symbol|0|40000|X\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the rename from the previous case; otherwise the check for "Paragraf nowy" would
        // pass without the first line having been applied.
        cube.setCaption("parag", "Paragraf");
        const QString path = env.path("zly.lt");
        write(path, c.file);
        script.messages.clear();
        script.files = {path};
        v->cmdLoad->click();
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.lastText(), "Nie można załadować ustawień");
        EXPECT_EQ(cube.caption("parag"), "Paragraf nowy");
        EXPECT_EQ(cube.caption("fun_symbol"), "Dział");
    }
}

// Files made on the fly, each with a good first line: a refused file applies nothing.
TEST_F(OlapViewTest, AFileBeyondWhatALayoutHoldsIsRefusedBeforeAnyLineApplies)
{
    frmOlap* v = open();
    pivot::Cube& cube = v->CubeX->cube();
    const QByteArray first = "DIM|parag|0|3|Paragraf nowy\r\n";
    // Joins the line the given number of times and puts the running index in place of "#":
    // "DIM|d#|0|1|X" becomes d0, d1 and so on, which keeps the names distinct. Lines without "#"
    // are repeated unchanged.
    const auto repeated = [](const QByteArray& line, int times) {
        QByteArray out;
        for (int i = 0; i < times; ++i)
            out += QByteArray(line).replace("#", QByteArray::number(i));
        return out;
    };
    QByteArray random(4096, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    QByteArray manyValues = "FILTEROF|fun_symbol";
    // The loop includes the limit itself and so makes one value more than is allowed. The values
    // are single digits and repeat, so the file is refused for their number and not for its size.
    for (int i = 0; i <= olaplayout::MaxFilterValues; ++i)
        manyValues += "|" + QByteArray::number(i % 10);
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"over 1 MB", first + repeated("KOMENTARZ|" + QByteArray(1000, 'x') + "\r\n", 1050)},
        {"too many lines", first + repeated("\r\n", olaplayout::MaxLines)},
        {"too many dimensions", first + repeated("DIM|d#|0|1|X\r\n", olaplayout::MaxDimensions + 1)},
        {"too many facts", first + repeated("FACT|f#|0|X|1\r\n", olaplayout::MaxFacts + 1)},
        {"too many filter values", first + manyValues + "\r\n"},
        {"an over-long caption", first + "FACT|sp_own|1|" + QByteArray(olaplayout::MaxCaption + 1, 'W') + "|1400\r\n"},
        {"random bytes", random},
        {"a zero byte", first + QByteArray("DIM|fun_symbol|0|1|X") + '\0' + "Y\r\n"},
        {"no record at all", "Ala ma kota\r\nKOMENTARZ|x\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cube.setCaption("parag", "Paragraf");
        const QString path = env.path("obcy.lt");
        write(path, c.file);
        script.messages.clear();
        script.files = {path};
        v->cmdLoad->click();
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.lastText(), "Nie można załadować ustawień");
        // The old caption tells this refusal from the stop at a bad line: there the good first
        // line is applied, here it must not be, though the message is the same. The random bytes
        // and the last file lack that line, so for them the message is what counts.
        EXPECT_EQ(cube.caption("parag"), "Paragraf");
    }
}

TEST_F(OlapViewTest, EveryKindOfLineEndEndsALine)
{
    frmOlap* v = open();
    pivot::Cube& cube = v->CubeX->cube();
    const QString path = env.path("uklad.lt");
    // The four records end with a lone CR, with CR LF, with a lone LF and with the end of the
    // file. If a lone CR did not count, the first two records would run together into one with too
    // many fields.
    write(path, QByteArray("DIM|parag|0|3|Paragraf nowy\rFACT|sp_own|1|Wyk|1400\r\nDIM|fun_symbol|0|1|Dzia\xB3y\n"
                           "FACT|sp_Pall|0|Plan roczny|900,5"));
    script.files = {path};
    v->cmdLoad->click();
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(cube.caption("parag"), "Paragraf nowy");
    EXPECT_EQ(cube.caption("sp_own"), "Wyk");
    EXPECT_EQ(cube.caption("fun_symbol"), "Działy");
    EXPECT_EQ(cube.caption("sp_Pall"), "Plan roczny");
}

TEST_F(OlapViewTest, LoadingSkipsOtherLinesAndKeepsPlacesGivenAsMinusOne)
{
    frmOlap* v = open();
    pivot::Cube& cube = v->CubeX->cube();
    // Moves sp_extra away from its declared area, so that keeping its place and falling back to
    // the declared one give different results.
    cube.moveDimension("sp_extra", pivot::RowArea, 0);
    const QString path = env.path("uklad.lt");
    // Skipped without a message are the empty line, the lower-case "fact" and the unknown word
    // KOMENTARZ. The -1 for area and place leaves sp_extra where it stands and still takes the
    // caption. The number here has a decimal point, which is accepted as well as the comma.
    write(path, QByteArray("\r\nfact|sp_own|1|x|1\r\nKOMENTARZ|cokolwiek\r\nDIM|sp_extra|-1|-1|Inne rzeczy\r\n"
                           "FACT|sp_Pall|0|Plan roczny|900.5\r\nFILTEROF|fun_symbol|750\n"));
    // The first name does not exist, so the view reports it and asks again; the second is then
    // loaded by the same click. Hence a single message.
    script.files = {env.path("brak.lt"), path};
    v->cmdLoad->click();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, "Plik nie istnieje. Wybierz inny plik.");
    EXPECT_EQ(script.messages[0].title, "Brak pliku");
    EXPECT_EQ(script.messages[0].icon, ui::Icon::Critical);
    EXPECT_EQ(cube.area(pivot::RowArea).front(), "sp_extra");
    EXPECT_EQ(cube.caption("sp_extra"), "Inne rzeczy");
    EXPECT_EQ(cube.caption("sp_own"), "Wykonanie");
    EXPECT_EQ(cube.caption("sp_Pall"), "Plan roczny");
    EXPECT_DOUBLE_EQ(cube.factReal("sp_Pall"), 900.5);
    EXPECT_EQ(cube.filteredValues("fun_symbol"), QStringList{"750"});
}

// ---- exports and print --------------------------------------------------------------

TEST_F(OlapViewTest, ExportPopupStandsAtTheButtonsRightEdge)
{
    frmOlap* v = open();
    QPoint at;
    // Replaces the opening of the real menu, which would wait for a choice, and keeps the position
    // it was asked for: the top right corner of the button in screen coordinates.
    v->popupMenu = [&](const QPoint& p) { at = p; };
    v->cmdExport->click();
    EXPECT_EQ(at, v->cmdExport->mapToGlobal(QPoint(v->cmdExport->width(), 0)));
    EXPECT_EQ(holder.itemNames("mnu_cubeExport"), (QStringList{"mnu_cubeExportXLS", "mnu_cubeExportDOC", "mnu_cubeExportHTML"}));
}

TEST_F(OlapViewTest, ExcelExportAsksWritesNumbersAndRestoresTheFormat)
{
    frmOlap* v = open();
    pivot::Cube& cube = v->CubeX->cube();
    // A format unlike the default is set, so that an export which changed the format and left it
    // so would show in the checks below.
    cube.setNumberFormat("# ##0.00");
    const QString path = env.path("analiza.xlsx");
    script.files = {path};
    holder.item("mnu_cubeExportXLS")->trigger();
    ASSERT_EQ(script.fileDialogs.size(), 1u);
    EXPECT_EQ(script.fileDialogs[0].caption, "Podaj ścieżkę oraz nazwę pliku");
    EXPECT_EQ(script.fileDialogs[0].filter, "Pliki excel (*.xlsx)");
    EXPECT_EQ(QFileInfo(script.fileDialogs[0].fileName).fileName(), "wintarop7.xlsx");
    EXPECT_EQ(cube.numberFormat(), "# ##0.00");
    ASSERT_EQ(script.openedDocuments, std::vector<QString>{path});
    // The figure must come back without the grouping space of the grid, as a number in the cell
    // and not as the displayed text.
    const QString csv = convert(path, "csv:Text - txt - csv (StarCalc):44,34,76");
    EXPECT_TRUE(csv.contains("123456.78")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("Wynagrodzenia") || csv.contains("750")) << csv.toStdString();

    // Cancel abandons; a folder that cannot be written fails with the name, format restored.
    script.files = {""};
    holder.item("mnu_cubeExportXLS")->trigger();
    EXPECT_EQ(script.openedDocuments.size(), 1u);
    // The folder "brak" is not created, so writing fails. The count of opened documents stays at
    // one, since a file that was not written must not be opened.
    const QString bad = env.path("brak/analiza.xlsx");
    script.files = {bad};
    holder.item("mnu_cubeExportXLS")->trigger();
    EXPECT_EQ(script.lastText(), "Błąd podczas zapisu pliku: " + bad);
    EXPECT_EQ(script.messages.back().icon, ui::Icon::Critical);
    EXPECT_EQ(cube.numberFormat(), "# ##0.00");
    EXPECT_EQ(script.openedDocuments.size(), 1u);
}

TEST_F(OlapViewTest, WordAndHtmlExportsGoToTheUserFolderUnderAFreeNumber)
{
    frmOlap* v = open();
    app.userFolder = env.path("user");
    QDir().mkpath(app.userFolder);
    write(env.path("user/wintarop7.html"), "earlier");
    int calls = 0;
    // The first draw gives 7, whose HTML file already exists, so a second draw is needed and gives
    // 42. The older file must keep its content.
    v->drawNumber = [&] { return ++calls == 1 ? 7 : 42; };
    holder.item("mnu_cubeExportHTML")->trigger();
    // Unlike the Excel export, this one does not ask for a name; it builds the path from the user
    // folder, the drawn number and the extension.
    EXPECT_TRUE(script.fileDialogs.empty());
    ASSERT_EQ(script.openedDocuments.size(), 1u);
    const QString html = script.openedDocuments[0];
    EXPECT_EQ(html, env.path("user/wintarop42.html"));
    EXPECT_EQ(bytes(env.path("user/wintarop7.html")), "earlier");
    const QString parsed = run("xmllint", {"--html", "--xpath", "//tr[3]//text()", html});
    EXPECT_TRUE(parsed.contains("010")) << parsed.toStdString();
    const QString all = run("xmllint", {"--html", "--xpath", "//table//text()", html});
    EXPECT_TRUE(all.contains("Wartości"));
    EXPECT_TRUE(bytes(html).contains("Wynagrodzenia") || bytes(html).contains("750"));

    // Braces and the backslash are control characters in RTF, so a caption with them shows whether
    // the document's text comes through the word processor unchanged.
    v->CubeX->cube().setCaption("sp_own", "Wykonanie {netto} \\ brutto");
    v->drawNumber = [] { return 3; };
    holder.item("mnu_cubeExportDOC")->trigger();
    ASSERT_EQ(script.openedDocuments.size(), 2u);
    EXPECT_EQ(script.openedDocuments[1], env.path("user/wintarop3.doc"));
    const QString text = convert(script.openedDocuments[1], "txt:Text");
    EXPECT_TRUE(text.contains("123 456,78")) << text.toStdString();
    EXPECT_TRUE(text.contains("Wykonanie {netto} \\ brutto")) << text.toStdString();
    EXPECT_TRUE(script.messages.empty());

    // A desktop without a program for the file: one message says where it was written.
    script.documentsOpen = false;
    for (const char* item : {"mnu_cubeExportDOC", "mnu_cubeExportHTML", "mnu_cubeExportXLS"}) {
        SCOPED_TRACE(item);
        script.messages.clear();
        v->drawNumber = [] { return 11; };
        // Only the Excel item asks for a file and uses this name; the two others write under
        // number 11 in the user folder. openedDocuments records the path even when opening fails,
        // which gives the name to check.
        script.files = {env.path("user/arkusz.xlsx")};
        holder.item(item)->trigger();
        const QString written = script.openedDocuments.back();
        EXPECT_TRUE(QFileInfo::exists(written));
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.lastText(), "Brak programu, który otworzyłby ten plik. Plik zapisano jako: " +
                                         QDir::toNativeSeparators(written));
        EXPECT_EQ(script.messages[0].icon, ui::Icon::Information);
    }
}

TEST_F(OlapViewTest, HtmlEscapesTheTextsOfTheCube)
{
    frmOlap* v = open();
    pivot::Cube& cube = v->CubeX->cube();
    // The text with special characters belongs to sp_extra, which starts outside the table, so it
    // has to be moved onto the rows to be exported at all.
    cube.moveDimension("sp_extra", pivot::RowArea, 0);
    const QString path = env.path("x.html");
    ASSERT_TRUE(olapexport::writeHtml(cube, path));
    const QByteArray b = bytes(path);
    EXPECT_TRUE(b.contains("Zakup usług &lt;pozostałych&gt; &amp; &quot;inne&quot;"));
    // Reading the heading with a parser shows that the escaped text turns back into the original,
    // so nothing was escaped twice.
    const QString parsed = run("xmllint", {"--html", "--xpath", "string(//th[starts-with(., 'Zakup')])", path});
    EXPECT_EQ(parsed.trimmed(), "Zakup usług <pozostałych> & \"inne\"");
    EXPECT_FALSE(olapexport::writeHtml(cube, env.path("brak/x.html")));
}

TEST_F(OlapViewTest, AllThousandNamesTakenFailsTheExport)
{
    const QString folder = env.path("pelny");
    QDir().mkpath(folder);
    for (int i = 0; i < 1000; ++i)
        write(folder + QStringLiteral("/wintarop%1.doc").arg(i), "");
    // The draw sticks at 5, which is taken, so a free name can only come from going through the
    // other numbers. With 0 to 999 all in use the result is empty; once 998 is removed it is
    // found, though the draw does not produce it.
    EXPECT_EQ(olapexport::freeName(folder, "wintarop", "doc", [] { return 5; }), "");
    QFile::remove(folder + "/wintarop998.doc");
    EXPECT_EQ(olapexport::freeName(folder, "wintarop", "doc", [] { return 5; }), folder + "/wintarop998.doc");
}

// The execution report's cube as the options window hands it over for one date: each fact's
// caption carries the date.
void handOverDated(pivot::Cube& cube, int facts)
{
    // Here facts is the number left visible, counted in the order of adding. With 2, sp_Pall and
    // sp_own stay while prWyk and sp_left are switched off. It must not be negative, because it is
    // the starting index of the loop.
    cube.addDimension("fun_symbol", "Dział", 0, 1);
    cube.addDimension("parag", "Paragraf", 0, 2);
    cube.addDimension("sp_extra", "Rodzaj", 2, 1);
    cube.addFact("sp_Pall", "sp_Pall", 1, "Plan (2026-09-30)");
    cube.addFact("sp_own", "sp_own", 1, "Wykonanie (2026-09-30)");
    cube.addCalculatedFact("prWyk", "sp_own/sp_Pall*100", "% wykonania (2026-09-30)");
    // Longer than a column grows: it wraps.
    cube.addFact("sp_left", "sp_left", 1, "Pozostało do wykonania według planu po zmianach (2026-09-30)");
    const QStringList all = cube.facts();
    for (int i = facts; i < all.size(); ++i)
        cube.setFactFlag(all[i], false);
    pivot::Source s;
    s.columns = {"fun_symbol", "parag", "sp_extra", "sp_Pall", "sp_own", "sp_left"};
    const auto row = [&](const char* f, const char* p, const char* e, const char* plan, const char* own) {
        // The remainder is worked out per row and supplied as a sixth column, so sp_left is an
        // ordinary fact, unlike the calculated percentage.
        s.rows.push_back({QString::fromUtf8(f), QString::fromUtf8(p), QString::fromUtf8(e), zl(plan), zl(own),
                          zl(plan) - zl(own)});
    };
    row("010", "4300", "Bieżące", "1000", "250.25");
    row("600", "6050", "Majątkowe", "1234567.89", "12.5");
    // Nine digits before the decimal separator make the figures wide, so the columns are tested
    // with long amounts as well as long captions.
    row("750", "4010", "Bieżące", "123456789.78", "61728394.39");
    cube.bind(s);
}

TEST_F(OlapViewTest, PrintedCaptionsStandApartWithinTheirBordersAtEveryNumberOfFacts)
{
    for (int facts = 1; facts <= 4; ++facts) {
        SCOPED_TRACE(facts);
        pivot::Cube cube;
        handOverDated(cube, facts);
        ASSERT_EQ(cube.shownFacts().size(), facts);
        const report::PageCollection pages = olapexport::pages(cube);
        ASSERT_FALSE(pages.empty());
        for (const report::Page& page : pages.pages) {
            // The pointers refer into page.items, which is not changed while they are in use. Only
            // text items are collected, as other kinds may share the space of a text box.
            std::vector<const report::Item*> texts;
            for (const auto& it : page.items)
                if (it.kind == report::Item::Kind::Text)
                    texts.push_back(&it);
            for (size_t i = 0; i < texts.size(); ++i) {
                const report::Item& it = *texts[i];
                EXPECT_LE(it.rect.right(), page.width - page.rightMargin) << it.text.toStdString();
                // Every word within the box's margins, every line within its height.
                const QFontMetricsF metrics(report::qtFont(it.font));
                for (const QString& word : it.text.split(u' ', Qt::SkipEmptyParts))
                    EXPECT_LE(metrics.horizontalAdvance(word) + 2 * report::TextPadX, it.rect.width()) << word.toStdString();
                // A control with the same text, font and width is built so that the report's own
                // measuring function gives the wrapped height, which the printed box must at least
                // match.
                report::Control box;
                box.text = it.text;
                box.font = it.font;
                box.width = it.rect.width();
                EXPECT_LE(report::textHeight(box), it.rect.height()) << it.text.toStdString();
                // Starting at i + 1 compares each pair once and spares a box the comparison with
                // itself.
                for (size_t k = i + 1; k < texts.size(); ++k)
                    EXPECT_FALSE(it.rect.intersects(texts[k]->rect)) << it.text.toStdString() << " / " << texts[k]->text.toStdString();
            }
        }
        // On paper: each caption whole on one line, but the one that wraps.
        const QString pdf = env.path(QStringLiteral("kostka%1.pdf").arg(facts));
        ASSERT_TRUE(report::exportPdf(pages, pdf).ok);
        // The first three captions should be found unbroken in the extracted text. The fourth,
        // when shown, wraps, and mid(0, 3) leaves it out.
        const QString text = reporttest::pdfText(pdf);
        for (const QString& fact : cube.shownFacts().mid(0, 3))
            EXPECT_TRUE(text.contains(cube.caption(fact))) << cube.caption(fact).toStdString() << "\n" << text.toStdString();
        // The spreadsheet shows every caption and figure whole in LibreOffice.
        const QString xlsx = env.path(QStringLiteral("kostka%1.xlsx").arg(facts));
        // The spreadsheet gets its own set of pages, made with the second argument set, so the
        // paper pages checked above are not reused for it.
        ASSERT_TRUE(report::exportXls(olapexport::pages(cube, true), xlsx).ok);
        const QString out = env.path(QStringLiteral("lo%1").arg(facts));
        const auto cells = reporttest::sheetCells(xlsx, out);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(reporttest::cellsThatDoNotFit(cells), QStringList());
        // A dział heads its two rows, as on paper.
        const auto dzial = std::find_if(cells.begin(), cells.end(), [](const auto& c) { return c.lines == QStringList{"010"}; });
        ASSERT_NE(dzial, cells.end());
        // Dział 010 has one paragraph in this data, so its heading covers that row and the row of
        // its total.
        EXPECT_EQ(dzial->rowSpan, 2);
        const QString sheet = reporttest::pdfText(reporttest::convertWithOffice(xlsx, QStringLiteral("pdf"), out));
        EXPECT_TRUE(sheet.contains(QStringLiteral("123,456,789.78"))) << sheet.toStdString();
        // LibreOffice prints number signs in place of a number that its column is too narrow to
        // show, so their absence confirms the widths.
        EXPECT_FALSE(sheet.contains(QStringLiteral("###"))) << sheet.toStdString();
    }
}

TEST_F(OlapViewTest, PrintPreviewShowsTheWholeTableOverPages)
{
    frmOlap* v = open();
    pivot::Cube& cube = v->CubeX->cube();
    // Wide enough to need a second page across.
    cube.moveDimension("sp_extra", pivot::ColumnArea, 0);
    v->cmdPrint->click();
    frmPreview* preview = nullptr;
    // The preview opens as another subwindow beside the cube view, so it is picked out by its
    // type.
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (auto* p = qobject_cast<frmPreview*>(sub->widget()))
            preview = p;
    ASSERT_NE(preview, nullptr);
    const report::PageCollection& pages = preview->ARViewer->pages();
    ASSERT_GE(pages.pages.size(), 2u);
    EXPECT_EQ(pages.pages[0].orientation, 2);
    // Headings print lightly shaded in black, the values on white.
    int headings = 0;
    for (const auto& it : pages.pages[0].items)
        if (it.kind == report::Item::Kind::Text && it.filled) {
            ++headings;
            EXPECT_EQ(it.backColor, 0xEBEBEB);
            EXPECT_EQ(it.foreColor, 0);
        }
    EXPECT_GT(headings, 0);
    const QString pdf = env.path("wydruk.pdf");
    // The printer dialog is scripted too: the print goes to this PDF, whose text can then be
    // searched.
    script.printFiles = {pdf};
    ASSERT_TRUE(preview->ARViewer->print(true));
    const QString text = reporttest::pdfText(pdf);
    EXPECT_TRUE(text.contains("Materiały")) << text.toStdString();
    EXPECT_TRUE(text.contains("Wynagrodzenia"));
    EXPECT_TRUE(text.contains("123 456,78"));
    // Counts the page breaks in the extracted text, to confirm that the second page reached the
    // printed file and not just the preview.
    EXPECT_GE(text.count(u'\f'), 2);
}

}  // namespace

// A width the clerk drags outlives every new laying-out of the table and comes back with
// the layout; the file without it still loads, with the widths the view finds itself.
TEST_F(OlapViewTest, DraggedWidthsStayThroughChangesAndComeBackWithTheLayout)
{
    frmOlap* v = open();
    pivot::Cube& cube = v->CubeX->cube();
    pivot::View& view = *v->CubeX;
    QHeaderView* header = view.table()->horizontalHeader();
    // The last column shows prWyk. It stands at index 4 while all three facts are shown and moves
    // to 3 when sp_Pall is hidden, so the widths are followed by column key and not by index.
    const int value = view.model().columnCount() - 1;
    const QString rowKey = view.columnKey(0), valueKey = view.columnKey(value);
    ASSERT_NE(rowKey, valueKey);
    // The width the view chose by itself is remembered: it serves to make a clearly different one
    // now and to recognise the return to fitting at the end.
    const int fitted = header->sectionSize(0);
    header->resizeSection(0, fitted + 77);
    header->resizeSection(value, 333);
    // Finds the column by its key in the present model, wherever it stands now. A key that is
    // absent gives -1, which equals none of the expected widths.
    const auto widthOf = [&](const QString& key) {
        for (int c = 0; c < view.model().columnCount(); ++c)
            if (view.columnKey(c) == key)
                return header->sectionSize(c);
        return -1;
    };
    // The changes build on one another and are not undone, except that sp_Pall is hidden and shown
    // again. Each makes the table anew, the moment at which a dragged width could be lost.
    const std::function<void()> changes[] = {
        [&] { cube.setFilteredValues("parag", {"4010"}); },
        [&] { cube.setFilteredValues("sp_extra", {"Materiały"}); },
        [&] { cube.setFactFlag("sp_Pall", false); },
        [&] { cube.setFactFlag("sp_Pall", true); },
    };
    for (const auto& change : changes) {
        change();
        EXPECT_EQ(widthOf(rowKey), fitted + 77);
        EXPECT_EQ(widthOf(valueKey), 333);
    }

    const QString path = env.path("uklad.lt");
    const QByteArray file = olaplayout::write(cube);
    EXPECT_TRUE(file.contains("\r\nWIDTH|")) << file.constData();
    write(path, file);
    handOverPlan(frmOlap::handOver(app, mdi, &holder));
    // The new hand-over has to forget the dragged width first; otherwise the check after loading
    // would not show that it came from the file.
    EXPECT_NE(widthOf(valueKey), 333);
    script.files = {path};
    v->cmdLoad->click();
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(widthOf(rowKey), fitted + 77);
    EXPECT_EQ(widthOf(valueKey), 333);

    // The same file from before widths were kept: the widths go back to the fitted ones.
    QByteArray older;
    // Splitting at LF leaves the CR at the end of each line, so adding LF back restores the
    // original line ends. The empty piece after the last line is dropped.
    for (const QByteArray& line : file.split('\n'))
        if (!line.startsWith("WIDTH|") && !line.isEmpty())
            older += line + '\n';
    write(path, older);
    script.files = {path};
    v->cmdLoad->click();
    EXPECT_TRUE(script.messages.empty());
    // Loading a layout without widths clears those in force instead of keeping them, so the row
    // column returns to its fitted size and the cube holds no stored widths.
    EXPECT_EQ(widthOf(rowKey), fitted);
    EXPECT_TRUE(cube.columnWidths().isEmpty());
}
