/*
 * Runs the puzzles in which the player sends zombies against set plants. IZombieSetupLevel lays
 * out five brains and the plants, on fixed cells or drawn at random; IZombieMouseDownWithZombie
 * then sells zombies for sun. A zombie far enough left finds its brain through
 * IZombieGetBrainTarget, and both eating and squishing end in IZombieScoreBrain, which counts in
 * mChallengeScore and gives the prize at five. IZombieUpdate watches for the opposite end: no
 * zombie, too little sun and nothing under way that could still change that.
 */
#include <algorithm>

#include "effects/core/attachment.h"
#include "effects/core/curves.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/core/weighted_random.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/util/log.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/data/izombie_layouts.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"

namespace
{
constexpr int32_t kBrainRows = 5;
constexpr int32_t kBrainBites = 70;
// Added to 10000 for each row: the brain of row 2 is drawn at 322000, or at 321000 once it is
// squished.
constexpr int32_t kBrainRenderBase = 302000;
constexpr int32_t kSquishedBrainRenderBase = 301000;
constexpr int32_t kSquishedBrainUpdates = 500;
constexpr int32_t kBrainOffsetX = -40;
constexpr int32_t kBrainOffsetY = 40;
constexpr int32_t kBrainsToWin = 5;
// The brain's loot falls from above it.
constexpr int32_t kLootOffsetX = 40;
constexpr int32_t kLootOffsetY = -50;
constexpr int32_t kBrainLootValue = 12;
// A zombie whose front is this far left has reached the brain; a balloon's front is its basket.
constexpr int32_t kBrainReach = 20;
constexpr int32_t kBalloonReach = 25;
constexpr int32_t kVaulterFront = 50;
constexpr int32_t kBungeeRenderBase = 301007;
// A bought zombie stands a little left of the cell it was placed on, so it walks in from there.
constexpr int32_t kWalkInOffset = 30;
// The cheapest zombie: with less sun and nothing left on the ziro the level is lost.
constexpr int32_t kCheapestZombie = 50;
// A zombie not hit for this long hesitates no more: it gets a new walking pace.
constexpr int32_t kUnhurtUpdates = -500;
constexpr int32_t kSunflowerHealthPerSun = 40;
constexpr int32_t kSunSpacing = 5;
constexpr int32_t kEndlessAchievementRound = 10;
constexpr int32_t kEndlessAchievement = 2;
constexpr int32_t kEndlessSunPlants = 8;
constexpr int32_t kNutColumnsFromRight = 3;

constexpr int32_t kTapSound = 9;
constexpr int32_t kPlantSound = 7;
constexpr int32_t kChompSound = 21;
constexpr int32_t kAdviceStyle = 6;
constexpr int32_t kNotPassedLineAdvice = 53;
constexpr int32_t kLeftOfLineAdvice = 54;

Reanimation* LiveReanimation(uint32_t id)
{
    Reanimation* reanim = FindReanimationById(id);
    return reanim != nullptr && !reanim->mDead ? reanim : nullptr;
}

// The columns a puzzle's plants fill, 0 outside the zombie-side puzzles.
int32_t LayoutColumns(GameMode mode)
{
    if (mode == GAMEMODE_I_ZOMBIE_ENDLESS)
        return kIZombieEndlessColumns;
    if (IsModeBetween(mode, GAMEMODE_I_ZOMBIE_1, GAMEMODE_I_ZOMBIE_9))
        return kIZombieLayouts[size_t(mode - GAMEMODE_I_ZOMBIE_1)].mColumns;
    return 0;
}

void RunSteps(Challenge& challenge, const IZombieLayoutStep* steps, int32_t numSteps)
{
    for (int32_t i = 0; i < numSteps; ++i)
    {
        const IZombieLayoutStep& step = steps[i];
        // A count of 0 marks a step with a fixed cell; otherwise mCount plants are spread at
        // random over mRow, where -1 stands for any row.
        if (step.mCount == 0)
            challenge.IZombiePlacePlant(step.mSeedType, step.mColumn, step.mRow);
        else
            challenge.IZombiePlacePlantsRandomly(step.mSeedType, step.mCount, step.mRow);
    }
}

// Squashes and chompers in the middle of their attack may still take the last zombie's killer.
bool IsAttacking(const Plant& plant)
{
    return plant.mState == PLANT_STATE_SQUASH_FALL || plant.mState == PLANT_STATE_SQUASH_DONE ||
           plant.mState == PLANT_STATE_CHOMPER_BITE || plant.mState == PLANT_STATE_CHOMPER_CAUGHT;
}

bool PotatoMineExploding()
{
    if (g_effectSystem == nullptr || !g_effectSystem->mParticleHolder)
        return false;
    for (const ParticleSystem& system : g_effectSystem->mParticleHolder->mParticleSystemPool)
    {
        if (!system.mDead && system.mParticleType == PARTICLE_POTATO_MINE)
            return true;
    }
    return false;
}
} // namespace

