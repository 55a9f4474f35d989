#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class ScheduleCaller;

// "Automatyczne generowanie harmonogramu": equal shares on one day of every 1st, 2nd, 3rd,
// 4th or 6th month, handed one by one to the window that opened it.
class frmGenerateSchedule : public QDialog {
    Q_OBJECT
public:
    static inline const QString BadDay = QStringLiteral("Wprowadzono niepoprawną wartość");

    frmGenerateSchedule(ScheduleCaller& caller, QWidget* parent);

    void cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* txtDay = nullptr;
    QComboBox* cboMonthChoice = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    ScheduleCaller& caller_;
};
