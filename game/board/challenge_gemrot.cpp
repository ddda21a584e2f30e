/*
 * Plays a match-three game with the lawn's plants as pieces. The plants themselves hold the state:
 * GemrotGetGrid copies their types into a grid, the tests try moves on that grid, and
 * GemrotApplyGrid turns newly filled cells back into plants. GemrotUpdate drives the cycle: once
 * the plants stop gliding it clears lines, drops plants into holes and refills, and repeats this
 * until nothing falls. Only then does the chain count reset and the search for a possible move
 * run. The challenge state and its counter are shared by the glide, the hint and the reshuffle.
 */
#include <algorithm>
#include <cstdlib>

#include "effects/core/curves.h"
#include "effects/core/particle_pools.h"
#include "effects/text/text_table.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/data/plant_definitions.h"

// The match-three grid, its line tests, the cascade of clearing, falling and refilling, and the
// score.

namespace
{
constexpr int32_t kDiamondSound = 15;
constexpr int32_t kScreenFlashParticle = 81;
constexpr int32_t kMatchAdvice = 18;
constexpr int32_t kSaveSunAdvice = 20;
constexpr int32_t kAlmostThereAdvice = 47;
constexpr int32_t kCraterAdvice2 = 22;
constexpr int32_t kNoMovesAdvice = 59;
constexpr int32_t kAlmostThereScore = 70;
constexpr int32_t kCraterPacketCost = 200;
constexpr int32_t kHintTicks = 1500;
constexpr int32_t kNoMovesTicks = 500;
constexpr int32_t kSwapStep = 3;
constexpr int32_t kMaxSuns = 5;

// The plant set, in the order the types are tried; bought upgrades replace their base type.
constexpr int32_t kPlantSet[] = {PUFF_SHROOM, STARFRUIT, MAGNET_SHROOM, SNOW_PEA, WALL_NUT, PEASHOOTER};

// Counts the starting cell and goes right or down until the type changes or the grid ends. Empty
// cells would count as a run too, so the caller rules them out first.
int32_t RunLength(const GemrotGrid& grid, int32_t col, int32_t row, bool horizontal)
{
    const int32_t type = grid[size_t(GemrotCell(col, row))];
    int32_t length = 0;
    while (col < kGemrotGridColumns && row < kGemrotGridRows && grid[size_t(GemrotCell(col, row))] == type)
    {
        ++length;
        if (horizontal)
            ++col;
        else
            ++row;
    }
    return length;
}

// The length of the line of three or more that starts at the cell that way, else 0.
int32_t LineStartingAt(const GemrotGrid& grid, int32_t col, int32_t row, bool horizontal)
{
    const int32_t type = grid[size_t(GemrotCell(col, row))];
    if (type == SEED_NONE)
        return 0;
    // A line is reported from its first cell alone, or it would be scored several times. For five
    // alike in columns 2 to 6, column 2 gives 5 and columns 3 to 6 give 0.
    if (horizontal && col > 0 && grid[size_t(GemrotCell(col - 1, row))] == type)
        return 0;
    if (!horizontal && row > 0 && grid[size_t(GemrotCell(col, row - 1))] == type)
        return 0;
    const int32_t length = RunLength(grid, col, row, horizontal);
    return length >= 3 ? length : 0;
}

bool OnGrid(int32_t col, int32_t row)
{
    return col >= 0 && col < kGemrotGridColumns && row >= 0 && row < kGemrotGridRows;
}

bool BannerIdle(const Board& board)
{
    return board.mMessageBanner->mCountdown <= 0;
}
} // namespace

bool GemrotGridHasMatch(const GemrotGrid& grid)
{
    for (int32_t col = 0; col < kGemrotColumns; ++col)
    {
        for (int32_t row = 0; row < kGemrotRows; ++row)
        {
            if (LineStartingAt(grid, col, row, true) != 0 || LineStartingAt(grid, col, row, false) != 0)
                return true;
        }
    }
    return false;
}

