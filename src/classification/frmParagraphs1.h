#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QLineEdit;
class QPushButton;
class QTabBar;
class QTreeWidget;
struct AppState;

// The paragrafy of incomes and of outlays of the year's classification (tableParagraphs),
// one side at a time, with a find over the list; added and edited through
// frmEditParagraph. A modal window of its own, outside the main window's child area.
class frmParagraphs1 : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Paragrafy dochodów i wydatków");

    // The main window's command "Paragrafy wydatków i dochodów": shows the window modally
    // and returns when it has closed.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    explicit frmParagraphs1(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void populateLists();

    void Tab_Click();
    void cmdSearch_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void lstParagraphs_DblClick();
    void cmdClose_Click();

    // Every way of closing ends here: the dictionary is reloaded when the dialog was opened.
    void done(int result) override;

    // The side shown: 0 incomes, -1 outlays.
    std::int16_t side() const { return side_; }
    bool reloadMark() const { return reloadMark_; }
    // After the first paragraph added the list keeps itself sorted by its first column,
    // also when a tab fills it again.
    void keepSorted();

    QTabBar* tab = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QTreeWidget* lstParagraphs = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void Form_Unload();

    AppState& app_;
    std::int16_t side_ = 0;
    bool reloadMark_ = false;
    bool sorted_ = false;
};
