/*
 * Asks for the name of a group, stores it and puts it into the open group list. The constructor
 * builds the window and takes the old name from the selected row, and cmdOK_Click checks the name,
 * writes it and refreshes the list, in that order. An id of 0 chooses adding, any other id
 * renaming. The database connection and the list widget both belong to the frmParGroups passed in,
 * which must outlive the dialog.
 */
#include "classification/frmEditGroup.h"

#include "classification/ParGroupQueries.h"
#include "classification/frmParGroups.h"
#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/DialogParts.h"
#include "widgets/DictionaryParts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* Module = "frmEditGroup.frm";
constexpr int NameLength = 100;

}  // namespace

void frmEditGroup::openForm(frmParGroups& list, std::int32_t id, std::int16_t side)
{
    // The list window is the dialog's parent and could destroy it while exec runs. The guarded
    // pointer then turns null, and deleting null does nothing.
    QPointer<frmEditGroup> dialog = new frmEditGroup(list, id, side);
    dialogs::centreOnOwner(dialog);
    dialog->exec();
    delete dialog.data();
}

frmEditGroup::frmEditGroup(frmParGroups& list, std::int32_t id, std::int16_t side)
    : QDialog(&list, dictionary::fixedDialogFlags()), list_(list), id_(id), side_(side)
{
    dictionary::setUpDialog(this, "frmEditGroup", Caption);

    auto* label = new QLabel(QStringLiteral("Nazwa grupy"), this);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(NameLength);
    label->setBuddy(txtName);
    // This call fills cmdOK and cmdCancel, so it must come before the connections below.
    QBoxLayout* buttons =
        dictionary::makeOkCancel(this, cmdOK, cmdCancel, dictionary::EnterKey::FocusedButton);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(txtName);
    layout->addLayout(buttons);
    const QMargins m = layout->contentsMargins();
    // In a vertical layout the strut sets a minimum width. Taking off the side margins makes the
    // whole dialog at least 380 wide: margins of 9 and 9 leave a strut of 362. The fixed size
    // constraint then holds the window to the layout's size.
    layout->addStrut(380 - m.left() - m.right());
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The name comes from the list row, not from the table.
    if (id_ != 0)
        if (const QTreeWidgetItem* row = dictionary::selectedRow(list_.lstGroups))
            dictionary::setStoredText(txtName, NameLength, row->text(0));
}

bool frmEditGroup::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    // Stays false on every early return, so the caller learns that the dialog is still open.
    bool saved = false;
    proc.run([&] {
        const QString name = txtName->text();
        if (const QString message = ParGroupQueries::checkName(name); !message.isEmpty()) {
            ui::msgBox(message);
            txtName->setFocus();
            return;
        }
        db::Connection& data = *list_.app().dataConnection;
        QTreeWidget* groups = list_.lstGroups;
        if (id_ == 0) {
            std::int32_t newId = 0;
            // When the write does not succeed the handler stops here, before the list is touched,
            // and the typed name stays in the box.
            if (!proc.step(10, [&] { newId = ParGroupQueries::addGroup(data, name, side_); }))
                return;
            // The result of this step is not tested: the group is in the table by now, so the
            // dialog closes whatever happens to the list.
            proc.step(20, [&] {
                QTreeWidgetItem* row = dictionary::addRow(groups, QStringLiteral("G") + QString::number(newId));
                row->setText(0, name);
                // Sorting needs the name already set in the row.
                dictionary::sortByFirstColumn(groups);
                dictionary::selectRow(row);
            });
        } else {
            if (!proc.step(30, [&] { ParGroupQueries::renameGroup(data, id_, name); }))
                return;
            proc.step(40, [&] {
                // The row may be absent from the list; the new name is stored all the same.
                if (QTreeWidgetItem* row = dictionary::rowByKey(groups, QStringLiteral("G") + QString::number(id_)))
                    row->setText(0, name);
            });
        }
        saved = true;
        accept();
    });
    return saved;
}

void frmEditGroup::cmdCancel_Click()
{
    reject();
}
