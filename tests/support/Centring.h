#pragma once

#include <QPoint>
#include <QWidget>
#include <gtest/gtest.h>

// The dialog's middle, on the screen, lies on its owner's middle (within the rounding of
// the halves), whatever the owner's size and place.
inline void expectCentredOn(QWidget* dialog, QWidget* owner)
{
    const QPoint dialogCentre = dialog->mapToGlobal(dialog->rect().center());
    const QPoint ownerCentre = owner->mapToGlobal(owner->rect().center());
    EXPECT_LE((dialogCentre - ownerCentre).manhattanLength(), 4)
        << dialog->objectName().toStdString() << " at " << dialogCentre.x() << "," << dialogCentre.y() << " owner "
        << ownerCentre.x() << "," << ownerCentre.y();
}
