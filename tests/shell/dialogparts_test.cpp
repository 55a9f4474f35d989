// Edit dialogs stand in the middle of the window that opened them; a date box takes a typed day.

#include "WindowsFixture.h"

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

class DialogParts : public WindowsFixture {};

// The dialog's middle, on the screen, lies on its owner's middle (within the rounding of
// the halves), whatever the owner's size and place.
void expectCentredOn(QWidget* dialog, QWidget* owner)
{
    const QPoint dialogCentre = dialog->mapToGlobal(dialog->rect().center());
    const QPoint ownerCentre = owner->mapToGlobal(owner->rect().center());
    EXPECT_LE((dialogCentre - ownerCentre).manhattanLength(), 4)
        << dialog->objectName().toStdString() << " at " << dialogCentre.x() << "," << dialogCentre.y() << " owner "
        << ownerCentre.x() << "," << ownerCentre.y();
}

TEST_F(DialogParts, EditDialogsOpenInTheMiddleOfTheirOwner)
{
    struct Edit {
        const char* name;
        std::function<std::pair<QDialog*, QWidget*>()> open;
    };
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
        dialog->show();
        QApplication::processEvents();
        expectCentredOn(dialog, owner);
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
        bool seen = false;
        whenModal<QDialog>([&](QDialog* edit) {
            seen = true;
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
    std::vector<Case> cases = {
        {"frmColorSetting",
         [this](WindowsFixture&) { return shown(keep(std::make_unique<frmColorSetting>(app, nullptr, &mainWindow))); }},
        {"frmColumnSettings",
         [this](WindowsFixture&) { return shown(keep(std::make_unique<frmColumnSettings>(app, &mainWindow))); }},
        {"frmBudgetEdit",
         [this](WindowsFixture&) {
             auto* w = keep(std::make_unique<frmBudgetEdit>(app, nullptr, &mainWindow));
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
    ASSERT_EQ(cases.size(), 13u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open(*this);
        ASSERT_TRUE(w->isWindow());
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        EXPECT_EQ(w->size(), w->minimumSize());
        EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        w->close();
    }
}

TEST_F(DialogParts, CentreOnOwnerMeasuresTheDialogAtItsLaidOutSize)
{
    QWidget owner;
    owner.setGeometry(200, 150, 900, 700);
    owner.show();
    QDialog dialog(&owner);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLineEdit(&dialog));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    dialogs::centreOnOwner(&dialog);
    dialog.show();
    QApplication::processEvents();
    expectCentredOn(&dialog, &owner);
}

TEST_F(DialogParts, ADayTypedIntoADateBoxChangesIt)
{
    QWidget window;
    QDateEdit* box = dialogs::dateBox(&window, QStringLiteral("yyyy-MM-dd"));
    box->setDate(QDate(2026, 1, 30));
    box->resize(160, box->sizeHint().height());
    window.show();
    QApplication::processEvents();
    QLineEdit* text = box->findChild<QLineEdit*>();
    ASSERT_TRUE(text);
    // The middle of the day's digits, where a clerk clicks.
    const QFontMetrics fm(text->font());
    const int x = fm.horizontalAdvance(QStringLiteral("2026-01-3")) + 2;
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
    QApplication::processEvents();
    QTest::keyClicks(text, QStringLiteral("15"));
    QApplication::processEvents();
    EXPECT_EQ(box->date(), QDate(2026, 1, 15));

    // The month the same way, and the arrows still step the part they stand in.
    const int mx = fm.horizontalAdvance(QStringLiteral("2026-0")) + 2;
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(mx, text->height() / 2));
    QApplication::processEvents();
    QTest::keyClicks(text, QStringLiteral("06"));
    QApplication::processEvents();
    EXPECT_EQ(box->date(), QDate(2026, 6, 15));
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(mx, text->height() / 2));
    QApplication::processEvents();
    QTest::keyClick(text, Qt::Key_Up);
    EXPECT_EQ(box->date(), QDate(2026, 7, 15));
}

TEST_F(DialogParts, ADateBoxTakesADigitWhereverTheCaretIsAndAWholeTypedDate)
{
    QWidget window;
    QDateEdit* box = dialogs::dateBox(&window, QStringLiteral("yyyy-MM-dd"));
    box->resize(160, box->sizeHint().height());
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    QLineEdit* text = box->findChild<QLineEdit*>();
    ASSERT_TRUE(text);
    struct Case {
        const char* what;
        int caret;  // -1: the whole text selected
        const char* typed;
        QDate expected;
    };
    const Case cases[] = {
        {"a whole date over the selected text", -1, "2026-01-29", QDate(2026, 1, 29)},
        {"a whole date without its dashes", -1, "20260129", QDate(2026, 1, 29)},
        {"a year with the caret inside it", 2, "2027", QDate(2027, 5, 10)},
        {"a year with the caret before it", 0, "2031", QDate(2031, 5, 10)},
        {"a month with the caret in it", 6, "03", QDate(2025, 3, 10)},
        {"a day, then on past the last part", 9, "28", QDate(2025, 5, 28)},
        {"the month then the day", 5, "1231", QDate(2025, 12, 31)},
    };
    for (QWidget* receiver : {static_cast<QWidget*>(text), static_cast<QWidget*>(box)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            box->setDate(QDate(2025, 5, 10));
            box->setFocus();
            QApplication::processEvents();
            if (c.caret < 0) {
                text->selectAll();
            } else {
                // The caret moved by the keys, as a clerk moves it.
                QTest::keyClick(receiver, Qt::Key_Home);
                for (int i = 0; i < c.caret; ++i)
                    QTest::keyClick(receiver, Qt::Key_Right);
                ASSERT_EQ(text->cursorPosition(), c.caret);
                ASSERT_FALSE(text->hasSelectedText());
            }
            QTest::keyClicks(receiver, QString::fromLatin1(c.typed));
            QApplication::processEvents();
            EXPECT_EQ(box->date(), c.expected) << text->text().toStdString();
        }
    }
}

// The keys a clerk types into a date box reached by Tab: a part the box has left by itself is
// not left again by Tab, Tab from the last part goes on to the next control, and a whole date
// typed with dashes, dots or nothing between its parts is taken as typed.
TEST_F(DialogParts, TabInADateBoxEndsThePartTypedAndLeavesFromTheLast)
{
    QWidget window;
    auto* before = new QLineEdit(&window);
    QDateEdit* box = dialogs::dateBox(&window, QStringLiteral("yyyy-MM-dd"));
    auto* after = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{before, box, after})
        layout->addWidget(w);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    struct Case {
        const char* keys;  // "\t" is Tab
        QDate expected;
        bool left;  // the focus went on to the next control
    };
    const Case cases[] = {
        {"2025\t12\t28", QDate(2025, 12, 28), false},
        {"2025\t12\t28\tx", QDate(2025, 12, 28), true},
        {"2025-12-28\tx", QDate(2025, 12, 28), true},
        {"2025.12.28\tx", QDate(2025, 12, 28), true},
        {"20251228\tx", QDate(2025, 12, 28), true},
        {"2025\t3\t7\tx", QDate(2025, 3, 7), true},
        {"2025-3-7", QDate(2025, 3, 7), false},
        {"2025.1.5\tx", QDate(2025, 1, 5), true},
        {"2025\t1\t5", QDate(2025, 1, 5), false},
        {"\t\t\tx", QDate(2024, 6, 15), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        box->setDate(QDate(2024, 6, 15));
        after->clear();
        before->setFocus();
        QApplication::processEvents();
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(box->hasFocus());
        for (const char* k = c.keys; *k; ++k) {
            QWidget* to = QApplication::focusWidget();
            if (*k == '\t')
                QTest::keyClick(to, Qt::Key_Tab);
            else
                QTest::keyClicks(to, QString(QChar::fromLatin1(*k)));
        }
        QApplication::processEvents();
        EXPECT_EQ(box->date(), c.expected);
        EXPECT_EQ(after->hasFocus(), c.left);
        EXPECT_EQ(after->text(), c.left ? QStringLiteral("x") : QString());
    }
}

// In the budget dialog the note typed after the date and one Tab lands in "Uwagi".
TEST_F(DialogParts, TheBudgetDialogKeepsWhatIsTypedAfterTheDate)
{
    frmBudgetEdit dialog(app, nullptr, &mainWindow);
    dialog.Form_Load();
    dialog.prepare(0);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.txtYear->setFocus();
    QApplication::processEvents();
    QTest::keyClick(dialog.txtYear, Qt::Key_Tab);
    ASSERT_TRUE(dialog.txtCreateDate->hasFocus());
    for (const QString& part : {QStringLiteral("2025"), QStringLiteral("12"), QStringLiteral("28")}) {
        QTest::keyClicks(QApplication::focusWidget(), part);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("po zmianach"));
    EXPECT_EQ(dialog.txtCreateDate->date(), QDate(2025, 12, 28));
    EXPECT_EQ(dialog.txtMemo->toPlainText(), QStringLiteral("po zmianach"));
}

}  // namespace
