#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "framework/widgets/widget_manager.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "game/services/game_button.h"
#include "game/screens/seed_chooser.h"
#include "game/services/tool_tip.h"
#include "tests/game/screens/seed_chooser_fixture.h"
#include "tests/support/test_font.h"

namespace
{

using TestSupport::SeedChooserFixture;
using TestSupport::TestFont;

constexpr int32_t kPlantCursor = 1;

// Boards in play and in their seed choice, with the tooltip's fonts ten pixels a character and
// every text reading as its key.
class BoardToolTipTest : public SeedChooserFixture
{
protected:
    void SetUp() override
    {
        SeedChooserFixture::SetUp();
        FONT_TINYBOLD = &titleFont;
        FONT_TIKO129 = &bodyFont;
        MakeImage(IMAGE_SHOVELBANK, 70, 72, 0xff604020);
        for (const char* key : {"NOT_ENOUGH_SUN", "WAITING_FOR_SEED", "REQUIRES_REPEATER", "SHOVEL_TOOLTIP",
                                "CLICK_TO_VIEW", "CONEHEAD_ZOMBIE", "REDEYED_GARGANTUAR", "PEASHOOTER", "SNOW_PEA",
                                "IMITATER", "ZOMBIE"})
            app.SetString(key, key);
    }

    // A level in play, its board at the window's corner, a peashooter packet ready in slot 0 and
    // the pointer in the window.
    Board& Play(int32_t level = 19)
    {
        Board& board = NewAdventureBoard(level);
        BeginPlay();
        board.StartLevel();
        board.Resize(0, 0, 800, 600);
        Packet(board).SetPacketType(PEASHOOTER, SEED_NONE);
        Packet(board).mActive = true;
        Packet(board).mRefreshing = false;
        return board;
    }

    static SeedPacket& Packet(Board& board) { return board.mSeedBank->mSeedPackets[0]; }

    void Point(int x, int y)
    {
        app.widgetManager->lastMouseX = x;
        app.widgetManager->lastMouseY = y;
    }

    // The pointer on the first packet, and the tooltip written for it.
    const ToolTip& HoverPacket(Board& board)
    {
        const SeedPacket& packet = Packet(board);
        Point(board.mSeedBank->mX + packet.mX + 10, board.mSeedBank->mY + packet.mY + 10);
        board.UpdateToolTip(nullptr);
        return *board.mToolTip;
    }

