/*
 * Drives the mower of one row through its states, from setup to its end and possible replacement.
 * Init picks the kind from the board and leaves the mower READY; Update then tests the zombies
 * each step through CanBeReachedBy and hands the reached ones to MowZombie, which turns READY into
 * TRIGGERED. Only a triggered mower moves, with its speed eased by ZiroMowerSpeedAfterHit and, for
 * the pool kind, its depth run by UpdatePool. Die closes the cycle and may start a new mower in
 * ROLLING_IN. The animation is held by id and looked up again at each use, so every user copes
 * with null.
 */
#include "game/board/ziro_mower.h"

#include <algorithm>
#include <cmath>

#include "effects/core/effect_lookup.h"
#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"

namespace
{
constexpr float kStartX = -160.0f;
constexpr float kGroundOffsetY = 23.0f;
// The store item that swaps the pool rows' mowers for pool cleaners.
constexpr int kItemPoolCleaner = 22;

constexpr float kReadyX = -21.0f;
// Divides the counter in RollInX and also ends ROLLING_IN in Update, so the mower stands exactly
// at kReadyX when it becomes READY.
constexpr int32_t kRollInUpdates = 100;
constexpr float kMowerWidth = 50.0f;
constexpr float kRightEdge = 800.0f;
constexpr float kPoolCleanerSpeed = 2.5f;
constexpr float kMowerSpeed = 3.33f;
// Starts the ease near the middle of its curve, where the speed is already lowest, while
// kLaterHitEase starts at the beginning and slows the mower gradually.
constexpr int32_t kFirstHitEase = 25;
constexpr int32_t kLaterHitEase = 50;
constexpr float kDiveDepth = -28.0f;
constexpr float kDiveStep = 2.0f;
// The stretch of a pool row the pool cleaner swims in.
constexpr float kWaterStartX = 26.0f;
constexpr float kWaterEndX = 660.0f;
// A ziro mower that drives into the water sinks once past this.
constexpr float kSinkX = 50.0f;

// Sound-effect kinds of the application's table the mowers play.
constexpr int32_t kSfxSplat = 1;
constexpr int32_t kSfxZiroMower = 2;
constexpr int32_t kSfxPoolEnter = 19;
constexpr int32_t kSfxPoolCleaner = 36;
constexpr int32_t kSfxPoolLeave = 52;
constexpr int32_t kSfxShoop = 64;

constexpr ReanimType kSplashReanim = ReanimType(32);
constexpr ReanimType kZiroMowerReanim = ReanimType(8);
constexpr ReanimType kPoolCleanerReanim = ReanimType(90);
constexpr ReanimType kRoofCleanerReanim = ReanimType(91);

// The roof test comes first, so every row of a roof board gets the roof kind whatever was bought.
// A missing profile counts as nothing bought, and the row is range-checked before it indexes
// mRowTypes. Without the purchase a pool row gets MOWER_ZIRO, which sinks in Update.
int32_t PickKind(const Board& board, int32_t row)
{
    if (board.mBackground == BACKGROUND_ROOF || board.mBackground == BACKGROUND_NIGHT_ROOF)
        return MOWER_ROOF;
    const PlayerProfile* profile = board.mHost.GetProfile();
    const bool cleanersBought = profile != nullptr && profile->mPurchases[kItemPoolCleaner] != 0;
    if (cleanersBought && row >= 0 && row < kMaxGridSizeY && board.mRowTypes[row] == ROW_POOL)
        return MOWER_POOL;
    return MOWER_ZIRO;
}

ReanimType KindReanim(int32_t kind)
{
    switch (kind)
    {
    case MOWER_POOL:
        return kPoolCleanerReanim;
    case MOWER_ROOF:
        return kRoofCleanerReanim;
    default:
        return kZiroMowerReanim;
    }
}
// A zombie's phases in which the mower reaches it even past the right edge.
constexpr int32_t kReachableOffScreenPhases[] = {
    PHASE_POLE_VAULTING,   PHASE_RISING,         PHASE_BOBSLED_CRASHED,  PHASE_DIGGER_SURFACING,
    PHASE_DIGGER_STOPPED,  PHASE_DIGGER_SURFACING_EMPTY, PHASE_BACKUP_RISING, PHASE_DOLPHIN_INTO_POOL,
    PHASE_DOLPHIN_JUMPING, PHASE_SNORKEL_INTO_POOL, PHASE_IMP_FLYING,     PHASE_BALLOON_POPPING};

// Exempts a zombie from the right-edge test in CanBeReachedBy, either as a bobsled team member or
// by its phase.
bool IsReachableOffScreen(const Zombie& zombie)
{
    return zombie.IsBobsledTeamMember() ||
           std::find(std::begin(kReachableOffScreenPhases), std::end(kReachableOffScreenPhases), zombie.mPhase) !=
               std::end(kReachableOffScreenPhases);
}

// Smoothstep of the roll-in, applied twice so that it starts and ends even more gently.
float RollInX(int32_t counter)
{
    // Counter 50 gives t 0.5, which both passes leave at 0.5, so x is -160 + 0.5 * 139 = -90.5.
    // Counter 25 gives 0.156 after the first pass and 0.066 after the second, so x is only about
    // -150.9.
    const float t = float(counter) / float(kRollInUpdates);
    if (t <= 0.0f)
        return kStartX;
    if (t >= 1.0f)
        return kReadyX;
    const float s = 3.0f * t * t - 2.0f * t * t * t;
    return (3.0f * s * s - 2.0f * s * s * s) * (kReadyX - kStartX) + kStartX;
}

// Plays the water splash at a mower's position. The animation needs the effect system and a free
// slot, but the particles are requested either way. Both go one step above the given render order,
// in front of the mower; particleDy lets the two mower kinds place the particles at different
// heights.
void Splash(float x, float y, int32_t renderOrder, float particleDy)
{
    EffectSystem* effects = g_effectSystem;
    if (effects != nullptr && effects->mReanimationHolder)
    {
        if (Reanimation* splash =
                AllocReanimation(effects->mReanimationHolder.get(), x, y + 25.0f, renderOrder + 1, kSplashReanim))
        {
            splash->mOverlayMatrix.m[0][0] = 1.2f;
            splash->mOverlayMatrix.m[1][1] = 0.8f;
        }
    }
    CreateParticleSystem(PARTICLE_PLANTING_POOL, x + 50.0f, y + particleDy, renderOrder + 1);
}
} // namespace

