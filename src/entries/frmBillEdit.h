#pragma once

#include "entries/EntryList.h"
#include "entries/PositionChooser.h"
#include "platform/db/Currency.h"
#include "platform/db/JetDate.h"
#include "schedules/ScheduleCaller.h"
#include "widgets/KeyedList.h"
#include "widgets/frmFakeMenuForm.h"

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

class AmountBox;
class AmountPanel;
class BreakdownPanel;
class SchedulePanel;
class QCheckBox;
class QColor;
class QComboBox;
class MultiColumnCombo;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
struct AppState;

// The editor of one side (incomes or outlays) of one resolution, a maximised child window of
// the main window opened from the resolution list: the grouped entry list on the left, the
// entry panel with the classification choosers, the suffix and the three amounts below it,
// and the way back to the list. There is one at a time; showForm for another resolution
// closes it and opens it afresh.
class frmBillEdit : public QWidget, public RunMenuTarget, public ScheduleCaller {
    Q_OBJECT
public:
    static inline const QString& ChooseAllMessage = entries::PositionChooser::ChooseAllMessage;
    static inline const QString& SufixMessage = entries::PositionChooser::SufixMessage;
    static inline const QString& BadFunction = entries::PositionChooser::BadFunction;
    static inline const QString& BadSubFunction = entries::PositionChooser::BadSubFunction;
    static inline const QString& BadParagraph = entries::PositionChooser::BadParagraph;
    static inline const QString NegativeQuestion =
        QStringLiteral("Kwota po zmianach ma ujemną wartość, czy akceptujesz mimo to?");
    static inline const QString DeleteQuestion = QStringLiteral("Czy na pewno chcesz usunąc ten paragraf?");
    static inline const QString RangeMessage = QStringLiteral(
        "Wprowadzona kwota wykracza poza dopuszczalny zakres. Zmień kwoty i zatwierdź ponownie.");

    // The only way in (the main window's app.windows.showBillEdit).
    static frmBillEdit* showForm(AppState& app, QMdiArea* mdi, std::int32_t billId, JetDate billDate,
                                 bool outlays, const QString& billNumber);
    static frmBillEdit* instance(QMdiArea* mdi);

    frmBillEdit(AppState& app, std::int32_t billId, JetDate billDate, bool outlays, const QString& billNumber,
                QWidget* parent = nullptr);
    ~frmBillEdit() override;

    void Form_Load();
    void initializeTab();
    void tbTab_Click();
    void populateCombo();
    void populateList();

    void cmdAdd_Click();
    void lstEntries_ItemClick();
    void lstEntries_DblClick();
    void DeleteSelected(bool confirm);
    void cboFunctions_LostFocus();
    void cboSubFunctions_LostFocus();
    void cboParagraphs_LostFocus();
    void cmdBackToBills_Click();
    void c_Click();

    // The list as the other panels read it.
    QTreeWidgetItem* rowByKey(const QString& key) const;
    static QString keyOf(const QTreeWidgetItem* row);
    static std::int32_t tagOf(const QTreeWidgetItem* row);
    // The figures behind a row's texts (the list's working values).
    static Currency amountOf(const QTreeWidgetItem* row, int column);
    const entries::EntryList& entryList() const { return *list_; }

    // The split views: the per-paragraf sums, the caches and the lists of the task and unit
    // panels, and the completeness colours of the paragraf rows in the views that split.
    void refreshParSumsRst(const QString& view);
    void refreshTaskRst();
    void refreshUnitRst();
    void showTasksInPar();
    void showUnitsInPar();
    void cmdInsertTask_Click();
    void cmdInsertUnit_Click();
    void uncolorPar();
    void ColorPar();
    // The colour of a paragraf row's cells "Paragraf" to "Kwota po zmianach".
    static void paintParRow(QTreeWidgetItem* row, const QColor& colour);
    int helpContext() const { return helpContext_; }

    // The schedule of the selected paragraf row (view "H").
    void populateScheduleList();
    void InsertScheduelItem(std::int16_t day, std::int16_t month, std::int16_t year, float share) override;
    void deleteCurrentSchedule() override;
    int generatorHelpContext() const override { return 1200; }
    void runMenu(const QString& which) override;
    QString viewKey() const;

    std::int32_t billId = 0;
    JetDate billDate;
    std::int16_t outlays = 0;
    QString billNumber;
    QWidget* nextAfterParagraph = nullptr;
    bool editMode = false;
    std::array<Currency, 3> selParAmounts{};
    std::array<Currency, 3> selParRemainder{};
    std::array<Currency, 3> selRowAmounts{};
    // The deletion leaves the task and the unit breakdown behind the database; each is
    // reopened, and its mark cleared, at its own next refresh.
    struct {
        bool tasks = false;
        bool units = false;
    } reopenBreakdownRst;

    QTabBar* tbTab = nullptr;
    QTreeWidget* lstEntries = nullptr;
    QFrame* fraDataEntry = nullptr;
    QFrame* fraEditTasks = nullptr;
    QFrame* fraUnitsEntry = nullptr;
    QFrame* fraTasks = nullptr;
    QFrame* fraUnits = nullptr;
    QFrame* fraSchedule = nullptr;
    QFrame* fraInsertSchedule = nullptr;
    QFrame* fraBlocker = nullptr;
    QPushButton* cmdGetScheduleFromTemplate = nullptr;
    MultiColumnCombo* cboFunctions = nullptr;
    MultiColumnCombo* cboSubFunctions = nullptr;
    MultiColumnCombo* cboParagraphs = nullptr;
    QLineEdit* txtSufix = nullptr;
    QLabel* lblSufix = nullptr;
    // The amount boxes by panel: 0 entries, 1 tasks, 2 units.
    std::array<AmountPanel*, 3> values{};
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdInsertTask = nullptr;
    QPushButton* cmdInsertUnit = nullptr;
    QPushButton* cmdBackToBills = nullptr;
    QPushButton* c = nullptr;
    BreakdownPanel* tasks = nullptr;
    BreakdownPanel* units = nullptr;
    SchedulePanel* schedule = nullptr;
    QTreeWidget* lstTasks = nullptr;
    QTreeWidget* lstUnits = nullptr;
    QComboBox* cboTasks = nullptr;
    QComboBox* cboUnits = nullptr;
    QCheckBox* chkShawAllTasks = nullptr;
    QCheckBox* chkShawAllUnits = nullptr;
    QPushButton* cmdAddTask = nullptr;
    QPushButton* cmdEditUnits = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class BreakdownPanel;
    friend class SchedulePanel;
    void buildSchedule();
    void buildControls();
    void buildBreakdown();
    void connectChoosers();
    QFrame* makePanel(const char* name, int index, const QString& firstCaption, QPushButton*& confirm,
                      const char* confirmName);
    void selectRow(QTreeWidgetItem* row);
    QTreeWidgetItem* selectedRow() const;
    // False when nothing was stored (a figure out of range, a failed store).
    bool insertEntry(const entries::Position& p, const EntryAmounts& amounts);
    void unload();
    QWidget* frame();

    AppState& app_;
    std::unique_ptr<entries::EntryList> list_;
    std::unique_ptr<lists::KeyedList<entries::EntryRow>> items_;
    int helpContext_ = 900;
    bool unloaded_ = false;
    std::unique_ptr<entries::PositionChooser> chooser_;
};
