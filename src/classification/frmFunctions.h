#pragma once

#include "classification/DictionaryListWindow.h"

#include <QString>

class QTreeWidget;
struct AppState;

// The działy of the year's classification table (tableFunctions at the moment the window
// opens): listed with their withdrawn ones in grey, added and edited through
// frmEditFunction. A modal window of its own, outside the main window's child area.
// Closing reloads the dictionary once a dialog was opened from the window.
class frmFunctions : public DictionaryListWindow {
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
    void openEditor(std::int32_t id) override;
};
