/*
 * Runs two modal dialogs: one lists report header templates, the other edits a single template.
 * Each list row carries its id as a key such as "T12" and the whole header text as item data, so
 * editing and choosing read the row and not the database. The edit dialog holds a reference to the
 * list; after a successful write it adds or refreshes the row itself, so the list is read only
 * once, in its constructor. Database work runs inside error-trapped steps, and the screen changes
 * only when the step has succeeded.
 */
#include "reporting/frmRptHeadTemplate.h"

#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "reporting/ListDialog.h"
#include "reporting/RptTemplates.h"
#include "widgets/DialogParts.h"
#include "widgets/Twips.h"
#include "widgets/WindowLook.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char* const Module = "frmRptHeadTemplate.frm";
const char* const EditModule = "frmEditRptTemplate.frm";

// Drops the "T" of the key and reads the rest as the id: "T12" gives 12. A key without a number
// would give 0, the value that stands for a new template in the edit dialog, so keys must keep the
// form written by addRow.
std::int32_t idOf(const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toString().mid(1).toInt(); }

// Column 0 keeps the row key under Qt::UserRole; column 1 keeps the unshortened header text under
// this role.
constexpr int HeadRole = Qt::UserRole + 1;
constexpr int TitleTwips = 3000;
constexpr int HeadTwips = 5000;

// The opener's fields by name: a line edit, and a multi-line box of either kind.
void setField(QWidget* form, const char* name, const QString& text)
{
    if (!form)
        return;
    // findChild gives null when the form has no such field, and qobject_cast passes null through,
    // so an opener lacking one of the fields is simply left without that text.
    QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(name));
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        rich->setPlainText(text);
}

}  // namespace

void frmRptHeadTemplate::showForm(AppState& app, QWidget* callerForm)
{
    // The dialog is a child of callerForm, so it can be destroyed along with it while exec runs
    // its event loop. The QPointer then becomes null and the delete below does nothing, where a
    // plain pointer would be deleted twice.
    QPointer<frmRptHeadTemplate> dialog = new frmRptHeadTemplate(app, callerForm);
    dialog->exec();
    delete dialog.data();
}

