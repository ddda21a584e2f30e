#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "effects/core/reanimation.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_fixture.h"
#include "tests/support/colour_resources.h"
#include "tests/support/test_reanim_xml.h"

namespace
{
using TestSupport::ZombieFixture;

constexpr uint32_t kGrey = 0xFF808080;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;

uint32_t Argb(const Tavo::Color& c)
{
    return uint32_t(c.alpha) << 24 | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | uint32_t(c.blue);
}

// Zombies on a plain grey body 20 pixels square, drawn into an 800 by 600 memory image.
class ZombieDrawTest : public ZombieFixture
{
protected:
    void SetUp() override
    {
        ZombieFixture::SetUp();
        colours.Add("IMAGE_ZOMBIE_GREY", kGrey);
        const std::string body = ReanimXmlTest::TestReanimXml(
            12, 8, {{"anim_walk", 0, 7}, {"_ground", 0, 7, 0, 0, {}, 2}, {"Zombie_body", 0, 7, 0, 0, "IMAGE_ZOMBIE_GREY"}});
        ASSERT_TRUE(resources.Write(gReanimFileTable[21].mFileName, body));
        ASSERT_TRUE(resources.Write(gReanimFileTable[51].mFileName, body));
        screen.Create(800, 600);
    }

    Tavo::MemoryImage* Picture(Tavo::MemoryImage*& global, int width, int height, uint32_t argb)
    {
        return MakeImage(global, width, height, argb);
    }

    // A zombie in row 2 standing at x 300, its body placed for drawing.
    Zombie& StandingZombie(Board& board, int32_t type = ZOMBIE)
    {
        Zombie& zombie = AddZombie(board, type, 2);
        zombie.mPosX = 300.0f;
        zombie.mX = 300;
        zombie.mY = int32_t(zombie.mPosY);
        zombie.UpdateReanim();
        return zombie;
    }

    // Draws as the board's render list does: the context at the zombie's corner.
    void Draw(const Zombie& zombie)
    {
        Clear();
        Tavo::Graphics g(&screen);
        g.translateX = float(zombie.mX);
        g.translateY = float(zombie.mY);
        zombie.Draw(&g);
    }

    void Clear()
    {
        uint32_t* bits = screen.GetBits();
        std::fill(bits, bits + 800 * 600, 0u);
        screen.BitsChanged();
    }

    uint32_t Pixel(int x, int y) { return screen.GetBits()[y * 800 + x]; }

    // The pixel is the colour, give or take the filtering's rounding.
    static testing::AssertionResult Near(uint32_t pixel, uint32_t colour)
    {
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int a = int(pixel >> shift & 0xFF);
            const int b = int(colour >> shift & 0xFF);
            if (std::abs(a - b) > 6)
                return testing::AssertionFailure() << std::hex << pixel << " is not near " << colour;
        }
        return testing::AssertionSuccess();
    }

    // The centre of everything drawn; (-1, -1) when nothing was.
    std::pair<int, int> DrawnCentre()
    {
        const uint32_t* bits = screen.GetBits();
        int left = 800, top = 600, right = -1, bottom = -1;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (bits[y * 800 + x] != 0)
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return right < 0 ? std::pair{-1, -1} : std::pair{(left + right) / 2, (top + bottom) / 2};
    }

    // The first drawn pixel, scanning rows from the top; (-1, -1) when nothing was drawn.
    std::pair<int, int> FirstDrawn()
    {
        const uint32_t* bits = screen.GetBits();
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (bits[y * 800 + x] != 0)
                    return {x, y};
        return {-1, -1};
    }

    TestSupport::ColourResources colours;
    Tavo::MemoryImage screen;
};

