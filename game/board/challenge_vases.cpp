/*
 * Fills the board with vases from fixed layouts, breaks them open and decides what follows when
 * none is left. SpookyPotsPopulate chooses a layout by mode or stage and builds one weighted list
 * of cells, which each group of vases then draws from, so that later groups see which cells are
 * taken. Opening a vase releases its content first and only then checks whether the stage is over.
 * In the adventure the guide's talk brings the next stage, and it uses the same populate step.
 */
#include <algorithm>
#include <vector>

#include "effects/core/particle_pools.h"
#include "effects/core/weighted_random.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/util/log.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/board/cut_scene_host.h"
#include "game/data/resource_globals.h"
#include "game/data/scary_pot_layouts.h"
#include "game/modes/mode_rules.h"

namespace
{
constexpr int32_t kCandidateColumns = 9;
constexpr int32_t kCandidateRows = 5;
// 9 columns by 5 rows give 45 candidate cells.
constexpr int32_t kCandidateCells = kCandidateColumns * kCandidateRows;
constexpr int32_t kPotRenderBase = 302000;
constexpr int32_t kPotPlain = kScaryPotFirstLook;
constexpr int32_t kPotLeaf = kScaryPotFirstLook + 1;
constexpr int32_t kMostPotSuns = 3;
// Every tenth endless round one plain zombie vase holds a gargantuar instead, down to none.
constexpr int32_t kRoundsPerGargantuar = 10;
constexpr int32_t kMostExtraGargantuars = 8;
constexpr int32_t kStreakAchievementRound = 15;
constexpr int32_t kStreakAchievement = 3;
constexpr int32_t kShovelAdvice = 46;
constexpr int32_t kDestroyPotsAdvice = 45;
constexpr int32_t kVaseBreakingSound = 35;
constexpr int32_t kShatterRenderOrder = 200000;
constexpr int32_t kSeedDropOffset = 20;
constexpr int32_t kSunDropStep = 15;
// The guide's lines after which the next stage's vases appear.
constexpr int32_t kFirstStageLayoutMessage = 2702;
constexpr int32_t kSecondStageLayoutMessage = 2801;

// Dead items can still be in the pool, so they are skipped; otherwise a vase just broken would be
// counted.
int32_t CountLivePots(const Board& board)
{
    int32_t pots = 0;
    for (const GridItem& item : board.mGridItems)
        pots += !item.mDead && item.mType == GRIDITEM_SCARY_POT ? 1 : 0;
    return pots;
}
} // namespace

// Places up to count vases of one kind in random free cells. A count of zero or less places none,
// and the method stops early when no cell can be drawn or the item pool is full.
void Challenge::SpookyPotsPlacePots(int32_t content, int32_t zombieType, int32_t seedType, int32_t count,
                                    WeightedEntry* candidates, int32_t length)
{
    for (int32_t i = 0; i < count; ++i)
    {
        WeightedEntry* cell = PickWeightedRandomEntry(candidates, length);
        if (cell == nullptr)
            return;
        GridItem* pot = mBoard->mGridItems.Alloc();
        if (pot == nullptr)
        {
            LogFormatted("SpookyPotsPlacePots: the grid item pool is full");
            return;
        }
        pot->mType = GRIDITEM_SCARY_POT;
        pot->mState = kPotPlain;
        // In a candidate mX is the column and mY the row, not pixels.
        pot->mColumn = cell->mX;
        pot->mRow = cell->mY;
        // Each row lies 10000 above the one before it, so row 2 gets 322000 and is drawn over row
        // 1 at 312000.
        pot->mRenderOrder = cell->mY * 10000 + kPotRenderBase;
        pot->mVaseContent = content;
        pot->mZombieType = zombieType;
        pot->mSeedType = seedType;
        // The weight is cleared in the caller's array, so the cell stays taken for later groups as
        // well. Without this two vases could share a cell.
        cell->mWeight = 0;
        // The draw gives 0 to 2, so a sun vase holds 1 to 3 suns.
        if (content == SCARY_POT_SUN)
            pot->mSunCount = 1 + int32_t(gRandom.NextRange(kMostPotSuns));
    }
}

