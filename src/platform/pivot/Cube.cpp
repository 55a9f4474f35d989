/*
 * Loads source rows into a pivot cube and lays them out as a table of headers, values and totals.
 * Binding turns each dimension value into a small member code and each summed amount into 64-bit
 * units, kept column by column. The first request for the table groups the codes into a tree per
 * axis and adds up the amounts for the pairs of tree nodes that have rows; captions, formulas and
 * number formats are applied later, when a cell is asked for. Dimensions and summed facts have to
 * be defined before binding, because adding one drops the loaded rows. Setters that affect the
 * layout discard the table and notify the listener.
 */
#include "platform/pivot/Cube.h"

#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"
#include "platform/report/NumberFormat.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace pivot {

namespace {

// One dimension: its definition, which outlives the data, and the member tables and row codes that
// a load fills in. A member code indexes memberText and rank alike.
struct Dim {
    QString field, caption;
    std::int32_t area = OutsideArea;
    std::int32_t position = 0;
    int order = 0;  // of adding
    QStringList memberText;
    std::vector<int> rank;  // member -> place in order
    std::vector<int> codes;  // row -> member
    // Member texts, not codes: codes are handed out anew by each load, so texts let a filter
    // survive a new bind.
    QSet<QString> excluded;
};

// A column of amounts, either summed from the source or calculated from other facts by name.
// Operand names are resolved when a cell is evaluated, so a definition may precede the facts it
// uses.
struct Fact {
    enum class Kind { Sum, Plus, Quotient };
    QString name, source, caption;
    Kind kind = Kind::Sum;
    QStringList operands;
    std::int64_t factor = 1;
    // Place among the shown facts, counted from 0; a negative number means hidden.
    std::int16_t integer = 0;
    double real = 1400;
    bool realSet = false;
    int order = 0;
    // Indexes Impl::values and Impl::present, not the facts list. It is -1 for calculated facts
    // and while no rows are loaded.
    int base = -1;  // column of the summed values
};

struct Member {
    db::Value value;
    QString text;
};

// Three-way order of two members of one dimension: Null first, dates and numbers by value, the
// rest by their text. Numbers must not fall through to the text comparison, which need not put 9
// before 10.
int compareMembers(const Member& a, const Member& b)
{
    using T = db::Value::Type;
    const auto numeric = [](const db::Value& v) {
        return v.type() == T::Long || v.type() == T::Double || v.type() == T::Currency || v.type() == T::Bool;
    };
    // With a Null and b not, this gives 0 - 1 = -1, so Null sorts first; two Nulls give 0.
    if (a.value.isNull() || b.value.isNull())
        return int(!a.value.isNull()) - int(!b.value.isNull());
    if (a.value.type() == T::Date && b.value.type() == T::Date) {
        const double x = a.value.toDouble(), y = b.value.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (numeric(a.value) && numeric(b.value)) {
        const double x = a.value.toDouble(), y = b.value.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Texts that the Polish collation holds equal still differ as members, so a plain comparison
    // settles their order.
    const int c = db::jet::comparePolish(a.text, b.text);
    return c != 0 ? c : QString::compare(a.text, b.text);
}

// The text is the member's identity: rows whose values give the same text share one member, and
// filters are matched against it. Dates lose their time of day here, so all moments of one day
// fall together.
QString memberText(const db::Value& v)
{
    if (v.type() == db::Value::Type::Date)
        return v.toDate().toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.type() == db::Value::Type::Currency)
        return v.toCurrency().toString();
    return v.toString();
}

// a * factor / b in ten-thousandths, half away from zero.
Currency quotient(Currency a, Currency b, std::int64_t factor)
{
    // Needs b other than zero, which evaluate checks first. The product is taken in 128 bits
    // because units times factor times scale can exceed 64. For 2.00 / 3.00 with factor 1 it is
    // 20000 * 10000 = 200000000, divided by 30000: 6666, remainder 20000.
    const __int128 num = __int128(a.units()) * factor * Currency::Scale;
    const __int128 den = b.units();
    __int128 q = num / den;
    const __int128 r = num % den;
    // The remainder takes the sign of the numerator, so magnitudes are compared. In the example
    // above 40000 >= 30000, and 6666 becomes 6667, that is 0.6667; for 1.00 / 3.00 the doubled
    // remainder is 20000 and 3333 stays.
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice >= (den < 0 ? -den : den))
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    return Currency::fromUnits(std::int64_t(q));
}

}  // namespace

struct Cube::Impl {
    std::vector<Dim> dims;
    std::vector<Fact> facts;
    // Dimensions and facts together in the order they were added; a name belongs to at most one of
    // them.
    QStringList names;
    int rows = 0;
    std::vector<std::vector<std::int64_t>> values;  // base fact -> row
    std::vector<std::vector<char>> present;         // base fact -> row: a value, not Null

    QString totalsCaption = QStringLiteral("Razem");
    QString valuesCaption = QStringLiteral("Wartości");
    QString undefinedText;
    QString format = QStringLiteral("# ##0.00");
    bool transposed = false;
    bool totals = true;
    // Shared by dimensions and facts and not restarted by clear(), so a later definition gets a
    // higher number.
    int nextOrder = 0;
    // Number of open beginFilterChange calls; the listener stays quiet while it is above zero.
    int filterDepth = 0;
    std::function<void()> listener;
    // Cache filled by the const Cube::table() and emptied by changed().
    mutable std::optional<Table> table;
    QMap<QString, int> columnWidths;

