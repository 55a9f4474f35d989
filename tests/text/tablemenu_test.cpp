/*
 * Drives the table menu of the bill text window and the dialog for a new table, then checks the
 * QTextTable that results. A test usually opens a window on a fresh resolution, builds a table
 * with withTable(), puts the caret into a cell and calls the menu handlers, which work from the
 * caret of the text area. The enabled states change when the menu's own handler runs, not when the
 * caret moves. The last test shows the window, types with real keys, stores the text and opens it
 * again.
 */
#include "BillTextFixture.h"

#include "text/TableOps.h"
#include "text/frmEditNewTable.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTextTable>
#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QMainWindow>
#include <QTest>
#include <QTextBlock>

namespace {

// Writes one digit for each of the 13 entries in the order below, 1 for enabled. "1000010011110",
// the state outside a table, means that inserting and deleting a table, the three selections and
// the grid lines are on, and the rest off.
QString tableStates(frmBillText* w)
{
    QString s;
    for (QAction* a : {w->mnuTableInsertTable, w->mnuTableInsertTableColumnToTheLeft, w->mnuTableInsertTableColumnToTheRight,
                       w->mnuTableInsertTableRowAbove, w->mnuTableInsertTableRowBelow, w->mnuTableDeleteTable,
                       w->mnuTableDeleteColumn, w->mnuTableDeleteRows, w->mnuTableSelectTable, w->mnuTableSelectRow,
                       w->mnuTableSelectCell, w->mnuTableGridLines, w->mnuTableProperties})
        s += a->isEnabled() ? u'1' : u'0';
    return s;
}

// Tests each block from the top and gives the first table found, or null if there is none.
QTextTable* tableIn(frmBillText* w)
{
    QTextDocument* body = w->txEdit->document().body();
    for (QTextBlock b = body->begin(); b.isValid(); b = b.next())
        if (QTextCursor c(b); c.currentTable())
            return c.currentTable();
    return nullptr;
}

// A rows × columns table after "przed", each cell holding "row,column".
QTextTable* withTable(frmBillText* w, int rows, int columns)
{
    w->txEdit->textArea()->moveCursor(QTextCursor::End);
    // textCursor() returns a copy, but the text area's own caret moves along with text inserted at
    // its position, so the table comes after the word.
    w->txEdit->textArea()->textCursor().insertText(QStringLiteral("przed"));
    EXPECT_TRUE(tableops::tableInsert(w->txEdit->textArea(), rows, std::int16_t(columns)));
    QTextTable* t = tableIn(w);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            t->cellAt(r, c).firstCursorPosition().insertText(QStringLiteral("%1,%2").arg(r).arg(c));
    return t;
}

// The menu handlers read the text area's caret, so a cursor has to be set back into the widget to
// have an effect.
void caretIn(frmBillText* w, QTextTable* t, int row, int column)
{
    w->txEdit->textArea()->setTextCursor(t->cellAt(row, column).firstCursorPosition());
}

TEST_F(BillTextFixture, TableMenuEntriesAndStatesOutsideAndInsideATable)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    QStringList entries;
    for (QAction* a : w->mnuTable->actions()) {
        entries << a->text();
        // Entries of a submenu get a leading space, which tells them from the top level in the
        // flat list.
        if (a->menu())
            for (QAction* s : a->menu()->actions())
                entries << u' ' + (s->isSeparator() ? QStringLiteral("-") : s->text());
    }
    EXPECT_EQ(entries, (QStringList{"Wst&aw", " T&abelę...", " -", " &Kolumny w lewo", " K&olumny w prawo", " -",
                                    " Wi&ersze powyżej", " &Wiersze poniżej", "&Usuń", " &Tabela", " &Kolumny",
                                    " Wiersz&e", "&Znaznacz", " &Tabela", " &Wiersz", " &Komórka", "&Linie siatki",
                                    "&Właściwości..."}));
    EXPECT_EQ(tableStates(w), QStringLiteral("1111111111111"));
    EXPECT_TRUE(w->mnuTableGridLines->isChecked());

    w->mnuTable_Click();
    EXPECT_EQ(tableStates(w), QStringLiteral("1000010011110"));
    QTextTable* t = withTable(w, 2, 2);
    caretIn(w, t, 1, 1);
    EXPECT_EQ(tableStates(w), QStringLiteral("1000010011110"));  // until the next opening
    w->mnuTable_Click();
    EXPECT_EQ(tableStates(w), QStringLiteral("0111111111111"));
}

TEST_F(BillTextFixture, DeleteTableRemovesItWholeAndOutsideNothing)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    QTextTable* t = withTable(w, 3, 2);
    // With the caret before the table the handler must do nothing, and t stays valid for the
    // second try.
    w->txEdit->textArea()->moveCursor(QTextCursor::Start);
    w->mnuTableDeleteTable_Click();
    ASSERT_NE(tableIn(w), nullptr);
    caretIn(w, t, 1, 1);
    w->mnuTableDeleteTable_Click();
    EXPECT_EQ(tableIn(w), nullptr);
    // Cell texts have the form "1,0", so a missing comma shows that no cell text was left behind.
    EXPECT_FALSE(text(w).contains(u','));
    EXPECT_TRUE(text(w).startsWith(u"przed"));
}