// Tries a clockwise turn of the two-by-two block whose top left cell is given, and puts the grid
// back before returning. A line that was already anywhere on the grid also counts as a match, so
// the answer is about the turn only on a settled grid.
bool GemrotTwistMakesMatch(int32_t col, int32_t row, GemrotGrid& grid)
{
    // Negative cells come from a press left of or above the ziro.
    if (col < 0 || row < 0 || col > 6 || row > 3)
        return false;
    const size_t topLeft = size_t(GemrotCell(col, row));
    const size_t topRight = size_t(GemrotCell(col + 1, row));
    const size_t bottomLeft = size_t(GemrotCell(col, row + 1));
    const size_t bottomRight = size_t(GemrotCell(col + 1, row + 1));
    for (const size_t cell : {topLeft, topRight, bottomLeft, bottomRight})
    {
        if (grid[cell] == SEED_NONE)
            return false;
    }
    // The turn reads from a copy, since each write would destroy a value that a later one needs. A
    // B over C D becomes C A over D B.
    const GemrotGrid before = grid;
    grid[topRight] = before[topLeft];
    grid[bottomRight] = before[topRight];
    grid[bottomLeft] = before[bottomRight];
    grid[topLeft] = before[bottomLeft];
    const bool match = GemrotGridHasMatch(grid);
    grid = before;
    return match;
}

// The bounds test comes first, so callers may ask about a neighbour beyond the edge and get false.
bool Challenge::GemrotIsCrater(int32_t col, int32_t row) const
{
    return OnGrid(col, row) && mGemrotCraters[GemrotCell(col, row)] != 0;
}

bool Challenge::GemrotHasCrater() const
{
    for (int32_t col = 0; col < kGemrotColumns; ++col)
    {
        for (int32_t row = 0; row < kGemrotRows; ++row)
        {
            if (GemrotIsCrater(col, row))
                return true;
        }
    }
    return false;
}

// Craters and holes both come out as SEED_NONE, so code that fills or moves plants must ask
// GemrotIsCrater as well.
void Challenge::GemrotGetGrid(GemrotGrid& grid) const
{
    grid.fill(SEED_NONE);
    if (mBoard == nullptr)
        return;
    for (const Plant& plant : mBoard->mPlants)
    {
        if (!plant.mDead && OnGrid(plant.mColumn, plant.mRow))
            grid[size_t(GemrotCell(plant.mColumn, plant.mRow))] = plant.mSeedType;
    }
}

// The grid is changed for the test and restored, which is why it is not const. The first cell must
// hold a plant; the second may be an empty cell but not a crater.
bool Challenge::GemrotSwapMakesMatch(int32_t col, int32_t row, int32_t col2, int32_t row2, GemrotGrid& grid) const
{
    if (!OnGrid(col, row) || !OnGrid(col2, row2))
        return false;
    if (GemrotIsCrater(col, row) || GemrotIsCrater(col2, row2))
        return false;
    const size_t first = size_t(GemrotCell(col, row));
    const size_t second = size_t(GemrotCell(col2, row2));
    if (grid[first] == SEED_NONE)
        return false;
    std::swap(grid[first], grid[second]);
    const bool match = GemrotGridHasMatch(grid);
    std::swap(grid[first], grid[second]);
    return match;
}

bool Challenge::GemrotHasMove(GemrotGrid& grid) const
{
    const GameMode mode = Mode();
    for (int32_t row = 0; row < kGemrotRows; ++row)
    {
        for (int32_t col = 0; col < kGemrotColumns; ++col)
        {
            // Looking right and down is enough, because a pair of neighbours is met from its left
            // or upper cell. At the edge the neighbour is off the grid and the swap test returns
            // false.
            if (mode == GAMEMODE_GEMROT &&
                (GemrotSwapMakesMatch(col, row, col + 1, row, grid) || GemrotSwapMakesMatch(col, row, col, row + 1, grid)))
                return true;
            if (mode == GAMEMODE_GEMROT_TWIST && GemrotTwistMakesMatch(col, row, grid))
                return true;
        }
    }
    return false;
}

