#pragma once

#include <QTextEdit>
#include <cstdint>

// The table operations of the text editor on the caret's place or selection, and the
// indicators the Table menu is enabled from.
namespace tableops {

// The largest table the editor builds; larger counts are refused, so a typed million rows
// never hangs the window.
constexpr int MaxRows = 1000;
constexpr int MaxColumns = 63;

bool inTable(const QTextEdit* edit);
// Tables are not put into table cells.
bool canInsertTable(const QTextEdit* edit);

// A table of the given size at the position (-1: the caret). Rows are rounded halves to
// even; counts outside 1..MaxRows and 1..MaxColumns insert nothing and give false.
bool tableInsert(QTextEdit* edit, double rows, std::int16_t columns, int position = -1);
// 1 left of (above) the caret's column (row), 2 right of (below) it; false outside a table.
bool insertColumn(QTextEdit* edit, int position);
bool insertRows(QTextEdit* edit, int position, int count);
// The columns (rows) of the caret or of the selection; all rows of a table remove the table.
bool deleteColumns(QTextEdit* edit);
bool deleteRows(QTextEdit* edit);
// Tab and Shift+Tab in a table: the caret goes to the next (previous) cell in reading order
// with its text selected; from the last cell a new row is added. False outside a table.
bool moveToCell(QTextEdit* edit, bool forward);

}  // namespace tableops
