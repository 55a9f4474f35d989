#pragma once

#include "platform/pivot/View.h"

#include <QString>
#include <QWidget>
#include <functional>

class QAction;
class QCloseEvent;
class QMdiArea;
class QMenu;
class QPushButton;
class frmFakeMenuForm;
struct AppState;

// "Kostka Olapowa": one cube, rearranged by the user, printed, exported and kept in
// layout files. It fetches no data: a caller opens it through handOver, which gives the
// cube emptied (earlier definitions would meet a source without their columns), defines
// dimensions and facts on it and binds a source. Closing the window discards the cube.
class frmOlap : public QWidget {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Kostka Olapowa");
    static inline const QString ExportBase = QStringLiteral("wintarop");

    // The hand-over: the open view's cube, or a new view's (maximised in mdi, a window of
    // its own without one), emptied and ready for definitions. The popup of the export
    // comes from holder.
    static pivot::Cube& handOver(AppState& app, QMdiArea* mdi, frmFakeMenuForm* holder);
    static frmOlap* instance(QMdiArea* mdi);

    frmOlap(AppState& app, frmFakeMenuForm* holder, QWidget* parent = nullptr);

    void Form_Load();
    void cmdPrint_Click();
    void cmdExport_Click();
    void cmdSave_Click() { saveLayout(); }
    void cmdLoad_Click();
    void cmdTransposition_Click();
    void cmdTotals_Click();
    void cmdExit_Click();
    void popMenuXLS_Click() { exportCube(ExportBase, QStringLiteral("xlsx"), true); }
    void popMenuDOC_Click() { exportCube(ExportBase, QStringLiteral("doc"), false); }
    void popMenuHTML_Click() { exportCube(ExportBase, QStringLiteral("html"), false); }

    void exportCube(const QString& baseName, const QString& extension, bool askForPath);
    void saveLayout();
    void loadLayout();

    pivot::View* CubeX = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdTransposition = nullptr;
    QPushButton* cmdTotals = nullptr;
    QPushButton* cmdExit = nullptr;
    QMenu* popMenuX = nullptr;
    QAction* popMenuXLS = nullptr;
    QAction* popMenuDOC = nullptr;
    QAction* popMenuHTML = nullptr;

    // The number drawn for an export's name, 0 to 999 (tests set their own).
    std::function<int()> drawNumber;
    // Where the export pops its menu (tests read it instead of popping).
    std::function<void(const QPoint& globalPos)> popupMenu;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* frame();
    bool writeExport(const QString& path, const QString& extension);

    AppState& app_;
    frmFakeMenuForm* holder_;
};
