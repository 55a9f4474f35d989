/*
 * Works out where a window or dialog should open and moves it there, measuring it first so that
 * this also works before it is shown. The screen version uses the primary screen. The owner
 * version centres on the owner's top-level window and then keeps the result inside that window's
 * screen; with neither an owner nor a parent it falls back to the screen version.
 */
#include "library/WindowPlacement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace dialogs {

namespace {

QSize laidOutSize(QWidget* window)
{
    window->ensurePolished();
    if (QLayout* l = window->layout())
        l->activate();
    if (window->testAttribute(Qt::WA_Resized))
        return window->size();
    // The minimum is applied last, so it wins where a window's minimum and maximum conflict.
    return window->sizeHint().boundedTo(window->maximumSize()).expandedTo(window->minimumSize());
}

}  // namespace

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
    // A dialog with a layout gets no explicit size here, so Qt still sizes it from the layout when
    // it is shown.
    if (!dialog->testAttribute(Qt::WA_Resized) && !dialog->layout())
        dialog->resize(size);
    const QPoint ownerCentre = ownerWindow->mapToGlobal(ownerWindow->rect().center());
    QPoint topLeft = ownerCentre - QPoint(size.width() / 2, size.height() / 2);
    // Never off the screen the owner stands on, title bar included.
    if (const QScreen* screen = ownerWindow->screen()) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. On an area from 0 to 1919 an 800 wide dialog may start at 0 to 1119; one 2500
        // wide starts at 0.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    }
    // A dialog that is not a window of its own is positioned in its parent's coordinates, so the
    // global point is converted.
    dialog->move(dialog->isWindow() ? topLeft : dialog->parentWidget()->mapFromGlobal(topLeft));
}

}  // namespace dialogs