    // Names are matched exactly here, whereas load matches them to source columns without regard
    // to case.
    int dimIndex(const QString& name) const
    {
        for (size_t i = 0; i < dims.size(); ++i)
            if (dims[i].field == name)
                return int(i);
        return -1;
    }
    int factIndex(const QString& name) const
    {
        for (size_t i = 0; i < facts.size(); ++i)
            if (facts[i].name == name)
                return int(i);
        return -1;
    }
    // The reference points into the vector, so it holds until a dimension is added or forgotten.
    Dim& dim(const QString& name)
    {
        const int i = dimIndex(name);
        if (i < 0)
            throw std::invalid_argument("no such dimension: " + name.toStdString());
        return dims[size_t(i)];
    }
    // The cast is harmless because the other overload just looks the name up and changes nothing.
    const Dim& dim(const QString& name) const { return const_cast<Impl*>(this)->dim(name); }
    Fact& fact(const QString& name)
    {
        const int i = factIndex(name);
        if (i < 0)
            throw std::invalid_argument("no such fact: " + name.toStdString());
        return facts[size_t(i)];
    }
    const Fact& fact(const QString& name) const { return const_cast<Impl*>(this)->fact(name); }

    // Makes a name free before it is defined again, whichever kind it was. Later dimensions and
    // facts move down one place, so indexes and references taken earlier no longer hold.
    void forget(const QString& name)
    {
        if (const int i = dimIndex(name); i >= 0)
            dims.erase(dims.begin() + i);
        if (const int i = factIndex(name); i >= 0)
            facts.erase(facts.begin() + i);
        names.removeAll(name);
    }
    // Hidden facts are at -1 and do not raise the maximum: with none shown the answer is 0, with
    // facts at 0 and 4 it is 5.
    std::int16_t nextShown() const
    {
        int top = -1;
        for (const Fact& f : facts)
            top = std::max(top, int(f.integer));
        return std::int16_t(top + 1);
    }
    // Indexes into dims of one area, in display order. Positions may repeat or have gaps;
    // dimensions at the same position stand in the order they were added.
    std::vector<int> areaDims(int area) const
    {
        std::vector<int> out;
        for (size_t i = 0; i < dims.size(); ++i)
            if (dims[i].area == area)
                out.push_back(int(i));
        std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
            if (dims[a].position != dims[b].position)
                return dims[a].position < dims[b].position;
            return dims[a].order < dims[b].order;
        });
        return out;
    }
    std::vector<int> shown() const
    {
        std::vector<int> out;
        for (size_t i = 0; i < facts.size(); ++i)
            if (facts[i].integer >= 0)
                out.push_back(int(i));
        std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
            if (facts[a].integer != facts[b].integer)
                return facts[a].integer < facts[b].integer;
            return facts[a].order < facts[b].order;
        });
        return out;
    }
    // Every change that affects the layout ends here. The table goes before the listener is
    // called, so a listener that asks for the table gets a new one. In a filter batch the table is
    // still dropped and just the call is held back.
    void changed()
    {
        table.reset();
        if (filterDepth == 0 && listener)
            listener();
    }
    // Forgets the data but keeps the definitions, placements and filters. Resetting base makes the
    // sums evaluate as empty instead of reaching into the cleared columns.
    void dropRows()
    {
        rows = 0;
        values.clear();
        present.clear();
        for (Dim& d : dims) {
            d.memberText.clear();
            d.rank.clear();
            d.codes.clear();
        }
        for (Fact& f : facts)
            f.base = -1;
    }
    // Common loader of both bind overloads: next steps to a row and says whether there is one,
    // read gives a dimension value, and readAmount an amount or nothing for Null.
    template <typename Next, typename Read, typename ReadAmount>
    void load(const QStringList& columns, Next next, Read read, ReadAmount readAmount);
    void buildTable() const;
};

// ---- the laid-out table -------------------------------------------------------------

struct Table::Layout {
    // Not owned. Cells read captions, member texts, formulas and the format through it, so the
    // table must not be used after the cube is gone.
    const Cube::Impl* cube = nullptr;
    // A group of rows that share their first depth members. Node 0 is the root, with no member; it
    // stands for the grand total.
    struct Node {
        int parent = -1;
        int depth = 0;
        int member = -1;
        int first = 0, last = -1;  // entries under the node, its own total included
        std::vector<int> children;
    };
    // One line along the axis: a full combination of members, or the total of a group.
    struct Entry {
        int node = 0;
        bool total = false;
    };
    struct Axis {
        std::vector<int> dims;
        std::vector<Node> nodes;
        std::vector<Entry> entries;
        // At least 1, so an axis without dimensions still has a header level for its single entry.
        int levels() const { return std::max(int(dims.size()), 1); }
        // The depth asked for must not exceed the node's own; the walk then stops at the root at
        // the latest.
        int ancestorAt(int node, int depth) const
        {
            while (nodes[size_t(node)].depth > depth)
                node = nodes[size_t(node)].parent;
            return node;
        }
    };
    Axis rows, columns;
    std::vector<int> facts;  // shown, in order
    int headerRows = 0, headerColumns = 0;
    // Number of summed facts, and so the stride of sums and seen: with base 3, fact 1 of slot 2
    // lies at 2 * 3 + 1 = 7.
    int base = 0;
    // Holds just the pairs of row and column nodes that have source rows, which keeps a sparse
    // table small.
    std::unordered_map<std::uint64_t, int> cellSlots;
    std::vector<std::int64_t> sums;
    // Tells a sum of 0 from no value at all, cell by cell and fact by fact.
    std::vector<char> seen;

    int slot(int rowNode, int columnNode) const
    {
        const auto it = cellSlots.find(key(rowNode, columnNode));
        return it == cellSlots.end() ? -1 : it->second;
    }
    // Packs two numbers into one map key, the first in the upper half. The casts to 32 unsigned
    // bits keep a negative second number from spilling into the first. Axis growth uses it too,
    // for a parent node and a member.
    static std::uint64_t key(int r, int c) { return (std::uint64_t(std::uint32_t(r)) << 32) | std::uint32_t(c); }