TEST_F(BillTextFixture, RowsAboveAndBelowColumnsAndDeletions)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    QTextTable* t = withTable(w, 2, 2);
    caretIn(w, t, 0, 0);
    w->mnuTableInsertTableRowAbove_Click();
    ASSERT_EQ(t->rows(), 3);
    EXPECT_TRUE(t->cellAt(0, 0).firstCursorPosition().block().text().isEmpty());
    EXPECT_EQ(t->cellAt(1, 0).firstCursorPosition().block().text(), QStringLiteral("0,0"));
    caretIn(w, t, 2, 1);
    w->mnuTableInsertTableRowBelow_Click();
    ASSERT_EQ(t->rows(), 4);
    EXPECT_EQ(t->cellAt(2, 1).firstCursorPosition().block().text(), QStringLiteral("1,1"));
    EXPECT_TRUE(t->cellAt(3, 1).firstCursorPosition().block().text().isEmpty());

    caretIn(w, t, 1, 0);
    // The caret moves with its cell from column 0 to column 1 when a column is added on the left,
    // so the second call adds at column 2. The columns are then empty, old 0, empty, old 1.
    w->mnuTableInsertTableColumnToTheLeft_Click();
    w->mnuTableInsertTableColumnToTheRight_Click();
    ASSERT_EQ(t->columns(), 4);
    EXPECT_EQ(t->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("0,0"));
    EXPECT_TRUE(t->cellAt(1, 2).firstCursorPosition().block().text().isEmpty());
    // The higher column goes first, because deleting column 0 would shift the other empty one from
    // 2 to 1. The rows below go in the same order, 3 before 0, and the table is back to its two by
    // two.
    caretIn(w, t, 1, 2);
    w->mnuTableDeleteColumn_Click();
    caretIn(w, t, 1, 0);
    w->mnuTableDeleteColumn_Click();
    EXPECT_EQ(t->columns(), 2);
    caretIn(w, t, 3, 0);
    w->mnuTableDeleteRows_Click();
    caretIn(w, t, 0, 0);
    w->mnuTableDeleteRows_Click();
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("0,1"));

    caretIn(w, t, 1, 0);
    w->mnuTableSelectRow_Click();
    int row = -1, rows = 0, column = -1, columns = 0;
    w->txEdit->textArea()->textCursor().selectedTableCells(&row, &rows, &column, &columns);
    EXPECT_EQ(QList<int>({row, rows, column, columns}), QList<int>({1, 1, 0, 2}));
}

TEST_F(BillTextFixture, GridLinesAndTheirCheckMarkFlipTogether)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    w->mnuTableGridLines->trigger();
    EXPECT_FALSE(w->txEdit->gridLines());
    EXPECT_FALSE(w->mnuTableGridLines->isChecked());
    w->mnuTableGridLines->trigger();
    EXPECT_TRUE(w->txEdit->gridLines());
    EXPECT_TRUE(w->mnuTableGridLines->isChecked());
}

TEST_F(BillTextFixture, NewTableDialogReadsTypedSizes)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    // The dialog inserts into the control named here, and it must still be set after the dialog
    // has closed.
    app.targetTextControl = w->txEdit;
    struct Case {
        const char* rows;
        const char* columns;
        int expectRows, expectColumns;  // 0: no table
    };
    // Null leaves the preset 2. Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4,
    // while 3.6 gives 4; a comma works as the decimal sign. Words and sizes that are too large
    // give no table, 64 columns included, and 70000 wouldn't fit a 16-bit column count either.
    const Case cases[] = {
        {nullptr, nullptr, 2, 2}, {"100", "12", 100, 12}, {"3", "3.6", 3, 4},   {"3", "2.5", 3, 2},
        {"3", "2,5", 3, 2},       {" 2.5", "1", 2, 1},    {"3.5", "1", 4, 1},   {"abc", "2", 0, 0},
        {"2", "x", 0, 0},         {"1000000", "2", 0, 0}, {"2", "70000", 0, 0}, {"2", "64", 0, 0},
    };
    for (const Case& c : cases) {
        // Removes the table of the case before, which tableIn() would find otherwise.
        w->txEdit->textArea()->clear();
        frmEditNewTable d(app, w);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Tabela"));
        EXPECT_EQ(d.cboRows->count(), 100);
        EXPECT_EQ(d.cboColumns->count(), 12);
        EXPECT_EQ(d.cboRows->currentText(), QStringLiteral("2"));
        EXPECT_EQ(d.cboColumns->currentText(), QStringLiteral("2"));
        EXPECT_EQ(d.btnOK->text(), QStringLiteral("&OK    "));
        EXPECT_EQ(d.btnCancel->text(), QStringLiteral("&Anuluj"));
        if (c.rows)
            d.cboRows->setEditText(QString::fromLatin1(c.rows));
        if (c.columns)
            d.cboColumns->setEditText(QString::fromLatin1(c.columns));
        d.btnOK->click();
        // OK closes the dialog as accepted even when the size gives no table, and no message is
        // shown.
        EXPECT_EQ(d.result(), QDialog::Accepted);
        QTextTable* t = tableIn(w);
        const QString what = QStringLiteral("%1 x %2").arg(c.rows).arg(c.columns);
        if (c.expectRows == 0) {
            EXPECT_EQ(t, nullptr) << what.toStdString();
            continue;
        }
        ASSERT_NE(t, nullptr) << what.toStdString();
        EXPECT_EQ(t->rows(), c.expectRows) << what.toStdString();
        EXPECT_EQ(t->columns(), c.expectColumns) << what.toStdString();
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(app.targetTextControl.data(), w->txEdit);

    w->txEdit->textArea()->clear();
    frmEditNewTable d(app, w);
    d.cboRows->setEditText(QStringLiteral("5"));
    d.btnCancel->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(tableIn(w), nullptr);
    // A new dialog starts from 2 again and not from the cancelled 5.
    frmEditNewTable again(app, w);
    EXPECT_EQ(again.cboRows->currentText(), QStringLiteral("2"));
}

}  // namespace

