/*
 * Lists the number formats and edits a single one. Each row keeps its format's id as hidden item
 * data and shows the default in bold, and the handlers work from those two marks instead of
 * reading the table again. Adding and editing go through the editFormat hook and then refill the
 * list, which also reloads app_.numberFormats; deleting and choosing a default change the rows in
 * place. The editor checks its fields before saving and closes only when the format is stored.
 */
#include "reporting/frmFormats.h"

#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "reporting/ListDialog.h"
#include "reporting/UserFormats.h"
#include "widgets/DialogParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char* const Module = "frmFormats.frm";
const char* const EditModule = "frmEditFormat.frm";

// Bold is more than looks: cmdDelete_Click reads it from column 0 to recognise the default format,
// so only the default row may carry it.
void setBold(QTreeWidgetItem* item, bool bold)
{
    for (int c = 0; c < 2; ++c) {
        // The font is copied and changed, so its other attributes stay as they were.
        QFont f = item->font(c);
        f.setBold(bold);
        item->setFont(c, f);
    }
}

// Undoes the key set in populateList: "F12" loses its letter and gives 12. Text that is not a
// number would give 0, the id that means a new format.
std::int32_t idOf(const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toString().mid(1).toInt(); }

}  // namespace

void frmFormats::showForm(AppState& app, QWidget* parent)
{
    QPointer<frmFormats> dialog = new frmFormats(app, parent);
    dialog->exec();
    delete dialog.data();
}

frmFormats::frmFormats(AppState& app, QWidget* parent) : QDialog(parent, dialogs::fixedSizeFlags()), app_(app)
{
    setWindowTitle(QStringLiteral("Formaty liczb na raportach"));
    lstFormats = listdialog::makeList(this, "lstFormats", {QStringLiteral("Nazwa"), QStringLiteral("Format liczby")},
                                      {2400}, 420, 220);
    cmdAdd = listdialog::makeButton(this, "cmdAdd", "&Dodaj");
    cmdEdit = listdialog::makeButton(this, "cmdEdit", "&Edytuj");
    cmdDelete = listdialog::makeButton(this, "cmdDelete", "Usuń ");
    cmdSetDefault = listdialog::makeButton(this, "cmdSetDefault", "Ustaw jako domyślny");
    cmdExit = listdialog::makeButton(this, "cmdExit", "&Zamknij");
    listdialog::layOut(this, lstFormats, {cmdAdd, cmdEdit, cmdDelete, cmdSetDefault}, cmdExit);
    connect(cmdAdd, &QPushButton::clicked, this, &frmFormats::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmFormats::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmFormats::cmdDelete_Click);
    connect(cmdSetDefault, &QPushButton::clicked, this, &frmFormats::cmdSetDefault_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog is modal, so the call returns only after it has closed and the caller can refill
    // the list at once. The hook returns nothing; the list is therefore refilled after Cancel too.
    editFormat = [this](std::int32_t id) {
        QPointer<frmEditFormat> dialog = new frmEditFormat(app_, id, this);
        dialog->exec();
        delete dialog.data();
    };
    populateList();
    dialogs::centreOnScreen(this);
}

void frmFormats::populateList()
{
    errortrap::Procedure proc(Module, "Public Sub populateList");
    proc.run([&] {
        // Destroys all items, so a pointer obtained from selected() must not be used after this
        // method has run.
        lstFormats->clear();
        std::vector<userformats::UserFormat> rows;
        proc.step(10, [&] { rows = userformats::readFormats(*app_.dataConnection); });
        // The list and the formats in memory are filled from the same rows, so they agree after
        // each fill.
        userformats::fillNumberFormats(app_.numberFormats, rows);
        for (const auto& f : rows) {
            // Constructing the item with the list as parent also appends it.
            auto* item = new QTreeWidgetItem(lstFormats, {f.name, userformats::shownForm(f.stored)});
            item->setData(0, Qt::UserRole, QStringLiteral("F%1").arg(f.id));
            if (f.isDefault)
                setBold(item, true);
        }
    });
}

// Gives null when nothing is selected; callers test for that and do nothing.
QTreeWidgetItem* frmFormats::selected() const
{
    const auto items = lstFormats->selectedItems();
    return items.isEmpty() ? nullptr : items.front();
}

void frmFormats::cmdAdd_Click()
{
    // Id 0 opens the editor empty, for a new format.
    editFormat(0);
    populateList();
}

void frmFormats::cmdEdit_Click()
{
    QTreeWidgetItem* item = selected();
    if (!item)
        return;
    // The id is read before the refill, which destroys the item.
    editFormat(idOf(item));
    populateList();
}

void frmFormats::cmdDelete_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdDelete_Click");
    proc.run([&] {
        QTreeWidgetItem* item = selected();
        if (!item)
            return;
        // The default is refused before the question is asked, judged by the row's bold font.
        if (item->font(0).bold()) {
            ui::msgBox(QStringLiteral("Nie można usunąć domyślnego formatu. Ustaw inny format jako domyślny i spróbuj ponownie"));
            return;
        }
        // Any answer other than Yes leaves the format alone.
        if (ui::msgBox(QStringLiteral("Czy na pewno chcesz usunąć ten format?"), ui::Buttons::YesNo) != ui::Answer::Yes)
            return;
        // The row goes only after the table delete has succeeded, so a format that is still stored
        // stays in the list.
        bool deleted = false;
        proc.step(10, [&] {
            userformats::deleteFormat(*app_.dataConnection, idOf(item));
            deleted = true;
        });
        // Deleting the item also takes it out of the tree, so no refill is needed.
        if (deleted)
            delete item;
    });
}

