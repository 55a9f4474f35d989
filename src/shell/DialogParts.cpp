#include "shell/DialogParts.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace dialogs {

Qt::WindowFlags fixedSizeFlags()
{
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

QPushButton* okButton(QWidget* parent)
{
    auto* ok = new QPushButton(QStringLiteral("&OK    "), parent);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    return ok;
}

QPushButton* cancelButton(QWidget* parent)
{
    auto* cancel = new QPushButton(QStringLiteral("&Anuluj"), parent);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    return cancel;
}

QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

void centreOnScreen(QWidget* window)
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        window->adjustSize();
        window->move(screen->availableGeometry().center() - window->rect().center());
    }
}

PathForm buildPathForm(QDialog* dialog, const QString& label)
{
    PathForm f;
    auto* caption = new QLabel(label, dialog);
    f.txtPath = new QLineEdit(dialog);
    f.txtPath->setObjectName(QStringLiteral("txtPath"));
    f.txtPath->setMinimumWidth(360);
    f.cmdBrowse = new QPushButton(QStringLiteral("..."), dialog);
    f.cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    f.cmdOK = okButton(dialog);
    f.cmdCancel = cancelButton(dialog);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(f.txtPath, 1);
    pathRow->addWidget(f.cmdBrowse);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(caption);
    layout->addLayout(pathRow);
    layout->addLayout(buttonRow(f.cmdOK, f.cmdCancel));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return f;
}

}  // namespace dialogs
