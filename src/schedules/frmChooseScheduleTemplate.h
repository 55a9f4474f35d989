#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
struct AppState;

// "Wybierz szablon": the template to apply to the entry editor's schedules, plainly or
// spread over the rest of the year from the resolution's date.
class frmChooseScheduleTemplate : public QDialog {
    Q_OBJECT
public:
    static inline const QString NoTemplate = QStringLiteral("Proszę wybrać wzorzec");
    using Apply = std::function<void(std::int32_t templateId, bool proportional, bool allPars)>;

    // onePar: the selected paragraph only, else every paragraph of the list.
    frmChooseScheduleTemplate(AppState& app, bool onePar, Apply apply, QWidget* parent);
    void cmdOK_Click();

    QComboBox* cboTemplate = nullptr;
    QCheckBox* chkFromBillDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    bool onePar_;
    Apply apply_;
};
