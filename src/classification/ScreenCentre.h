#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace classification {

// The windows opened from the menus stand in the middle of the screen, not of their opener.
inline void centreOnScreen(QWidget* window)
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        window->adjustSize();
        window->move(screen->availableGeometry().center() - window->rect().center());
    }
}

}  // namespace classification
