#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct AppState;

// The działy of the year's classification table (tableFunctions at the moment the window
// opens): listed with their withdrawn ones in grey, added and edited through
// frmEditFunction. A modal window of its own, outside the main window's child area.
class frmFunctions : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Działy");

    // The main window's command "Działy": shows the window modally and returns when it
    // has closed.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    explicit frmFunctions(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void populateList();

    void cmdAdd_Click();
    void cmdEdit_Click();
    void lstFunctions_DblClick();
    void cmdClose_Click();

    // Every way of closing ends here: the dictionary is reloaded when the dialog was opened.
    void done(int result) override;

    bool dialogOpened() const { return dialogOpened_; }
    AppState& app() const { return app_; }

    QTreeWidget* lstFunctions = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void Form_QueryUnload();

    AppState& app_;
    bool dialogOpened_ = false;
};
