/*
 * Builds and reshapes tables in a QTextEdit around the caret. The row and column commands ask
 * spanAt for the cells that the caret or selection covers, give false when there is no table, and
 * then change the QTextTable. Column changes go on to rebalance, which brings percentage widths
 * back to 100 within the same undo step. No state is kept between calls: table and caret are
 * looked up anew, so a table pointer must not outlive the call that found it.
 */
#include "text/TableOps.h"

#include "text/modTX.h"

#include <QTextCursor>
#include <QTextTable>
#include <QTextTableFormat>
#include <cmath>

namespace tableops {

namespace {

struct Span {
    QTextTable* table = nullptr;
    int firstRow = 0, rows = 1, firstColumn = 0, columns = 1;
};

// A null table means the caret is outside a table; callers test it before they use the other
// fields. For a plain caret in row 2, column 3 both ends fall in the same cell, which gives
// firstRow 2, firstColumn 3 and one row by one column.
Span spanAt(const QTextEdit* edit)
{
    Span s;
    const QTextCursor c = edit->textCursor();
    s.table = c.currentTable();
    if (!s.table)
        return s;
    if (c.hasComplexSelection()) {
        c.selectedTableCells(&s.firstRow, &s.rows, &s.firstColumn, &s.columns);
    } else {
        const QTextTableCell start = s.table->cellAt(c.selectionStart());
        const QTextTableCell end = s.table->cellAt(c.selectionEnd());
        const QTextTableCell here = start.isValid() ? start : s.table->cellAt(c);
        s.firstRow = here.row();
        s.firstColumn = here.column();
        if (end.isValid()) {
            s.rows = end.row() - s.firstRow + 1;
            s.columns = std::max(1, end.column() - s.firstColumn + 1);
        }
    }
    return s;
}

}  // namespace

bool inTable(const QTextEdit* edit)
{
    return edit->textCursor().currentTable() != nullptr;
}

bool canInsertTable(const QTextEdit* edit)
{
    return !inTable(edit);
}

bool tableInsert(QTextEdit* edit, double rows, std::int16_t columns, int position)
{
    // NaN would slip through the range test below, since its comparisons with < and > are false,
    // and the cast to int would then be undefined.
    if (!std::isfinite(rows))
        return false;
    const double r = modTX::roundHalfEven(rows);
    if (r < 1 || r > MaxRows || columns < 1 || columns > MaxColumns || !canInsertTable(edit))
        return false;
    QTextCursor c = edit->textCursor();
    if (position >= 0) {
        // characterCount() includes the closing paragraph mark, so an empty document gives 1 and
        // accepts position 0 alone.
        if (position > edit->document()->characterCount() - 1)
            return false;
        c.setPosition(position);
    }
    QTextTableFormat f;
    f.setCellPadding(2);
    f.setCellSpacing(0);
    f.setBorder(0);
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // Columns of set widths: a long text wraps in its cell instead of pushing the others aside.
    f.setColumnWidthConstraints(QList<QTextLength>(columns, QTextLength(QTextLength::PercentageLength, 100.0 / columns)));
    c.beginEditBlock();
    QTextTable* table = c.insertTable(int(r), columns, f);
    c.endEditBlock();
    c.setPosition(table->cellAt(0, 0).firstPosition());
    edit->setTextCursor(c);
    return true;
}

namespace {

// Column widths given as shares of the table, brought back to a whole table after a column
// came or went; each keeps its share of the others.
void rebalance(QTextTable* table)
{
    QTextTableFormat f = table->format();
    QList<QTextLength> widths = f.columnWidthConstraints();
    if (widths.isEmpty())
        return;
    double total = 0;
    for (const QTextLength& w : widths) {
        // Fixed and variable widths cannot be scaled as shares, so one such column leaves the
        // whole table as it is. Shares of 20 and 60 add up to 80 and become 25 and 75.
        if (w.type() != QTextLength::PercentageLength)
            return;
        total += w.rawValue();
    }
    if (total <= 0 || std::abs(total - 100) < 0.01)
        return;
    for (QTextLength& w : widths)
        w = QTextLength(QTextLength::PercentageLength, w.rawValue() * 100 / total);
    f.setColumnWidthConstraints(widths);
    table->setFormat(f);
}

}  // namespace

bool insertColumn(QTextEdit* edit, int position)
{
    const Span s = spanAt(edit);
    if (!s.table || (position != 1 && position != 2) || s.table->columns() >= MaxColumns)
        return false;
    QTextCursor step = edit->textCursor();
    step.beginEditBlock();
    // With columns 1 and 2 selected, position 1 inserts at 1 and position 2 inserts at 3.
    s.table->insertColumns(position == 1 ? s.firstColumn : s.firstColumn + s.columns, 1);
    rebalance(s.table);
    step.endEditBlock();
    return true;
}

bool moveToCell(QTextEdit* edit, bool forward)
{
    QTextCursor c = edit->textCursor();
    QTextTable* table = c.currentTable();
    if (!table)
        return false;
    const QTextTableCell here = table->cellAt(c);
    int row = here.row(), column = here.column() + (forward ? here.columnSpan() : -1);
    // Cells in reading order, merged ones once.
    for (;;) {
        if (column >= table->columns()) {
            column = 0;
            ++row;
        } else if (column < 0) {
            --row;
            column = table->columns() - 1;
        }
        if (row < 0)
            return true;  // Shift+Tab in the first cell stays there
        if (row >= table->rows()) {
            // A full table keeps the caret where it is but still gives true, because the caret is
            // in a table.
            if (table->rows() >= MaxRows)
                return true;
            table->appendRows(1);
            row = table->rows() - 1;
            column = 0;
        }
        const QTextTableCell cell = table->cellAt(row, column);
        // cellAt() gives the same merged cell for each grid place it covers, while row() and
        // column() name its top left place. With columns 1 and 2 merged, a backward walk from the
        // next row meets column 2, finds column() is 1, steps once more and stops at 1.
        if (cell.row() == row && cell.column() == column) {
            QTextCursor to = cell.lastCursorPosition();
            to.setPosition(cell.firstCursorPosition().position());
            to.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            edit->setTextCursor(to);
            return true;
        }
        column += forward ? 1 : -1;
    }
}

bool insertRows(QTextEdit* edit, int position, int count)
{
    const Span s = spanAt(edit);
    if (!s.table || (position != 1 && position != 2) || count < 1 || s.table->rows() + count > MaxRows)
        return false;
    s.table->insertRows(position == 1 ? s.firstRow : s.firstRow + s.rows, count);
    return true;
}

bool deleteColumns(QTextEdit* edit)
{
    const Span s = spanAt(edit);
    if (!s.table)
        return false;
    // This must be known before the removal: taking out all columns deletes the QTextTable itself,
    // and rebalance would then use a dead pointer. The edit block is closed through the cursor,
    // which outlives the table.
    const bool wholeTable = s.columns >= s.table->columns();
    QTextCursor step = edit->textCursor();
    step.beginEditBlock();
    s.table->removeColumns(s.firstColumn, s.columns);
    if (!wholeTable)
        rebalance(s.table);
    step.endEditBlock();
    return true;
}

bool deleteRows(QTextEdit* edit)
{
    const Span s = spanAt(edit);
    if (!s.table)
        return false;
    s.table->removeRows(s.firstRow, s.rows);
    return true;
}

}  // namespace tableops
