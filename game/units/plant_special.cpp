/*
 * Carries out what a plant does when it is set off, and what happens when something flattens it.
 * The special action branches on mSeedType: the bombs strike, add their effects and remove the
 * plant at the end, while the blover, coffee bean and umbrella leaf stay on and record their
 * progress in mState. A crushed plant that is ready to go off takes that same path; others are
 * squished, apart from a squash already in action. The special action does nothing without a
 * board.
 */
#include "effects/core/effect_lookup.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/util/log.h"
#include "game/services/sound_effects.h"
#include "game/board/board_host.h"
#include "game/data/achievement_table.h"
#include "game/data/resource_globals.h"
#include "game/units/plant_abilities.h"
#include "game/units/plant_internal.h"

namespace
{
constexpr int32_t kCherryRadius = 115;
constexpr int32_t kMineRadius = 60;
constexpr int32_t kMineBlastShiftX = -20;
constexpr int32_t kDoomRadius = 250;
constexpr int32_t kDoomRows = 3;
constexpr int32_t kCraterLifetime = 18000;
constexpr int32_t kCraterOrderBase = 200001;
// More zombies than this in one cherry bomb's blast earn the award.
constexpr int32_t kExplodonatorHits = 9;
constexpr int32_t kPoolFreezeUpdates = 300;
constexpr int32_t kFogClearUpdates = 4000;
constexpr int32_t kIceTrailAfterFire = 20;
constexpr int32_t kWakeUpdates = 100;
constexpr int32_t kUmbrellaBlockDelay = 5;
constexpr int32_t kSquishedUpdates = 500;
constexpr int32_t kSquishedOrderBase = 301008;

void ExplosionShake(Board& board)
{
    ShakeBoard(board, 12, 3, -4);
}

// The jalapeno's fire along its row: zombies burn (thawed first), ladders and an ice ball go, and
// the ice trail melts soon.
void BurnRow(Board& board, int32_t row, uint32_t flags)
{
    for (Zombie& zombie : board.mZombies)
    {
        if (zombie.mDead || !StandsInRow(zombie, row) || !zombie.IsHittableBy(flags))
            continue;
        // Thawing and clearing the chill come before the burn. UpdateAnimSpeed has to follow the
        // reset of the count, so that the speed is worked out without the chill.
        if (zombie.mIceTrapCountdown > 0)
            zombie.RemoveIceTrap();
        if (zombie.mChillCountdown > 0)
        {
            zombie.mChillCountdown = 0;
            zombie.UpdateAnimSpeed();
        }
        zombie.ApplyBurn();
    }
    for (GridItem& item : board.mGridItems)
    {
        if (!item.mDead && item.mType == GRIDITEM_LADDER && item.mRow == row)
            item.Die();
    }
    if (Zombie* boss = board.GetBossZombie(); boss != nullptr && boss->mBossBallRow == row)
        boss->BossDestroyIceBall();
    // The row is checked before it indexes the array. The count is overwritten, so a
    // longer-lasting trail is cut to 20.
    if (row >= 0 && row < kMaxGridSizeY)
        board.mIceCountdown[row] = kIceTrailAfterFire;
}

bool IsInstantThatGoesOff(int32_t seedType)
{
    return IsAmongTypes(seedType, {CHERRY_BOMB, ICE_SHROOM, DOOM_SHROOM, JALAPENO});
}
} // namespace

// Null while the effect system or its holder does not exist, so callers must test the result.
Tavo::IdPool<Reanimation>* ReanimationPool()
{
    EffectSystem* effects = g_effectSystem;
    return effects != nullptr && effects->mReanimationHolder ? effects->mReanimationHolder.get() : nullptr;
}