    // Not for the root, which has no member: a node at depth 1 belongs to the axis's first
    // dimension, hence the minus one.
    QString memberName(const Axis& axis, int node) const
    {
        const Node& n = axis.nodes[size_t(node)];
        const Dim& d = cube->dims[size_t(axis.dims[size_t(n.depth - 1)])];
        return d.memberText[n.member];
    }
    // What stands at a header level of an entry: a member, a total label, or a cell
    // covered by one of them.
    struct Header {
        Cell::Kind kind = Cell::Kind::Empty;
        QString text;
        bool start = false;
        int entries = 1;  // span along the axis
        int levels = 1;   // span across the levels
        bool total = false;
    };
    // Take dimensions A and B with entries x/p, x/q, x total, y/p, y total, grand total. At level
    // 0 the first three lie under x, whose header starts at entry 0 and spans 2 - 0 + 1 = 3. At
    // level 1 the x total has depth 1 and gets a total label one level wide. The grand total has
    // depth 0, so its label spans both levels from level 0, and at level 1 it falls through as a
    // covered cell.
    Header header(const Axis& axis, int entry, int level) const
    {
        Header h;
        const Entry& e = axis.entries[size_t(entry)];
        const int depth = axis.nodes[size_t(e.node)].depth;
        h.total = e.total;
        if (depth >= level + 1) {
            const int a = axis.ancestorAt(e.node, level + 1);
            const Node& n = axis.nodes[size_t(a)];
            h.kind = Cell::Kind::RowHeader;
            h.text = memberName(axis, a);
            h.start = n.first == entry;
            h.entries = n.last - n.first + 1;
            h.total = false;
        } else if (depth == level && e.total) {
            h.kind = Cell::Kind::Total;
            h.text = cube->totalsCaption;
            h.start = true;
            h.levels = axis.levels() - level;
        }
        return h;
    }

    // Empty means there is nothing to show; Undefined means the formula has no answer there, and
    // the cell shows the cube's text for that.
    struct Result {
        enum class Kind { Empty, Number, Undefined } kind = Kind::Empty;
        Currency value;
    };
    // Formulas work on the sums of the cell itself, totals included, so the total of a quotient is
    // the quotient of the totals: 10/20 and 30/40 give 40/60 = 0.6667, not 0.5 + 0.75.
    Result evaluate(int fact, int slot, int depth = 0) const
    {
        Result r;
        // A pair without rows is Empty even for a quotient. The depth limit ends the recursion
        // when calculated facts refer to one another in a circle.
        if (slot < 0 || depth > 16)
            return r;
        const Fact& f = cube->facts[size_t(fact)];
        switch (f.kind) {
        case Fact::Kind::Sum:
            if (f.base >= 0 && seen[size_t(slot * base + f.base)]) {
                r.kind = Result::Kind::Number;
                r.value = Currency::fromUnits(sums[size_t(slot * base + f.base)]);
            }
            return r;
        case Fact::Kind::Plus:
            // Empty operands are skipped, so the sum is Empty just when all of them are; one
            // undefined or unknown operand makes the whole sum undefined.
            for (const QString& op : f.operands) {
                const int i = cube->factIndex(op);
                const Result x = i < 0 ? Result{Result::Kind::Undefined, {}} : evaluate(i, slot, depth + 1);
                if (x.kind == Result::Kind::Undefined)
                    return x;
                if (x.kind == Result::Kind::Number) {
                    r.kind = Result::Kind::Number;
                    r.value += x.value;
                }
            }
            return r;
        case Fact::Kind::Quotient: {
            const int a = f.operands.size() == 2 ? cube->factIndex(f.operands[0]) : -1;
            const int b = f.operands.size() == 2 ? cube->factIndex(f.operands[1]) : -1;
            const Result den = b < 0 ? Result{} : evaluate(b, slot, depth + 1);
            const Result num = a < 0 ? Result{Result::Kind::Undefined, {}} : evaluate(a, slot, depth + 1);
            // An unknown divisor was left Empty above and is caught here together with a missing
            // or zero one, so quotient never divides by zero. An empty numerator passes and
            // divides as its default amount.
            if (den.kind != Result::Kind::Number || den.value.isZero() || num.kind == Result::Kind::Undefined) {
                r.kind = Result::Kind::Undefined;
                return r;
            }
            r.kind = Result::Kind::Number;
            r.value = quotient(num.value, den.value, f.factor);
            return r;
        }
        }
        return r;
    }
};

// The constructor, destructor and moves are defined here because a unique_ptr to Layout needs the
// complete type to destroy it.
Table::Table() : d(std::make_unique<Layout>()) {}
Table::~Table() = default;
Table::Table(Table&&) noexcept = default;
Table& Table::operator=(Table&&) noexcept = default;

int Table::rowCount() const { return d->headerRows + int(d->rows.entries.size()); }
// Each column entry takes one column per shown fact.
int Table::columnCount() const { return d->headerColumns + int(d->columns.entries.size() * d->facts.size()); }
int Table::headerRows() const { return d->headerRows; }
int Table::headerColumns() const { return d->headerColumns; }

