/*
 * Runs a dictionary's list window from a Shape of names, texts and rules, while derived classes
 * supply the rows and the edit dialog. A derived class calls build() once to create the list and
 * buttons, and only then may Form_Load() place the window and call loadList(), which can fill the
 * list through fillList(). Add and Edit pass the mayAdd() or mayEdit() check, open the editor and
 * then call dialogClosed(). They also set dialogOpened_, which done() reads to decide whether the
 * dictionary in memory must be read again.
 */
#include "classification/DictionaryListWindow.h"

#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "library/modLibrary.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/DialogParts.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"

#include <QPushButton>
#include <QTreeWidget>

// The Shape is copied, but its const char* members are copied as pointers only, so they must
// outlive the window, as string literals do. The AppState is held by reference and must outlive it
// too.
DictionaryListWindow::DictionaryListWindow(AppState& app, QWidget* parent, const Shape& shape)
    : QDialog(parent, dictionary::fixedDialogFlags()), app_(app), shape_(shape)
{
    dictionary::setUpDialog(this, shape.objectName, shape.caption);
}

void DictionaryListWindow::build(std::initializer_list<dictionary::AboveList> above)
{
    list_ = dictionary::makeReportList(this, shape_.listName, shape_.headers);
    lists::fitColumns(list_, {shape_.firstColumnTwips}, shape_.elasticColumn);
    // A double click takes the same path as the Edit button, so mayEdit() guards both.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { cmdEdit_Click(); });

    auto button = [this](const char* name, const QString& caption) {
        return dictionary::makeButton(this, name, caption, shape_.enter);
    };
    cmdAdd = button("cmdAdd", QStringLiteral("&Dodaj"));
    cmdEdit = button("cmdEdit", shape_.editCaption);
    // Without a confirmation text cmdRemove stays null, and the connection and layout below test
    // for that.
    if (!shape_.removal.confirm.isEmpty())
        cmdRemove = button("cmdRemove", QStringLiteral("Usuń "));
    cmdClose = button("cmdClose", QStringLiteral("&Zamknij"));
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    if (cmdRemove)
        connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    if (cmdRemove)
        dictionary::layOutListWindow(this, above, list_, {cmdAdd, cmdEdit, cmdRemove}, cmdClose);
    else
        dictionary::layOutListWindow(this, above, list_, {cmdAdd, cmdEdit}, cmdClose);
    setFixedSize(twips(shape_.sizeTwips.width()), twips(shape_.sizeTwips.height()));
}

void DictionaryListWindow::Form_Load()
{
    errortrap::Procedure proc(shape_.module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] {
            if (shape_.placement == Placement::ScreensMiddle)
                dialogs::centreOnScreen(this);
            else
                modLibrary::centerForm(this);
        });
        proc.step(20, [&] { loadList(); });
    });
}

void DictionaryListWindow::fillList(const char* procedure, const std::function<std::vector<Row>()>& read, Fill fill)
{
    errortrap::Procedure proc(shape_.module, procedure);
    proc.run([&] {
        std::vector<Row> rows;
        // The rows are collected before the list is touched, so a failed read adds nothing and
        // clears nothing.
        if (!proc.step(10, [&] { rows = read(); }))
            return;
        if (fill == Fill::ReplacingOnceRead)
            list_->clear();
        for (const Row& r : rows) {
            proc.step(20, [&] {
                // The key joins the letter and the id, so letter "K" and id 12 give "K12".
                // cmdEdit_Click uses it to find the row again after a refill.
                QTreeWidgetItem* row = dictionary::addRow(list_, shape_.keyLetter + QString::number(r.id));
                for (int column = 0; column < r.texts.size(); ++column)
                    row->setText(column, r.texts[column]);
                if (r.withdrawn) {
                    dictionary::setTag(row, -1);
                    dictionary::setRowWithdrawn(row, true);
                }
            });
        }
        // sorted_ carries the FromTheFirstAdd rule over to later fills; under AsRead it stays
        // false, since rowAdded() returns before setting it.
        if (shape_.sorting == Sorting::EachFill || sorted_)
            proc.step(30, [&] { dictionary::sortByFirstColumn(list_); });
    });
}

void DictionaryListWindow::rowAdded()
{
    if (shape_.sorting == Sorting::AsRead)
        return;
    sorted_ = true;
    dictionary::sortByFirstColumn(list_);
}

void DictionaryListWindow::searchList(const QString& text, bool wholeText, bool matchCase)
{
    errortrap::Procedure proc(shape_.module, "Sub cmdSearch_Click");
    proc.run([&] { proc.step(10, [&] { dictionary::searchList(list_, text, wholeText, matchCase); }); });
}

void DictionaryListWindow::cmdAdd_Click()
{
    errortrap::Procedure proc(shape_.module, "Sub cmdAdd_Click");
    proc.run([&] {
        if (!mayAdd())
            return;
        // Set before the editor opens and never reset, so a cancelled dialog also counts as opened
        // when the window closes.
        dialogOpened_ = true;
        proc.step(10, [&] { openEditor(0); });
        proc.step(20, [&] { dialogClosed(); });
    });
}

void DictionaryListWindow::cmdEdit_Click()
{
    errortrap::Procedure proc(shape_.module, "Sub cmdEdit_Click");
    proc.run([&] {
        const QTreeWidgetItem* row = dictionary::selectedRow(list_);
        if (!row || !mayEdit())
            return;
        // The key is copied now because dialogClosed() may refill the list and delete this item;
        // after that the row pointer must not be used.
        const QString key = dictionary::keyOf(row);
        dialogOpened_ = true;
        proc.step(10, [&] { openEditor(dictionary::idOf(row)); });
        proc.step(20, [&] { dialogClosed(); });
        if (!shape_.selectsEditedRowAgain)
            return;
        proc.step(30, [&] {
            // The row may be gone after the refill, and then nothing is selected.
            if (QTreeWidgetItem* again = dictionary::rowByKey(list_, key))
                dictionary::selectRow(again);
        });
    });
}

void DictionaryListWindow::cmdRemove_Click()
{
    errortrap::Procedure proc(shape_.module, "Sub cmdRemove_Click");
    proc.run([&] {
        // The two hooks are passed as callbacks: countUses() for the uses of the selected id and
        // removeRecord() for the deletion itself. A window with a remove button must override
        // both, as the defaults report no uses and remove nothing.
        dictionary::removeSelectedRow(
            proc, list_, shape_.removal.cannotRemove, shape_.removal.confirm,
            [&](std::int32_t id) { return countUses(id); }, [&](std::int32_t id) { return removeRecord(id); });
    });
}

void DictionaryListWindow::cmdClose_Click()
{
    // QDialog::reject() calls done(), so this button and the Escape key both reach the reload
    // there.
    reject();
}

void DictionaryListWindow::done(int result)
{
    // The reload comes before QDialog::done(), which hides the window and ends exec(), so code
    // waiting for the window continues after the reload was attempted.
    if (shape_.reload.when == Reload::OnEveryClose || (shape_.reload.when == Reload::OnceADialogOpened && dialogOpened_))
        reloadDictionary();
    QDialog::done(result);
}

// Reached only when the Shape asks for a reload; such a Shape must also name the dictionary and
// the procedure, which is null by default.
void DictionaryListWindow::reloadDictionary()
{
    errortrap::Procedure proc(shape_.module, shape_.reload.procedure);
    proc.run([&] { proc.step(10, [&] { PopulateDictionaries(app_, shape_.reload.dictionary); }); });
}