// Gives the leaf look to random seed vases, so a leaf tells the player that a seed packet is
// inside. It must run after all groups are placed, since it looks for its vases on the board.
void Challenge::SpookyPotsMarkLeafPots(int32_t count)
{
    std::vector<WeightedRecord<GridItem*>> seeds;
    for (GridItem& item : mBoard->mGridItems)
    {
        if (!item.mDead && item.mType == GRIDITEM_SCARY_POT && item.mVaseContent == SCARY_POT_SEED)
            seeds.push_back({&item, 1});
    }
    // Asking for more marks than there are seed vases marks them all: 4 wanted with 3 present
    // gives 3.
    const int32_t marks = std::min(count, int32_t(seeds.size()));
    for (int32_t i = 0; i < marks; ++i)
    {
        WeightedRecord<GridItem*>* chosen = PickWeightedRandomRecord(seeds.data(), int32_t(seeds.size()));
        if (chosen == nullptr)
            return;
        // A weight of zero keeps a marked vase from being drawn again, which would waste a mark.
        chosen->mWeight = 0;
        chosen->mItem->mState = kPotLeaf;
    }
}

void Challenge::SpookyPotsPopulate()
{
    if (mBoard == nullptr)
        return;
    const GameMode mode = Mode();
    const ScaryPotLayout* layout = nullptr;
    // The table is indexed by distance from the first vase mode, so the modes must be consecutive
    // and the table must keep their order.
    if (IsSpookyPotsMode(mode))
        layout = &kScaryPotModeLayouts[size_t(mode - GAMEMODE_SPOOKY_POTS_1)];
    else if (IsAdventureLevel(35) && mSurvivalStage >= 0 && mSurvivalStage < int32_t(kScaryPotStageLayouts.size()))
        layout = &kScaryPotStageLayouts[size_t(mSurvivalStage)];

    // Without a layout no vase is added and just the count at the end is refreshed.
    if (layout != nullptr)
    {
        WeightedEntry cells[kCandidateCells];
        for (int32_t col = 0; col < kCandidateColumns; ++col)
        {
            for (int32_t row = 0; row < kCandidateRows; ++row)
            {
                const bool used = col >= layout->mFirstColumn && col <= layout->mLastColumn;
                // Columns outside the layout's range stay in the list with weight 0, which keeps
                // the index simple: column 3, row 2 is entry 17.
                cells[col * kCandidateRows + row] = {col, row, used ? 1 : 0};
            }
        }
        // Round 25 gives 25 / 10 = 2 extra gargantuars, and from round 80 on it stays at 8. What
        // the plain zombie group loses the gargantuar group gains, so with one group of each the
        // total does not change.
        const int32_t extraGargantuars =
            mode == GAMEMODE_SPOOKY_POTS_ENDLESS ? std::clamp(mSurvivalStage / kRoundsPerGargantuar, 0, kMostExtraGargantuars) : 0;
        for (int32_t i = 0; i < layout->mNumGroups; ++i)
        {
            const ScaryPotGroup& group = layout->mGroups[size_t(i)];
            int32_t count = group.mCount;
            if (group.mContent == SCARY_POT_ZOMBIE && group.mType == ZOMBIE)
                count -= extraGargantuars;
            else if (group.mContent == SCARY_POT_ZOMBIE && group.mType == GARGANTUAR)
                count += extraGargantuars;
            // The meaning of mType depends on mContent: a zombie kind or a seed kind. The field
            // that does not apply gets its invalid value.
            const int32_t zombieType = group.mContent == SCARY_POT_ZOMBIE ? group.mType : ZOMBIE_INVALID;
            const int32_t seedType = group.mContent == SCARY_POT_SEED ? group.mType : SEED_NONE;
            SpookyPotsPlacePots(group.mContent, zombieType, seedType, count, cells, kCandidateCells);
        }
        SpookyPotsMarkLeafPots(layout->mLeafPots);
        if (mode == GAMEMODE_SPOOKY_POTS_ENDLESS && mSurvivalStage == kStreakAchievementRound)
            mHost.GrantAchievement(kStreakAchievement, true);
    }

    // Counted from the board and not summed from the layout, so vases that found no place are left
    // out.
    mScaryPotCount = CountLivePots(*mBoard);
}