// Fills the holes one at a time, so each choice takes the earlier ones into account. Without
// allowLines a type is a candidate only if the whole grid stays free of lines; a line present from
// the start would therefore rule out each type and leave nothing but peashooters.
void Challenge::GemrotFillGrid(GemrotGrid& grid, bool allowLines) const
{
    int32_t set[std::size(kPlantSet)];
    for (size_t i = 0; i < std::size(kPlantSet); ++i)
    {
        // Types are compared as they are, so a repeater does not line up with a peashooter.
        int32_t type = kPlantSet[i];
        if (type == PEASHOOTER && mGemrotUpgradeRepeater != 0)
            type = REPEATER;
        else if (type == PUFF_SHROOM && mGemrotUpgradeFumeShroom != 0)
            type = FUME_SHROOM;
        else if (type == WALL_NUT && mGemrotUpgradeTallNut != 0)
            type = TALL_NUT;
        set[i] = type;
    }
    for (int32_t col = 0; col < kGemrotColumns; ++col)
    {
        for (int32_t row = 0; row < kGemrotRows; ++row)
        {
            const size_t cell = size_t(GemrotCell(col, row));
            if (grid[cell] != SEED_NONE || GemrotIsCrater(col, row))
                continue;
            int32_t candidates[std::size(kPlantSet)];
            uint32_t count = 0;
            for (const int32_t type : set)
            {
                // The type is written into the grid itself for the test; the choice below
                // overwrites the last one tried.
                grid[cell] = type;
                if (allowLines || !GemrotGridHasMatch(grid))
                    candidates[count++] = type;
            }
            // Every type makes a line: the plain peashooter, whatever was bought.
            grid[cell] = count == 0 ? PEASHOOTER : candidates[gRandom.NextRange(count)];
        }
    }
}

// Creates plants just where the old grid was empty and the new one is not, leaving the others
// alone. The state changes to falling only if a plant was really made, and GemrotUpdate relies on
// that to tell whether the board has settled.
void Challenge::GemrotApplyGrid(const GemrotGrid& oldGrid, const GemrotGrid& newGrid)
{
    for (int32_t col = 0; col < kGemrotColumns; ++col)
    {
        int32_t placed = 0;
        for (int32_t row = kGemrotRows - 1; row >= 0; --row)
        {
            const size_t cell = size_t(GemrotCell(col, row));
            if (oldGrid[cell] != SEED_NONE || newGrid[cell] == SEED_NONE)
                continue;
            Plant* plant = mBoard->NewPlant(col, row, newGrid[cell], SEED_NONE);
            // A full pool leaves the cell empty; the next settling tries again.
            if (plant == nullptr)
                continue;
            // Stacked above the screen in the order they land, the lowest first.
            ++placed;
            // The first new plant in a column starts at y -20, the second at -120, the third at
            // -220. Refused plants are not counted, so they leave no gap in the stack.
            plant->mY = 80 - 100 * placed;
            SetChallengeState(CHALLENGESTATE_GEMROT_FALLING);
        }
    }
}

void Challenge::GemrotClearMatches(const GemrotGrid& grid)
{
    // The grid stays as it was: a plant on two lines scores for both.
    for (int32_t row = 0; row < kGemrotRows; ++row)
    {
        for (int32_t col = 0; col < kGemrotColumns; ++col)
        {
            for (const bool horizontal : {true, false})
            {
                const int32_t length = LineStartingAt(grid, col, row, horizontal);
                if (length == 0)
                    continue;
                for (int32_t i = 0; i < length; ++i)
                {
                    const int32_t c = horizontal ? col + i : col;
                    const int32_t r = horizontal ? row : row + i;
                    // The plant may already have died in a crossing line, in which case there is
                    // nothing left to remove, but the line still scores.
                    if (Plant* plant = mBoard->GetTopPlantAt(c, r, TOPPLANT_ANY))
                        plant->Die();
                }
                GemrotScoreMatch(col, row, length, horizontal);
            }
        }
    }
}