void Challenge::IZombieSetupLevel()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    mChallengeScore = 0;
    for (int32_t row = 0; row < kBrainRows; ++row)
    {
        GridItem* brain = board.mGridItems.Alloc();
        if (brain == nullptr)
        {
            LogFormatted("IZombieSetupLevel: the grid item pool is full");
            // A full pool ends only this loop; the plants are still laid out.
            break;
        }
        brain->mType = GRIDITEM_IZOMBIE_BRAIN;
        brain->mColumn = 0;
        brain->mRow = row;
        brain->mCounter = kBrainBites;
        brain->mRenderOrder = row * 10000 + kBrainRenderBase;
        brain->mPosX = float(board.GridToPixelX(0, row) + kBrainOffsetX);
        brain->mPosY = float(board.GridToPixelY(0, row) + kBrainOffsetY);
    }

    const GameMode mode = Mode();
    if (IsModeBetween(mode, GAMEMODE_I_ZOMBIE_1, GAMEMODE_I_ZOMBIE_9))
    {
        const IZombieLayout& layout = kIZombieLayouts[size_t(mode - GAMEMODE_I_ZOMBIE_1)];
        RunSteps(*this, layout.mSteps.data(), layout.mNumSteps);
        return;
    }
    if (mode != GAMEMODE_I_ZOMBIE_ENDLESS)
        return;

    // A stage below 0 can only come from a file: it is played as the first round.
    const int32_t stage = std::max(mSurvivalStage, 0);
    if (stage == kEndlessAchievementRound)
        mHost.GrantAchievement(kEndlessAchievement, true);
    const int32_t themedDraw = int32_t(gRandom.NextRange(5));
    // The puff-shrooms grow with the round. Stage 4 gives low 3 and high 5, so 3 to 5 of them;
    // stage 0 has none and stage 1 has one.
    int32_t low = std::clamp(stage / 3 + 2, 2, 4);
    int32_t high = std::clamp(stage / 2 + 3, 2, 6);
    // Drawn in every endless round, even though stages 0, 1 and 10 and above make no use of it;
    // leaving it out there would shift the draws that follow.
    const int32_t extra = int32_t(gRandom.NextRange(uint32_t(high - low + 1)));
    int32_t puffs = 0;
    if (stage == 1)
        puffs = 1;
    else if (stage >= 2 && stage <= 9)
        puffs = low + extra;
    else if (stage >= 10)
    {
        // From here the caps rise by one: stage 10 gives 5 and 7, so 5 to 7 puff-shrooms.
        low = std::clamp(stage / 3 + 2, 2, 5);
        high = std::clamp(stage / 2 + 3, 2, 7);
        puffs = low + int32_t(gRandom.NextRange(uint32_t(high - low + 1)));
    }
    // Puff-shrooms replace sunflowers one for one, with eight asked for together; at the highest
    // count, 7, one sunflower is left. They are placed before the set, which gets the cells that
    // remain.
    IZombiePlacePlantsRandomly(SUNFLOWER, kEndlessSunPlants - puffs, -1);
    IZombiePlacePlantsRandomly(PUFF_SHROOM, puffs, -1);
    // One value in five takes a themed set, but not in the first round.
    const IZombieSet* set = nullptr;
    if (themedDraw == 0 && stage >= 1)
        set = &kIZombieThemedSets[gRandom.NextRange(uint32_t(kIZombieThemedSets.size()))];
    else
    {
        // Of the six values, 0 to 2 take set 0, 3 and 4 take set 1, and 5 takes set 2, a weighting
        // of 3 to 2 to 1.
        const uint32_t mixed = gRandom.NextRange(6);
        set = &kIZombieMixedSets[mixed <= 2 ? 0 : mixed <= 4 ? 1 : 2];
    }
    RunSteps(*this, set->mSteps.data(), set->mNumSteps);
}

