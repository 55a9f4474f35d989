/*
 * Holds a report's definition and lays it out. run() has a Layouter read the rows, find where
 * groups begin and end, and put header, detail and footer sections one after another on pages;
 * place() is the centre, taking one section through filling, handlers, measuring, page breaking
 * and output. A sub-report goes through a second Layouter without pages, whose bands the holding
 * section then places. Report::Impl is the state the handlers share with the layout: current row,
 * row number, page number and waiting contents entries.
 */
#include "platform/report/Report.h"

#include "platform/db/Recordset.h"
#include "platform/report/NumberFormat.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>
#include <deque>
#include <optional>
#include <stdexcept>
#include <utility>

namespace report {

void Control::applyStyle(const Font& f, std::int32_t fore, std::int32_t back)
{
    font = f;
    foreColor = fore;
    backColor = back;
    backTransparent = false;
}

namespace {

std::unique_ptr<Control> makeControl(Control::Kind kind, const QString& name, int left, int top, int width, int height)
{
    auto c = std::make_unique<Control>();
    c->kind = kind;
    c->name = name;
    c->left = left;
    c->top = top;
    c->width = width;
    c->height = height;
    return c;
}

}  // namespace

Control& Section::addTextBox(const QString& name, int left, int top, int width, int height, const QString& dataField)
{
    auto& c = *controls_.emplace_back(makeControl(Control::Kind::TextBox, name, left, top, width, height));
    c.dataField = dataField;
    return c;
}

Control& Section::addLabel(const QString& name, const QString& caption, int left, int top, int width, int height)
{
    auto& c = *controls_.emplace_back(makeControl(Control::Kind::Label, name, left, top, width, height));
    c.text = caption;
    return c;
}

Control& Section::addLine(const QString& name, int x1, int y1, int x2, int y2)
{
    // emitControl() draws from the end points kept below; the box values are only derived from
    // them, so changing top or height later does not move the line.
    auto& c = *controls_.emplace_back(makeControl(Control::Kind::Line, name, x1, y1, x2 - x1, y2 - y1));
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    return c;
}

Control& Section::addCheckBox(const QString& name, int left, int top, int width, int height, const QString& dataField)
{
    auto& c = *controls_.emplace_back(makeControl(Control::Kind::CheckBox, name, left, top, width, height));
    c.dataField = dataField;
    return c;
}

Control& Section::addSubReport(const QString& name, int left, int top, int width, std::shared_ptr<Report> report)
{
    auto& c = *controls_.emplace_back(makeControl(Control::Kind::SubReport, name, left, top, width, 0));
    c.report = std::move(report);
    return c;
}

Control* Section::control(const QString& name)
{
    for (auto& c : controls_)
        if (c->name.compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

Control& Section::operator[](const QString& name)
{
    if (Control* c = control(name))
        return *c;
    throw std::out_of_range(("Brak pola " + name + " w sekcji " + name_).toStdString());
}

struct Report::Impl {
    std::vector<std::unique_ptr<Section>> fixed;  // the five fixed sections
    // headers[g] and footers[g] are one group, and g is the level used all through the layout;
    // addGroup() fills both lists together.
    std::vector<std::unique_ptr<Section>> headers, footers;  // outer group first

    // A name's place here is its column in `current` and in each row of `rows`, so names are only
    // added, never taken out or moved.
    QStringList fieldNames;
    QHash<QString, int> fieldIndex;  // by lower-case name
    std::vector<db::Value> current;
    std::vector<std::vector<db::Value>> rows;

    int rowIndex = -1;
    int page = 0;
    // Entries wait here until place() knows the page and height of the section they belong to.
    std::vector<QString> pendingToc;
    PageCollection pages;
    bool ran = false;

    int indexOf(const QString& name) const { return fieldIndex.value(name.toLower(), -1); }
    int addField(const QString& name)
    {
        const int existing = indexOf(name);
        if (existing >= 0)
            return existing;
        const int i = int(fieldNames.size());
        fieldNames << name;
        fieldIndex.insert(name.toLower(), i);
        current.resize(fieldNames.size());
        return i;
    }
};

Report::Report() : d(std::make_unique<Impl>())
{
    auto add = [&](const char* name, SectionKind kind, int height) {
        return d->fixed.emplace_back(std::make_unique<Section>(QString::fromLatin1(name), kind, height)).get();
    };
    reportHeader_ = add("ReportHeader", SectionKind::ReportHeader, 0);
    pageHeader_ = add("PageHeader", SectionKind::PageHeader, 0);
    detail_ = add("Detail", SectionKind::Detail, 0);
    pageFooter_ = add("PageFooter", SectionKind::PageFooter, 0);
    reportFooter_ = add("ReportFooter", SectionKind::ReportFooter, 0);
    // A title or header text of several lines prints whole.
    reportHeader_->canGrow = true;
}

Report::~Report() = default;

Section& Report::addGroup(const QString& headerName, const QString& field, const QString& footerName, int headerHeight,
                          int footerHeight)
{
    auto& h = *d->headers.emplace_back(std::make_unique<Section>(headerName, SectionKind::GroupHeader, headerHeight));
    h.groupField = field;
    d->footers.emplace_back(std::make_unique<Section>(footerName, SectionKind::GroupFooter, footerHeight));
    return h;
}

Section& Report::groupFooter(const QString& headerName)
{
    for (size_t i = 0; i < d->headers.size(); ++i)
        if (d->headers[i]->name().compare(headerName, Qt::CaseInsensitive) == 0)
            return *d->footers[i];
    throw std::out_of_range(("Brak grupy " + headerName).toStdString());
}

Section* Report::section(const QString& name)
{
    for (auto* list : {&d->fixed, &d->headers, &d->footers})
        for (auto& s : *list)
            if (s->name().compare(name, Qt::CaseInsensitive) == 0)
                return s.get();
    return nullptr;
}

void Report::addField(const QString& name) { d->addField(name); }

void Report::setField(const QString& name, const db::Value& value)
{
    // An unknown name becomes a new field here, while field() answers one with a default value and
    // adds nothing.
    d->current[size_t(d->addField(name))] = value;
}

db::Value Report::field(const QString& name) const
{
    const int i = d->indexOf(name);
    return i < 0 ? db::Value() : d->current[size_t(i)];
}

int Report::rowIndex() const { return d->rowIndex; }
int Report::pageNumber() const { return d->page; }
int Report::rowCount() const { return int(d->rows.size()); }
void Report::addTocEntry(const QString& path) { d->pendingToc.push_back(path); }
const PageCollection& Report::pages() const { return d->pages; }
bool Report::hasRun() const { return d->ran; }

// One run of a report: the main run fills pages; a sub-report's run gives bands that
// its holder places.
class Layouter {
public:
    struct Band {
        int height = 0;
        std::vector<Item> items;  // relative to the band's top left corner
    };

    // The read batches of a run, one per connection read from.
    class Batches {
    public:
        explicit Batches(int perTransaction) : perTransaction_(perTransaction) {}
        void beforeRead(db::Connection& c)
        {
            // Each connection gets one batch, made at its first read and kept until the Batches
            // object goes, so sub-reports on the same connection share it.
            for (auto& [connection, batch] : batches_)
                if (connection == &c)
                    return batch->beforeRead();
            batches_.emplace_back(&c, std::make_unique<db::ReadBatch>(c, perTransaction_));
            batches_.back().second->beforeRead();
        }

    private:
        int perTransaction_;
        std::vector<std::pair<db::Connection*, std::unique_ptr<db::ReadBatch>>> batches_;
    };

    Layouter(Report& r, bool paged, Batches* batches = nullptr) : r_(r), d_(*r.d), paged_(paged), batches_(batches) {}

    void runAll();
    std::vector<Band> bands;

private:
    // Flow takes the next free place, may break the page and moves y_. Fixed goes where it is told
    // and leaves contents and pending headers alone, as page headers, footers and repeated group
    // headers need.
    enum class Place { Flow, Fixed };

    void readRows();
    void computeGroups();
    Currency sumOver(const QString& field, int from, int to);
    int levelOf(const Section& s) const;
    void fill(Section& s, int row);
    // The height the instance took (0 when hidden).
    int place(Section& s, int row, Place how = Place::Flow, int fixedY = 0);
    void emitControl(const Control& c, int boxHeight, int x0, int y, std::vector<Item>& out, int clipBottom) const;
    // The report's first page opens with the report header, above the page header.
    void startPage(bool first = false);
    void finishPage();
    void newPage();
    void breakKeepingHeaders();
    int contentLeft() const { return paged_ ? r_.leftMargin : 0; }

    Report& r_;
    Report::Impl& d_;
    bool paged_;
    Batches* batches_;

    int n_ = 0;
    std::vector<int> breakLevel_;               // per row: the outermost group that starts there
    std::vector<std::vector<int>> groupStart_;  // per level, per row
    std::vector<std::vector<int>> groupEnd_;
    QHash<QString, std::vector<Currency>> prefix_;
    // Per level, true while the header is printed and the footer is not; startPage() repeats only
    // headers of open groups.
    std::vector<bool> open_;

    // Points into the pages vector, so startPage() sets it anew each time the vector grows.
    Page* page_ = nullptr;
    int y_ = 0;
    // Where the page's own headers end. A y_ greater than this means that something has been
    // printed in the flow, and only then may place() break the page; else a page without content
    // would come out.
    int contentTop_ = 0;
    int bottomLimit_ = 0;
    // A group header printed with nothing after it yet, with where its items and contents entries
    // begin, so that breakKeepingHeaders() can carry it to the next page.
    struct Pending {
        size_t firstItem;
        size_t firstToc;
        int top;
        size_t level;
    };
    std::vector<Pending> pendingHeaders_;
};

void Layouter::readRows()
{
    d_.rows.clear();
    // Runs first, as it may still add fields or set the connection, query and parameters used
    // below.
    if (r_.dataInitialize)
        r_.dataInitialize();
    if (r_.dataControl.connection) {
        if (batches_)
            batches_->beforeRead(*r_.dataControl.connection);
        db::Recordset rs = r_.dataControl.connection->openRecordset(r_.dataControl.sql, db::CursorType::ForwardOnly,
                                                                     r_.dataControl.params);
        const QStringList names = rs.fieldNames();
        std::vector<int> to;
        // Maps each column to its field; a name added before keeps its index, and fields the query
        // lacks keep a default value in the row.
        for (const QString& name : names)
            to.push_back(d_.addField(name));
        for (; !rs.eof(); rs.moveNext()) {
            std::vector<db::Value> row(d_.fieldNames.size());
            for (int i = 0; i < int(to.size()); ++i)
                row[size_t(to[size_t(i)])] = rs.field(i).value();
            d_.rows.push_back(std::move(row));
        }
    } else if (r_.fetchData) {
        for (;;) {
            // eof starts true, so a handler that delivers a row has to set it to false. Values it
            // does not set are carried over from the row before.
            bool eof = true;
            r_.fetchData(eof);
            if (eof)
                break;
            d_.rows.push_back(d_.current);
        }
    }
    n_ = int(d_.rows.size());
    // A field added while fetching leaves earlier rows too short, and computeGroups() and
    // sumOver() index every row by field number.
    for (auto& row : d_.rows)
        row.resize(d_.fieldNames.size());
}

// Works out for each row the outermost group that changes there, and from it each group's first
// and last row. With two groups and keys (A,1), (A,1), (A,2), (B,2) the break levels are 0, 2, 1,
// 0, and the inner group starts at rows 0, 0, 2, 3 and ends at 1, 1, 2, 3.
void Layouter::computeGroups()
{
    const size_t groups = d_.headers.size();
    std::vector<int> keys;
    // -1 marks a group without a known field: it never breaks by itself, only together with a
    // group outside it.
    for (auto& h : d_.headers)
        keys.push_back(h->groupField.isEmpty() ? -1 : d_.indexOf(h->groupField));
    breakLevel_.assign(size_t(n_), int(groups));
    for (int i = 0; i < n_; ++i) {
        if (i == 0) {
            breakLevel_[0] = 0;
            continue;
        }
        for (size_t g = 0; g < groups; ++g) {
            const int k = keys[g];
            // Stops at the outermost change, which also starts every inner group even when the
            // inner key is equal, as from (A,2) to (B,2).
            if (k >= 0 && !(d_.rows[size_t(i)][size_t(k)] == d_.rows[size_t(i - 1)][size_t(k)])) {
                breakLevel_[size_t(i)] = int(g);
                break;
            }
        }
    }
    groupStart_.assign(groups, std::vector<int>(size_t(n_)));
    groupEnd_.assign(groups, std::vector<int>(size_t(n_)));
    for (size_t g = 0; g < groups; ++g) {
        int start = 0;
        for (int i = 0; i < n_; ++i) {
            if (breakLevel_[size_t(i)] <= int(g))
                start = i;
            groupStart_[g][size_t(i)] = start;
        }
        int end = n_ - 1;
        for (int i = n_ - 1; i >= 0; --i) {
            // Stored before the test, because the row that starts a group still belongs to it;
            // only the rows above get the earlier end.
            groupEnd_[g][size_t(i)] = end;
            if (breakLevel_[size_t(i)] <= int(g))
                end = i - 1;
        }
    }
    open_.assign(groups, false);
}

// Sums rows `from` to `to`, both included, as the difference of two running totals kept per field,
// so that a box costs no new pass over the rows. Values 5, 7, 2 give totals 0, 5, 12, 14, and rows
// 1 to 2 give 14 - 5 = 9. An unknown field sums to zero.
Currency Layouter::sumOver(const QString& field, int from, int to)
{
    if (from > to || n_ == 0)
        return {};
    const QString key = field.toLower();
    auto it = prefix_.find(key);
    if (it == prefix_.end()) {
        std::vector<Currency> sums(size_t(n_) + 1);
        const int k = d_.indexOf(field);
        for (int i = 0; i < n_; ++i)
            sums[size_t(i) + 1] = sums[size_t(i)] + (k < 0 ? Currency() : d_.rows[size_t(i)][size_t(k)].toCurrency());
        it = prefix_.insert(key, std::move(sums));
    }
    return (*it)[size_t(to) + 1] - (*it)[size_t(from)];
}

int Layouter::levelOf(const Section& s) const
{
    for (size_t g = 0; g < d_.headers.size(); ++g)
        if (d_.headers[g].get() == &s || d_.footers[g].get() == &s)
            return int(g);
    return -1;
}

void Layouter::fill(Section& s, int row)
{
    d_.rowIndex = row;
    // With row -1, as in a report without rows, `current` stays as it was.
    if (row >= 0 && row < n_)
        d_.current = d_.rows[size_t(row)];
    for (auto& cp : s.controls()) {
        Control& c = *cp;
        if (c.kind != Control::Kind::TextBox && c.kind != Control::Kind::CheckBox)
            continue;
        // An unbound box keeps the text that the design or a handler gave it.
        if (c.summary == Summary::None && c.dataField.isEmpty())
            continue;
        switch (c.summary) {
        case Summary::None:
            c.value = r_.field(c.dataField);
            break;
        case Summary::PageNumber:
            // Provisional: place() writes it again if the section moves to another page.
            c.value = db::Value(d_.page);
            break;
        case Summary::GrandTotal:
            c.value = sumOver(c.dataField, 0, n_ - 1);
            break;
        case Summary::RunningSum:
            c.value = sumOver(c.dataField, 0, std::min(row, n_ - 1));
            break;
        case Summary::GroupSum: {
            int level = levelOf(s);
            if (!c.summaryGroup.isEmpty()) {
                level = -1;
                for (size_t g = 0; g < d_.headers.size(); ++g)
                    if (d_.headers[g]->name().compare(c.summaryGroup, Qt::CaseInsensitive) == 0)
                        level = int(g);
            }
            // Sections outside the groups have no level, and an unknown group name gives none
            // either; both then show the total of the whole report.
            if (level < 0 || row < 0 || row >= n_)
                c.value = sumOver(c.dataField, 0, n_ - 1);
            else
                c.value = sumOver(c.dataField, groupStart_[size_t(level)][size_t(row)],
                                  groupEnd_[size_t(level)][size_t(row)]);
            break;
        }
        }
        if (c.kind == Control::Kind::CheckBox)
            c.checked = c.value.toBool();
        else
            c.text = formatValue(c.value, c.outputFormat);
    }
}

void Layouter::emitControl(const Control& c, int boxHeight, int x0, int y, std::vector<Item>& out, int clipBottom) const
{
    if (!c.visible)
        return;
    Item it;
    switch (c.kind) {
    case Control::Kind::SubReport:
        return;
    case Control::Kind::Line:
        it.kind = Item::Kind::Line;
        // Made from two corner points, the QRect hands back the same points from topLeft() and
        // bottomRight(), even for a line running up or left, and paintPage() draws between them.
        it.rect = QRect(QPoint(x0 + c.x1, y + c.y1), QPoint(x0 + c.x2, y + c.y2));
        it.foreColor = c.foreColor;
        it.lineWidth = c.lineWidth;
        out.push_back(std::move(it));
        return;
    case Control::Kind::CheckBox:
        it.kind = Item::Kind::Check;
        it.checked = c.checked;
        it.value = c.value;
        break;
    case Control::Kind::TextBox:
    case Control::Kind::Label:
        it.kind = Item::Kind::Text;
        it.text = c.text;
        it.value = c.kind == Control::Kind::TextBox ? c.value : db::Value();
        it.format = c.outputFormat;
        break;
    }
    int height = boxHeight;
    // clipBottom is measured from the section's top, like c.top, and is passed only for a section
    // split at its sub-report, so that boxes end where the sub-report begins; 0 means no cut.
    if (clipBottom > 0)
        height = std::min(height, clipBottom - c.top);
    if (height <= 0 && c.kind != Control::Kind::TextBox && c.kind != Control::Kind::Label)
        return;
    it.rect = QRect(x0 + c.left, y + c.top, c.width, std::max(height, 0));
    it.font = c.font;
    it.foreColor = c.foreColor;
    it.backColor = c.backColor;
    it.filled = !c.backTransparent;
    it.align = c.alignment;
    it.border = c.border;
    it.wrap = c.wordWrap;
    out.push_back(std::move(it));
}

namespace {

// The value behind a text a handler wrote: a plain number ("5", "-1 234,50") as that
// number, anything else (a symbol with its leading zeros, a percentage, words) as text only.
db::Value printedValue(const QString& text)
{
    static const QRegularExpression plainNumber(QStringLiteral(R"(^-?(0|[1-9][0-9]*)([.,][0-9]+)?$)"));
    QString t = text;
    t.remove(u' ').remove(QChar(0xA0));
    if (!plainNumber.match(t).hasMatch())
        return {};
    if (const auto c = Currency::parse(t))
        return *c;
    return {};
}

// A report uses a handful of fonts: a short list beats hashing a key for every box.
const QFontMetricsF& metricsOf(const Font& f)
{
    // A deque, because adding an entry leaves references to the earlier ones good. Fonts that
    // differ only in underline share an entry.
    static std::deque<std::pair<Font, QFontMetricsF>> metrics;
    for (const auto& [font, m] : metrics)
        if (font.size == f.size && font.bold == f.bold && font.italic == f.italic && font.name == f.name)
            return m;
    return metrics.emplace_back(f, QFontMetricsF(qtFont(f))).second;
}

// Boxes of one band that start at one height print their first lines on one baseline,
// whatever their font sizes: the smaller texts move down to the largest one's.
void alignBaselines(std::vector<Item>& items, size_t first)
{
    // The first pass finds the largest ascent at each top, the second each text's distance from
    // it: ascents of 180 and 145 give shifts of 0 and 35. `first` keeps the page's earlier
    // sections out.
    QHash<int, double> ascentAt;  // by the box's top
    for (size_t i = first; i < items.size(); ++i)
        if (items[i].kind == Item::Kind::Text && !items[i].text.isEmpty()) {
            double& a = ascentAt[items[i].rect.top()];
            a = std::max(a, metricsOf(items[i].font).ascent());
        }
    for (size_t i = first; i < items.size(); ++i) {
        Item& it = items[i];
        if (it.kind == Item::Kind::Text && !it.text.isEmpty())
            it.baselineShift = int(std::lround(ascentAt.value(it.rect.top()) - metricsOf(it.font).ascent()));
    }
}

int measureText(const Control& c)
{
    if (c.text.isEmpty())
        return 0;
    const QFontMetricsF& fm = metricsOf(c.font);
    // The height given is only a large bound, so that the wrapped text takes as many lines as it
    // needs in the width between the side paddings.
    const QRectF r = fm.boundingRect(QRectF(0, 0, std::max(c.width - 2 * TextPadX, 1), 1e7), Qt::TextWordWrap, c.text);
    return int(std::ceil(r.height())) + TextPadTop + TextPadBottom;
}

}  // namespace

int textHeight(const Control& c) { return measureText(c); }

// Prints one instance of a section and returns its height. The order matters: values are filled
// in, the format handler may change them, sizes are measured, the page may break, and only then
// does beforePrint run, when page number, position and height are settled. A page break calls this
// method again for the footer and the headers of the next page.
int Layouter::place(Section& s, int row, Place how, int fixedY)
{
    struct Geometry {
        int top, height;
    };
    std::vector<Geometry> design;
    for (auto& c : s.controls())
        design.push_back({c->top, c->height});
    const int designHeight = s.height;
    // Handlers may move boxes and the section may grow, so both exits put the design back for the
    // next row. Texts, colours and visibility are not restored: what a handler sets there lasts
    // until it or fill() sets it again.
    auto restore = [&] {
        s.height = designHeight;
        for (size_t i = 0; i < design.size(); ++i) {
            s.controls()[i]->top = design[i].top;
            s.controls()[i]->height = design[i].height;
        }
    };

    // Entries of an enclosing section (placed around a page break) stay its own.
    const std::vector<QString> outerToc = std::exchange(d_.pendingToc, {});
    fill(s, row);
    std::vector<QString> before;
    for (auto& c : s.controls())
        before.push_back(c->text);
    const std::vector<QString> formats = [&] {
        std::vector<QString> f;
        for (auto& c : s.controls())
            f.push_back(c->outputFormat);
        return f;
    }();
    if (s.format)
        s.format(s);
    // A format changed in the handler applies to the value unless the handler wrote the text.
    for (size_t i = 0; i < s.controls().size(); ++i) {
        Control& c = *s.controls()[i];
        if (c.kind == Control::Kind::TextBox && c.outputFormat != formats[i] && c.text == before[i])
            c.text = formatValue(c.value, c.outputFormat);
    }
    // The texts the engine gave the boxes: one a handler writes over stands alone, without the
    // value it no longer shows.
    std::vector<QString> engineTexts;
    for (auto& c : s.controls())
        engineTexts.push_back(c->text);
    // Taken now: the page footer and the repeated headers placed at a break add their own.
    std::vector<QString> toc = std::exchange(d_.pendingToc, outerToc);
    // Tested after the format handler, which may hide the section; its contents entries are
    // dropped with it.
    if (!s.visible) {
        restore();
        return 0;
    }

    // Height: grown boxes and sub-reports.
    std::vector<int> boxHeight;
    int h = s.height;
    const int ungrown = s.height;
    int grown = s.height;  // what the boxes need, sub-reports aside
    Control* flowing = nullptr;
    std::vector<Band> subBands;
    for (auto& cp : s.controls()) {
        Control& c = *cp;
        int bh = c.height;
        const bool text = c.kind == Control::Kind::TextBox || c.kind == Control::Kind::Label;
        // A box grows only when it and its section both allow it and its text wraps.
        if (c.visible && s.canGrow && c.canGrow && c.wordWrap && text) {
            bh = std::max(bh, measureText(c));
            grown = std::max(grown, c.top + bh);
        }
        boxHeight.push_back(bh);
        if (!c.visible)
            continue;
        if (c.kind == Control::Kind::SubReport && c.report) {
            // Runs anew for each instance and after the format handler, so that what the handler
            // sets on the sub-report for this row counts.
            Layouter sub(*c.report, false, batches_);
            sub.runAll();
            int subHeight = 0;
            for (auto& b : sub.bands)
                subHeight += b.height;
            if (subHeight > 0) {
                h = std::max(h, c.top + subHeight);
                if (!flowing) {
                    flowing = &c;
                    subBands = std::move(sub.bands);
                }
            }
        } else if (c.kind != Control::Kind::Line) {
            h = std::max(h, s.canGrow ? c.top + bh : 0);
        }
    }

    // The cells of a grown line keep one bottom edge, as a table's row does.
    if (grown > ungrown)
        for (size_t i = 0; i < s.controls().size(); ++i) {
            const Control& c = *s.controls()[i];
            if (c.border && c.top + c.height >= ungrown - 30 && c.kind != Control::Kind::SubReport)
                boxHeight[i] = std::max(boxHeight[i], grown - c.top);
        }

    int top = fixedY;
    if (paged_ && how == Place::Flow) {
        // The group headers just placed above a section that starts a page go with it;
        // a page that holds only such headers is new enough.
        if (s.newPage && y_ > contentTop_ && (pendingHeaders_.empty() || pendingHeaders_.front().top > contentTop_))
            breakKeepingHeaders();
        // A section longer than a whole page starts where it is and flows on.
        const bool longer = flowing && h > bottomLimit_ - contentTop_;
        // A section longer than a page needs room only for what stands above the sub-report and
        // for its first band, as the other bands can go on the next pages.
        const int needed = longer ? flowing->top + subBands.front().height : h;
        if (y_ + needed > bottomLimit_ && y_ > contentTop_)
            breakKeepingHeaders();
        top = y_;
    } else if (!paged_) {
        top = 0;
    }

    // The beforePrint handler sees the grown height; changing it there has no effect on the
    // layout, since h is settled.
    s.height = h;
    for (size_t i = 0; i < s.controls().size(); ++i) {
        Control& c = *s.controls()[i];
        // A break has changed the page since fill(). The new text is also noted in engineTexts, or
        // it would be taken for one a handler wrote.
        if (c.summary == Summary::PageNumber && c.value.toLong() != d_.page) {
            c.value = db::Value(d_.page);
            c.text = formatValue(c.value, c.outputFormat);
            engineTexts[i] = c.text;
        }
    }
    const std::vector<int> beforePrintHeights = [&] {
        std::vector<int> v;
        for (auto& c : s.controls())
            v.push_back(c->height);
        return v;
    }();
    if (s.beforePrint)
        s.beforePrint(s);
    for (size_t i = 0; i < s.controls().size(); ++i)
        if (s.controls()[i]->height != beforePrintHeights[i])
            boxHeight[i] = s.controls()[i]->height;  // the handler's height wins over the measured one

    const bool split = paged_ && flowing && top + h > bottomLimit_;
    const int ownHeight = split ? flowing->top : h;
    std::vector<Item>* out = nullptr;
    std::vector<Item> bandItems;
    const size_t firstItem = paged_ ? page_->items.size() : 0;
    const size_t firstToc = d_.pages.toc.size();
    // Valid until the next newPage(), which may move the pages in memory; the split branch below
    // therefore goes through page_.
    out = paged_ ? &page_->items : &bandItems;
    const int x0 = contentLeft();
    const size_t firstEmitted = out->size();
    for (size_t i = 0; i < s.controls().size(); ++i) {
        const Control& c = *s.controls()[i];
        const size_t emitted = out->size();
        emitControl(c, boxHeight[i], x0, top, *out, split ? ownHeight : 0);
        if (out->size() > emitted && c.kind == Control::Kind::TextBox && c.text != engineTexts[i])
            out->back().value = printedValue(c.text);
    }
    alignBaselines(*out, firstEmitted);
    // Fixed sections leave no contents entries, so a group header repeated on later pages is not
    // listed again. The page counts from 0, unlike d_.page.
    if (paged_ && how == Place::Flow) {
        for (const QString& path : toc)
            d_.pages.toc.push_back({path, int(d_.pages.pages.size()) - 1, top});
    }

    auto placeBand = [&](const Band& b, int x, int y, std::vector<Item>& into) {
        for (Item it : b.items) {
            it.rect.translate(x, y);
            into.push_back(std::move(it));
        }
    };
    if (!paged_) {
        // A sub-report's section is one band, with what its own sub-reports printed.
        int y = flowing ? flowing->top : 0;
        for (auto& b : subBands) {
            placeBand(b, flowing->left, y, bandItems);
            y += b.height;
        }
        bands.push_back({h, std::move(bandItems)});
    } else if (!split) {
        int y = top + (flowing ? flowing->top : 0);
        for (auto& b : subBands) {
            placeBand(b, x0 + flowing->left, y, page_->items);
            y += b.height;
        }
        if (how == Place::Flow)
            y_ = top + h;
    } else {
        y_ = top + ownHeight;
        for (auto& b : subBands) {
            // A band is never cut: one that does not fit goes whole to a new page, unless this
            // page has no content yet, where breaking would gain no room.
            if (y_ + b.height > bottomLimit_ && y_ > contentTop_)
                newPage();
            placeBand(b, x0 + flowing->left, y_, page_->items);
            y_ += b.height;
        }
    }

    if (paged_ && how == Place::Flow) {
        const int level = levelOf(s);
        // Headers pile up while only headers are printed; any other section printed after them
        // ends the need to carry them along.
        if (s.kind() == SectionKind::GroupHeader)
            pendingHeaders_.push_back({firstItem, firstToc, top, size_t(level)});
        else
            pendingHeaders_.clear();
    }
    restore();
    return h;
}

void Layouter::startPage(bool first)
{
    Page p;
    p.orientation = r_.orientation;
    p.width = r_.paperWidth();
    p.height = r_.paperHeight();
    p.leftMargin = r_.leftMargin;
    p.rightMargin = r_.rightMargin;
    p.topMargin = r_.topMargin;
    p.bottomMargin = r_.bottomMargin;
    d_.pages.pages.push_back(std::move(p));
    page_ = &d_.pages.pages.back();
    d_.page = int(d_.pages.pages.size());
    pendingHeaders_.clear();
    Section& footer = r_.pageFooter();
    // The footer's design height is kept free: 16838 with a margin of 1000 and a footer of 300
    // lets the flow go down to 15538.
    bottomLimit_ = page_->height - r_.bottomMargin - (footer.visible ? footer.height : 0);
    y_ = r_.topMargin;
    contentTop_ = y_;
    if (first)
        y_ += place(r_.reportHeader(), n_ > 0 ? 0 : -1, Place::Fixed, y_);
    const int row = std::max(d_.rowIndex, 0);
    Section& header = r_.pageHeader();
    if (header.height > 0 || !header.controls().empty())
        y_ += place(header, row, Place::Fixed, y_);
    for (size_t g = 0; g < d_.headers.size(); ++g) {
        // Filled from the first row of the group and not from the current one, so that the
        // repeated header shows the data it opened with.
        Section& h = *d_.headers[g];
        if (open_[g] && h.repeatOnEveryPage && n_ > 0)
            y_ += place(h, groupStart_[g][size_t(std::min(row, n_ - 1))], Place::Fixed, y_);
    }
    contentTop_ = y_;
    pendingHeaders_.clear();
}

void Layouter::finishPage()
{
    Section& footer = r_.pageFooter();
    if (footer.height > 0 || !footer.controls().empty())
        place(footer, std::max(d_.rowIndex, 0), Place::Fixed, page_->height - r_.bottomMargin - footer.height);
}

void Layouter::newPage()
{
    // The footer goes first, while the page number and page_ still mean the old page.
    finishPage();
    startPage();
}

// Breaks the page and takes along group headers that have nothing under them yet, so that they do
// not stand alone at the foot of a page.
void Layouter::breakKeepingHeaders()
{
    // Headers already at the top of the page gain nothing by moving, and the page would be left
    // without content.
    if (pendingHeaders_.empty() || pendingHeaders_.front().top <= contentTop_) {
        newPage();
        return;
    }
    const Pending first = pendingHeaders_.front();
    std::vector<Pending> moved = pendingHeaders_;
    // Taken off before newPage(), which appends the footer's items to the old page.
    std::vector<Item> items(std::make_move_iterator(page_->items.begin() + std::ptrdiff_t(first.firstItem)),
                            std::make_move_iterator(page_->items.end()));
    page_->items.resize(first.firstItem);
    std::vector<TocEntry> toc(d_.pages.toc.begin() + std::ptrdiff_t(first.firstToc), d_.pages.toc.end());
    d_.pages.toc.resize(first.firstToc);
    const int movedHeight = y_ - first.top;
    // The moved headers are printed again below, not repeated by the new page.
    for (auto& p : moved)
        open_[p.level] = false;
    newPage();
    for (auto& p : moved)
        open_[p.level] = true;
    // Headers from 14000 to 14600 that land on a page whose flow starts at 1800 move by -12200,
    // and y_ ends at 2400.
    const int dy = y_ - first.top;
    const size_t base = page_->items.size();
    for (Item& it : items) {
        it.rect.translate(0, dy);
        page_->items.push_back(std::move(it));
    }
    const size_t tocBase = d_.pages.toc.size();
    for (TocEntry& e : toc) {
        e.page = int(d_.pages.pages.size()) - 1;
        e.top += dy;
        d_.pages.toc.push_back(e);
    }
    pendingHeaders_.clear();
    // Item and contents positions are counted again from where the block now starts, so that a
    // further break can move it once more.
    for (auto& p : moved)
        pendingHeaders_.push_back({base + (p.firstItem - first.firstItem), tocBase + (p.firstToc - first.firstToc),
                                   p.top + dy, p.level});
    y_ += movedHeight;
}

// Runs the whole report once: data, groups, then sections in printing order. Resetting the state
// first lets a sub-report run again for each row of its holder. A sub-report prints no page header
// or footer, since those come from startPage() and finishPage().
void Layouter::runAll()
{
    d_.rowIndex = -1;
    d_.page = 0;
    prefix_.clear();
    if (r_.reportStart)
        r_.reportStart();
    readRows();
    computeGroups();
    if (paged_)
        startPage(true);
    else
        place(r_.reportHeader(), n_ > 0 ? 0 : -1);
    const int groups = int(d_.headers.size());
    for (int i = 0; i < n_; ++i) {
        for (int g = breakLevel_[size_t(i)]; g < groups; ++g) {
            place(*d_.headers[size_t(g)], i);
            open_[size_t(g)] = true;
        }
        place(r_.detail(), i);
        // Footers close from the inside out, down to the level the next row breaks at; after the
        // last row 0 closes them all. With break levels 0, 2, 1, 0, row 1 closes the inner group
        // and row 2 closes both.
        const int next = i + 1 < n_ ? breakLevel_[size_t(i) + 1] : 0;
        for (int g = groups - 1; g >= next; --g) {
            place(*d_.footers[size_t(g)], i);
            open_[size_t(g)] = false;
        }
    }
    place(r_.reportFooter(), n_ - 1);
    if (paged_)
        finishPage();
    if (r_.reportEnd)
        r_.reportEnd();
}

const PageCollection& Report::run()
{
    if (d->ran)
        return d->pages;
    // Set before the work, so that a handler calling run() gets the pages made so far and starts
    // no second run; a failed run is not repeated either.
    d->ran = true;
    d->pages = {};
    try {
        // Its read transactions end however the run does, before the Error handler is told.
        std::optional<Layouter::Batches> batches;
        if (readsPerTransaction > 0)
            batches.emplace(readsPerTransaction);
        Layouter layouter(*this, true, batches ? &*batches : nullptr);
        layouter.runAll();
    } catch (const std::exception& e) {
        // Errors of sub-reports arrive here too, since a Layouter runs them and not their own
        // run().
        d->pages.error = QString::fromUtf8(e.what());
        if (d->pages.error.isEmpty())
            d->pages.error = QStringLiteral("Nieznany błąd");
        if (error)
            error(d->pages.error);
    }
    return d->pages;
}

}  // namespace report
