#pragma once

#include "library/Dictionaries.h"
#include "platform/db/Currency.h"
#include "platform/db/JetDate.h"
#include "revenues/PrzychItems.h"
#include "widgets/KeyedList.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class MultiColumnCombo;
class QCloseEvent;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
struct AppState;

// The editor of one resolution's revenues and disbursements, a child window of the main
// window opened from the resolution list: the side's paragraphs with their amounts and
// amounts after changes, the paragraph chooser and the amount box whose amount is added to
// the paragraph's row, and the way back to the list. There is at most one; showForm for
// another resolution fills it anew.
class frmPrzych : public QWidget {
    Q_OBJECT
public:
    static inline const QString BadParagraph = QStringLiteral("Wybrany paragraf jest nieprawidłowy");
    static inline const QString EnterParagraph = QStringLiteral("Proszę wpisać właściwy paragraf");
    static inline const QString ChooseParagraph = QStringLiteral("Wpisz lub wybierz paragraf");
    // The refusals above when the dictionary holds no paragraph of the side shown.
    static QString noParagraphsOf(std::int16_t side);
    static inline const QString DeleteQuestion = QStringLiteral("Czy na pewno usunąć ten wpis?");
    static inline const QString RangeMessage =
        QStringLiteral("Wprowadzona kwota wykracza poza dopuszczalny zakres. Zmień kwotę i zatwierdź ponownie.");
    static inline const QString SumRangeMessage = QStringLiteral(
        "Kwota paragrafu po dodaniu wpisanej kwoty wykroczyłaby poza dopuszczalny zakres. Wpis nie został zmieniony.");

    // The only way in (the main window's app.windows.showPrzych).
    static frmPrzych* showForm(AppState& app, QMdiArea* mdi, std::int32_t billId, JetDate billDate,
                               const QString& billNumber);
    static frmPrzych* instance(QMdiArea* mdi);

    explicit frmPrzych(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void refreshList();
    void populateCombo();
    // False when nothing was stored (the sum out of range, a failed write).
    bool InsertItem(const paragraphPrzychRecord& paragraph, Currency amount);

    void Tab_Click();
    void cboParagraphs_KeyDown(int key, Qt::KeyboardModifiers shift);
    void cboParagraphs_LostFocus();
    void txtValue_own_GotFocus();
    void txtValue_own_LostFocus();
    void cmdAdd_Click();
    void lst_KeyDown(int key);
    void cmdBackToBills_Click();
    void cmdClose_Click();

    static QString keyOf(const QTreeWidgetItem* row);
    QTreeWidgetItem* rowByKey(const QString& key) const;

    std::int32_t billId = 0;
    JetDate billDate;
    QString billNumber;
    std::int16_t side = 0;  // 0 revenues, -1 disbursements
    paragraphPrzychRecord currentParagraph;

    QTabBar* Tab = nullptr;
    QTreeWidget* lst = nullptr;
    MultiColumnCombo* cboParagraphs = nullptr;
    QLineEdit* txtValue_own = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdBackToBills = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QString refusal(const QString& usual) const;
    // The resolution, side, caption, list and chooser of one opening.
    void open(std::int32_t id, JetDate date, const QString& number);
    void backToChooser();
    void unload();
    QWidget* frame();

    AppState& app_;
    std::unique_ptr<lists::KeyedList<przych::Row>> items_;
    bool checking_ = false;
    bool unloaded_ = false;
};