// Works out one cell from its place: corner, column header, row header or value. A merged block
// carries its text and spans in its first cell; the cells it covers get spans of 0.
Cell Table::cell(int row, int column) const
{
    const Layout& L = *d;
    Cell c;
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return c;
    // May be 0 when no fact is shown. Then there are no columns past the header ones, the range
    // check or the header branches return first, and the divisions by F are not reached.
    const int F = int(L.facts.size());
    const bool noColumnDims = L.columns.dims.empty();
    if (row < L.headerRows && column < L.headerColumns) {
        c.kind = Cell::Kind::Corner;
        // The corner's last row holds the captions of the row dimensions; what lies above is one
        // merged block. There are at least two header rows, so that block has at least one.
        if (row < L.headerRows - 1) {
            if (row == 0 && column == 0) {
                c.rowSpan = L.headerRows - 1;
                c.columnSpan = L.headerColumns;
                c.text = noColumnDims ? QString() : L.cube->valuesCaption;
            } else {
                c.rowSpan = c.columnSpan = 0;
            }
        } else if (column < int(L.rows.dims.size())) {
            c.text = L.cube->dims[size_t(L.rows.dims[size_t(column)])].caption;
        }
        return c;
    }
    if (row < L.headerRows) {
        // With 2 header columns and 3 facts, column 9 is 7 past the headers: entry 7 / 3 = 2, fact
        // 7 % 3 = 1.
        const int entry = (column - L.headerColumns) / F;
        const int fact = (column - L.headerColumns) % F;
        const bool total = L.columns.entries[size_t(entry)].total && !noColumnDims;
        // The lowest header row names the facts, repeated under each column entry.
        if (row == L.headerRows - 1) {
            c.kind = total ? Cell::Kind::Total : Cell::Kind::ColumnHeader;
            c.total = total;
            c.text = L.cube->facts[size_t(L.facts[size_t(fact)])].caption;
            return c;
        }
        // Without column dimensions the upper header row is a single cell over all the facts.
        if (noColumnDims) {
            c.kind = Cell::Kind::ColumnHeader;
            if (column == L.headerColumns) {
                c.text = L.cube->valuesCaption;
                c.columnSpan = F * int(L.columns.entries.size());
            } else {
                c.rowSpan = c.columnSpan = 0;
            }
            return c;
        }
        const auto h = L.header(L.columns, entry, row);
        // Layout::header serves both axes and calls members row headers; on this axis they are
        // column headers.
        c.kind = h.kind == Cell::Kind::RowHeader ? Cell::Kind::ColumnHeader : h.kind;
        c.total = h.total;
        // A header starts at the first fact column of its first entry; the rest of its width is
        // covered.
        if (!h.start || fact != 0) {
            c.rowSpan = c.columnSpan = 0;
            return c;
        }
        c.text = h.text;
        c.columnSpan = h.entries * F;
        c.rowSpan = h.levels;
        return c;
    }
    const int entry = row - L.headerRows;
    if (column < L.headerColumns) {
        // The column number is the header level. Without row dimensions the single entry is the
        // root, so its header is the totals caption.
        const auto h = L.header(L.rows, entry, column);
        c.kind = h.kind;
        c.total = h.total || L.rows.entries[size_t(entry)].total;
        if (!h.start) {
            c.rowSpan = c.columnSpan = 0;
            return c;
        }
        c.text = h.text;
        c.rowSpan = h.entries;
        c.columnSpan = h.levels;
        return c;
    }
    const auto& re = L.rows.entries[size_t(entry)];
    const int ci = (column - L.headerColumns) / F;
    const auto& ce = L.columns.entries[size_t(ci)];
    const int fact = L.facts[size_t((column - L.headerColumns) % F)];
    // An axis without dimensions has one entry, its grand total: its values are the table's
    // plain values, not totals.
    c.total = (re.total && !L.rows.dims.empty()) || (ce.total && !L.columns.dims.empty());
    const auto r = L.evaluate(fact, L.slot(re.node, ce.node));
    switch (r.kind) {
    case Layout::Result::Kind::Empty:
        c.kind = Cell::Kind::Empty;
        break;
    case Layout::Result::Kind::Undefined:
        c.kind = Cell::Kind::Undefined;
        c.text = L.cube->undefinedText;
        break;
    case Layout::Result::Kind::Number:
        c.kind = Cell::Kind::Value;
        c.value = r.value;
        c.text = report::formatValue(c.value, L.cube->format);
        break;
    }
    return c;
}

