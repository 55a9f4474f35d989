#pragma once

#include "entries/Breakdown.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class frmBillEdit;

// One split view of the entry editor: by tasks ("Z": lstTasks, cboTasks, the task panel)
// or by subordinate units ("J": lstUnits, cboUnits, the unit panel). It draws the selected
// paragraf's split with its total and difference, proposes the remainder in the panel,
// writes the panel's amounts for the chosen task or unit, and loads or removes a row of the
// list. Its caches (taskRst or recUnits, and the per-position sums) are kept in step with
// every write, so that a click on a paragraf row reads nothing.
//
// The panel has its own edit mode: only a double click on a row of its list makes its OK
// replace the stored amounts; a double click in the entry list never does.
class BreakdownPanel : public QObject {
    Q_OBJECT
public:
    static inline const QString DeleteQuestion = QStringLiteral("Czy na pewno chcesz usunąć ten wpis?");

    BreakdownPanel(frmBillEdit& form, entries::BreakdownKind kind, QFrame* listFrame, QFrame* inputFrame,
                   QPushButton* confirm);

    entries::BreakdownKind kind() const { return kind_; }
    QString viewKey() const;

    void populateCombo();     // populateTaskCombo / populateUnitCombo
    void refreshParSums();    // refreshParSumsRst
    void refreshRst();        // refreshTaskRst / refreshUnitRst
    void showInPar();         // showTasksInPar / showUnitsInPar
    void clearList();
    void cbo_Click();         // cboTasks_Click / cboUnits_Click
    void cmdDictionary_Click();  // cmdAddTask_Click / cmdEditUnits_Click
    void cmdInsert_Click();   // cmdInsertTask_Click / cmdInsertUnit_Click
    void lst_DblClick();
    void lst_KeyDown(int key);
    // A click on another entry row ends an edit loaded by a double click.
    void endEdit();

    // The colour of a paragraf row after a write: from the cache, as the view would give it.
    void recolour(QTreeWidgetItem* parRow, const entries::ParKey& p);

    QTreeWidget* list = nullptr;
    QCheckBox* showAll = nullptr;
    QComboBox* chooser = nullptr;
    QPushButton* dictionary = nullptr;
    QPushButton* confirm = nullptr;

    entries::BreakdownCache cache;
    entries::ParSums sums;
    // What the view's colouring paints from, read with the sums when the view is entered
    // (the colouring of a single row after a write goes by the cache).
    QHash<QString, Currency> colours;
    bool editMode = false;
    // A row loaded whose task or unit the chooser does not offer (a unit whose years no
    // longer name the budget year): OK writes to it, and to no other.
    struct Outside {
        std::int32_t id = 0;
        QString name;
    };
    std::optional<Outside> outside;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    enum class Outcome { Written, Refused, OutOfRange };
    Outcome insert(const entries::ParKey& p, std::int32_t id, const QString& name);
    bool& stale();
    int index() const { return kind_ == entries::BreakdownKind::Tasks ? 1 : 2; }
    void clearOutside();
    // The chooser's item of an id from item 1 on, -1 when not listed.
    int itemOf(std::int32_t id) const;
    void selectItem(int item);

    frmBillEdit& form_;
    entries::BreakdownKind kind_;
};