// Slows the mower along a curve that reaches 1 at countdown 26. For speed 3.33, countdown 50 gives
// e 0.02, bump 0.04 and a speed of about 3.15; countdown 25 gives e 0.52, bump 0.96 and about
// 1.004. At 1 or above 50, e falls on or outside the ends and the full speed comes back.
float ZiroMowerSpeedAfterHit(float speed, int32_t easeCountdown)
{
    if (easeCountdown <= 0)
        return speed;
    // In floats: the same ratio in integers is always 0 or 1, and the mower would never slow.
    const float e = float(easeCountdown - 51) / -50.0f;
    if (e <= 0.0f || e >= 1.0f)
        return speed;
    const float bump = 1.0f - std::fabs(2.0f * e - 1.0f);
    return (2.0f * bump - bump * bump) * (1.0f - speed) + speed;
}

// An animation that is still found but already marked dead counts as gone, so callers need a
// single null check.
Reanimation* ZiroMower::GetReanimation() const
{
    Reanimation* reanim = FindReanimationById(mAnimationId);
    return reanim != nullptr && !reanim->mDead ? reanim : nullptr;
}

// Writes the state fields before the board check, so a reused slot keeps no state, countdown or
// animation id from its former mower. The slot's row must be given again because nothing is read
// from the old contents.
void ZiroMower::Init(int32_t row)
{
    mApp = gBoardHost != nullptr ? gBoardHost->GetApp() : nullptr;
    mBoard = gBoardHost != nullptr ? gBoardHost->GetCurrentBoard() : nullptr;
    mRow = row;
    mPosX = kStartX;
    // Spaces the rows 10000 apart, so row 2 gets 326000 and lower rows draw later; the splash's +
    // 1 stays well within a row's band.
    mRenderOrder = row * 10000 + 306000;
    mVisible = true;
    mDead = false;
    mState = MOWER_READY;
    mEaseCountdown = 0;
    mRollInCounter = 0;
    mSquishCountdown = 0;
    mAltitude = 0.0f;
    mPoolState = MOWER_POOL_LAND;
    mPortalColumn = -1;
    mAnimationId = 0;
    mKind = MOWER_ZIRO;
    if (mBoard == nullptr)
    {
        mDead = true;
        return;
    }
    mPosY = mBoard->RowYAtPixelX(-120.0f, row) + kGroundOffsetY;
    mKind = PickKind(*mBoard, row);

    EffectSystem* effects = g_effectSystem;
    Reanimation* reanim = effects != nullptr && effects->mReanimationHolder
                              ? AllocReanimation(effects->mReanimationHolder.get(), 0.0f, 18.0f, mRenderOrder,
                                                 KindReanim(mKind))
                              : nullptr;
    // A full pool leaves the mower without an animation: it still works and draws its picture.
    if (reanim == nullptr)
        return;
    mAnimationId = effects->mReanimationHolder->IdOf(reanim);
    // Rate 0 holds the animation still until MowZombie sets a rate on the first hit. With
    // mManualUpdate set, the mower's own Update steps it, which happens only while TRIGGERED.
    reanim->mAnimRate = 0.0f;
    reanim->mLoopType = LOOP_REPEAT;
    reanim->mManualUpdate = true;
    const float scale = mKind == MOWER_POOL ? 0.8f : 0.85f;
    reanim->mOverlayMatrix.m[0][0] = scale;
    reanim->mOverlayMatrix.m[1][1] = scale;
    if (mKind == MOWER_ZIRO)
    {
        reanim->PlayAnimRange(mBoard->mHiddenModes[kHiddenModeTrickMowers] ? "anim_tricked" : "anim_normal");
    }
    else if (mKind == MOWER_POOL)
    {
        reanim->PlayAnimRange("anim_land");
        reanim->KeepTrackShownUntilHidden(nullptr);
    }
}