// Builds the layout from the loaded codes in three steps: a tree and its entries per axis, sums
// per pair of leaves, then sums per pair of ancestors.
void Cube::Impl::buildTable() const
{
    Table t;
    Table::Layout& L = *t.d;
    L.cube = this;
    // Transposing swaps the axes here and nowhere else; the stored areas of the dimensions stay as
    // they are.
    L.rows.dims = areaDims(transposed ? ColumnArea : RowArea);
    L.columns.dims = areaDims(transposed ? RowArea : ColumnArea);
    L.facts = shown();
    L.base = int(values.size());
    L.headerColumns = L.rows.levels();
    L.headerRows = std::max(int(L.columns.dims.size()), 1) + 1;

    // Filter texts are turned into flags by member code once, so the row loop does no text
    // lookups.
    std::vector<std::vector<char>> excluded(dims.size());
    bool anyExcluded = false;
    for (size_t i = 0; i < dims.size(); ++i) {
        excluded[i].assign(size_t(dims[i].memberText.size()), 0);
        for (int m = 0; m < dims[i].memberText.size(); ++m)
            if (dims[i].excluded.contains(dims[i].memberText[m])) {
                excluded[i][size_t(m)] = 1;
                anyExcluded = true;
            }
    }

    // The trie of an axis: one node per distinct prefix of members, leaves per row.
    const auto grow = [&](Table::Layout::Axis& axis, std::vector<int>& leafOf) {
        // Node 0 is the root; without dimensions every row that passes the filter has it as its
        // leaf. A leaf of -1 marks a filtered row.
        axis.nodes.assign(1, {});
        std::unordered_map<std::uint64_t, int> child;
        child.reserve(size_t(rows) / 4 + 16);
        leafOf.assign(size_t(rows), -1);
        for (int r = 0; r < rows; ++r) {
            if (anyExcluded) {
                bool out = false;
                // Every dimension is checked, those outside the table too, so a filter works
                // wherever its dimension stands. This relies on each dimension having a code for
                // every row.
                for (size_t i = 0; i < dims.size() && !out; ++i)
                    out = excluded[i][size_t(dims[i].codes[size_t(r)])];
                if (out)
                    continue;
            }
            int node = 0;
            for (size_t level = 0; level < axis.dims.size(); ++level) {
                const int m = dims[size_t(axis.dims[level])].codes[size_t(r)];
                // Keyed by parent and member, so the same member under two parents becomes two
                // nodes.
                const auto k = Table::Layout::key(node, m);
                auto it = child.find(k);
                if (it == child.end()) {
                    Table::Layout::Node n;
                    n.parent = node;
                    n.depth = int(level) + 1;
                    n.member = m;
                    axis.nodes.push_back(n);
                    const int id = int(axis.nodes.size()) - 1;
                    // The parent is reached by index after the push, because adding a node can
                    // move the whole vector.
                    axis.nodes[size_t(node)].children.push_back(id);
                    it = child.emplace(k, id).first;
                }
                node = it->second;
            }
            leafOf[size_t(r)] = node;
        }
        const int levels = int(axis.dims.size());
        // Entries in member order, each group's total after it, the grand total last.
        std::function<void(int)> walk = [&](int id) {
            // The reference stays good through the recursion since the walk adds entries, not
            // nodes.
            auto& n = axis.nodes[size_t(id)];
            n.first = int(axis.entries.size());
            if (n.depth == levels && levels > 0) {
                axis.entries.push_back({id, false});
            } else {
                auto& kids = n.children;
                if (!kids.empty()) {
                    // Children at depth n.depth + 1 belong to the axis dimension numbered n.depth.
                    // They were created in row order, and rank puts them in member order.
                    const std::vector<int>& rank = dims[size_t(axis.dims[size_t(n.depth)])].rank;
                    std::sort(kids.begin(), kids.end(), [&](int a, int b) {
                        return rank[size_t(axis.nodes[size_t(a)].member)] < rank[size_t(axis.nodes[size_t(b)].member)];
                    });
                }
                for (int k : std::vector<int>(kids))
                    walk(k);
                // An axis without dimensions needs its one entry even with totals off, or the
                // table would have no place for values.
                if (levels == 0 || totals)
                    axis.entries.push_back({id, true});
            }
            // Set after the children and the total, so last - first + 1 is the span of the group's
            // header. With no entries last is one less than first.
            axis.nodes[size_t(id)].last = int(axis.entries.size()) - 1;
        };
        walk(0);
    };
    std::vector<int> rowLeaf, columnLeaf;
    grow(L.rows, rowLeaf);
    grow(L.columns, columnLeaf);

    // Sums of the leaf pairs first, then carried to every pair of ancestors.
    std::unordered_map<std::uint64_t, int> leafSlots;
    // Rows are gathered by leaf pair first so that the climb through the ancestors runs once per
    // distinct pair and not once per row.
    leafSlots.reserve(size_t(rows) + 16);
    std::vector<std::int64_t> leafSums;
    std::vector<char> leafSeen;
    std::vector<std::pair<int, int>> leafPairs;
    const int B = L.base;
    for (int r = 0; r < rows; ++r) {
        // Both axes apply the same filter, so a row missing from one is missing from the other and
        // a single test is enough.
        if (rowLeaf[size_t(r)] < 0)
            continue;
        const auto k = Table::Layout::key(rowLeaf[size_t(r)], columnLeaf[size_t(r)]);
        // The number is taken before the insertion, so it equals the index the new pair gets in
        // leafPairs.
        auto [it, fresh] = leafSlots.emplace(k, int(leafPairs.size()));
        if (fresh) {
            leafPairs.emplace_back(rowLeaf[size_t(r)], columnLeaf[size_t(r)]);
            leafSums.resize(leafSums.size() + size_t(B), 0);
            leafSeen.resize(leafSeen.size() + size_t(B), 0);
        }
        const size_t at = size_t(it->second) * size_t(B);
        for (int b = 0; b < B; ++b)
            if (present[size_t(b)][size_t(r)]) {
                leafSums[at + size_t(b)] += values[size_t(b)][size_t(r)];
                leafSeen[at + size_t(b)] = 1;
            }
    }
    L.cellSlots.reserve(leafPairs.size() * 2 + 16);
    for (size_t p = 0; p < leafPairs.size(); ++p) {
        // Climbs to both roots, whose parent is -1. A pair at row depth 2 and column depth 1 feeds
        // 3 * 2 = 6 slots. A leaf has one ancestor per depth, so no amount enters a slot twice.
        for (int rn = leafPairs[p].first; rn >= 0; rn = L.rows.nodes[size_t(rn)].parent)
            for (int cn = leafPairs[p].second; cn >= 0; cn = L.columns.nodes[size_t(cn)].parent) {
                auto [it, fresh] = L.cellSlots.emplace(Table::Layout::key(rn, cn), int(L.cellSlots.size()));
                if (fresh) {
                    L.sums.resize(L.sums.size() + size_t(B), 0);
                    L.seen.resize(L.seen.size() + size_t(B), 0);
                }
                const size_t at = size_t(it->second) * size_t(B);
                for (int b = 0; b < B; ++b) {
                    L.sums[at + size_t(b)] += leafSums[p * size_t(B) + size_t(b)];
                    L.seen[at + size_t(b)] |= leafSeen[p * size_t(B) + size_t(b)];
                }
            }
    }
    // Stored as the last step, so an exception on the way leaves the cache empty and the next
    // request builds again.
    table.emplace(std::move(t));
}

