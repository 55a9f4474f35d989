/*
 * Drives the dictionary widgets with simulated keys, the clipboard and plain calls, then reads
 * back what they hold. The text tests share one rule: a limit stops what the user enters, while a
 * stored text already over it is loaded whole. The other two check which buttons answer Enter and
 * how rows with Polish letters are ordered. Each test builds its own widgets, so none depends on
 * another's state.
 */
#include "widgets/DictionaryParts.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using dictionary::BoundedTextEdit;
using dictionary::EnterKey;

TEST(OkCancel, EnterPressesTheFocusedButtonOnlyWhereTheWindowKeepsThatHabit)
{
    QDialog dictionary;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    dictionary::makeOkCancel(&dictionary, ok, cancel);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(ok->autoDefault());
    EXPECT_FALSE(cancel->autoDefault());
    EXPECT_EQ(ok->objectName(), QStringLiteral("cmdOK"));
    EXPECT_EQ(cancel->text(), QStringLiteral("&Anuluj"));

    QDialog record;
    // The call above left the last argument out, so its checks pin the default; here the same two
    // pointers are set again, to the second dialog's buttons.
    dictionary::makeOkCancel(&record, ok, cancel, EnterKey::FocusedButton);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_TRUE(ok->autoDefault());
    EXPECT_TRUE(cancel->autoDefault());
    EXPECT_EQ(ok->text(), QStringLiteral("&OK    "));
}

TEST(BoundedTextEdit, TypingAndPastingStopAtTheLimit)
{
    BoundedTextEdit box(10);
    QTest::keyClicks(&box, QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(box.text(), QStringLiteral("abcdefghij"));

    // Three characters are stored and ten pasted into a limit of ten, so the paste is cut to its
    // first seven rather than refused.
    box.setStoredText(QStringLiteral("abc"));
    QApplication::clipboard()->setText(QStringLiteral("0123456789"));
    box.moveCursor(QTextCursor::End);
    box.paste();
    EXPECT_EQ(box.text(), QStringLiteral("abc0123456"));
}

TEST(BoundedTextEdit, AStoredTextLongerThanTheLimitIsShownWholeAndNeverGrows)
{
    const QString stored = QString(300, u'x');
    BoundedTextEdit box(250);
    box.setStoredText(stored);
    EXPECT_EQ(box.text(), stored);
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, QStringLiteral("y"));
    EXPECT_EQ(box.text(), stored);
    // The stored length stays the ceiling after a deletion: 300 less one is 299, so "y" fits and
    // "z" is dropped.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, QStringLiteral("yz"));
    EXPECT_EQ(box.text(), QString(299, u'x') + u'y');

    // A text within the limit brings the limit back to 250; the allowance for the long text does
    // not outlive it.
    box.setStoredText(QStringLiteral("kort"));
    EXPECT_EQ(box.effectiveLimit(), 250);
}

TEST(StoredLineText, TheOneLineBoxHoldsALongerStoredSymbolWhole)
{
    QLineEdit box;
    dictionary::setStoredText(&box, 3, QStringLiteral("0101"));
    EXPECT_EQ(box.text(), QStringLiteral("0101"));
    dictionary::setStoredText(&box, 3, QStringLiteral("01"));
    QTest::keyClicks(&box, QStringLiteral("234"));
    EXPECT_EQ(box.text(), QStringLiteral("012"));
}

TEST(DictionaryRows, SortAsTextThePolishWay)
{
    QTreeWidget list;
    list.setColumnCount(2);
    // By plain character codes "ć01" and "Ła2" would come after "ma1"; Polish order puts ć after c
    // and ł after l, whatever the case.
    for (const char* s : {"ma1", "Ła2", "lz1", "ć01", "cz1"})
        dictionary::addRow(&list, QStringLiteral("P1"))->setText(0, QString::fromUtf8(s));
    dictionary::sortByFirstColumn(&list);
    QStringList order;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        order << list.topLevelItem(i)->text(0);
    EXPECT_EQ(order, QStringList({QStringLiteral("cz1"), QStringLiteral("ć01"), QStringLiteral("lz1"), QStringLiteral("Ła2"),
                                  QStringLiteral("ma1")}));
}

}  // namespace
