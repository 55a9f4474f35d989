#pragma once

#include "platform/db/JetDate.h"

#include <QString>
#include <QWidget>
#include <cstdint>

class QComboBox;
class QLabel;
class QMdiArea;
class QPushButton;
struct AppState;

// Asks, before the unit entry window opens on a resolution, whether the amounts about to be
// given to the units are already on the resolution's paragraphs (mode 0) or are to be added
// to them (mode 2). A child window of the main window, not modal; one at a time, a second
// opening takes the new resolution.
class frmUnitEntryOptions : public QWidget {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Opcje wprowadzania wg jednostek");
    static inline const QString Question = QStringLiteral(
        "Czy kwoty, które zamierzasz przypisać poszczególnym jednostkom są już w zapisane w paragrafach?");
    static inline const QString AnswerYes = QStringLiteral("Tak");
    static inline const QString AnswerNo =
        QStringLiteral("Nie, kwoty wprowadzanych dla jednostek będą dopisywane do paragrafów");

    // The resolution list's command "units" (app.windows.showUnitEntryOptions).
    static frmUnitEntryOptions* showForm(AppState& app, QMdiArea* mdi, std::int32_t billId, JetDate billDate,
                                         const QString& billNumber);
    static frmUnitEntryOptions* instance(QMdiArea* mdi);

    frmUnitEntryOptions(AppState& app, QMdiArea* mdi, QWidget* parent = nullptr);

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    std::int32_t billId = 0;
    JetDate billDate;
    QString billNumber;

    QLabel* lbl = nullptr;
    QComboBox* cboAnswer = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void unload();
    QWidget* frame();

    AppState& app_;
    QMdiArea* mdi_;
};
