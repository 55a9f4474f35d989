#pragma once

#include <QDialog>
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
class frmSubFunctions : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Rozdziały");
    static inline const QString AllCaption = QStringLiteral("Wszystkie");

    // The main window's command "Rozdziały": shows the window modally and returns when it
    // has closed.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    explicit frmSubFunctions(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void populateList(std::int32_t funId);

    void cmbFunctions_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void lstSubFunctions_DblClick();
    void cmdSearch_Click();
    void cmdClose_Click();

    // Every way of closing ends here: the dictionary is reloaded when the dialog was opened.
    void done(int result) override;

    bool dialogOpened() const { return dialogOpened_; }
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
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void fillFunctions();
    void Form_QueryUnload();

    AppState& app_;
    bool dialogOpened_ = false;
};
