#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QPushButton;
class QTabBar;
class QTreeWidget;
struct AppState;

// The dictionary of paragraph groups of one side at a time. Groups are added and renamed
// through frmEditGroup, never deleted; closing reloads the in-memory groups every time,
// so that the reports see the current names.
class frmParGroups : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Grupy paragrafów");

    // The main window's command "Grupy paragrafów" and the grouping window's "Grupy":
    // modal, always on the incomes tab, discarded on closing.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    explicit frmParGroups(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void Tab_Click();
    void populateList();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void lstGroups_DblClick();
    void cmdClose_Click();
    void Form_Unload();

    // 0 incomes, -1 outlays.
    std::int16_t side() const { return side_; }
    AppState& app() const { return app_; }

    QTabBar* Tab = nullptr;
    QTreeWidget* lstGroups = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdClose = nullptr;

    void done(int result) override;

private:
    AppState& app_;
    std::int16_t side_ = 0;
};
