/*
 * Shows a report in a viewer window of its own and adapts the viewer's toolbar. The constructor
 * runs Form_Load, which rewords or hides tools recognised by their English tooltips and then
 * inserts the window's own; ARViewer_ToolbarClick later uses the ids given there to export or
 * close. Inside the main window the preview sits in a frame, so showing, closing and returning to
 * the opener all deal with that frame.
 */
#include "reporting/frmPreview.h"

#include "platform/report/Export.h"
#include "platform/ui/Ui.h"
#include "widgets/DialogParts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QVBoxLayout>

frmPreview::frmPreview(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Podgląd raportu"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ARViewer = new report::Viewer(this);
    ARViewer->setObjectName(QStringLiteral("ARViewer"));
    layout->addWidget(ARViewer);
    connect(ARViewer, &report::Viewer::toolbarClick, this, &frmPreview::ARViewer_ToolbarClick);
    Form_Load();
}

frmPreview* frmPreview::open(QMdiArea* mdi)
{
    auto* form = new frmPreview;
    // The window deletes itself when closed, so whoever opened it must not delete it or keep a
    // plain pointer past that point.
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (mdi) {
        // Read before the preview joins the area, while the opener is still the active child.
        form->opener_ = mdi->activeSubWindow();
        QMdiSubWindow* sub = mdi->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    return form;
}

void frmPreview::showForm()
{
    // addSubWindow makes the frame the parent, so this cast tells a framed preview from a free
    // window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->showMaximized();
    else
        show();
}

void frmPreview::closeWindow()
{
    // Inside the main window the frame goes with it; closing only the viewer would leave
    // an empty frame behind.
    dialogs::frameOf(this)->close();
}

void frmPreview::closeEvent(QCloseEvent* event)
{
    // The base class goes first, so that the test below sees whether the close was accepted.
    QWidget::closeEvent(event);
    // Closed, the preview hands the work back to the window it was opened from, once its
    // frame has gone; the area on its own would activate the first window opened (the
    // options under a cube).
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* mdi = sub ? sub->mdiArea() : nullptr;
    if (!event->isAccepted() || !mdi || !opener_)
        return;
    // The zero timer waits until control is back in the event loop. The lambda takes its own
    // QPointer to the opener, as the preview may be deleted by then; with the area as context, the
    // call is dropped if the area is destroyed first.
    QTimer::singleShot(0, mdi, [mdi, opener = opener_] {
        if (opener && opener->isVisible())
            mdi->setActiveSubWindow(opener);
    });
}

void frmPreview::Form_Load()
{
    report::Viewer& v = *ARViewer;
    v.setInterfaceText(report::Viewer::WholePageText, QStringLiteral("Cała strona"));
    v.setInterfaceText(report::Viewer::FitWidthText, QStringLiteral("Szerokość strony"));

    for (int i = 0; i < v.toolCount(); ++i) {
        report::Tool& t = v.tool(i);
        // Copied because the branches overwrite the tooltip they are chosen by. A tool with an
        // unlisted tooltip stays unchanged.
        const QString tip = t.tooltip;
        if (tip == u"Table Of Contents") {
            t.tooltip = QStringLiteral("Tabela Zawartości");
        } else if (tip == u"Print") {
            t.caption = QStringLiteral("Drukuj");
            t.tooltip = QStringLiteral("Drukuj Raport");
        } else if (tip == u"Copy") {
            t.tooltip = QStringLiteral("Kopiuj");
        } else if (tip == u"Single Page") {
            t.visible = false;
            t.tooltip = QStringLiteral("Jedna Strona");
        } else if (tip == u"Multiple Pages") {
            t.tooltip = QStringLiteral("Kilka Stron");
            t.visible = false;
            // The neighbours are hidden by position: with this tool at 6, tools 7 and 4 go as
            // well. That is why this loop must run before the insertions shift the positions. The
            // bounds tests cover a tool near either end.
            if (i + 1 < v.toolCount())
                v.tool(i + 1).visible = false;
            if (i >= 2)
                v.tool(i - 2).visible = false;
        } else if (tip == u"Zoom In") {
            // As the users know it: this pairing, not the reverse.
            t.tooltip = QStringLiteral("Pomniejszenie");
        } else if (tip == u"Zoom Out" || tip == u"Zoom") {
            t.tooltip = QStringLiteral("Powiększenie");
        } else if (tip == u"Previous Page") {
            t.tooltip = QStringLiteral("Poprzednia Strona");
        } else if (tip == u"Next Page") {
            t.tooltip = QStringLiteral("Następna Strona");
        } else if (tip == u"Page") {
            t.tooltip = QStringLiteral("Strona");
        } else if (tip == u"Move Backward" || tip == u"Move Forward" || tip == u"Find") {
            t.visible = false;
        }
    }

    // Applied in order, each position counting the tools inserted before it. RTF goes in at 4
    // after HTML did, so it ends up in front of HTML.
    const struct {
        int at;
        const char* caption;
        const char* tooltip;
        int id;
    } insertions[] = {
        {1, "", nullptr, 0},
        {2, "PDF", "Eksportuje Raport Do Formatu Portable Document Format (PDF)", PdfTool},
        {3, "XLS", "Eksportuje Raport Do Formatu Excela (XLS)", XlsTool},
        {4, "HTML", "Eksportuje Raport Do Formatu Strony WWW - HyperText Markup Language (HTML)", HtmlTool},
        {4, "RTF", "Eksportuje Raport Do Formatu Rich Text Format (RTF)", RtfTool},
        {24, "Zamknij", "Zamyka podgląd raportu", CloseTool},
    };
    for (const auto& ins : insertions) {
        v.insertTool(ins.at, QString::fromUtf8(ins.caption));
        // Fetched after the insertion. A position past the end means the last tool: with 20 tools,
        // 24 becomes 19.
        report::Tool& t = v.tool(std::min(ins.at, v.toolCount() - 1));
        // A null tooltip marks the entry that gets a style only, with no id of its own.
        if (!ins.tooltip) {
            t.style = 2;
            continue;
        }
        t.tooltip = QString::fromUtf8(ins.tooltip);
        t.id = ins.id;
    }
    // The tools were changed directly, so one refresh at the end brings the toolbar up to date.
    v.refreshToolbar();
}

void frmPreview::keyPressEvent(QKeyEvent* event)
{
    // Modifiers become a sum of bits: Shift 1, Ctrl 2, Alt 4.
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (event->modifiers() & Qt::AltModifier)
        shift |= 4;
    Form_KeyDown(event->key() == Qt::Key_P ? 80 : event->key(), shift);
    QWidget::keyPressEvent(event);
}

void frmPreview::Form_KeyDown(int keyCode, int shift)
{
    // Compared for equality, so Ctrl+P (2) prints while Ctrl+Shift+P (3) does not.
    if (keyCode == 80 && shift == 2)
        ARViewer->print(true);
}

void frmPreview::ARViewer_ToolbarClick(const report::Tool& tool)
{
    // The range test relies on the four export ids being consecutive; clicks on tools with other
    // ids are ignored here.
    if (tool.id >= PdfTool && tool.id <= RtfTool)
        exportTo(tool.id);
    else if (tool.id == CloseTool)
        closeWindow();
}

void frmPreview::exportTo(int id)
{
    struct Kind {
        const char* filter;
        const char* suffix;
        report::ExportStatus (*write)(const report::PageCollection&, const QString&);
    };
    // The order must follow the tool ids, since the id minus PdfTool is the index: XlsTool gives
    // 10001 - 10000 = 1. The index is not tested here; ARViewer_ToolbarClick passes only ids in
    // range.
    static const Kind kinds[] = {
        {"Portable Document Format (*.pdf)", "pdf", &report::exportPdf},
        {"Plik formatu Excel (*.xlsx)", "xlsx", &report::exportXls},
        {"Plik formatu HTML (*.htm *.html)", "", &report::exportHtml},
        {"Plik formatu RTF (*.rtf)", "", &report::exportRtf},
    };
    const Kind& kind = kinds[id - PdfTool];
    ui::FileDialog dialog;
    dialog.kind = ui::FileDialog::Kind::Save;
    dialog.filter = QString::fromUtf8(kind.filter);
    dialog.defaultSuffix = QString::fromLatin1(kind.suffix);
    // An empty name ends the export without writing or a message.
    const QString fileName = ui::service().file(dialog);
    if (fileName.isEmpty())
        return;
    // Declared outside the block so that the busy pointer ends before a message box appears.
    report::ExportStatus status;
    {
        ui::BusyPointer busy;
        status = kind.write(ARViewer->pages(), fileName);
    }
    if (status.ok)
        ui::msgBox(QStringLiteral("Eksport do pliku: ") + fileName + QStringLiteral(" zakończony pomyślnie."));
    else
        ui::msgBox(QStringLiteral("Wystąpił błąd podczas eksportu.\r\n") + QString::number(status.number)
                   + QStringLiteral("\r\n") + status.description);
}
