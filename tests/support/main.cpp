#include "platform/ui/EnterKey.h"
#include "platform/ui/Polish.h"
#include "platform/ui/WindowTitles.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // What the program's main does: Qt's texts and the regional formats Polish.
    ui::preparePolishEnvironment();
    QApplication app(argc, argv);
    ui::installPolish();
    ui::installEnterKey();
    ui::installWindowRules();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
