/*
 * Turns mouse presses into moves on the match-three board and spends sun on its packets. A move is
 * first tried on a GemrotGrid filled from the board; if it makes a match, the plants get new cells
 * and the state goes to CHALLENGESTATE_GEMROT_SWAPPING, otherwise they are only pushed aside and a
 * sound plays. Craters share mGemrotCraters: GemrotAddCrater marks a plant's cell, the hint search
 * for swaps skips marked cells, and the crater packet clears one mark per purchase.
 */
#include <cstdlib>
#include <vector>

#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"

// The player's side of the match-three modes: the drag and the twist, the idle hint, the craters
// and the packets of the bank.

namespace
{
constexpr int32_t kFloopSound = 68;
constexpr int32_t kDragAdvice = 17;
constexpr int32_t kCraterAdvice1 = 21;
constexpr int32_t kCraterAdvice2 = 22;
constexpr int32_t kDragThreshold = 10;
constexpr int32_t kPushBack = 30;
constexpr int32_t kNudge = 20;
constexpr int32_t kHintUpdates = 300;

// Ties an upgrade packet to the plant it replaces and to the Challenge field that remembers the
// purchase, so one loop in GemrotBuyUpgrade serves the three upgrades.
struct Upgrade
{
    int32_t mSeedType;
    int32_t mBaseType;
    int32_t Challenge::*mFlag;
};
constexpr Upgrade kUpgrades[] = {
    {REPEATER, PEASHOOTER, &Challenge::mGemrotUpgradeRepeater},
    {FUME_SHROOM, PUFF_SHROOM, &Challenge::mGemrotUpgradeFumeShroom},
    {TALL_NUT, WALL_NUT, &Challenge::mGemrotUpgradeTallNut},
};

bool IsGemrotMode(GameMode mode)
{
    return mode == GAMEMODE_GEMROT || mode == GAMEMODE_GEMROT_TWIST;
}

int32_t SpendableSun(const Board& board)
{
    return board.mSun + board.CountSunBeingCollected();
}

// Takes the packet out of use without starting a recharge: mRefreshing is false and both refresh
// values are zero.
void MakeNotReady(SeedPacket& packet)
{
    packet.mActive = false;
    packet.mRefreshing = false;
    packet.mRefreshCounter = 0;
    packet.mRefreshTime = 0;
}
} // namespace

// Answers one press with at most one attempt: movement under 10 pixels on both axes changes
// nothing, and the first longer one clears mGemrotMouseDown, so further movement is ignored until
// the next press.
void Challenge::GemrotMouseDrag(int32_t x, int32_t y)
{
    if (mBoard == nullptr || mGemrotMouseDown == 0 || mBoard->IsLevelEnding())
        return;
    Board& board = *mBoard;
    const int32_t dx = x - mGemrotMouseDownX;
    const int32_t dy = y - mGemrotMouseDownY;
    if (std::abs(dx) < kDragThreshold && std::abs(dy) < kDragThreshold)
        return;
    if (board.mAdviceShown == kDragAdvice)
        board.ClearMessage();
    mGemrotMouseDown = 0;

    // The cell comes from where the press began, not from where the mouse is now.
    const int32_t col = board.PixelToGridX(mGemrotMouseDownX, mGemrotMouseDownY);
    const int32_t row = board.PixelToGridY(mGemrotMouseDownX, mGemrotMouseDownY);
    int32_t col2 = col;
    int32_t row2 = row;
    // The longer axis picks the neighbour, and a tie goes to the row. With dx 12 and dy -5 it is
    // the cell to the right; with dx -12 and dy 12 it is the one below.
    if (std::abs(dy) < std::abs(dx))
        col2 += dx > 0 ? 1 : -1;
    else
        row2 += dy > 0 ? 1 : -1;

    GemrotGrid grid;
    GemrotGetGrid(grid);
    Plant* pressed = col >= 0 && row >= 0 ? board.GetTopPlantAt(col, row, TOPPLANT_ANY) : nullptr;
    if (GemrotSwapMakesMatch(col, row, col2, row2, grid))
    {
        Plant* other = board.GetTopPlantAt(col2, row2, TOPPLANT_ANY);
        if (pressed != nullptr)
        {
            pressed->mColumn = col2;
            pressed->mRow = row2;
            pressed->mRenderOrder = pressed->CalcRenderOrder();
        }
        if (other != nullptr)
        {
            other->mColumn = col;
            other->mRow = row;
            other->mRenderOrder = other->CalcRenderOrder();
        }
        SetChallengeState(CHALLENGESTATE_GEMROT_SWAPPING);
        return;
    }
    // Refused: the plant leans toward the target and glides back.
    if (pressed != nullptr)
    {
        pressed->mX += (col2 - col) * kPushBack;
        pressed->mY += (row2 - row) * kPushBack;
    }
    mHost.PlaySoundEffect(kFloopSound);
}