// A zombie just hit flashes: its additive colour starts at 250 and loses 10 an update; at 0 the
// additive pass is off and the body is drawn in its own colour.
TEST_F(ZombieDrawTest, HitFlash_StartsAt250AndFallsByTen)
{
    Board& board = NewAdventureBoard(5, 1);
    Zombie& zombie = StandingZombie(board);
    Reanimation* body = zombie.BodyReanim();
    ASSERT_NE(body, nullptr);
    uint32_t flashed = 0;
    for (int32_t countdown = 25; countdown >= 0; --countdown)
    {
        SCOPED_TRACE(countdown);
        zombie.mHitFlashCountdown = countdown;
        Draw(zombie);
        EXPECT_EQ(body->mEnableExtraAdditiveDraw, countdown > 0);
        if (countdown > 0)
        {
            EXPECT_EQ(Argb(body->mExtraAdditiveColor),
                      Argb(Tavo::Color(10 * countdown, 10 * countdown, 10 * countdown, 255)));
        }
        const auto [x, y] = DrawnCentre();
        ASSERT_GE(x, 0);
        if (countdown == 10)
            flashed = Pixel(x, y);
        if (countdown == 0)
        {
            EXPECT_TRUE(Near(Pixel(x, y), kGrey));
            EXPECT_FALSE(Near(flashed, kGrey));
        }
    }
    // A bobsled rider does not flash.
    Zombie& rider = StandingZombie(board, ZOMBIE_BOBSLED_TEAM);
    rider.mHitFlashCountdown = 25;
    Draw(rider);
    EXPECT_FALSE(rider.BodyReanim()->mEnableExtraAdditiveDraw);
}

// A zombie being removed fades over its last 10 updates; above that it stays opaque.
TEST_F(ZombieDrawTest, Removal_FadesOverTheLastTenUpdates)
{
    Board& board = NewAdventureBoard(5, 1);
    Zombie& zombie = StandingZombie(board);
    const struct
    {
        int32_t countdown;
        int alpha;
    } cases[] = {{-1, 255}, {100, 255}, {10, 255}, {9, 229}, {5, 127}, {1, 25}, {0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.countdown);
        zombie.mRemoveCountdown = c.countdown;
        Draw(zombie);
        EXPECT_EQ(zombie.BodyReanim()->mColorOverride.alpha, c.alpha);
        if (c.alpha == 0)
        {
            EXPECT_EQ(FirstDrawn().first, -1);
        }
        else if (c.alpha == 255)
        {
            EXPECT_TRUE(Near(Pixel(DrawnCentre().first, DrawnCentre().second), kGrey));
        }
    }
}

// Hypnosis is tested before the cold: a frozen, hypnotised zombie keeps its purple inside the
// ice block, whose front is drawn over the body and whose back behind it.
TEST_F(ZombieDrawTest, FrozenAndHypnotised_PurpleInsideTheIceBlock)
{
    Picture(IMAGE_ICETRAP2, 120, 20, kGreen);
    Picture(IMAGE_ICETRAP, 4, 4, kRed);
    Board& board = NewAdventureBoard(5, 1);
    Zombie& zombie = StandingZombie(board);
    zombie.mIceTrapCountdown = 300;
    zombie.mHypnotized = true;
    Draw(zombie);
    const Reanimation* body = zombie.BodyReanim();
    EXPECT_EQ(Argb(body->mColorOverride), Argb(Tavo::Color(128, 64, 192, 255)));
    EXPECT_TRUE(body->mEnableExtraAdditiveDraw);
    const ZombieDrawPosition pos = zombie.GetDrawPos();
    const int iceX = zombie.mX + 46;
    const int iceY = zombie.mY + int(pos.mBodyOffsetY) + 92;
    EXPECT_TRUE(Near(Pixel(iceX + 1, iceY + 1), kRed));
    EXPECT_TRUE(Near(Pixel(iceX + 60, iceY + 10), kGreen));

    zombie.mHypnotized = false;
    Draw(zombie);
    EXPECT_EQ(Argb(body->mColorOverride), Argb(Tavo::Color(75, 75, 255, 255)));
    // In the pool there is no block.
    zombie.mInPool = true;
    Draw(zombie);
    EXPECT_FALSE(Near(Pixel(iceX + 1, iceY + 1), kRed));
}

TEST_F(ZombieDrawTest, Spotlight_ChangesTwoPlacesOnEveryHundredUpdatesFrom700)
{
    const struct
    {
        int32_t age;
        int32_t index;
    } cases[] = {{0, 0}, {699, 0}, {700, 4}, {799, 4}, {800, 1}, {900, 3}, {1000, 0}, {1100, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.age);
        EXPECT_EQ(DancerSpotlightColorIndex(c.age), c.index);
    }

    Picture(IMAGE_SPOTLIGHT2, 10, 10, kWhite);
    Picture(IMAGE_SPOTLIGHT, 10, 10, kWhite);
    Board& board = NewAdventureBoard(5, 1);
    Zombie& dancer = StandingZombie(board, DANCING_ZOMBIE);
    dancer.mPhase = PHASE_DANCE_WALK;
    dancer.mAge = 800;
    Draw(dancer);
    // The floor light (4 times its 10 pixels, from (-30, 60)) in the second colour.
    EXPECT_TRUE(Near(Pixel(dancer.mX - 20, dancer.mY + 70), 0xFF72EAAAu));
    dancer.mAge = 1100;
    Draw(dancer);
    EXPECT_TRUE(Near(Pixel(dancer.mX - 20, dancer.mY + 70), 0xFFD87ECAu));
    // Moonwalking, it has no light.
    dancer.mPhase = PHASE_DANCER_MOONWALK;
    Draw(dancer);
    EXPECT_EQ(Pixel(dancer.mX - 20, dancer.mY + 70), 0u);
}

