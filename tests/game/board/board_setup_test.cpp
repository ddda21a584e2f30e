/*
 * Checks how a board is built and prepared for a level: its pools and random draws, the buttons,
 * the mapping between pixels and cells, and the waves, sun, fog, seed packets, graves and rake.
 * Tests set the player's progress and the game mode, make a board through the fixture's helpers
 * and read its fields; several then change fields by hand and call one method again. Where set-up
 * depends on progress or mode, these must be set before the board is made. Draws from the shared
 * generator gRandom are counted by copying it beforehand and comparing the next number of both
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "game/board/board.h"
#include "game/data/adventure_tables.h"
#include "game/services/game_button.h"
#include "tests/support/board_fixture.h"
#include "tests/support/log_capture.h"

namespace
{

using TestSupport::BoardFixture;

// The helpers turn the board's raw tables into plain lists, so tests can compare whole waves and
// sets of cells at once.
class BoardSetupTest : public BoardFixture
{
protected:
    // The wave's list up to its end mark.
    std::vector<int32_t> Wave(const Board& board, int32_t wave) const
    {
        // A row that starts with the end mark gives an empty list, and a row without one is taken
        // whole. Entries behind the mark are not looked at.
        std::vector<int32_t> types;
        for (int32_t type : board.mWaves[wave])
        {
            if (type == ZOMBIE_INVALID)
                break;
            types.push_back(type);
        }
        return types;
    }

    int32_t CountOf(const std::vector<int32_t>& wave, int32_t type) const
    {
        return int32_t(std::count(wave.begin(), wave.end(), type));
    }

    std::vector<std::pair<int32_t, int32_t>> Graves(const Board& board) const
    {
        // Cells are (column, row) pairs, sorted so that a comparison does not depend on the order
        // in which the pool handed out its slots. Dead items that still sit in the pool are
        // skipped.
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (const GridItem& item : board.mGridItems)
        {
            if (!item.mDead && item.mType == GRIDITEM_GRAVESTONE)
                cells.emplace_back(item.mColumn, item.mRow);
        }
        std::sort(cells.begin(), cells.end());
        return cells;
    }
};

// 162 is 3 * 54, which fits a look and two offsets for each cell of a 9 by 6 grid. Survival modes
// use one number more, for the level seed. The exact count matters because an added or dropped
// draw would shift all later results of the shared generator.
TEST_F(BoardSetupTest, Construction_MakesThePoolsAndDraws162NumbersFromTheGenerator163InSurvival)
{
    struct Case
    {
        GameMode mode;
        int draws;
    };
    for (const Case& c : {Case{GAMEMODE_ADVENTURE, 162}, Case{GAMEMODE_SURVIVAL_DAY_NORMAL, 163},
                          Case{GAMEMODE_SURVIVAL_ROOF_ENDLESS, 163}, Case{GAMEMODE_ZEN_GARDEN, 162}})
    {
        SCOPED_TRACE(int32_t(c.mode));
        app.mGameMode = c.mode;
        // The copy is moved forward by the expected number of draws before the board is made from
        // the real generator.
        Tavo::MersenneTwister expected = gRandom;
        // Drawn from a second copy, so that expected itself does not move. In survival this first
        // number becomes the level seed, while the other modes keep kLevelSeed.
        const uint32_t firstDraw = Tavo::MersenneTwister(expected).Next();
        for (int i = 0; i < c.draws; ++i)
            expected.Next();
        app.MakeNewBoard();
        Board& board = *app.mBoard;
        // Equal next numbers mean that both generators stand at the same place, so the constructor
        // used exactly c.draws numbers.
        EXPECT_EQ(gRandom.Next(), expected.Next());
        EXPECT_EQ(board.mLevelSeed, c.draws == 163 ? int32_t(firstDraw) : kLevelSeed);

        EXPECT_EQ(board.mZombies.Capacity(), 1024u);
        EXPECT_STREQ(board.mZombies.Name(), "zombies");
        EXPECT_STREQ(board.mPlants.Name(), "plants");
        EXPECT_STREQ(board.mProjectiles.Name(), "projectiles");
        EXPECT_STREQ(board.mCoins.Name(), "coins");
        EXPECT_EQ(board.mZiroMowers.Capacity(), 32u);
        EXPECT_STREQ(board.mZiroMowers.Name(), "ziromowers");
        EXPECT_EQ(board.mGridItems.Capacity(), 128u);
        EXPECT_STREQ(board.mGridItems.Name(), "griditems");
        EXPECT_EQ(board.mZombies.NextSerial(), 1001u);
        EXPECT_EQ(board.mReservedIntA, -1);
        EXPECT_EQ(board.mReservedIntB, -1);
        EXPECT_EQ(board.mLowestFrameRate, 1000.0f);
        EXPECT_EQ(board.mAdviceShown, -1);
        EXPECT_EQ(board.mLevelEndCountdown, -1);
        EXPECT_FALSE(board.clip);
        EXPECT_FALSE(board.mCursorPreview->mVisible);
        for (int col = 0; col < kMaxGridSizeX; ++col)
        {
            for (int row = 0; row < kMaxGridSizeY; ++row)
            {
                EXPECT_EQ(board.mGridSquares[col][row], GRIDSQUARE_GRASS);
                // These values are drawn, so limits are checked instead of fixed numbers: the look
                // stays below 20, the first offset does not go under -5 and the second does not go
                // over 4.
                EXPECT_LT(board.mCellLook[col][row], 20);
                EXPECT_GE(board.mCellOffset[col][row][0], -5);
                EXPECT_LE(board.mCellOffset[col][row][1], 4);
            }
        }
        // A new record points at this board.
        Zombie* zombie = board.mZombies.Alloc();
        // An ASSERT, because the lines below follow the pointer.
        ASSERT_NE(zombie, nullptr);
        EXPECT_EQ(zombie->mBoard, &board);
        EXPECT_EQ(zombie->mApp, &app);
        EXPECT_EQ(zombie->mRenderOrder, 400000);
        EXPECT_EQ(zombie->mRow, -1);
        EXPECT_TRUE(zombie->mVisible);
        GridItem* item = board.mGridItems.Alloc();
        EXPECT_EQ(item->mZombieType, -1);
        EXPECT_EQ(item->mSeedType, -1);
    }
}

// In the garden and tree modes the menu button is wider and starts further left. Its right edge
// hardly moves: 628 + 163 = 791 against 681 + 117 = 798.
TEST_F(BoardSetupTest, Construction_MakesTheButtonsOfTheMode)
{
    struct Case
    {
        GameMode mode;
        int menuX;
        int menuWidth;
        bool second;
        // Expected for mHidden and mDisabled alike, since a button that can't be seen must not
        // react either. It has no meaning where second is false.
        bool secondHidden;
    };
    const Case cases[] = {
        {GAMEMODE_ADVENTURE, 681, 117, false, false},
        {GAMEMODE_ZEN_GARDEN, 628, 163, true, false},
        {GAMEMODE_TREE_OF_WISDOM, 628, 163, true, false},
        {GAMEMODE_LAST_STAND, 681, 117, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int32_t(c.mode));
        app.mGameMode = c.mode;
        app.MakeNewBoard();
        const Board& board = *app.mBoard;
        EXPECT_EQ(board.mMenuButton->mId, 0);
        EXPECT_EQ(board.mMenuButton->mX, c.menuX);
        EXPECT_EQ(board.mMenuButton->mY, -10);
        EXPECT_EQ(board.mMenuButton->mWidth, c.menuWidth);
        EXPECT_EQ(board.mMenuButton->mHeight, 46);
        // An ASSERT, so a missing button ends the test before the block below follows its pointer.
        ASSERT_EQ(board.mSecondButton != nullptr, c.second);
        if (c.second)
        {
            EXPECT_EQ(board.mSecondButton->mId, 1);
            EXPECT_EQ(board.mSecondButton->mHidden, c.secondHidden);
            EXPECT_EQ(board.mSecondButton->mDisabled, c.secondHidden);
        }
    }
}

TEST_F(BoardSetupTest, GridGeometry_MapsPointsAndCellsByBackground)
{
    Board& board = NewAdventureBoard(5);
    struct Case
    {
        BackgroundType background;
        int x;
        int y;
        int col;
        int row;
    };
    // By day columns are 80 wide from x 40 and rows 100 high from y 80: y 300 gives (300 - 80) /
    // 100 = 2. Far ends are held in the grid, as x 799 would give 9 but yields column 8. Left of x
    // 40 a point has neither column nor row. With fog a row is 85 high, so row 1 starts at 80 + 85
    // = 165. The point 100,505 is row 5 at the pool but row 4 on the roof, where the slope moves
    // the left cells down.
    const Case cases[] = {
        {BACKGROUND_DAY, 39, 300, -1, -1},   {BACKGROUND_DAY, 40, 300, 0, 2},  {BACKGROUND_DAY, 799, 300, 8, 2},
        {BACKGROUND_DAY, 100, 79, 0, -1},    {BACKGROUND_DAY, 100, 80, 0, 0},  {BACKGROUND_DAY, 100, 599, 0, 4},
        {BACKGROUND_POOL, 100, 505, 0, 5},   {BACKGROUND_ROOF, 100, 505, 0, 4}, {BACKGROUND_ROOF, 45, 170, 0, 0},
        {BACKGROUND_ROOF, 45, 255, 0, 1},    {BACKGROUND_FOG, 300, 164, 3, 0},  {BACKGROUND_FOG, 300, 165, 3, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.background << " " << c.x << "," << c.y);
        // The background is swapped on the same board, which works because the mapping reads it at
        // the time of the call.
        board.mBackground = c.background;
        EXPECT_EQ(board.PixelToGridX(c.x, c.y), c.col);
        EXPECT_EQ(board.PixelToGridY(c.x, c.y), c.row);
    }
    board.mBackground = BACKGROUND_DAY;
    board.mGridSquares[3][2] = GRIDSQUARE_HIGH_GROUND;
    // Row 2 starts at 80 + 2 * 100 = 280. Column -1 names no cell and gives this plain row
    // position, while the high ground in column 3 lifts its own cell by 30 to 250.
    EXPECT_EQ(board.GridToPixelY(-1, 2), 280);
    EXPECT_EQ(board.GridToPixelY(3, 2), 250);
    EXPECT_EQ(board.GridToPixelX(3, 2), 280);
    board.mBackground = BACKGROUND_ROOF;
    // On the roof, row 1 lies at 255 in column 0 and at 155 in column 6, a climb of 100. Column -1
    // goes on down the slope: row 0 would be at 255 - 85 = 170 in column 0 and is 20 lower here.
    EXPECT_EQ(board.GridToPixelY(-1, 0), 190);
    EXPECT_EQ(board.GridToPixelY(0, 1), 255);
    EXPECT_EQ(board.GridToPixelY(6, 1), 155);
    // The row height is the same at x 440 and x 600, so the slope has ended by 440. From there
    // back to x 40 the row drops by 100 over 400 pixels.
    EXPECT_EQ(board.RowYAtPixelX(440, 2), board.RowYAtPixelX(600, 2));
    EXPECT_EQ(board.RowYAtPixelX(40, 2), board.RowYAtPixelX(600, 2) + 100.0f);
}

TEST_F(BoardSetupTest, GridGeometry_GardenSpotsAndPacketPositions)
{
    Board& board = NewBoard(GAMEMODE_ZEN_GARDEN);
    // Set by hand, because the two gardens place their spots differently. At x 154 the point
    // misses, and both axes answer -1; one pixel further right it hits column 1, so the edge is
    // exact.
    board.mBackground = BACKGROUND_GREENHOUSE;
    EXPECT_EQ(board.PixelToGridX(154, 100), -1);
    EXPECT_EQ(board.PixelToGridY(154, 100), -1);
    EXPECT_EQ(board.PixelToGridX(155, 100), 1);
    EXPECT_EQ(board.PixelToGridY(691, 453), 3);
    // For a cell without a spot the pixel position is -1, as for column 8 here and for column 0 of
    // row 1 in the mushroom garden below.
    EXPECT_EQ(board.GridToPixelX(8, 0), -1);
    EXPECT_EQ(board.GridToPixelY(2, 1), 170);
    board.mBackground = BACKGROUND_MUSHROOM_GARDEN;
    EXPECT_EQ(board.GridToPixelX(0, 1), -1);
    EXPECT_EQ(board.GridToPixelX(7, 0), 552);
    // The planting point on the greenhouse is 25 pixels higher.
    board.mBackground = BACKGROUND_GREENHOUSE;
    EXPECT_EQ(board.PlantingPixelToGridY(100, 180, PEASHOOTER), 0);
    // The same point without the lift: 180 is in row 1, while 180 - 25 = 155 falls in row 0.
    // Planting has to use the lifted version or the plant lands one row too low.
    EXPECT_EQ(board.PixelToGridY(100, 180), 1);

    // Ten packets are set first so that index 9 names the last one in the bank. The three checks
    // after it show that the position also depends on the game mode.
    board.mSeedBank->mNumPackets = 10;
    app.mGameMode = GAMEMODE_SURVIVAL_DAY_NORMAL;
    EXPECT_EQ(board.GetSeedPacketPositionX(9), 538);
    app.mGameMode = GAMEMODE_INVISIGHOUL;
    EXPECT_EQ(board.GetSeedPacketPositionX(9), 541);
    app.mGameMode = GAMEMODE_SLOT_MACHINE;
    EXPECT_EQ(board.GetSeedPacketPositionX(2), 247 + 118);
}

// Follows a new player's first level through the whole set-up: one grass row, one packet, and four
// waves of plain zombies.
TEST_F(BoardSetupTest, InitLevel_FirstPlayOfLevelOne)
{
    Board& board = NewAdventureBoard(1);
    EXPECT_EQ(app.mGameMode, GAMEMODE_ADVENTURE);
    EXPECT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
    EXPECT_EQ(board.mLevel, 1);
    EXPECT_EQ(board.mBackground, BACKGROUND_DAY);
    for (int row = 0; row < kMaxGridSizeY; ++row)
    {
        // Row 2 is the one playable row. The row type and the grid squares have to agree on that,
        // so both are checked.
        EXPECT_EQ(board.mRowTypes[row], row == 2 ? ROW_GRASS : ROW_DIRT) << row;
        EXPECT_EQ(board.mGridSquares[4][row], row == 2 ? GRIDSQUARE_GRASS : GRIDSQUARE_DIRT) << row;
        EXPECT_EQ(board.mIceX[row], 800);
        EXPECT_EQ(board.mMowerWave[row], -100);
    }
    EXPECT_EQ(board.mNumWaves, 4);
    for (int wave = 0; wave < 4; ++wave)
        EXPECT_FALSE(board.IsFlagWave(wave)) << wave;
    EXPECT_EQ(board.mSun, 150);
    EXPECT_EQ(board.mSeedBank->mNumPackets, 1);
    EXPECT_EQ(board.mSeedBank->mSeedPackets[0].mSeedType, PEASHOOTER);
    EXPECT_EQ(board.mSeedBank->mSeedPackets[1].mSeedType, SEED_NONE);
    EXPECT_EQ(board.mSeedBank->mSeedPackets[0].mX, 85);
    EXPECT_EQ(board.mSeedBank->mSeedPackets[0].mY, 8);
    EXPECT_TRUE(Graves(board).empty());
    // The first sun comes after a drawn delay, so the test holds it to its range.
    EXPECT_GE(board.mSunCountdown, 425);
    EXPECT_LE(board.mSunCountdown, 700);
    EXPECT_EQ(board.mZombieCountdown, 1800);
    EXPECT_EQ(board.mWaveHealthThreshold, -1);
    for (int wave = 0; wave < 4; ++wave)
    {
        const std::vector<int32_t> types = Wave(board, wave);
        // Needed for the next line, since an empty wave would satisfy it with 0 equal to 0.
        ASSERT_FALSE(types.empty()) << wave;
        EXPECT_EQ(CountOf(types, ZOMBIE), int32_t(types.size())) << wave;
    }
    EXPECT_FALSE(board.ChooseSeedsOnThisLevel());
    EXPECT_FALSE(board.CanDropLoot());
}

// A replay adds ten waves, and with them a third flag wave.
TEST_F(BoardSetupTest, InitLevel_LevelNineHasThirtyWavesOnAReplayAndTwentyFirst)
{
    struct Case
    {
        int32_t finished;
        int32_t waves;
    };
    for (const Case& c : {Case{0, 20}, Case{1, 30}})
    {
        SCOPED_TRACE(c.finished);
        Board& board = NewAdventureBoard(9, c.finished);
        EXPECT_EQ(board.mNumWaves, c.waves);
        for (int32_t wave = 0; wave < c.waves; ++wave)
        {
            // Waves count from 0, so every tenth one is 9, 19 and 29. With 20 waves the loop never
            // gets to 29.
            const bool flag = wave == 9 || wave == 19 || wave == 29;
            EXPECT_EQ(board.IsFlagWave(wave), flag) << wave;
            // The flag mark and the wave's content are worked out separately, so both are
            // compared: one flag bearer in a flag wave and none in the others.
            EXPECT_EQ(CountOf(Wave(board, wave), FLAG_ZOMBIE), flag ? 1 : 0) << wave;
        }
        EXPECT_TRUE(board.ChooseSeedsOnThisLevel());
        EXPECT_EQ(board.CanDropLoot(), c.finished != 0);
    }
}

TEST_F(BoardSetupTest, PickZombieWaves_WaveNineOfANormalLevelIsFourZombiesAFlagAndFivePoints)
{
    // Only ZOMBIE is allowed, so every point buys one.
    Board& board = NewAdventureBoard(2);
    // With a single kind allowed, the random choice has one possible result and the counts below
    // are exact whatever the generator gives.
    std::fill(std::begin(board.mZombieAllowed), std::end(board.mZombieAllowed), false);
    board.mZombieAllowed[ZOMBIE] = true;
    board.mNumWaves = 20;
    // The board was made for level 2, so both the player's progress and the board's own level have
    // to be moved to 12 before the waves are picked again.
    SetProgress(12, 1);
    board.mLevel = 12;
    board.PickZombieWaves();
    // A replay of level 12: 30 waves, wave 9 has 9 * 2 / 5 + 1 = 4 points, 10 as a flag wave.
    const std::vector<int32_t> wave = Wave(board, 9);
    EXPECT_EQ(CountOf(wave, FLAG_ZOMBIE), 1);
    // The ten points split into four plain zombies ahead of the flag, one point for the flag
    // bearer and five more plain zombies behind it: 4 + 1 + 5 = 10.
    EXPECT_EQ(CountOf(wave, ZOMBIE), 4 + 5);
    EXPECT_EQ(wave.back(), ZOMBIE);
    // Index 4 is the place right behind the four leading zombies, so this checks the order as well
    // as the counts.
    EXPECT_EQ(wave[4], FLAG_ZOMBIE);
}

TEST_F(BoardSetupTest, PickZombieWaves_WarAndPeasFlagWavesGetTheBoostButNoFlag)
{
    Board& board = NewBoard(GAMEMODE_WAR_AND_PEAS);
    EXPECT_EQ(board.mNumWaves, 20);
    // The boost alone, with plain zombies the only kind the filling may draw.
    std::fill(std::begin(board.mZombieAllowed), std::end(board.mZombieAllowed), false);
    board.mZombieAllowed[ZOMBIE] = true;
    // Picks the waves a second time, now under the narrowed list. The lists made with the board
    // are replaced.
    board.PickZombieWaves();
    const std::vector<int32_t> wave = Wave(board, 9);
    // No point goes to a flag bearer in this mode, which leaves all ten for plain zombies.
    EXPECT_EQ(CountOf(wave, FLAG_ZOMBIE), 0);
    // 9 / 3 + 1 = 4 points, 10 after the boost.
    EXPECT_EQ(CountOf(wave, ZOMBIE), 10);
}

// With no kind allowed, the points can't be spent. The filling has to notice this and stop, or it
// would look for a candidate forever.
TEST_F(BoardSetupTest, PickZombieWaves_WithoutACandidateTheFillingEndsWithoutADraw)
{
    Board& board = NewBoard(GAMEMODE_WAR_AND_PEAS);
    std::fill(std::begin(board.mZombieAllowed), std::end(board.mZombieAllowed), false);
    // Copied after the board is made, so the draws of its construction and set-up are not part of
    // the comparison.
    Tavo::MersenneTwister before = gRandom;
    board.PickZombieWaves();
    EXPECT_EQ(gRandom.Next(), before.Next());
    EXPECT_TRUE(Wave(board, 0).empty());
    // Wave 9 would get the flag wave boost, and even those extra points must add nothing.
    EXPECT_EQ(Wave(board, 9), std::vector<int32_t>{});
}

// The comparison is for the whole list, so neither a flag bearer nor a plain zombie may stand
// beside the five bungees.
TEST_F(BoardSetupTest, PickZombieWaves_BungeeBlitzFlagWavesAreFiveBungees)
{
    Board& board = NewAdventureBoard(45);
    for (int32_t wave = 0; wave < board.mNumWaves; ++wave)
    {
        // Ordinary waves and the last wave follow other rules and are passed over.
        if (!board.IsFlagWave(wave) || wave == board.mNumWaves - 1)
            continue;
        EXPECT_EQ(Wave(board, wave), std::vector<int32_t>(5, BUNGEE_ZOMBIE)) << wave;
    }
    EXPECT_EQ(board.mNumWaves, 20);
}

TEST_F(BoardSetupTest, PickZombieWaves_TheYetiComesOnlyInTheMiddleWaveAndNotAfterItWasKilled)
{
    // Finished once, back at level 40, or twice: the yeti is allowed and introduced on level 40.
    for (const int32_t finished : {1, 2})
    {
        SCOPED_TRACE(finished);
        // Reset on each pass, because the end of the previous pass leaves it set.
        app.mYetiCarryOver = false;
        Board& board = NewAdventureBoard(40, finished);
        // Half the wave count, rounded down. The loop looks at all waves, so a yeti in a
        // neighbouring wave fails the test as well.
        const int32_t middle = board.mNumWaves / 2;
        for (int32_t wave = 0; wave < board.mNumWaves; ++wave)
        {
            const int32_t yetis = CountOf(Wave(board, wave), ZOMBIE_YETI);
            if (wave == middle)
                EXPECT_EQ(yetis, 1);
            else
                EXPECT_EQ(yetis, 0) << wave;
        }
        app.mYetiCarryOver = true;
        // Picking again on the same board changes nothing but the carry-over flag, so a missing
        // yeti can only be due to that flag.
        board.PickZombieWaves();
        EXPECT_EQ(CountOf(Wave(board, middle), ZOMBIE_YETI), 0);
    }
}

// Fog starts further right in later levels: 585, 665 and 745 are steps of 80, one column each.
// Level 40 has none, so offset and countdown are both 0. Air Raid has the same fog values as level
// 31.
TEST_F(BoardSetupTest, InitLevel_SunPacketsAndFogByLevel)
{
    struct Case
    {
        GameMode mode;
        int32_t level;
        int32_t sun;
        float fogOffset;
        int32_t fogCountdown;
    };
    const Case cases[] = {
        {GAMEMODE_ADVENTURE, 31, 50, 585.0f, 200},  {GAMEMODE_ADVENTURE, 33, 50, 665.0f, 200},
        {GAMEMODE_ADVENTURE, 37, 50, 745.0f, 200},  {GAMEMODE_ADVENTURE, 40, 50, 0.0f, 0},
        {GAMEMODE_AIR_RAID, 0, 50, 585.0f, 200},    {GAMEMODE_INVISIGHOUL, 0, 50, 0.0f, 0},
        {GAMEMODE_LAST_STAND, 0, 5000, 0.0f, 0},    {GAMEMODE_I_ZOMBIE_3, 0, 150, 0.0f, 0},
        {GAMEMODE_SPOOKY_POTS_2, 0, 0, 0.0f, 0},    {GAMEMODE_WHACK_A_ZOMBIE, 0, 0, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int32_t(c.mode) << " " << c.level);
        // Rows with level 0 are modes outside the adventure, and the profile gets level 5 for
        // them. It is set before the board is made because the set-up reads it.
        SetProgress(c.level > 0 ? c.level : 5, 1);
        Board& board = NewBoard(c.mode);
        EXPECT_EQ(board.mSun, c.sun);
        EXPECT_EQ(board.mFogOffset, c.fogOffset);
        EXPECT_EQ(board.mFogBlowCountdown, c.fogCountdown);
    }
    SetProgress(5, 1);
    // Index 8 is the last of the nine packets, so this covers the end of the bank as well as its
    // size.
    Board& izombie = NewBoard(GAMEMODE_I_ZOMBIE_ENDLESS);
    EXPECT_EQ(izombie.mSeedBank->mNumPackets, 9);
    EXPECT_EQ(izombie.mSeedBank->mSeedPackets[8].mSeedType, ZOMBIE_SEED_DANCING_ZOMBIE);
    Board& whack = NewBoard(GAMEMODE_WHACK_A_ZOMBIE);
    EXPECT_EQ(whack.mSeedBank->mSeedPackets[2].mSeedType, ICE_SHROOM);
    // The packet can be used from the start, with no refresh to wait for.
    EXPECT_TRUE(whack.mSeedBank->mSeedPackets[2].mActive);
}

// A packet is either active or refreshing, never both. Those that start active carry a refresh
// time of 0.
TEST_F(BoardSetupTest, SetPacketType_StartsTheRefreshByThePlantsRefreshTime)
{
    Board& board = NewAdventureBoard(20, 1);
    struct Case
    {
        int32_t type;
        bool active;
        int32_t refresh;
    };
    const Case cases[] = {
        {PEASHOOTER, true, 0},      {WALL_NUT, false, 2000}, {CHERRY_BOMB, false, 3500},
        {GATLING_PEA, false, 3500}, {ZOMBIE_SEED_IMP, true, 0}, {FISHCRYPT_SNORKEL, true, 0},
    };
    // One packet is used for all rows, so a call also has to clear what the last one left: after
    // the gatling pea's 3500 the imp must bring the time back to 0.
    SeedPacket& packet = board.mSeedBank->mSeedPackets[0];
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        packet.SetPacketType(c.type, SEED_NONE);
        EXPECT_EQ(packet.mActive, c.active);
        EXPECT_EQ(packet.mRefreshing, !c.active);
        EXPECT_EQ(packet.mRefreshTime, c.refresh);
    }
    // An imitater refreshes as the plant it copies.
    packet.SetPacketType(IMITATER, WALL_NUT);
    EXPECT_EQ(packet.mRefreshTime, 2000);
}

// Asks for three stones where one fits. The number has to be cut to the free cells before rows are
// drawn, since drawing until three were placed would never end.
TEST_F(BoardSetupTest, Graves_AThreeGraveColumnWithOneFreeCellGetsOne)
{
    Board& board = NewAdventureBoard(12);
    // Removes the stones the level placed itself, so that Graves shows just those added here.
    board.mGridItems.FreeAll();
    // Leaves row 3 as the one grass cell in column 2; the dirt cells can't take a stone.
    for (int row = 0; row < kMaxGridSizeY; ++row)
        board.mGridSquares[2][row] = row == 3 ? GRIDSQUARE_GRASS : GRIDSQUARE_DIRT;
    // A local generator, passed in by the caller, so its draws can be followed without touching
    // gRandom.
    Tavo::MersenneTwister generator(5);
    board.AddGraveStones(2, 3, generator);
    EXPECT_EQ(Graves(board), (std::vector<std::pair<int32_t, int32_t>>{{2, 3}}));
    // The cell is taken now: nothing more, and no row is drawn.
    Tavo::MersenneTwister before = generator;
    board.AddGraveStones(2, 3, generator);
    EXPECT_EQ(generator.Next(), before.Next());
    EXPECT_EQ(Graves(board).size(), 1u);
}

// Stone positions come from a seed made of the profile's id, the level seed and the level number.
// The same player thus finds the same graves each time, whatever gRandom has been used for in
// between.
TEST_F(BoardSetupTest, Graves_RowsComeFromTheLevelsOwnTwisterAndRepeatOnAReplay)
{
    Board& board = NewAdventureBoard(12);
    const std::vector<std::pair<int32_t, int32_t>> first = Graves(board);
    // Level 12: columns 6, 7 and 8 with 1, 1 and 2 stones.
    ASSERT_EQ(first.size(), 4u);
    // The rows as the standard twister draws them, top bit dropped, from the level's seed.
    std::mt19937 reference(uint32_t(profile->mId + kLevelSeed + 12));
    std::vector<std::pair<int32_t, int32_t>> expected;
    // One stream serves all columns in turn, so their order matters: a draw more or less in column
    // 6 would change the rows of 7 and 8.
    for (const auto& [column, count] : {std::pair{6, 1}, std::pair{7, 1}, std::pair{8, 2}})
    {
        std::set<int32_t> rows;
        while (int32_t(rows.size()) < count)
        {
            // The draw gives 0 to 5. Row 5 is thrown away on this level, and a row already used in
            // the column is drawn again, so two stones never share a cell.
            const int32_t row = int32_t((reference() & 0x7FFFFFFFu) % 6);
            if (row != 5 && rows.insert(row).second)
                expected.emplace_back(column, row);
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(first, expected);
    int32_t special = 0;
    for (const GridItem& item : board.mGridItems)
        special += item.mState == kGraveStoneSpecialState ? 1 : 0;
    // Exactly one of the four stones carries the special state.
    EXPECT_EQ(special, 1);

    // Makes a new board, so the graves are read through the application and the older reference is
    // left alone.
    NewAdventureBoard(12);
    EXPECT_EQ(Graves(*app.mBoard), first);
}

TEST_F(BoardSetupTest, Graves_ANightModeWithoutGravesDrawsNothingForTheSpecialStone)
{
    SetProgress(5, 1);
    app.mGameMode = GAMEMODE_GEMROT;
    // Made directly, without the full level set-up, so that PickBackground can be called and
    // watched by itself.
    app.MakeNewBoard();
    Board& board = *app.mBoard;
    // Copied after construction, which makes draws of its own. From here any difference comes from
    // PickBackground.
    Tavo::MersenneTwister before = gRandom;
    board.PickBackground();
    EXPECT_EQ(board.mBackground, BACKGROUND_NIGHT);
    EXPECT_TRUE(Graves(board).empty());
    EXPECT_EQ(gRandom.Next(), before.Next());
}

// One board goes through several levels and modes by having its fields changed. That works because
// these queries look at the level, mode and background when asked, so the order of the lines
// decides what each check sees.
TEST_F(BoardSetupTest, LevelQueries)
{
    SetProgress(15, 0);
    Board& board = NewBoard(GAMEMODE_ADVENTURE);
    EXPECT_FALSE(board.ChooseSeedsOnThisLevel());
    EXPECT_EQ(board.mSeedBank->mNumPackets, 3);
    EXPECT_FALSE(board.HasConveyorBeltSeedBank());
    EXPECT_TRUE(board.StageHasGraveStones());
    EXPECT_FALSE(board.StageHasFog());
    // Levels 7 and 8 lie on either side of the limit: on a first play the player chooses seeds
    // from level 8 on, though not on level 15 above.
    board.mLevel = 7;
    EXPECT_FALSE(board.ChooseSeedsOnThisLevel());
    board.mLevel = 8;
    EXPECT_TRUE(board.ChooseSeedsOnThisLevel());
    board.mLevel = 10;
    EXPECT_TRUE(board.HasConveyorBeltSeedBank());
    // Loot has its own limit, between levels 10 and 11.
    EXPECT_FALSE(board.CanDropLoot());
    board.mLevel = 11;
    EXPECT_TRUE(board.CanDropLoot());
    app.mGameMode = GAMEMODE_INTRO;
    EXPECT_FALSE(board.CanDropLoot()) << "the intro mode's zombies never drop loot";
    app.mGameMode = GAMEMODE_LAST_STAND;
    EXPECT_EQ(board.GetNumWavesPerSurvivalStage(), 10);
    app.mGameMode = GAMEMODE_SURVIVAL_FOG_HARD;
    EXPECT_EQ(board.GetNumWavesPerSurvivalStage(), 20);
    board.mBackground = BACKGROUND_FOG;
    EXPECT_TRUE(board.StageHasFog());
    // The background is still the fog one, so this shows that the mode can switch the fog off.
    app.mGameMode = GAMEMODE_DARK_STORMY_NIGHT;
    EXPECT_FALSE(board.StageHasFog());
    app.mGameMode = GAMEMODE_ZEN_GARDEN;
    EXPECT_TRUE(board.HasZenTool(HIT_WATERING_CAN));
    EXPECT_FALSE(board.HasZenTool(HIT_GLOVE));
    // Buying the item in this slot unlocks the glove, and the check before it proves that it was
    // locked. The watering can was there without a purchase.
    profile->mPurchases[17] = 1;
    EXPECT_TRUE(board.HasZenTool(HIT_GLOVE));
    // Tools also belong to their mode: tree food is refused in the garden and the watering can at
    // the tree.
    EXPECT_FALSE(board.HasZenTool(HIT_TREE_FOOD));
    app.mGameMode = GAMEMODE_TREE_OF_WISDOM;
    EXPECT_TRUE(board.HasZenTool(HIT_TREE_FOOD));
    EXPECT_FALSE(board.HasZenTool(HIT_WATERING_CAN));
}

// The purchase count comes from the profile and may hold any number, while the bank has room for
// ten packets. Both the stored count and the method that works it out must stay within that.
TEST_F(BoardSetupTest, SeedBank_ManyBoughtSlotsNeverGiveMoreThanTenPackets)
{
    SetProgress(50, 1);
    profile->mPurchases[21] = 1000000;
    Board& board = NewBoard(GAMEMODE_SURVIVAL_DAY_NORMAL);
    EXPECT_LE(board.mSeedBank->mNumPackets, 10);
    EXPECT_LE(board.GetNumSeedsInBank(), 10);
}

TEST_F(BoardSetupTest, CountActiveZombies_IgnoresTheHeadlessHypnotisedDyingAndWavelessOnes)
{
    Board& board = NewAdventureBoard(3);
    // Gives each new record a head before the change is applied, so a zombie differs from a
    // countable one just in what its row sets.
    auto add = [&](auto change) {
        Zombie* zombie = board.mZombies.Alloc();
        zombie->mHasHead = true;
        change(*zombie);
    };
    add([](Zombie&) {});
    add([](Zombie& z) { z.mHasHead = false; });
    add([](Zombie& z) { z.mHypnotized = true; });
    add([](Zombie& z) { z.mPhase = PHASE_BURNT; });
    add([](Zombie& z) { z.mFromWave = kZombieFromWaveStreet; });
    add([](Zombie& z) { z.mDead = true; });
    add([](Zombie& z) { z.mZombieType = GARGANTUAR; });
    add([](Zombie& z) {
        z.mZombieType = REDEYED_GARGANTUAR;
        z.mHypnotized = true;
    });
    // The untouched zombie and the plain gargantuar count. The other six each meet a reason to be
    // left out.
    EXPECT_EQ(board.CountActiveZombies(), 2);
    // Being hypnotised does not matter here: the red-eyed gargantuar was left out above but is
    // counted now, together with the plain one.
    EXPECT_EQ(board.CountActiveGargantuars(), 2);
    EXPECT_EQ(board.GetBossZombie(), nullptr);
}

TEST_F(BoardSetupTest, PlaceRake_PutsABoughtRakeInAGrassRowOfColumnSeven)
{
    // Two are bought, so the count left at the end shows that one placement uses up exactly one.
    profile->mPurchases[24] = 2;
    Board& board = NewAdventureBoard(1);
    board.mGridItems.FreeAll();
    board.PlaceRake();
    std::vector<const GridItem*> rakes;
    for (const GridItem& item : board.mGridItems)
        rakes.push_back(&item);
    ASSERT_EQ(rakes.size(), 1u);
    // The first level has one grass row.
    EXPECT_EQ(rakes[0]->mType, GRIDITEM_RAKE);
    EXPECT_EQ(rakes[0]->mColumn, 7);
    EXPECT_EQ(rakes[0]->mRow, 2);
    EXPECT_EQ(rakes[0]->mState, 26);
    // The draw order grows by 10000 a row on top of a fixed part: 20000 + 301009 = 321009 for row
    // 2.
    EXPECT_EQ(rakes[0]->mRenderOrder, 2 * 10000 + 301009);
    EXPECT_EQ(rakes[0]->mPosX, float(board.GridToPixelX(7, 2)));
    EXPECT_EQ(profile->mPurchases[24], 1);
}

TEST_F(BoardSetupTest, PlaceRake_AFullPoolKeepsTheRakeForLaterAndNoRakeOnTheLevelsWithoutOne)
{
    Board& board = NewAdventureBoard(5, 1);
    // This level's intro places its fixtures at once, the rake among them.
    profile->mPurchases[24] = 1;
    // Takes slots until the pool has none left, so the rake's own request has to fail.
    while (board.mGridItems.Alloc() != nullptr)
    {
    }
    TestSupport::LogCapture log;
    board.PlaceRake();
    // The purchase may be used up only once the rake has its slot, or the player would lose it for
    // nothing.
    EXPECT_EQ(profile->mPurchases[24], 1);
    EXPECT_TRUE(log.Contains("no room for the rake"));

    SetProgress(15, 0);
    Board& whack = NewBoard(GAMEMODE_ADVENTURE);
    // The pool is emptied so that a lack of room can't be the reason for the missing rake; on this
    // level it is refused outright and stays bought.
    whack.mGridItems.FreeAll();
    whack.PlaceRake();
    EXPECT_EQ(whack.mGridItems.LiveCount(), 0u);
    EXPECT_EQ(profile->mPurchases[24], 1);
}

} // namespace

namespace
{
// The last wave of an adventure level forces in once each kind that both the board allows and the
// level's own table lists, in kind order, right after the flag and the introduced kind. A kind only
// one of the two lets in is not forced: the replay of level 5 and the whack-a-zombie level 15 allow
// kinds of their own, and on level 18 the backup dancer and on level 48 the imp stand in the table
// but are never picked. The yeti, allowed on a replay of level 48, is never forced either.
TEST_F(BoardSetupTest, PickZombieWaves_TheLastWaveForcesTheKindsBothTheBoardAndTheLevelAllow)
{
    struct Case
    {
        const char* name;
        int32_t level;
        int32_t finished;
        // The wave's start: the flag wave's zombies and flag, the introduced kind and the forced kinds.
        std::vector<int32_t> start;
        // Kinds a rule that followed only one of the two flags would force.
        std::vector<int32_t> notForced;
    };
    const std::vector<int32_t> sevenAndFlag{ZOMBIE, ZOMBIE, ZOMBIE, ZOMBIE, ZOMBIE, ZOMBIE, ZOMBIE, FLAG_ZOMBIE};
    // Takes the start by value, so sevenAndFlag stays as it is for the next row that uses it.
    auto then = [](std::vector<int32_t> start, std::initializer_list<int32_t> more) {
        start.insert(start.end(), more);
        return start;
    };
    const Case cases[] = {
        {"level 5 replayed", 5, 1, then(sevenAndFlag, {CONEHEAD_ZOMBIE}),
         {POLE_VAULTING_ZOMBIE, BUCKETHEAD_ZOMBIE, NEWSPAPER_ZOMBIE}},
        {"level 15", 15, 0, {ZOMBIE, ZOMBIE, ZOMBIE, FLAG_ZOMBIE, CONEHEAD_ZOMBIE, BUCKETHEAD_ZOMBIE},
         {POLE_VAULTING_ZOMBIE, NEWSPAPER_ZOMBIE}},
        {"level 18", 18, 0, {ZOMBIE, ZOMBIE, ZOMBIE, ZOMBIE, FLAG_ZOMBIE, DANCING_ZOMBIE, CONEHEAD_ZOMBIE},
         {BACKUP_DANCER}},
        {"level 48", 48, 0, then(sevenAndFlag, {GARGANTUAR, CONEHEAD_ZOMBIE}), {IMP}},
        {"level 48 replayed", 48, 1,
         {ZOMBIE, ZOMBIE, ZOMBIE, ZOMBIE, ZOMBIE, ZOMBIE, ZOMBIE, ZOMBIE, FLAG_ZOMBIE, GARGANTUAR, CONEHEAD_ZOMBIE},
         {ZOMBIE_YETI, IMP}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = NewAdventureBoard(c.level, c.finished);
        for (int32_t type : c.notForced)
        {
            // Exactly one of the two flags lets the kind in.
            EXPECT_NE(board.mZombieAllowed[type], AdventureLevelHasZombie(type, c.level)) << type;
        }
        const std::vector<int32_t> last = Wave(board, board.mNumWaves - 1);
        // Guards the next line, which would otherwise read past the end of a short wave.
        ASSERT_GE(last.size(), c.start.size());
        EXPECT_EQ(std::vector<int32_t>(last.begin(), last.begin() + std::ptrdiff_t(c.start.size())), c.start);
        // The forced kinds come in kind order and end before the draws: what follows them is no
        // kind a looser rule would have forced next.
        if (last.size() > c.start.size())
        {
            // The entry behind the forced kinds is the first drawn one and differs with the
            // generator. It may be any kind except those listed in notForced.
            const int32_t next = last[c.start.size()];
            EXPECT_EQ(std::count(c.notForced.begin(), c.notForced.end(), next), 0) << next;
        }
        // Ends the board with its case, so the next one starts with no board standing.
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}
} // namespace