void Challenge::IZombiePlacePlant(int32_t seedType, int32_t col, int32_t row)
{
    if (mBoard == nullptr || mBoard->CanPlantAt(col, row, seedType) != PLANT_OK)
        return;
    Plant* plant = mBoard->NewPlant(col, row, seedType, SEED_NONE);
    if (plant == nullptr)
    {
        LogFormatted("IZombiePlacePlant: no plant {} on ({}, {})", seedType, col, row);
        return;
    }
    // The puzzle's plants are cut-outs: they stand still.
    for (const uint32_t id : {plant->mBodyReanimId, plant->mHeadReanimId, plant->mHeadReanimId2, plant->mHeadReanimId3})
    {
        if (Reanimation* reanim = LiveReanimation(id))
            reanim->mAnimRate = 0.0f;
    }
    // The mine starts out armed, in picture and in state, and has no arming time to wait through.
    if (seedType == POTATO_MINE)
    {
        if (Reanimation* body = LiveReanimation(plant->mBodyReanimId))
        {
            body->mLoopType = LOOP_REPEAT;
            body->PlayAnimRange("anim_armed");
            body->mAnimTime = 0.0f;
        }
        plant->mState = PLANT_STATE_POTATO_ARMED;
    }
    plant->mBlinkCountdown = 0;
    plant->UpdateReanim();
}

// Collects the cells where the plant may stand, gives each weight 1 and draws from them without
// repeats. With fewer free cells than count it fills what there is.
void Challenge::IZombiePlacePlantsRandomly(int32_t seedType, int32_t count, int32_t row)
{
    if (mBoard == nullptr || count <= 0)
        return;
    const int32_t columns = LayoutColumns(Mode());
    WeightedEntry cells[kMaxGridSizeX * kBrainRows];
    int32_t candidates = 0;
    // Wall-nuts and torchwood keep to the last three columns: with 5 columns these are 2, 3 and 4.
    const bool rightOnly = seedType == WALL_NUT || seedType == TORCHWOOD;
    for (int32_t col = 0; col < columns && col < kMaxGridSizeX; ++col)
    {
        if (rightOnly && col < columns - kNutColumnsFromRight)
            continue;
        for (int32_t r = 0; r < kBrainRows; ++r)
        {
            if (row != -1 && r != row)
                continue;
            if (mBoard->CanPlantAt(col, r, seedType) == PLANT_OK)
                cells[candidates++] = {col, r, 1};
        }
    }
    const int32_t draws = std::min(count, candidates);
    for (int32_t i = 0; i < draws; ++i)
    {
        WeightedEntry* cell = PickWeightedRandomEntry(cells, candidates);
        if (cell == nullptr)
            return;
        IZombiePlacePlant(seedType, cell->mX, cell->mY);
        // Weight 0 takes the cell out of later draws; as draws never exceeds candidates, a cell
        // with weight is left for each draw.
        cell->mWeight = 0;
    }
}

// Failures end differently. A cancelled press or one off the grid gives the packet back. A cell on
// the wrong side of the line or a lack of sun does not clear the cursor, so the player can try
// again. A zombie that cannot be made costs nothing.
void Challenge::IZombieMouseDownWithZombie(int32_t x, int32_t y, int32_t clickCode)
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    const auto cancel = [&] {
        board.CancelCursorItem();
        mHost.PlaySoundEffect(kTapSound);
    };
    const int32_t seedType = board.mCursorObject->mSeedType;
    const int32_t zombieType = IZombieSeedToZombieType(seedType);
    // A cursor read from a file may hold anything: what buys no zombie goes back.
    if (clickCode < 0 || zombieType < 0)
    {
        cancel();
        return;
    }
    const int32_t col = board.PixelToGridX(x, y);
    const int32_t row = board.PlantingPixelToGridY(x, y, seedType);
    if (col == -1 || row == -1 || clickCode == 0)
    {
        cancel();
        return;
    }
    if (CanPlantAt(col, row, seedType) != 0)
    {
        board.ClearMessage();
        if (seedType == ZOMBIE_SEED_BUNGEE_ZOMBIE)
            board.DisplayAdvice("[ADVICE_I_ZOMBIE_LEFT_OF_LINE]", kAdviceStyle, kLeftOfLineAdvice);
        else
            board.DisplayAdvice("[ADVICE_I_ZOMBIE_NOT_PASSED_LINE]", kAdviceStyle, kNotPassedLineAdvice);
        return;
    }
    // The sun is taken only once the zombie stands on the ziro: a full pool keeps packet and sun.
    const int32_t cost = board.GetSeedCost(seedType, SEED_NONE);
    // Added in 64 bits so that a very large sun count cannot overflow.
    if (int64_t(cost) > int64_t(board.mSun) + board.CountSunBeingCollected())
    {
        // Refused as any purchase is: the buzzer and the flashing counter.
        board.TakeSunMoney(cost);
        return;
    }
    if (board.mAdviceShown == kLeftOfLineAdvice)
        board.ClearMessage();
    if (board.mAdviceShown == kNotPassedLineAdvice)
        board.ClearMessage();
    if (IZombiePlaceZombie(zombieType, col, row) == nullptr)
        return;
    board.TakeSunMoney(cost);
    // The packet index lives in the cursor, so it is read before ClearCursor; the range test keeps
    // a bad index from reaching the array.
    const int32_t index = board.mCursorObject->mPacketIndex;
    const SeedBank& bank = *board.mSeedBank;
    if (index >= 0 && index < std::min(bank.mNumPackets, int32_t(kNumSeedPackets)))
        board.mSeedBank->mSeedPackets[size_t(index)].Use();
    mHost.PlaySoundEffect(kPlantSound);
    board.ClearCursor();
}

