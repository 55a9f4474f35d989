#pragma once

#include "schedules/ScheduleCaller.h"
#include "schedules/TemplateQueries.h"
#include "widgets/frmFakeMenuForm.h"

#include <QDialog>
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
struct AppState;
class WaitPanel;

// "Nowy wzorzec": the name of a new schedule template.
class frmNewSchTemplate : public QDialog {
    Q_OBJECT
public:
    static inline const QString NoName = QStringLiteral("Wprowadź nazwę wzorca");
    frmNewSchTemplate(AppState& app, QWidget* parent);
    void cmdOK_Click();
    QLineEdit* txtName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    AppState& app_;
};

// The schedule templates: the template chooser, the paragraphs of a side coloured by whether
// their shares make the whole, the chosen paragraphs' rows and their editing, which applies
// to every selected paragraph at once.
class frmScheduleTemplates : public QWidget, public RunMenuTarget, public ScheduleCaller {
    Q_OBJECT
public:
    static inline const QString ChooseTemplate = QStringLiteral("Wybierz wzorzec");
    static inline const QString BadValue = QStringLiteral("Wprowadzono niepoprawną wartość");
    static inline const QString NoDay = QStringLiteral("Wprowadź dzień");
    static inline const QString NoMonth = QStringLiteral("Wprowadź miesiąc");
    static inline const QString NoPercent = QStringLiteral("Wprowadź procent wykonania");
    static inline const QString DeleteQuestion = QStringLiteral("Czy usunąć ten wpis?");
    static inline const QString MultipleQuestion = QStringLiteral(
        "Zaznaczone paragrafy mają inne harmonogramy. Ta czynność spowoduje usunięcie dotychczasowych wpisów. "
        "\r\nCzy chcesz kontynuować?");
    static inline const QString Multiple = QStringLiteral("Wielokrotny wybór");

    static inline const QString SuggestQuestion = QStringLiteral(
        "Czynność ta spowoduje, usunięcię wszystkich wartości w tym wzorcu i zaproponowanie nowych, \r\n"
        "na podstawie wykonania. Czy chcesz kontynuować?");

    // The wait panel is the main window's; without one the fill shows none.
    static frmScheduleTemplates* showForm(AppState& app, QMdiArea* mdi, WaitPanel* panel = nullptr);
    frmScheduleTemplates(AppState& app, QWidget* parent = nullptr, WaitPanel* panel = nullptr);

    void populateCombo();
    void populateList();
    void RefreshRec();
    void ColorPar();
    void cboTemplate_Click();
    void Tab_Click();
    void chkShowUsedParsOnly_Click();
    void lstParagraphs_ItemClick();
    void refreShscheduleList(QTreeWidgetItem* item, bool checkSelection);
    void cmdAdd_Click();
    void cmdAddSchedule_Click();
    bool txtDay_LostFocus();
    bool txtMonth_LostFocus();
    bool txtPercent_LostFocus();
    void lstSchedule_ItemClick();
    void lstSchedule_KeyDown(int key);
    void cmdSuggest_Click();
    void Suggest();

    void runMenu(const QString& which) override;
    void InsertScheduelItem(std::int16_t dayX, std::int16_t monthX, std::int16_t yearX, float percentX) override;
    int generatorHelpContext() const override { return 2800; }

    bool templateChosen() const;
    std::int32_t templateId() const;
    QStringList selectedPars() const;
    bool multipleChoice() const;

    std::int16_t outlayFlag = 0;
    QComboBox* cboTemplate = nullptr;
    QPushButton* cmdAdd = nullptr;
    QTabBar* tab = nullptr;
    QTreeWidget* lstParagraphs = nullptr;
    QCheckBox* chkShowUsedParsOnly = nullptr;
    QTreeWidget* lstSchedule = nullptr;
    QLineEdit* txtDay = nullptr;
    QLineEdit* txtMonth = nullptr;
    QLineEdit* txtPercent = nullptr;
    QPushButton* cmdAddSchedule = nullptr;
    QPushButton* cmdSuggest = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void twoColumns();
    void recolourSelected();
    void popupMenu(const QPoint& globalPos);

    AppState& app_;
    WaitPanel* panel_;
    std::vector<schedules::TemplateRow> templateRows_;
    bool checking_ = false;
};