// ---- binding ------------------------------------------------------------------------

template <typename Next, typename Read, typename ReadAmount>
void Cube::Impl::load(const QStringList& columns, Next next, Read read, ReadAmount readAmount)
{
    // From here until rows is set the data is incomplete; when anything throws, the calling bind
    // has to drop the rows again.
    dropRows();
    const auto column = [&](const QString& name) {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        throw std::runtime_error("the source has no column " + name.toStdString());
    };
    std::vector<int> dimColumn, baseColumn;
    for (const Dim& d : dims)
        dimColumn.push_back(column(d.field));
    // Numbers the summed facts in sequence, skipping the calculated ones, which keep -1 from
    // dropRows. A source column may serve several facts.
    for (Fact& f : facts)
        if (f.kind == Fact::Kind::Sum) {
            f.base = int(baseColumn.size());
            baseColumn.push_back(column(f.source));
        }
    std::vector<QHash<QString, int>> lookup(dims.size());
    std::vector<std::vector<Member>> members(dims.size());
    values.assign(baseColumn.size(), {});
    present.assign(baseColumn.size(), {});
    int n = 0;
    while (next()) {
        for (size_t i = 0; i < dims.size(); ++i) {
            // The value first met with a given text stands for the member when the members are
            // sorted.
            const db::Value v = read(dimColumn[i]);
            const QString text = memberText(v);
            auto it = lookup[i].constFind(text);
            if (it == lookup[i].constEnd()) {
                it = lookup[i].insert(text, int(members[i].size()));
                members[i].push_back({v, text});
            }
            dims[i].codes.push_back(*it);
        }
        for (size_t b = 0; b < baseColumn.size(); ++b) {
            const std::optional<Currency> v = readAmount(baseColumn[b]);
            // A Null adds 0 and stays marked as absent, so a cell with nothing but Nulls shows
            // empty instead of zero.
            values[b].push_back(v ? v->units() : 0);
            present[b].push_back(v ? 1 : 0);
        }
        ++n;
    }
    for (size_t i = 0; i < dims.size(); ++i) {
        // Members met as b, a, c have codes 0, 1, 2. Sorting gives the order 1, 0, 2, and
        // inverting it gives rank 1, 0, 2: b is second, a first, c third.
        std::vector<int> order(members[i].size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return compareMembers(members[i][size_t(a)], members[i][size_t(b)]) < 0; });
        dims[i].rank.assign(order.size(), 0);
        for (size_t r = 0; r < order.size(); ++r)
            dims[i].rank[size_t(order[r])] = int(r);
        // Codes number the members in the order first met; rank gives their sorted place.
        QStringList byCode;
        for (const Member& m : members[i])
            byCode.push_back(m.text);
        dims[i].memberText = byCode;
    }
    rows = n;
}

// ---- the cube -----------------------------------------------------------------------

Cube::Cube() : d(std::make_unique<Impl>()) {}
Cube::~Cube() = default;

// Captions of totals and values, the number format, the undefined text and the listener are kept.
void Cube::clear()
{
    d->dims.clear();
    d->facts.clear();
    d->names.clear();
    d->dropRows();
    d->transposed = false;
    d->totals = true;
    d->columnWidths.clear();
    d->changed();
}

// A field already in use, as dimension or fact, is replaced and goes to the end of the list; its
// filter goes with it. An unknown area puts the dimension outside the table.
void Cube::addDimension(const QString& field, const QString& caption, std::int32_t area, std::int32_t position)
{
    d->forget(field);
    Dim dim;
    dim.field = field;
    dim.caption = caption;
    dim.area = (area == RowArea || area == ColumnArea) ? area : OutsideArea;
    dim.position = position;
    dim.order = d->nextOrder++;
    // The loaded rows have no codes for the new dimension, and building the table would read past
    // the end of its empty list. The source must be bound again.
    if (d->rows > 0)
        d->dropRows();
    d->dims.push_back(dim);
    d->names.push_back(field);
    d->changed();
}

void Cube::addFact(const QString& name, const QString& sourceField, std::int32_t, const QString& caption)
{
    d->forget(name);
    Fact f;
    f.name = name;
    f.source = sourceField;
    f.caption = caption;
    // The new fact comes after the last shown one. Its name was forgotten first, so a replaced
    // fact does not count.
    f.integer = d->nextShown();
    f.order = d->nextOrder++;
    if (d->rows > 0)
        d->dropRows();
    d->facts.push_back(f);
    d->names.push_back(name);
    d->changed();
}

// Accepts a sum such as A+B+C or a quotient such as A/B*100, which gives the operands A and B and
// the factor 100, worked out as A * 100 / B. Spaces are removed first, so operands match fact
// names written without them. A single name becomes a sum of one operand.
void Cube::addCalculatedFact(const QString& name, const QString& expression, const QString& caption)
{
    Fact f;
    f.name = name;
    f.caption = caption;
    const QString e = QString(expression).remove(u' ');
    if (e.contains(u'/')) {
        f.kind = Fact::Kind::Quotient;
        QString divisor = e.section(u'/', 1);
        if (divisor.contains(u'*')) {
            bool ok = false;
            f.factor = divisor.section(u'*', 1).toLongLong(&ok);
            if (!ok)
                throw std::invalid_argument("not a quotient times a number: " + expression.toStdString());
            divisor = divisor.section(u'*', 0, 0);
        }
        f.operands = {e.section(u'/', 0, 0), divisor};
    } else {
        f.kind = Fact::Kind::Plus;
        f.operands = e.split(u'+');
    }
    // All checks come before the old definition is forgotten, so a rejected expression leaves the
    // cube as it was.
    for (const QString& op : f.operands)
        if (op.isEmpty())
            throw std::invalid_argument("an empty operand in " + expression.toStdString());
    d->forget(name);
    f.integer = d->nextShown();
    f.order = d->nextOrder++;
    // Loaded rows stay, since a calculated fact uses sums already there and needs no source
    // column.
    d->facts.push_back(f);
    d->names.push_back(name);
    d->changed();
}

