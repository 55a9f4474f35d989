/*
 * Shows a page collection one page at a time and keeps the toolbar, the contents tree and the page
 * widget in step with it. The state lies in current_, zoom_ and zoomMode_, and the methods that
 * change them end in applyZoom, which fits the factor, resizes the page widget and then updates
 * the zoom and page boxes. refreshToolbar builds the buttons from tools_; a click goes through
 * clicked to handleOwn and then out as a signal. Screen and printer share paintPage and differ
 * only in the scale set on the painter.
 */
#include "platform/report/Viewer.h"

#include "platform/report/Report.h"
#include "platform/ui/Ui.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <cmath>
#include <iterator>

namespace report {

namespace {
constexpr double ScreenDpi = 96.0;
// They follow the two fitting entries of the zoom box, so entry 2 is 50% and entry 6 is 200%.
// zoomChosen holds the last index, 4, as a plain number that must change with this list.
const double zoomFactors[] = {0.5, 0.75, 1.0, 1.5, 2.0};
}  // namespace

// The widget inside the scroll area. It keeps no page or zoom of its own but reads both from the
// viewer, so a change there shows properly only after resizeToPage.
class Viewer::PageView : public QWidget {
public:
    explicit PageView(Viewer& viewer) : QWidget(nullptr), viewer_(viewer) {}

    const Page* page() const
    {
        const auto& pages = viewer_.pages().pages;
        const int i = viewer_.current_;
        return i >= 0 && i < int(pages.size()) ? &pages[size_t(i)] : nullptr;
    }
    // Pixels per page unit, with 1440 units to the inch: at zoom 1.0 one pixel covers 15 units.
    double scale() const { return viewer_.zoom_ * ScreenDpi / 1440.0; }
    void resizeToPage()
    {
        const Page* p = page();
        const Page blank;
        const Page& shown = p ? *p : blank;
        // The cast drops the fraction of a pixel and the added one makes up for it: 12100 units at
        // zoom 1.0 are 806.67 pixels, so the widget is 807 wide.
        setFixedSize(int(shown.width * scale()) + 1, int(shown.height * scale()) + 1);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale(), scale());
        if (const Page* p = page())
            paintPage(painter, *p);
        else
            painter.fillRect(QRect(0, 0, A4Width, A4Height), Qt::white);
    }

private:
    Viewer& viewer_;
};

Viewer::Viewer(QWidget* parent) : QWidget(parent), texts_{QString(), QStringLiteral("Page Width"), QStringLiteral("Whole Page")}
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("viewerToolbar"));
    layout->addWidget(toolbar_);
    splitter_ = new QSplitter(this);
    contents_ = new QTreeWidget(splitter_);
    contents_->setColumnCount(1);
    contents_->setHeaderLabel(texts_[ContentsTitle]);
    contents_->hide();
    scroll_ = new QScrollArea(splitter_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(*this);
    scroll_->setWidget(view_);
    splitter_->setStretchFactor(1, 1);
    layout->addWidget(splitter_, 1);

    connect(contents_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QVariant page = item->data(0, Qt::UserRole);
        if (!page.isValid())
            return;
        // The page comes first, because showPage may work out a new zoom in a fitting mode and the
        // offset must use the resulting scale. At zoom 1.5 the scale is 0.1, so an entry 2880
        // units down its page scrolls to pixel 288.
        showPage(page.toInt());
        scroll_->verticalScrollBar()->setValue(int(item->data(0, Qt::UserRole + 1).toInt() * view_->scale()));
    });

    const struct {
        int id;
        const char* tooltip;
    } own[] = {
        {ContentsTool, "Table Of Contents"}, {PrintTool, "Print"},      {SeparatorTool, ""},
        {CopyTool, "Copy"},                  {FindTool, "Find"},         {SeparatorTool, ""},
        {SinglePageTool, "Single Page"},     {MultiplePagesTool, "Multiple Pages"}, {SeparatorTool, ""},
        {ZoomOutTool, "Zoom Out"},           {ZoomInTool, "Zoom In"},    {ZoomTool, "Zoom"},
        {SeparatorTool, ""},                 {PreviousPageTool, "Previous Page"}, {NextPageTool, "Next Page"},
        {PageTool, "Page"},                  {SeparatorTool, ""},        {BackTool, "Move Backward"},
        {ForwardTool, "Move Forward"},
    };
    for (const auto& t : own) {
        Tool tool;
        tool.id = t.id;
        tool.tooltip = QString::fromLatin1(t.tooltip);
        // refreshToolbar knows a separator by style 2 and not by its id, since a tool added with
        // insertTool has id 0 as well.
        tool.style = t.id == SeparatorTool ? 2 : 0;
        tools_.push_back(tool);
    }
    refreshToolbar();
}