// A flag still set means GemrotMouseDrag has not used the press, so a plain click brings the
// advice, provided nothing has been scored and no banner is counting down.
void Challenge::GemrotMouseUp()
{
    if (mBoard != nullptr && mGemrotMouseDown != 0 && mBoard->mMessageBanner->mCountdown <= 0 && mChallengeScore == 0)
        mBoard->DisplayAdvice("[ADVICE_GEMROT_DRAG_TO_MATCH_3]", 7, kDragAdvice);
    mGemrotMouseDown = 0;
}

void Challenge::GemrotMouseDownTwist(int32_t x, int32_t y)
{
    if (mBoard == nullptr || mBoard->IsLevelEnding())
        return;
    Board& board = *mBoard;
    // The point is shifted 40 pixels up and left so that the cell found is the top left one of the
    // block to turn.
    const int32_t col = board.PixelToGridX(x - 40, y - 40);
    const int32_t row = board.PixelToGridY(x - 40, y - 40);
    // Limits of 6 and 3 leave room for the neighbours at col + 1 and row + 1, so the block ends at
    // column 7 and row 4 at most.
    if (col < 0 || col > 6 || row < 0 || row > 3)
        return;
    Plant* topLeft = board.GetTopPlantAt(col, row, TOPPLANT_ANY);
    Plant* topRight = board.GetTopPlantAt(col + 1, row, TOPPLANT_ANY);
    Plant* bottomLeft = board.GetTopPlantAt(col, row + 1, TOPPLANT_ANY);
    Plant* bottomRight = board.GetTopPlantAt(col + 1, row + 1, TOPPLANT_ANY);
    if (topLeft == nullptr || topRight == nullptr || bottomLeft == nullptr || bottomRight == nullptr)
        return;

    GemrotGrid grid;
    GemrotGetGrid(grid);
    if (GemrotTwistMakesMatch(col, row, grid))
    {
        // A clockwise turn: top left goes right, top right goes down, bottom right goes left and
        // bottom left goes up.
        ++topLeft->mColumn;
        ++topRight->mRow;
        --bottomLeft->mRow;
        --bottomRight->mColumn;
        for (Plant* plant : {topLeft, topRight, bottomLeft, bottomRight})
            plant->mRenderOrder = plant->CalcRenderOrder();
        SetChallengeState(CHALLENGESTATE_GEMROT_SWAPPING);
        return;
    }
    // Refused: each plant leans the way the turn would take it.
    topLeft->mX = board.GridToPixelX(col, row) + kNudge;
    // Positions are set from the grid instead of added to, so repeated refused clicks do not push
    // a plant further away.
    topRight->mY = board.GridToPixelY(col + 1, row) + kNudge;
    bottomLeft->mY = board.GridToPixelY(col, row + 1) - kNudge;
    bottomRight->mX = board.GridToPixelX(col + 1, row + 1) - kNudge;
    mHost.PlaySoundEffect(kFloopSound);
}

// Tries one exchange on the grid and marks the plants that would form a run of three. The grid is
// changed in place and swapped back before the return, so the caller can reuse it for the next
// try. Both cells must lie inside the grid; GemrotShowHint sees to that.
bool Challenge::GemrotFindHint(GemrotGrid& grid, int32_t col, int32_t row, int32_t col2, int32_t row2) const
{
    if (GemrotIsCrater(col, row) || GemrotIsCrater(col2, row2))
        return false;
    const size_t first = size_t(GemrotCell(col, row));
    const size_t second = size_t(GemrotCell(col2, row2));
    std::swap(grid[first], grid[second]);
    bool found = false;
    for (int32_t r = 0; r < kGemrotRows; ++r)
    {
        for (int32_t c = 0; c < kGemrotColumns; ++c)
        {
            const int32_t type = grid[size_t(GemrotCell(c, r))];
            if (type == SEED_NONE)
                continue;
            // The bounds test stands before the lookups so that no cell past the edge is read; for
            // a run across, c can be at most kGemrotGridColumns - 3.
            const bool horizontal = c + 2 < kGemrotGridColumns && grid[size_t(GemrotCell(c + 1, r))] == type &&
                                    grid[size_t(GemrotCell(c + 2, r))] == type;
            const bool vertical = r + 2 < kGemrotGridRows && grid[size_t(GemrotCell(c, r + 1))] == type &&
                                  grid[size_t(GemrotCell(c, r + 2))] == type;
            if (!horizontal && !vertical)
                continue;
            found = true;
            for (int32_t i = 0; i < 3; ++i)
            {
                int32_t cellCol = horizontal ? c + i : c;
                int32_t cellRow = horizontal ? r : r + i;
                // The plant that would stand there after the exchange stands on the other cell now.
                if (cellCol == col && cellRow == row)
                {
                    cellCol = col2;
                    cellRow = row2;
                }
                else if (cellCol == col2 && cellRow == row2)
                {
                    cellCol = col;
                    cellRow = row;
                }
                Plant* plant = mBoard->GetTopPlantAt(cellCol, cellRow, TOPPLANT_ONLY_NORMAL_POSITION);
                if (plant != nullptr && plant->mHintCountdown == 0)
                    plant->mHintCountdown = kHintUpdates;
            }
            // Leaves the column loop only: a row marks its first run, and later rows are still
            // searched.
            break;
        }
    }
    std::swap(grid[first], grid[second]);
    return found;
}

