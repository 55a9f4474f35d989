// The dialog parts on their own: a dialog centred on its owner at its laid-out size, and the
// date box taking the days, parts and Tabs a clerk types.

#include "widgets/DialogParts.h"
#include "support/Centring.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class DialogParts : public ::testing::Test {};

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

}  // namespace
