// The blue look on its own: it styles the controls of its window, not a message box over it nor
// the frame around it, and a control added later takes it when the window restyles.

#include "widgets/WindowLook.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class WindowLook : public ::testing::Test {};

TEST_F(WindowLook, TheBlueLookStaysInItsWindow)
{
    QWidget window;
    look::applyBlueLook(&window);
    auto* label = new QLabel(QStringLiteral("Dział"), &window);
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.styleSheet().isEmpty());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    QMessageBox box(&window);
    box.setText(QStringLiteral("Tekst"));
    box.show();
    QApplication::processEvents();
    EXPECT_NE(box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->palette().color(QPalette::WindowText),
              QColor(Qt::white));
    // A control added after the window was shown takes the look when the window restyles.
    auto* late = new QLabel(QStringLiteral("Rozdział"), &window);
    look::restyle(&window);
    EXPECT_EQ(late->palette().color(QPalette::WindowText), QColor(Qt::white));

    // A styled window inside a frame (as the resolution list in the main window) styles its
    // own controls, not the frame's.
    QWidget frame;
    auto* frameLabel = new QLabel(QStringLiteral("Uchwały"), &frame);
    auto* inner = new QWidget(&frame);
    look::applyBlueLook(inner);
    auto* innerLabel = new QLabel(QStringLiteral("Numer"), inner);
    auto* innerButton = new QPushButton(QStringLiteral("Nowa"), inner);
    frame.show();
    QApplication::processEvents();
    EXPECT_EQ(innerLabel->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_FALSE(innerButton->styleSheet().isEmpty());
    EXPECT_NE(frameLabel->palette().color(QPalette::WindowText), QColor(Qt::white));
}

}  // namespace