// Marks the mower dead and ends its animation before trying for a replacement. The respawn is
// skipped once the stage is cleared or a next-stage or level-end countdown runs; -1 means no level
// end is pending.
void ZiroMower::Die()
{
    mDead = true;
    if (Reanimation* reanim = GetReanimation())
        reanim->Die();
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    if (board.mMowerRespawn <= 0 || board.mStageCleared || board.mNextStageCountdown > 0 ||
        board.mLevelEndCountdown != -1)
        return;
    // A full pool makes no replacement, and the respawn is kept for a later one.
    ZiroMower* replacement = board.mZiroMowers.Alloc();
    if (replacement == nullptr)
        return;
    replacement->Init(mRow);
    // Must follow Init, which sets READY. In ROLLING_IN, Update returns before the zombie scan, so
    // the new mower mows nothing during its 100 updates of rolling in.
    replacement->mState = MOWER_ROLLING_IN;
    --board.mMowerRespawn;
}

bool ZiroMower::CanBeReachedBy(const Zombie& zombie) const
{
    // A zombie already in PHASE_MOWED is refused, so it cannot restart the ease countdown or be
    // counted as another hit.
    if (zombie.mDead || zombie.mZombieType == BOSS || zombie.mRow != mRow || zombie.mPhase == PHASE_MOWED ||
        zombie.mHypnotized || zombie.mHeightState == HEIGHT_HELD_BY_BUNGEE || zombie.IsTangleKelpTarget())
        return false;
    if (zombie.mZombieType == BUNGEE_ZOMBIE && zombie.mPhase != PHASE_BUNGEE_HANGING &&
        zombie.mPhase != PHASE_BUNGEE_GRABBING)
        return false;
    // Of a bobsled team only the member at the front position is accepted; the others are passed
    // over while they have a position above 0.
    if (zombie.mZombieType == ZOMBIE_BOBSLED_TEAM && zombie.GetBobsledPosition() > 0)
        return false;
    const Tavo::Rect hit = zombie.GetHitRect();
    if (hit.x > int32_t(kRightEdge) && !IsReachableOffScreen(zombie))
        return false;
    const int32_t mowerLeft = int32_t(mPosX);
    const int32_t mowerRight = mowerLeft + int32_t(kMowerWidth);
    // Negative when the two spans are apart and 0 when they just touch, neither of which is a hit.
    // A waiting mower at -21 spans -21 to 29; a hit rectangle from 20 to 62 overlaps it by 9,
    // enough for a common zombie but not for a balloon zombie, which needs more than 20.
    const int32_t overlap = std::min(hit.x + hit.width, mowerRight) - std::max(hit.x, mowerLeft);
    return overlap > (zombie.mZombieType == BALLOON_ZOMBIE ? 20 : 0);
}

