#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/widgets/widget_manager.h"
#include "game/units/reanim_image_cache.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "game/services/game_button.h"
#include "tests/game/board/board_planting_fixture.h"

namespace
{

using TestSupport::BoardPlantingFixture;

constexpr uint32_t kBlack = 0xFF000000;

class CursorObjectTest : public BoardPlantingFixture
{
protected:
    void SetUp() override
    {
        BoardPlantingFixture::SetUp();
        screen.Create(800, 600);
        std::fill(screen.GetBits(), screen.GetBits() + 800 * 600, kBlack);
        screen.BitsChanged();
        app.mReanimImageCache = std::make_unique<ReanimImageCache>();
    }

    void TearDown() override
    {
        app.widgetManager->mouseIn = false;
        BoardPlantingFixture::TearDown();
    }

    void MoveMouse(int32_t x, int32_t y, bool inside = true)
    {
        app.widgetManager->mouseIn = inside;
        app.widgetManager->lastMouseX = x;
        app.widgetManager->lastMouseY = y;
    }

    // Play as it stands once the intro's pan has ended: the board at the window's corner.
    Board& PlayAtCorner(GameMode mode)
    {
        Board& board = PlayMode(mode);
        board.Move(0, 0);
        return board;
    }

    void Hold(Board& board, int32_t seedType)
    {
        CursorObject& cursor = *board.mCursorObject;
        cursor.mCursorType = 1;
        cursor.mSeedType = seedType;
        cursor.mImitaterType = SEED_NONE;
        cursor.mPacketIndex = 0;
    }

    Tavo::MemoryImage screen;
};

TEST_F(CursorObjectTest, TheHeldItemFollowsTheMouseInsideTheWindowOnly)
{
    Board& board = PlayAtCorner(GAMEMODE_SURVIVAL_DAY_NORMAL);
    Hold(board, PEASHOOTER);
    MoveMouse(300, 200);
    board.mCursorObject->Update();
    EXPECT_TRUE(board.mCursorObject->mVisible);
    EXPECT_EQ(board.mCursorObject->mX, 275);
    EXPECT_EQ(board.mCursorObject->mY, 165);

    MoveMouse(300, 200, false);
    board.mCursorObject->Update();
    EXPECT_FALSE(board.mCursorObject->mVisible);

    MoveMouse(410, 330);
    board.mCursorObject->Update();
    EXPECT_TRUE(board.mCursorObject->mVisible);
    EXPECT_EQ(board.mCursorObject->mX, 385);
    EXPECT_EQ(board.mCursorObject->mY, 295);

    // Before play begins nothing follows the mouse.
    app.mGameScene = SCENE_LEVEL_INTRO;
    board.mCursorObject->Update();
    EXPECT_FALSE(board.mCursorObject->mVisible);
}

// The preview stands on the cell under the mouse where the held plant may go, translucent; a cell
// that refuses the plant shows none.
TEST_F(CursorObjectTest, ThePreviewShowsTheHeldPlantAtAlpha100OnAnAllowedCellOnly)
{
    Board& board = PlayAtCorner(GAMEMODE_SURVIVAL_DAY_NORMAL);
    MakeImage(IMAGE_REANIM_WALLNUT_BODY, 40, 40, 0xFFFFFFFF);
    PutGridItem(board, {GRIDITEM_GRAVESTONE, 5, 2});
    Hold(board, GIANT_WALLNUT);

    MoveMouse(CellX(board, 5, 2), CellY(board, 5, 2));
    board.mCursorPreview->Update();
    EXPECT_FALSE(board.mCursorPreview->mVisible);

    MoveMouse(CellX(board, 3, 2), CellY(board, 3, 2));
    board.mCursorPreview->Update();
    ASSERT_TRUE(board.mCursorPreview->mVisible);
    EXPECT_EQ(board.mCursorPreview->mColumn, 3);
    EXPECT_EQ(board.mCursorPreview->mRow, 2);
    EXPECT_EQ(board.mCursorPreview->mX, board.GridToPixelX(3, 2));
    EXPECT_EQ(board.mCursorPreview->mY, board.GridToPixelY(3, 2));

    Tavo::Graphics g(&screen);
    g.translateX = float(board.mCursorPreview->mX);
    g.translateY = float(board.mCursorPreview->mY);
    board.mCursorPreview->Draw(&g);
    EXPECT_FALSE(g.colorizeImages);
    // White at alpha 100 over black: grey 100 inside, less on the scaled picture's soft edge,
    // never brighter.
    int full = 0;
    int brightest = 0;
    for (int i = 0; i < 800 * 600; ++i)
    {
        const uint32_t pixel = screen.GetBits()[i];
        const int red = int((pixel >> 16) & 0xFF);
        brightest = std::max(brightest, red);
        full += std::abs(red - 100) <= 2 ? 1 : 0;
    }
    EXPECT_LE(brightest, 102);
    EXPECT_GT(full, 40 * 40);

    // Nothing held, no preview.
    board.ClearCursor();
    board.mCursorPreview->Update();
    EXPECT_FALSE(board.mCursorPreview->mVisible);
}

// Emptying the cursor forgets every id it held; on a whack-a-zombie level the hammer stays.
TEST_F(CursorObjectTest, ClearingTheCursorKeepsOnlyTheHammer)
{
    Board& board = PlayMode(GAMEMODE_SURVIVAL_DAY_NORMAL);
    CursorObject& cursor = *board.mCursorObject;
    Hold(board, PEASHOOTER);
    cursor.mCoinId = 7;
    cursor.mGlovePlantId = 8;
    cursor.mSpareId = 9;
    cursor.mCobCannonPlantId = 10;
    board.ClearCursor();
    EXPECT_EQ(cursor.mCursorType, 0);
    EXPECT_EQ(cursor.mSeedType, SEED_NONE);
    EXPECT_EQ(cursor.mPacketIndex, -1);
    EXPECT_EQ(cursor.mCoinId + cursor.mGlovePlantId + cursor.mSpareId + cursor.mCobCannonPlantId, 0u);
    app.KillBoard();
    app.ProcessSafeDeleteList();

    Board& whack = PlayMode(GAMEMODE_WHACK_A_ZOMBIE);
    Hold(whack, PEASHOOTER);
    whack.ClearCursor();
    EXPECT_EQ(whack.mCursorObject->mCursorType, 7);
}

} // namespace