// Stops at the first move that works, scanning row by row from the top left, so one move is hinted
// per call. In the swap mode a cell is tried with its right and its lower neighbour only, which
// covers each pair once.
void Challenge::GemrotShowHint()
{
    if (mBoard == nullptr)
        return;
    GemrotGrid grid;
    GemrotGetGrid(grid);
    const GameMode mode = Mode();
    for (int32_t row = 0; row < kGemrotRows; ++row)
    {
        for (int32_t col = 0; col < kGemrotColumns; ++col)
        {
            if (mode == GAMEMODE_GEMROT)
            {
                if (col <= 6 && GemrotFindHint(grid, col, row, col + 1, row))
                    return;
                if (row <= 3 && GemrotFindHint(grid, col, row, col, row + 1))
                    return;
            }
            else if (mode == GAMEMODE_GEMROT_TWIST && GemrotTwistMakesMatch(col, row, grid))
            {
                for (const auto& [c, r] : {std::pair{col, row}, std::pair{col + 1, row}, std::pair{col, row + 1},
                                           std::pair{col + 1, row + 1}})
                {
                    if (Plant* plant = mBoard->GetTopPlantAt(c, r, TOPPLANT_ANY))
                        plant->mHintCountdown = kHintUpdates;
                }
                return;
            }
        }
    }
}

void Challenge::GemrotAddCrater(Plant* plant)
{
    if (plant == nullptr || mBoard == nullptr || !IsGemrotMode(Mode()))
        return;
    if (plant->mColumn >= 0 && plant->mColumn < kGemrotGridColumns && plant->mRow >= 0 && plant->mRow < kGemrotGridRows)
        mGemrotCraters[GemrotCell(plant->mColumn, plant->mRow)] = 1;
    SeedBank& bank = *mBoard->mSeedBank;
    // Four packets mean the crater packet is not in the bank yet, so it is added as the fifth, at
    // index 4.
    if (bank.mNumPackets == 4)
    {
        bank.mSeedPackets[4].SetPacketType(GEMROT_CRATER, SEED_NONE);
        bank.mNumPackets = 5;
        mBoard->DisplayAdvice("[ADVICE_GEMROT_USE_CRATER_1]", 7, kCraterAdvice1);
    }
    GemrotCheckNoMoves();
    UpdateGemrotCraterPacket();
}

void Challenge::GemrotBuyUpgrade(SeedPacket* packet)
{
    if (packet == nullptr || mBoard == nullptr)
        return;
    Board& board = *mBoard;
    const int32_t cost = board.GetSeedCost(packet->mSeedType, SEED_NONE);
    if (SpendableSun(board) < cost)
        return;
    const bool moving =
        mChallengeState == CHALLENGESTATE_GEMROT_SWAPPING || mChallengeState == CHALLENGESTATE_GEMROT_FALLING;
    // Leaving the switch by break leads to the payment below; a return, as for a shuffle while
    // plants are still moving, takes no sun.
    switch (packet->mSeedType)
    {
    case REPEATER:
    case FUME_SHROOM:
    case TALL_NUT:
        for (const Upgrade& upgrade : kUpgrades)
        {
            if (upgrade.mSeedType != packet->mSeedType || this->*upgrade.mFlag != 0)
                continue;
            this->*upgrade.mFlag = 1;
            // The cells first: planting adds to the pool being walked.
            std::vector<std::pair<int32_t, int32_t>> cells;
            for (Plant& plant : board.mPlants)
            {
                if (!plant.mDead && plant.mSeedType == upgrade.mBaseType)
                {
                    cells.emplace_back(plant.mColumn, plant.mRow);
                    plant.Die();
                }
            }
            for (const auto& [col, row] : cells)
                board.AddPlant(col, row, upgrade.mSeedType, SEED_NONE);
            MakeNotReady(*packet);
        }
        break;
    case GEMROT_SHUFFLE:
        if (moving)
            return;
        GemrotShuffle();
        break;
    case GEMROT_CRATER:
    {
        if (!GemrotHasCrater() || moving)
            return;
        if (board.mAdviceShown == kCraterAdvice1)
            board.ClearMessage();
        if (board.mAdviceShown == kCraterAdvice2)
            board.ClearMessage();
        bool filled = false;
        // Columns are searched from the left and rows from the top, so with craters at (2, 1) and
        // (5, 0) the one at (2, 1) is filled first; filled ends both loops.
        for (int32_t col = 0; col < kGemrotGridColumns && !filled; ++col)
        {
            for (int32_t row = 0; row < kGemrotRows && !filled; ++row)
            {
                if (mGemrotCraters[GemrotCell(col, row)] != 0)
                {
                    mGemrotCraters[GemrotCell(col, row)] = 0;
                    filled = true;
                }
            }
        }
        UpdateGemrotCraterPacket();
        // The board settles and refills the freed cell.
        SetChallengeState(CHALLENGESTATE_GEMROT_FALLING);
        break;
    }
    default:
        break;
    }
    board.TakeSunMoney(cost);
}