// Expects a zombie that CanBeReachedBy accepted and a mower with a board, since mBoard is used
// unchecked.
void ZiroMower::MowZombie(Zombie& zombie)
{
    BoardHost& host = mBoard->mHost;
    if (mState == MOWER_READY)
    {
        // Such zombies do not set a waiting mower off and stay unharmed by it, but a mower already
        // driving removes them.
        if (zombie.mZombieType == BUNGEE_ZOMBIE || !zombie.mHasHead)
            return;
        if (Reanimation* reanim = GetReanimation())
            reanim->mAnimRate = mKind == MOWER_POOL ? 35.0f : 70.0f;
        host.PlaySoundEffect(mKind == MOWER_POOL ? kSfxPoolCleaner : kSfxZiroMower);
        mBoard->mMowerWave[mRow] = mBoard->mCurrentWave;
        ++mBoard->mMowersTriggered;
        mState = MOWER_TRIGGERED;
        mEaseCountdown = kFirstHitEase;
    }
    else
    {
        mEaseCountdown = kLaterHitEase;
    }

    if (mKind == MOWER_POOL)
    {
        host.PlaySoundEffect(kSfxShoop);
        // Any pool state but WATER uses the land swallow, diving and surfacing included. The
        // animation plays once and holds; UpdatePool turns it back to swimming when it has
        // finished in the water.
        if (Reanimation* reanim = GetReanimation())
            reanim->PlayAnim(mPoolState == MOWER_POOL_WATER ? "anim_suck" : "anim_landsuck", LOOP_ONCE_THEN_HOLD, 10,
                             35.0f);
        zombie.DieNoLoot();
        zombie.DropLoot();
        return;
    }
    host.PlaySoundEffect(kSfxSplat);
    zombie.MowDown();
}

