// Every edit dialog stands in the middle of the window that opened it and keeps its one size;
// the budget dialog keeps what is typed after its date. The date box itself is tested beside
// its part, in tests/widgets.

#include "WindowsFixture.h"
#include "support/Centring.h"

#include "library/modLibrary.h"
#include "reporting/frmColorSetting.h"
#include "reporting/frmColumnSettings.h"
#include "shell/frmBudgetEdit.h"
#include "widgets/DialogParts.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QTest>

namespace {

// Adds nothing to WindowsFixture; it only groups these tests under their own name and gives them
// its helpers for building, showing and keeping windows.
class DialogParts : public WindowsFixture {};

TEST_F(DialogParts, EditDialogsOpenInTheMiddleOfTheirOwner)
{
    // open builds the list window and its edit dialog and returns both, as the check needs the
    // dialog and the owner it should be centred on.
    struct Edit {
        const char* name;
        std::function<std::pair<QDialog*, QWidget*>()> open;
    };
    // Moves the owner away from the middle of the screen, so a dialog centred on the screen
    // instead of on its owner would be caught. Events are processed so that the move has taken
    // effect before the dialog is placed.
    auto place = [](QWidget* owner) {
        owner->move(130, 70);
        QApplication::processEvents();
        return owner;
    };
    const Edit edits[] = {
        {"frmEditFunction",
         [&] {
             auto* list = listWindow<frmFunctions>();
             shown(place(list));
             auto* d = keep(std::make_unique<frmEditFunction>(app, list));
             d->setWindowTitle(frmEditFunction::NewCaption);
             return std::pair<QDialog*, QWidget*>(d, list);
         }},
        {"frmEditSubFunction",
         [&] {
             auto* list = listWindow<frmSubFunctions>();
             shown(place(list));
             return std::pair<QDialog*, QWidget*>(keep(std::make_unique<frmEditSubFunction>(app, list)), list);
         }},
        {"frmEditParagraph",
         [&] {
             auto* list = listWindow<frmParagraphs1>();
             shown(place(list));
             return std::pair<QDialog*, QWidget*>(keep(std::make_unique<frmEditParagraph>(app, list)), list);
         }},
        {"frmEditParagraph2",
         [&] {
             auto* list = listWindow<frmParagraphs2>();
             shown(place(list));
             return std::pair<QDialog*, QWidget*>(keep(std::make_unique<frmEditParagraph2>(app, list)), list);
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        auto [dialog, owner] = e.open();
        // As the dialog's own opening does before its modal loop.
        modLibrary::centerForm(dialog);
        // Shown without a modal loop, so the test keeps control and can measure the dialog
        // straight away.
        dialog->show();
        QApplication::processEvents();
        expectCentredOn(dialog, owner);
        // The dialog goes first, since its owner is the list window closed after it.
        dialog->close();
        owner->close();
    }
}

TEST_F(DialogParts, TheTaskUnitAndGroupDialogsOpenInTheMiddleOfTheirList)
{
    struct Opened {
        const char* name;
        std::function<QDialog*()> open;      // the list window, shown off the screen's middle
        std::function<void(QDialog*)> add;  // its "Dodaj", which runs the edit dialog's modal loop
    };
    auto place = [](QDialog* list) {
        list->move(90, 60);
        list->show();
        QApplication::processEvents();
        return list;
    };
    // Each add casts the list back to the type that open made in the same entry, so the two must
    // be kept in step when a case is added.
    const Opened cases[] = {
        {"frmEditTask", [&] { return place(keep(std::make_unique<frmTasks>(app, 0, &mainWindow))); },
         [](QDialog* d) { static_cast<frmTasks*>(d)->cmdAdd_Click(); }},
        {"frmEditUnit", [&] { return place(keep(std::make_unique<frmUnits>(app, &mainWindow))); },
         [](QDialog* d) { static_cast<frmUnits*>(d)->cmdAdd_Click(); }},
        {"frmEditGroup", [&] { return place(keep(std::make_unique<frmParGroups>(app, &mainWindow))); },
         [](QDialog* d) { static_cast<frmParGroups*>(d)->cmdAdd_Click(); }},
    };
    for (const Opened& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog* list = c.open();
        // Guards against a test that passes without checking anything: if no edit dialog appears,
        // the handler below never runs and seen stays false.
        bool seen = false;
        // Has to be set up before add is called, because add does not return until the edit
        // dialog's modal loop ends. The handler must reject the dialog, or that loop would go on
        // waiting.
        whenModal<QDialog>([&](QDialog* edit) {
            seen = true;
            // Makes sure that the modal dialog caught is the expected one and not, say, a message
            // box.
            EXPECT_EQ(edit->objectName(), QString::fromLatin1(c.name));
            expectCentredOn(edit, list);
            edit->reject();
        });
        c.add(list);
        EXPECT_TRUE(seen);
        list->close();
    }
}

// The dialogs of one size can be neither stretched nor maximised: the desktop offers
// neither for a window whose least and greatest sizes are one.
TEST_F(DialogParts, DialogsOfOneSizeCannotBeStretched)
{
    // Three dialogs are built here; the others are picked by name from the list in
    // styledWindows().
    std::vector<Case> cases = {
        {"frmColorSetting",
         [this](WindowsFixture&) { return shown(keep(std::make_unique<frmColorSetting>(app, nullptr, &mainWindow))); }},
        {"frmColumnSettings",
         [this](WindowsFixture&) { return shown(keep(std::make_unique<frmColumnSettings>(app, &mainWindow))); }},
        {"frmBudgetEdit",
         [this](WindowsFixture&) {
             auto* w = keep(std::make_unique<frmBudgetEdit>(app, nullptr, &mainWindow));
             // Called by hand before the dialog is shown, as merely constructing it does not load
             // the form.
             w->Form_Load();
             return shown(w);
         }},
    };
    for (const Case& c : styledWindows())
        for (const char* name : {"frmBillPropert", "frmEditFunction", "frmEditSubFunction", "frmEditParagraph",
                                 "frmEditParagraph2", "frmEditGroup", "frmEditTask", "frmEditUnit",
                                 "frmRptHeadTemplate", "frmEditRptTemplate"})
            if (QLatin1String(c.name) == QLatin1String(name))
                cases.push_back(c);
    // 3 built above and 10 picked by name make 13. A name that no longer matches would otherwise
    // drop its dialog from the test unnoticed.
    ASSERT_EQ(cases.size(), 13u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open(*this);
        // The size limits and the maximise button mean something only for a top-level window, not
        // for a child widget.
        ASSERT_TRUE(w->isWindow());
        // Equal least and greatest sizes fix the size; the next check makes sure the window really
        // has it.
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        EXPECT_EQ(w->size(), w->minimumSize());
        EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        w->close();
    }
}





// In the budget dialog the note typed after the date and one Tab lands in "Uwagi".
TEST_F(DialogParts, TheBudgetDialogKeepsWhatIsTypedAfterTheDate)
{
    frmBudgetEdit dialog(app, nullptr, &mainWindow);
    dialog.Form_Load();
    dialog.prepare(0);
    dialog.show();
    // Keyboard focus is given only within the active window, so without this setFocus() and the
    // Tab keys would not reach the fields.
    QApplication::setActiveWindow(&dialog);
    dialog.txtYear->setFocus();
    QApplication::processEvents();
    QTest::keyClick(dialog.txtYear, Qt::Key_Tab);
    ASSERT_TRUE(dialog.txtCreateDate->hasFocus());
    // Tab after the year and after the month moves on inside the date box; Tab after the day
    // leaves it. So 2025, 12 and 28 give 28 December 2025, with the focus then in the memo field.
    for (const QString& part : {QStringLiteral("2025"), QStringLiteral("12"), QStringLiteral("28")}) {
        // The focused widget is asked for anew on each key press, so the keys go where a user's
        // would, even if the focus has moved somewhere unexpected.
        QTest::keyClicks(QApplication::focusWidget(), part);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("po zmianach"));
    EXPECT_EQ(dialog.txtCreateDate->date(), QDate(2025, 12, 28));
    EXPECT_EQ(dialog.txtMemo->toPlainText(), QStringLiteral("po zmianach"));
}

}  // namespace
