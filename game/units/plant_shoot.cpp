/*
 * Fires a plant's shots from two countdowns. mLaunchCountdown paces the attempts: when it runs out
 * it is reloaded and a target is looked for, and a find starts the shooting clip and sets
 * mShootCountdown. That second count then runs down, releasing projectiles or damage at set values
 * and returning the plant to idle at 0. The target that allowed the shot is not remembered, so
 * lobbed and homing shots search again at release. On plants with several heads, a head being in a
 * one-shot clip is the record that it is firing.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/units/plant.h"
#include "game/units/plant_internal.h"
#include "game/units/zombie.h"

namespace
{
constexpr int32_t kShotBlend = 20;
constexpr int32_t kThreeHeadsBlend = 10;
constexpr int32_t kIdleBlend = 20;
constexpr int32_t kFumeCloudCountdown = 15;
constexpr int32_t kCattailSearchCountdown = 19;
constexpr int32_t kCattailSecondShot = 50;
constexpr int32_t kRepeatShot = 25;
constexpr int32_t kCobUnarmedTime = 3000;
constexpr int32_t kCloudRenderBase = 307000;
constexpr int32_t kMuzzleRenderBase = 306001;
// Values of mShootCountdown, which starts at 100 for this plant, at which a pea leaves: the 32nd,
// 49th, 65th and 82nd update of the shot.
constexpr int32_t kGatlingPeas[] = {68, 51, 35, 18};
// The gloom shot starts at 200. Each cloud appears 10 counts before its pulse of damage: 136 then
// 126, 108 then 98, and so on.
constexpr int32_t kGloomClouds[] = {136, 108, 80, 52};
constexpr int32_t kGloomPulses[] = {126, 98, 70, 42};
constexpr float kStarSpeed = 3.33f;
constexpr float kLobUpdates = 120.0f;
constexpr float kLobGravity = 0.115f;

bool IsAmongCounts(int32_t count, const int32_t (&counts)[4])
{
    return std::find(std::begin(counts), std::end(counts), count) != std::end(counts);
}

bool IsPult(int32_t seedType)
{
    return IsAmongTypes(seedType, {CABBAGE_PULT, KERNEL_PULT, MELON_PULT, WINTER_MELON});
}

// Plays the clip when the animation has it; false (nothing changed) otherwise.
bool PlayClip(Reanimation* reanim, const char* clip, int32_t playMode, int32_t blend, float rate)
{
    if (reanim == nullptr || !reanim->HasTrack(clip))
        return false;
    reanim->PlayAnim(clip, playMode, blend, rate);
    return true;
}

// True for a head in its shooting clip, since the idles repeat. UpdateShotTiming and
// ReturnToIdleAfterShot use it to know which heads fired.
bool PlaysOnce(const Reanimation* reanim)
{
    return reanim != nullptr && reanim->mLoopType == LOOP_ONCE_THEN_HOLD;
}

float DefinitionRate(const Reanimation& reanim)
{
    return reanim.mDefinition != nullptr ? reanim.mDefinition->mFps : 0.0f;
}

// A head back to its repeating idle, in step with the body.
void ReturnHeadToIdle(Reanimation* head, const char* clip, const Reanimation& body)
{
    if (PlayClip(head, clip, LOOP_REPEAT, kIdleBlend, body.mAnimRate))
        head->mAnimTime = body.mAnimTime;
}

int32_t ProjectileTypeOf(int32_t seedType, int32_t shotKind)
{
    switch (seedType)
    {
    case SNOW_PEA:
        return PROJECTILE_SNOWPEA;
    case PUFF_SHROOM:
    case SCAREDY_SHROOM:
    case SEA_SHROOM:
        return PROJECTILE_PUFF;
    case CACTUS:
    case CATTAIL:
        return PROJECTILE_SPIKE;
    case CABBAGE_PULT:
        return PROJECTILE_CABBAGE;
    case KERNEL_PULT:
        return shotKind == 1 ? PROJECTILE_BUTTER : PROJECTILE_KERNEL;
    case MELON_PULT:
        return PROJECTILE_MELON;
    case WINTER_MELON:
        return PROJECTILE_WINTERMELON;
    case COB_CANNON:
        return PROJECTILE_COB;
    default:
        return PROJECTILE_PEA;
    }
}

// Where the shot leaves, from the plant's corner; (hx, hy) is the head track's position.
void ShotStart(int32_t seedType, int32_t shotKind, float hx, float hy, float& sx, float& sy)
{
    // Only the pea shooters in the first switch keep this height, because their muzzle follows the
    // head. The other types get fixed offsets below.
    sy = hy - 33.0f;
    switch (seedType)
    {
    case PEASHOOTER:
    case SNOW_PEA:
    case REPEATER:
        sx = hx + 24.0f;
        return;
    case REPEATER_LEFT:
        // Mirrored for the shot that flies backwards: a head at 12 gives 15, where the repeater
        // gives 36.
        sx = 27.0f - hx;
        return;
    case GATLING_PEA:
        sx = hx + 34.0f;
        return;
    case SPLIT_PEA:
        sx = shotKind == 1 ? hx - 64.0f : hx + 24.0f;
        return;
    default:
        break;
    }
    struct Start
    {
        int32_t type;
        float x;
        float y;
    };
    static constexpr Start kStarts[] = {
        {THREEPEATER, 45, 10},  {SCAREDY_SHROOM, 29, 21}, {PUFF_SHROOM, 40, 40}, {SEA_SHROOM, 45, 63},
        {CABBAGE_PULT, 5, -12}, {MELON_PULT, 25, -46},    {WINTER_MELON, 25, -46}, {CATTAIL, 20, -3},
        {COB_CANNON, -44, -184},
    };
    sx = 10.0f;
    sy = 5.0f;
    if (seedType == CACTUS)
    {
        sx = shotKind == 1 ? 70.0f : 93.0f;
        sy = shotKind == 1 ? 23.0f : -50.0f;
        return;
    }
    if (seedType == KERNEL_PULT)
    {
        sx = shotKind == 1 ? 12.0f : 19.0f;
        sy = shotKind == 1 ? -56.0f : -37.0f;
        return;
    }
    for (const Start& start : kStarts)
    {
        if (start.type == seedType)
        {
            sx = start.x;
            sy = start.y;
        }
    }
}
} // namespace

// Gives (0, 0) when there is no body or neither track exists. A plant without a stem track uses
// the position of its idle track.
void Plant::GetHeadTrackPos(float& x, float& y) const
{
    x = 0.0f;
    y = 0.0f;
    const Reanimation* body = BodyReanim();
    if (body == nullptr)
        return;
    const char* track = body->HasTrack("anim_stem") ? "anim_stem" : "anim_idle";
    if (!body->HasTrack(track))
        return;
    ReanimKeyframe keyframe{};
    body->GetTrackTransform(body->TrackIndexByName(track), keyframe);
    x = keyframe.mX;
    y = keyframe.mY;
}

// Runs the launch period and makes the attempts. The countdown is reloaded before the search, so a
// plant that finds no target waits a whole period before the next main attempt. The reload is up
// to 14 counts shorter than the rate: 150 gives 136 to 150.
void Plant::UpdateShooterTimer()
{
    --mLaunchCountdown;
    if (mLaunchCountdown <= 0)
    {
        mLaunchCountdown = mLaunchRate - int32_t(gRandom.NextRange(15));
        switch (mSeedType)
        {
        case THREEPEATER:
            ShootThreeRows();
            break;
        case STARFRUIT:
            if (StarfruitHasTarget())
            {
                PlayClip(BodyReanim(), "anim_shoot", LOOP_ONCE_THEN_HOLD, kShotBlend, 28.0f);
                mShootCountdown = 40;
            }
            break;
        case SPLIT_PEA:
            TryShoot(mRow, 0);
            TryShoot(mRow, 1);
            break;
        // Kind 0 is the high shot and kind 1 the low one. While the cactus is moving between
        // heights the attempt is dropped.
        case CACTUS:
            if (mState == PLANT_STATE_CACTUS_HIGH)
                TryShoot(mRow, 0);
            else if (mState == PLANT_STATE_CACTUS_LOW)
                TryShoot(mRow, 1);
            break;
        default:
            TryShoot(mRow, 0);
            break;
        }
    }
    // Second shots hang on an exact count within the same period. Each one searches again, so it
    // does not happen when nothing is left to hit.
    if (mLaunchCountdown == kCattailSecondShot && mSeedType == CATTAIL)
        TryShoot(mRow, 0);
    if (mLaunchCountdown == kRepeatShot)
    {
        if (mSeedType == REPEATER || mSeedType == REPEATER_LEFT)
            TryShoot(mRow, 0);
        else if (mSeedType == SPLIT_PEA)
            TryShoot(mRow, 1);
    }
}

// Starts a shot if FindTarget has something to hit; otherwise returns false and changes nothing.
// Normally only the clip and mShootCountdown are set here, and UpdateShotTiming releases the shot
// later. A plant with no shooting clip launches at once and leaves the count alone.
bool Plant::TryShoot(int32_t row, int32_t shotKind)
{
    Zombie* target = FindTarget(row, shotKind);
    if (target == nullptr)
        return false;
    StopBlink();
    Reanimation* body = BodyReanim();
    Reanimation* head = FindLivePlantReanimation(mHeadReanimId);
    if (mSeedType == SPLIT_PEA && shotKind == 1)
    {
        PlayClip(FindLivePlantReanimation(mHeadReanimId2), "anim_splitpea_shooting", LOOP_ONCE_THEN_HOLD, kShotBlend,
                 35.0f);
        mShootCountdown = 26;
    }
    else if (head != nullptr && head->HasTrack("anim_shooting"))
    {
        float rate = 35.0f;
        // Defaults for plants with a separate head. The gatling pea needs a count as long as 100
        // because its first pea leaves at 68.
        mShootCountdown = 35;
        if (mSeedType == REPEATER || mSeedType == SPLIT_PEA || mSeedType == REPEATER_LEFT)
        {
            rate = 45.0f;
            mShootCountdown = 26;
        }
        else if (mSeedType == GATLING_PEA)
        {
            rate = 38.0f;
            mShootCountdown = 100;
        }
        head->PlayAnim("anim_shooting", LOOP_ONCE_THEN_HOLD, kShotBlend, rate);
    }
    else if (mSeedType == CACTUS && mState == PLANT_STATE_CACTUS_HIGH)
    {
        PlayClip(body, "anim_shootinghigh", LOOP_ONCE_THEN_HOLD, kShotBlend, 35.0f);
        mShootCountdown = 23;
    }
    else if (mSeedType == GLOOM_SHROOM)
    {
        PlayClip(body, "anim_shooting", LOOP_ONCE_THEN_HOLD, kShotBlend, 14.0f);
        mShootCountdown = 200;
    }
    else if (mSeedType == CATTAIL)
    {
        PlayClip(body, "anim_shooting", LOOP_ONCE_THEN_HOLD, kShotBlend, 30.0f);
        mShootCountdown = 50;
    }
    else if (body == nullptr || !body->HasTrack("anim_shooting"))
        LaunchProjectile(target, row, shotKind);
    else
    {
        body->PlayAnim("anim_shooting", LOOP_ONCE_THEN_HOLD, kShotBlend, 35.0f);
        switch (mSeedType)
        {
        case FUME_SHROOM:
            mShootCountdown = 50;
            break;
        case SCAREDY_SHROOM:
            mShootCountdown = 25;
            break;
        case CACTUS:
            mShootCountdown = 35;
            break;
        case CABBAGE_PULT:
            mShootCountdown = 32;
            break;
        case KERNEL_PULT:
            mShootCountdown = 30;
            break;
        case MELON_PULT:
        case WINTER_MELON:
            mShootCountdown = 36;
            break;
        default:
            mShootCountdown = 29;
            break;
        }
        // One shot in four is butter. mState carries the choice to the release in
        // UpdateShotTiming, and the tracks are swapped so that the plant shows what it will throw.
        // The spelling in the second track name is part of the lookup and must match the
        // animation.
        if (mSeedType == KERNEL_PULT && gRandom.NextRange(4) == 0)
        {
            ShowTracks(body, "Cornpult_butter", true);
            ShowTracks(body, "Cornpult_kernal", false);
            mState = PLANT_STATE_KERNEL_BUTTER;
        }
    }
    return true;
}

// The three heads, in the order of their ids, cover the row below, the plant's own row and the row
// above. A target in any usable row makes each head with a usable row fire. Only clips and the
// shared countdown are started here; UpdateShotTiming later checks those clips before it releases
// each pea.
void Plant::ShootThreeRows()
{
    if (mBoard == nullptr)
        return;
    const bool unsodded = CurrentMode() == GAMEMODE_UNSODDED;
    // The bounds test comes first because row indexes mRowTypes: from row 0 the row above is -1
    // and is refused. In the unsodded mode rows 0 to 4 count even where they are dirt.
    const auto rowCounts = [&](int32_t row) {
        if (row < 0 || row >= kMaxGridSizeY)
            return false;
        return unsodded ? row <= 4 : mBoard->mRowTypes[row] != ROW_DIRT;
    };
    const bool above = rowCounts(mRow - 1);
    const bool below = mRow <= 4 && rowCounts(mRow + 1);
    const bool acts = FindTarget(mRow, 0) != nullptr || (above && FindTarget(mRow - 1, 0) != nullptr) ||
                      (below && FindTarget(mRow + 1, 0) != nullptr);
    if (!acts)
        return;
    if (below)
        PlayClip(FindLivePlantReanimation(mHeadReanimId), "anim_shooting1", LOOP_ONCE_THEN_HOLD, kThreeHeadsBlend,
                 20.0f);
    PlayClip(FindLivePlantReanimation(mHeadReanimId2), "anim_shooting2", LOOP_ONCE_THEN_HOLD, kThreeHeadsBlend, 20.0f);
    if (above)
        PlayClip(FindLivePlantReanimation(mHeadReanimId3), "anim_shooting3", LOOP_ONCE_THEN_HOLD, kThreeHeadsBlend,
                 20.0f);
    mShootCountdown = 35;
}

// Off the ground the count simply waits. The decrement comes before the comparisons: a shot set to
// 35 is released at 1, on its 34th update, and goes to idle on its 35th.
void Plant::UpdateShotTiming()
{
    if (NotOnGround() || mShootCountdown == 0)
        return;
    --mShootCountdown;
    const int32_t cloudOrder = mRow * 10000 + kCloudRenderBase;
    switch (mSeedType)
    {
    case FUME_SHROOM:
        if (mShootCountdown == kFumeCloudCountdown)
            SetParticleEffect(mX + 85, mY + 31, cloudOrder, PARTICLE_FUME_CLOUD);
        break;
    case GLOOM_SHROOM:
        if (IsAmongCounts(mShootCountdown, kGloomClouds))
            SetParticleEffect(mX + 40, mY + 40, cloudOrder, PARTICLE_GLOOM_CLOUD);
        if (IsAmongCounts(mShootCountdown, kGloomPulses))
            LaunchProjectile(nullptr, mRow, 0);
        break;
    case GATLING_PEA:
        if (IsAmongCounts(mShootCountdown, kGatlingPeas))
            LaunchProjectile(nullptr, mRow, 0);
        break;
    case CATTAIL:
        // The zombie that started the shot may be gone 31 updates later, so a target is looked for
        // again; without one no spike leaves.
        if (mShootCountdown == kCattailSearchCountdown)
        {
            if (Zombie* target = FindTarget(mRow, 0))
                LaunchProjectile(target, mRow, 0);
        }
        break;
    default:
        break;
    }
    if (mShootCountdown == 1)
    {
        switch (mSeedType)
        {
        case THREEPEATER:
            if (PlaysOnce(FindLivePlantReanimation(mHeadReanimId)))
                LaunchProjectile(nullptr, mRow + 1, 0);
            if (PlaysOnce(FindLivePlantReanimation(mHeadReanimId2)))
                LaunchProjectile(nullptr, mRow, 0);
            if (PlaysOnce(FindLivePlantReanimation(mHeadReanimId3)))
                LaunchProjectile(nullptr, mRow - 1, 0);
            break;
        case SPLIT_PEA:
            // The repeat shot belongs to the rear head and begins at 25 on the launch countdown,
            // so this test keeps the front head out of it.
            if (PlaysOnce(FindLivePlantReanimation(mHeadReanimId)) && mLaunchCountdown > kRepeatShot)
                LaunchProjectile(nullptr, mRow, 0);
            if (PlaysOnce(FindLivePlantReanimation(mHeadReanimId2)))
                LaunchProjectile(nullptr, mRow, 1);
            break;
        // Their peas, pulses and spike left on their own counts above.
        case GATLING_PEA:
        case GLOOM_SHROOM:
        case CATTAIL:
            break;
        case CACTUS:
            // This is the height the shot began with, since UpdateCactusHeight does nothing while
            // mShootCountdown is above 0.
            LaunchProjectile(nullptr, mRow, mState == PLANT_STATE_CACTUS_LOW ? 1 : 0);
            break;
        case KERNEL_PULT:
            // Release clears the butter state, so the next shot is a kernel unless the roll in
            // TryShoot says otherwise. The new search may return null, and the lob is then not
            // aimed.
            if (mState == PLANT_STATE_KERNEL_BUTTER)
            {
                Reanimation* body = BodyReanim();
                ShowTracks(body, "Cornpult_butter", false);
                ShowTracks(body, "Cornpult_kernal", true);
                mState = PLANT_STATE_IDLE;
                LaunchProjectile(FindTarget(mRow, 1), mRow, 1);
            }
            else
                LaunchProjectile(FindTarget(mRow, 0), mRow, 0);
            break;
        default:
            if (IsPult(mSeedType))
                LaunchProjectile(FindTarget(mRow, 0), mRow, 0);
            else
                LaunchProjectile(nullptr, mRow, 0);
            break;
        }
    }
    if (mShootCountdown == 0)
        ReturnToIdleAfterShot();
}

// Ends a shot, or prolongs it by setting mShootCountdown back to 1. UpdateShotTiming decrements
// before it tests for 1, so the next update goes straight to 0 and the wait never releases a
// second projectile.
void Plant::ReturnToIdleAfterShot()
{
    Reanimation* body = BodyReanim();
    if (body == nullptr)
        return;
    // A clip still playing its first round holds the shot open one more update.
    const auto waitFor = [this](const Reanimation* reanim) {
        if (reanim == nullptr || reanim->mLoopCount > 0)
            return false;
        mShootCountdown = 1;
        return true;
    };
    Reanimation* head = FindLivePlantReanimation(mHeadReanimId);
    if (mSeedType == THREEPEATER)
    {
        // The middle head takes part in each volley, so it alone is waited for.
        if (waitFor(FindLivePlantReanimation(mHeadReanimId2)))
            return;
        const uint32_t ids[] = {mHeadReanimId, mHeadReanimId2, mHeadReanimId3};
        static constexpr const char* kIdles[] = {"anim_head_idle1", "anim_head_idle2", "anim_head_idle3"};
        for (size_t i = 0; i < std::size(ids); ++i)
        {
            Reanimation* each = FindLivePlantReanimation(ids[i]);
            // A head that did not fire is still in its idle, which must not be restarted.
            if (PlaysOnce(each))
                ReturnHeadToIdle(each, kIdles[i], *body);
        }
        return;
    }
    if (mSeedType == SPLIT_PEA)
    {
        Reanimation* rear = FindLivePlantReanimation(mHeadReanimId2);
        // Each head goes back by itself; the count is held open only while a firing head has not
        // finished its clip.
        bool waiting = false;
        if (PlaysOnce(head))
        {
            if (head->mLoopCount > 0)
                ReturnHeadToIdle(head, "anim_head_idle", *body);
            else
                waiting = true;
        }
        if (PlaysOnce(rear))
        {
            if (rear->mLoopCount > 0)
                ReturnHeadToIdle(rear, "anim_splitpea_idle", *body);
            else
                waiting = true;
        }
        if (waiting)
            mShootCountdown = 1;
        return;
    }
    if (mSeedType == CACTUS && mState == PLANT_STATE_CACTUS_HIGH)
    {
        if (waitFor(body))
            return;
        PlayClip(body, "anim_idlehigh", LOOP_REPEAT, kIdleBlend, DefinitionRate(*body));
        if (mBoard != nullptr && IsIZombieMode(CurrentMode()))
            body->mAnimRate = 0.0f;
        return;
    }
    if (head != nullptr)
    {
        ReturnHeadToIdle(head, "anim_head_idle", *body);
        return;
    }
    if (mSeedType == COB_CANNON)
    {
        mState = PLANT_STATE_COB_UNARMED;
        mStateCountdown = kCobUnarmedTime;
        PlayClip(body, "anim_unarmed_idle", LOOP_REPEAT, kIdleBlend, DefinitionRate(*body));
        return;
    }
    PlayIdle(DefinitionRate(*body));
}

// The target aims lobbed shots and gives the cattail's spike its quarry; it may be null, and other
// types ignore it. The row is the one the projectile belongs to, which for the threepeater can
// differ from mRow.
void Plant::LaunchProjectile(Zombie* target, int32_t row, int32_t shotKind)
{
    if (mBoard == nullptr)
        return;
    BoardHost& host = mBoard->mHost;
    // These two hurt zombies directly and make no projectile; the gloom-shroom comes here once per
    // pulse.
    if (mSeedType == FUME_SHROOM || mSeedType == GLOOM_SHROOM)
    {
        HurtZombiesInRange(DAMAGE_SPLASH);
        if (mSeedType == FUME_SHROOM)
            host.PlaySoundEffect(SFX_FUME);
        return;
    }
    if (mSeedType == STARFRUIT)
    {
        host.PlaySoundEffect(SFX_THROW);
        // Two of the five stars fly forward at 30 degrees to the row, about 2.88 across and 1.67
        // up or down, so that they are as fast as the straight ones at 3.33.
        const float side = kStarSpeed * std::cos(std::numbers::pi_v<float> / 6.0f);
        const float rise = kStarSpeed * std::sin(std::numbers::pi_v<float> / 6.0f);
        const float velocities[][2] = {{-kStarSpeed, 0.0f}, {0.0f, kStarSpeed}, {0.0f, -kStarSpeed},
                                        {side, rise},        {side, -rise}};
        for (const auto& velocity : velocities)
        {
            Projectile* star = mBoard->AddProjectile(mX + 25, mY + 25, mRenderOrder - 1, mRow, PROJECTILE_STAR);
            // A star the pool refuses is lost, but the others are still tried.
            if (star == nullptr)
                continue;
            star->mDamageFlags = int32_t(TARGETFLAG_GROUND);
            star->mMotion = PROJECTILE_MOTION_FREE;
            star->mVelX = velocity[0];
            star->mVelY = velocity[1];
        }
        return;
    }

    const int32_t type = ProjectileTypeOf(mSeedType, shotKind);
    host.PlaySoundEffect(SFX_THROW);
    if (mSeedType == SNOW_PEA || mSeedType == WINTER_MELON)
        host.PlaySoundEffect(SFX_SNOW_PEA_SPARKLES);
    if (mSeedType == PUFF_SHROOM || mSeedType == SCAREDY_SHROOM || mSeedType == SEA_SHROOM)
        host.PlaySoundEffect(SFX_PUFF);

    float hx = 0.0f;
    float hy = 0.0f;
    GetHeadTrackPos(hx, hy);
    float sx = 0.0f;
    float sy = 0.0f;
    ShotStart(mSeedType, shotKind, hx, hy, sx, sy);
    const int32_t startX = mX + int32_t(sx);
    int32_t startY = mY + int32_t(sy);
    if (FindFlowerPotAt(mBoard, mColumn, mRow) != nullptr)
        startY -= 5;
    const int32_t muzzleOrder = mRow * 10000 + kMuzzleRenderBase;
    if (mSeedType == SNOW_PEA)
        CreateParticleSystem(PARTICLE_SNOW_PEA_PUFF, float(startX + 8), float(startY + 13), muzzleOrder);
    else if (mSeedType == PUFF_SHROOM)
        CreateParticleSystem(PARTICLE_PUFF_SHROOM_MUZZLE, float(startX + 18), float(startY + 13), muzzleOrder);
    else if (mSeedType == SCAREDY_SHROOM)
        CreateParticleSystem(PARTICLE_PUFF_SHROOM_MUZZLE, float(startX + 27), float(startY + 13), muzzleOrder);

    // A full pool refuses the shot; it is lost.
    Projectile* projectile = mBoard->AddProjectile(startX, startY, mRenderOrder - 1, row, type);
    if (projectile == nullptr)
        return;
    Projectile& p = *projectile;
    p.mDamageFlags = int32_t(GetTargetFlags(shotKind));

    if (IsPult(mSeedType))
    {
        // With no target the lob is aimed at x 700: from x 100 that is 600 / 120 = 5 per update.
        float velX = (700.0f - float(startX)) / kLobUpdates;
        float rise = 0.0f;
        if (target != nullptr)
        {
            float lead = target->GetTargetLeadX(50.0f);
            if (target->mPhase == PHASE_DOLPHIN_RIDING || (target->mZombieType == POGO_ZOMBIE && target->mHasObject))
                lead -= 60.0f;
            if (target->mPhase == PHASE_SNORKEL_SWIMMING)
                lead -= 40.0f;
            // A lead of 400 from x 100 leaves 270, or 2.25 per update. The floor of 40 keeps the
            // shot moving forward when the zombie is very near or already behind the muzzle.
            velX = std::max(40.0f, lead - float(startX) - 30.0f) / kLobUpdates;
            const int32_t top =
                target->mZombieType == BOSS ? mBoard->GridToPixelY(8, row) : target->GetHitRect().y;
            rise = float(top - startY);
        }
        p.mMotion = PROJECTILE_MOTION_LOBBED;
        p.mVelX = velX;
        p.mVelY = 0.0f;
        // The upward start of 7 makes 840 over 120 updates, and gravity takes back about 0.115 *
        // 120 * 120 / 2 = 828. The lob is therefore near the target's height when velX has covered
        // the distance.
        p.mVelZ = rise / kLobUpdates - 7.0f;
        p.mAccZ = kLobGravity;
        return;
    }
    switch (mSeedType)
    {
    case THREEPEATER:
        if (row != mRow)
        {
            const bool up = row < mRow;
            p.mMotion = PROJECTILE_MOTION_SIDEWAYS;
            p.mVelY = up ? -3.0f : 3.0f;
            // The projectile belongs to the neighbouring row but leaves from this one, so its
            // shadow is moved 80 back towards the plant's row.
            p.mShadowY += up ? 80.0f : -80.0f;
        }
        break;
    case PUFF_SHROOM:
    case SEA_SHROOM:
        p.mMotion = PROJECTILE_MOTION_SHORT_RANGE;
        break;
    case SPLIT_PEA:
        if (shotKind == 1)
            p.mMotion = PROJECTILE_MOTION_BACKWARDS;
        break;
    case REPEATER_LEFT:
        p.mMotion = PROJECTILE_MOTION_BACKWARDS;
        break;
    case CATTAIL:
        p.mMotion = PROJECTILE_MOTION_HOMING;
        p.mVelX = 2.0f;
        // Kept as an id, not a pointer, because the zombie may be gone before the spike arrives; 0
        // means no target.
        p.mTargetZombieId = target != nullptr ? mBoard->mZombies.IdOf(target) : 0;
        break;
    case COB_CANNON:
        p.mMotion = PROJECTILE_MOTION_LOBBED;
        // The cob leaves almost straight up at a steady 8, with no gravity. Where it is to land
        // travels with it in the two target fields.
        p.mVelX = 0.001f;
        p.mVelY = 0.0f;
        p.mAccZ = 0.0f;
        p.mVelZ = -8.0f;
        p.mDamageFlags = int32_t(GetTargetFlags(0));
        p.mCobTargetX = float(mTargetX - 40);
        // The lookup uses an x of at least 80 and the row is at least 0. A target at x 60 is
        // looked up at 80, while mCobTargetX becomes 20.
        p.mCobTargetRow = std::max(0, mBoard->PixelToGridY(std::max(80, mTargetX), mTargetY));
        break;
    default:
        break;
    }
}
