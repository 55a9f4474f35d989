// The classification choosers drop their list where the screen has room: below the field
// when it fits, else above it, shortened to whole rows when neither side holds all of them,
// and never fewer than eight rows anywhere on a 768-pixel screen.

#include "platform/combo/MultiColumnCombo.h"

#include <QRect>
#include <gtest/gtest.h>

namespace {

constexpr int RowHeight = 20;
constexpr int Frame = 2;

int rowsShown(const QRect& list)
{
    return (list.height() - 2 * Frame) / RowHeight;
}

TEST(DropDown, TheListOpensWhereTheScreenHasRoomForIt)
{
    const QRect screen(0, 0, 1366, 768);
    struct Case {
        const char* where;
        QRect field;
        QRect area;
        QRect list;
    };
    const Case cases[] = {
        {"room below", QRect(10, 100, 200, 21), screen, QRect(10, 121, 300, 244)},
        {"bottom of the entry panel", QRect(10, 700, 200, 21), screen, QRect(10, 456, 300, 244)},
        {"right edge", QRect(1200, 100, 150, 21), screen, QRect(1066, 121, 300, 244)},
        {"neither side holds all", QRect(10, 140, 200, 21), QRect(0, 0, 800, 300), QRect(10, 16, 300, 124)},
        {"screen below the first", QRect(10, 1500, 200, 21), QRect(0, 768, 1366, 768), QRect(10, 1256, 300, 244)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MultiColumnCombo::listGeometry(c.field, 300, 12, RowHeight, Frame, c.area), c.list) << c.where;
}

TEST(DropDown, AtLeastEightRowsShowWhereverTheFieldStandsOnA768PixelScreen)
{
    const QRect screen(0, 0, 1366, 768);
    for (int y = 0; y + 21 <= 768; y += 7) {
        const QRect list = MultiColumnCombo::listGeometry(QRect(10, y, 200, 21), 300, 12, RowHeight, Frame, screen);
        EXPECT_GE(rowsShown(list), 8) << y;
        EXPECT_TRUE(screen.contains(list)) << y;
        EXPECT_FALSE(list.intersects(QRect(10, y, 200, 21))) << y;
    }
    // A short list stays as short as its rows.
    EXPECT_EQ(MultiColumnCombo::listGeometry(QRect(10, 700, 200, 21), 300, 3, RowHeight, Frame, screen).height(),
              3 * RowHeight + 2 * Frame);
}

}  // namespace