void frmFormats::cmdSetDefault_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdSetDefault_Click");
    proc.run([&] {
        QTreeWidgetItem* item = selected();
        if (!item)
            return;
        // The bold mark moves only once the new default is stored; after a failure the list keeps
        // showing the old one.
        bool stored = false;
        proc.step(10, [&] {
            userformats::setDefault(*app_.dataConnection, idOf(item));
            stored = true;
        });
        if (!stored)
            return;
        const QString name = item->text(0);
        // All rows are visited, so the former default loses its mark in the same pass: with A bold
        // and B chosen, A turns plain and B bold. Rows are matched by the text in the name column.
        for (int i = 0; i < lstFormats->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = lstFormats->topLevelItem(i);
            setBold(row, row->text(0) == name);
        }
        lstFormats->viewport()->update();
    });
}

frmEditFormat::frmEditFormat(AppState& app, std::int32_t id, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()), frtId(id), app_(app)
{
    setWindowTitle(QStringLiteral("Edycja formatu"));
    auto box = [this](const char* name, bool right) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (right)
            e->setAlignment(Qt::AlignRight);
        return e;
    };
    txtName = box("txtName", false);
    txtPositive = box("txtPositive", true);
    txtNegative = box("txtNegative", true);
    txtZero = box("txtZero", true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nazwa formatu"), txtName);
    form->addRow(QStringLiteral("Format liczby dodatniej"), txtPositive);
    form->addRow(QStringLiteral("Format liczby ujemnej"), txtNegative);
    form->addRow(QStringLiteral("Format liczby zerowej"), txtZero);
    cmdOK = dialogs::okButton(this);
    cmdCancel = dialogs::cancelButton(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(dialogs::buttonRow(cmdOK, cmdCancel));
    connect(cmdOK, &QPushButton::clicked, this, &frmEditFormat::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Needs the four boxes, so it comes after they are built.
    Form_Load();
}

void frmEditFormat::Form_Load()
{
    errortrap::Procedure proc(EditModule, "Private Sub Form_Load");
    proc.run([&] {
        // A new format starts with empty boxes and an empty oldName_.
        if (frtId == 0)
            return;
        std::vector<userformats::UserFormat> rows;
        proc.step(10, [&] { rows = userformats::readFormats(*app_.dataConnection); });
        // The formats are read as a whole and searched by id; if none matches, the boxes stay
        // empty.
        for (const auto& f : rows) {
            if (f.id != frtId)
                continue;
            txtName->setText(f.name);
            // The name as loaded is kept because the check on OK receives it next to the typed
            // one.
            oldName_ = f.name;
            // The shown form holds the sections in the order positive, negative, zero:
            // "0,00;-0,00;0" splits into "0,00", "-0,00" and "0".
            const QStringList parts = userformats::shownForm(f.stored).split(u';');
            proc.step(20, [&] {
                // Thrown before the first section box is filled, so a short format never appears
                // in part; parts beyond the third are ignored.
                if (parts.size() < 3)
                    throw std::runtime_error("Zapisany format ma mniej niż trzy części");
                txtPositive->setText(parts[0]);
                txtNegative->setText(parts[1]);
                txtZero->setText(parts[2]);
            });
        }
    });
}

bool frmEditFormat::cmdOK_Click()
{
    errortrap::Procedure proc(EditModule, "Private Sub cmdOK_Click");
    bool saved = false;
    proc.run([&] {
        // A copy that goes through the check and is then put back in the box, so the box shows the
        // same text that is saved.
        QString zero = txtZero->text();
        std::optional<userformats::Refusal> refusal;
        proc.step(10, [&] {
            refusal = userformats::checkFormat(*app_.dataConnection, txtName->text(), oldName_, txtPositive->text(),
                                               txtNegative->text(), zero);
        });
        if (refusal) {
            // The message is followed by moving the focus to the box the refusal names, with the
            // negative section for whatever is neither name nor positive. The window stays open.
            ui::msgBox(refusal->message);
            using F = userformats::Refusal::Field;
            (refusal->focus == F::Name ? txtName : refusal->focus == F::Positive ? txtPositive : txtNegative)->setFocus();
            return;
        }
        txtZero->setText(zero);
        proc.step(20, [&] {
            // Id 0 goes in for a new format, and the id that comes back replaces it.
            frtId = userformats::saveFormat(*app_.dataConnection, frtId, txtName->text(),
                                            userformats::storedForm(txtPositive->text(), txtNegative->text(), zero));
            saved = true;
        });
        // Closes only after a successful save; otherwise the typed text remains for another try.
        if (saved)
            accept();
    });
    return saved;
}
