#include <gtest/gtest.h>

#include "framework/app/pointer_mapping.h"

using Tavo::Rect;

TEST(PointerMapping, MapWindowToLogical_MapsThroughOffsetAndScale)
{
    const Rect screen{0, 0, 800, 600};
    const Rect wide{240, 0, 1440, 1080};
    struct Case
    {
        Rect source;
        float x, y;
        int lx, ly;
    };
    const Case cases[] = {
        {wide, 240.0f, 0.0f, 0, 0},
        {wide, 1680.0f, 1080.0f, 800, 600},
        {wide, 960.9f, 540.0f, 400, 300}, // truncated to whole window units first
        {wide, 0.0f, 10.0f, -133, 5},     // in the left bar: outside the screen, not clipped
        {screen, 799.0f, 599.0f, 799, 599},
        {Rect{0, 0, 0, 0}, 50.0f, 50.0f, 0, 0}, // nothing drawn: no division by zero
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        int lx = -1;
        int ly = -1;
        Tavo::MapWindowToLogical(screen, c.source, c.x, c.y, lx, ly);
        EXPECT_EQ(lx, c.lx);
        EXPECT_EQ(ly, c.ly);
    }
}
