#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/report/Pages.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// The banded report engine. A Report is a layout of sections: report header, page
// header, nested group headers (outer first) each with its footer, detail, page footer,
// report footer. It is fed either unbound (fields declared by name in DataInitialize,
// one row per FetchData, whose end flag is preset to true) or by a data control (a
// connection and a query with bound parameters). Field and control names are matched
// without regard to case.
//
// What it promises:
// - It reads every row before it lays out anything, so a group header shows its group's
//   sums before its rows; Report::rowIndex() tells each handler which row it formats
//   (a header: its group's first row; a footer: its group's last row). Sums are exact
//   Currency sums over the data rows, hidden sections included.
// - A group breaks when its field changes, and an outer break breaks the inner groups;
//   a header with no field is one group for the whole report; an invisible header still
//   opens and closes its group; a header marked repeatOnEveryPage is printed again at
//   the top of every page while its group is open.
// - Per section instance: Format (before layout: hide, move, restyle, set a sub-report's
//   query or the new-page mark), then, once the final height is known and the page is
//   chosen, BeforePrint (every box's text, sums included, can be read and overwritten).
// - The first page opens with the report header, above the page header.
// - A section that may grow takes the height its texts need (labels too), and its bordered
//   cells that reach its foot stretch with it, as the cells of a table's row; the report
//   header always may. The first lines of boxes at one height share one baseline.
// - A handler that writes over a box's text also sets what the exports take: a plain
//   number as that number, any other text as text.
// - A section taller than what is left on the page starts a new one; a group header is
//   never left alone at the foot of a page, not even before a section marked to start a
//   new page (a page that holds only such headers is new enough for it); a contents entry
//   stays with its section wherever that lands; a sub-report re-runs for every instance of
//   its section, takes no height when empty and flows on over pages when long.
// - Errors thrown while it runs (a failing query, a handler's exception) end the run:
//   the pages made so far stay, PageCollection::error says why and the Error handler
//   is told.
// What it refuses: a second run of the same object (run() returns the first result);
// layouts changed while it runs, other than through the handlers.
//
// A layout in short (all lengths in twips):
//   auto r = std::make_shared<report::Report>();
//   r->dataInitialize = [&] { r->addField("fun_symbol"); r->addField("suma"); };
//   r->fetchData = [&](bool& eof) { if (i < rows.size()) { r->setField("suma", rows[i++].suma); eof = false; } };
//   auto& fun = r->addGroup("hdrFunction", "fun_symbol", "GroupFooter1", 330);
//   auto& sum = fun.addTextBox("txtFunfin_valueTotal", 9000, 0, 1500, 330, "suma");
//   sum.summary = report::Summary::GroupSum;  // the group's sum, before its rows
//   sum.outputFormat = settings.numberFormat;
//   fun.format = [&](report::Section& s) { r->addTocEntry(s["txtDzial"].text); };
//   r->pageFooter().addTextBox("fldPage", 780, 0, 1005, 300).summary = report::Summary::PageNumber;
//   viewer->setReportSource(r);  // runs it; or r->run() and an exporter of Export.h
namespace report {

class Report;

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

// What a box shows besides its field or text.
enum class Summary {
    None,
    GroupSum,    // sum of dataField over the group named by summaryGroup (or the box's own group)
    GrandTotal,  // sum of dataField over every row
    RunningSum,  // sum of dataField from the first row to the row being formatted
    PageNumber,  // the running page count, from 1
};

struct Control {
    enum class Kind { TextBox, Label, Line, CheckBox, SubReport };
    Kind kind = Kind::TextBox;
    QString name;
    int left = 0, top = 0, width = 0, height = 0;  // twips within the section
    bool visible = true;
    QString tag;

    // Text boxes and labels (a label shows `text` only).
    QString dataField;      // "" for none
    QString text;           // after Format: what will print
    QString outputFormat;   // see NumberFormat.h
    db::Value value;        // the field's or sum's value behind `text`
    Font font;
    std::int32_t foreColor = 0;
    std::int32_t backColor = 0xFFFFFF;
    bool backTransparent = true;
    Align alignment = Align::Left;
    bool border = false;
    bool wordWrap = true;
    bool canGrow = true;    // taller when its text needs it, in a section that may grow
    Summary summary = Summary::None;
    QString summaryGroup;   // the group header's name for GroupSum

    // Lines: the two ends within the section.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int lineWidth = 15;

    // Check boxes print their value as a tick (a field or `checked`).
    bool checked = false;

    // Sub-report holders: the report run under every instance of the section.
    std::shared_ptr<Report> report;

