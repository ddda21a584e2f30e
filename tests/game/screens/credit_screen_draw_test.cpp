#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/data/resource_globals.h"
#include "tests/game/screens/credit_screen_fixture.h"

namespace
{

using TestSupport::CreditScreenFixture;

struct Rgb
{
    int r;
    int g;
    int b;
};

class CreditScreenDrawTest : public CreditScreenFixture
{
protected:
    void SetUp() override
    {
        CreditScreenFixture::SetUp();
        // White lights, and fog cels of white, eight across.
        MakeImage(IMAGE_REANIM_CREDITS_DISCOLIGHTS, 16, 16, 0xFFFFFFFF);
        MakeImage(IMAGE_FOG, 80, 10, 0xFFFFFFFF, 8);
        target.Create(800, 600);
    }

    // The frame of the part drawn after a jump to it.
    void DrawFrame(int32_t part, float frame)
    {
        screen->JumpToFrame(part, frame);
        Tavo::Graphics g(&target);
        screen->Draw(&g);
    }

    Rgb Pixel(int x, int y)
    {
        const uint32_t pixel = target.GetBits()[y * 800 + x];
        return {int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
    }

    Tavo::MemoryImage target;
};

// Late in the last part the disco lights turn about (600, 450) and (200, 450), translucent over the
// black; nothing is drawn above their ellipses.
TEST_F(CreditScreenDrawTest, TheDiscoLightsShineOnTheStage)
{
    WritePart(2, 7, kPart2Frames, {{"Background", 0, kPart2Frames - 1}});
    StartedScreen();
    DrawFrame(2, 230.0f);
    // Each centre lies in both quads: two half-strength layers of white, not a full one.
    for (int x : {600, 200})
    {
        SCOPED_TRACE(x);
        const Rgb lit = Pixel(x, 450);
        EXPECT_GT(lit.r, 110);
        EXPECT_LT(lit.r, 215);
        EXPECT_EQ(lit.g, lit.r);
        EXPECT_EQ(lit.b, lit.r);
    }
    const Rgb above = Pixel(400, 100);
    EXPECT_EQ(above.r + above.g + above.b, 0);

    // Before frame 217 there are none.
    DrawFrame(2, 200.0f);
    EXPECT_EQ(Pixel(600, 450).r, 0);
}

// While the second background shows in the second part's fog, the fog grid's cels lie over it,
// bluish and half-faded in mid-way; before frame 189 there is no fog.
TEST_F(CreditScreenDrawTest, TheFogGridFadesInOverTheSecondBackground)
{
    // The second background sits where the grid stands unmoved.
    WritePart(1, 7, kPart1Frames, {{"Background2", 0, kPart1Frames - 1, -220.0f, 0.0f}});
    StartedScreen();
    DrawFrame(1, 219.0f);
    // Column 1, row 0: the cel at (65, 200), clear of the lights' ellipses below y 250.
    const Rgb fog = Pixel(70, 205);
    EXPECT_GT(fog.b, 80);
    EXPECT_LT(fog.b, 170);
    EXPECT_GE(fog.b, fog.r);
    EXPECT_EQ(fog.r, fog.g);
    const Rgb between = Pixel(60, 205);
    EXPECT_EQ(between.r + between.g + between.b, 0);

    DrawFrame(1, 180.0f);
    EXPECT_EQ(Pixel(70, 205).b, 0);
}

} // namespace