// Breaks one vase and returns the shatter effect, or null when there was nothing to open. The
// mDead test makes a second call on the same vase do nothing.
ParticleSystem* Challenge::SpookyPotsOpenPot(GridItem* pot)
{
    if (pot == nullptr || mBoard == nullptr || pot->mDead)
        return nullptr;
    Board& board = *mBoard;
    const int32_t col = pot->mColumn;
    const int32_t row = pot->mRow;
    const int32_t x = board.GridToPixelX(col, row);
    const int32_t y = board.GridToPixelY(col, row);
    // A refused packet, zombie or sun is skipped: the vase opens all the same.
    switch (pot->mVaseContent)
    {
    case SCARY_POT_SEED:
        if (Coin* packet = board.AddCoin(x + kSeedDropOffset, y, COIN_SEED_PACKET, COIN_MOTION_FROM_PLANT))
            packet->mSeedType = pot->mSeedType;
        break;
    case SCARY_POT_ZOMBIE:
        if (Zombie* zombie = board.AddZombieInRow(pot->mZombieType, row, 0))
        {
            // Both the float and the integer position are set, so that the zombie stands at the
            // vase's column with the two in agreement.
            zombie->mPosX = float(x);
            zombie->mX = x;
        }
        break;
    case SCARY_POT_SUN:
        // The stored count is any number a saved game held: the drop stops at the first refusal.
        for (int32_t i = 0; i < pot->mSunCount; ++i)
        {
            if (board.AddCoin(x + kSunDropStep * i, y, COIN_SUN, COIN_MOTION_FROM_PLANT) == nullptr)
                break;
        }
        break;
    default:
        break;
    }
    // The look is read before Die and the vase dies before the count below. If it were still alive
    // there, the last vase could never end the stage.
    const bool leaf = pot->mState == kPotLeaf;
    pot->Die();

    if (board.mAdviceShown == kShovelAdvice)
        board.DisplayAdvice("[ADVICE_DESTROY_POTS_TO_FINISH_LEVEL]", 7, kDestroyPotsAdvice);

    // A zombie still walking ends the stage itself when it dies.
    if (CountLivePots(board) == 0 && board.CountActiveZombies() == 0)
        EndPotStage(col, row);

    mHost.PlaySample(SOUND_BONK);
    mHost.PlaySoundEffect(kVaseBreakingSound);
    return CreateParticleSystem(leaf ? PARTICLE_VASE_SHATTER_LEAF : PARTICLE_VASE_SHATTER, float(x + kSeedDropOffset),
                                float(y), kShatterRenderOrder);
}

// In the adventure, stages 0 and 1 begin the level end and stage 2 drops the award. The endless
// mode pays for the round instead, and the other vase modes go straight to the award.
void Challenge::EndPotStage(int32_t col, int32_t row)
{
    const GameMode mode = Mode();
    if (mode == GAMEMODE_ADVENTURE && mSurvivalStage != 2)
        mBoard->BeginLevelEnd();
    else if (mode == GAMEMODE_SPOOKY_POTS_ENDLESS)
        EndlessRoundReward(col, row);
    else
        SpawnLevelAward(col, row);
}

// Lays out the stage that mSurvivalStage names, so that number must have moved on before this
// call.
void Challenge::LayOutNextPotStage()
{
    SpookyPotsPopulate();
    mHost.PlaySoundEffect(SFX_PLANT);
    mBoard->PlaceRake();
}

void Challenge::SpookyPotsGuideTalk()
{
    CutSceneHost* guide = mHost.GetCutSceneHost();
    if (guide == nullptr || mBoard == nullptr)
        return;
    if (mHost.GuideHasMessage())
    {
        const int32_t message = guide->GetGuideMessageIndex();
        // Vases are added here without a check for ones already standing, so each of these two
        // lines should reach this point once.
        if (message == kFirstStageLayoutMessage || message == kSecondStageLayoutMessage)
            LayOutNextPotStage();
        return;
    }
    guide->GuideLeave();
    // A talk that never reached its layout line still leaves the next stage on the ziro: an empty
    // ziro would never end the level.
    if (CountLivePots(*mBoard) == 0)
        LayOutNextPotStage();
}
