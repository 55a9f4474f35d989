#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

class QCloseEvent;
class QMdiArea;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct AppState;

// The budget list: every budget with its year, creation date, memo and totals, from which
// a budget is opened, created, edited or removed. A child window of the main window.
class frmOpen : public QWidget {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Otwórz Budzet");

    // The main window's open command: creates the window as a child of mdi (a window of
    // its own without one), fills it and shows it.
    static frmOpen* showForm(AppState& app, QMdiArea* mdi);

    explicit frmOpen(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void populateList();
    void validateButtons();

    void cmdOpen_Click();
    void cmdNew_Click();
    void cmdRemove_Click();
    void cmdProperties_Click();
    void cmdClose_Click();
    void lstBudgets_DblClick();

    // The list as the properties dialog reads and writes it: a row's key is "B" and the
    // budget's id; columns 1 to 4 hold the stored name, year, date and memo.
    static QString keyFor(std::int32_t budgetId);
    static QString keyOf(const QTreeWidgetItem* row);
    static std::int32_t budgetIdOf(const QTreeWidgetItem* row);
    QTreeWidgetItem* selectedRow() const;
    QTreeWidgetItem* addRow(std::int32_t budgetId);
    QTreeWidgetItem* rowOf(std::int32_t budgetId) const;

    QTreeWidget* lstBudgets = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdProperties = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void closeWindow();
    // After the open budget was removed: nothing may go on showing or holding it.
    void forgetOpenBudget();

    AppState& app_;
    bool keepOpen_ = false;
};
