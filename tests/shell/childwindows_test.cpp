// The child windows of the main window after a maximised one has been there: the preview of
// a report, the entry editor or a resolution's text, closed by the frame's X or by the
// window's own "Zamknij". Every window opened or shown afterwards keeps its frame, its title
// bar and the place and size it opens at on its own; and the main window's caption names the
// open budget however it became the open one.

#include "MainWindowFixture.h"

#include "reporting/frmPreview.h"
#include "shell/frmMessage.h"
#include "shell/frmBudgetEdit.h"
#include "text/frmBillText.h"
#include "widgets/DialogParts.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QToolBar>
#include <QtTest/QTest>

namespace {

// Drives the main window's MDI area the way a clerk does and checks what is left after each step.
// Openers kept in tables return a window's content, frameOf finds the subwindow around it, and
// settle runs between an action and the check that depends on it. The first test records each
// window's placement before anything has been maximised and compares later openings with that
// record. The others cover the main caption, the closing buttons, the keys of the budget list and
// the Enter key. They share the fixture's area, main window and open budget, so the loops close
// their windows before the next case.
class ChildWindows : public MainWindowFixture {
protected:
    // The name is both the trace label and the key under which the window's designed placement is
    // stored, so it must be unique. The opener returns the content widget, not its frame.
    struct Child {
        const char* name;
        std::function<QWidget*(ChildWindows&)> open;
    };
    // Each entry must have closed its own window when it returns; the caller only settles and then
    // looks at what remains.
    struct Maximised {
        const char* name;
        std::function<void(ChildWindows&)> openAndClose;
    };

    // The smallest id instead of just some row, so that repeated calls name the same resolution as
    // long as that row stays and no lower id is added.
    std::int32_t firstBill() { return std::int32_t(data().scalar(QStringLiteral("select min(bl_id) from bills")).toLong()); }

    // The order matters: the front entry is also the window left open beneath each maximised one,
    // and its placement is looked up by front().name.
    static std::vector<Child> children()
    {
        using F = ChildWindows;
        return {
            {"frmReports", [](F& f) { return static_cast<QWidget*>(frmReports::openForm(f.app, f.mdi, -1)); }},
            {"frmBills", [](F& f) { return static_cast<QWidget*>(frmBills::showForm(f.app, f.mdi, f.budget)); }},
            {"frmPrzych",
             [](F& f) {
                 return static_cast<QWidget*>(frmPrzych::showForm(f.app, f.mdi, f.firstBill(),
                                                                  JetDate::fromDate(QDate(2026, 1, 28)),
                                                                  QStringLiteral("XXIV/215/2026")));
             }},
            {"frmUnitEntryOptions",
             [](F& f) {
                 return static_cast<QWidget*>(frmUnitEntryOptions::showForm(
                     f.app, f.mdi, f.firstBill(), JetDate::fromDate(QDate(2026, 1, 28)), QStringLiteral("XXIV/215/2026")));
             }},
        };
    }

    // Triggers the toolbar action at the same index as the tool with the closing id, so the
    // toolbar must hold one action per tool in the same order. If no tool has that id nothing
    // closes, and the later check for an empty area fails.
    static void closeByTool(frmPreview* preview)
    {
        report::Viewer* v = preview->ARViewer;
        for (int i = 0; i < v->toolCount(); ++i)
            if (v->tool(i).id == frmPreview::CloseTool)
                v->toolbar()->actions().at(i)->trigger();
    }

    static std::vector<Maximised> maximisedOnes()
    {
        using F = ChildWindows;
        // Captured by value in the two entries below, because they are called after this function
        // has returned. It returns a pointer, so it can use EXPECT but not ASSERT, which needs a
        // void function.
        auto preview = [](F& f) {
            frmPreview* p = frmPreview::open(f.mdi);
            p->setWindowTitle(QStringLiteral("Plan dochodów"));
            p->showForm();
            settle();
            // Without a maximised frame the case would pass without having tried anything.
            EXPECT_TRUE(frameOf(p)->isMaximized());
            return p;
        };
        return {
            {"preview closed by its frame", [preview](F& f) { frameOf(preview(f))->close(); }},
            {"preview closed by Zamknij", [preview](F& f) { closeByTool(preview(f)); }},
            {"entry editor",
             [](F& f) {
                 auto* edit = frmBillEdit::showForm(f.app, f.mdi, f.firstBill(), JetDate::fromDate(QDate(2026, 1, 28)),
                                                    true, QStringLiteral("XXIV/215/2026"));
                 settle();
                 // Settled first, since the state is read from the frame once the pending events
                 // have run.
                 EXPECT_TRUE(frameOf(edit)->isMaximized());
                 frameOf(edit)->close();
             }},
            {"resolution text",
             [](F& f) {
                 // A resolution whose text has not been written yet.
                 const auto bill = f.addResolution(f.budget, QStringLiteral("XXVI/241/2026"), QDate(2026, 1, 29));
                 // Only the resolution's id is filled in; the text column is left out of the
                 // insert.
                 f.docs().execute(QStringLiteral("insert into bills (doc_billId) values (?)"), {bill});
                 auto* text = frmBillText::OpenBillText(f.app, f.mdi, bill, QStringLiteral("XXVI/241/2026"),
                                                        JetDate::fromDate(QDate(2026, 1, 29)));
                 // Leaves only this lambda, not the test, which goes on with its own checks after
                 // the call.
                 ASSERT_TRUE(text);
                 settle();
                 frameOf(text)->close();
             }},
        };
    }

