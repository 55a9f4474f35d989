#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

class QLineEdit;
class QPushButton;
class QTabBar;
class QTreeWidget;
struct AppState;

// What the two lists of paragrafy share: the side tabs above, a find over the list where the
// window asks for one, the list of symbol and text, "Dodaj" and "Edyduj" at the left and
// "Zamknij" alone at the right, and the dictionary reloaded on closing. After the first
// paragraph added the list keeps itself sorted by its first column, also when a tab fills it
// again. Each window states its names, texts, rows and dialog.
class ParagraphListWindow : public QDialog {
    Q_OBJECT
public:
    struct Shape {
        const char* objectName;
        // The module its errors are reported under.
        const char* module;
        QString caption;
        QString firstTab;
        QString secondTab;
        bool withSearch;
        int heightTwips;
        // The dictionary read again on closing.
        QString dictionary;
        // Whether closing reloads it only once a dialog was opened from the window.
        bool reloadsOnlyWhenOpened;
    };

    struct Row {
        std::int32_t id;
        QString symbol;
        QString text;
    };

    void Form_Load();
    void populateLists();

    void Tab_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void lstParagraphs_DblClick();
    void cmdClose_Click();

    // Every way of closing ends here.
    void done(int result) override;

    // The side shown: 0 the first tab's, -1 the second's.
    std::int16_t side() const { return side_; }
    void keepSorted();

    QTabBar* tab = nullptr;
    QTreeWidget* lstParagraphs = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    ParagraphListWindow(AppState& app, QWidget* parent, const Shape& shape);

    // The window's find box and its button; null where the window has none.
    QLineEdit* searchBox() const { return txtSearch_; }
    QPushButton* searchButton() const { return cmdSearch_; }
    void searchList();
    bool dialogOpened() const { return opened_; }

    virtual std::vector<Row> readRows(bool secondSide) = 0;
    // Opens the paragraph's dialog; 0 for a new one.
    virtual void openEditor(std::int32_t id, std::int16_t side) = 0;

    AppState& app_;

private:
    void Form_Unload();

    Shape shape_;
    QLineEdit* txtSearch_ = nullptr;
    QPushButton* cmdSearch_ = nullptr;
    std::int16_t side_ = 0;
    bool opened_ = false;
    bool sorted_ = false;
};
