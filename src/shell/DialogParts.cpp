/*
 * Supplies the buttons, path form, date box and child windows that dialogs share, and places
 * windows on the screen. Both placing functions measure with laidOutSize, because a window that
 * was never shown has no settled size until its style and layout have been applied. centreOnOwner
 * falls back to centreOnScreen when there is no owner to be found. The widgets are created under a
 * Qt parent that deletes them, so callers use the returned pointers without owning them.
 */
#include "shell/DialogParts.h"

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
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace dialogs {

namespace {

// A date edit in which a click selects the whole day, month or year part under the cursor, so that
// typing replaces it.
class DateBox : public QDateEdit {
public:
    explicit DateBox(QWidget* parent) : QDateEdit(parent) { lineEdit()->installEventFilter(this); }

    // The zero timer runs after the release has been handled, when currentSection() already names
    // the clicked part. With the box as its context it is dropped if the box is destroyed first.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The box moves its current part with the cursor only once the click is over.
        if (watched == lineEdit() && e->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, this, [this] { setSelectedSection(currentSection()); });
        return QDateEdit::eventFilter(watched, e);
    }
};

QSize laidOutSize(QWidget* window)
{
    window->ensurePolished();
    if (QLayout* l = window->layout())
        l->activate();
    // Qt sets WA_Resized once a size was given explicitly, and such a size wins over the hint.
    if (window->testAttribute(Qt::WA_Resized))
        return window->size();
    // The minimum is applied last, so it wins where the two limits contradict each other.
    return window->sizeHint().boundedTo(window->maximumSize()).expandedTo(window->minimumSize());
}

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
    // Closing deletes the subwindow and the window inside it, so a pointer kept to either is dead
    // from then on.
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

void centreOnScreen(QWidget* window)
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // A window that was given its size keeps it; only one without is made as large as
        // its contents.
        const QSize size = laidOutSize(window);
        if (!window->testAttribute(Qt::WA_Resized))
            window->resize(size);
        window->move(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

void centreOnOwner(QWidget* dialog, QWidget* owner)
{
    if (!owner)
        owner = dialog->parentWidget();
    if (!owner)
        return centreOnScreen(dialog);
    const QWidget* ownerWindow = owner->window();
    const QSize size = laidOutSize(dialog);
    // A dialog with a layout takes its size from that on being shown; only one without is resized
    // here.
    if (!dialog->testAttribute(Qt::WA_Resized) && !dialog->layout())
        dialog->resize(size);
    const QPoint ownerCentre = ownerWindow->mapToGlobal(ownerWindow->rect().center());
    QPoint topLeft = ownerCentre - QPoint(size.width() / 2, size.height() / 2);
    // Never off the screen the owner stands on, title bar included.
    if (const QScreen* screen = ownerWindow->screen()) {
        const QRect area = screen->availableGeometry();
        // On an area from 0 to 1919 a dialog 400 wide keeps its x within 0 to 1519. The inner max
        // keeps the upper bound from falling below the lower, which std::clamp requires; a dialog
        // wider than the area starts at its left edge.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    }
    // move() takes screen coordinates for a window and the parent's for a child; a widget that is
    // no window has a parent.
    dialog->move(dialog->isWindow() ? topLeft : dialog->parentWidget()->mapFromGlobal(topLeft));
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