// Hiding leaves the places of the other facts alone; showing renumbers them all.
void Cube::setFactFlag(const QString& name, bool shown)
{
    Fact& f = d->fact(name);
    if (shown == (f.integer >= 0))
        return;
    if (!shown) {
        f.integer = -1;
        d->changed();
        return;
    }
    // Back among the shown facts where its definition puts it, before the first shown one
    // defined after it; the others keep their order.
    std::vector<int> order = d->shown();
    const int me = d->factIndex(name);
    const auto at = std::find_if(order.begin(), order.end(),
                                 [&](int i) { return d->facts[size_t(i)].order > f.order; });
    // The fact is still hidden at this point, so shown() did not list it and it cannot appear
    // twice.
    order.insert(at, me);
    // Renumbering closes gaps: facts at 0 and 5 with a third put between them end at 0, 1 and 2.
    for (size_t i = 0; i < order.size(); ++i)
        d->facts[size_t(order[i])].integer = std::int16_t(i);
    d->changed();
}

bool Cube::factFlag(const QString& name) const { return d->fact(name).integer >= 0; }
void Cube::setUndefinedText(const QString& text)
{
    d->undefinedText = text;
    d->changed();
}
QString Cube::undefinedText() const { return d->undefinedText; }

// Reads from the record the source stands on to its end, without going back to the first, and
// leaves the source at the end.
void Cube::bind(db::Recordset& source)
{
    try {
        const QStringList columns = source.fieldNames();
        d->load(
            columns,
            [&, first = true]() mutable {
                // The first call must not move, or the current record would be skipped.
                if (!first && !source.eof())
                    source.moveNext();
                first = false;
                return !source.eof();
            },
            [&](int i) { return source.field(i).value(); },
            // A sum the engine computed is a plain number of ten-thousandths: the field
            // reads it as an amount, its bare value would not.
            [&](int i) -> std::optional<Currency> {
                const db::Field f = source.field(i);
                if (f.isNull())
                    return std::nullopt;
                return f.toCurrency();
            });
    } catch (...) {
        // Half-loaded rows are dropped and the listener is told before the error goes on to the
        // caller, so the cube is left defined but empty.
        d->dropRows();
        d->changed();
        throw;
    }
    d->changed();
}

// Same contract as for a recordset, for rows held in memory. A row shorter than the column list is
// accepted: its missing dimensions read as a default Value and its missing amounts as Null.
void Cube::bind(const Source& source)
{
    try {
        size_t at = 0;
        const std::vector<db::Value>* row = nullptr;
        d->load(
            source.columns,
            [&]() {
                if (at >= source.rows.size())
                    return false;
                row = &source.rows[at++];
                return true;
            },
            [&](int i) { return size_t(i) < row->size() ? (*row)[size_t(i)] : db::Value(); },
            [&](int i) -> std::optional<Currency> {
                if (size_t(i) >= row->size() || (*row)[size_t(i)].isNull())
                    return std::nullopt;
                return (*row)[size_t(i)].toCurrency();
            });
    } catch (...) {
        d->dropRows();
        d->changed();
        throw;
    }
    d->changed();
}

int Cube::sourceRows() const { return d->rows; }

QString Cube::totalsCaption() const { return d->totalsCaption; }
void Cube::setTotalsCaption(const QString& text)
{
    d->totalsCaption = text;
    d->changed();
}
QString Cube::valuesCaption() const { return d->valuesCaption; }
void Cube::setValuesCaption(const QString& text)
{
    d->valuesCaption = text;
    d->changed();
}
QString Cube::numberFormat() const { return d->format; }
void Cube::setNumberFormat(const QString& format)
{
    d->format = format;
    d->changed();
}
bool Cube::transposed() const { return d->transposed; }
void Cube::setTransposed(bool on)
{
    d->transposed = on;
    d->changed();
}
bool Cube::totals() const { return d->totals; }
void Cube::setTotals(bool on)
{
    d->totals = on;
    d->changed();
}