// Each line is one point, whatever its length; length and chain affect the sun alone. The chain
// count rises at the end, so a second line in the same sweep already earns more than the first.
void Challenge::GemrotScoreMatch(int32_t col, int32_t row, int32_t length, bool horizontal)
{
    Board& board = *mBoard;
    mHost.PlaySoundEffect(kDiamondSound);
    int32_t sunX = board.GridToPixelX(col, row);
    int32_t sunY = board.GridToPixelY(col, row);
    // Moves the drop point from the first cell towards the middle of the line: 80 for three, 120
    // for four and 160 from five on.
    const int32_t offset = length <= 3 ? 80 : length == 4 ? 120 : 160;
    if (horizontal)
        sunX += offset;
    else
        sunY += offset;
    ++mChallengeScore;

    SeedBank& bank = *board.mSeedBank;
    if (bank.mNumPackets > 0)
    {
        if (BannerIdle(board))
            board.DisplayAdvice(TranslateWithInt("[ADVICE_GEMROT_MATCH_3]", "{SCORE}", kGemrotWinningScore), 7,
                                kMatchAdvice);
        if (mChallengeScore >= kAlmostThereScore)
            board.DisplayAdvice("[ADVICE_GEMROT_ALMOST_THERE]", 7, kAlmostThereAdvice);
    }
    else
    {
        // The first match of the level opens the shop.
        const int32_t packets[] = {REPEATER, FUME_SHROOM, TALL_NUT, GEMROT_SHUFFLE};
        for (size_t i = 0; i < std::size(packets); ++i)
            bank.mSeedPackets[i].SetPacketType(packets[i], SEED_NONE);
        bank.mNumPackets = 4;
        board.DisplayAdvice("[ADVICE_GEMROT_SAVE_SUN]", 7, kSaveSunAdvice);
        if (GemrotHasCrater())
        {
            // The fifth packet is added only if there is a crater at this moment. A count of 5 is
            // afterwards the sign that the crater packet exists.
            bank.mSeedPackets[4].SetPacketType(GEMROT_CRATER, SEED_NONE);
            bank.mNumPackets = 5;
        }
    }

    if (mChallengeScore < kGemrotWinningScore)
    {
        // Three alike with no chain give 1 sun and four give 2, but five skip the deduction and
        // give 5 at once. In a chain, three alike with two lines before them give 3. The clamp
        // keeps the result between 1 and 5.
        const int32_t bonus = length <= 4 ? length + mGemrotChainCount - 2 : length + mGemrotChainCount;
        const int32_t suns = std::clamp(bonus, 1, kMaxSuns);
        for (int32_t i = 0; i < suns; ++i)
            board.AddCoin(sunX + 20 * i - 10, sunY, COIN_SUN, COIN_MOTION_DROP);
    }
    else
    {
        // Held at the goal, so the progress meter does not run past its end.
        mChallengeScore = kGemrotWinningScore;
        SpawnLevelAward(col, row);
        board.ClearMessage();
    }
    ++mGemrotChainCount;
}

// Meant for a settled board: while plants swap or fall, the state is not normal and the check does
// nothing. The new state stays for 500 updates, time to read the message, before GemrotUpdate
// reshuffles.
void Challenge::GemrotCheckNoMoves()
{
    if (mChallengeState != CHALLENGESTATE_NORMAL || mBoard == nullptr || mBoard->IsLevelEnding())
        return;
    GemrotGrid grid;
    GemrotGetGrid(grid);
    if (GemrotHasMove(grid))
        return;
    mChallengeState = CHALLENGESTATE_GEMROT_NO_MOVES;
    mChallengeStateCounter = kNoMovesTicks;
    // Cleared so that the advice counts as not yet shown, as a level can run out of moves more
    // than once.
    mBoard->mAdviceShownFlags[kNoMovesAdvice] = false;
    mBoard->DisplayAdvice("[ADVICE_GEMROT_NO_MOVES]", 7, kNoMovesAdvice);
}

// Removes the plants but keeps the craters, the score and the bought upgrades. With nothing left
// to glide, the next update settles straight away and fills the empty board.
void Challenge::GemrotShuffle()
{
    mBoard->ClearMessage();
    for (Plant& plant : mBoard->mPlants)
    {
        if (!plant.mDead)
            plant.Die();
    }
    // The next settling refills the whole board.
    SetChallengeState(CHALLENGESTATE_GEMROT_FALLING);
}

