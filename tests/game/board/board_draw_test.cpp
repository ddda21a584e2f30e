/*
 * Tests the sorted render list that the board builds and the pixels and fog densities that its
 * drawing code leaves behind. The list tests fill the pools with hand-made records, call
 * BuildRenderList and check kinds, counts and order numbers, where a larger number is drawn later.
 * The drawing tests swap global images for plain colours with MakeImage, draw into an 800 by 600
 * software image and sample single pixels. The list is rebuilt in the same storage, so item
 * pointers from one build must not be used after the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/board/render_list.h"
#include "game/data/resource_globals.h"
#include "tests/support/board_fixture.h"

namespace
{

using TestSupport::BoardFixture;

constexpr uint32_t kBlack = 0xFF000000;

class BoardDrawTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        screen.Create(800, 600);
        Clear();
    }

    // Also called between two drawings in one test, so that pixels left by the first cannot pass
    // for the second's.
    void Clear()
    {
        uint32_t* bits = screen.GetBits();
        std::fill(bits, bits + 800 * 600, kBlack);
        screen.BitsChanged();
    }

    uint32_t Pixel(int x, int y) { return screen.GetBits()[y * 800 + x]; }

    // Keeps the list's order and returns pointers into it, not copies. They are good only until
    // the next BuildRenderList, so a test reads them before it builds again.
    std::vector<const RenderItem*> ItemsOf(const RenderList& list, RenderObjectType kind)
    {
        std::vector<const RenderItem*> found;
        for (const RenderItem& item : list)
        {
            if (item.mKind == kind)
                found.push_back(&item);
        }
        return found;
    }

    // Sets only what the tests share; render order, wave and phase are left to the caller. The
    // pool must have a free slot, since Alloc gives null when it is full.
    Zombie& AddZombie(Board& board, int32_t type, int32_t row)
    {
        Zombie* zombie = board.mZombies.Alloc();
        zombie->mZombieType = type;
        zombie->mRow = row;
        zombie->mHasHead = true;
        return *zombie;
    }

    Tavo::MemoryImage screen;
};

// The software blend may round a full channel down by one.
bool Same(uint32_t a, uint32_t b)
{
    // Compares the four channels one by one, alpha included, so 0xFF00FF00 and 0xFF00FE00 count as
    // the same and a difference of 2 does not.
    for (int shift : {0, 8, 16, 24})
    {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1)
            return false;
    }
    return true;
}

int Red(uint32_t argb)
{
    return int((argb >> 16) & 0xFF);
}
int Green(uint32_t argb)
{
    return int((argb >> 8) & 0xFF);
}
int Blue(uint32_t argb)
{
    return int(argb & 0xFF);
}

TEST_F(BoardDrawTest, RenderList_BreaksTiesByLayerThenPoolSlotAndKindNeverByAddress)
{
    Board& board = NewAdventureBoard(5, 1);
    // The intro of this level places its street zombies at once; the test wants an empty pool.
    board.mZombies.FreeAll();
    Zombie& second = AddZombie(board, ZOMBIE, 1);
    Zombie& first = AddZombie(board, ZOMBIE, 1);
    // Slot 1 freed and taken again keeps its place after slot 0 whatever the addresses.
    board.mZombies.Free(&second);
    Zombie& again = AddZombie(board, ZOMBIE, 1);
    first.mRenderOrder = 100000;
    again.mRenderOrder = 100000;
    // Ice in row 2 gets the order 2 * 10000 + 200002 = 220002. The zombie below is given that
    // number by hand, which makes a tie between two kinds.
    board.mIceCountdown[2] = 3;
    Zombie& onIce = AddZombie(board, ZOMBIE, 0);
    onIce.mRenderOrder = 2 * 10000 + 200002;
    const RenderList& list = board.BuildRenderList();
    std::vector<const RenderItem*> at100000;
    std::vector<const RenderItem*> atIce;
    for (const RenderItem& item : list)
    {
        if (item.mRenderOrder == 100000)
            at100000.push_back(&item);
        if (item.mRenderOrder == 220002)
            atIce.push_back(&item);
    }
    // The backdrop has the order 100000 as well, so it ties with both zombies and has to come
    // before them.
    ASSERT_EQ(at100000.size(), 3u);
    EXPECT_EQ(at100000[0]->mKind, RENDER_ITEM_BACKDROP);
    // Compared by pool slot: slot 0 has to come before slot 1, whichever record was allocated
    // later.
    EXPECT_EQ(at100000[1]->mObject, board.mZombies.RecordAt(0));
    EXPECT_EQ(at100000[2]->mObject, board.mZombies.RecordAt(1));
    ASSERT_EQ(atIce.size(), 2u);
    EXPECT_EQ(atIce[0]->mKind, RENDER_ITEM_ICE);
    // For ice the parameter is the row.
    EXPECT_EQ(atIce[0]->mParameter, 2u);
    EXPECT_EQ(atIce[1]->mKind, RENDER_ITEM_ZOMBIE);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), RenderItemSortFunc));
}

// An order of 800000 puts the seed bank above everything and 100001 just over the backdrop. The
// rows find the edge of the intro: at time 4500 it is still on top, at 4501 it is down. Three of
// the shovel states, or advice 62, bring it down at time 0 already, while the completed shovel
// tutorial does not.
TEST_F(BoardDrawTest, RenderList_TheSeedBankIsAboveEverythingDuringTheIntroAndBelowInPlay)
{
    Board& board = NewAdventureBoard(5, 1);
    // Without a guide talk the intro's delay is 0.
    board.mCutScene->mGuideTime = 0;
    struct Case
    {
        GameScene scene;
        TutorialState tutorial;
        int32_t advice;
        int32_t cutsceneTime;
        int32_t order;
    };
    const Case cases[] = {
        {SCENE_LEVEL_INTRO, TUTORIAL_OFF, -1, 0, 800000},
        {SCENE_LEVEL_INTRO, TUTORIAL_OFF, -1, 4501, 100001},
        {SCENE_LEVEL_INTRO, TUTORIAL_OFF, -1, 4500, 800000},
        {SCENE_PLAYING, TUTORIAL_OFF, -1, 0, 100001},
        {SCENE_ZOMBIES_WON, TUTORIAL_OFF, -1, 0, 100001},
        {SCENE_LEVEL_INTRO, TUTORIAL_SHOVEL_PICKUP, -1, 0, 100001},
        {SCENE_LEVEL_INTRO, TUTORIAL_SHOVEL_DIG, -1, 0, 100001},
        {SCENE_LEVEL_INTRO, TUTORIAL_SHOVEL_KEEP_DIGGING, -1, 0, 100001},
        {SCENE_LEVEL_INTRO, TUTORIAL_SHOVEL_COMPLETED, -1, 0, 800000},
        {SCENE_LEVEL_INTRO, TUTORIAL_OFF, 62, 0, 100001},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.tutorial << " " << c.advice << " " << c.cutsceneTime);
        app.mGameScene = c.scene;
        board.mTutorialState = c.tutorial;
        board.mAdviceShown = c.advice;
        board.mCutScene->mCutsceneTime = c.cutsceneTime;
        const std::vector<const RenderItem*> bottom = ItemsOf(board.BuildRenderList(), RENDER_ITEM_UI_BOTTOM);
        ASSERT_EQ(bottom.size(), 1u);
        EXPECT_EQ(bottom[0]->mRenderOrder, c.order);
    }
}

TEST_F(BoardDrawTest, RenderList_ShadowsOfZombiesAndProjectiles)
{
    Board& board = NewAdventureBoard(25, 1);
    struct Case
    {
        int32_t type;
        int32_t phase;
        int32_t height;
        bool inPool;
        int32_t fromWave;
        bool shadow;
    };
    // The first row is a plain zombie with a shadow; the next six each change one thing that takes
    // the shadow away. For the bungee zombie the wave decides: -2 has none, 3 has one.
    const Case cases[] = {
        {ZOMBIE, 0, 0, false, 0, true},          {ZOMBONI, 0, 0, false, 0, false},
        {CATAPULT_ZOMBIE, 0, 0, false, 0, false}, {ZOMBIE, 14, 0, false, 0, false},
        {ZOMBIE, 1, 0, false, 0, false},          {ZOMBIE, 0, 8, false, 0, false},
        {ZOMBIE, 0, 0, true, 0, false},           {BUNGEE_ZOMBIE, 0, 0, false, -2, false},
        {BUNGEE_ZOMBIE, 0, 0, false, 3, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.phase << " " << c.height);
        // Each case needs the pool to itself, because the shadows are counted.
        board.mZombies.FreeAll();
        Zombie& zombie = AddZombie(board, c.type, 3);
        zombie.mPhase = c.phase;
        zombie.mHeightState = c.height;
        zombie.mInPool = c.inPool;
        zombie.mFromWave = c.fromWave;
        const RenderList& list = board.BuildRenderList();
        const std::vector<const RenderItem*> shadows = ItemsOf(list, RENDER_ITEM_ZOMBIE_SHADOW);
        ASSERT_EQ(shadows.size(), c.shadow ? 1u : 0u);
        if (c.shadow)
        {
            EXPECT_EQ(shadows[0]->mRenderOrder, 3 * 10000 + 200003);
        }
        // The target is expected for both bungee rows, also for the one without a shadow.
        EXPECT_EQ(ItemsOf(list, RENDER_ITEM_BUNGEE_TARGET).size(), c.type == BUNGEE_ZOMBIE ? 1u : 0u);
    }
    // In the invisible-zombies mode only display zombies have shadows.
    board.mZombies.FreeAll();
    AddZombie(board, ZOMBIE, 1);
    app.mGameMode = GAMEMODE_INVISIGHOUL;
    EXPECT_TRUE(ItemsOf(board.BuildRenderList(), RENDER_ITEM_ZOMBIE_SHADOW).empty());

    // The mode set above stays on, so this also shows that it does not take the shadows from
    // projectiles.
    Projectile* pea = board.mProjectiles.Alloc();
    pea->mRow = 2;
    pea->mRenderOrder = 2 * 10000 + 305000;
    const std::vector<const RenderItem*> shadows =
        ItemsOf(board.BuildRenderList(), RENDER_ITEM_PROJECTILE_SHADOW);
    ASSERT_EQ(shadows.size(), 1u);
    // The shadow's order comes from the row, 220003, far below the projectile's own 325000, so it
    // lies on the ground under what stands in the row.
    EXPECT_EQ(shadows[0]->mRenderOrder, 2 * 10000 + 200003);
}

// The boss appears as four separate parts, at 314002, 334002, 344002 and 344003, so that other
// objects can be drawn between them, and not as an ordinary zombie item. Dying moves the last part
// from 344003 down to 314003.
TEST_F(BoardDrawTest, RenderList_TheBossIsFourPartsAndItsLowerPartDropsWhileItDies)
{
    Board& board = NewAdventureBoard(50, 1);
    Zombie& boss = AddZombie(board, BOSS, 0);
    std::vector<int32_t> orders;
    for (const RenderItem* item : ItemsOf(board.BuildRenderList(), RENDER_ITEM_BOSS_PART))
        orders.push_back(item->mRenderOrder);
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(orders, (std::vector<int32_t>{14000 + 300002, 34000 + 300002, 344002, 344003}));
    EXPECT_TRUE(ItemsOf(board.BuildRenderList(), RENDER_ITEM_ZOMBIE).empty());
    boss.mPhase = PHASE_DYING;
    // The list is built anew below, so the orders of the living boss must go first, or the old
    // 344003 would still be found.
    orders.clear();
    for (const RenderItem* item : ItemsOf(board.BuildRenderList(), RENDER_ITEM_BOSS_PART))
        orders.push_back(item->mRenderOrder);
    EXPECT_NE(std::find(orders.begin(), orders.end(), 314003), orders.end());
    EXPECT_EQ(std::find(orders.begin(), orders.end(), 344003), orders.end());
}

TEST_F(BoardDrawTest, RenderList_FullPoolsFitTheListThatIsMadeOnce)
{
    Board& board = NewBoard(GAMEMODE_ZEN_GARDEN);
    for (uint32_t i = 0; i < Board::kPlantCapacity; ++i)
        board.mPlants.Alloc()->mPottedPlantIndex = 0;
    // The rows run from 0 to 5, and wave 1 gives each bungee zombie a shadow, so each one takes
    // three items, the most that a zombie takes here.
    for (uint32_t i = 0; i < Board::kZombieCapacity; ++i)
        AddZombie(board, BUNGEE_ZOMBIE, int32_t(i % 6)).mFromWave = 1;
    for (uint32_t i = 0; i < Board::kProjectileCapacity; ++i)
        board.mProjectiles.Alloc();
    for (uint32_t i = 0; i < Board::kCoinCapacity; ++i)
        board.mCoins.Alloc();
    for (uint32_t i = 0; i < Board::kZiroMowerCapacity; ++i)
        board.mZiroMowers.Alloc();
    for (uint32_t i = 0; i < Board::kGridItemCapacity; ++i)
        board.mGridItems.Alloc()->mType = GRIDITEM_SNORVEL;
    for (int row = 0; row < kMaxGridSizeY; ++row)
        board.mIceCountdown[row] = 5;
    // A null here proves that the plant pool really is full; otherwise the total below would not
    // be the worst case.
    EXPECT_EQ(board.mPlants.Alloc(), nullptr);
    // The second build has to start at the same address, which shows that the storage is reused
    // and did not grow.
    const RenderItem* storage = board.BuildRenderList().begin();
    const RenderList& list = board.BuildRenderList();
    EXPECT_EQ(list.begin(), storage);
    // Plants with bubbles, bungees with shadows and targets, projectiles with shadows, coins,
    // mowers, snails with bubbles, ice, five layers and the preview.
    EXPECT_EQ(list.Count(), 1024u * 2 + 1024 * 3 + 1024 * 2 + 1024 + 32 + 128 * 2 + 6 + 5 + 1);
    EXPECT_LE(list.Count(), kRenderListCapacity);
}

// With 5 of the last 10 ticks left the ice is half transparent: 255 * 5 / 10 is about 127, for
// white tiles and red cap alike over the black image.
TEST_F(BoardDrawTest, Draw_IceFadesOverItsLastTenTicksAndTheCapAloneFrom787)
{
    Board& board = NewAdventureBoard(5, 1);
    MakeImage(IMAGE_ICE, 30, 10, 0xFFFFFFFF);
    MakeImage(IMAGE_ICE_CAP, 5, 10, 0xFFFF0000);
    Tavo::Graphics g(&screen);
    board.mIceX[1] = 600;
    board.mIceCountdown[1] = 5;
    board.DrawIce(&g, 1);
    // The strip starts 20 pixels below the cell's top and is 10 tall, so the samples at y + 2 lie
    // inside it.
    const int y = board.GridToPixelY(8, 1) + 20;
    const uint32_t faded = Pixel(700, y + 2);
    EXPECT_NEAR(Red(faded), 127, 2);
    EXPECT_NEAR(Blue(faded), 127, 2);
    // The cap shares the fade.
    EXPECT_NEAR(Red(Pixel(602, y + 2)), 127, 2);
    EXPECT_EQ(Green(Pixel(602, y + 2)), 0);
    // Tiles reach the right edge and not past the cap's left.
    EXPECT_NEAR(Red(Pixel(799, y + 2)), 127, 2);
    EXPECT_EQ(Pixel(599, y + 2), kBlack);
    // The fade is done by colouring images, and that has to be switched off again for whatever is
    // drawn next.
    EXPECT_FALSE(g.colorizeImages);

    Clear();
    board.mIceX[1] = 787;
    // More than ten ticks are left, so the cap is at full strength. It covers x from 787 to 791,
    // and black at 795 shows that no tile follows.
    board.mIceCountdown[1] = 100;
    board.DrawIce(&g, 1);
    EXPECT_TRUE(Same(Pixel(789, y + 2), 0xFFFF0000u));
    EXPECT_EQ(Pixel(795, y + 2), kBlack);
    EXPECT_EQ(Pixel(786, y + 2), kBlack);
}

// Tiling steps by the image's width, so a width of 0 would never reach the right edge. The tiles
// must be skipped while the cap is still drawn.
TEST_F(BoardDrawTest, Draw_AnIceStripWithoutWidthTilesNothing)
{
    Board& board = NewAdventureBoard(5, 1);
    MakeImage(IMAGE_ICE, 0, 10, 0xFFFFFFFF);
    MakeImage(IMAGE_ICE_CAP, 5, 10, 0xFFFF0000);
    Tavo::Graphics g(&screen);
    board.mIceX[0] = 100;
    board.mIceCountdown[0] = 100;
    board.DrawIce(&g, 0);
    EXPECT_TRUE(Same(Pixel(102, board.GridToPixelY(8, 0) + 22), 0xFFFF0000u));
}

TEST_F(BoardDrawTest, Fog_APlanternClearsADiamondAndTheShiftMovesItWithTheFog)
{
    Board& board = NewAdventureBoard(33, 1);
    Plant* plantern = board.mPlants.Alloc();
    plantern->mSeedType = PLANTERN;
    plantern->mColumn = 6;
    plantern->mRow = 2;
    struct Case
    {
        float fogOffset;
        int32_t shift;
    };
    for (const Case& c : {Case{0.0f, 0}, Case{250.0f, 3}})
    {
        SCOPED_TRACE(c.fogOffset);
        // Filled again for each case, so that the first case's thinning is not counted in the
        // second.
        for (auto& column : board.mFogDensity)
            std::fill(std::begin(column), std::end(column), 255);
        board.mFogOffset = c.fogOffset;
        board.mFogBlowCountdown = 0;
        board.ClearFogAroundPlant(*plantern, 4);
        for (int col = 0; col < kMaxGridSizeX; ++col)
        {
            for (int row = 0; row < kMaxFogRows; ++row)
            {
                const int dx = std::abs(col + c.shift - 6);
                const int dy = std::abs(row - 2);
                // Inside 3 columns and 2 rows the sum is 5 only at the four corners, and those
                // stay dense: a radius of 4 allows dx = 3 with dy = 1 but not with dy = 2. Thinned
                // cells lose 6, from 255 to 249. With the fog moved 250 pixels, 3 whole columns of
                // 80, the centre is column 3 instead of 6, and columns left of the fog's edge are
                // untouched.
                const bool thinned = col >= board.LeftFogColumn() && dx <= 3 && dy <= 2 && dx + dy != 5;
                EXPECT_EQ(board.mFogDensity[col][row], thinned ? 249 : 255) << col << "," << row;
            }
        }
    }
    // A torchwood thins its own cell and the four beside it, by 40 while the fog is blown away.
    for (auto& column : board.mFogDensity)
        std::fill(std::begin(column), std::end(column), 30);
    board.mFogOffset = 0;
    board.mFogBlowCountdown = 2000;
    plantern->mSeedType = TORCHWOOD;
    // Each cell holds 30 and would lose 40, so it has to stop at 0 and not wrap round; counting
    // zeros then gives exactly the thinned cells.
    board.ClearFogAroundPlant(*plantern, 1);
    int cleared = 0;
    for (const auto& column : board.mFogDensity)
        cleared += int(std::count(std::begin(column), std::end(column), 0));
    EXPECT_EQ(cleared, 5);
}

TEST_F(BoardDrawTest, Draw_FogIsDrawnAtItsOffsetAndItsLastColumnTwice)
{
    Board& board = NewAdventureBoard(33, 1);
    MakeImage(IMAGE_FOG, 80, 20, 0xFFFFFFFF, 8);
    for (auto& column : board.mFogDensity)
        std::fill(std::begin(column), std::end(column), 0);
    // Only one cell has fog, so any other pixel that is painted comes from its second drawing.
    board.mFogDensity[8][0] = 255;
    board.mFogOffset = 0;
    Tavo::Graphics g(&screen);
    board.DrawFog(&g);
    // A column starts at 80 * 8 - 15 = 625, and the samples are 2 pixels inside it. The copy
    // starts one column further right, at 705.
    EXPECT_NE(Pixel(80 * 8 - 15 + 2, 25), kBlack);
    EXPECT_NE(Pixel(80 * 9 - 15 + 2, 25), kBlack);
    EXPECT_EQ(Pixel(80 * 8 - 15 - 2, 25), kBlack);
    EXPECT_FALSE(g.colorizeImages);
    Clear();
    // Moves the start from 625 to 665, so the pixel at 627 turns black and the one at 667 is
    // fogged.
    board.mFogOffset = 40;
    board.DrawFog(&g);
    EXPECT_EQ(Pixel(80 * 8 - 15 + 2, 25), kBlack);
    EXPECT_NE(Pixel(80 * 8 + 25 + 2, 25), kBlack);
}

TEST_F(BoardDrawTest, Draw_TheSodRollsOutOnTheFirstLevels)
{
    MakeImage(IMAGE_BACKGROUND1UNSODDED, 1400, 600, 0xFF808080);
    MakeImage(IMAGE_SOD1ROW, 100, 20, 0xFF00FF00);
    MakeImage(IMAGE_SOD3ROW, 100, 20, 0xFF0000FF);
    MakeImage(IMAGE_BACKGROUND1, 1400, 600, 0xFFFF0000);
    Board& board = NewAdventureBoard(1);
    // Half of the slide's 1000 shows half of the 100 pixel wide sod, which starts at x = 19: 49
    // pixels in is green, 51 pixels in is still bare ground.
    board.mInterfaceSlide = 500;
    Tavo::Graphics g(&screen);
    board.DrawBackdrop(&g);
    EXPECT_TRUE(Same(Pixel(19 + 49, 270), 0xFF00FF00u));
    EXPECT_TRUE(Same(Pixel(19 + 51, 270), 0xFF808080u));

    // On a later playthrough the finished background is used and no sod is drawn over it.
    Board& replay = NewAdventureBoard(1, 1);
    replay.DrawBackdrop(&g);
    EXPECT_TRUE(Same(Pixel(19 + 10, 270), 0xFFFF0000u));

    Board& third = NewAdventureBoard(3);
    // At the full slide the three-row sod, which starts at x = 15, is shown up to its last pixel
    // column, 99 further on.
    third.mInterfaceSlide = 1000;
    third.DrawBackdrop(&g);
    EXPECT_TRUE(Same(Pixel(19 + 10, 270), 0xFF00FF00u));
    EXPECT_TRUE(Same(Pixel(15 + 99, 150), 0xFF0000FFu));
}

TEST_F(BoardDrawTest, Draw_NothingWhileTheStoreIsOpenAndTheFrameCountGrowsOtherwise)
{
    MakeImage(IMAGE_BACKGROUND2, 1400, 600, 0xFF123456);
    Board& board = NewAdventureBoard(12, 1);
    Tavo::Graphics g(&screen);
    board.Draw(&g);
    EXPECT_TRUE(Same(Pixel(10, 10), 0xFF123456u));
    // The count is 2 after this one drawing; it is the value that must still stand after the
    // drawing refused below.
    EXPECT_EQ(board.mFramesDrawn, 2);
    Clear();
    app.DoDialog(DIALOG_STORE, false, "", "", "", 0);
    board.Draw(&g);
    EXPECT_EQ(Pixel(10, 10), kBlack);
    EXPECT_EQ(board.mFramesDrawn, 2);
    app.KillDialogById(DIALOG_STORE);
}

TEST_F(BoardDrawTest, Draw_TheFadeIsBlackAfterANoteLevelAndWhiteOtherwise)
{
    struct Case
    {
        int32_t level;
        uint32_t colour;
    };
    for (const Case& c : {Case{9, 0xFF000000u}, Case{10, 0xFFFFFFFFu}})
    {
        SCOPED_TRACE(c.level);
        Board& board = NewAdventureBoard(c.level, 1);
        // At 0 the fade is complete, so the sample is the pure fade colour whatever lies under it.
        board.mLevelEndCountdown = 0;
        Clear();
        // Black over the cleared black image would prove nothing, so the note level starts from
        // white.
        if (c.level == 9)
        {
            uint32_t* bits = screen.GetBits();
            std::fill(bits, bits + 800 * 600, 0xFFFFFFFFu);
            screen.BitsChanged();
        }
        Tavo::Graphics g(&screen);
        board.DrawGameObjects(&g);
        EXPECT_TRUE(Same(Pixel(400, 300), c.colour));
    }
}

} // namespace