    // Font, size, bold, italic, underline, text and back colour at once (an opaque back).
    void applyStyle(const Font& f, std::int32_t fore, std::int32_t back);
};

class Section {
public:
    Section(QString name, SectionKind kind, int height) : height(height), name_(std::move(name)), kind_(kind) {}

    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    SectionKind kind() const { return kind_; }

    int height;             // twips; during BeforePrint the final one
    bool visible = true;
    bool canGrow = false;
    bool newPage = false;   // start a new page before this section
    QString groupField;     // group headers: the field that keys the group ("" for one group)
    bool repeatOnEveryPage = false;

    std::function<void(Section&)> format;
    std::function<void(Section&)> beforePrint;

    Control& addTextBox(const QString& name, int left, int top, int width, int height, const QString& dataField = {});
    Control& addLabel(const QString& name, const QString& caption, int left, int top, int width, int height);
    Control& addLine(const QString& name, int x1, int y1, int x2, int y2);
    Control& addCheckBox(const QString& name, int left, int top, int width, int height, const QString& dataField = {});
    Control& addSubReport(const QString& name, int left, int top, int width, std::shared_ptr<Report> report);

    // By name; nullptr when it has none.
    Control* control(const QString& name);
    // By name; throws when missing (a layout's own names).
    Control& operator[](const QString& name);
    std::vector<std::unique_ptr<Control>>& controls() { return controls_; }

private:
    QString name_;
    SectionKind kind_;
    std::vector<std::unique_ptr<Control>> controls_;
};

// The height a box needs for its text at its width, inner margins included (twips); 0 for
// an empty text. For layouts that make room for a caption before the engine lays it out.
int textHeight(const Control& c);

// A query that feeds a bound report; the layout may change it up to the run (a
// sub-report's query is set in its parent's Format).
struct DataControl {
    db::Connection* connection = nullptr;
    QString sql;
    db::Params params;
};

// A layout may derive from Report to keep its own state beside the sections.
class Report {
public:
    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    Section& reportHeader() { return *reportHeader_; }
    Section& pageHeader() { return *pageHeader_; }
    Section& detail() { return *detail_; }
    Section& pageFooter() { return *pageFooter_; }
    Section& reportFooter() { return *reportFooter_; }
    // Adds a group inside the groups added before; its header and footer.
    Section& addGroup(const QString& headerName, const QString& field, const QString& footerName,
                      int headerHeight = 0, int footerHeight = 0);
    Section& groupFooter(const QString& headerName);
    // Any section by name (the five fixed ones are called "ReportHeader", "PageHeader",
    // "Detail", "PageFooter", "ReportFooter" until renamed); nullptr when none.
    Section* section(const QString& name);

    // Page setup, twips. The paper is A4 turned by the orientation.
    int orientation = 1;  // 1 portrait, 2 landscape
    int leftMargin = 1440, rightMargin = 1440, topMargin = 1440, bottomMargin = 1440;
    int printWidth = 0;   // the layout's width; 0: the paper's less the margins
    int paperWidth() const { return orientation == 2 ? A4Height : A4Width; }
    int paperHeight() const { return orientation == 2 ? A4Width : A4Height; }

    // Events.
    std::function<void()> reportStart;
    std::function<void()> dataInitialize;
    std::function<void(bool& eof)> fetchData;
    std::function<void()> reportEnd;
    std::function<void(const QString& description)> error;

    // Unbound feeding: declare in DataInitialize, set in FetchData.
    void addField(const QString& name);
    void setField(const QString& name, const db::Value& value);
    // The value of the row being formatted (in FetchData: as set so far). Null when none.
    db::Value field(const QString& name) const;
    // Bound feeding: when a connection is set, its rows feed the report.
    DataControl dataControl;
    // The bound reads of a run (its sub-reports' statements above all) go this many to a
    // read transaction of their connection (db::ReadBatch); 0: each on its own. For
    // layouts whose handlers write nothing.
    int readsPerTransaction = 0;

    // During a run: the row being formatted (0-based; -1 before the first), the page being
    // filled (1-based) and the number of rows read.
    int rowIndex() const;
    int pageNumber() const;
    int rowCount() const;
    // A contents entry for the section being formatted; "\" separates its levels.
    void addTocEntry(const QString& path);

    // Runs the report once and keeps its pages.
    const PageCollection& run();
    const PageCollection& pages() const;
    bool hasRun() const;

private:
    friend class Layouter;
    struct Impl;
    std::unique_ptr<Impl> d;
    Section* reportHeader_;
    Section* pageHeader_;
    Section* detail_;
    Section* pageFooter_;
    Section* reportFooter_;
};

}  // namespace report