// The cord climbs from the body to the top of the screen; a cord too thin to make progress draws
// nothing instead of looping for ever.
TEST_F(ZombieDrawTest, BungeeCord_ClimbsToTheTopAndAThinOneDrawsNothing)
{
    Picture(IMAGE_BUNGEECORD, 4, 10, kRed);
    Board& board = NewAdventureBoard(5, 1);
    Zombie& bungee = StandingZombie(board, BUNGEE_ZOMBIE);
    bungee.mScale = 1.0f;
    Clear();
    Tavo::Graphics g(&screen);
    g.translateX = float(bungee.mX);
    g.translateY = float(bungee.mY);
    bungee.DrawBungeeCord(&g);
    const int cordX = bungee.mX + 35 + 1;
    EXPECT_TRUE(Near(Pixel(cordX, 0), kRed));
    EXPECT_TRUE(Near(Pixel(cordX, bungee.mY / 2), kRed));

    for (float scale : {0.05f, 0.0f, -1.0f})
    {
        SCOPED_TRACE(scale);
        bungee.mScale = scale;
        Clear();
        bungee.DrawBungeeCord(&g);
        EXPECT_EQ(FirstDrawn().first, -1);
    }
}

// A body clipped by more than its height (a zombie deep in the ground) is drawn with an empty clip.
TEST_F(ZombieDrawTest, NegativeClip_DrawsNothing)
{
    Board& board = NewAdventureBoard(5, 1);
    Zombie& zombie = StandingZombie(board);
    zombie.mPhase = PHASE_RISING;
    zombie.mPhaseCountdown = 40;
    zombie.mAltitude = -400.0f;
    Clear();
    Tavo::Graphics g(&screen);
    g.translateX = float(zombie.mX);
    g.translateY = float(zombie.mY);
    zombie.DrawReanim(&g, zombie.GetDrawPos(), kRenderGroupNormal);
    EXPECT_EQ(FirstDrawn().first, -1);
    EXPECT_EQ(g.clipRect, (Tavo::Rect{0, 0, 800, 600}));
}

TEST_F(ZombieDrawTest, Shadow_NightBackdropsUseTheDarkShadowAndThePoolItsWhiteWater)
{
    Picture(IMAGE_PLANTSHADOW, 10, 10, kRed);
    Picture(IMAGE_PLANTSHADOW2, 10, 10, kGreen);
    Picture(IMAGE_WHITEWATER_SHADOW, 10, 10, kWhite);
    struct Case
    {
        int32_t level;
        bool inPool;
        uint32_t colour;
    };
    for (const Case& c : {Case{5, false, kRed}, Case{15, false, kGreen}, Case{25, true, kWhite}})
    {
        SCOPED_TRACE(c.level);
        Board& board = NewAdventureBoard(c.level, 1);
        Zombie& zombie = StandingZombie(board);
        zombie.mInPool = c.inPool;
        Clear();
        Tavo::Graphics g(&screen);
        g.translateX = float(zombie.mX);
        g.translateY = float(zombie.mY);
        zombie.DrawShadow(&g);
        const ZombieDrawPosition pos = zombie.GetDrawPos();
        // The picture's centre: (X + 23 + 5, Y + base + 5) with X = offsetX + 20 s - 20 and Y = offsetY
        // plus the body offset.
        const int x = zombie.mX + int(pos.mOffsetX + 20.0f * zombie.mScale - 20.0f + 23.0f) + 5;
        const int y = zombie.mY + int(pos.mOffsetY + pos.mBodyOffsetY + (c.inPool ? 67.0f : 92.0f)) + 5;
        EXPECT_TRUE(Near(Pixel(x, y), c.colour));
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

} // namespace