Viewer::~Viewer() = default;

void Viewer::setReportSource(std::shared_ptr<Report> report)
{
    report_ = std::move(report);
    if (report_) {
        ui::BusyPointer busy;
        const PageCollection& pages = report_->run();
        if (!pages.error.isEmpty())
            ui::msgBox(QStringLiteral("Wystąpił błąd podczas generowania raportu.\r\n") + pages.error);
    }
    current_ = 0;
    fillContents();
    applyZoom();
}

// The pages are stored even while a report is set, but pages() prefers the report, so they appear
// only once the report is replaced by null.
void Viewer::setPages(PageCollection pages)
{
    own_ = std::move(pages);
    current_ = 0;
    fillContents();
    applyZoom();
}

const PageCollection& Viewer::pages() const { return report_ ? report_->pages() : own_; }

void Viewer::setInterfaceText(int number, const QString& text)
{
    if (number < 0 || number > WholePageText)
        return;
    texts_[size_t(number)] = text;
    if (number == ContentsTitle)
        contents_->setHeaderLabel(text);
    else if (zoomBox_)
        zoomBox_->setItemText(number == FitWidthText ? 0 : 1, text);
}

QString Viewer::interfaceText(int number) const
{
    return number >= 0 && number <= WholePageText ? texts_[size_t(number)] : QString();
}

// The position is clamped, so -1 puts the tool first and a number past the end puts it last. With
// id 0 and style 0 it becomes a plain button that handleOwn ignores and toolbarClick reports.
void Viewer::insertTool(int position, const QString& caption)
{
    Tool t;
    t.caption = caption;
    position = std::clamp(position, 0, toolCount());
    tools_.insert(tools_.begin() + position, t);
    refreshToolbar();
}

// Has to run after a change to tools_, because a plain button remembers the position its tool had
// when the button was made, and clicked looks the tool up by it.
void Viewer::refreshToolbar()
{
    for (QAction* a : toolbar_->actions()) {
        toolbar_->removeAction(a);
        delete a;
    }
    // A QWidgetAction owns its default widget, so both boxes were deleted with their actions
    // above. Null tells showZoom and applyZoom that the toolbar has no such box.
    zoomBox_ = nullptr;
    pageBox_ = nullptr;
    QStyle* st = style();
    for (int i = 0; i < toolCount(); ++i) {
        const Tool& t = tools_[size_t(i)];
        QAction* action = nullptr;
        if (t.style == 2) {
            action = new QAction(toolbar_);
            action->setSeparator(true);
        } else if (t.id == ZoomTool) {
            auto* wa = new QWidgetAction(toolbar_);
            zoomBox_ = new QComboBox;
            zoomBox_->addItems({texts_[FitWidthText], texts_[WholePageText]});
            for (double f : zoomFactors)
                zoomBox_->addItem(QStringLiteral("%1%").arg(int(f * 100)));
            connect(zoomBox_, &QComboBox::activated, this, &Viewer::zoomChosen);
            wa->setDefaultWidget(zoomBox_);
            showZoom();
            action = wa;
        } else if (t.id == PageTool) {
            auto* wa = new QWidgetAction(toolbar_);
            pageBox_ = new QSpinBox;
            // Range and value are set before the signal is connected, so that building the box
            // does not call showPage.
            pageBox_->setRange(1, std::max<int>(1, int(pages().pages.size())));
            pageBox_->setValue(current_ + 1);
            connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
            wa->setDefaultWidget(pageBox_);
            action = wa;
        } else {
            action = new QAction(t.caption, toolbar_);
            QStyle::StandardPixmap icon = QStyle::StandardPixmap(-1);
            switch (t.id) {
            case ContentsTool: icon = QStyle::SP_FileDialogContentsView; break;
            case PreviousPageTool: icon = QStyle::SP_ArrowLeft; break;
            case NextPageTool: icon = QStyle::SP_ArrowRight; break;
            case BackTool: icon = QStyle::SP_ArrowBack; break;
            case ForwardTool: icon = QStyle::SP_ArrowForward; break;
            default: break;
            }
            if (t.caption.isEmpty()) {
                if (icon != QStyle::StandardPixmap(-1))
                    action->setIcon(st->standardIcon(icon));
                else if (t.id == ZoomInTool)
                    action->setText(QStringLiteral("+"));
                else if (t.id == ZoomOutTool)
                    action->setText(QStringLiteral("−"));
                else if (t.id == CopyTool)
                    action->setText(QStringLiteral("Kopiuj"));
            }
            connect(action, &QAction::triggered, this, [this, i] { clicked(i); });
        }
        action->setToolTip(t.tooltip);
        action->setVisible(t.visible);
        toolbar_->addAction(action);
    }
}