void ZiroMower::Update()
{
    if (mBoard == nullptr)
        return;
    // This state and the roll-in come before the scene check, so both run on outside the playing
    // scene. The countdown drops before the test, so a value of 1 ends the mower on the next
    // update.
    if (mState == MOWER_SQUISHED)
    {
        if (--mSquishCountdown <= 0)
            Die();
        return;
    }
    if (mState == MOWER_ROLLING_IN)
    {
        ++mRollInCounter;
        mPosX = RollInX(mRollInCounter);
        if (mRollInCounter >= kRollInUpdates)
            mState = MOWER_READY;
        return;
    }
    // The intro mode's scene plays on outside the playing scene for as long as its board lives.
    if (mBoard->mHost.GetGameScene() != SCENE_PLAYING && mBoard->Mode() != GAMEMODE_INTRO)
        return;

    Board& board = *mBoard;
    // A hit changes mState within the scan: if two zombies are reached in the same update, the
    // first triggers the mower with ease 25 and the second raises it to 50.
    for (uint32_t slot = 0; slot < board.mZombies.HighWater() && !mDead; ++slot)
    {
        if (!board.mZombies.IsLiveSlot(slot))
            continue;
        Zombie& zombie = *board.mZombies.RecordAt(slot);
        if (CanBeReachedBy(zombie))
            MowZombie(zombie);
    }
    if (mState != MOWER_TRIGGERED)
        return;

    // Uses the countdown before it is lowered, so the update of a first hit already moves at the
    // speed for 25.
    const float speed = ZiroMowerSpeedAfterHit(mKind == MOWER_POOL ? kPoolCleanerSpeed : kMowerSpeed, mEaseCountdown);
    if (mEaseCountdown > 0)
        --mEaseCountdown;
    mPosX += speed;
    // Takes the ground height again after each move, 40 pixels ahead of mPosX, so the mower
    // follows sloping ground.
    mPosY = board.RowYAtPixelX(mPosX + 40.0f, mRow) + kGroundOffsetY;
    if (mKind == MOWER_POOL)
        UpdatePool();
    if (mKind == MOWER_ZIRO && mRow >= 0 && mRow < kMaxGridSizeY && board.mRowTypes[mRow] == ROW_POOL &&
        mPosX > kSinkX)
    {
        Splash(mPosX, mPosY, mRenderOrder, 67.0f);
        board.mHost.PlaySample(int(SOUND_ZOMBIE_ENTERING_WATER));
        board.mHost.StopSoundEffect(kSfxZiroMower);
        Die();
        return;
    }
    if (mPosX > kRightEdge)
    {
        Die();
        return;
    }
    if (Reanimation* reanim = GetReanimation())
        reanim->Update();
}

// Takes at most one step between the four pool states per update, after mPosX has moved. Diving
// lowers mAltitude by 2 each update and reaches -28 after 14, surfacing climbs back in as many,
// and neither looks at the water bounds meanwhile.
void ZiroMower::UpdatePool()
{
    const bool inWater = mPosX > kWaterStartX && mPosX < kWaterEndX;
    Reanimation* reanim = GetReanimation();
    if (mPoolState == MOWER_POOL_LAND && inWater)
    {
        Splash(mPosX, mPosY, mRenderOrder, 42.0f);
        mBoard->mHost.PlaySoundEffect(kSfxPoolEnter);
        mPoolState = MOWER_POOL_DIVING;
    }
    else if (mPoolState == MOWER_POOL_DIVING)
    {
        mAltitude -= kDiveStep;
        if (mAltitude <= kDiveDepth)
        {
            // The depth goes back to 0 as the water animation takes over; leaving the water sets
            // it to kDiveDepth again so that surfacing starts from below.
            mAltitude = 0.0f;
            mPoolState = MOWER_POOL_WATER;
            if (reanim != nullptr)
                reanim->PlayAnim("anim_water", LOOP_REPEAT, 0, 0.0f);
        }
    }
    else if (mPoolState == MOWER_POOL_WATER && !inWater)
    {
        mAltitude = kDiveDepth;
        mPoolState = MOWER_POOL_SURFACING;
        Splash(mPosX, mPosY, mRenderOrder, 42.0f);
        mBoard->mHost.PlaySoundEffect(kSfxPoolLeave);
        if (reanim != nullptr)
            reanim->PlayAnim("anim_land", LOOP_REPEAT, 0, 0.0f);
    }
    else if (mPoolState == MOWER_POOL_SURFACING)
    {
        mAltitude += kDiveStep;
        if (mAltitude >= 0.0f)
        {
            mAltitude = 0.0f;
            mPoolState = MOWER_POOL_LAND;
        }
    }
    // A finished swallow goes back to swimming.
    if (mPoolState == MOWER_POOL_WATER && reanim != nullptr && reanim->mLoopType == LOOP_ONCE_THEN_HOLD &&
        reanim->mLoopCount > 0)
        reanim->PlayAnim("anim_water", LOOP_REPEAT, 10, 35.0f);
}
