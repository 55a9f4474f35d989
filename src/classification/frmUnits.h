#pragma once

#include "classification/DictionaryListWindow.h"

#include <QString>
#include <cstdint>

class QTreeWidget;
class lstFunctions;
struct AppState;

// The subordinate units of the whole database, whatever their years. Add and Edit go
// through frmEditUnit and read the list again afterwards; a unit that an amount names
// cannot be removed. A header click sorts the list, and it stays sorted so when refilled.
// The list neither reads nor resets lastSavedId.
class frmUnits : public DictionaryListWindow {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Jednostki");

    // The main window's command "Jednostki podlegające" and the "..." beside the unit
    // choosers: modal, discarded on closing.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    // Loaded as it is made.
    explicit frmUnits(AppState& app, QWidget* parent = nullptr);

    void populateList();
    void lstUnits_DblClick();

    QTreeWidget* lstUnits = nullptr;
    lstFunctions* sorter = nullptr;

private:
    void loadList() override;
    void openEditor(std::int32_t id) override;
    void dialogClosed() override;
    std::int64_t countUses(std::int32_t id) override;
    bool removeRecord(std::int32_t id) override;
};
