#include "widgets/DialogParts.h"

#include <QDateEdit>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace dialogs {

namespace {

class DateBox : public QDateEdit {
public:
    explicit DateBox(QWidget* parent) : QDateEdit(parent) { lineEdit()->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The box moves its current part with the cursor only once the click is over.
        if (watched == lineEdit() && e->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, this, [this] { setSelectedSection(currentSection()); });
        return QDateEdit::eventFilter(watched, e);
    }
};

}  // namespace

Qt::WindowFlags fixedSizeFlags()
{
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

QMdiSubWindow* addChildWindow(QMdiArea* mdi, QWidget* window, const QString& name)
{
    QMdiSubWindow* sub = mdi->addSubWindow(
        window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->setObjectName(name);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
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

QDateEdit* dateBox(QWidget* parent, const QString& format)
{
    auto* box = new DateBox(parent);
    box->setDisplayFormat(format);
    box->setCalendarPopup(true);
    return box;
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
