#pragma once

#include "platform/db/Currency.h"
#include "schedules/ScheduleQueries.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class frmBillEdit;

// The entry editor's view "Harmonogram": the schedule of the selected paragraph row with its
// total and difference, the line in which one instalment is typed, the Delete key and the
// popup's commands. The list keeps no state besides its rows: it is read again after every
// write.
class SchedulePanel : public QObject {
    Q_OBJECT
public:
    static inline const QString NoDate = QStringLiteral("Wprowadź datę");
    static inline const QString NoShare = QStringLiteral("Wprowadź procentową wartość");
    static inline const QString BadDate = QStringLiteral("Wprowadzona wartość jest nieprawidłowa dla tego pola");
    static inline const QString BadShare = QStringLiteral("Wprowadzono niepoprawną wartość");
    static inline const QString BadAmount = QStringLiteral("Wprowadź prawidłową kwotę");
    static inline const QString DeleteQuestion = QStringLiteral("Czy usunąć ten wpis?");
    static inline const QString ReplaceQuestion =
        QStringLiteral("Czynność ta spowoduje zastąpienie istniejącego harmonogramu. \r\nCzy chcesz kontynuować?");

    explicit SchedulePanel(frmBillEdit& form);

    void populateScheduleList();
    void clearList();
    void InsertScheduelItem(int day, int month, float share, Currency amount = {});
    void deleteCurrentSchedule();
    void runMenu(const QString& which);
    void cmdGetScheduleFromTemplate_Click();
    void SetScheduleFromTemplate(std::int32_t templateId, bool proportional, bool allPars);

    void txtMonth_LostFocus();
    // False when the share box's text was refused.
    bool txtPercent_LostFocus();
    bool txtSchValue_LostFocus();
    void txtSchValue_Enter();
    void cmdInsertScheduleItem_Click();
    void lstSchedule_ItemClick();
    void deleteSelectedDate();  // the Delete key and the popup's "Usuń wpis"

    QTreeWidget* lstSchedule = nullptr;
    QLineEdit* txtMonth = nullptr;
    QLineEdit* txtPercent = nullptr;
    QLineEdit* txtSchValue = nullptr;
    QPushButton* cmdInsertScheduleItem = nullptr;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    std::optional<schedules::SchedulePosition> position() const;
    QTreeWidgetItem* selectedParRow() const;
    Currency paragraphAmount() const;
    QString totalShareText() const;
    void popupMenu(const QPoint& globalPos);
    void chooseTemplate(bool onePar);

    frmBillEdit& form_;
    bool checking_ = false;
};
