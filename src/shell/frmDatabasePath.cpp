#include "shell/frmDatabasePath.h"

#include "accounting/frmPath.h"
#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "shell/DataFolder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr const char* Module = "frmDatabasePath.frm";
}

void frmDatabasePath::showForm(AppState& app, QWidget* parent)
{
    // On the heap: a successful change closes every window, this one among them, while
    // its own handler is still running.
    QPointer<frmDatabasePath> dialog = new frmDatabasePath(app, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
    if (dialog)
        delete dialog.data();
}

frmDatabasePath::frmDatabasePath(AppState& app, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      app_(app)
{
    setObjectName(QStringLiteral("frmDatabasePath"));
    setWindowTitle(Caption);
    setModal(true);

    auto* label = new QLabel(QStringLiteral("Ścieżka bazy danych programu"), this);
    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setMinimumWidth(360);
    cmdBrowse = new QPushButton(QStringLiteral("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdOK = new QPushButton(QStringLiteral("&OK    "), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(txtPath, 1);
    pathRow->addWidget(cmdBrowse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(pathRow);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Form_Load();
}

void frmDatabasePath::Form_Load()
{
    txtPath->setText(DataFolder(app_).currentFolder());
    if (QWidget* owner = parentWidget()) {
        adjustSize();
        move(owner->window()->frameGeometry().center() - rect().center());
    }
}

void frmDatabasePath::cmdBrowse_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdBrowse_Click");
    proc.run([&] {
        proc.step(10, [&] { frmPath::showForm(this, PickerCaption, DataFolder(app_).currentFolder()); });
    });
}

bool frmDatabasePath::cmdOK_Click()
{
    txtPath->setText(DataFolder::withSeparator(txtPath->text()));
    const QString folder = txtPath->text();
    QPointer<frmDatabasePath> self(this);
    if (!DataFolder(app_).change(folder))
        return false;
    if (self)
        accept();
    return true;
}

void frmDatabasePath::cmdCancel_Click()
{
    reject();
}
