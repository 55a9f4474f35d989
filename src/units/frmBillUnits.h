#pragma once

#include "platform/db/Currency.h"
#include "entries/PositionChooser.h"
#include "platform/db/JetDate.h"
#include "units/UnitEntries.h"
#include "widgets/KeyedList.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

class AmountPanel;
class MultiColumnCombo;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
struct AppState;

// A resolution's amounts per subordinate unit: for the unit chosen and the side shown, the
// tree of its dział, rozdział and paragraf rows with the amount in this resolution and the
// amount after changes, and the entry panel that saves one position. In mode 0 only the unit
// rows change; in mode 2 each change is carried into the resolution's own entry as well.
// One at a time; showForm while it is open rebuilds it for the resolution given.
class frmBillUnits : public QWidget {
    Q_OBJECT
public:
    static inline const QString CaptionStart = QStringLiteral("Układ według jednostek");
    static inline const QString AddUnitEntry = QStringLiteral("[Dodaj nową...]");
    static inline const QString ChooseUnitMessage = QStringLiteral("Wybierz jednostkę");
    static inline const QString& ChooseAllMessage = entries::PositionChooser::ChooseAllMessage;
    static inline const QString& SufixMessage = entries::PositionChooser::SufixMessage;
    static inline const QString& BadFunction = entries::PositionChooser::BadFunction;
    static inline const QString& BadSubFunction = entries::PositionChooser::BadSubFunction;
    static inline const QString& BadParagraph = entries::PositionChooser::BadParagraph;
    static inline const QString NegativeQuestion =
        QStringLiteral("Wprowadzona paragraf po zmianie ma wartość ujemną. Czy chcesz kontynuować?");
    static inline const QString DeleteQuestion = QStringLiteral("Czy napewno chcesz usunąc ten paragraf?");
    static inline const QString RangeMessage = QStringLiteral(
        "Wprowadzona kwota wykracza poza dopuszczalny zakres. Zmień kwoty i zatwierdź ponownie.");

    static frmBillUnits* showForm(AppState& app, QMdiArea* mdi, std::int32_t billId, JetDate billDate,
                                  std::int16_t ent_options, const QString& billNumber);
    static frmBillUnits* instance(QMdiArea* mdi);

    frmBillUnits(AppState& app, QMdiArea* mdi, QWidget* parent = nullptr);
    ~frmBillUnits() override;

    void Form_Load();
    void populateUnitCombo();
    void populateCombo();
    void populateList();
    void Initialize_arrBillUntValues();

    void cboUnits_Click();
    void chcShowAll_Click();
    void tbTab_Click();
    void cmdEditUnits_Click();
    void cmdBackToBills_Click();
    void cmdClose_Click();

    void cboFunctions_LostFocus();
    void cboSubFunctions_LostFocus();
    void cboParagraphs_LostFocus();

    void cmdAdd_Click();
    void DeleteSelected(bool confirm);
    void lstEntries_DblClick();

    // The unit chosen (0: none), the tree as the other parts read it.
    std::int32_t unitId() const;
    QTreeWidgetItem* rowByKey(const QString& key) const;
    static QString keyOf(const QTreeWidgetItem* row);
    const units::UnitTree& tree() const { return *tree_; }
    const units::UnitAmounts& arrBillUntValues() const { return amounts_; }
    // The sub-window that holds the window in the main window (the window itself outside one).
    QWidget* frame();

    std::int32_t billId = 0;
    JetDate billDate;
    std::int16_t entryMode = 0;
    std::int16_t outlays = 0;
    QString billNumber;
    bool funRowFound = false;
    bool subRowFound = false;

    QTabBar* tbTab = nullptr;
    QComboBox* cboUnits = nullptr;
    QPushButton* cmdEditUnits = nullptr;
    QCheckBox* chcShowAll = nullptr;
    QTreeWidget* lstEntries = nullptr;
    QFrame* fraDataEntry = nullptr;
    MultiColumnCombo* cboFunctions = nullptr;
    MultiColumnCombo* cboSubFunctions = nullptr;
    MultiColumnCombo* cboParagraphs = nullptr;
    QLineEdit* txtSufix = nullptr;
    QLabel* lblSufix = nullptr;
    AmountPanel* values = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdBackToBills = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    void connectChoosers();
    // The frame no larger than the main window's area.
    void fitIntoArea();
    void selectRow(QTreeWidgetItem* row);
    QTreeWidgetItem* selectedRow() const;
    // The unit's amounts of the position stored (and in mode 2 carried into the entry) in one
    // transaction; false with nothing stored. former: what the unit's row held before.
    bool storeAmounts(const units::Position& p, const EntryAmounts& amounts, std::optional<EntryAmounts>& former);
    void insertEntry(const units::Position& p, const EntryAmounts& amounts);
    void unload();

    AppState& app_;
    QMdiArea* mdi_;
    std::unique_ptr<units::UnitTree> tree_;
    units::UnitAmounts amounts_;
    std::unique_ptr<lists::KeyedList<units::TreeRow>> items_;
    bool unloaded_ = false;
    std::unique_ptr<entries::PositionChooser> chooser_;
};