TEST_F(BillTextFixture, TabMovesThroughTheCellsAndColumnsKeepTheirWidths)
{
    const std::int32_t id = resolution();
    mainWindow.resize(1366, 768);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    frmBillText* w = open(id);
    QTextEdit* edit = w->txEdit->textArea();
    edit->setFocus();
    ASSERT_TRUE(tableops::tableInsert(edit, 1, 3));
    const QString longText = QStringLiteral("Dział 801 Oświata i wychowanie, rozdział 80101 Szkoły podstawowe, zakup "
                                            "materiałów i wyposażenia oraz usługi remontowe w budynkach szkół");
    edit->textCursor().insertText(longText);
    QTest::keyClick(edit, Qt::Key_Tab);
    QTest::keyClicks(edit, QStringLiteral("12 345,67"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QTest::keyClicks(edit, QStringLiteral("c"));
    QTest::keyClick(edit, Qt::Key_Backtab);  // back, its text selected
    EXPECT_EQ(edit->textCursor().selectedText(), QStringLiteral("12 345,67"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QTest::keyClick(edit, Qt::Key_Tab);  // from the last cell: a new row
    QTest::keyClicks(edit, QStringLiteral("nowy"));
    QTextTable* table = tableIn(w);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("12 345,67"));
    EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().block().text(), QStringLiteral("nowy"));
    EXPECT_FALSE(edit->toPlainText().contains(u'\t'));

    // The long text wraps in its third of the table; the other columns keep theirs.
    const auto widths = [](QTextTable* t) {
        QAbstractTextDocumentLayout* layout = t->document()->documentLayout();
        QList<double> out;
        for (int c = 0; c < 3; ++c)
            out << layout->blockBoundingRect(t->cellAt(0, c).firstCursorPosition().block()).width();
        return out;
    };
    const QList<double> shown = widths(table);
    EXPECT_NEAR(shown[1], shown[0], 2.0);
    EXPECT_NEAR(shown[2], shown[0], 2.0);
    // More than two and a half line heights means at least three lines, so the text wrapped and
    // didn't widen its column.
    EXPECT_GT(w->txEdit->document().body()->documentLayout()->blockBoundingRect(table->cellAt(0, 0).firstCursorPosition().block()).height(),
              2.5 * QFontMetrics(edit->font()).height());

    // Stored and read back in a fresh window, the widths stay; a new column shares the table.
    const QList<QTextLength> kept = table->format().columnWidthConstraints();
    EXPECT_EQ(kept.size(), 3);
    ASSERT_TRUE(w->SaveTemplate());
    w->frame()->close();
    // Runs the pending deletions now, so the first window is gone before the second one opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmBillText* again = open(id);
    QTextTable* back = tableIn(again);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->format().columnWidthConstraints(), kept);
    QTextCursor inFirst = back->cellAt(0, 0).firstCursorPosition();
    again->txEdit->textArea()->setTextCursor(inFirst);
    again->mnuTableInsertTableColumnToTheRight_Click();
    double total = 0;
    for (const QTextLength& l : back->format().columnWidthConstraints())
        total += l.rawValue();
    EXPECT_EQ(back->format().columnWidthConstraints().size(), 4);
    // The widths are percentages: after a fourth column they still add up to 100, so the old three
    // gave up part of theirs.
    EXPECT_NEAR(total, 100.0, 0.01);
    // The new column isn't saved, so an answer is ready for the question asked on closing.
    ui.answers = {ui::Answer::No};
    again->frame()->close();
}