frmRptHeadTemplate::frmRptHeadTemplate(AppState& app, QWidget* callerForm)
    : QDialog(callerForm, dialogs::fixedSizeFlags()), app_(app), callerForm_(callerForm)
{
    setWindowTitle(QStringLiteral("Wzorce nagłówków raportów"));
    // The columns keep their widths whatever the texts: a long title is cut with "…" rather
    // than pushing the header text out of the list.
    lstTemplates = new QTreeWidget(this);
    lstTemplates->setObjectName(QStringLiteral("lstTemplates"));
    lstTemplates->setRootIsDecorated(false);
    lstTemplates->setHeaderLabels({QStringLiteral("Nagłówek"), QStringLiteral("Treść w nagłówku")});
    lstTemplates->header()->setStretchLastSection(false);
    lstTemplates->header()->setSectionResizeMode(QHeaderView::Fixed);
    lstTemplates->setColumnWidth(0, twips(TitleTwips));
    lstTemplates->setColumnWidth(1, twips(HeadTwips));
    lstTemplates->setTextElideMode(Qt::ElideRight);
    lstTemplates->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cmdAdd = listdialog::makeButton(this, "cmdAdd", "&Dodaj");
    cmdEdit = listdialog::makeButton(this, "cmdEdit", "&Edytuj");
    cmdDelete = listdialog::makeButton(this, "cmdDelete", "Usuń ");
    cmdSelect = listdialog::makeButton(this, "cmdSelect", "&Wybierz");
    cmdClose = listdialog::makeButton(this, "cmdClose", "&Zamknij");
    listdialog::layOut(this, lstTemplates, {cmdAdd, cmdEdit, cmdDelete, cmdSelect}, cmdClose);
    connect(cmdAdd, &QPushButton::clicked, this, &frmRptHeadTemplate::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmRptHeadTemplate::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmRptHeadTemplate::cmdDelete_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmRptHeadTemplate::cmdSelect_Click);
    connect(lstTemplates, &QTreeWidget::itemDoubleClicked, this, &frmRptHeadTemplate::cmdSelect_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // Only the handlers call this, once the list is built. The edit dialog gets the list itself
    // because it reads the selected row and writes the result back to it. The QPointer guards
    // against the dialog going away with its parent during exec.
    editTemplate = [this](std::int32_t id) {
        QPointer<frmEditRptTemplate> dialog = new frmEditRptTemplate(app_, *this);
        dialog->openForm(id);
        delete dialog.data();
    };
    // Must be set before populateList, which reads templates of this type only; the edit dialog
    // also saves under it.
    templateType = rpttemplates::ReportHeader;
    populateList();
    look::applyBlueLook(this);
    setFixedSize(twips(8940), twips(4920));
    dialogs::centreOnScreen(this);
}

void frmRptHeadTemplate::addRow(std::int32_t id, const QString& title, const QString& head)
{
    // Creating the item with the tree as its parent appends it as the last row and gives the tree
    // ownership.
    auto* item = new QTreeWidgetItem(lstTemplates);
    item->setData(0, Qt::UserRole, QStringLiteral("T%1").arg(id));
    setRow(item, title, head);
}

void frmRptHeadTemplate::setRow(QTreeWidgetItem* row, const QString& title, const QString& head)
{
    // Takes the text up to the first line feed, then drops a trailing carriage return, so
    // "Gmina\r\nReferat" shows as "Gmina". An empty text gives an empty cell.
    QString firstLine = head.section(u'\n', 0, 0);
    if (firstLine.endsWith(u'\r'))
        firstLine.chop(1);
    row->setText(0, title);
    row->setToolTip(0, title);
    row->setText(1, firstLine);
    row->setToolTip(1, head);
    // The cell text is only the first line, so the full text is kept here for headOf; reading the
    // cell instead would lose the other lines.
    row->setData(1, HeadRole, head);
}

QString frmRptHeadTemplate::headOf(const QTreeWidgetItem* row)
{
    return row->data(1, HeadRole).toString();
}

// Appends to whatever rows the list holds and does not clear it first, so it expects an empty
// list, as it finds in the constructor.
void frmRptHeadTemplate::populateList()
{
    errortrap::Procedure proc(Module, "Private Sub populateList");
    proc.run([&] {
        std::vector<rpttemplates::Template> rows;
        // If the read fails, rows is never assigned and stays empty, and the loop adds nothing.
        proc.step(10, [&] { rows = rpttemplates::readTemplates(*app_.dataConnection, templateType); });
        for (const auto& t : rows)
            addRow(t.id, t.title, t.head);
    });
}

QTreeWidgetItem* frmRptHeadTemplate::selected() const
{
    // The result is null when no row is selected, and callers must test for it.
    const auto items = lstTemplates->selectedItems();
    return items.isEmpty() ? nullptr : items.front();
}

// Finds a row by its exact key and not by selection or position, so the answer holds even if the
// selection has moved. Null means no row has that key.
QTreeWidgetItem* frmRptHeadTemplate::rowByKey(const QString& key) const
{
    for (int i = 0; i < lstTemplates->topLevelItemCount(); ++i)
        if (lstTemplates->topLevelItem(i)->data(0, Qt::UserRole).toString() == key)
            return lstTemplates->topLevelItem(i);
    return nullptr;
}

// Id 0 asks for a new template: load leaves the boxes empty and cmdOK_Click inserts instead of
// updating.
void frmRptHeadTemplate::cmdAdd_Click() { editTemplate(0); }

void frmRptHeadTemplate::cmdEdit_Click()
{
    if (QTreeWidgetItem* item = selected())
        editTemplate(idOf(item));
}

void frmRptHeadTemplate::cmdDelete_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdDelete_Click");
    proc.run([&] {
        QTreeWidgetItem* item = selected();
        if (!item)
            return;
        if (ui::msgBox(QStringLiteral("Czy na pewno chcesz usunąć ten wpis?"), ui::Buttons::YesNo, ui::Icon::None, {}, 1)
            != ui::Answer::Yes)
            return;
        // Set only after deleteTemplate has returned, so a failed deletion leaves the row on the
        // list, in step with the database.
        bool deleted = false;
        proc.step(10, [&] {
            rpttemplates::deleteTemplate(*app_.dataConnection, idOf(item));
            deleted = true;
        });
        // Deleting the item also takes it out of the tree; item must not be used after this.
        if (deleted)
            delete item;
    });
}