Zombie* Challenge::IZombiePlaceZombie(int32_t zombieType, int32_t col, int32_t row)
{
    if (mBoard == nullptr)
        return nullptr;
    Board& board = *mBoard;
    Zombie* zombie = board.AddZombieInRow(zombieType, row, 0);
    if (zombie == nullptr)
        return nullptr;
    if (zombieType == BUNGEE_ZOMBIE)
    {
        // It drops onto the chosen cell, whatever target its set-up drew.
        zombie->mTargetColumn = col;
        zombie->mRow = row;
        zombie->mPosX = float(board.GridToPixelX(col, row));
        zombie->mPosY = zombie->GetPosYForRow(row);
        zombie->mRenderOrder = row * 10000 + kBungeeRenderBase;
    }
    else
        zombie->mPosX = float(board.GridToPixelX(col, row) - kWalkInOffset);
    zombie->mX = int32_t(zombie->mPosX);
    zombie->mY = int32_t(zombie->mPosY);
    return zombie;
}

// Finds the brain the zombie can bite now, or null. The test is on the front edge: a balloon
// zombie with its attack rectangle at -5 gets -5 + 25 = 20 and still reaches, while one pixel
// further right does not. A pole runner is measured from mX + 50 instead, so it needs an mX of -30
// or less.
GridItem* Challenge::IZombieGetBrainTarget(const Zombie& zombie) const
{
    if (mBoard == nullptr || zombie.mZombieType == BUNGEE_ZOMBIE || zombie.IsWalkingBackwards())
        return nullptr;
    int32_t left = zombie.mPhase == PHASE_POLE_RUNNING ? zombie.mX + kVaulterFront : zombie.GetAttackRect().x;
    if (zombie.mZombieType == BALLOON_ZOMBIE)
        left += kBalloonReach;
    if (left > kBrainReach)
        return nullptr;
    GridItem* brain = mBoard->GetGridItemAt(GRIDITEM_IZOMBIE_BRAIN, 0, zombie.mRow);
    // A squished brain has been scored already; refusing it here keeps it from counting twice.
    if (brain == nullptr || brain->mState == kBrainStateSquished)
        return nullptr;
    return brain;
}

// Each call is one bite out of the 70 a brain starts with. Calls that find 2 or more left only
// lower the counter; the one that finds 1 finishes the brain. True means the zombie is busy
// eating, false that there is no brain in reach.
bool Challenge::IZombieEatBrain(Zombie& zombie)
{
    GridItem* brain = IZombieGetBrainTarget(zombie);
    if (brain == nullptr)
        return false;
    zombie.StartEating();
    const int32_t bitesLeft = brain->mCounter;
    brain->mCounter = bitesLeft - 1;
    if (bitesLeft >= 2)
        return true;
    mHost.PlaySample(SOUND_GULP);
    brain->Die();
    // The score needs the brain's row and position, so these must outlive Die.
    IZombieScoreBrain(*brain);
    return true;
}

void Challenge::IZombieSquishBrain(GridItem& brain)
{
    brain.mState = kBrainStateSquished;
    brain.mCounter = kSquishedBrainUpdates;
    brain.mRenderOrder = brain.mRow * 10000 + kSquishedBrainRenderBase;
    mHost.PlaySoundEffect(kChompSound);
    IZombieScoreBrain(brain);
}