QStringList Cube::fieldList() const { return d->names; }
bool Cube::contains(const QString& name) const { return d->names.contains(name); }
bool Cube::isFact(const QString& name) const
{
    if (d->factIndex(name) >= 0)
        return true;
    // Called for its exception: a name that is neither fact nor dimension is an error, not a
    // false.
    d->dim(name);
    return false;
}
QStringList Cube::dimensions() const
{
    QStringList out;
    for (const QString& n : d->names)
        if (d->dimIndex(n) >= 0)
            out.push_back(n);
    return out;
}
QStringList Cube::facts() const
{
    QStringList out;
    for (const QString& n : d->names)
        if (d->factIndex(n) >= 0)
            out.push_back(n);
    return out;
}
QStringList Cube::shownFacts() const
{
    QStringList out;
    for (const int i : d->shown())
        out.push_back(d->facts[size_t(i)].name);
    return out;
}
std::int16_t Cube::factInteger(const QString& name) const { return d->fact(name).integer; }
// All negative values are stored as -1. The other facts are not renumbered; facts sharing a number
// stand in the order they were defined.
void Cube::setFactInteger(const QString& name, std::int16_t value)
{
    d->fact(name).integer = value < 0 ? std::int16_t(-1) : value;
    d->changed();
}
double Cube::factReal(const QString& name) const { return d->fact(name).real; }
void Cube::setFactReal(const QString& name, double value)
{
    d->fact(name).real = value;
    // Lets factRealSet tell a value given by the caller from the default, even when the two are
    // equal.
    d->fact(name).realSet = true;
    d->changed();
}
bool Cube::factRealSet(const QString& name) const { return d->fact(name).realSet; }
int Cube::columnWidth(const QString& key) const { return d->columnWidths.value(key, 0); }
// A width of zero or less removes the entry, and columnWidth answers 0 for a missing key. Widths
// are not part of the table, so it is not rebuilt and the listener is not called.
void Cube::setColumnWidth(const QString& key, int twips)
{
    if (twips > 0)
        d->columnWidths.insert(key, twips);
    else
        d->columnWidths.remove(key);
}
const QMap<QString, int>& Cube::columnWidths() const { return d->columnWidths; }
void Cube::clearColumnWidths() { d->columnWidths.clear(); }
QString Cube::caption(const QString& name) const
{
    if (const int i = d->factIndex(name); i >= 0)
        return d->facts[size_t(i)].caption;
    return d->dim(name).caption;
}
void Cube::setCaption(const QString& name, const QString& caption)
{
    if (const int i = d->factIndex(name); i >= 0)
        d->facts[size_t(i)].caption = caption;
    else
        d->dim(name).caption = caption;
    d->changed();
}

Placement Cube::placement(const QString& dimension) const
{
    const Dim& dim = d->dim(dimension);
    return {dim.area, std::int16_t(dim.position)};
}

// The pair -1, -1 leaves the placement as it is and raises no change, though an unknown dimension
// throws even then.
void Cube::setPlacement(const QString& dimension, std::int32_t area, std::int16_t position)
{
    Dim& dim = d->dim(dimension);
    if (area == -1 && position == -1)
        return;
    if (area != RowArea && area != ColumnArea && area != OutsideArea)
        throw std::invalid_argument("no such area");
    dim.area = area;
    dim.position = position;
    d->changed();
}

// The index counts places after the dimension has been taken out: in A, B, C, moving A to 2 leaves
// B, C and then gives B, C, A. An index out of range is pulled to the nearest end.
void Cube::moveDimension(const QString& dimension, int area, int index)
{
    // Called for its exception, before dimIndex could give -1 for an unknown name.
    d->dim(dimension);
    std::vector<int> order = d->areaDims(area);
    const int me = d->dimIndex(dimension);
    order.erase(std::remove(order.begin(), order.end(), me), order.end());
    index = std::clamp(index, 0, int(order.size()));
    order.insert(order.begin() + index, me);
    // The target area is renumbered from 0. The area left behind keeps a gap, which does no harm
    // because positions are just compared.
    for (size_t i = 0; i < order.size(); ++i) {
        d->dims[size_t(order[i])].area = area;
        d->dims[size_t(order[i])].position = int(i);
    }
    d->changed();
}

QStringList Cube::area(int area) const
{
    QStringList out;
    for (const int i : d->areaDims(area))
        out.push_back(d->dims[size_t(i)].field);
    return out;
}

// Turns code order into sorted order by putting each text at its rank; the list is empty until
// rows are loaded.
QStringList Cube::members(const QString& dimension) const
{
    const Dim& dim = d->dim(dimension);
    QStringList out(dim.memberText.size());
    for (int m = 0; m < dim.memberText.size(); ++m)
        out[dim.rank[size_t(m)]] = dim.memberText[m];
    return out;
}

QStringList Cube::filteredValues(const QString& dimension) const
{
    const Dim& dim = d->dim(dimension);
    QStringList out;
    QSet<QString> listed;
    // Values the data holds in their order, then the others as the filter got them.
    for (const QString& m : members(dimension))
        if (dim.excluded.contains(m) && !listed.contains(m)) {
            out.push_back(m);
            listed.insert(m);
        }
    QStringList rest(dim.excluded.begin(), dim.excluded.end());
    // A set has no order of its own, so the values missing from the data are sorted to give the
    // same list each time.
    rest.sort();
    for (const QString& m : rest)
        if (!listed.contains(m))
            out.push_back(m);
    return out;
}

// Replaces the whole filter. Texts must have the form memberText gives, such as yyyy-MM-dd for
// dates; values the data lacks are kept and take effect if a later bind brings them.
void Cube::setFilteredValues(const QString& dimension, const QStringList& excluded)
{
    Dim& dim = d->dim(dimension);
    dim.excluded = QSet<QString>(excluded.begin(), excluded.end());
    d->changed();
}

// Batches nest, and while one is open the listener is not called for any change, filter or not.
// Each call needs its endFilterChange.
void Cube::beginFilterChange() { ++d->filterDepth; }

void Cube::filterValue(const QString& dimension, const QString& value, bool excluded)
{
    Dim& dim = d->dim(dimension);
    if (excluded)
        dim.excluded.insert(value);
    else
        dim.excluded.remove(value);
    d->changed();
}

// The listener is called once, when the outermost batch closes, whether or not a filter changed.
// An end without a begin leaves the depth at 0.
void Cube::endFilterChange()
{
    if (d->filterDepth > 0)
        --d->filterDepth;
    d->changed();
}

// Built on the first request after a change. The reference is good until the next change, which
// destroys the table.
const Table& Cube::table() const
{
    if (!d->table)
        d->buildTable();
    return *d->table;
}

// There is one listener: a new one replaces the old, and an empty function turns notification off.
// It runs inside the call that made the change.
void Cube::setChangeListener(std::function<void()> listener) { d->listener = std::move(listener); }

}  // namespace pivot
