#pragma once

#include "classification/SymbolListWindow.h"

#include <QString>

class QTreeWidget;
struct AppState;

// The działy of the year's classification table (tableFunctions at the moment the window
// opens): listed with their withdrawn ones in grey, added and edited through
// frmEditFunction. A modal window of its own, outside the main window's child area.
class frmFunctions : public SymbolListWindow {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Działy");

    // The main window's command "Działy": shows the window modally and returns when it
    // has closed.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    explicit frmFunctions(AppState& app, QWidget* parent = nullptr);

    void populateList();
    void lstFunctions_DblClick();

    AppState& app() const { return app_; }

    QTreeWidget* lstFunctions = nullptr;

private:
    void loadList() override { populateList(); }
    void listDoubleClicked() override { lstFunctions_DblClick(); }
    void openEditor(std::int32_t id) override;
};
