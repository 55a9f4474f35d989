#pragma once

#include "resolutions/BillList.h"
#include "widgets/frmFakeMenuForm.h"

#include <QString>
#include <QWidget>
#include <cstdint>

class QCloseEvent;
class QMdiArea;
class QPoint;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct AppState;

// The register of the open budget's resolutions, a child window of the main window, and
// the door to every window that works on one resolution. There is at most one; the
// per-resolution windows replace it and bring it back through showForm.
class frmBills : public QWidget, public RunMenuTarget {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Uchwały");
    static inline const QString SelectBillMessage = QStringLiteral("Zaznacz uchwałę, którą chcesz edytować");

    // Lists the budget's resolutions in the window, which is created as a child of mdi
    // when it is not loaded (a window of its own without mdi), and rebuilt in place when it
    // is; selects the resolution last opened and shows the window. The main window's
    // app.windows.showBills.
    static frmBills* showForm(AppState& app, QMdiArea* mdi, std::int32_t budId);
    // The loaded window, or nullptr.
    static frmBills* instance(QMdiArea* mdi);
    // Unloads the loaded window, if any, so that the next showForm builds a fresh one.
    static void unloadForm(QMdiArea* mdi);

    explicit frmBills(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    // The steps of showForm on this window.
    void fillList(std::int32_t budId);
    void validateButtons();
    void unload();

    void runMenu(const QString& which) override;
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdProperties_Click();
    void cmdSendToRio_Click();
    void cmdRemove_Click();
    void cmdExport_Click();
    void cmdImport_Click();
    void cmdBestia_Click();
    void cmdClose_Click();
    void lstBills_DblClick();
    void lstBills_MouseUp(Qt::MouseButton button, const QPoint& pos);

    // The list as other windows read it (columns in BillList::Column).
    QTreeWidgetItem* selectedRow() const;
    static QString keyOf(const QTreeWidgetItem* row);
    QTreeWidgetItem* rowByKey(const QString& key) const;
    const QString& lastBillKey() const { return lastBillKey_; }
    std::int32_t budgetId() const { return budId_; }

    QTreeWidget* lstBills = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdSendToRio = nullptr;
    QPushButton* cmdBestia = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QTreeWidgetItem* addListRow(const BillList::Row& row);
    void setListRow(QTreeWidgetItem* item, const BillList::Row& row);
    static BillList::Row rowData(const QTreeWidgetItem* item);
    void popupBillMenu(const QPoint& globalPos);
    // The resolution of the selected row, or 0 when the row is none.
    std::int32_t selectedBillId() const;
    QWidget* frame();
    // Where the last list of the main window stood, or the area's middle for the first.
    void placeWindow();

    AppState& app_;
    std::int32_t budId_ = 0;
    QString lastBillKey_;
};
