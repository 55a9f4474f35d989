#pragma once

#include <initializer_list>

class QModelIndex;
class QTreeWidget;
class QTreeWidgetItem;

// The widths of a list's columns. A window lays down the widths of its design, in twips; the
// program's font is wider than the one they were measured for, so a column whose header or
// widest cell needs more grows to it, now and each time the list's rows or texts change,
// and no date, figure or header is cut. Every list view of the program goes through here:
//
//   lists::fitColumns(lstBills, {1800, 1100, 2300});      // after setHeaderLabels
//   lists::alignAmountColumns(lstBills, {ColIncomes, ColOutlays});
//
// A column without a width of its own (the list of widths is shorter) only grows to its
// contents. A list may name one column of free text (a name, a description) as `elastic`: it
// takes what the others leave of the list's width, at least its own width and its header,
// so that the list does not scroll sideways for one long name (the cell is cut with "…",
// and the whole text is in the row's edit window and its tooltip). Without one, a last
// column that stretches over the rest of the list keeps doing so, and a window too narrow
// for the columns grows, as far as the main window's area allows, before one is cut.
namespace lists {

// Puts a new row among rows that stand in the order of one column's text (a sort key the
// window keeps in a hidden column), where that key belongs.
void insertInOrder(QTreeWidget* list, QTreeWidgetItem* item, int sortColumn);

constexpr int NoElastic = -1;

void fitColumns(QTreeWidget* list, std::initializer_list<int> leastTwips = {}, int elastic = NoElastic);

// The elastic column of the list, or NoElastic.
int elasticColumn(const QTreeWidget* list);

// Columns of a list with an elastic column that give way too, once the elastic one is down
// to its least (a long number before the amounts): each grows to its contents while the list
// has room, and down to its own width when it has none, cut with "…" and its text whole in
// the tooltip, so that the amounts after it stay in view.
void yieldingColumns(QTreeWidget* list, std::initializer_list<int> columns);

// Amount columns: header and figures aligned right, as the figures are.
void alignAmountColumns(QTreeWidget* list, std::initializer_list<int> columns);

// Brings the widths up to the contents at once (fitColumns does so by itself shortly after
// every change; a test or a window that measures right after a fill calls this).
void refit(QTreeWidget* list);

// The width the list needs to show every column without scrolling sideways: the columns,
// the list's frame and its vertical scroll bar. A resizable window that opens at a designed
// size narrower than that opens this wide.
int widthForAllColumns(const QTreeWidget* list);

// True when the cell's text does not fit its column (it shows cut, with "…"; resting the
// pointer on it shows the whole text).
bool isCut(const QTreeWidget* list, const QModelIndex& index);

// The width a column needs for its header and its widest cell, in pixels.
int neededWidth(const QTreeWidget* list, int column);

}  // namespace lists