void Challenge::IZombieScoreBrain(const GridItem& brain)
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    ++mChallengeScore;
    // Each brain is worth 30 of 150: at score 2 the meter stands at 60.
    board.mProgressMeter = CurveAnimateInt(0, kBrainsToWin, mChallengeScore, 0, 150, CURVE_LINEAR);
    const bool endless = Mode() == GAMEMODE_I_ZOMBIE_ENDLESS;
    bool loot = true;
    if (mChallengeScore == kBrainsToWin)
    {
        if (endless)
        {
            EndlessRoundReward(0, brain.mRow);
            // A round that drops a reward coin drops nothing else.
            loot = mSurvivalStage % 3 != 0;
        }
        else
        {
            SpawnLevelAward(0, brain.mRow);
            loot = false;
        }
    }
    if (loot)
        board.DropLoot(int32_t(brain.mPosX) + kLootOffsetX, int32_t(brain.mPosY) + kLootOffsetY, kBrainLootValue);
}

// The suns follow the health left: 300 gives 300 / 40 + 1 = 8, and 0 to 39 still gives 1. They
// start 5 pixels apart.
void Challenge::DropSunFromSunflower(const Plant& plant)
{
    if (mBoard == nullptr || plant.mSeedType != SUNFLOWER)
        return;
    // The health may come from a file: the suns stop at the first the coin pool refuses.
    const int32_t suns = plant.mHealth / kSunflowerHealthPerSun + 1;
    for (int32_t i = 0; i < suns; ++i)
    {
        if (mBoard->AddCoin(plant.mX + kSunSpacing * i, plant.mY, COIN_SUN, COIN_MOTION_FROM_PLANT) == nullptr)
            break;
    }
}

// Does two jobs in order: gives a new pace to zombies that have been left alone, then decides
// whether the level is lost. The checks in the second part return early if something could still
// turn up, such as sun to pick up or an attack that is still running.
void Challenge::IZombieUpdate()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    bool anyZombie = false;
    for (Zombie& zombie : board.mZombies)
    {
        if (zombie.mDead)
            continue;
        // Set before the dying test, so a zombie that is still falling holds off the loss.
        anyZombie = true;
        const bool dying = zombie.IsDying();
        // The flash countdown is compared far below zero, so it also tells the time since the last
        // hit: -500 is still too recent, -501 is not.
        if (dying || zombie.mPhase == PHASE_POLE_VAULTING || zombie.mIsEating || zombie.mHitFlashCountdown >= kUnhurtUpdates)
            continue;
        zombie.PickRandomSpeed();
    }

    if (anyZombie || int64_t(board.mSun) + board.CountSunBeingCollected() >= kCheapestZombie || board.IsLevelEnding())
        return;
    // Five brains won the round: its reward coin may still lie uncollected, which ends nothing yet.
    if (mChallengeScore >= kBrainsToWin)
        return;
    for (const Plant& plant : board.mPlants)
    {
        if (!plant.mDead && IsAttacking(plant))
            return;
    }
    if (PotatoMineExploding())
        return;
    // Sun lying about can still pay for a zombie, so the level goes on until it is gone.
    for (const Coin& coin : board.mCoins)
    {
        if (!coin.mDead && !coin.mCollected && coin.mType >= COIN_SUN && coin.mType <= COIN_LARGESUN)
            return;
    }

    // Lost: the money still lying about goes with the level.
    for (Coin& coin : board.mCoins)
    {
        if (!coin.mDead && coin.mType >= COIN_SILVER && coin.mType <= COIN_DIAMOND)
        {
            coin.mDead = true;
            KillAttachment(coin.mAttachmentId);
        }
    }
    board.ZombiesWon(nullptr);
}

// Sets the filter on the body and the heads that are alive and returns the last of them, or null
// if there is none; with a live head that is a head, not the body.
Reanimation* Challenge::SetPlantReanimsFilter(const Plant& plant, int32_t filter) const
{
    Reanimation* last = nullptr;
    for (const uint32_t id : {plant.mBodyReanimId, plant.mHeadReanimId, plant.mHeadReanimId2, plant.mHeadReanimId3})
    {
        if (Reanimation* reanim = LiveReanimation(id))
        {
            reanim->mFilterEffect = filter;
            last = reanim;
        }
    }
    return last;
}