void Viewer::clicked(int position)
{
    if (position < 0 || position >= toolCount())
        return;
    // A copy, since a slot of the signal may insert a tool and make the vector move its elements.
    // The viewer acts before the signal goes out, so the owner's slot already sees the new page or
    // zoom.
    const Tool t = tools_[size_t(position)];
    handleOwn(t.id);
    emit toolbarClick(t);
}

void Viewer::handleOwn(int id)
{
    switch (id) {
    case ContentsTool:
        contents_->setVisible(!contents_->isVisible());
        break;
    case PrintTool:
        print(true);
        break;
    case CopyTool:
        if (view_->page()) {
            QImage image(view_->size(), QImage::Format_RGB32);
            view_->render(&image);
            QApplication::clipboard()->setImage(image);
        }
        break;
    case ZoomInTool:
        // Mode 0 keeps applyZoom from fitting the page again and undoing the step. zoom_ still
        // holds the factor last fitted, so a page fitted at 0.8 goes to 1.0 and not from some
        // older zoom.
        zoomMode_ = 0;
        zoom_ = std::min(zoom_ * 1.25, 8.0);
        applyZoom();
        break;
    case ZoomOutTool:
        zoomMode_ = 0;
        zoom_ = std::max(zoom_ / 1.25, 0.1);
        applyZoom();
        break;
    case PreviousPageTool:
        showPage(current_ - 1);
        break;
    case NextPageTool:
        showPage(current_ + 1);
        break;
    default:
        break;
    }
}

void Viewer::zoomChosen(int index)
{
    // The entry that only shows a zoom reached through "+" and "-" changes nothing.
    if (index >= 2 + int(std::size(zoomFactors)))
        return;
    if (index == 0 || index == 1) {
        zoomMode_ = index + 1;
    } else {
        zoomMode_ = 0;
        zoom_ = zoomFactors[std::clamp(index - 2, 0, 4)];
    }
    applyZoom();
}