namespace
{

// The cob cannon's mark shows where a click would fire: not above y 80 (over the bank) and not over
// anything the click would take instead. Holding the aim, coins and plants are no such thing (the
// shot goes over them); a button is.
TEST_F(CursorObjectTest, TheCobTargetMarkShowsOnlyWhereAClickWouldFire)
{
    Board& board = PlayAtCorner(GAMEMODE_SURVIVAL_DAY_NORMAL);
    MakeImage(IMAGE_COBCANNON_TARGET, 20, 20, 0xFFFFFFFF);
    board.mCursorObject->mCursorType = 8;
    ASSERT_NE(board.AddCoin(500, 400, COIN_SUN, COIN_MOTION_FROM_SKY), nullptr);
    Plant& plant = PutPlant(board, {PEASHOOTER, 2, 2});
    // The menu button where the ziro is, so that the pointer can be over it below the bank.
    GameButton& button = *board.mMenuButton;
    button.mX = 600;
    button.mY = 300;
    button.mWidth = 100;
    button.mHeight = 40;
    button.mHidden = false;
    button.mDisabled = false;
    struct Case
    {
        const char* what;
        int32_t x;
        int32_t y;
        bool drawn;
    };
    const Case cases[] = {
        {"open ground", 650, 200, true},
        {"just below the bank", 650, 80, true},
        {"over the bank", 650, 79, false},
        {"over a sun", 530, 430, true},
        {"over a plant", plant.mX + 40, plant.mY + 40, true},
        {"over a button", 650, 320, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::fill(screen.GetBits(), screen.GetBits() + 800 * 600, kBlack);
        screen.BitsChanged();
        MoveMouse(c.x, c.y);
        HitResult hit;
        EXPECT_EQ(board.MouseHitTest(c.x, c.y, hit), std::string(c.what) == "over a button");
        Tavo::Graphics g(&screen);
        g.translateX = 100.0f;
        g.translateY = 100.0f;
        board.mCursorObject->Draw(&g);
        // The mark's cel at (-11, 7) of the held item's origin.
        EXPECT_EQ(screen.GetBits()[(100 + 7 + 5) * 800 + (100 - 11 + 5)] != kBlack, c.drawn);
    }
}

} // namespace
