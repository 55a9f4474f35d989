#pragma once

#include "platform/db/Value.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class Recordset;
}

// A pivot cube without widgets: the columns of a source become dimensions (their distinct
// values the headers) and facts (summed exactly in Currency into the cells); the cube lays
// them out as one table with header rows and columns, subtotals and grand totals.
//
// What the program relies on, and our meaning where it leaves things open:
//  - Areas: 0 rows, 1 columns, 2 outside. An outside dimension reports its own placement
//    (2 and its position), so that a saved layout brings it back outside; writing -1, -1
//    leaves a dimension where it stands. The position orders the dimensions within their
//    area, ties in the order they were added.
//  - The field list holds the names in the order of definition, dimensions and facts
//    mixed; names are one name space (a second definition of a name replaces the first).
//  - A fact's integer attribute is its place among the shown facts (-1 hidden, ties in
//    the order of definition); its real attribute is its column width in twips.
//  - A calculated fact is "a+b+…" or "a/b*100", evaluated on each cell's aggregated facts,
//    totals included, so a total's percentage is the ratio of its sums. Hidden facts still
//    take part. A quotient whose divisor is zero or empty shows the undefined text.
//  - A filter excludes values of a dimension wherever it stands: excluded rows count
//    nowhere, not in totals either. Values are kept as text, also ones the data lacks.
//  - Members sort in Polish order, numbers as numbers, dates (shown yyyy-mm-dd) as dates.
//  - Binding reads every row at once; a column the definitions name but the source lacks
//    throws, and the cube is then left without rows.
namespace pivot {

enum Area : int { RowArea = 0, ColumnArea = 1, OutsideArea = 2 };

struct Placement {
    std::int32_t area = -1;
    std::int16_t position = -1;
    bool operator==(const Placement&) const = default;
};

// A source held in memory: for callers that compute columns the database cannot.
struct Source {
    QStringList columns;
    std::vector<std::vector<db::Value>> rows;  // each as long as columns
};

// One cell of the laid-out table.
struct Cell {
    enum class Kind { Empty, Corner, RowHeader, ColumnHeader, Total, Value, Undefined };
    Kind kind = Kind::Empty;
    QString text;           // as shown
    db::Value value;        // the number behind a value cell (Currency), else Null
    int rowSpan = 1;        // 0 for a cell covered by another's span
    int columnSpan = 1;
    bool total = false;     // in a total row or column
};

class Table;

class Cube {
public:
    Cube();
    ~Cube();
    Cube(const Cube&) = delete;
    Cube& operator=(const Cube&) = delete;

    // Forgets every definition and row; settings (captions, format) stay.
    void clear();

    void addDimension(const QString& field, const QString& caption, std::int32_t area, std::int32_t position);
    void addFact(const QString& name, const QString& sourceField, std::int32_t aggregation, const QString& caption);
    void addCalculatedFact(const QString& name, const QString& expression, const QString& caption);
    // False hides the fact; true shows it again among the shown ones where its definition
    // puts it (before the first shown fact defined after it).
    void setFactFlag(const QString& name, bool shown);
    bool factFlag(const QString& name) const;
    void setUndefinedText(const QString& text);
    QString undefinedText() const;

    void bind(db::Recordset& source);
    void bind(const Source& source);
    int sourceRows() const;

    QString totalsCaption() const;
    void setTotalsCaption(const QString& text);
    QString valuesCaption() const;
    void setValuesCaption(const QString& text);
    QString numberFormat() const;
    void setNumberFormat(const QString& format);
    bool transposed() const;
    void setTransposed(bool on);
    bool totals() const;
    void setTotals(bool on);
    void tot() { setTotals(!totals()); }

    QStringList fieldList() const;
    bool contains(const QString& name) const;
    bool isFact(const QString& name) const;  // throws for an unknown name
    QStringList dimensions() const;          // in the order of definition
    QStringList facts() const;               // in the order of definition
    QStringList shownFacts() const;          // in their order in the table
    std::int16_t factInteger(const QString& name) const;
    void setFactInteger(const QString& name, std::int16_t value);
    double factReal(const QString& name) const;
    void setFactReal(const QString& name, double value);
    // Whether the width was set (from a layout file) rather than left at its default.
    bool factRealSet(const QString& name) const;
    QString caption(const QString& name) const;
    void setCaption(const QString& name, const QString& caption);
    // Widths the user dragged columns to, in twips, each under the key of its column (the
    // captions over it): they stay while the table is laid out again and go into the layout
    // file. 0 for a column without one. Setting one does not lay the table out again.
    int columnWidth(const QString& key) const;
    void setColumnWidth(const QString& key, int twips);
    const QMap<QString, int>& columnWidths() const;
    void clearColumnWidths();

    Placement placement(const QString& dimension) const;
    void setPlacement(const QString& dimension, std::int32_t area, std::int16_t position);
    // Puts the dimension into the area at that index among the area's dimensions (the
    // others of the area renumbered), as a drag does.
    void moveDimension(const QString& dimension, int area, int index);
    QStringList area(int area) const;  // the dimensions of an area in their order

    // The dimension's distinct values of the bound rows, in their order.
    QStringList members(const QString& dimension) const;
    QStringList filteredValues(const QString& dimension) const;  // the excluded ones
    void setFilteredValues(const QString& dimension, const QStringList& excluded);
    // The view object's filter change: the table is laid out once at its end.
    void beginFilterChange();
    void filterValue(const QString& dimension, const QString& value, bool excluded);
    void endFilterChange();

    // The table as it now stands (laid out again after a change).
    const Table& table() const;

    // Called after every change that alters the table.
    void setChangeListener(std::function<void()> listener);

    struct Impl;  // shared with the laid-out table only

private:
    std::unique_ptr<Impl> d;
};

// The laid-out table: headerRows() rows of column headers above the values, and
// headerColumns() columns of row headers before them. The column dimensions' members
// head the columns, the shown facts under each; when no dimension stands on the columns
// the first header row carries the values caption over all facts.
class Table {
public:
    Table();
    ~Table();
    Table(Table&&) noexcept;
    Table& operator=(Table&&) noexcept;

    int rowCount() const;
    int columnCount() const;
    int headerRows() const;
    int headerColumns() const;
    Cell cell(int row, int column) const;
    QString text(int row, int column) const { return cell(row, column).text; }

    struct Layout;

private:
    friend class Cube;
    std::unique_ptr<Layout> d;
};

}  // namespace pivot