// Runs for the button and for a double click on a row. With no selection the dialog stays open.
void frmRptHeadTemplate::cmdSelect_Click()
{
    QTreeWidgetItem* item = selected();
    if (!item)
        return;
    // callerForm_ is a QPointer, so it is null if the opener has been destroyed, and setField then
    // returns at once. The header text comes from the item data, since the cell holds only its
    // first line.
    setField(callerForm_, "txtHead", headOf(item));
    setField(callerForm_, "txtTitle", item->text(0));
    accept();
}

frmEditRptTemplate::frmEditRptTemplate(AppState& app, frmRptHeadTemplate& list)
    : QDialog(&list, dialogs::fixedSizeFlags()), app_(app), list_(list)
{
    setWindowTitle(QStringLiteral("Edycja wzorca nagłówka"));
    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setMaxLength(150);
    txtHead = new QPlainTextEdit(this);
    txtHead->setObjectName(QStringLiteral("txtHead"));
    cmdOK = dialogs::okButton(this);
    cmdCancel = dialogs::cancelButton(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Tytuł raportu"), this));
    layout->addWidget(txtTitle);
    layout->addWidget(new QLabel(QStringLiteral("Treść w nagłówku"), this));
    layout->addWidget(txtHead);
    layout->addLayout(dialogs::buttonRow(cmdOK, cmdCancel));
    look::applyBlueLook(this);
    setFixedSize(twips(7065), twips(3540));
    connect(cmdOK, &QPushButton::clicked, this, &frmEditRptTemplate::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Remembers the id, which later decides between insert and update. For an existing template the
// texts come from the selected row, so that row must be the one tem_id belongs to; the two are not
// compared.
void frmEditRptTemplate::load(std::int32_t tem_id)
{
    templateId = tem_id;
    if (tem_id != 0) {
        if (QTreeWidgetItem* item = list_.selected()) {
            txtTitle->setText(item->text(0));
            txtHead->setPlainText(frmRptHeadTemplate::headOf(item));
        }
    }
}

void frmEditRptTemplate::openForm(std::int32_t tem_id)
{
    // exec returns only when the dialog closes, so the boxes have to be filled before it.
    load(tem_id);
    exec();
}

// Reads the boxes, writes the template and closes the dialog only on success. After an error the
// dialog stays open with the typed texts, and the result is false.
bool frmEditRptTemplate::cmdOK_Click()
{
    errortrap::Procedure proc(EditModule, "Private Sub cmdOK_Click");
    bool saved = false;
    proc.run([&] {
        const QString title = txtTitle->text();
        const QString head = txtHead->toPlainText();
        proc.step(10, [&] {
            if (templateId == 0) {
                // The id given by the insert goes into the new row's key, so the row can be edited
                // or deleted right away without reading the list again.
                const std::int32_t id = rpttemplates::addTemplate(*app_.dataConnection, list_.templateType, title, head);
                list_.addRow(id, title, head);
            } else {
                rpttemplates::updateTemplate(*app_.dataConnection, templateId, list_.templateType, title, head);
                // The row is looked up by the saved id. If it is no longer there, the database
                // change stands and nothing is redrawn.
                if (QTreeWidgetItem* row = list_.rowByKey(QStringLiteral("T%1").arg(templateId)))
                    frmRptHeadTemplate::setRow(row, title, head);
            }
            // Last in the step, so an exception from the write skips it.
            saved = true;
        });
        if (saved)
            accept();
    });
    return saved;
}
