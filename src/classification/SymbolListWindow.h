#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QLayout;
class QPushButton;
class QTreeWidget;
struct AppState;

// What the lists of działy and of rozdziały share: the report-style list of symbol and text
// with the withdrawn rows in grey, under what the window puts above it; "Dodaj" and "Edytuj"
// at the left and "Zamknij" alone at the right; and the dictionary reloaded on closing once
// a dialog was opened from the window, since the other windows look these up in memory and
// see the edits only after that. Each window states its names, columns, rows, checks and
// dialog.
class SymbolListWindow : public QDialog {
    Q_OBJECT
public:
    struct Shape {
        const char* objectName;
        // The module its errors are reported under.
        const char* module;
        QString caption;
        const char* listName;
        // The letter before the id in each row's key.
        QString keyLetter;
        QStringList headers;
        // The first column's width in twips.
        int firstColumnTwips;
        // The window's size in twips.
        QSize sizeTwips;
        // The dictionary read again on closing.
        QString dictionary;
        // Whether the list is sorted by its first column each time it is filled.
        bool sorts;
    };

    struct Row {
        std::int32_t id;
        QString symbol;
        QString text;
        bool disabled;
    };

    void Form_Load();

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdClose_Click();

    // Every way of closing ends here.
    void done(int result) override;

    bool dialogOpened() const { return dialogOpened_; }

    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    SymbolListWindow(AppState& app, QWidget* parent, const Shape& shape);

    // Makes the list, the buttons and the layout under `above` (nothing when null); the
    // window makes what stands above first, so that Tab reaches it before the list.
    void build(QLayout* above);
    QTreeWidget* list() const { return list_; }
    // Fills the list with what `read` gives under the window's module, as "Sub populateList".
    void fillList(const std::function<std::vector<Row>()>& read);

    // What Form_Load fills once the window is centred.
    virtual void loadList() = 0;
    virtual void listDoubleClicked() = 0;
    // Whether Add or Edit may open the dialog; each may tell the user why not.
    virtual bool mayAdd() { return true; }
    virtual bool mayEdit() { return true; }
    // Opens the record's dialog; 0 for a new record.
    virtual void openEditor(std::int32_t id) = 0;

    AppState& app_;

private:
    void Form_QueryUnload();

    Shape shape_;
    QTreeWidget* list_ = nullptr;
    bool dialogOpened_ = false;
};
