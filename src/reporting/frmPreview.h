#pragma once

#include "platform/report/Viewer.h"

#include <QPointer>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;

// The window every report is shown in: the viewer with its toolbar in Polish, four
// export tools and a close tool, printing on Ctrl+P. An opener creates a new one per
// preview (it loads itself at once), sets the caption, hands the viewer a report and
// shows it; it stores nothing.
class frmPreview : public QWidget {
    Q_OBJECT
public:
    explicit frmPreview(QWidget* parent = nullptr);

    // A new preview as a maximised child of the main window's area (a free window
    // without one), shown modeless.
    static frmPreview* open(QMdiArea* mdi);
    void showForm();

    report::Viewer* ARViewer;

    void Form_KeyDown(int keyCode, int shift);
    void ARViewer_ToolbarClick(const report::Tool& tool);
    // "Zamknij": the preview and its frame in the main window.
    void closeWindow();

    // The tool ids of the window's own tools.
    enum : int { PdfTool = 10000, XlsTool = 10001, HtmlTool = 10002, RtfTool = 10003, CloseTool = 10004 };

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void exportTo(int id);

    // The child that was active when the preview opened.
    QPointer<QMdiSubWindow> opener_;
};
