#pragma once

#include "platform/report/Pages.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QComboBox;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The report viewer: shows a report's pages (or pages of its own), with a toolbar of
// tools that its owner may rename, hide and add to, zoom choices, a contents pane whose
// entries jump to their page, printing through the ui service's print dialog and copying
// a page. It runs a report handed to it once; a failed run shows "Wystąpił błąd podczas
// generowania raportu." with the reason and keeps the pages made.
namespace report {

class Report;

struct Tool {
    QString caption;
    QString tooltip;
    bool visible = true;
    int style = 0;  // 2: a separator
    int id = 0;
};

class Viewer : public QWidget {
    Q_OBJECT
public:
    // The viewer's own tools, by id; every one carries an English tooltip.
    enum ToolId {
        ContentsTool = 1, PrintTool, CopyTool, FindTool, SinglePageTool, MultiplePagesTool, ZoomOutTool, ZoomInTool,
        ZoomTool, PreviousPageTool, NextPageTool, PageTool, BackTool, ForwardTool, SeparatorTool = 0
    };
    // Interface texts by number.
    enum Text { ContentsTitle = 0, FitWidthText = 1, WholePageText = 2 };

    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    // Runs the report (once) and shows its pages.
    void setReportSource(std::shared_ptr<Report> report);
    std::shared_ptr<Report> reportSource() const { return report_; }
    // Pages of the viewer's own, shown when it has no report.
    void setPages(PageCollection pages);
    // The report's pages, or the viewer's own when it has no report.
    const PageCollection& pages() const;

    void setInterfaceText(int number, const QString& text);
    QString interfaceText(int number) const;

    int toolCount() const { return int(tools_.size()); }
    Tool& tool(int position) { return tools_.at(size_t(position)); }
    void insertTool(int position, const QString& caption);
    // Shows the tools as they now stand.
    void refreshToolbar();
    QToolBar* toolbar() const { return toolbar_; }

    // Prints every page; with showDialog the print dialog comes first (false: cancelled).
    bool print(bool showDialog);

    int currentPage() const { return current_; }  // 0-based
    void showPage(int page);
    double zoom() const { return zoom_; }  // 1.0: the page at its size on a 96 dpi screen
    QComboBox* zoomBox() const { return zoomBox_; }
    QTreeWidget* contents() const { return contents_; }

signals:
    // Every click of a tool, the viewer's own included (those it also handles itself).
    void toolbarClick(const report::Tool& tool);

private:
    void clicked(int position);
    void handleOwn(int id);
    void fillContents();
    void zoomChosen(int index);
    void applyZoom();
    // The zoom box shows the zoom in use, whichever way it was reached.
    void showZoom();

    class PageView;
    std::shared_ptr<Report> report_;
    PageCollection own_;
    std::vector<Tool> tools_;
    std::vector<QString> texts_;
    QToolBar* toolbar_;
    QSplitter* splitter_;
    QTreeWidget* contents_;
    QScrollArea* scroll_;
    PageView* view_;
    QComboBox* zoomBox_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    int current_ = 0;
    double zoom_ = 1.0;
    int zoomMode_ = 0;  // 0 a factor, 1 the page's width, 2 the whole page
};

}  // namespace report
