/*
 * Checks the match-three levels at two depths: the grid functions on plain arrays of seed types,
 * and the Challenge on a running board. A move makes the plants glide in the swapping state; once
 * they settle, lines are cleared and scored, sun drops, and the gaps are refilled by falling
 * plants until the board rests in the normal state or finds no move left. PlayWith lays a known
 * grid at rest, Drag or a press makes the move, and Settle runs updates until the cascade is over.
 * Several tests skip the move and call a single step, such as GemrotScoreMatch, GemrotFillGrid or
 * GemrotBuyUpgrade, with the state set by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "effects/core/attachment.h"
#include "effects/definitions/particle_definitions.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/data/resource_globals.h"
#include "tests/game/board/challenge_rules_fixture.h"
#include "tests/game/board/challenge_save_check.h"

namespace
{

constexpr int32_t kNoMovesAdvice = 59;
constexpr int32_t kDragAdvice = 17;
constexpr int32_t kFloopSound = 68;

// A coin taken off the ziro with its animation, as its own fading ends it.
void DropCoin(Coin& coin)
{
    // Marking the coin dead does not end its animation, which is a separate attachment and has to
    // be killed by its id.
    coin.mDead = true;
    KillAttachment(coin.mAttachmentId);
}

// Letters for the plant set: A puff-shroom, B starfruit, C magnet-shroom, D snow pea, E wall-nut,
// F peashooter; '.' an empty cell.
int32_t TypeOf(char letter)
{
    switch (letter)
    {
    case 'A': return PUFF_SHROOM;
    case 'B': return STARFRUIT;
    case 'C': return MAGNET_SHROOM;
    case 'D': return SNOW_PEA;
    case 'E': return WALL_NUT;
    case 'F': return PEASHOOTER;
    case 'R': return REPEATER;
    // Any other letter is an empty cell too, so a mistyped row leaves a gap and raises no error.
    default: return SEED_NONE;
    }
}

// A grid from up to six rows of up to nine letters, the rest empty.
GemrotGrid GridOf(std::initializer_list<const char*> rows)
{
    GemrotGrid grid;
    grid.fill(SEED_NONE);
    int32_t row = 0;
    for (const char* text : rows)
    {
        // A row stops at its own end or at the grid's last column, whichever comes first. The
        // number of rows is not checked, so a caller must not pass more than six.
        for (int32_t col = 0; text[col] != '\0' && col < kGemrotGridColumns; ++col)
            grid[size_t(GemrotCell(col, row))] = TypeOf(text[col]);
        ++row;
    }
    return grid;
}

// Rows of six types, each row shifted by three: no line, and no swap makes one.
const std::initializer_list<const char*> kNoMoves = {"ABCDEFAB", "DEFABCDE", "ABCDEFAB", "DEFABCDE", "ABCDEFAB"};
// No line, and the first swap of the scan that makes one is (2, 0) with (2, 1): "AAA" in row 1.
const std::initializer_list<const char*> kOneMove = {"BCAEFDBC", "AABEFDEF", "CDEFBCAB", "EFCDEFBC", "BCDBCDEF"};

TEST(MatchThreeGridTest, LinesAreFoundUpToTheGridsEdge)
{
    struct Case
    {
        const char* name;
        std::initializer_list<const char*> rows;
        bool match;
    };
    // The array is one column and one row larger than the part in play. A line may reach into
    // column 8 or row 5 when it starts before them, but one lying wholly in column 8 or row 5 is
    // not found. That is why "......DDD" matches while three As down column 8 do not.
    const Case cases[] = {
        {"empty", {}, false},
        {"three across in the top row", {"AAA"}, true},
        {"two across", {"AA.A"}, false},
        {"three down in column 7", {".......B", ".......B", ".......B"}, true},
        {"two down and a gap", {"C", "C", ".", "C"}, false},
        {"across into column 8", {"......DDD"}, true},
        {"down into row 5", {"", "", "", "E", "E", "E"}, true},
        {"only in column 8", {"........A", "........A", "........A"}, false},
        {"only in row 5", {"", "", "", "", "", "AAA"}, false},
        {"mixed types", {"ABA", "BAB", "ABA"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GemrotGridHasMatch(GridOf(c.rows)), c.match);
    }
}

TEST(MatchThreeGridTest, TwistTurnsClockwiseAndRefusesBlocksOffTheGrid)
{
    // Turning the block at (0, 0) clockwise brings the top-left A to the top right, beside the
    // row's other two As.
    GemrotGrid grid = GridOf({"ACAA", "DB"});
    // The trial turns the block inside the caller's grid, so a copy is kept to show that it is
    // turned back afterwards.
    const GemrotGrid before = grid;
    EXPECT_TRUE(GemrotTwistMakesMatch(0, 0, grid));
    EXPECT_EQ(grid, before) << "the test restores the grid";
    // Counter-clockwise would bring the bottom-right A up beside them; clockwise brings B.
    GemrotGrid other = GridOf({"BCAA", "DA"});
    EXPECT_FALSE(GemrotTwistMakesMatch(0, 0, other));
    GemrotGrid down = GridOf({"BA", "CD", "...A", "...A"});
    EXPECT_FALSE(GemrotTwistMakesMatch(1, 0, down)) << "an empty cell in the block";

    // With one type in every cell, any block that is accepted makes a line, so a false here can
    // only come from the limits.
    GemrotGrid full;
    full.fill(PEASHOOTER);
    for (const auto& [col, row] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{-1, -1}, std::pair{7, 0},
                                   std::pair{0, 4}, std::pair{9, 0}, std::pair{0, 9}})
    {
        SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
        EXPECT_FALSE(GemrotTwistMakesMatch(col, row, full));
    }
    // The last block that fits: its far corner is column 7, row 4. Starting at column 7 or row 4
    // would need a cell outside the part in play.
    EXPECT_TRUE(GemrotTwistMakesMatch(6, 3, full));
}

TEST(MatchThreeGridTest, GlowIsBrightAtTheEndsOfItsPeriodAndDimInTheMiddle)
{
    struct Case
    {
        int32_t ticks;
        int32_t brightness;
    };
    // The brightness falls from 255 to 55 over 37 ticks and climbs back by tick 74, and the
    // pattern repeats every 75. At tick 18 it is 255 less 200 * 18 / 37, which gives 157, and tick
    // 112 is tick 37 of the second period.
    for (const Case& c : {Case{0, 255}, Case{37, 55}, Case{74, 255}, Case{75, 255}, Case{112, 55}, Case{18, 157}})
    {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(SlotMachineGlowBrightness(c.ticks), c.brightness);
    }
}

class MatchThreeTest : public TestSupport::ChallengeRulesFixture
{
protected:
    // A match-three level in play with the rows given, every plant on its cell and the board at
    // rest; no zombie comes for a long while.
    Board& PlayWith(GameMode mode, std::initializer_list<const char*> rows)
    {
        // The zombie countdown is set far beyond what the tests run, so that no zombie eats a
        // plant of the laid grid.
        Board& board = Play(mode);
        board.mZombieCountdown = 100000;
        board.mZombieCountdownStart = 100000;
        Lay(board, rows);
        return board;
    }

    void Lay(Board& board, std::initializer_list<const char*> rows)
    {
        // Die only marks the plants. They must also be removed before new ones are added, so that
        // every cell holds the laid plant alone.
        for (Plant& plant : board.mPlants)
            plant.Die();
        board.RemoveDeadObjects();
        const GemrotGrid grid = GridOf(rows);
        for (int32_t col = 0; col < kGemrotGridColumns; ++col)
        {
            for (int32_t row = 0; row < kGemrotGridRows; ++row)
            {
                if (grid[size_t(GemrotCell(col, row))] == SEED_NONE)
                    continue;
                // On its cell, as a settled cascade leaves it.
                Plant& plant = AddPlant(board, col, row, grid[size_t(GemrotCell(col, row))]);
                plant.mX = board.GridToPixelX(col, row);
                plant.mY = board.GridToPixelY(col, row);
            }
        }
        // The level begins in the falling state, so rest is set by hand, with the full 1500
        // updates until a hint and no chain running. Messages and sounds from the start are
        // cleared, so that a test sees just its own.
        Challenge& challenge = *board.mChallenge;
        challenge.mChallengeState = CHALLENGESTATE_NORMAL;
        challenge.mChallengeStateCounter = 1500;
        challenge.mGemrotChainCount = 0;
        board.ClearMessage();
        app.sounds.clear();
    }

    static GemrotGrid GridNow(const Board& board)
    {
        // The grid is read back from the plants on the board, so it shows what the board holds now
        // and not what was laid.
        GemrotGrid grid;
        board.mChallenge->GemrotGetGrid(grid);
        return grid;
    }

    static int CountCoins(const Board& board, int32_t type)
    {
        int count = 0;
        for (const Coin& coin : board.mCoins)
            count += !coin.mDead && coin.mType == type ? 1 : 0;
        return count;
    }

    static Plant* PlantAt(Board& board, int32_t col, int32_t row)
    {
        return board.GetTopPlantAt(col, row, TOPPLANT_ANY);
    }

    // Updates until the plants have settled and the cascade is over, at most the given count.
    void Settle(Board& board, int limit = 2000)
    {
        // Both the normal state and the one without moves count as rest. Reaching the limit raises
        // no failure here, so a caller has to check the state or the score afterwards.
        for (int i = 0; i < limit && board.mChallenge->mChallengeState != CHALLENGESTATE_NORMAL &&
                        board.mChallenge->mChallengeState != CHALLENGESTATE_GEMROT_NO_MOVES;
             ++i)
            Tick();
    }

    // A drag with the left button from the middle of a cell by (dx, dy).
    void Drag(Board& board, int32_t col, int32_t row, int32_t dx, int32_t dy)
    {
        // The grid gives a cell's corner, and 40 pixels more lead to its middle. Press, drag and
        // release go through the board in the order a player makes them, since the swap is decided
        // by the drag and the advice by the release.
        const int32_t x = board.GridToPixelX(col, row) + 40;
        const int32_t y = board.GridToPixelY(col, row) + 40;
        board.MouseDownDispatch(x, y, 1);
        board.MouseDrag(x + dx, y + dy);
        board.MouseUpDispatch(x + dx, y + dy, 1);
    }
};

TEST_F(MatchThreeTest, LevelStartsWithAFullGridWithoutLinesFallingIn)
{
    for (const GameMode mode : {GAMEMODE_GEMROT, GAMEMODE_GEMROT_TWIST})
    {
        SCOPED_TRACE(mode);
        Board& board = Play(mode);
        const Challenge& challenge = *board.mChallenge;
        EXPECT_EQ(challenge.mChallengeState, CHALLENGESTATE_GEMROT_FALLING);
        EXPECT_EQ(board.mZombieCountdownStart, 200);
        const GemrotGrid grid = GridNow(board);
        EXPECT_FALSE(GemrotGridHasMatch(grid));
        for (int32_t col = 0; col < kGemrotGridColumns; ++col)
        {
            for (int32_t row = 0; row < kGemrotGridRows; ++row)
            {
                // Only eight columns and five rows are planted; the ninth column and the sixth row
                // must stay empty.
                const bool inPlay = col < kGemrotColumns && row < kGemrotRows;
                EXPECT_EQ(grid[size_t(GemrotCell(col, row))] != SEED_NONE, inPlay) << col << "," << row;
            }
        }
        // Stacked above the screen, the lowest of a column first.
        EXPECT_EQ(PlantAt(board, 3, 4)->mY, -20);
        // Each row starts 100 pixels above the one below it: row 4 at -20, row 3 at -120 and row 0
        // at -420. The plants therefore land from the bottom up.
        EXPECT_EQ(PlantAt(board, 3, 3)->mY, -120);
        EXPECT_EQ(PlantAt(board, 3, 0)->mY, -420);
        Settle(board);
        EXPECT_EQ(PlantAt(board, 3, 0)->mY, board.GridToPixelY(3, 0));
        // The first fill has no line in it, so falling into place scores nothing.
        EXPECT_EQ(challenge.mChallengeScore, 0);
        // Each mode gets a board of its own: the old one is killed and the pending deletions are
        // run before the next Play.
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(MatchThreeTest, SunDroppedByLengthAndChain)
{
    struct Case
    {
        int32_t length;
        int32_t chain;
        int suns;
    };
    // Lines of three, four and five give 1, 2 and 5 suns, each earlier line of the chain adds one
    // more, and 5 is the most. Length 4 with chain 1 gives 3, and length 3 with chain 9 stops at
    // 5.
    const Case cases[] = {{3, 0, 1}, {4, 0, 2}, {5, 0, 5}, {3, 1, 2}, {4, 1, 3}, {3, 9, 5}, {6, 0, 5}, {5, 1, 5}};
    Board& board = PlayWith(GAMEMODE_GEMROT, kNoMoves);
    Challenge& challenge = *board.mChallenge;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.length) + " chain " + std::to_string(c.chain));
        // The suns of the case before are taken away first, as the count below looks at the whole
        // board.
        for (Coin& coin : board.mCoins)
            DropCoin(coin);
        board.RemoveDeadObjects();
        challenge.mGemrotChainCount = c.chain;
        // The line is only described by its start and length. The grid laid above holds no line,
        // and the scoring does not ask for one.
        challenge.GemrotScoreMatch(2, 1, c.length, true);
        EXPECT_EQ(CountCoins(board, COIN_SUN), c.suns);
        EXPECT_EQ(challenge.mGemrotChainCount, c.chain + 1);
    }
    // A line adds one point whatever its length, so the eight cases give eight points and eight
    // sounds.
    EXPECT_EQ(challenge.mChallengeScore, int32_t(std::size(cases)));
    EXPECT_EQ(CountSounds(15), int(std::size(cases)));
}

TEST_F(MatchThreeTest, SunLandsBesideTheLine)
{
    Board& board = PlayWith(GAMEMODE_GEMROT, kNoMoves);
    Challenge& challenge = *board.mChallenge;
    // A line of four with no chain drops two suns, 10 pixels to either side of the start cell's x
    // and 120 pixels below its y.
    challenge.GemrotScoreMatch(1, 2, 4, false);
    std::vector<float> xs;
    for (const Coin& coin : board.mCoins)
    {
        if (!coin.mDead && coin.mType == COIN_SUN)
        {
            xs.push_back(coin.mPosX);
            EXPECT_EQ(coin.mPosY, float(board.GridToPixelY(1, 2) + 120));
        }
    }
    const float x = float(board.GridToPixelX(1, 2));
    // The comparison depends on the order of the coins in the pool, left one first.
    EXPECT_EQ(xs, (std::vector<float>{x - 10, x + 10}));
}

TEST_F(MatchThreeTest, FirstMatchOpensTheBankAndAnEarlierCraterAddsItsPacket)
{
    for (const bool crater : {false, true})
    {
        SCOPED_TRACE(crater);
        Board& board = PlayWith(GAMEMODE_GEMROT, kNoMoves);
        Challenge& challenge = *board.mChallenge;
        SeedBank& bank = *board.mSeedBank;
        EXPECT_EQ(bank.mNumPackets, 0);
        if (crater)
        {
            Plant* eaten = PlantAt(board, 4, 4);
            // The plant dies before the crater is made from it, so the cell is already free while
            // the plant still tells its column and row.
            eaten->Die();
            challenge.GemrotAddCrater(eaten);
            EXPECT_EQ(bank.mNumPackets, 0) << "no crater packet before the first match";
            EXPECT_TRUE(challenge.GemrotIsCrater(4, 4));
        }
        challenge.GemrotScoreMatch(0, 0, 3, true);
        // The first match brings four packets, and a fifth when a crater is already waiting.
        ASSERT_EQ(bank.mNumPackets, crater ? 5 : 4);
        // The packets in their order on the bank. Only as many as the bank holds are compared, so
        // the crater entry is reached just in the second round.
        const int32_t expected[] = {REPEATER, FUME_SHROOM, TALL_NUT, GEMROT_SHUFFLE, GEMROT_CRATER};
        for (int32_t i = 0; i < bank.mNumPackets; ++i)
            EXPECT_EQ(bank.mSeedPackets[size_t(i)].mSeedType, expected[i]);
        EXPECT_EQ(board.mAdviceShown, 20);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(MatchThreeTest, SeventyFifthMatchDropsTheAwardInsteadOfSun)
{
    Board& board = PlayWith(GAMEMODE_GEMROT, kNoMoves);
    Challenge& challenge = *board.mChallenge;
    // One match short of the goal, so the next line is the winning one.
    challenge.mChallengeScore = 74;
    challenge.GemrotScoreMatch(3, 2, 3, true);
    EXPECT_EQ(challenge.mChallengeScore, kGemrotWinningScore);
    EXPECT_EQ(CountCoins(board, COIN_SUN), 0);
    EXPECT_TRUE(board.mStageCleared);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_WON);
    EXPECT_EQ(board.mAdviceShown, -1);
    // A line in the same clearing after the win scores nothing more.
    challenge.GemrotScoreMatch(0, 0, 3, true);
    // Several lines can be scored in one clearing, so the scoring itself has to stop at the goal.
    EXPECT_EQ(challenge.mChallengeScore, kGemrotWinningScore);
    EXPECT_EQ(CountCoins(board, COIN_SUN), 0);
}

TEST_F(MatchThreeTest, PlantOnTwoLinesScoresBoth)
{
    // An L: row 0 "AAA" and column 0 "AAA" share the top-left plant.
    Board& board = PlayWith(GAMEMODE_GEMROT, {"AAAB", "ACDE", "ABCD"});
    Challenge& challenge = *board.mChallenge;
    // The lines are judged on the grid as it was before the clearing. The corner plant, removed
    // with the first line, therefore still counts for the second.
    challenge.GemrotClearMatches(GridNow(board));
    EXPECT_EQ(challenge.mChallengeScore, 2);
    EXPECT_EQ(challenge.mGemrotChainCount, 2);
    // 1 sun for the first line, 2 for the second of the cascade.
    EXPECT_EQ(CountCoins(board, COIN_SUN), 3);
    const GemrotGrid grid = GridNow(board);
    // Two lines of three share a plant, so five cells are emptied; the B next to the row stays.
    for (const auto& [col, row] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 0}, std::pair{0, 1}, std::pair{0, 2}})
        EXPECT_EQ(grid[size_t(GemrotCell(col, row))], SEED_NONE) << col << "," << row;
    EXPECT_EQ(grid[size_t(GemrotCell(3, 0))], STARFRUIT);
}

TEST_F(MatchThreeTest, FillGivesAPeashooterWhereEveryTypeMakesALine)
{
    // The grid already holds a line: with lines refused no type can go anywhere.
    for (const bool repeater : {false, true})
    {
        SCOPED_TRACE(repeater);
        Board& board = PlayWith(GAMEMODE_GEMROT, kNoMoves);
        Challenge& challenge = *board.mChallenge;
        challenge.mGemrotUpgradeRepeater = repeater ? 1 : 0;
        GemrotGrid grid = GridOf({"BBB"});
        // The whole grid is tested after each try, so the line already in row 0 makes every type
        // look like a line. The fill then falls back to a peashooter, even when the repeater
        // upgrade is bought.
        challenge.GemrotFillGrid(grid, false);
        for (int32_t col = 0; col < kGemrotColumns; ++col)
        {
            // Row 0 is left out, as it holds the three starfruits given.
            for (int32_t row = 1; row < kGemrotRows; ++row)
                EXPECT_EQ(grid[size_t(GemrotCell(col, row))], PEASHOOTER) << col << "," << row;
        }
        EXPECT_EQ(grid[size_t(GemrotCell(8, 0))], SEED_NONE) << "column 8 is never filled";
        EXPECT_EQ(grid[size_t(GemrotCell(0, 5))], SEED_NONE) << "row 5 is never filled";
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(MatchThreeTest, FillUsesTheUpgradedSetAndSkipsCraters)
{
    Board& board = PlayWith(GAMEMODE_GEMROT, kNoMoves);
    Challenge& challenge = *board.mChallenge;
    // All three upgrades at once, so peashooter, puff-shroom and wall-nut must no longer be dealt.
    challenge.mGemrotUpgradeRepeater = 1;
    challenge.mGemrotUpgradeFumeShroom = 1;
    challenge.mGemrotUpgradeTallNut = 1;
    challenge.mGemrotCraters[GemrotCell(2, 3)] = 1;
    GemrotGrid grid = GridOf({});
    challenge.GemrotFillGrid(grid, false);
    EXPECT_FALSE(GemrotGridHasMatch(grid));
    EXPECT_EQ(grid[size_t(GemrotCell(2, 3))], SEED_NONE);
    for (int32_t col = 0; col < kGemrotColumns; ++col)
    {
        for (int32_t row = 0; row < kGemrotRows; ++row)
        {
            const int32_t type = grid[size_t(GemrotCell(col, row))];
            // A peashooter is also what the fill falls back to, so its absence shows too that a
            // fitting type was found for every cell.
            EXPECT_NE(type, PEASHOOTER);
            EXPECT_NE(type, PUFF_SHROOM);
            EXPECT_NE(type, WALL_NUT);
        }
    }
}

TEST_F(MatchThreeTest, SwapTestsRefuseCellsOffTheGridCratersAndEmptyStarts)
{
    Board& board = PlayWith(GAMEMODE_GEMROT, kOneMove);
    Challenge& challenge = *board.mChallenge;
    GemrotGrid grid = GridNow(board);
    // The A at (2, 0) changes places with the B below it and completes "AAA" in row 1. The order
    // in which the two cells are named makes no difference.
    EXPECT_TRUE(challenge.GemrotSwapMakesMatch(2, 0, 2, 1, grid));
    EXPECT_TRUE(challenge.GemrotSwapMakesMatch(2, 1, 2, 0, grid));
    struct Case
    {
        int32_t col, row, col2, row2;
    };
    // The first seven cases each name a cell outside the nine columns and six rows. The last one
    // lies inside them but starts from an empty cell.
    for (const Case& c : {Case{-1, 0, 0, 0}, Case{0, 0, -1, 0}, Case{0, -1, 0, 0}, Case{9, 0, 8, 0},
                          Case{8, 0, 9, 0}, Case{0, 6, 0, 5}, Case{0, 5, 0, 6}, Case{8, 5, 7, 5}})
    {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row) + " " + std::to_string(c.col2) + "," +
                     std::to_string(c.row2));
        EXPECT_FALSE(challenge.GemrotSwapMakesMatch(c.col, c.row, c.col2, c.row2, grid));
    }
    // A crater blocks the swap even though the grid still shows a plant in that cell.
    challenge.mGemrotCraters[GemrotCell(2, 1)] = 1;
    EXPECT_FALSE(challenge.GemrotSwapMakesMatch(2, 0, 2, 1, grid));
    // Every trial swap must be undone, whether it made a line or was refused.
    EXPECT_EQ(grid, GridNow(board));
}

TEST_F(MatchThreeTest, DragSwapsThePlantsWhenALineIsMade)
{
    Board& board = PlayWith(GAMEMODE_GEMROT, kOneMove);
    Challenge& challenge = *board.mChallenge;
    // The names tell where the plants stand before the drag; afterwards each is in the other's
    // row.
    Plant* lower = PlantAt(board, 2, 1);
    Plant* upper = PlantAt(board, 2, 0);
    // The larger part of the movement decides the direction: 25 down against 3 across swaps with
    // the plant below.
    Drag(board, 2, 0, 3, 25);
    EXPECT_EQ(challenge.mChallengeState, CHALLENGESTATE_GEMROT_SWAPPING);
    EXPECT_EQ(challenge.mGemrotMouseDown, 0);
    // Column and row change at once and only the pixels follow, so the grid already shows the
    // result while the plants still glide.
    EXPECT_EQ(upper->mRow, 1);
    EXPECT_EQ(lower->mRow, 0);
    // The drawing order depends on the row, so it has to be worked out again after the swap.
    EXPECT_EQ(upper->mRenderOrder, upper->CalcRenderOrder());
    // The plants glide 3 pixels an update, then the line clears and the cascade refills.
    Tick();
    EXPECT_EQ(upper->mY, board.GridToPixelY(2, 0) + 3);
    Settle(board);
    EXPECT_EQ(challenge.mChallengeScore, 1);
    EXPECT_EQ(challenge.mChallengeState, CHALLENGESTATE_NORMAL);
    EXPECT_FALSE(GemrotGridHasMatch(GridNow(board)));
    // The chain count goes back to zero when the cascade ends; otherwise the next move would start
    // with extra sun.
    EXPECT_EQ(challenge.mGemrotChainCount, 0);
}

TEST_F(MatchThreeTest, RefusedDragPushesThePlantBackWithASound)
{
    struct Case
    {
        const char* name;
        int32_t dx, dy;
        int32_t pushX, pushY;
        bool crater;
    };
    const Case cases[] = {
        {"right, no line", 40, 2, 30, 0, false},
        {"left, no line", -40, 2, -30, 0, false},
        {"up off the grid", 0, -40, 0, -30, false},
        {"down into a crater", 2, 40, 0, 30, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayWith(GAMEMODE_GEMROT, kOneMove);
        Challenge& challenge = *board.mChallenge;
        if (c.crater)
        {
            // The plant is removed and the crater set directly, which leaves out the packets and
            // the advice that an eaten plant brings.
            Plant* eaten = PlantAt(board, 2, 1);
            eaten->Die();
            challenge.mGemrotCraters[GemrotCell(2, 1)] = 1;
        }
        Plant* pressed = PlantAt(board, 2, 0);
        const GemrotGrid before = GridNow(board);
        Drag(board, 2, 0, c.dx, c.dy);
        // A refused move changes no cell; only the pressed plant's pixels are pushed.
        EXPECT_EQ(GridNow(board), before);
        EXPECT_EQ(challenge.mChallengeState, CHALLENGESTATE_NORMAL);
        // The push is 30 pixels toward the drag, whatever the drag's own length of 40.
        EXPECT_EQ(pressed->mX, board.GridToPixelX(2, 0) + c.pushX);
        EXPECT_EQ(pressed->mY, board.GridToPixelY(2, 0) + c.pushY);
        EXPECT_EQ(CountSounds(kFloopSound), 1);
        // It glides back to its cell, a pixel an update while the board is at rest.
        Tick(30);
        EXPECT_EQ(pressed->mX, board.GridToPixelX(2, 0));
        EXPECT_EQ(pressed->mY, board.GridToPixelY(2, 0));
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(MatchThreeTest, ShortDragDoesNothingAndItsReleaseAdvisesOnce)
{
    Board& board = PlayWith(GAMEMODE_GEMROT, kOneMove);
    Challenge& challenge = *board.mChallenge;
    Plant* pressed = PlantAt(board, 2, 0);
    // Nine pixels in either direction are too few to count as a drag, so the plant is not moved
    // and no sound is played.
    Drag(board, 2, 0, 9, -9);
    EXPECT_EQ(pressed->mX, board.GridToPixelX(2, 0));
    EXPECT_EQ(CountSounds(kFloopSound), 0);
    // The release must end the press even when nothing was swapped, or the next mouse movement
    // would still belong to it.
    EXPECT_EQ(challenge.mGemrotMouseDown, 0);
    EXPECT_EQ(board.mAdviceShown, kDragAdvice);
    // Once per level: the next short drag after the banner went quiet shows nothing.
    board.ClearAdvice();
    Drag(board, 2, 0, 3, 3);
    EXPECT_EQ(board.mAdviceShown, -1);
    // A long drag ends the advice it began under.
    board.mAdviceShownFlags[kDragAdvice] = false;
    // With its flag cleared the advice may appear again, which gives the long drag below something
    // to end.
    Drag(board, 2, 0, 1, 1);
    ASSERT_EQ(board.mAdviceShown, kDragAdvice);
    Drag(board, 2, 0, 0, 30);
    EXPECT_EQ(board.mAdviceShown, -1);
}

TEST_F(MatchThreeTest, NoMoveAdvisesThenFlashesAndShufflesFiveHundredUpdatesLater)
{
    Board& board = PlayWith(GAMEMODE_GEMROT, kNoMoves);
    Challenge& challenge = *board.mChallenge;
    GemrotGrid grid = GridNow(board);
    // The test rests on this grid having no move, so that is checked before anything else.
    ASSERT_FALSE(challenge.GemrotHasMove(grid));
    // The board settles from a fall onto a grid without a move.
    challenge.SetChallengeState(CHALLENGESTATE_GEMROT_FALLING);
    Tick();
    EXPECT_EQ(challenge.mChallengeState, CHALLENGESTATE_GEMROT_NO_MOVES);
    EXPECT_EQ(board.mAdviceShown, kNoMovesAdvice);
    // The wait starts at 500, and the update that found no move has already taken the first one
    // off.
    EXPECT_EQ(challenge.mChallengeStateCounter, 500 - 1);
    const uint32_t plants = board.mPlants.LiveCount();
    // 498 updates bring the counter from 499 to 1, so nothing may have happened yet. The next
    // update is the five hundredth and starts the flash and the shuffle.
    Tick(498);
    EXPECT_EQ(board.mPlants.LiveCount(), plants);
    EXPECT_EQ(CountLiveParticleSystems(PARTICLE_SCREEN_FLASH), 0);
    Tick();
    EXPECT_EQ(CountLiveParticleSystems(PARTICLE_SCREEN_FLASH), 1);
    EXPECT_EQ(board.mAdviceShown, -1);
    EXPECT_EQ(challenge.mChallengeState, CHALLENGESTATE_GEMROT_FALLING);
    // Every plant went; the next settling refills the whole grid with one that has a move.
    Tick(2);
    Settle(board);
    grid = GridNow(board);
    // A grid refilled at random could again be stuck, so the new one must offer at least one move.
    EXPECT_TRUE(challenge.GemrotHasMove(grid));
    // Plants removed by the shuffle are not a match and give no points.
    EXPECT_EQ(challenge.mChallengeScore, 0);
}

TEST_F(MatchThreeTest, HintAfterFifteenHundredQuietUpdates)
{
    for (const GameMode mode : {GAMEMODE_GEMROT, GAMEMODE_GEMROT_TWIST})
    {
        SCOPED_TRACE(mode);
        Board& board = PlayWith(mode, kOneMove);
        // PlayWith sets the counter to 1500, so this stops one update before the hint.
        Tick(1499);
        int hinted = 0;
        for (const Plant& plant : board.mPlants)
            hinted += plant.mHintCountdown > 0 ? 1 : 0;
        EXPECT_EQ(hinted, 0);
        Tick();
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (const Plant& plant : board.mPlants)
        {
            if (!plant.mDead && plant.mHintCountdown > 0)
                cells.emplace_back(plant.mColumn, plant.mRow);
        }
        // The pool keeps its own order, so the cells are sorted before they are compared.
        std::sort(cells.begin(), cells.end());
        if (mode == GAMEMODE_GEMROT)
        {
            // The plants of the line the swap of (2, 0) and (2, 1) makes: A from (2, 0) and the two As
            // of row 1.
            EXPECT_EQ(cells, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 1}, {2, 0}}));
        }
        else
        {
            // A twist moves a block of two by two, so four plants are marked here and not the
            // three of a line.
            EXPECT_EQ(cells.size(), 4u);
        }
        // The wait starts over with each hint, so an idle player is reminded again after another
        // 1500 updates.
        EXPECT_EQ(board.mChallenge->mChallengeStateCounter, 1500);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(MatchThreeTest, TwistTurnsTheBlockUnderThePressOrNudgesIt)
{
    // Turning the block at (0, 0) clockwise brings D and A into the top row beside its two As,
    // which then reads "DAAA".
    Board& board = PlayWith(GAMEMODE_GEMROT_TWIST, {"ACAA", "DBEF", "CDEF", "DEFA"});
    Challenge& challenge = *board.mChallenge;
    Plant* topLeft = PlantAt(board, 0, 0);
    Plant* topRight = PlantAt(board, 1, 0);
    Plant* bottomLeft = PlantAt(board, 0, 1);
    Plant* bottomRight = PlantAt(board, 1, 1);
    // A block that would make no line: nudged toward the turn, with the sound.
    const int32_t x2 = board.GridToPixelX(2, 1) + 40;
    const int32_t y2 = board.GridToPixelY(2, 1) + 40;
    Plant* nudged = PlantAt(board, 2, 1);
    // 40 pixels beyond the cell's middle is the corner where four cells meet, and the press picks
    // the block that has the cell at its top left.
    board.MouseDownDispatch(x2 + 40, y2 + 40, 1);
    EXPECT_EQ(challenge.mChallengeState, CHALLENGESTATE_NORMAL);
    EXPECT_EQ(nudged->mX, board.GridToPixelX(2, 1) + 20);
    EXPECT_EQ(CountSounds(kFloopSound), 1);

    const int32_t x = board.GridToPixelX(0, 0) + 40;
    const int32_t y = board.GridToPixelY(0, 0) + 40;
    board.MouseDownDispatch(x + 40, y + 40, 1);
    EXPECT_EQ(challenge.mChallengeState, CHALLENGESTATE_GEMROT_SWAPPING);
    // Clockwise: top left goes to top right, top right to bottom right, bottom right to bottom
    // left, and bottom left to top left. The cells change with the press, before the plants have
    // glided there.
    EXPECT_EQ(std::pair(topLeft->mColumn, topLeft->mRow), std::pair(1, 0));
    EXPECT_EQ(std::pair(topRight->mColumn, topRight->mRow), std::pair(1, 1));
    EXPECT_EQ(std::pair(bottomRight->mColumn, bottomRight->mRow), std::pair(0, 1));
    EXPECT_EQ(std::pair(bottomLeft->mColumn, bottomLeft->mRow), std::pair(0, 0));
    Settle(board);
    EXPECT_EQ(challenge.mChallengeScore, 1);
}

TEST_F(MatchThreeTest, TwistCursorFollowsTheMouseOnlyOverFullBlocksAtRest)
{
    Board& board = PlayWith(GAMEMODE_GEMROT_TWIST, {"BCAA", "ADEF", "CDEF", "DE.A"});
    Challenge& challenge = *board.mChallenge;
    struct Case
    {
        int32_t col, row;
        int32_t cursorCol, cursorRow;
    };
    // The block at (1, 2) takes in the empty cell at (2, 3), and those at (7, 0) and (0, 4) reach
    // out of the part in play. All three give -1, which stands for no cursor.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{2, 1, 2, 1}, Case{1, 2, -1, -1}, Case{7, 0, -1, -1}, Case{0, 4, -1, -1}})
    {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        board.mMouseX = board.GridToPixelX(c.col, c.row) + 40 + 40;
        board.mMouseY = board.GridToPixelY(c.col, c.row) + 40 + 40;
        board.mChallenge->GemrotUpdate();
        EXPECT_EQ(challenge.mChallengeGridX, c.cursorCol);
        EXPECT_EQ(challenge.mChallengeGridY, c.cursorRow);
    }
    // The same place that gave the cursor (0, 0) in the first case, so only the falling state can
    // take it away.
    board.mMouseX = board.GridToPixelX(0, 0) + 80;
    board.mMouseY = board.GridToPixelY(0, 0) + 80;
    challenge.mChallengeState = CHALLENGESTATE_GEMROT_FALLING;
    challenge.GemrotUpdate();
    EXPECT_EQ(challenge.mChallengeGridX, -1);
}

TEST_F(MatchThreeTest, EatenPlantLeavesACraterAndTheFifthPacket)
{
    Board& board = PlayWith(GAMEMODE_GEMROT, kOneMove);
    Challenge& challenge = *board.mChallenge;
    // A first match is needed to open the bank, as a crater adds its packet only after that.
    challenge.GemrotScoreMatch(0, 0, 3, true);
    SeedBank& bank = *board.mSeedBank;
    ASSERT_EQ(bank.mNumPackets, 4);
    // The advice of the first match is cleared, so that the one checked below must come from the
    // crater.
    board.ClearAdvice();
    // The cheat key kills the plant at (0, 0) as if eaten.
    app.mCheatKeysEnabled = true;
    board.KeyChar('1');
    EXPECT_TRUE(challenge.GemrotIsCrater(0, 0));
    EXPECT_TRUE(challenge.GemrotHasCrater());
    ASSERT_EQ(bank.mNumPackets, 5);
    EXPECT_EQ(bank.mSeedPackets[4].mSeedType, GEMROT_CRATER);
    EXPECT_TRUE(bank.mSeedPackets[4].mActive);
    EXPECT_EQ(board.mAdviceShown, 21);

    // Filling the crater takes its cost and frees the cell, which the settling fills again.
    board.mSun = 1000;
    challenge.GemrotBuyUpgrade(&bank.mSeedPackets[4]);
    // Filling the craters costs 200 sun.
    EXPECT_EQ(board.mSun, 800);
    EXPECT_FALSE(challenge.GemrotHasCrater());
    // No crater is left to fill, so the packet stays on the bank but can no longer be used.
    EXPECT_FALSE(bank.mSeedPackets[4].mActive);
    EXPECT_EQ(challenge.mChallengeState, CHALLENGESTATE_GEMROT_FALLING);
    Settle(board);
    // The refill is part of the falling state, so the freed cell has a plant only after the board
    // has settled.
    EXPECT_NE(GridNow(board)[size_t(GemrotCell(0, 0))], SEED_NONE);
}

TEST_F(MatchThreeTest, CratersOnlyInTheMatchThreeModes)
{
    Board& board = Play(GAMEMODE_SLOT_MACHINE);
    // The same call as in the match-three levels, with a real plant, so only the mode can keep the
    // crater from being made.
    Plant& plant = AddPlant(board, 2, 2, PEASHOOTER);
    board.mChallenge->GemrotAddCrater(&plant);
    EXPECT_FALSE(board.mChallenge->GemrotIsCrater(2, 2));
}

TEST_F(MatchThreeTest, PacketsRefuseWithoutPaymentWhenTheyCannotAct)
{
    struct Case
    {
        const char* name;
        int32_t seedType;
        ChallengeState state;
        bool crater;
        int32_t sunLeft;
    };
    // The sun left tells whether the packet acted: 900 after a shuffle for 100, 800 after a filled
    // crater for 200, and the full 1000 after each refusal.
    const Case cases[] = {
        {"shuffle while falling", GEMROT_SHUFFLE, CHALLENGESTATE_GEMROT_FALLING, false, 1000},
        {"shuffle while swapping", GEMROT_SHUFFLE, CHALLENGESTATE_GEMROT_SWAPPING, false, 1000},
        {"shuffle at rest", GEMROT_SHUFFLE, CHALLENGESTATE_NORMAL, false, 900},
        {"crater without a crater", GEMROT_CRATER, CHALLENGESTATE_NORMAL, false, 1000},
        {"crater while falling", GEMROT_CRATER, CHALLENGESTATE_GEMROT_FALLING, true, 1000},
        {"crater at rest", GEMROT_CRATER, CHALLENGESTATE_NORMAL, true, 800},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayWith(GAMEMODE_GEMROT, kOneMove);
        Challenge& challenge = *board.mChallenge;
        challenge.GemrotScoreMatch(0, 0, 3, true);
        for (Coin& coin : board.mCoins)
            DropCoin(coin);
        // Set directly in the field, so the crater exists without the packet and advice that
        // GemrotAddCrater would bring.
        if (c.crater)
            challenge.mGemrotCraters[GemrotCell(5, 4)] = 1;
        SeedPacket& packet = board.mSeedBank->mSeedPackets[4];
        // The type is written into the fifth slot by hand, as that slot is not on the bank unless
        // a crater has opened it.
        packet.SetPacketType(c.seedType, SEED_NONE);
        board.mSun = 1000;
        // Set last, after the scoring, so that the purchase meets exactly the state of the case.
        challenge.mChallengeState = c.state;
        challenge.GemrotBuyUpgrade(&packet);
        EXPECT_EQ(board.mSun, c.sunLeft);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(MatchThreeTest, UpgradeReplacesEveryBasePlantOnceAndNeedsTheSun)
{
    Board& board = PlayWith(GAMEMODE_GEMROT, kNoMoves);
    Challenge& challenge = *board.mChallenge;
    challenge.GemrotScoreMatch(0, 0, 3, true);
    for (Coin& coin : board.mCoins)
        DropCoin(coin);
    SeedPacket& repeater = board.mSeedBank->mSeedPackets[0];
    // One sun below the price of 1000; neither the sun nor the upgrade flag may change.
    board.mSun = 999;
    challenge.GemrotBuyUpgrade(&repeater);
    EXPECT_EQ(board.mSun, 999) << "too little sun: nothing happens";
    EXPECT_EQ(challenge.mGemrotUpgradeRepeater, 0);

    board.mSun = 1200;
    const GemrotGrid before = GridNow(board);
    challenge.GemrotBuyUpgrade(&repeater);
    // 1200 less the price of 1000.
    EXPECT_EQ(board.mSun, 200);
    EXPECT_EQ(challenge.mGemrotUpgradeRepeater, 1);
    // An upgrade can be bought once, so its packet is switched off afterwards.
    EXPECT_FALSE(repeater.mActive);
    const GemrotGrid after = GridNow(board);
    // Compared cell by cell: each peashooter has become a repeater in its own place, and no other
    // plant has changed.
    for (size_t cell = 0; cell < before.size(); ++cell)
        EXPECT_EQ(after[cell], before[cell] == PEASHOOTER ? REPEATER : before[cell]) << cell;
}

// Played by scripted moves to the 75th match, the level is won; zombies left alone win it for the
// other side.
TEST_F(MatchThreeTest, LevelIsWonByMatchesAndLostToTheZombies)
{
    Board& board = PlayWith(GAMEMODE_GEMROT, kOneMove);
    Challenge& challenge = *board.mChallenge;
    // Starting one match short of the goal lets a single drag win the level.
    challenge.mChallengeScore = 74;
    Drag(board, 2, 0, 0, 30);
    Settle(board);
    EXPECT_EQ(challenge.mChallengeScore, kGemrotWinningScore);
    EXPECT_TRUE(board.mStageCleared);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_WON);
    app.KillBoard();
    app.ProcessSafeDeleteList();

    Board& lost = PlayWith(GAMEMODE_GEMROT, {});
    // With the lawn left empty and the mowers gone, nothing stands between the zombie and the
    // house.
    lost.mZiroMowers.FreeAll();
    Zombie& zombie = AddZombie(lost, ZOMBIE, 2);
    zombie.mPosX = 40.0f;
    // The cap keeps the loop finite; if the zombie never gets in, the check after it fails.
    for (int i = 0; i < 3000 && app.mGameScene.load() != SCENE_ZOMBIES_WON; ++i)
        Tick();
    EXPECT_EQ(app.mGameScene.load(), SCENE_ZOMBIES_WON);
}

// Saved mid-swap, mid-turn, mid-fall and with craters and bought upgrades.
class MatchThreeSaveTest : public MatchThreeTest
{
};

TEST_F(MatchThreeSaveTest, LevelSavedMidMoveLoadsToTheSameStateAndPlaysOnAlike)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        int updatesAfterMove;
    };
    // Plants glide 3 pixels an update in a swap, so after 5 updates they are about 15 pixels on
    // their way.
    const Case cases[] = {
        {"mid-swap", GAMEMODE_GEMROT, 5},
        {"mid-fall", GAMEMODE_GEMROT, 40},
        {"mid-turn", GAMEMODE_GEMROT_TWIST, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SeedRandom(kSeed);
        Board& board = PlayWith(c.mode, kOneMove);
        Challenge& challenge = *board.mChallenge;
        // Brought down from the 100000 that PlayWith sets, so the saved level has a zombie on its
        // way.
        board.mZombieCountdown = 300;
        // A far corner of the part in play, away from the plants that are moved, so the crater
        // does not stop the move under test.
        challenge.mGemrotCraters[GemrotCell(7, 4)] = 1;
        challenge.mGemrotUpgradeTallNut = 1;
        // The drag makes "AAA" in row 1. The press turns the block at (2, 2), which brings its E
        // to (3, 2), below the two Es at the top of column 3.
        if (c.mode == GAMEMODE_GEMROT)
            Drag(board, 2, 0, 0, 30);
        else
            board.MouseDownDispatch(board.GridToPixelX(2, 2) + 80, board.GridToPixelY(2, 2) + 80, 1);
        // A refused move would leave the board at rest, and the save would then not be taken in
        // the middle of anything.
        ASSERT_EQ(challenge.mChallengeState, CHALLENGESTATE_GEMROT_SWAPPING);
        Tick(c.updatesAfterMove);
        EXPECT_NE(challenge.mChallengeState, CHALLENGESTATE_NORMAL);
        TestSupport::ExpectSavedLevelPlaysOnAlike(app, [this](int updates) { Tick(updates); });
        // Read through app.mBoard, because the references above belong to the board from before
        // the load.
        EXPECT_EQ(app.mBoard->mChallenge->mGemrotCraters[GemrotCell(7, 4)], 1);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

} // namespace
