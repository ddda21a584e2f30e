/*
 * Plays the squirrel mode, where squirrels hide as grid items behind a ziro of wall-nuts and have
 * to be caught by removing the plants. A squirrel that loses its wall-nut runs to a free one
 * beside it, or is caught when there is none; the seventh catch wins the level. Most rule tests
 * clear the board with EmptyOfSquirrels, place their own items with AddSquirrel and call
 * SquirrelUpdate directly, so that each call is one step of the item's countdown. The others start
 * from the mode's own random placement and play on with Tick. The last tests save a level in
 * mid-run and look for the squirrel's pixels in a drawn image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/data/plant_definitions.h"
#include "game/save/saved_game.h"
#include "tests/game/board/challenge_rules_fixture.h"
#include "tests/game/board/challenge_save_check.h"

namespace
{
// Counted at the level's start, where it is expected once for each wall-nut.
constexpr int32_t kPlantSound = 7;
// The coin type the test looks for on the board after the seventh catch.
constexpr int32_t kAwardCoinTrophy = 8;
// A colour of the drawn squirrel, alpha first. The drawing test compares whole pixels with it, so
// blended ones are not counted.
constexpr uint32_t kFur = 0xFF965C2C;
// Put straight into the cursor object to stand for a shovel in the player's hand.
constexpr int32_t kShovelCursor = 6;

using Cell = std::pair<int32_t, int32_t>;

// The squirrel mode: seven squirrels and a zombie hidden behind a ziro of wall-nuts.
class SquirrelTest : public TestSupport::ChallengeRulesFixture
{
protected:
    // The banner texts are compared word for word, so the test sets its own. The count is filled
    // in for {COUNT}, and the last squirrel has a string without a number.
    void SetUp() override
    {
        ChallengeRulesFixture::SetUp();
        app.SetString("ADVICE_SQUIRRELS_LEFT", "{COUNT} left");
        app.SetString("ADVICE_SQUIRRELS_ONE_LEFT", "one left");
        app.SetString("ADVICE_SQUIRREL_ZOMBIE", "a zombie");
    }

    // Lists the live squirrel items, the hidden zombie among them, as it has the same item type
    // and differs in state. A state of -1 takes them in any state. The pointers lead into the
    // board's own items and are of no use once that board is replaced.
    static std::vector<GridItem*> Items(Board& board, int32_t state = -1)
    {
        std::vector<GridItem*> items;
        for (GridItem& item : board.mGridItems)
        {
            if (!item.mDead && item.mType == GRIDITEM_SQUIRREL && (state == -1 || item.mState == state))
                items.push_back(&item);
        }
        return items;
    }

    // Null when no zombie is hidden, which the callers check before they read its cell.
    static GridItem* HiddenZombie(Board& board)
    {
        const std::vector<GridItem*> zombies = Items(board, GRIDITEM_STATE_SQUIRREL_ZOMBIE);
        return zombies.empty() ? nullptr : zombies[0];
    }

    // Does nothing on a cell without a plant or outside the ziro. The tests rely on this when they
    // clear all four neighbours of a cell at the edge, such as column -1.
    static void RemovePlant(Board& board, int32_t col, int32_t row)
    {
        for (Plant& plant : board.mPlants)
        {
            if (!plant.mDead && plant.mColumn == col && plant.mRow == row)
                plant.Die();
        }
    }

    // A ziro of wall-nuts with no squirrel at all, for squirrels placed by the test.
    Board& EmptyOfSquirrels()
    {
        Board& board = Play(GAMEMODE_SQUIRREL);
        for (GridItem* item : Items(board))
            item->Die();
        // Die only marks the items, so they are removed here before the test adds its own.
        board.RemoveDeadObjects();
        return board;
    }

    // Fills in by hand what the mode sets when it hides a squirrel. The default timer of 300 is
    // longer than the updates in the tests that use it, so a squirrel left behind its plant does
    // not start to peek halfway through.
    static GridItem& AddSquirrel(Board& board, int32_t col, int32_t row,
                                 int32_t state = GRIDITEM_STATE_SQUIRREL_HIDING, int32_t timer = 300)
    {
        GridItem* item = board.mGridItems.Alloc();
        EXPECT_NE(item, nullptr);
        item->mType = GRIDITEM_SQUIRREL;
        item->mState = state;
        item->mColumn = col;
        item->mRow = row;
        item->mCounter = timer;
        // Rows are 10000 apart, so a squirrel in row 2 gets 321001 and is ordered after those of
        // the rows above.
        item->mRenderOrder = row * 10000 + 301001;
        return *item;
    }

    // Two wall-nuts on one cell would show up once in this set, so the test that uses it counts
    // the plants as well.
    static std::set<Cell> WallNutCells(const Board& board)
    {
        std::set<Cell> cells;
        for (const Plant& plant : board.mPlants)
        {
            if (!plant.mDead && plant.mSeedType == WALL_NUT)
                cells.insert({plant.mColumn, plant.mRow});
        }
        return cells;
    }
};

TEST_F(SquirrelTest, BothModesStartOnAZiroOfWallNuts)
{
    for (GameMode mode : {GAMEMODE_SQUIRREL, GAMEMODE_CAN_YOU_DIG_IT})
    {
        SCOPED_TRACE(int(mode));
        Board& board = NewBoard(mode);
        BeginPlay();
        // The sounds are cleared before the level starts, while Play clears them after. The
        // planting sounds counted below would be lost with Play.
        app.sounds.clear();
        board.StartLevel();
        std::set<Cell> expected;
        for (int32_t col = 0; col < 9; ++col)
        {
            for (int32_t row = 0; row < 5; ++row)
                expected.insert({col, row});
        }
        EXPECT_EQ(WallNutCells(board), expected);
        // The set above shows that every cell has a wall-nut; the count of 45 for 9 * 5 cells
        // shows that none has two.
        EXPECT_EQ(board.CountPlantsOfType(WALL_NUT), 45);
        // Planted as a player plants: the sound of each, and the level is no mushroom-only level.
        EXPECT_EQ(CountSounds(kPlantSound), 45);
        EXPECT_FALSE(board.mOnlyMushrooms);
        // Seven squirrels and the hidden zombie make eight items in the squirrel mode; the other
        // mode hides none.
        EXPECT_EQ(Items(board).size(), mode == GAMEMODE_SQUIRREL ? 8u : 0u);
    }
}

TEST_F(SquirrelTest, SevenSquirrelsAndTheZombieRightOfColumnFourOnCellsOfTheirOwn)
{
    // The placement is random, so its limits are tried with forty different seeds.
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE(seed);
        SeedRandom(seed);
        Board& board = Play(GAMEMODE_SQUIRREL);
        const std::vector<GridItem*> squirrels = Items(board, GRIDITEM_STATE_SQUIRREL_HIDING);
        ASSERT_EQ(squirrels.size(), 7u);
        // A set drops repeated cells, so a size of seven below means that no two squirrels share
        // one.
        std::set<Cell> cells;
        for (const GridItem* squirrel : squirrels)
        {
            EXPECT_GE(squirrel->mCounter, 100);
            EXPECT_LE(squirrel->mCounter, 500);
            EXPECT_LT(squirrel->mColumn, 9);
            EXPECT_LT(squirrel->mRow, 5);
            EXPECT_EQ(squirrel->mRenderOrder, squirrel->mRow * 10000 + 301001);
            cells.insert({squirrel->mColumn, squirrel->mRow});
        }
        EXPECT_EQ(cells.size(), 7u);
        // The zombie has a state of its own and is not among the seven above. It has to keep to
        // columns 4 to 8, on a cell without a squirrel.
        const GridItem* zombie = HiddenZombie(board);
        ASSERT_NE(zombie, nullptr);
        EXPECT_GE(zombie->mColumn, 4);
        EXPECT_LE(zombie->mColumn, 8);
        EXPECT_EQ(zombie->mCounter, 0);
        EXPECT_EQ(cells.count({zombie->mColumn, zombie->mRow}), 0u);
        EXPECT_EQ(board.mChallenge->CountSquirrelsLeft(), 7);
    }
}

TEST_F(SquirrelTest, AnExposedSquirrelRunsToTheOnlyFreeWallNut)
{
    // A squirrel's cell, the one neighbour that keeps its wall-nut, and the run state that leads
    // there. The two rows at the edge have neighbours outside the ziro, which must not be chosen.
    struct Case
    {
        const char* name;
        Cell from;
        Cell open;
        int32_t state;
    };
    const Case cases[] = {
        {"left", {4, 2}, {3, 2}, GRIDITEM_STATE_SQUIRREL_RUN_LEFT},
        {"right", {4, 2}, {5, 2}, GRIDITEM_STATE_SQUIRREL_RUN_RIGHT},
        {"up", {4, 2}, {4, 1}, GRIDITEM_STATE_SQUIRREL_RUN_UP},
        {"down", {4, 2}, {4, 3}, GRIDITEM_STATE_SQUIRREL_RUN_DOWN},
        {"down from the top row", {0, 0}, {0, 1}, GRIDITEM_STATE_SQUIRREL_RUN_DOWN},
        {"right from the left edge", {0, 3}, {1, 3}, GRIDITEM_STATE_SQUIRREL_RUN_RIGHT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = EmptyOfSquirrels();
        const auto [col, row] = c.from;
        // Every neighbour but the open one is bare.
        for (const Cell& n : {Cell{col - 1, row}, Cell{col + 1, row}, Cell{col, row - 1}, Cell{col, row + 1}})
        {
            if (n != c.open)
                RemovePlant(board, n.first, n.second);
        }
        // Losing its own plant is what exposes the squirrel; the next update decides where it
        // goes.
        RemovePlant(board, col, row);
        GridItem& squirrel = AddSquirrel(board, col, row);
        board.mChallenge->SquirrelUpdate();
        EXPECT_EQ(squirrel.mState, c.state);
        // The item belongs to its new cell as soon as the run begins. The 50 in its counter is the
        // time the run still takes, and the render order already follows the new row.
        EXPECT_EQ(Cell(squirrel.mColumn, squirrel.mRow), c.open);
        EXPECT_EQ(squirrel.mCounter, 50);
        EXPECT_EQ(squirrel.mRenderOrder, c.open.second * 10000 + 301001);
        // It hides again behind the new plant once it has run.
        board.mChallenge->SquirrelUpdate();
        // With the call above these make 50 updates, which use up the run's counter. The squirrel
        // then hides with a new waiting time of at least 100.
        for (int i = 0; i < 49; ++i)
            board.mChallenge->SquirrelUpdate();
        EXPECT_EQ(squirrel.mState, GRIDITEM_STATE_SQUIRREL_HIDING);
        EXPECT_GE(squirrel.mCounter, 100);
    }
}

TEST_F(SquirrelTest, AnExposedSquirrelWithNowhereToRunIsCaught)
{
    // A wall-nut beside the squirrel is no way out when another item is behind it. The rows try
    // this with hiding, peeking and caught squirrels and with the hidden zombie.
    struct Case
    {
        const char* name;
        Cell at;
        // Neighbours that hold a squirrel (in any state); the others are bare.
        std::vector<Cell> squirrels;
        int32_t squirrelState;
    };
    const Case cases[] = {
        {"all bare", {4, 2}, {}, GRIDITEM_STATE_SQUIRREL_HIDING},
        {"squirrels behind two", {4, 2}, {{3, 2}, {4, 3}}, GRIDITEM_STATE_SQUIRREL_HIDING},
        {"a caught one beside it", {4, 2}, {{5, 2}}, GRIDITEM_STATE_SQUIRREL_CAUGHT},
        {"the hidden zombie beside it", {4, 2}, {{4, 1}}, GRIDITEM_STATE_SQUIRREL_ZOMBIE},
        {"the corner: off the ziro counts for nothing", {0, 0}, {}, GRIDITEM_STATE_SQUIRREL_HIDING},
        {"the bottom row's left edge", {0, 4}, {{1, 4}}, GRIDITEM_STATE_SQUIRREL_PEEKING},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = EmptyOfSquirrels();
        const auto [col, row] = c.at;
        for (const Cell& n : {Cell{col - 1, row}, Cell{col + 1, row}, Cell{col, row - 1}, Cell{col, row + 1}})
        {
            if (std::find(c.squirrels.begin(), c.squirrels.end(), n) == c.squirrels.end())
                RemovePlant(board, n.first, n.second);
        }
        // These keep their wall-nuts. A timer of 300 also lets a caught neighbour outlast the 100
        // updates watched below.
        for (const Cell& n : c.squirrels)
            AddSquirrel(board, n.first, n.second, c.squirrelState, 300);
        // Two more squirrels far away, so the catch is not the last one.
        AddSquirrel(board, 8, 0);
        AddSquirrel(board, 8, 4);
        RemovePlant(board, col, row);
        GridItem& squirrel = AddSquirrel(board, col, row);
        board.mChallenge->SquirrelUpdate();
        EXPECT_EQ(squirrel.mState, GRIDITEM_STATE_SQUIRREL_CAUGHT);
        EXPECT_EQ(Cell(squirrel.mColumn, squirrel.mRow), c.at);
        // The counter is now the time the caught squirrel stays on show. After 99 updates it is
        // still there, and the hundredth removes it.
        EXPECT_EQ(squirrel.mCounter, 100);
        // Shown for 100 updates, then gone.
        for (int i = 0; i < 99; ++i)
            board.mChallenge->SquirrelUpdate();
        EXPECT_FALSE(squirrel.mDead);
        board.mChallenge->SquirrelUpdate();
        EXPECT_TRUE(squirrel.mDead);
    }
}

TEST_F(SquirrelTest, TheHiddenZombieRisesWhereItsWallNutWasAndIsNoSquirrel)
{
    Board& board = Play(GAMEMODE_SQUIRREL);
    GridItem* hidden = HiddenZombie(board);
    ASSERT_NE(hidden, nullptr);
    // The cell is noted first, because the update that lets the zombie out also ends the hidden
    // item.
    const int32_t col = hidden->mColumn;
    const int32_t row = hidden->mRow;
    // Looks the zombies up anew at each call and leaves out the display ones, so that it is empty
    // before the wall-nut goes and holds just the risen zombie after.
    const auto ziroZombies = [&]() {
        std::vector<const Zombie*> found;
        for (const Zombie& zombie : board.mZombies)
        {
            if (!zombie.mDead && zombie.mZombieType == ZOMBIE && !zombie.IsDisplay())
                found.push_back(&zombie);
        }
        return found;
    };
    ASSERT_TRUE(ziroZombies().empty());
    RemovePlant(board, col, row);
    board.mChallenge->SquirrelUpdate();
    EXPECT_TRUE(hidden->mDead);
    const std::vector<const Zombie*> risen = ziroZombies();
    ASSERT_EQ(risen.size(), 1u);
    EXPECT_EQ(risen[0]->mRow, row);
    EXPECT_EQ(risen[0]->mFromWave, 0);
    // The zombie stands at the left edge of the cell whose wall-nut was removed.
    EXPECT_FLOAT_EQ(risen[0]->mPosX, float(board.GridToPixelX(col, row)));
    EXPECT_EQ(std::string(board.mMessageBanner->mText), "a zombie");
    EXPECT_EQ(board.mMessageBanner->mStyle, 7);
    // Uncovering the zombie is no catch: seven squirrels are still to be found and the score stays
    // 0.
    EXPECT_EQ(board.mChallenge->CountSquirrelsLeft(), 7);
    EXPECT_EQ(board.mChallenge->mChallengeScore, 0);
}

TEST_F(SquirrelTest, TheCatchesCountDownToTheAward)
{
    Board& board = EmptyOfSquirrels();
    // Seven squirrels, each alone on a wall-nut with bare cells around it.
    const std::vector<Cell> cells = {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {0, 2}, {2, 2}};
    for (const Cell& cell : cells)
    {
        for (const Cell& n : {Cell{cell.first - 1, cell.second}, Cell{cell.first + 1, cell.second},
                              Cell{cell.first, cell.second - 1}, Cell{cell.first, cell.second + 1}})
            RemovePlant(board, n.first, n.second);
    }
    std::vector<GridItem*> squirrels;
    for (const Cell& cell : cells)
        squirrels.push_back(&AddSquirrel(board, cell.first, cell.second));
    // What one more catch leaves behind. The meter is the score's share of 150, rounded to the
    // nearest: 2 * 150 / 7 is 42.86 and gives 43, 3 * 150 / 7 is 64.29 and gives 64.
    struct Step
    {
        int32_t score;
        int32_t meter;
        const char* text;
    };
    const Step steps[] = {
        {1, 21, "6 left"}, {2, 43, "5 left"}, {3, 64, "4 left"}, {4, 86, "3 left"},
        {5, 107, "2 left"}, {6, 129, "one left"},
    };
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(i);
        // With bare cells around it the squirrel has nowhere to run, so one removed wall-nut and
        // one update make one catch.
        RemovePlant(board, cells[i].first, cells[i].second);
        board.mChallenge->SquirrelUpdate();
        EXPECT_EQ(squirrels[i]->mState, GRIDITEM_STATE_SQUIRREL_CAUGHT);
        EXPECT_EQ(board.mChallenge->mChallengeScore, steps[i].score);
        EXPECT_EQ(board.mProgressMeter, steps[i].meter);
        EXPECT_EQ(std::string(board.mMessageBanner->mText), steps[i].text);
        EXPECT_NE(app.mBoardResult, BOARDRESULT_WON);
    }
    // The seventh catch stands outside the loop because it ends the level: the meter is full, the
    // board is won and the award drops in place of a count.
    RemovePlant(board, cells[6].first, cells[6].second);
    board.mChallenge->SquirrelUpdate();
    EXPECT_EQ(board.mChallenge->mChallengeScore, 7);
    EXPECT_EQ(board.mProgressMeter, 150);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_WON);
    EXPECT_EQ(board.mAdviceShown, -1);
    const Coin* award = nullptr;
    for (const Coin& coin : board.mCoins)
    {
        if (!coin.mDead && coin.mType == kAwardCoinTrophy)
            award = &coin;
    }
    ASSERT_NE(award, nullptr);
    // The award falls at the cell of the last squirrel caught, 40 pixels in from its left edge.
    const int32_t x = board.GridToPixelX(2, 2) + 40;
    EXPECT_NEAR(award->mPosX, float(x), 1.0f);
}

TEST_F(SquirrelTest, AHidingSquirrelPeeksOrShakesItsWallNut)
{
    Board& board = EmptyOfSquirrels();
    int peeks = 0;
    int shakes = 0;
    for (int i = 0; i < 40; ++i)
    {
        // A timer of 1 runs out in the next update, which then picks between peeking and shaking.
        GridItem& squirrel = AddSquirrel(board, 3, 3, GRIDITEM_STATE_SQUIRREL_HIDING, 1);
        Plant* plant = board.GetTopPlantAt(3, 3, TOPPLANT_EATING_ORDER);
        ASSERT_NE(plant, nullptr);
        // A shake in an earlier round leaves its flash on this same plant, so it is cleared to
        // tell what this round did.
        plant->mFlashCountdown = 0;
        board.mChallenge->SquirrelUpdate();
        if (squirrel.mState == GRIDITEM_STATE_SQUIRREL_PEEKING)
        {
            ++peeks;
            // A peek lasts 50 updates and leaves the plant alone. A shake flashes the plant for 25
            // and draws a new waiting time from 100 to 500.
            EXPECT_EQ(squirrel.mCounter, 50);
            EXPECT_EQ(plant->mFlashCountdown, 0);
        }
        else
        {
            ++shakes;
            EXPECT_EQ(squirrel.mState, GRIDITEM_STATE_SQUIRREL_HIDING);
            EXPECT_GE(squirrel.mCounter, 100);
            EXPECT_LE(squirrel.mCounter, 500);
            EXPECT_EQ(plant->mFlashCountdown, 25);
        }
        // The next round uses the same cell, so this squirrel is taken away first.
        squirrel.Die();
        board.RemoveDeadObjects();
    }
    // The choice is random, so the rounds together have to show both outcomes.
    EXPECT_GT(peeks, 0);
    EXPECT_GT(shakes, 0);

    // The hidden zombie never peeks: it only shakes its plant.
    for (int i = 0; i < 20; ++i)
    {
        GridItem& zombie = AddSquirrel(board, 6, 1, GRIDITEM_STATE_SQUIRREL_ZOMBIE, 1);
        board.mChallenge->SquirrelUpdate();
        EXPECT_EQ(zombie.mState, GRIDITEM_STATE_SQUIRREL_ZOMBIE);
        EXPECT_GE(zombie.mCounter, 100);
        zombie.Die();
        board.RemoveDeadObjects();
    }
}

// Played with the shovel: wall-nuts dug up one after the other, left to right, until every
// squirrel has been caught. The hidden zombie's wall-nut stays: nothing would stop that zombie.
TEST_F(SquirrelTest, DiggingUpTheWallNutsCatchesEverySquirrel)
{
    SeedRandom(kSeed);
    Board& board = Play(GAMEMODE_SQUIRREL);
    board.Resize(0, 0, 800, 600);
    board.mMenuButtonShown = true;
    // One click of the player: the mouse position is set in the widget manager, then press and
    // release go through the board's own dispatch as real input would.
    auto click = [&](int32_t x, int32_t y) {
        app.widgetManager->lastMouseX = x;
        app.widgetManager->lastMouseY = y;
        board.MouseDownDispatch(x, y, 1);
        board.MouseUpDispatch(x, y, 1);
    };
    const GridItem* hidden = HiddenZombie(board);
    ASSERT_NE(hidden, nullptr);
    // Copied as a cell, so the loops below can skip it without going back to the item.
    const Cell zombieCell{hidden->mColumn, hidden->mRow};
    int digs = 0;
    // Each loop also stops at the win, so no more digging follows the last catch. The limit on
    // passes ends the test if the level is not won.
    for (int pass = 0; pass < 4 && app.mBoardResult != BOARDRESULT_WON; ++pass)
    {
        for (int32_t col = 0; col < 9 && app.mBoardResult != BOARDRESULT_WON; ++col)
        {
            for (int32_t row = 0; row < 5 && app.mBoardResult != BOARDRESULT_WON; ++row)
            {
                const Plant* plant = board.GetTopPlantAt(col, row, TOPPLANT_EATING_ORDER);
                if (plant == nullptr || Cell(col, row) == zombieCell)
                    continue;
                // The shovel taken from its slot (the fixture draws no slot to click).
                board.mCursorObject->mCursorType = kShovelCursor;
                Plant* dug = board.GetTopPlantAt(col, row, TOPPLANT_EATING_ORDER);
                // The click lands 40 pixels inside the plant's own position, so that it falls on
                // the plant and not on the edge of its cell.
                click(plant->mX + 40, plant->mY + 40);
                ASSERT_TRUE(dug->mDead) << "the shovel did not dig at " << col << "," << row;
                ++digs;
                // The squirrels run for 50 updates before the next dig.
                Tick(60);
            }
        }
    }
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_WON);
    EXPECT_EQ(board.mChallenge->mChallengeScore, 7);
    // Seven digs would mean that each one caught a squirrel at once. More are needed because empty
    // wall-nuts are dug up and squirrels run on.
    EXPECT_GT(digs, 7);
}

TEST_F(SquirrelTest, TheRisenZombieWalksToTheHouseAndTheLevelIsLost)
{
    Board& board = Play(GAMEMODE_SQUIRREL);
    GridItem* hidden = HiddenZombie(board);
    ASSERT_NE(hidden, nullptr);
    const int32_t row = hidden->mRow;
    // Clearing the whole row uncovers the zombie and also leaves no wall-nut in its way to the
    // house.
    for (int32_t col = 0; col < 9; ++col)
        RemovePlant(board, col, row);
    int updates = 0;
    // The limit ends the loop if the zombie does not get there, and the check below then fails.
    while (app.mBoardResult != BOARDRESULT_LOST && updates < 12000)
    {
        Tick();
        ++updates;
    }
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_LOST);
}

TEST_F(SquirrelTest, ALevelSavedWhileASquirrelRunsLoadsToTheSameStateAndPlaysOnAlike)
{
    SeedRandom(kSeed);
    Board& board = Play(GAMEMODE_SQUIRREL);
    Tick(20);
    GridItem* runner = nullptr;
    // One squirrel is enough, so the loop ends after the first one it uncovers.
    for (GridItem* squirrel : Items(board, GRIDITEM_STATE_SQUIRREL_HIDING))
    {
        RemovePlant(board, squirrel->mColumn, squirrel->mRow);
        runner = squirrel;
        break;
    }
    ASSERT_NE(runner, nullptr);
    // Short enough to fall within a run of 50 updates or the 100 a caught squirrel is shown, so
    // the save is made in the middle of either.
    Tick(10);
    // Whether it runs or is caught depends on its random neighbours. The two checks accept both,
    // and rely on the run states and the caught state standing next to each other in the
    // enumeration.
    ASSERT_GE(runner->mState, GRIDITEM_STATE_SQUIRREL_RUN_UP);
    ASSERT_LE(runner->mState, GRIDITEM_STATE_SQUIRREL_CAUGHT);
    // Counted before the save, because the check replaces the board and the items found above go
    // with it.
    const size_t items = Items(board).size();
    ASSERT_EQ(&board, app.mBoard);
    TestSupport::ExpectSavedLevelPlaysOnAlike(
        app, [this](int updates) { Tick(updates); }, 2000,
        [&](Board& loaded) { EXPECT_EQ(Items(loaded).size(), items); });
}

// What the player sees of a squirrel: nothing while it hides, the squirrel beside its plant while
// it peeks, on its way between two cells while it runs.
TEST_F(SquirrelTest, ASquirrelIsDrawnOnlyWhenItShowsItself)
{
    Board& board = EmptyOfSquirrels();
    // The columns in which the fur may show, counted from the cell's left edge. Equal limits mean
    // that nothing may be drawn.
    struct Case
    {
        const char* name;
        int32_t state;
        int32_t timer;
        // The fur's pixels lie in the rectangle's columns, relative to the cell at column 4, row 2.
        int32_t left;
        int32_t right;
    };
    // A squirrel at rest stands 22 pixels into its cell and a peeking one 52. A running item
    // already has its new cell, so it is drawn shifted back towards the old one by the part of the
    // run still left: 50 of 50 gives the full 80 pixels, 25 gives 40, and 0 gives none.
    const Case cases[] = {
        {"hiding", GRIDITEM_STATE_SQUIRREL_HIDING, 50, 0, 0},
        {"the hidden zombie", GRIDITEM_STATE_SQUIRREL_ZOMBIE, 0, 0, 0},
        {"peeking", GRIDITEM_STATE_SQUIRREL_PEEKING, 50, 52, 52 + 36},
        {"caught", GRIDITEM_STATE_SQUIRREL_CAUGHT, 100, 22, 22 + 36},
        {"just set off from the left", GRIDITEM_STATE_SQUIRREL_RUN_RIGHT, 50, 22 - 80, 22 - 80 + 36},
        {"halfway from the left", GRIDITEM_STATE_SQUIRREL_RUN_RIGHT, 25, 22 - 40, 22 - 40 + 36},
        {"arrived from the right", GRIDITEM_STATE_SQUIRREL_RUN_LEFT, 0, 22, 22 + 36},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridItem& squirrel = AddSquirrel(board, 4, 2, c.state, c.timer);
        Tavo::MemoryImage screen;
        screen.Create(800, 600);
        // An opaque black ground that differs from the fur colour, so each match below comes from
        // the squirrel's drawing.
        std::fill(screen.GetBits(), screen.GetBits() + 800 * 600, 0xFF000000u);
        // The pixels were written directly, so the image is told about it before anything is drawn
        // on it.
        screen.BitsChanged();
        Tavo::Graphics g(&screen);
        squirrel.DrawSquirrel(&g);
        // The limits start the wrong way round, so that the first fur pixel found sets both.
        int32_t furLeft = 800;
        int32_t furRight = -1;
        int32_t fur = 0;
        for (int32_t y = 0; y < 600; ++y)
        {
            for (int32_t x = 0; x < 800; ++x)
            {
                if (screen.GetBits()[y * 800 + x] != kFur)
                    continue;
                ++fur;
                furLeft = std::min(furLeft, x);
                // One past the last fur column, to match the right limits in the table, which are
                // the left ones plus a width of 36.
                furRight = std::max(furRight, x + 1);
            }
        }
        const int32_t cellX = board.GridToPixelX(4, 2);
        if (c.left == c.right)
            EXPECT_EQ(fur, 0);
        else
        {
            // Asks for a good part of the squirrel, so that a few stray pixels within the limits
            // do not pass for it.
            EXPECT_GT(fur, 300);
            EXPECT_GE(furLeft, cellX + c.left);
            EXPECT_LE(furRight, cellX + c.right);
        }
        squirrel.Die();
        board.RemoveDeadObjects();
    }
}

} // namespace