void Viewer::applyZoom()
{
    const auto& list = pages().pages;
    const Page blank;
    const Page& p = current_ < int(list.size()) ? list[size_t(current_)] : blank;
    const QSize area = scroll_->viewport()->size() - QSize(8, 8);
    // The page's size in pixels at zoom 1.0. With 800 by 600 pixels free and a page of 12000 by
    // 18000 units, w is 800 and h is 1200: the page width gives 1.0, the whole page the smaller of
    // 1.0 and 0.5.
    const double w = p.width * ScreenDpi / 1440.0, h = p.height * ScreenDpi / 1440.0;
    if (zoomMode_ == 1)
        zoom_ = std::max(0.1, area.width() / w);
    else if (zoomMode_ == 2)
        zoom_ = std::max(0.1, std::min(area.width() / w, area.height() / h));
    view_->resizeToPage();
    showZoom();
    if (pageBox_) {
        // Without the block a shrinking range could change the value, and valueChanged would send
        // the viewer to another page through showPage.
        const QSignalBlocker block(pageBox_);
        pageBox_->setRange(1, std::max<int>(1, int(list.size())));
        pageBox_->setValue(current_ + 1);
    }
}

void Viewer::showZoom()
{
    if (!zoomBox_)
        return;
    const QSignalBlocker block(zoomBox_);
    const int listed = 2 + int(std::size(zoomFactors));
    while (zoomBox_->count() > listed)
        zoomBox_->removeItem(listed);
    if (zoomMode_ == 1 || zoomMode_ == 2) {
        zoomBox_->setCurrentIndex(zoomMode_ - 1);
        return;
    }
    // Whole percents are compared, so a factor that returns to a listed one through "+" and "-"
    // with a rounding error still finds its entry. 1.25 is not listed and is added as "125%" at
    // index 7.
    const int percent = int(std::lround(zoom_ * 100));
    for (int i = 0; i < int(std::size(zoomFactors)); ++i)
        if (int(std::lround(zoomFactors[i] * 100)) == percent) {
            zoomBox_->setCurrentIndex(2 + i);
            return;
        }
    zoomBox_->addItem(QStringLiteral("%1%").arg(percent));
    zoomBox_->setCurrentIndex(listed);
}

void Viewer::showPage(int page)
{
    const int count = int(pages().pages.size());
    if (count == 0)
        return;
    current_ = std::clamp(page, 0, count - 1);
    applyZoom();
}

// Each level of a path is looked up by its text among its siblings before it is made, so "A\B"
// followed by "A\C" gives one A with two children.
void Viewer::fillContents()
{
    contents_->clear();
    for (const TocEntry& e : pages().toc) {
        QTreeWidgetItem* parent = nullptr;
        const QStringList levels = e.path.split(u'\\');
        for (const QString& level : levels) {
            QTreeWidgetItem* found = nullptr;
            const int children = parent ? parent->childCount() : contents_->topLevelItemCount();
            for (int i = 0; i < children && !found; ++i) {
                QTreeWidgetItem* c = parent ? parent->child(i) : contents_->topLevelItem(i);
                if (c->text(0) == level)
                    found = c;
            }
            if (!found) {
                found = parent ? new QTreeWidgetItem(parent, {level}) : new QTreeWidgetItem(contents_, {level});
                // Set only on a new item: a level shared by several entries keeps the page and
                // offset of the first, and a repeated path changes nothing.
                found->setData(0, Qt::UserRole, e.page);
                found->setData(0, Qt::UserRole + 1, e.top);
            }
            parent = found;
        }
    }
    contents_->setVisible(contents_->topLevelItemCount() > 0);
}

bool Viewer::print(bool showDialog)
{
    const auto& list = pages().pages;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Puts the origin at the corner of the paper and not at the printer's margins, so page
    // coordinates need no shift.
    printer.setFullPage(true);
    printer.setPageOrientation(!list.empty() && list.front().orientation == 2 ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait);
    printer.setFromTo(1, std::max<int>(1, int(list.size())));
    if (showDialog && !ui::service().print(printer))
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            // Must come before newPage to hold for the page that begins there; the first page had
            // its orientation set before the painter began.
            printer.setPageOrientation(list[i].orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
            printer.newPage();
        }
        painter.save();
        // Printer dots per page unit: at 720 dpi it is 0.5. save and restore keep the factor of
        // one page from multiplying that of the next.
        const double s = printer.resolution() / 1440.0;
        painter.scale(s, s);
        paintPage(painter, list[i]);
        painter.restore();
    }
    return painter.end();
}

}  // namespace report