    // The frame's rectangle within the MDI area, and how far down in the frame the content begins.
    // That offset is the height of the title bar and border, and 0 means there is none.
    struct Placed {
        QRect geometry;
        int contentsTop = 0;
    };

    // Without a frame it records a failure and returns an empty Placed, whose contentsTop of 0
    // also fails the caller's check.
    static Placed placement(QWidget* w)
    {
        QMdiSubWindow* sub = frameOf(w);
        EXPECT_TRUE(sub);
        return sub ? Placed{sub->geometry(), sub->widget()->y()} : Placed{};
    }

    // Compares a window opened or uncovered later with the placement recorded for it at the start.
    // The assertion on the frame ends only this method.
    void expectDesigned(QWidget* w, const Placed& designed)
    {
        QMdiSubWindow* sub = frameOf(w);
        ASSERT_TRUE(sub);
        // Tests the three bits instead of comparing with no state at all, because the active
        // subwindow may carry the active flag as well.
        EXPECT_FALSE(sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
        EXPECT_FALSE(sub->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_GT(sub->widget()->y(), 0) << "no title bar";
        EXPECT_EQ(sub->widget()->y(), designed.contentsTop);
        EXPECT_EQ(sub->geometry(), designed.geometry);
    }
};

// One main window goes through all the maximised cases in turn, so harm done by an earlier case
// would still show in a later one.
TEST_F(ChildWindows, WindowsAfterAMaximisedOneKeepTheirFramePlaceAndSize)
{
    // Has to be filled before the first maximised window appears, or the record itself could hold
    // the altered placement.
    std::map<std::string, Placed> designed;
    for (const Child& c : children()) {
        QWidget* w = c.open(*this);
        settle();
        designed[c.name] = placement(w);
        EXPECT_GT(designed[c.name].contentsTop, 0) << c.name;
        // Closed before the next one opens, because the MDI area chooses a new window's place with
        // regard to those already there.
        frameOf(w)->close();
        settle();
    }
    for (const Maximised& m : maximisedOnes()) {
        SCOPED_TRACE(m.name);
        // The report options stay open under the preview; the rest come after it.
        QPointer<QWidget> under = children().front().open(*this);
        settle();
        m.openAndClose(*this);
        settle();
        // A subwindow without a widget is a frame whose content has gone while the frame itself
        // stayed.
        for (QMdiSubWindow* sub : mdi->subWindowList())
            EXPECT_TRUE(sub->widget()) << "an empty frame is left: " << sub->windowTitle().toStdString();
        // The QPointer turns null if the window was destroyed with the maximised one, so a lost
        // window is reported here and not dereferenced below.
        ASSERT_TRUE(under);
        expectDesigned(under, designed[children().front().name]);
        frameOf(under)->close();
        settle();
        // The area is empty again at this point, as it was when the placements were recorded, so
        // the geometries can be compared exactly.
        for (const Child& c : children()) {
            SCOPED_TRACE(c.name);
            QWidget* w = c.open(*this);
            settle();
            expectDesigned(w, designed[c.name]);
            frameOf(w)->close();
            settle();
        }
        // Anything left over would shift the placement of the windows in the next round.
        EXPECT_TRUE(mdi->subWindowList().isEmpty());
    }
}

// Takes three ways to change which budget is open, each while a maximised child has added its own
// title to the caption. The ways run in order on the same data, so the removal acts on whichever
// budget is open by then.
TEST_F(ChildWindows, TheCaptionNamesTheOpenBudgetHoweverItWasOpened)
{
    upgrade();  // the entry editor's unit panel reads the units' years
    const std::int32_t other = addBudget(QStringLiteral("Budżet gminy na rok 2025"), 2025);
    // The expected caption is the whole caption, so a bracketed child title left at the end fails
    // the comparison.
    struct Way {
        const char* name;
        const char* expected;
        std::function<void(ChildWindows&)> open;
    };
    const Way ways[] = {
        {"Otwórz", "Wintaro 4.0, - Budżet gminy na rok 2025",
         [other](ChildWindows& f) {
             frmOpen* list = frmOpen::showForm(f.app, f.mdi);
             // Clears the highlight first; if the wanted budget is not in the list, the button
             // then finds no other row chosen in its place.
             list->lstBudgets->setCurrentItem(nullptr);
             for (int i = 0; i < list->lstBudgets->topLevelItemCount(); ++i)
                 if (frmOpen::budgetIdOf(list->lstBudgets->topLevelItem(i)) == other)
                     list->lstBudgets->setCurrentItem(list->lstBudgets->topLevelItem(i));
             list->cmdOpen_Click();
         }},
        {"Budżet › Nowy", "Wintaro 4.0, - Plan 2027",
         [](ChildWindows& f) {
             // The dialog is never run as a modal one: the test fills the fields with key events
             // and calls the OK handler itself. It is gone from the stack before the caption is
             // read.
             frmBudgetEdit dialog(f.app, nullptr, f.main.get());
             dialog.Form_Load();
             dialog.prepare(0);
             QTest::keyClicks(dialog.txtBudName, QStringLiteral("Plan 2027"));
             QTest::keyClicks(dialog.txtYear, QStringLiteral("2027"));
             EXPECT_TRUE(dialog.cmdOK_Click());
         }},
        {"the open budget removed", "Wintaro 4.0",
         [](ChildWindows& f) {
             frmOpen* list = frmOpen::showForm(f.app, f.mdi);
             for (int i = 0; i < list->lstBudgets->topLevelItemCount(); ++i)
                 if (frmOpen::budgetIdOf(list->lstBudgets->topLevelItem(i)) == f.app.currentBudgetId)
                     list->lstBudgets->setCurrentItem(list->lstBudgets->topLevelItem(i));
             // The answer has to be waiting before the click, which asks for confirmation.
             f.ui.answers = {ui::Answer::Yes};
             list->cmdRemove_Click();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The clerk works in the first budget's entry editor, maximised.
        app.windows.setCaption(frmMain::captionFor(QStringLiteral("Budżet gminy na rok 2026 po zmianach")));
        frmBillEdit::showForm(app, mdi, firstBill(), JetDate::fromDate(QDate(2026, 1, 28)), true,
                              QStringLiteral("XXIV/215/2026"));
        settle();
        // Qt adds a maximised child's title in brackets to the main window's, as in "main -
        // [child]". The prefix ending in " - [" therefore proves both the caption and that the
        // editor really is maximised.
        EXPECT_TRUE(main->windowTitle().startsWith(
            QStringLiteral("Wintaro 4.0, - Budżet gminy na rok 2026 po zmianach - [")))
            << main->windowTitle().toStdString();
        way.open(*this);
        settle();
        EXPECT_EQ(main->windowTitle().toStdString(), way.expected);
        mdi->closeAllSubWindows();
        settle();
        // Checked again with every child closed, because Qt puts back the main title it had saved
        // when the maximised child goes, and an outdated one would only show then.
        EXPECT_EQ(main->windowTitle().toStdString(), way.expected);
    }
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? std::string() : errors.front().description.toStdString());
}

// Presses the real button with the mouse, so the connection from the button to the closing is
// tried along with the closing itself.
TEST_F(ChildWindows, EveryChildWindowsOwnClosingButtonClosesItsFrame)
{
    upgrade();  // the unit chooser reads the units' years
    // Static, so that it is still there for the report window whenever that is destroyed.
    static WaitPanelController panel(nullptr);
    const JetDate day = JetDate::fromDate(QDate(2026, 1, 28));
    const QString number = QStringLiteral("XXIV/215/2026");
    const std::int32_t bill = firstBill();
    struct Case {
        const char* name;
        const char* button;  // its caption, access key and all
        std::function<QWidget*(ChildWindows&)> open;
    };
    // The lambdas that capture by reference use the locals above, which is sound because they are
    // called only within this test.
    const Case cases[] = {
        {"Otwórz budżet", "&Zamknij", [](ChildWindows& f) -> QWidget* { return frmOpen::showForm(f.app, f.mdi); }},
        {"uchwały", "&Zamknij", [](ChildWindows& f) -> QWidget* { return frmBills::showForm(f.app, f.mdi, f.budget); }},
        {"edycja uchwały", "&Zamknij",
         [&](ChildWindows& f) -> QWidget* { return frmBillEdit::showForm(f.app, f.mdi, bill, day, true, number); }},
        {"przychody i rozchody", "&Zamknij",
         [&](ChildWindows& f) -> QWidget* { return frmPrzych::showForm(f.app, f.mdi, bill, day, number); }},
        {"kwoty jednostek", "&Zamknij",
         [&](ChildWindows& f) -> QWidget* { return frmBillUnits::showForm(f.app, f.mdi, bill, day, 2, number); }},
        {"opcje jednostek", "&Anuluj",
         [&](ChildWindows& f) -> QWidget* { return frmUnitEntryOptions::showForm(f.app, f.mdi, bill, day, number); }},
        {"Wzorce harmonogramu", "&Zamknij",
         [](ChildWindows& f) -> QWidget* { return frmScheduleTemplates::showForm(f.app, f.mdi); }},
        {"raporty planu", "&Zamknij", [](ChildWindows& f) -> QWidget* { return frmReports::openForm(f.app, f.mdi, -1); }},
        {"raport własny", "&Zamknij", [](ChildWindows& f) -> QWidget* { return frmCustomizedReport1::showForm(f.app, f.mdi); }},
        {"raport przychodów", "&Zamknij", [](ChildWindows& f) -> QWidget* { return frmReportsP::showForm(f.app, f.mdi); }},
        {"raport harmonogramu", "&Zamknij",
         [](ChildWindows& f) -> QWidget* { return frmReportSchedule::showForm(f.app, f.mdi); }},
        {"raporty wykonania", "&Zamknij",
         [](ChildWindows& f) -> QWidget* { return frmReportsSP::openForm(f.app, f.mdi, panel, nullptr, -1); }},
        {"konfiguracja OLAP", "&Zamknij",
         [](ChildWindows& f) -> QWidget* { return frmOlapConfig::showForm(f.app, f.mdi, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<QWidget> w = c.open(*this);
        ASSERT_TRUE(w);
        settle();
        ASSERT_TRUE(frameOf(w));
        QPushButton* button = nullptr;
        // The caption is compared with its access-key mark, so "Zamknij" without the & would not
        // be found. Hidden buttons do not count, and if several match the last one is taken.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text().trimmed() == QString::fromUtf8(c.button) && b->isVisible())
                button = b;
        ASSERT_TRUE(button) << "no button " << c.button;
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        // The QPointer is null only once the window has been destroyed; one that is merely hidden
        // still counts as staying.
        EXPECT_FALSE(w) << "the window stays";
        // Some go back to the resolution list; none leaves an empty frame.
        for (QMdiSubWindow* sub : mdi->subWindowList())
            EXPECT_TRUE(sub->widget()) << "an empty frame is left: " << sub->windowTitle().toStdString();
        mdi->closeAllSubWindows();
        settle();
    }
}

// The budget list takes the keys a clerk types: Enter and a double click open the highlighted
// budget, its buttons' access keys press them although the toolbar has "&Otwórz" too, and no
// sequence of keys opens any budget but the highlighted one.
TEST_F(ChildWindows, TheBudgetListOpensTheHighlightedBudgetByEnterAltOAndDoubleClick)
{
    // Opening reads the year's classification, which the upgrade makes from the master file.
    upgrade();
    const std::int32_t first = budget;
    const std::int32_t other = addBudget(QStringLiteral("Budżet gminy na rok 2025"), 2025);
    // DoubleClick brings its own first click, so its case needs no Highlight before it.
    enum Step { Highlight, Enter, AltO, Tab, DoubleClick, AltZ };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool opens;
    };
    // The long sequence keeps typing after its first Enter may already have opened the budget, so
    // the later keys go to whatever has the focus by then.
    const Case cases[] = {
        {"Enter", {Highlight, Enter}, true},
        {"Alt+O", {Highlight, AltO}, true},
        {"double click", {DoubleClick}, true},
        {"Enter, Alt+O, Tab, Enter", {Highlight, Enter, AltO, Tab, Enter}, true},
        {"Tab, Enter", {Highlight, Tab, Enter}, true},
        {"Alt+Z", {Highlight, AltZ}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zero stands for no open budget. Without the reset, the id left by the previous case
        // would let the next one pass without opening anything.
        app.currentBudgetId = 0;
        frmOpen* list = frmOpen::showForm(app, mdi);
        settle();
        // Qt reports a focus widget only in the active window, and the steps below send their keys
        // to that widget.
        QApplication::setActiveWindow(main.get());
        list->lstBudgets->setFocus();
        // Finds the row to open, while the highlight is put on the first budget. A key that
        // ignores the click on the other row would then open the first budget and be caught.
        QTreeWidgetItem* row = nullptr;
        for (int i = 0; i < list->lstBudgets->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->lstBudgets->topLevelItem(i);
            if (frmOpen::budgetIdOf(item) == other)
                row = item;
            else if (frmOpen::budgetIdOf(item) == first)
                list->lstBudgets->setCurrentItem(item);  // as the last opened one is at first
        }
        ASSERT_TRUE(row);
        // The rectangle is in the viewport's coordinates, so the clicks go to the viewport and not
        // to the list around it.
        const QPoint at = list->lstBudgets->visualItemRect(row).center();
        for (Step step : c.steps) {
            // Read anew for each step, since the step before may have moved the focus or closed
            // the list.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus);
            switch (step) {
            case Highlight: QTest::mouseClick(list->lstBudgets->viewport(), Qt::LeftButton, {}, at); break;
            case DoubleClick:
                // A real double click begins with a single one, which highlights the row.
                QTest::mouseClick(list->lstBudgets->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->lstBudgets->viewport(), Qt::LeftButton, {}, at);
                break;
            case Enter: QTest::keyClick(focus, Qt::Key_Return); break;
            case AltO: QTest::keyClick(focus, Qt::Key_O, Qt::AltModifier); break;
            case AltZ: QTest::keyClick(focus, Qt::Key_Z, Qt::AltModifier); break;
            case Tab: QTest::keyClick(focus, Qt::Key_Tab); break;
            }
            settle();
            // Looked at after every step, so a wrong budget opened midway is noticed even if a
            // later key opens the right one.
            EXPECT_TRUE(app.currentBudgetId == 0 || app.currentBudgetId == other)
                << "opened " << app.currentBudgetId << " after step " << int(step);
        }
        EXPECT_EQ(app.currentBudgetId, c.opens ? other : 0);
        mdi->closeAllSubWindows();
        settle();
    }
}

TEST_F(ChildWindows, EnterPressesTheFocusedButtonElseTheWindowsDefault)
{
    // A form in the main window's area, with a default button, as the windows built on the
    // shared dialog parts have.
    auto* form = new QWidget;
    auto* name = new QLineEdit(form);
    auto* tick = new QCheckBox(QStringLiteral("Pokaż"), form);
    auto* ok = dialogs::okButton(form);
    auto* cancel = dialogs::cancelButton(form);
    auto* layout = new QVBoxLayout(form);
    // The layout is already set on the form, so each control is placed in it in this order.
    for (QWidget* w : std::initializer_list<QWidget*>{name, tick, ok, cancel})
        layout->addWidget(w);
    // The handlers hold a reference to this list, so it must last as long as buttons can be
    // pressed; here only the loop below presses them.
    QStringList pressed;
    QObject::connect(ok, &QPushButton::clicked, [&] { pressed << QStringLiteral("ok"); });
    QObject::connect(cancel, &QPushButton::clicked, [&] { pressed << QStringLiteral("cancel"); });
    dialogs::addChildWindow(mdi, form, QStringLiteral("frmProba"))->show();
    settle();
    QApplication::setActiveWindow(main.get());
    struct Case {
        QWidget* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* presses;
    };
    // The keypad's Enter is a key of its own, Key_Enter, and is tried beside Key_Return. From the
    // text field and the check box, which are no push buttons, Enter goes to the default button;
    // with Ctrl held it presses nothing.
    for (const Case& c : {Case{cancel, Qt::Key_Return, {}, "cancel"}, Case{cancel, Qt::Key_Enter, Qt::KeypadModifier, "cancel"},
                          Case{ok, Qt::Key_Return, {}, "ok"}, Case{name, Qt::Key_Return, {}, "ok"},
                          Case{tick, Qt::Key_Return, {}, "ok"}, Case{cancel, Qt::Key_Return, Qt::ControlModifier, ""}}) {
        pressed.clear();
        c.focus->setFocus();
        QTest::keyClick(c.focus, c.key, c.modifiers);
        // The whole list is compared, so a button pressed twice gives "ok,ok" and fails as well.
        EXPECT_EQ(pressed.join(u','), QString::fromLatin1(c.presses)) << c.focus->metaObject()->className();
    }
    // Enter on the check box must press OK without also ticking the box.
    EXPECT_FALSE(tick->isChecked());
}

}  // namespace