void Challenge::GemrotStart()
{
    if (mBoard == nullptr)
        return;
    SetWaveCountdown(200);
    mChallengeStateCounter = kHintTicks;
    GemrotGrid empty;
    GemrotGetGrid(empty);
    GemrotGrid filled = empty;
    GemrotFillGrid(filled, false);
    // The fill can be forced into a line when no type fits, or start from plants that already have
    // one. Such a grid is not applied, as the game must not begin with a match.
    if (!GemrotGridHasMatch(filled))
        GemrotApplyGrid(empty, filled);
    if (mBoard->mSeedBank->mNumPackets == 5)
        UpdateGemrotCraterPacket();
}

// Works in a fixed order: glide, advice, the block under the mouse, settling, then the counter.
// Settling waits for an update in which no plant had to move, so the plants are seen in their
// places before lines vanish.
void Challenge::GemrotUpdate()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    board.mProgressMeter = CurveAnimateInt(0, kGemrotWinningScore, mChallengeScore, 0, 150, CURVE_LINEAR);

    // The plants glide to their cells: slowly while two swap, faster and faster while they fall.
    const int32_t step = mChallengeState == CHALLENGESTATE_GEMROT_SWAPPING
                             ? kSwapStep
                             : CurveAnimateInt(90, 30, mChallengeStateCounter, 1, 20, CURVE_EASE_IN);
    bool moving = false;
    for (Plant& plant : board.mPlants)
    {
        if (plant.mDead)
            continue;
        const int32_t dx = std::clamp(board.GridToPixelX(plant.mColumn, plant.mRow) - plant.mX, -step, step);
        const int32_t dy = std::clamp(board.GridToPixelY(plant.mColumn, plant.mRow) - plant.mY, -step, step);
        if (dx == 0 && dy == 0)
            continue;
        plant.mX += dx;
        plant.mY += dy;
        // A magnet's catch is held in board coordinates: it travels with the magnet.
        if (plant.mState == PLANT_STATE_MAGNET_PULLING || plant.mState == PLANT_STATE_MAGNET_RECHARGING)
        {
            for (MagnetItem& item : plant.mMagnetItems)
            {
                item.mX += float(dx);
                item.mY += float(dy);
            }
        }
        moving = true;
    }

    SeedBank& bank = *board.mSeedBank;
    if (bank.mNumPackets > 4 && BannerIdle(board) && !board.mAdviceShownFlags[kCraterAdvice2] &&
        board.mSun + board.CountSunBeingCollected() >= kCraterPacketCost && GemrotHasCrater() && !board.IsLevelEnding())
        board.DisplayAdvice("[ADVICE_GEMROT_USE_CRATER_2]", 7, kCraterAdvice2);

    if (Mode() == GAMEMODE_GEMROT_TWIST)
    {
        // Reset on each update, so -1 remains whenever no complete block can be turned.
        mChallengeGridX = -1;
        mChallengeGridY = -1;
        if (mChallengeState == CHALLENGESTATE_NORMAL)
        {
            // Shifting the mouse by 40 left and up picks the block around the pointer rather than
            // the one that begins under it.
            const int32_t col = board.PixelToGridX(board.mMouseX - 40, board.mMouseY - 40);
            const int32_t row = board.PixelToGridY(board.mMouseX - 40, board.mMouseY - 40);
            GemrotGrid grid;
            GemrotGetGrid(grid);
            const auto filled = [&](int32_t c, int32_t r) { return grid[size_t(GemrotCell(c, r))] != SEED_NONE; };
            // The range tests must stay in front: they keep the neighbour lookups inside the grid.
            if (col >= 0 && col <= 6 && row >= 0 && row <= 3 && filled(col, row) && filled(col + 1, row) &&
                filled(col, row + 1) && filled(col + 1, row + 1))
            {
                mChallengeGridX = col;
                mChallengeGridY = row;
            }
        }
    }

    if (!moving &&
        (mChallengeState == CHALLENGESTATE_GEMROT_SWAPPING || mChallengeState == CHALLENGESTATE_GEMROT_FALLING))
    {
        // Set to normal first, so that a falling state found further down can only come from this
        // settling.
        mChallengeState = CHALLENGESTATE_NORMAL;
        mChallengeStateCounter = kHintTicks;
        GemrotGrid grid;
        GemrotGetGrid(grid);
        GemrotClearMatches(grid);

        // Gravity: each hole outside the craters takes the nearest plant above it, craters or not
        // in between.
        GemrotGetGrid(grid);
        // From the bottom up, because a plant that drops leaves a hole that a higher row then
        // fills. If rows 0 to 4 hold A, B, hole, hole, C, row 3 takes B and row 2 takes A, leaving
        // rows 0 and 1 for the refill.
        for (int32_t row = kGemrotRows - 1; row >= 1; --row)
        {
            for (int32_t col = 0; col < kGemrotColumns; ++col)
            {
                if (grid[size_t(GemrotCell(col, row))] != SEED_NONE || GemrotIsCrater(col, row))
                    continue;
                for (int32_t above = row - 1; above >= 0; --above)
                {
                    if (grid[size_t(GemrotCell(col, above))] == SEED_NONE)
                        continue;
                    if (Plant* plant = board.GetTopPlantAt(col, above, TOPPLANT_ANY))
                    {
                        // Only the row changes here, not the pixel position; the difference
                        // between them is what makes the plant glide down in the next updates.
                        plant->mRow = row;
                        plant->mRenderOrder = plant->CalcRenderOrder();
                    }
                    grid[size_t(GemrotCell(col, row))] = grid[size_t(GemrotCell(col, above))];
                    grid[size_t(GemrotCell(col, above))] = SEED_NONE;
                    SetChallengeState(CHALLENGESTATE_GEMROT_FALLING);
                    break;
                }
            }
        }

        GemrotGrid before;
        GemrotGetGrid(before);
        // If the dropped plants already form a line, new ones may form lines too: forbidding them
        // would reject every type and fill the holes with peashooters.
        const bool allow = GemrotGridHasMatch(before);
        GemrotGrid filled = before;
        // A fill that leaves no move is drawn once more. The second result is kept either way, and
        // the check for moves deals with it after settling.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            filled = before;
            GemrotFillGrid(filled, allow);
            if (GemrotHasMove(filled))
                break;
        }
        GemrotApplyGrid(before, filled);

        // The chain count survives this return, so a cascade pays more at each stage: lines of
        // three in a row of falls give 1, 2, then 3 suns.
        if (mChallengeState == CHALLENGESTATE_GEMROT_FALLING)
            return;
        mChallengeStateCounter = kHintTicks;
        mGemrotChainCount = 0;
        GemrotCheckNoMoves();
    }

    // Zero means that the counter is stopped. In the swapping and falling states running out
    // triggers nothing, since the counter just sets the glide speed there.
    if (mChallengeStateCounter == 0)
        return;
    if (--mChallengeStateCounter != 0 || board.IsLevelEnding())
        return;
    if (mChallengeState == CHALLENGESTATE_NORMAL)
    {
        GemrotShowHint();
        mChallengeStateCounter = kHintTicks;
    }
    else if (mChallengeState == CHALLENGESTATE_GEMROT_NO_MOVES)
    {
        CreateParticleSystem(kScreenFlashParticle, 400.0f, 300.0f, kDefaultRenderOrder);
        GemrotShuffle();
    }
}

// Without a crater the packet is switched off and its recharge wiped, so it is ready at once when
// a crater appears. With one, it is switched on and a recharge in progress is left to run.
void Challenge::UpdateGemrotCraterPacket()
{
    if (mBoard == nullptr)
        return;
    SeedBank& bank = *mBoard->mSeedBank;
    if (bank.mNumPackets != 5)
        return;
    SeedPacket& packet = bank.mSeedPackets[4];
    if (GemrotHasCrater())
    {
        packet.mActive = true;
        return;
    }
    packet.mActive = false;
    packet.mRefreshing = false;
    packet.mRefreshCounter = 0;
    packet.mRefreshTime = 0;
}
