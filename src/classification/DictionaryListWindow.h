#pragma once

#include "widgets/DictionaryParts.h"

#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class QPushButton;
class QTreeWidget;
struct AppState;

// The list window of a dictionary: what the window puts above it, the report-style list of
// keyed rows, "Dodaj" and "Edytuj" (and "Usuń " where the dictionary removes records) at the
// left and "Zamknij" alone at the right. Add and Edit open the record's dialog; a removal
// is refused while other tables name the record; closing reads the dictionary in memory
// again where other windows look it up. Each dictionary states its names, columns and
// texts in a Shape, makes what stands above the list, and gives its rows, checks and
// dialog.
class DictionaryListWindow : public QDialog {
    Q_OBJECT
public:
    // Where the window stands when it opens.
    enum class Placement { ScreensMiddle, OwnersMiddle };

    // The order of the list's rows.
    enum class Sorting {
        // As the query gives them (and as the dialog leaves them).
        AsRead,
        // By the first column after every fill.
        EachFill,
        // As read until the first record added; by the first column from then on, at every fill.
        FromTheFirstAdd,
    };

    // The "Usuń " of a dictionary whose records other tables may name; a window without the
    // texts has no such button.
    struct Removal {
        QString cannotRemove;
        QString confirm;
    };

    // What closing reads again of the dictionaries in memory, which the other windows look
    // up and see the edits in only after that.
    struct Reload {
        enum When { Never, OnceADialogOpened, OnEveryClose } when = Never;
        QString dictionary = {};
        // The procedure its errors are reported under.
        const char* procedure = nullptr;
    };

    struct Shape {
        const char* objectName;
        // The module its errors are reported under.
        const char* module;
        QString caption;
        Placement placement;
        const char* listName;
        // The letter before the id in each row's key.
        QString keyLetter;
        QStringList headers;
        // The first column's width in twips.
        int firstColumnTwips;
        // The column of free text that takes what the others leave of the list's width.
        int elasticColumn;
        QSize sizeTwips;
        QString editCaption = QStringLiteral("&Edytuj");
        dictionary::EnterKey enter = dictionary::EnterKey::DefaultButton;
        Removal removal = {};
        // Whether the edited row is selected again once the list is read again.
        bool selectsEditedRowAgain = false;
        Sorting sorting = Sorting::AsRead;
        Reload reload = {};
    };

    struct Row {
        std::int32_t id;
        QStringList texts;
        // Shown in grey, with the tag -1.
        bool withdrawn = false;
    };

    // Centres the window and fills its list.
    void Form_Load();

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdRemove_Click();
    void cmdClose_Click();

    // Every way of closing ends here.
    void done(int result) override;

    // Whether a dialog was opened from the window since it loaded.
    bool dialogOpened() const { return dialogOpened_; }
    // Called by the dialog once it added its row to the list, which is then sorted as the
    // dictionary's rule says.
    void rowAdded();

    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    // Null where the dictionary removes nothing.
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    DictionaryListWindow(AppState& app, QWidget* parent, const Shape& shape);

    // Makes the list, the buttons and the column under `above`; the window makes what stands
    // above first, so that Tab reaches it before the list.
    void build(std::initializer_list<dictionary::AboveList> above);
    QTreeWidget* list() const { return list_; }
    // The module its errors are reported under.
    const char* module() const { return shape_.module; }

    enum class Fill {
        // The rows are added after those the list holds; callers empty it first where needed.
        Appending,
        // The list is emptied once the rows are read, and keeps its rows when the read fails.
        ReplacingOnceRead,
    };
    // Fills the list with what `read` gives, under the window's module and `procedure`.
    void fillList(const char* procedure, const std::function<std::vector<Row>()>& read, Fill fill = Fill::Appending);
    // The find button: from the selected row on, then once more from the top.
    void searchList(const QString& text, bool wholeText, bool matchCase);

    // What Form_Load fills once the window is centred.
    virtual void loadList() = 0;
    // Whether Add or Edit may open the dialog; each may tell the user why not.
    virtual bool mayAdd() { return true; }
    virtual bool mayEdit() { return true; }
    // Opens the record's dialog; 0 for a new record.
    virtual void openEditor(std::int32_t id) = 0;
    // What the list does once the dialog has closed, however it closed; nothing where the
    // dialog writes its own row.
    virtual void dialogClosed() {}
    // Asked only where the dictionary removes records.
    virtual std::int64_t countUses(std::int32_t) { return 0; }
    virtual bool removeRecord(std::int32_t) { return false; }

    AppState& app_;

private:
    void reloadDictionary();

    Shape shape_;
    QTreeWidget* list_ = nullptr;
    bool dialogOpened_ = false;
    bool sorted_ = false;
};
