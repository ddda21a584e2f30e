/*
 * Keeps a plant's picture in step with its state: damage pictures, blinks, shaking, tint, and the
 * offset and scale of its body animation. UpdateAppearance runs the countdowns, swaps damage
 * pictures and starts or ends blinks. UpdateReanim reads the shake and countdowns, has
 * UpdateBodyColors choose the tint, and writes the final placement into the body's overlay matrix.
 * A blink is a second animation laid over the face while the body's own eyes are hidden, so each
 * start must be matched by a stop that shows the eyes again.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/core/attachment.h"
#include "effects/core/curves.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/log.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/resource_globals.h"
#include "game/units/plant.h"
#include "game/units/plant_internal.h"
#include "game/player/player_profile.h"

namespace
{
constexpr int32_t kCursorGlove = 3;
constexpr int32_t kPulsePeriod = 90;
constexpr int32_t kWakeBounceTime = 70;
constexpr int32_t kGraveBusterEatTime = 400;
constexpr float kBlinkRate = 15.0f;
constexpr Tavo::Color kWhite{255, 255, 255, 255};
constexpr Tavo::Color kGloveGrey{128, 128, 128, 255};
constexpr Tavo::Color kExplodeONutColor{255, 64, 64, 255};

// Null has two meanings here: the track is missing, or it has no override and shows its own
// picture.
Tavo::Image* TrackImage(const Reanimation& body, const char* track)
{
    if (!body.HasTrack(track) || body.mTrackInstances == nullptr)
        return nullptr;
    return body.mTrackInstances[body.TrackIndexByName(track)].mImageOverride;
}

// Sets the track's image (null: its own) and tells whether it changed.
bool SetTrackLook(Reanimation& body, const char* track, Tavo::Image* image)
{
    // A missing track counts as unchanged, so callers that tie a one-time effect to the result do
    // not fire it on every update.
    if (!body.HasTrack(track) || TrackImage(body, track) == image)
        return false;
    body.SetTrackImage(track, image);
    return true;
}

// The look of a three-stage damage: below a third, below two thirds, otherwise the track's own.
Tavo::Image* DamageLook(int32_t health, int32_t maxHealth, Tavo::Image* third, Tavo::Image* twoThirds)
{
    // Integer thresholds: with a maximum of 4000, health 1332 gives the last look, 1333 to 2665
    // the middle one, and 2666 or more gives null. A healed plant therefore gets its undamaged
    // picture back.
    if (health < maxHealth / 3)
        return third;
    if (health < maxHealth * 2 / 3)
        return twoThirds;
    return nullptr;
}

// Makes another animation of the body's own type, so the blink clips can be looked up on the body
// before this is called. Null when there is no effect system or holder to allocate from.
Reanimation* NewBlink(const Reanimation& body, int32_t renderOrder)
{
    EffectSystem* effects = g_effectSystem;
    if (effects == nullptr || !effects->mReanimationHolder)
        return nullptr;
    return AllocReanimation(effects->mReanimationHolder.get(), 0.0f, 0.0f, renderOrder,
                            ReanimType(body.mReanimationType));
}
} // namespace

void Plant::UpdateAppearance()
{
    // A new horizontal and vertical shake of up to 1 px each way is drawn on every update;
    // UpdateReanim starts its x offset from the horizontal one.
    if ((mSeedType == CHERRY_BOMB || mSeedType == JALAPENO) && CurrentMode() != GAMEMODE_ZEN_GARDEN)
    {
        mShakeOffsetX = RandomFloat(2.0f) - 1.0f;
        mShakeOffsetY = RandomFloat(2.0f) - 1.0f;
    }
    if (mEatenCountdown > 0)
        --mEatenCountdown;
    if (mFlashCountdown > 0)
        --mFlashCountdown;
    if (mHintCountdown > 0)
        --mHintCountdown;
    // A squished plant stays on frame 0. The return comes after the countdowns, so those still run
    // out, but damage looks, blinks and frame stepping stop.
    if (mSquished)
    {
        mAnimFrame = 0;
        return;
    }

    if (Reanimation* body = BodyReanim())
    {
        if (mSeedType == WALL_NUT || mSeedType == TALL_NUT)
            UpdateNutDamage();
        else if (mSeedType == PUMPKIN)
            SetTrackLook(*body, "Pumpkin_front",
                         DamageLook(mHealth, mMaxHealth, IMAGE_REANIM_PUMPKIN_DAMAGE3, IMAGE_REANIM_PUMPKIN_DAMAGE1));
        else if (mSeedType == GARLIC)
        {
            Tavo::Image* look = DamageLook(mHealth, mMaxHealth, IMAGE_REANIM_GARLIC_BODY3, IMAGE_REANIM_GARLIC_BODY2);
            // The stem is hidden only on the update that swaps in the worst picture. The null test
            // matters because an unloaded picture is null too and would otherwise equal the look
            // of a healthy plant.
            if (SetTrackLook(*body, "anim_face", look) && look != nullptr && look == IMAGE_REANIM_GARLIC_BODY3)
                ShowTracks(body, "Garlic_stem", false);
        }
    }

    // A blink ends once its clip has looped or its animation is gone; either way StopBlink has to
    // run to bring the eyes back.
    if (mBlinkReanimId != 0)
    {
        const Reanimation* blink = FindLivePlantReanimation(mBlinkReanimId);
        if (blink == nullptr || blink->mLoopCount > 0)
            StopBlink();
    }
    // Sleeping plants keep their countdown where it is. At zero this branch is no longer entered,
    // so blinking goes on only because StartBlink reloads the countdown.
    if (!mAsleep && mBlinkCountdown > 0)
    {
        --mBlinkCountdown;
        if (mBlinkCountdown == 0)
            StartBlink();
    }

    // The counter swings back and forth. With 4 frames of 10 updates it climbs to 39, drops to 29
    // and counts down to 0, then jumps to 10 and climbs again. Jumping by one frame length keeps
    // the end frames from showing for twice as long as the others.
    const int32_t last = mFrameLength * mFrameCount - 1;
    if (mAnimCountingUp)
    {
        if (mAnimCounter < last)
            ++mAnimCounter;
        else
        {
            mAnimCountingUp = false;
            mAnimCounter -= mFrameLength;
        }
    }
    else if (mAnimCounter > 0)
        --mAnimCounter;
    else
    {
        mAnimCountingUp = true;
        mAnimCounter += mFrameLength;
    }
    mAnimFrame = mFrameLength > 0 ? mAnimCounter / mFrameLength : 0;
}

// Wall-nuts carry their damage on the face track and tall-nuts on the idle track. Besides the
// picture, this sets the speed of the body while it is being eaten.
void Plant::UpdateNutDamage()
{
    Reanimation* body = BodyReanim();
    if (body == nullptr)
        return;
    const bool wallnut = mSeedType == WALL_NUT;
    Tavo::Image* look = wallnut ? DamageLook(mHealth, mMaxHealth, IMAGE_REANIM_WALLNUT_CRACKED2,
                                             IMAGE_REANIM_WALLNUT_CRACKED1)
                                : DamageLook(mHealth, mMaxHealth, IMAGE_REANIM_TALLNUT_CRACKED2,
                                             IMAGE_REANIM_TALLNUT_CRACKED1);
    // Chips fly only when a cracked picture has just been put on, not while it stays and not when
    // healing returns the nut to its own picture.
    if (SetTrackLook(*body, wallnut ? "anim_face" : "anim_idle", look) && look != nullptr)
    {
        const int32_t chipY = wallnut ? mY + 10 : mY - 22;
        CreateParticleSystem(PARTICLE_WALLNUT_EAT_LARGE, float(mX + 40), float(chipY), mRenderOrder + 4);
    }
    // Being eaten nearly freezes the nut at rate 0.1. A rate below 1 later marks it as still
    // slowed, so the new random rate of 10 to 15 is drawn once and not on every update. A nut
    // being carried off keeps its slow rate.
    if (IsInPlay() && !IsIZombieMode(CurrentMode()) && mEatenCountdown > 0)
        body->mAnimRate = 0.1f;
    else if (body->mAnimRate < 1.0f && !IsCarriedOff())
        body->mAnimRate = 10.0f + RandomFloat(5.0f);
}

void Plant::StartBlink()
{
    // Reloaded before any of the early returns: a plant that may not blink now tries again later,
    // after 1000 to 1999 updates for nuts and 400 to 799 for others.
    mBlinkCountdown = IsNutType(mSeedType) ? 1000 + int32_t(gRandom.NextRange(1000))
                                           : 400 + int32_t(gRandom.NextRange(400));
    if (NotOnGround() || mShootCountdown > 0)
        return;
    if (mSeedType == POTATO_MINE && mState != PLANT_STATE_POTATO_ARMED)
        return;
    // The cactus test is a range, so it relies on the states from rising to lowering being
    // declared next to each other.
    if (mState == PLANT_STATE_MAGNET_PULLING || mState == PLANT_STATE_MAGNET_RECHARGING ||
        (mState >= PLANT_STATE_CACTUS_RISING && mState <= PLANT_STATE_CACTUS_LOWERING))
        return;
    Reanimation* body = BodyReanim();
    if (body == nullptr)
        return;
    // The worst damage picture gets no blink over it. Without the null test, an unloaded picture
    // would match a track that has no override and stop healthy plants from blinking.
    if (mSeedType == TALL_NUT && IMAGE_REANIM_TALLNUT_CRACKED2 != nullptr &&
        TrackImage(*body, "anim_idle") == IMAGE_REANIM_TALLNUT_CRACKED2)
        return;
    if (mSeedType == GARLIC && IMAGE_REANIM_GARLIC_BODY3 != nullptr &&
        TrackImage(*body, "anim_face") == IMAGE_REANIM_GARLIC_BODY3)
        return;
    // The old blink goes first, since its id is about to be overwritten and StopBlink could no
    // longer find it.
    StopBlink();
    Reanimation* blink = MakeBlinkAnim(body);
    if (blink == nullptr)
        return;
    mBlinkReanimId = IdOfReanimation(blink);
    // Done only after the blink exists; a failed blink must not leave the plant without eyes.
    ShowTracks(body, "anim_eye", false);
}

// Chooses a blink clip, the animation that holds the face and the track to hang the blink on, then
// checks all of them before allocating. Any failure returns null with nothing created.
Reanimation* Plant::MakeBlinkAnim(Reanimation* body)
{
    if (body == nullptr)
        return nullptr;
    const char* clip = "anim_blink";
    Reanimation* face = body;
    const char* faceTrack = "anim_face";
    bool headFace = false;
    switch (mSeedType)
    {
    case WALL_NUT:
    case TALL_NUT:
    case EXPLODE_O_NUT:
    case GIANT_WALLNUT:
    {
        // Of ten draws, 0 twitches, 1 to 6 blink twice and 7 to 9 blink three times. A nut without
        // the twitch clip blinks twice on 0 as well.
        const uint32_t draw = gRandom.NextRange(10);
        if (draw == 0 && body->HasTrack("anim_blink_twitch"))
            clip = "anim_blink_twitch";
        else
            clip = draw < 7 ? "anim_blink_twice" : "anim_blink_thrice";
        break;
    }
    case THREEPEATER:
    {
        static constexpr const char* kClips[] = {"anim_blink1", "anim_blink2", "anim_blink3"};
        static constexpr const char* kFaces[] = {"anim_face1", "anim_face2", "anim_face3"};
        // One draw indexes all three arrays, so clip, face track and head id must stay in the same
        // order.
        const uint32_t head = gRandom.NextRange(3);
        const uint32_t ids[] = {mHeadReanimId, mHeadReanimId2, mHeadReanimId3};
        clip = kClips[head];
        faceTrack = kFaces[head];
        face = FindLivePlantReanimation(ids[head]);
        headFace = true;
        break;
    }
    case SPLIT_PEA:
        if (gRandom.NextRange(2) == 0)
            face = FindLivePlantReanimation(mHeadReanimId);
        else
        {
            clip = "anim_blink2";
            faceTrack = "anim_face2";
            face = FindLivePlantReanimation(mHeadReanimId2);
        }
        headFace = true;
        break;
    case TWIN_SUNFLOWER:
        // Both faces sit on the one body, so only the clip and track change and no head is looked
        // up.
        if (gRandom.NextRange(2) == 0)
        {
            clip = "anim_blink2";
            faceTrack = "anim_face2";
        }
        break;
    case PEASHOOTER:
    case SNOW_PEA:
    case REPEATER:
    case GATLING_PEA:
    case REPEATER_LEFT:
        face = FindLivePlantReanimation(mHeadReanimId);
        headFace = true;
        break;
    default:
        break;
    }
    // Clips are found as tracks, and asking the body is enough because the blink is made from the
    // body's type.
    if (!body->HasTrack(clip))
        return nullptr;
    if (face == nullptr)
    {
        if (headFace)
            LogFormatted("Missing head anim");
        return nullptr;
    }
    if (!face->HasTrack(faceTrack))
    {
        faceTrack = "anim_idle";
        if (!face->HasTrack(faceTrack))
        {
            LogFormatted("Missing anim_idle for blink");
            return nullptr;
        }
    }
    Reanimation* blink = NewBlink(*body, mRenderOrder + 1);
    if (blink == nullptr)
        return nullptr;
    // The clip plays once and holds its last frame, which keeps the face covered until
    // UpdateAppearance sees the loop count rise and removes the blink.
    blink->PlayAnim(clip, LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, 0, kBlinkRate);
    blink->mColorOverride = body->mColorOverride;
    blink->mFilterEffect = body->mFilterEffect;
    AttachReanimToTrack(blink, face, faceTrack);
    return blink;
}

void Plant::StopBlink()
{
    if (mBlinkReanimId == 0)
        return;
    KillReanimationById(mBlinkReanimId);
    ShowTracks(BodyReanim(), "anim_eye", true);
}

namespace
{
// A garden plant's size by its growth stage: offsets and scale.
struct GardenSize
{
    float mX;
    float mY;
    float mScale;
};

// The offsets keep a shrunken plant centred and standing on the bottom of an 80 px spot: at half
// size it is 40 px wide, so it moves 20 px right and 40 px down. Stages other than 1 and 2 are
// full size.
GardenSize StageSize(int32_t stage)
{
    switch (stage)
    {
    case 1:
        return {20.0f, 40.0f, 0.5f};
    case 2:
        return {10.0f, 20.0f, 0.75f};
    default:
        return {0.0f, 0.0f, 1.0f};
    }
}

// After a growth the plant grows from its previous size over the 100 updates of its countdown.
GardenSize GardenSizeOf(int32_t stage, int32_t countdown)
{
    const GardenSize now = StageSize(stage);
    if (countdown <= 0)
        return now;
    // Only stage 3 grows from stage 2; stage 2 grows from stage 1. For stage 3 with 25 updates
    // left, t is 0.75, giving offsets 2.5 and 5 and scale 0.9375.
    const GardenSize before = stage == 3 ? StageSize(2) : StageSize(1);
    if (countdown >= 100)
        return before;
    const float t = float(100 - countdown) / 100.0f;
    return {before.mX + (now.mX - before.mX) * t, before.mY + (now.mY - before.mY) * t,
            before.mScale + (now.mScale - before.mScale) * t};
}

// Where a type's picture sits in its spot as it shrinks (C) and its own shift (D).
struct GardenSeat
{
    float mC;
    float mD;
};

GardenSeat GardenSeatOf(int32_t seedType)
{
    switch (seedType)
    {
    case PEASHOOTER:
    case SUNFLOWER:
    case SNOW_PEA:
    case REPEATER:
    case HYPNO_SHROOM:
    case THREEPEATER:
    case BLOVER:
    case MARIGOLD:
    case REPEATER_LEFT:
        return {10.0f, 0.0f};
    case POTATO_MINE:
        return {5.0f, 0.0f};
    case PUFF_SHROOM:
    case STARFRUIT:
        return {24.0f, 10.0f};
    case SUN_SHROOM:
        return {17.0f, 10.0f};
    case GRAVE_BUSTER:
        return {15.0f, 50.0f};
    case SCAREDY_SHROOM:
        return {5.0f, 5.0f};
    case LILY_PAD:
        return {30.0f, -10.0f};
    case TANGLE_KELP:
        return {20.0f, -18.0f};
    case SPIKEWEED:
        return {10.0f, -13.0f};
    case TORCHWOOD:
        return {3.0f, 0.0f};
    case SEA_SHROOM:
        return {15.0f, -20.0f};
    case PLANTERN:
        return {-1.0f, 0.0f};
    case PUMPKIN:
        return {20.0f, 0.0f};
    case CABBAGE_PULT:
    case MELON_PULT:
        return {10.0f, 3.0f};
    default:
        return {0.0f, 0.0f};
    }
}

// The garden record a board plant shows; null for any other plant.
const PottedPlant* GardenRecordOf(const Plant& plant)
{
    // A negative index marks a plant without a record. The upper bound is the smaller of the saved
    // count and the array's capacity, so a count that is too large cannot lead past the array.
    if (plant.mPottedPlantIndex < 0 || plant.mBoard == nullptr)
        return nullptr;
    const PlayerProfile* profile = plant.mBoard->mHost.GetProfile();
    if (profile == nullptr || plant.mPottedPlantIndex >= std::min(profile->mNumPottedPlants, PlayerProfile::kMaxPottedPlants))
        return nullptr;
    return &profile->mPottedPlants[plant.mPottedPlantIndex];
}
} // namespace

// Builds offset and scale step by step and stores them at the end. The order matters: mirroring
// and garden size use the scales reached so far.
void Plant::UpdateReanim()
{
    Reanimation* body = BodyReanim();
    if (body == nullptr)
        return;
    UpdateBodyColors();

    float offsetX = mShakeOffsetX;
    float offsetY = PlantDrawHeightOffset(mBoard, this, mSeedType, mColumn, mRow);
    float scale = 1.0f;
    if (CurrentMode() == GAMEMODE_BIG_TIME && GrowsOnBigTime(mSeedType))
    {
        offsetY -= 40.0f;
        offsetX -= 20.0f;
        scale = 1.5f;
    }
    // Offsets are added but the scale is assigned, so a type listed here takes its own size
    // instead of the Big Time one.
    switch (mSeedType)
    {
    case GIANT_WALLNUT:
        offsetY -= 64.0f;
        offsetX -= 76.0f;
        scale = 2.0f;
        break;
    case COFFEE_BEAN:
        offsetX += 12.0f;
        offsetY += 10.0f;
        scale = 0.8f;
        break;
    case POTATO_MINE:
        offsetX += 12.0f;
        offsetY += 12.0f;
        scale = 0.8f;
        break;
    default:
        break;
    }
    if (mSeedType == GRAVE_BUSTER && mState == PLANT_STATE_GRAVE_BUSTER_EAT)
    {
        // The grave buster sinks up to 30 px as it eats: with 100 of 400 updates left it is 22.5
        // px down. The clamp holds it in place if the countdown lies outside that range.
        const float t = std::clamp(float(kGraveBusterEatTime - mStateCountdown) / float(kGraveBusterEatTime), 0.0f, 1.0f);
        offsetY += 30.0f * t;
    }
    float scaleY = scale;
    if (mWakeCountdown > 0)
    {
        // The height dips to 0.8 in the first half of the bounce and stretches to 1.2 in the
        // second, easing at both ends. The offset balances this at the base: at 0.8 the plant
        // moves 16 px down. A countdown above 70 gives a negative t and no bounce yet.
        const float t = float(kWakeBounceTime - mWakeCountdown) / float(kWakeBounceTime);
        float bounce = 1.0f;
        if (t > 0.0f && t < 1.0f)
            bounce = 1.0f - 0.2f * std::sin(2.0f * std::numbers::pi_v<float> * (3.0f * t * t - 2.0f * t * t * t));
        offsetY += 80.0f - 80.0f * bounce;
        scaleY = bounce * scale;
    }
    body->Update();
    float scaleX = scale;
    // A negative scale flips the picture about its left edge, so it is first moved right by its
    // width to stay in its cell.
    if (mSeedType == REPEATER_LEFT)
    {
        offsetX += 80.0f * scale;
        scaleX = -scaleX;
    }
    if (const PottedPlant* potted = GardenRecordOf(*this))
    {
        const GardenSize size = GardenSizeOf(potted->mPlantAge, mStateCountdown);
        // Using the signed scale lets a second flip undo the first: a left-facing repeater goes
        // from 80 back to 0 and from -1 to 1.
        if (potted->mFacing == 1)
        {
            offsetX += 80.0f * scaleX;
            scaleX = -scaleX;
            if (mSeedType == POTATO_MINE)
                offsetX -= 6.0f;
        }
        const GardenSeat seat = GardenSeatOf(mSeedType);
        // The stage offset is applied before the stage scale and follows the sign of the flip.
        // Mirrored at half size, x becomes 80 - 20 = 60 and the picture runs from 60 back to 20,
        // still centred.
        offsetX += size.mX * scaleX;
        // The seat's mD is a fixed shift, while mC counts only by how far the final height is from
        // 1. A half-size puff-shroom gets 10 + 24 * (0.5 - 1) = -2 px on top of the stage's 40.
        offsetY += size.mY * scaleY + seat.mD + seat.mC * (scaleY * size.mScale - 1.0f);
        scaleX *= size.mScale;
        scaleY *= size.mScale;
    }
    Tavo::Matrix3& overlay = body->mOverlayMatrix;
    overlay.m[0][0] = scaleX;
    overlay.m[0][2] = offsetX;
    overlay.m[1][1] = scaleY;
    overlay.m[1][2] = offsetY;
}

// Picks one tint by priority, then one additive glow by priority, and passes them on at the end.
void Plant::UpdateBodyColors()
{
    Reanimation* body = BodyReanim();
    if (body == nullptr || mBoard == nullptr)
        return;
    Tavo::Color color = mSeedType == EXPLODE_O_NUT ? kExplodeONutColor : kWhite;
    const CursorObject& cursor = *mBoard->mCursorObject;
    // The glove greys by cell and not by plant, so everything sharing the held plant's column and
    // row turns grey, whatever its usual tint.
    const Plant* held = cursor.mCursorType == kCursorGlove ? mBoard->mPlants.Find(cursor.mGlovePlantId) : nullptr;
    if (held != nullptr && held->mColumn == mColumn && held->mRow == mRow)
        color = kGloveGrey;
    else
    {
        const int32_t cursorType = mBoard->GetSeedTypeInCursor();
        // The base pulses where the held upgrade may really go; a held cob cannon also lights the
        // kernel-pult that would be its right half.
        const bool upgradeHere =
            cursorType != SEED_NONE &&
            ((CanBeUpgradedTo(cursorType) && mBoard->CanPlantAt(mColumn, mRow, cursorType) == PLANT_OK) ||
             (cursorType == COB_CANNON && mSeedType == KERNEL_PULT &&
              mBoard->CanPlantAt(mColumn - 1, mRow, cursorType) == PLANT_OK));
        if (upgradeHere)
        {
            // Brightness falls from 255 at tick 0 to 55 at tick 45 and rises again. Multiplying
            // before dividing keeps the steps fine: tick 20 gives 25 * 200 / 45 + 55 = 166.
            const int32_t n = mBoard->mPlayTicks % kPulsePeriod;
            const int v = std::abs(n - kPulsePeriod / 2) * 200 / (kPulsePeriod / 2) + 55;
            color = Tavo::Color{v, v, v, 255};
        }
    }
    body->mColorOverride = color;

    const bool copied = mImitaterType == IMITATER;
    const int hintAlpha = mHintCountdown > 0 ? CurveAnimateInt(50, 0, mHintCountdown % 50, 1, 128, CURVE_BOUNCE) : 0;
    body->mEnableExtraAdditiveDraw = true;
    // Highlight wins over hint, and hint over the flash. The flash holds at its cap and then fades
    // by 3 per update: 25 updates left give 75. Imitated plants get weaker highlights and a lower
    // cap.
    if (mHighlighted)
        body->mExtraAdditiveColor = Tavo::Color{255, 255, 255, copied ? 92 : 196};
    else if (mHintCountdown > 0)
        body->mExtraAdditiveColor = Tavo::Color{255, 255, 255, hintAlpha};
    else if (mFlashCountdown >= 1)
        body->mExtraAdditiveColor = Tavo::Color{255, 255, 255, std::min(3 * mFlashCountdown, copied ? 128 : 255)};
    else
        body->mEnableExtraAdditiveDraw = false;
    body->mOverlayEnabled = mHintCountdown > 0;
    if (body->mOverlayEnabled)
        body->mOverlayColor = Tavo::Color{255, 255, 255, hintAlpha};
    // Has to follow all the colour changes above, or it would pass on the previous update's
    // values.
    body->PropagateColors();
}
