/*
 * Moves a shot through one board update, finds what it meets and carries out the hit. Update hands
 * lobbed shots to UpdateLobMotion and the others to UpdateNormalMotion, which move the shot, look
 * for a target and end in DoImpact or Die. DoImpact plays the sound, deals the damage, makes the
 * effect and then calls Die, which only marks the shot and lets go of its attachment, so callers
 * test mDead before going on. The two Convert methods change a shot's kind in flight.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/core/attachment.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/projectile_definitions.h"
#include "game/data/resource_globals.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "game/units/zombie_hit_box.h"

namespace
{
constexpr float kStraightSpeed = 3.33f;
constexpr float kSidewaysDamping = 0.97f;
constexpr float kHomingSpeed = 2.0f;
constexpr float kHighGravityPull = 0.2f;
constexpr int32_t kPuffRange = 75;
constexpr int32_t kLateRenderAge = 20;
constexpr int32_t kProjectileRenderBase = 305000;
// Heights are negative upwards: a shot rises while mVelZ is below 0, and the cob turns once mPosZ
// is less than this.
constexpr int32_t kCobTurnHeight = -700;
constexpr float kCobFallSpeed = 8.0f;
constexpr int32_t kShadowDrop = 67;
constexpr int32_t kPoolHitLift = 40;
constexpr float kLandHeight = 80.0f;
constexpr float kCobLandHeight = -40.0f;
constexpr int32_t kCobRadius = 115;
constexpr int32_t kPopcornPartyAchievement = 13;
constexpr int32_t kEatenFlash = 25;
constexpr int32_t kButterUpdates = 400;
constexpr float kPogoHighGroundAltitude = 30.0f;
constexpr int32_t kBlastMarkBase = 200002;
constexpr int32_t kUmbrellaReflectOrder = 400001;
constexpr int32_t kShakeUpdates = 12;
constexpr ReanimType kFireReanim = ReanimType(34);
constexpr ReanimType kFirePeaReanim = ReanimType(92);
constexpr float kPi = std::numbers::pi_v<float>;

bool IsAnyOf(int32_t value, std::initializer_list<int32_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// How far two spans overlap: negative when there is a gap between them.
int32_t SpanOverlap(int32_t left1, int32_t width1, int32_t left2, int32_t width2)
{
    // Spans 10..30 and 25..40 give 5, and 10..20 and 25..40 give -5. Spans that just touch give 0,
    // which counts as contact for callers testing >= 0 but not for those asking for more than 8 or
    // 10.
    return std::min(left1 + width1, left2 + width2) - std::max(left1, left2);
}

// The part of the zombie a shot can hit, as a span of the board: its hit box mirrored when it
// walks backwards.
void ZombieSpan(const Zombie& zombie, int32_t& left, int32_t& width)
{
    left = HitRectLeft(zombie);
    width = zombie.mHitRect.width;
}

// A fire pea splashes only zombies it can burn; the ice cart, the catapult and zombies behind a
// door or a ladder take it as a plain hit.
bool IsOrdinaryForFire(const Zombie& zombie)
{
    return zombie.mZombieType != ZOMBONI && zombie.mZombieType != CATAPULT_ZOMBIE &&
           zombie.mShieldType != SHIELDTYPE_DOOR && zombie.mShieldType != SHIELDTYPE_LADDER;
}

// These are shots fired from low ground that a raised square stops, and that cannot reach a zombie
// standing on one. Backwards and homing shots are exempt.
bool ShootsUnderHighGround(const Projectile& p)
{
    return p.mMotion != PROJECTILE_MOTION_BACKWARDS && p.mMotion != PROJECTILE_MOTION_HOMING &&
           IsAnyOf(p.mProjectileType,
                   {PROJECTILE_PEA, PROJECTILE_SNOWPEA, PROJECTILE_PUFF, PROJECTILE_FIREPEA, PROJECTILE_STAR}) &&
           !p.mOnHighGround;
}

bool IsPlaying(const Board& board)
{
    // The intro mode's shots fly outside the playing scene for as long as its board lives: the
    // cut-scene replaces the board by the adventure's when the intro is over.
    return board.mHost.GetGameScene() == SCENE_PLAYING || board.Mode() == GAMEMODE_INTRO;
}

void PlaySound(const Projectile& p, int32_t kind)
{
    if (p.mBoard != nullptr)
        p.mBoard->mHost.PlaySoundEffect(kind);
}

void HitPlant(const Projectile& p, Plant& plant)
{
    // Health may drop below 0 here; only the subtraction is done. The maximum keeps a longer flash
    // that is already running.
    plant.mHealth -= ProjectileDamage(p.mProjectileType);
    plant.mEatenCountdown = std::max(plant.mEatenCountdown, kEatenFlash);
    PlaySound(p, SFX_SPLAT);
}

// The grid square type under the column and row, and none outside the grid.
bool IsHighGroundSquare(const Board& board, int32_t col, int32_t row)
{
    if (col < 0 || col >= kMaxGridSizeX || row < 0 || row >= kMaxGridSizeY)
        return false;
    return board.mGridSquares[col][row] == GRIDSQUARE_HIGH_GROUND;
}

// The height a falling shot must pass before it looks for a target, negative above the ground.
// Unlisted kinds have to come down to ground level.
int32_t ZombieHitHeight(int32_t type)
{
    switch (type)
    {
    case PROJECTILE_BUTTER:
        return -32;
    case PROJECTILE_BASKETBALL:
        return 60;
    case PROJECTILE_MELON:
    case PROJECTILE_WINTERMELON:
        return -35;
    case PROJECTILE_CABBAGE:
    case PROJECTILE_KERNEL:
        return -30;
    case PROJECTILE_COB:
        return -60;
    default:
        return 0;
    }
}

// Phases in which butter cannot hold a zombie: dying, leaping, rising, diving, flying and the like.
bool IsButterProofPhase(int32_t phase)
{
    return IsAnyOf(phase, {1, 2, 3, 12, 14, 16, 32, 33, 34, 35, 50, 52, 54, 58, 71, 72, 73, 74, 93, 94, 95}) ||
           (phase >= 19 && phase <= 28);
}

void ButterZombie(Zombie& zombie)
{
    // A bungee zombie can be held only while it hangs; the vehicle, the boss, bobsled riders and
    // hypnotized zombies cannot be held at all. A refused zombie is left unchanged here, though it
    // has already taken the damage.
    const bool held = zombie.mHasHead && zombie.mZombieType != ZOMBONI && zombie.GetBobsledPosition() == -1 &&
                      !zombie.mDead && !zombie.mHypnotized && zombie.mZombieType != BOSS &&
                      !zombie.IsTangleKelpTarget() &&
                      (zombie.mZombieType != BUNGEE_ZOMBIE || zombie.mPhase == PHASE_BUNGEE_HANGING) &&
                      !IsButterProofPhase(zombie.mPhase);
    if (!held)
        return;
    zombie.mButterCountdown = kButterUpdates;
    // The link is cleared at both ends, so the partner does not go on pointing at a zombie that
    // has stopped.
    if (zombie.mBoard != nullptr)
    {
        if (Zombie* leader = zombie.mBoard->ZombieFromId(zombie.mPartnerId))
            leader->mPartnerId = 0;
    }
    zombie.mPartnerId = 0;
    // The pogo zombie may be caught in mid-jump, so it is set down on the surface it stands over.
    if (zombie.mZombieType == POGO_ZOMBIE)
        zombie.mAltitude = zombie.mOnHighGround ? kPogoHighGroundAltitude : 0.0f;
    if (zombie.mZombieType == BALLOON_ZOMBIE)
        zombie.SetHatEffectPlaying(false);
    // Relies on the plant-headed zombie types being contiguous in the enum. Their head is a
    // separate animation and has to be stopped by itself.
    if (zombie.mZombieType >= PEASHOOTER_ZOMBIE && zombie.mZombieType <= TALL_NUT_ZOMBIE)
    {
        Reanimation* head = FindReanimationById(zombie.mSpecialReanimId);
        if (head != nullptr && !head->mDead)
            head->mAnimRate = 0.0f;
    }
    zombie.UpdateAnimSpeed();
    zombie.StopZombieSound();
}
} // namespace

// The area used for hits, which differs from the picture's box for several kinds. A pea at 100
// with width 40 covers 85..140, reaching back over ground it has just crossed; the cob's is a
// square of twice its blast radius around its middle.
Tavo::Rect Projectile::GetRect() const
{
    switch (mProjectileType)
    {
    case PROJECTILE_PEA:
    case PROJECTILE_SNOWPEA:
    case PROJECTILE_ZOMBIE_PEA:
        return {mX - 15, mY, mWidth + 15, mHeight};
    case PROJECTILE_COB:
        return {mX + mWidth / 2 - 115, mY + mHeight / 2 - 115, 230, 230};
    case PROJECTILE_MELON:
    case PROJECTILE_WINTERMELON:
        return {mX + 20, mY, 60, mHeight};
    case PROJECTILE_FIREPEA:
        return {mX, mY, mWidth - 10, mHeight};
    case PROJECTILE_SPIKE:
        return {mX - 25, mY, mWidth + 25, mHeight};
    default:
        return {mX, mY, mWidth, mHeight};
    }
}

void Projectile::Update()
{
    ++mAge;
    if (mBoard == nullptr || !IsPlaying(*mBoard))
        return;
    // These kinds keep the render order they were created with for their first 20 updates; the
    // others take their row's order from the first update on.
    const int32_t lateAge =
        IsAnyOf(mProjectileType, {PROJECTILE_PUFF, PROJECTILE_FIREPEA, PROJECTILE_STAR, PROJECTILE_BASKETBALL})
            ? kLateRenderAge
            : 0;
    if (mAge > lateAge)
        mRenderOrder = mRow * 10000 + kProjectileRenderBase;
    if (mHitDelay > 0)
        --mHitDelay;
    mRotation += mRotationSpeed;
    if (mTicksPerFrame > 0)
    {
        // With 5 ticks per frame and 4 frames the counter runs 0..19 and the frame 0..3. The lower
        // bound of 1 avoids a modulo by zero when no frame count is set.
        mFrameCounter = (mFrameCounter + 1) % (mTicksPerFrame * std::max(mFrameCount, 1));
        mFrame = mFrameCounter / mTicksPerFrame;
    }

    // The motion may change mRow. Reading the ground before and after in the same row makes the
    // difference come from the move in x alone.
    const int32_t row = mRow;
    const float groundBefore = mBoard->RowYAtPixelX(mPosX, row);
    if (mMotion == PROJECTILE_MOTION_LOBBED)
        UpdateLobMotion();
    else
        UpdateNormalMotion();

    // The ground rises and falls under the roof's slope: the shot follows it.
    const float slope = mProjectileType == PROJECTILE_COB ? 0.0f : mBoard->RowYAtPixelX(mPosX, row) - groundBefore;
    if (mMotion == PROJECTILE_MOTION_LOBBED)
    {
        // The two changes cancel in mPosY + mPosZ, so the picture does not jump; only the height
        // above the ground changes. With a slope of -5, 300 and -50 become 295 and -45, and both
        // pairs add up to 250.
        mPosZ -= slope;
        mPosY += slope;
    }
    mShadowY += slope;
    // GetRect reads these whole-number positions, so the target search inside the motion step
    // still works with the box of the update before.
    mX = int32_t(mPosX);
    mY = int32_t(mPosY + mPosZ);
    UpdateAttachment(mAttachmentId, mPosX, mPosY + mPosZ);
}

void Projectile::UpdateHomingSteer()
{
    Zombie* target = mBoard->ZombieFromId(mTargetZombieId);
    // A lost or untouchable target leaves the velocity as it is, and the shot flies straight on.
    if (target == nullptr || !target->IsHittableBy(uint32_t(mDamageFlags)))
        return;
    const Tavo::Rect hit = target->GetHitRect();
    const float targetX = target->GetTargetLeadX(0.0f);
    const float targetY = float(hit.y + hit.height / 2);
    float dx = targetX - (mPosX + float(mWidth / 2));
    float dy = targetY - (mPosY + float(mHeight / 2));
    if (const float length = std::hypot(dx, dy); length > 0.0f)
    {
        dx /= length;
        dy /= length;
    }
    // The pull grows with age: 0.1 at 100 updates, 1 at 1000. Because the speed is set back to 2
    // afterwards, it only turns the shot, gently at first and more sharply later, which keeps it
    // from circling its target for long.
    const float pull = float(mAge) * 0.001f;
    mVelX += dx * pull;
    mVelY += dy * pull;
    if (const float speed = std::hypot(mVelX, mVelY); speed > 0.0f)
    {
        mVelX = mVelX / speed * kHomingSpeed;
        mVelY = mVelY / speed * kHomingSpeed;
    }
    // The angle runs opposite to atan2's: straight down the screen is -pi / 2, the value the
    // falling cob gets too.
    mRotation = -std::atan2(mVelY, mVelX);
}

void Projectile::UpdateNormalMotion()
{
    switch (mMotion)
    {
    case PROJECTILE_MOTION_BACKWARDS:
        mPosX -= kStraightSpeed;
        break;
    case PROJECTILE_MOTION_SIDEWAYS:
        mPosX += kStraightSpeed;
        mPosY += mVelY;
        // The side step dies away by 3 percent an update, so its total is bounded: a start of 3
        // adds up to about 3 / 0.03 = 100 pixels.
        mVelY *= kSidewaysDamping;
        mShadowY += mVelY;
        break;
    case PROJECTILE_MOTION_FREE:
    case PROJECTILE_MOTION_HOMING:
        if (mMotion == PROJECTILE_MOTION_HOMING)
            UpdateHomingSteer();
        mPosX += mVelX;
        mPosY += mVelY;
        mShadowY += mVelY;
        // A shot crossing rows must update its row, or it would go on being tested against the
        // zombies of the row it left. The x is held at 80 or more and a negative row becomes 0, so
        // a shot at the left edge still has a usable row.
        if (mVelY != 0.0f || mMotion == PROJECTILE_MOTION_HOMING)
            mRow = std::max(mBoard->PixelToGridY(std::max(80, int32_t(mPosX)), int32_t(mPosY)), 0);
        break;
    default:
        mPosX += kStraightSpeed;
        break;
    }
    if (mBoard->Mode() == GAMEMODE_HIGH_GRAVITY)
    {
        // Here the fall goes into mPosY rather than mPosZ. Five updates from rest add 0.2 + 0.4 +
        // 0.6 + 0.8 + 1.0 = 3 pixels, while the shadow stays, so the ground test below ends the
        // shot in time.
        mVelZ += kHighGravityPull;
        mPosY += mVelZ;
    }

    // Targets come before the ground, so a shot reaching both in one update hits the zombie.
    CheckForCollision();
    if (mDead)
        return;

    // Where the roof rises, Update moves the shadow up towards a level shot. A pea at 300 flies on
    // with its shadow at 330 and bursts once the shadow is above 328.
    const float aboveShadow = mShadowY - mPosY;
    bool grounded = false;
    switch (mProjectileType)
    {
    case PROJECTILE_PEA:
    case PROJECTILE_SNOWPEA:
    case PROJECTILE_FIREPEA:
    case PROJECTILE_SPIKE:
    case PROJECTILE_COB:
        grounded = aboveShadow < 28.0f;
        break;
    case PROJECTILE_PUFF:
        grounded = aboveShadow < 0.0f;
        break;
    case PROJECTILE_STAR:
        grounded = aboveShadow < 23.0f;
        break;
    default:
        break;
    }
    if (grounded)
    {
        DoImpact(nullptr);
        return;
    }

    if (ShootsUnderHighGround(*this))
    {
        // Looks 30 pixels ahead of mPosX, towards the front of the shot, so that it bursts at the
        // edge of the raised square.
        const int32_t col = std::max(mBoard->PixelToGridX(int32_t(mPosX + 30.0f), int32_t(mPosY)), 0);
        if (IsHighGroundSquare(*mBoard, col, mRow))
            DoImpact(nullptr);
    }
}

// Gravity and movement come first; the target search runs only when the shot is low enough. It
// ends by hitting a plant or zombie, by meeting an umbrella leaf or by reaching its landing
// height, and until then each return leaves it flying.
void Projectile::UpdateLobMotion()
{
    if (mProjectileType == PROJECTILE_COB && mPosZ < float(kCobTurnHeight))
    {
        // The cob turns over high above the ziro and comes straight down on its target.
        mPosX = mCobTargetX;
        mVelZ = kCobFallSpeed;
        mRow = mCobTargetRow;
        const int32_t col = std::max(mBoard->PixelToGridX(int32_t(mPosX), 0), 0);
        mPosY = float(mBoard->GridToPixelY(col, mRow));
        mRotation = -kPi / 2.0f;
        mShadowY = mPosY + float(kShadowDrop);
    }
    // Pulling twice doubles gravity and lets the shot fall short of where it would otherwise land.
    const int32_t pulls = mBoard->Mode() == GAMEMODE_HIGH_GRAVITY ? 2 : 1;
    for (int32_t i = 0; i < pulls; ++i)
        mVelZ += mAccZ;
    mPosX += mVelX;
    mPosY += mVelY;
    mPosZ += mVelZ;

    const bool rising = mVelZ < 0.0f;
    if (rising && (mProjectileType == PROJECTILE_BASKETBALL || mProjectileType == PROJECTILE_COB))
        return;
    // During the first 20 updates the height is not tested, so most lobbed shots can hit something
    // right in front of the thrower. Later a cabbage must be falling and past -30, or past 10 in a
    // pool row.
    if (mAge > kLateRenderAge)
    {
        int32_t hitHeight = ZombieHitHeight(mProjectileType);
        if (mRow >= 0 && mRow < kMaxGridSizeY && mBoard->mRowTypes[mRow] == ROW_POOL)
            hitHeight += kPoolHitLift;
        if (rising || mPosZ <= float(hitHeight))
            return;
    }

    Plant* plant = nullptr;
    Zombie* zombie = nullptr;
    if (mProjectileType == PROJECTILE_BASKETBALL || mProjectileType == PROJECTILE_ZOMBIE_PEA)
        plant = FindPlantTarget();
    else
        zombie = FindZombieTarget();

    // With nothing to hit, the shot sinks on to its landing height and then bursts with a null
    // target.
    if (plant == nullptr && zombie == nullptr)
    {
        const float landing = mProjectileType == PROJECTILE_COB ? kCobLandHeight : kLandHeight;
        if (mPosZ <= landing)
            return;
    }

    if (plant != nullptr)
    {
        Plant* leaf = mBoard->FindUmbrellaLeafNear(plant->mColumn, plant->mRow);
        if (leaf == nullptr)
        {
            HitPlant(*this, *plant);
            Die();
            return;
        }
        // Only a leaf in the lowering state throws the shot back. A leaf already blocking lets it
        // fall on until then, and a leaf in another state is told to start; in both cases the shot
        // lives and asks again at the next update.
        if (leaf->mState == PLANT_STATE_UMBRELLA_LOWERING)
        {
            PlaySound(*this, SFX_SPLAT);
            CreateParticleSystem(PARTICLE_UMBRELLA_REFLECT, mPosX + 20.0f, mPosY + 20.0f, kUmbrellaReflectOrder);
            Die();
        }
        else if (leaf->mState != PLANT_STATE_UMBRELLA_BLOCKING)
        {
            PlaySound(*this, SFX_THROW2);
            leaf->DoSpecial();
        }
        return;
    }

    if (mProjectileType == PROJECTILE_COB)
    {
        // Counted before and after the blast, so the difference is what this cob killed: 3 before
        // and 1 after adds 2. The total stays on the board, so two cobs killing one each earn the
        // achievement as well.
        const int32_t before = mBoard->CountActiveGargantuars();
        mBoard->KillZombiesInRadius(mRow, int32_t(mPosX) + 80, int32_t(mPosY) + 40, kCobRadius, 1, true,
                                    uint32_t(mDamageFlags));
        mBoard->mGargantuarsByCob += before - mBoard->CountActiveGargantuars();
        if (mBoard->mGargantuarsByCob >= 2)
            mBoard->mHost.GrantAchievement(kPopcornPartyAchievement, true);
        // The blast has already done the damage; this adds the sound, the marks and the shaking,
        // and ends the cob.
        DoImpact(nullptr);
        return;
    }
    DoImpact(zombie);
}

void Projectile::CheckForCollision()
{
    // At 3.33 pixels an update, 75 updates give a range of about 250 pixels.
    if (mMotion == PROJECTILE_MOTION_SHORT_RANGE && mAge >= kPuffRange)
    {
        Die();
        return;
    }
    if (mPosX > 800.0f || mPosX + float(mWidth) < 0.0f)
    {
        Die();
        return;
    }
    // A homing shot strikes only its own target and passes through other zombies. When the target
    // is lost it flies on until it leaves at a side.
    if (mMotion == PROJECTILE_MOTION_HOMING)
    {
        Zombie* target = mBoard->ZombieFromId(mTargetZombieId);
        if (target == nullptr || !target->IsHittableBy(uint32_t(mDamageFlags)))
            return;
        const Tavo::Rect rect = GetRect();
        const Tavo::Rect hit = target->GetHitRect();
        if (SpanOverlap(rect.x, rect.width, hit.x, hit.width) >= 0 && mPosY > float(hit.y) &&
            mPosY < float(hit.y + hit.height))
            DoImpact(target);
        return;
    }
    if (mProjectileType == PROJECTILE_STAR && (mPosY > 600.0f || mPosY < 40.0f))
    {
        Die();
        return;
    }
    // More than 90 above its shadow, the shot passes over everything on the ground.
    if ((mProjectileType == PROJECTILE_PEA || mProjectileType == PROJECTILE_STAR) && mShadowY - mPosY > 90.0f)
        return;
    if (mProjectileType == PROJECTILE_ZOMBIE_PEA)
    {
        if (Plant* plant = FindPlantTarget())
        {
            HitPlant(*this, *plant);
            CreateParticleSystem(PARTICLE_PEA_SPLAT, mPosX - 3.0f, mPosY + 17.0f, mRenderOrder + 1);
            Die();
        }
        return;
    }
    Zombie* zombie = FindZombieTarget();
    if (zombie == nullptr)
        return;
    // The shot is not used up; it flies on and bursts against the raised square when it gets
    // there.
    if (zombie->IsOnHighGround() && ShootsUnderHighGround(*this))
        return;
    DoImpact(zombie);
}

// The first plant in the row that overlaps by more than 8 pixels only settles the cell. The plant
// returned is the one on top there, chosen in eating order for a zombie's pea and in catapult
// order for a basketball.
Plant* Projectile::FindPlantTarget() const
{
    const Tavo::Rect rect = GetRect();
    const bool zombiePea = mProjectileType == PROJECTILE_ZOMBIE_PEA;
    for (Plant& plant : mBoard->mPlants)
    {
        if (plant.mDead || plant.mRow != mRow)
            continue;
        // Low plants, which a zombie's pea flies over.
        if (zombiePea && IsAnyOf(plant.mSeedType, {POTATO_MINE, PUFF_SHROOM, SUN_SHROOM, LILY_PAD, SPIKEWEED, SPIKEROCK}))
            continue;
        // By default 10 pixels are trimmed from each side: a plant at 100 with width 80 is hit on
        // 110..170.
        int32_t left = plant.mX + 10;
        int32_t width = plant.mWidth - 20;
        if (plant.mSeedType == TALL_NUT)
            width = plant.mWidth;
        else if (plant.mSeedType == PUMPKIN)
            left = plant.mX;
        else if (plant.mSeedType == COB_CANNON)
        {
            left = plant.mX;
            width = 140;
        }
        if (SpanOverlap(rect.x, rect.width, left, width) > 8)
            return mBoard->GetTopPlantAt(plant.mColumn, plant.mRow,
                                         zombiePea ? TOPPLANT_EATING_ORDER : TOPPLANT_CATAPULT_ORDER);
    }
    return nullptr;
}

// Returns the reachable zombie furthest to the left, whichever way the shot flies; of two at the
// same x the one met first is kept.
Zombie* Projectile::FindZombieTarget() const
{
    const Tavo::Rect rect = GetRect();
    if ((mProjectileType == PROJECTILE_PEA || mProjectileType == PROJECTILE_SNOWPEA) &&
        mMotion == PROJECTILE_MOTION_STRAIGHT)
    {
        // A pea about to pass a torchwood waits for it to be changed.
        for (const Plant& plant : mBoard->mPlants)
        {
            // The torchwood that last changed the shot is skipped. Otherwise the pea would go on
            // waiting beside it and pass through the zombies there.
            if (plant.mDead || plant.mSquished || plant.mSeedType != TORCHWOOD || plant.mRow != mRow ||
                plant.IsCarriedOff() || plant.mColumn == mLastTorchwoodColumn)
                continue;
            const Tavo::Rect reach = plant.GetPlantAttackRect(0);
            if (SpanOverlap(reach.x, reach.width, rect.x + 40, rect.width) > 10)
                return nullptr;
        }
    }
    Zombie* best = nullptr;
    const auto consider = [&](Zombie& zombie)
    {
        // The boss can be hit from every row.
        if (zombie.mDead || (zombie.mZombieType != BOSS && zombie.mRow != mRow))
            return;
        // The span first: it is a few comparisons, and most zombies of a row are out of reach.
        int32_t left = 0;
        int32_t width = 0;
        ZombieSpan(zombie, left, width);
        if (SpanOverlap(rect.x, rect.width, left, width) < 0)
            return;
        if (!zombie.IsHittableBy(uint32_t(mDamageFlags)))
            return;
        // A swimming snorkel zombie is under water, so only a shot that has sunk past 45 reaches
        // it; one flying level does not.
        if (zombie.mPhase == PHASE_SNORKEL_SWIMMING && mPosZ <= 45.0f)
            return;
        if (mProjectileType == PROJECTILE_STAR && mAge < 25 && mVelX >= 0.0f && zombie.mZombieType == DIGGER_ZOMBIE)
            return;
        if (best == nullptr || zombie.mX < best->mX)
            best = &zombie;
    };
    // The row's list only shortens the search; every zombie passes the same tests on either path.
    if (const std::vector<Zombie*>* row = mBoard->ZombiesInRowForPass(mRow))
    {
        for (Zombie* zombie : *row)
            consider(*zombie);
    }
    else
    {
        for (Zombie& zombie : mBoard->mZombies)
            consider(zombie);
    }
    return best;
}

// Fire reaches 100 pixels from the left of the shot's box, in its own row only; melons use the
// width of their box over three rows. The boss counts as being in the shot's row.
bool Projectile::IsSplashTarget(const Zombie& zombie) const
{
    const int32_t rowDistance = zombie.mZombieType == BOSS ? 0 : zombie.mRow - mRow;
    if (mProjectileType == PROJECTILE_FIREPEA)
    {
        if (!IsOrdinaryForFire(zombie) || rowDistance != 0)
            return false;
    }
    else if (mProjectileType == PROJECTILE_MELON || mProjectileType == PROJECTILE_WINTERMELON)
    {
        if (rowDistance < -1 || rowDistance > 1)
            return false;
    }
    if (!zombie.IsHittableBy(uint32_t(mDamageFlags)))
        return false;
    const Tavo::Rect rect = GetRect();
    int32_t left = 0;
    int32_t width = 0;
    ZombieSpan(zombie, left, width);
    const int32_t reach = mProjectileType == PROJECTILE_FIREPEA ? 100 : rect.width;
    return SpanOverlap(rect.x, reach, left, width) >= 0;
}

// Counts the bystanders first, since each one's share depends on how many there are, and then
// deals the damage. The zombie that was struck takes the full amount; with a null target everyone
// in reach takes the splash.
void Projectile::DoSplashDamage(Zombie* hit)
{
    const int32_t damage = ProjectileDamage(mProjectileType);
    int32_t others = 0;
    for (const Zombie& zombie : mBoard->mZombies)
    {
        if (!zombie.mDead && &zombie != hit && IsSplashTarget(zombie))
            ++others;
    }
    int32_t splash = damage / 3;
    const int32_t cap = mProjectileType == PROJECTILE_FIREPEA ? damage : 7 * damage;
    // A crowd shares the splash: the whole of it stays within the cap.
    if (others * splash > cap)
        splash = std::max(1, damage * cap / (others * splash * 3));
    uint32_t flags = DAMAGE_SPLASH;
    if (mProjectileType == PROJECTILE_WINTERMELON)
        flags |= DAMAGE_CHILL;
    for (Zombie& zombie : mBoard->mZombies)
    {
        if (zombie.mDead || !IsSplashTarget(zombie))
            continue;
        zombie.TakeDamage(&zombie == hit ? damage : splash, flags);
    }
}

// A null zombie means that the shot met the ground or a raised square, or that its damage is
// already done. Sound, damage and effect follow in that order, and the shot is dead afterwards in
// every case.
void Projectile::DoImpact(Zombie* zombie)
{
    const int32_t type = mProjectileType;
    // Against a zombie it cannot burn, a fire pea goes through the plain branches below: ordinary
    // sounds, a single hit, no splash and no flame.
    const bool igniting = type == PROJECTILE_FIREPEA && (zombie == nullptr || IsOrdinaryForFire(*zombie));
    bool splat = type != PROJECTILE_BUTTER && type != PROJECTILE_MELON && type != PROJECTILE_WINTERMELON;
    if (type == PROJECTILE_KERNEL)
    {
        PlaySound(*this, SFX_KERNELPULT);
        splat = false;
    }
    else if (igniting)
    {
        PlaySound(*this, SFX_IGNITE);
        splat = false;
    }
    else
    {
        if (type == PROJECTILE_BUTTER)
            PlaySound(*this, SFX_BUTTER);
        if (type == PROJECTILE_MELON || type == PROJECTILE_WINTERMELON)
            PlaySound(*this, SFX_MELONIMPACT);
        // A pail rings instead of the splat, while cones and the other hard hats add their sound
        // to it.
        if (zombie != nullptr && zombie->mHelmType == HELMTYPE_PAIL)
        {
            PlaySound(*this, SFX_SHIELDHIT);
            splat = false;
        }
        else if (zombie != nullptr && IsAnyOf(zombie->mHelmType, {HELMTYPE_TRAFFIC_CONE, HELMTYPE_FOOTBALL,
                                                                  HELMTYPE_DIGGER}))
            PlaySound(*this, SFX_PLASTICHIT);
    }
    if (splat)
        PlaySound(*this, SFX_SPLAT);

    if (type == PROJECTILE_FIREPEA && igniting)
    {
        // The cold is lifted before the damage, from the struck zombie only and not from those
        // splashed.
        if (zombie != nullptr)
            zombie->RemoveColdEffects();
        DoSplashDamage(zombie);
    }
    else if (type == PROJECTILE_MELON || type == PROJECTILE_WINTERMELON)
        DoSplashDamage(zombie);
    else if (zombie != nullptr)
    {
        uint32_t flags = 0;
        // Shots from above, from behind, or stars flying left do not meet the shield held in
        // front, so the damage goes past it.
        if (mMotion == PROJECTILE_MOTION_LOBBED || mMotion == PROJECTILE_MOTION_BACKWARDS ||
            (type == PROJECTILE_STAR && mMotion == PROJECTILE_MOTION_FREE && mVelX < 0.0f))
            flags |= DAMAGE_SKIP_SHIELD;
        if (type == PROJECTILE_SNOWPEA)
            flags |= DAMAGE_CHILL;
        zombie->TakeDamage(ProjectileDamage(type), flags);
    }

    // The point one update back, where a lobbed shot met its target.
    const float backX = mPosX - mVelX;
    const float backY = mPosY + mPosZ - mVelY - mVelZ;
    int32_t particle = -1;
    float effectX = 0.0f;
    float effectY = 0.0f;
    switch (type)
    {
    case PROJECTILE_PEA:
        particle = PARTICLE_PEA_SPLAT;
        effectX = mPosX - 3.0f;
        effectY = mPosY + 12.0f;
        break;
    case PROJECTILE_SNOWPEA:
        particle = PARTICLE_SNOW_PEA_SPLAT;
        effectX = mPosX - 3.0f;
        effectY = mPosY + 12.0f;
        break;
    case PROJECTILE_CABBAGE:
        particle = PARTICLE_CABBAGE_SPLAT;
        effectX = backX - 38.0f;
        effectY = backY + 23.0f;
        break;
    case PROJECTILE_PUFF:
        particle = PARTICLE_PUFF_SPLAT;
        effectX = mPosX - 8.0f;
        effectY = mPosY + 12.0f;
        break;
    case PROJECTILE_STAR:
        particle = PARTICLE_STAR_SPLAT;
        effectX = mPosX + 12.0f;
        effectY = mPosY + 12.0f;
        break;
    case PROJECTILE_BUTTER:
        particle = PARTICLE_BUTTER_SPLAT;
        effectX = backX - 20.0f;
        effectY = backY + 63.0f;
        break;
    case PROJECTILE_MELON:
    case PROJECTILE_WINTERMELON:
        CreateParticleSystem(type == PROJECTILE_MELON ? PARTICLE_MELON_IMPACT : PARTICLE_WINTER_MELON_IMPACT,
                             backX + 30.0f, backY + 30.0f, mRenderOrder + 1);
        break;
    case PROJECTILE_FIREPEA:
        if (igniting)
        {
            // The flame is only for show: without an effect system or a free animation the damage
            // above still stands.
            EffectSystem* effects = g_effectSystem;
            Reanimation* fire = effects != nullptr && effects->mReanimationHolder
                                    ? AllocReanimation(effects->mReanimationHolder.get(), mPosX + 38.0f,
                                                       mPosY - 20.0f, mRenderOrder + 1, kFireReanim)
                                    : nullptr;
            if (fire != nullptr)
            {
                fire->mAnimTime = 0.25f;
                fire->mAnimRate = 24.0f;
                fire->mOverlayMatrix.m[0][0] = 0.7f;
                fire->mOverlayMatrix.m[1][1] = 0.4f;
            }
        }
        break;
    case PROJECTILE_COB:
        // The mark's order is built from the target row and lies below the shots' range: row 2
        // gives 220002. The popcorn goes just in front of the cob.
        CreateParticleSystem(PARTICLE_BLAST_MARK, mPosX + 80.0f, mPosY + 40.0f, mCobTargetRow * 10000 + kBlastMarkBase);
        CreateParticleSystem(PARTICLE_POPCORN_SPLASH, mPosX + 80.0f, mPosY + 40.0f, mRenderOrder + 1);
        mBoard->mHost.PlaySample(SOUND_DOOMSHROOM);
        mBoard->mShakeCountdown = kShakeUpdates;
        mBoard->mShakeX = 3;
        mBoard->mShakeY = -4;
        break;
    default:
        break;
    }
    if (particle >= 0)
    {
        // With a zombie the splat is attached to it and moves along, so its place is turned into
        // an offset from the zombie; otherwise it stays where the shot ended.
        if (zombie == nullptr)
            CreateParticleSystem(particle, effectX, effectY, mRenderOrder + 1);
        else
        {
            float dx = effectX + 52.0f - float(zombie->mX);
            float dy = effectY - float(zombie->mY);
            if (mMotion == PROJECTILE_MOTION_BACKWARDS)
                dx -= 80.0f;
            else if (mPosX > float(zombie->mX + 40) && mMotion != PROJECTILE_MOTION_LOBBED)
                dx -= 60.0f;
            if (zombie->mPhase == PHASE_DOLPHIN_WALKING_IN_POOL || zombie->mPhase == PHASE_SNORKEL_SWIMMING)
                dy = std::clamp(dy + 60.0f, 20.0f, 100.0f);
            zombie->AddAttachedParticle(int32_t(dx), int32_t(dy), particle);
        }
    }

    // After the damage, so that a zombie the hit has killed or beheaded is not held.
    if (type == PROJECTILE_BUTTER && zombie != nullptr)
        ButterZombie(*zombie);
    Die();
}

// Most shots lose their attachment at once. Snow peas and puffs instead have their particle trails
// told to fade and are then detached, so the trail can outlive the shot. The fading has to come
// first, while the attachment can still be found by its id.
void Projectile::Die()
{
    mDead = true;
    if (mProjectileType != PROJECTILE_SNOWPEA && mProjectileType != PROJECTILE_PUFF)
    {
        KillAttachment(mAttachmentId);
        return;
    }
    if (const Attachment* attachment = FindAttachmentById(mAttachmentId))
    {
        for (int32_t i = 0; i < attachment->EntryCount(); ++i)
        {
            const AttachedEffect& entry = attachment->mEffectArray[i];
            if (entry.mEffectType != EFFECT_PARTICLE)
                continue;
            if (ParticleSystem* system = FindParticleSystemById(entry.mEffectId))
                system->CrossFade("FadeOut");
        }
    }
    DetachAttachment(mAttachmentId);
}

void Projectile::ConvertToFirePea(int32_t column)
{
    mProjectileType = PROJECTILE_FIREPEA;
    // Remembered so that FindZombieTarget no longer holds the shot back for this torchwood.
    mLastTorchwoodColumn = column;
    PlaySound(*this, SFX_FIREPEA);
    EffectSystem* effects = g_effectSystem;
    if (effects == nullptr || !effects->mReanimationHolder)
        return;
    const bool leftward = mMotion == PROJECTILE_MOTION_BACKWARDS;
    // The flame is mirrored for a shot flying left, so it needs a different offset to sit on the
    // pea. The same offset places it now and ties it to the shot afterwards.
    const float dx = leftward ? 55.0f : -25.0f;
    Reanimation* fire =
        AllocReanimation(effects->mReanimationHolder.get(), mPosX + dx, mPosY - 25.0f, 0, kFirePeaReanim);
    // Without a flame the shot still burns, since its kind has already changed.
    if (fire == nullptr)
        return;
    fire->mAnimRate = 50.0f + RandomFloat(30.0f);
    if (leftward)
        fire->mOverlayMatrix.m[0][0] = -1.0f;
    // A full attachment refuses the flame and ends it.
    AttachReanimation(mAttachmentId, fire, dx, -25.0f);
}

void Projectile::ConvertToPea(int32_t column)
{
    // Ends whatever the shot was trailing in its old form before it becomes a plain pea.
    KillAttachment(mAttachmentId);
    mProjectileType = PROJECTILE_PEA;
    mLastTorchwoodColumn = column;
    PlaySound(*this, SFX_THROW);
}
