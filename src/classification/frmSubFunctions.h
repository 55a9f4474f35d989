#pragma once

#include "classification/DictionaryListWindow.h"

#include <QString>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct AppState;

// The rozdziały of the year's classification (tableSubFunctions), of the dział chosen in
// the filter or of all działy, with a find over the list; added and edited through
// frmEditSubFunction. A modal window of its own, outside the main window's child area.
// Closing reloads the dictionary once a dialog was opened from the window.
class frmSubFunctions : public DictionaryListWindow {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Rozdziały");
    static inline const QString AllCaption = QStringLiteral("Wszystkie");

    // The main window's command "Rozdziały": shows the window modally and returns when it
    // has closed.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    explicit frmSubFunctions(AppState& app, QWidget* parent = nullptr);

    void populateList(std::int32_t funId);

    void cmbFunctions_Click();
    void lstSubFunctions_DblClick();
    void cmdSearch_Click();

    // Whether an entry of the filter is chosen, and its item data: a fun_id, or -1 for
    // "Wszystkie".
    bool functionChosen() const;
    std::int32_t chosenFunction() const;

    QComboBox* cmbFunctions = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QCheckBox* chkWholeWordOnly = nullptr;
    QCheckBox* chkCaseSensitive = nullptr;
    QTreeWidget* lstSubFunctions = nullptr;

private:
    // Filling the filter is no choice of the user's: the list stays empty until one is made.
    void loadList() override;
    bool mayAdd() override;
    bool mayEdit() override;
    void openEditor(std::int32_t id) override;
};