void Plant::DoSpecial()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    BoardHost& host = board.mHost;
    const int32_t centreX = mX + mWidth / 2;
    const int32_t centreY = mY + mHeight / 2;
    const uint32_t flags = GetTargetFlags(0);
    switch (mSeedType)
    {
    case CHERRY_BOMB:
    {
        host.PlaySoundEffect(SFX_CHERRYBOMB);
        host.PlaySoundEffect(SFX_JUICY);
        const int32_t hits = board.KillZombiesInRadius(mRow, centreX, centreY, kCherryRadius, 1, true, flags);
        if (hits > kExplodonatorHits)
            host.GrantAchievement(ACHIEVEMENT_EXPLODONATOR, true);
        CreateParticleSystem(PARTICLE_POWIE, float(centreX), float(centreY), kTopEffectOrder);
        ExplosionShake(board);
        Die();
        break;
    }
    case POTATO_MINE:
    {
        host.PlaySample(int(SOUND_POTATO_MINE));
        // The blast is centred 20 to the left of the plant's middle, while the particles stay at
        // the middle. A single hit is enough for the award.
        const int32_t hits =
            board.KillZombiesInRadius(mRow, centreX + kMineBlastShiftX, centreY, kMineRadius, 0, false, flags);
        if (hits > 0)
            host.GrantAchievement(ACHIEVEMENT_SPUDOW, true);
        CreateParticleSystem(PARTICLE_POTATO_MINE, float(centreX), float(centreY), mRow * 10000 + kRowEffectOrder);
        ExplosionShake(board);
        Die();
        break;
    }
    case ICE_SHROOM:
        host.PlaySoundEffect(SFX_FROZEN);
        for (Zombie& zombie : board.mZombies)
        {
            // There is no row, distance or flag test: each zombie not marked dead gets the ice
            // trap, wherever it is on the board.
            if (!zombie.mDead)
                zombie.ApplyIceTrap();
        }
        board.mPoolSparkleHold = kPoolFreezeUpdates;
        if (ParticleSystem* sparkle = FindParticleSystemById(board.mPoolSparkleId))
            sparkle->mHeld = false;
        if (Zombie* boss = board.GetBossZombie())
            boss->BossDestroyFireBall();
        CreateParticleSystem(PARTICLE_ICE_TRAP, float(centreX), float(centreY), kTopEffectOrder);
        Die();
        break;
    case DOOM_SHROOM:
    {
        host.PlaySample(int(SOUND_DOOMSHROOM));
        board.KillZombiesInRadius(mRow, centreX, centreY, kDoomRadius, kDoomRows, true, flags);
        // Other plants in the same cell go too, as the crater is placed there. The doom-shroom
        // skips itself here because it still has work to do and dies at the end.
        for (Plant& plant : board.mPlants)
        {
            if (&plant != this && !plant.mDead && plant.mColumn == mColumn && plant.mRow == mRow)
                plant.Die();
        }
        CreateParticleSystem(PARTICLE_DOOM, float(centreX), float(centreY), kTopEffectOrder);
        // Without a free grid item the blast still takes full effect; only the crater is left out.
        if (GridItem* crater = board.mGridItems.Alloc())
        {
            crater->mType = GRIDITEM_CRATER;
            crater->mColumn = mColumn;
            crater->mRow = mRow;
            crater->mPosX = float(board.GridToPixelX(mColumn, mRow));
            crater->mPosY = float(board.GridToPixelY(mColumn, mRow));
            crater->mRenderOrder = mRow * 10000 + kCraterOrderBase;
            crater->mCounter = kCraterLifetime;
        }
        else
            LogFormatted("DoSpecial: no room for the doom-shroom's crater");
        ExplosionShake(board);
        Die();
        break;
    }
    case JALAPENO:
        host.PlaySoundEffect(SFX_JALAPENO);
        host.PlaySoundEffect(SFX_JUICY);
        board.StartRowFire(mRow);
        ExplosionShake(board);
        BurnRow(board, mRow, flags);
        Die();
        break;
    case BLOVER:
        // Once expiring, the blover ignores further calls, so the fog countdown is not started
        // again.
        if (mState == PLANT_STATE_EXPIRING)
            break;
        mState = PLANT_STATE_EXPIRING;
        for (Zombie& zombie : board.mZombies)
        {
            if (!zombie.mDead && zombie.mPhase == PHASE_BALLOON_FLYING)
                zombie.mBlownAway = true;
        }
        host.PlaySample(int(SOUND_BLOVER));
        board.mFogBlowCountdown = kFogClearUpdates;
        break;
    case COFFEE_BEAN:
    {
        Plant* woken = board.GetTopPlantAt(mColumn, mRow, TOPPLANT_ONLY_NORMAL_POSITION);
        // The sleeper gets a delay of 100 counts, not an immediate waking. The bean is used up
        // even if there was nothing to wake.
        if (woken != nullptr && woken->mAsleep)
            woken->mWakeCountdown = kWakeUpdates;
        mState = PLANT_STATE_EXPIRING;
        PlayBodyAnim("anim_crumble", LOOP_ONCE_THEN_HOLD, 20, 22.0f);
        host.PlaySoundEffect(SFX_COFFEE);
        break;
    }
    case UMBRELLA_LEAF:
        // A leaf already blocking or lowering is not restarted, so its clip and countdown run on.
        if (mState == PLANT_STATE_UMBRELLA_BLOCKING || mState == PLANT_STATE_UMBRELLA_LOWERING)
            break;
        mState = PLANT_STATE_UMBRELLA_BLOCKING;
        mStateCountdown = kUmbrellaBlockDelay;
        PlayBodyAnim("anim_block", LOOP_ONCE_THEN_HOLD, 0, 22.0f);
        break;
    default:
        break;
    }
}

// The order of the tests decides the outcome. Awake instants and a potato mine out of its idle
// state go off, a squash out of idle is left untouched, and the rest are squished. A sleeping
// doom-shroom is therefore flattened without exploding.
void Plant::Crush()
{
    if (NotOnGround())
        return;
    if ((IsInstantThatGoesOff(mSeedType) && !mAsleep) || (mSeedType == POTATO_MINE && mState != PLANT_STATE_IDLE))
    {
        DoSpecial();
        return;
    }
    if (mSeedType == SQUASH && mState != PLANT_STATE_IDLE)
        return;
    // The plant is not removed here: it stays squished, with a removal countdown of 500.
    mSquished = true;
    mRemovalCountdown = kSquishedUpdates;
    mRenderOrder = mRow * 10000 + kSquishedOrderBase;
    KillOwnEffects();
    // Squishing needs no board, but the sound, the ladder and the sun payout do.
    if (mBoard == nullptr)
        return;
    mBoard->mHost.PlaySoundEffect(SFX_CHOMP_B);
    if (GridItem* ladder = mBoard->GetGridItemAt(GRIDITEM_LADDER, mColumn, mRow))
        ladder->Die();
    // A crushed sunflower pays out as one carried off does (and stops at a refused coin: its
    // health may come from a file).
    if (IsIZombieMode(CurrentMode()) && mBoard->mChallenge != nullptr)
        mBoard->mChallenge->DropSunFromSunflower(*this);
}
