#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QPushButton;
class QTabBar;
class QTreeWidget;
struct AppState;

// The paragrafy of revenues and of disbursements (paragraphsPrzych, one table for every
// budget year), one side at a time; added and edited through frmEditParagraph2. A modal
// window of its own, outside the main window's child area.
class frmParagraphs2 : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Paragrafy przychodów i rozchodów");

    // The main window's command "Paragrafy przychodów i rozchodów": shows the window
    // modally and returns when it has closed.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    explicit frmParagraphs2(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void populateLists();

    void Tab_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void lstParagraphs_DblClick();
    void cmdClose_Click();

    // Every way of closing ends here, and every close reloads the dictionary.
    void done(int result) override;

    // The side shown: 0 przychody, -1 rozchody.
    std::int16_t side() const { return side_; }
    // After the first paragraph added the list keeps itself sorted by its first column.
    void keepSorted();

    QTabBar* tab = nullptr;
    QTreeWidget* lstParagraphs = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void Form_Unload();

    AppState& app_;
    std::int16_t side_ = 0;
    bool sorted_ = false;
};
