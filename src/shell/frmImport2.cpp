/*
 * Lists the old tasks with check boxes and writes the user's marks straight into the caller's
 * vector, as the unit flag of its elements. The constructor builds the widgets and then fills the
 * list, starting with no row marked. A click on one row goes through the list's change signal to
 * the flags, while the two bulk buttons set flags and boxes together with that signal blocked. The
 * flags change before the dialog closes, so only the returned bool tells OK from the close box.
 */
#include "shell/frmImport2.h"

#include "platform/errortrap/ErrorTrap.h"
#include "widgets/ListColumns.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr const char* Module = "frmImport2.frm";
constexpr int KeyRole = Qt::UserRole;
}  // namespace

bool frmImport2::showForm(std::vector<OldDataImport::OldTask>& tasks, QWidget* parent)
{
    // The dialog keeps a reference to the vector, not a copy, and exec() blocks until it closes,
    // so the reference stays valid throughout.
    frmImport2 dialog(tasks, parent);
    return dialog.exec() == QDialog::Accepted;
}

frmImport2::frmImport2(std::vector<OldDataImport::OldTask>& tasks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), tasks_(tasks)
{
    setObjectName(QStringLiteral("frmImport2"));
    setWindowTitle(Caption);
    setModal(true);

    auto* label = new QLabel(QStringLiteral("Zaznacz te pozycje, które są jednostkami"), this);
    lstDetails = new QTreeWidget(this);
    lstDetails->setObjectName(QStringLiteral("lstDetails"));
    lstDetails->setColumnCount(1);
    lstDetails->setHeaderLabels({QStringLiteral("Nazwa zadania lub jednostki")});
    lstDetails->setRootIsDecorated(false);
    lstDetails->setMinimumSize(420, 300);
    lists::fitColumns(lstDetails, {}, 0);
    cmdSelectAll = new QPushButton(QStringLiteral("Zaznacz wszystkie"), this);
    cmdSelectAll->setObjectName(QStringLiteral("cmdSelectAll"));
    cmdUnSelectAll = new QPushButton(QStringLiteral("Odznacz wszystkie"), this);
    cmdUnSelectAll->setObjectName(QStringLiteral("cmdUnSelectAll"));
    cmdOK = new QPushButton(QStringLiteral("&OK    "), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] { cmdSelectAll_Click(); });
    connect(cmdUnSelectAll, &QPushButton::clicked, this, [this] { cmdUnSelectAll_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(lstDetails, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0)
            lstDetails_ItemCheck(item);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSelectAll);
    buttons->addWidget(cmdUnSelectAll);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lstDetails, 1);
    layout->addLayout(buttons);

    // Comes last because it fills lstDetails, which must exist by then.
    Form_Load();
}

void frmImport2::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] {
            // Without this, setting up a row would emit itemChanged and run lstDetails_ItemCheck
            // on a half-built item.
            const QSignalBlocker quiet(lstDetails);
            for (const OldDataImport::OldTask& t : tasks_) {
                auto* item = new QTreeWidgetItem(lstDetails, {t.name});
                // The row carries its task's id as text, so id 12 is stored as "I12";
                // lstDetails_ItemCheck drops the first character to get 12 back.
                item->setData(0, KeyRole, QStringLiteral("I") + QString::number(t.id));
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(0, Qt::Unchecked);
            }
        });
        // Also clears unit flags that were already set in the vector on entry.
        proc.step(20, [&] { SelAll(0); });
    });
}

void frmImport2::SelAll(int mark)
{
    for (OldDataImport::OldTask& t : tasks_)
        t.unit = mark != 0;
    // The flags are already set above; unblocked, each changed box would search the whole task
    // list again.
    const QSignalBlocker quiet(lstDetails);
    for (int i = 0; i < lstDetails->topLevelItemCount(); ++i)
        lstDetails->topLevelItem(i)->setCheckState(0, mark != 0 ? Qt::Checked : Qt::Unchecked);
}

void frmImport2::cmdSelectAll_Click()
{
    SelAll(-1);
}

void frmImport2::cmdUnSelectAll_Click()
{
    SelAll(0);
}

void frmImport2::lstDetails_ItemCheck(QTreeWidgetItem* item)
{
    const bool unit = item->checkState(0) == Qt::Checked;
    // Old rows that share an id share the mark, as an update by id marks them all.
    const std::int64_t id = item->data(0, KeyRole).toString().mid(1).toLongLong();
    for (OldDataImport::OldTask& t : tasks_) {
        if (t.id == id)
            t.unit = unit;
    }
}

void frmImport2::cmdOK_Click()
{
    // Nothing is left to collect here: the marks are already in the vector, and accepting makes
    // showForm return true.
    accept();
}