    TestFont titleFont{10, 9, 12};
    TestFont bodyFont{10, 8, 12};
};

// Why a packet cannot be planted, by its state: the ready test comes before the sun, and the cheat
// before both.
TEST_F(BoardToolTipTest, PacketWarningFollowsReadinessThenSun)
{
    struct Case
    {
        const char* name;
        bool active;
        int32_t sun;
        bool cheat;
        const char* warning;
    } const cases[] = {
        {"ready and paid for", true, 100, false, ""},
        {"ready, one sun short", true, 99, false, "NOT_ENOUGH_SUN"},
        {"refreshing without the sun", false, 0, false, "WAITING_FOR_SEED"},
        {"refreshing with the sun", false, 500, false, "WAITING_FOR_SEED"},
        {"the cheat on a refreshing packet", false, 0, true, "FREE_PLANTING_CHEAT"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = Play();
        Packet(board).mActive = c.active;
        board.mSun = c.sun;
        app.mEasyPlantingCheat = c.cheat;
        const ToolTip& tip = HoverPacket(board);
        EXPECT_TRUE(tip.mVisible);
        EXPECT_EQ(tip.mLabel, "PEASHOOTER");
        EXPECT_EQ(tip.mWarningText, c.warning);
        EXPECT_FALSE(tip.mCenter);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// An upgrade names its missing base once it could be paid for; a conveyor belt never says the sun
// is short.
TEST_F(BoardToolTipTest, UpgradeNamesItsBaseAndTheConveyorNeverLacksSun)
{
    Board& board = Play();
    ASSERT_FALSE(board.HasConveyorBeltSeedBank());
    Packet(board).SetPacketType(GATLING_PEA, SEED_NONE);
    Packet(board).mActive = true;
    board.mSun = 0;
    EXPECT_EQ(HoverPacket(board).mWarningText, "NOT_ENOUGH_SUN");
    board.mSun = 1000;
    EXPECT_EQ(HoverPacket(board).mWarningText, "REQUIRES_REPEATER");
    PutPlant(board, REPEATER, 2, 2);
    EXPECT_EQ(HoverPacket(board).mWarningText, "");
    app.KillBoard();
    app.ProcessSafeDeleteList();

    // Adventure level 10 brings its packets on the belt.
    Board& belt = Play(10);
    ASSERT_TRUE(belt.HasConveyorBeltSeedBank());
    Packet(belt).SetPacketType(GATLING_PEA, SEED_NONE);
    Packet(belt).mActive = true;
    belt.mSun = 0;
    EXPECT_EQ(HoverPacket(belt).mWarningText, "REQUIRES_REPEATER");
    Packet(belt).SetPacketType(PEASHOOTER, SEED_NONE);
    Packet(belt).mActive = true;
    EXPECT_EQ(HoverPacket(belt).mWarningText, "");
}

// The label: a plant's name, both names for an imitater, a zombie packet's own name.
TEST_F(BoardToolTipTest, PacketLabelNamesThePlantOrZombie)
{
    Board& board = Play();
    Packet(board).mSeedType = IMITATER;
    Packet(board).mImitaterType = SNOW_PEA;
    EXPECT_EQ(HoverPacket(board).mLabel, "IMITATER SNOW_PEA");
    Packet(board).mSeedType = ZOMBIE_SEED_ZOMBIE;
    Packet(board).mImitaterType = SEED_NONE;
    EXPECT_EQ(HoverPacket(board).mLabel, "ZOMBIE");
}

// The box is centred under the 50-pixel packet, 70 below its top: a 100-pixel box starts 25 left of
// the packet, a 40-pixel one 5 right of it.
TEST_F(BoardToolTipTest, PacketTipIsCentredBelowThePacket)
{
    for (const auto& [name, width, offset] : {std::tuple{"NINECHARS", 100, -25}, std::tuple{"PEA", 40, 5}})
    {
        SCOPED_TRACE(name);
        app.SetString("PEASHOOTER", name);
        Board& board = Play();
        board.mSun = 1000;
        const SeedPacket& packet = Packet(board);
        const ToolTip& tip = HoverPacket(board);
        EXPECT_EQ(tip.mWarningText, "");
        EXPECT_EQ(tip.mWidth, width);
        EXPECT_EQ(tip.mX, board.mSeedBank->mX + packet.mX + offset);
        EXPECT_EQ(tip.mY, board.mSeedBank->mY + packet.mY + 70);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// Nothing shows while the pointer is out of the window or the window lost the focus, while a
// dialog or a freeze holds the board, or while the hand holds a plant.
TEST_F(BoardToolTipTest, HiddenWhileTheBoardCannotBeUsed)
{
    struct Case
    {
        const char* name;
        void (*apply)(YarvApp&, Board&);
    } const cases[] = {
        {"pointer outside", [](YarvApp& a, Board&) { a.mouseInWindow = false; }},
        {"window inactive", [](YarvApp& a, Board&) { a.active = false; }},
        {"frozen", [](YarvApp&, Board& b) { b.mFreezeCountdown = 5; }},
        {"holding a plant", [](YarvApp&, Board& b) { b.mCursorObject->mCursorType = kPlantCursor; }},
        {"paused", [](YarvApp&, Board& b) { b.mPaused = true; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = Play();
        ASSERT_TRUE(HoverPacket(board).mVisible);
        c.apply(app, board);
        EXPECT_FALSE(HoverPacket(board).mVisible);
        app.mouseInWindow = true;
        app.active = true;
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// The shovel's tip stands centred below its slot; moving off it hides the tip.
TEST_F(BoardToolTipTest, ShovelTipCentredBelowItsSlot)
{
    Board& board = Play();
    // The intro's end shows the shovel.
    board.mMenuButtonShown = true;
    const Tavo::Rect shovel = board.GetShovelButtonRect();
    Point(shovel.x + 10, shovel.y + 10);
    board.UpdateToolTip(nullptr);
    const ToolTip& tip = *board.mToolTip;
    EXPECT_TRUE(tip.mVisible);
    EXPECT_TRUE(tip.mCenter);
    EXPECT_EQ(tip.mLabel, "SHOVEL_TOOLTIP");
    EXPECT_EQ(tip.mX, shovel.x + 35);
    EXPECT_EQ(tip.mY, shovel.y + 72);
    Point(400, 500);
    board.UpdateToolTip(nullptr);
    EXPECT_FALSE(tip.mVisible);
}

// During the seed choice a street zombie under the pointer shows its name, and the almanac hint to
// a player who may read it; nothing shows once the choice is over, over the bank, or for a zombie
// of the waves.
TEST_F(BoardToolTipTest, StreetZombieTipWhileTheChooserIsUp)
{
    Board& board = NewAdventureBoard(19);
    Raise(board);
    board.Resize(0, 0, 800, 600);
    Zombie* zombie = board.AddZombieInRow(CONEHEAD_ZOMBIE, 2, kZombieFromWaveStreet);
    ASSERT_NE(zombie, nullptr);
    const Tavo::Rect hit = zombie->GetHitRect();
    Point(hit.x + hit.width / 2, hit.y + hit.height / 2);
    board.UpdateToolTip(nullptr);
    const ToolTip& tip = *board.mToolTip;
    ASSERT_TRUE(tip.mVisible);
    EXPECT_EQ(tip.mTitle, "CONEHEAD_ZOMBIE");
    EXPECT_EQ(tip.mLabel, "CLICK_TO_VIEW");
    EXPECT_TRUE(tip.mCenter);
    EXPECT_EQ(tip.mX, hit.x + hit.width / 2 + 5);
    EXPECT_EQ(tip.mY, hit.y + hit.height - 10);
    EXPECT_EQ(tip.mMinLeft, 465) << "the chooser's width";

    // A player below level 15 gets no almanac hint.
    profile->mLevel = 14;
    board.UpdateToolTip(nullptr);
    EXPECT_TRUE(tip.mVisible);
    EXPECT_EQ(tip.mLabel, "");

    zombie->mFromWave = 0;
    board.UpdateToolTip(nullptr);
    EXPECT_FALSE(tip.mVisible) << "a zombie of the waves";
    zombie->mFromWave = kZombieFromWaveStreet;

    Point(board.mSeedBank->mX + 5, board.mSeedBank->mY + 5);
    board.UpdateToolTip(nullptr);
    EXPECT_FALSE(tip.mVisible) << "over the bank";

    Point(hit.x + hit.width / 2, hit.y + hit.height / 2);
    board.mCutScene->mSeedChoosing = false;
    board.UpdateToolTip(nullptr);
    EXPECT_FALSE(tip.mVisible) << "the choice is over";
}

// Of two zombies under the point the lower on the screen is hit; a dying one is passed over.
TEST_F(BoardToolTipTest, ZombieHitTestTakesTheLowestLiveZombie)
{
    Board& board = Play();
    Zombie* upper = board.AddZombieInRow(ZOMBIE, 1, 0);
    Zombie* lower = board.AddZombieInRow(ZOMBIE, 2, 0);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    upper->mX = lower->mX;
    upper->mPosX = lower->mPosX;
    const Tavo::Rect upperHit = upper->GetHitRect();
    const Tavo::Rect lowerHit = lower->GetHitRect();
    ASSERT_LT(lowerHit.y, upperHit.y + upperHit.height) << "the rectangles overlap";
    const int32_t x = lowerHit.x + lowerHit.width / 2;
    const int32_t y = lowerHit.y + 2;
    EXPECT_EQ(board.ZombieHitTest(x, y), lower);
    lower->mPhase = PHASE_DYING;
    EXPECT_EQ(board.ZombieHitTest(x, y), upper);
    EXPECT_EQ(board.ZombieHitTest(5, 5), nullptr);
}

} // namespace
