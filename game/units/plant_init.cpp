/*
 * Brings a plant record to its starting state and answers basic questions about where the plant
 * stands and how it is layered. PlantInitialize works from general to particular: common defaults,
 * then the body animation, then the type's row in kPlantKindSetups, then a switch for what a row
 * cannot express. Later steps overwrite earlier ones, so their order decides the result.
 * Animations are kept as ids and looked up again when needed, and each step copes with a missing
 * one, since a plant may be made without effects. The small queries also serve display plants,
 * which have no board.
 */
#include "effects/core/effect_lookup.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/units/plant.h"
#include "game/units/plant_internal.h"
#include "game/units/plant_kind_setup.h"

namespace
{
constexpr int32_t kDefaultHealth = 300;
constexpr int32_t kPotatoArmingTime = 1500;
constexpr int32_t kPlantedCountdown = 100;
constexpr int32_t kLanternShineOrder = 500001;
constexpr int32_t kBowlingRenderBase = 305000;
constexpr int32_t kRenderBase = 302000;
constexpr Tavo::Color kExplodeONutColor{255, 64, 64, 255};

// A pea head of the same type on the body's stem (or its idle track when it has no stem).
Reanimation* AttachHead(Reanimation* body, int32_t renderOrder, const char* clip, const char* track)
{
    EffectSystem* effects = g_effectSystem;
    if (body == nullptr || effects == nullptr || !effects->mReanimationHolder)
        return nullptr;
    Reanimation* head = AllocReanimation(effects->mReanimationHolder.get(), 0.0f, 0.0f, renderOrder,
                                         ReanimType(body->mReanimationType));
    if (head == nullptr)
        return nullptr;
    head->mLoopType = LOOP_REPEAT;
    // The rate is copied once, so the body must have its final rate before a head is attached;
    // PlantInitialize applies the row's rate ahead of its switch for this.
    head->mAnimRate = body->mAnimRate;
    if (head->HasTrack(clip))
        head->PlayAnimRange(clip);
    AttachReanimToTrack(head, body, track);
    return head;
}
} // namespace

// False when there is no host or no current board.
bool AppIsWallnutBowlingLevel()
{
    const Board* board = gBoardHost != nullptr ? gBoardHost->GetCurrentBoard() : nullptr;
    return board != nullptr && IsWallnutBowlingLevel(board->Mode(), board->mLevel);
}

// Falls back to adventure mode when no host exists.
GameMode AppGameMode()
{
    return gBoardHost != nullptr ? gBoardHost->GetGameMode() : GAMEMODE_ADVENTURE;
}

Reanimation* Plant::BodyReanim() const
{
    return FindLivePlantReanimation(mBodyReanimId);
}

// The plant's own board decides; the application's mode is asked only when the plant has none.
GameMode Plant::CurrentMode() const
{
    return mBoard != nullptr ? mBoard->Mode() : AppGameMode();
}

// Plants in the Zen Garden and the Tree of Wisdom stand on a board but are not in play, so
// PlantInitialize gives them the display variant of its type-specific steps.
bool Plant::IsInPlay() const
{
    const GameMode mode = CurrentMode();
    return mOnBoard && mode != GAMEMODE_ZEN_GARDEN && mode != GAMEMODE_TREE_OF_WISDOM;
}

bool Plant::IsOnWallnutBowlingLevel() const
{
    // A display plant (the almanac's) stands on no board, whatever level lies paused below it.
    return mOnBoard && AppIsWallnutBowlingLevel();
}

bool Plant::NotOnGround() const
{
    // A squash counts as off the ground from the moment it aims, before it has fallen on anything.
    if (mSeedType == SQUASH &&
        (mState == PLANT_STATE_SQUASH_AIM || mState == PLANT_STATE_SQUASH_FALL || mState == PLANT_STATE_SQUASH_DONE))
        return true;
    return mSquished || IsCarriedOff() || mDead;
}

// An imitater that has not changed yet answers with the type it will copy, so it is layered like
// that plant.
int32_t Plant::ShownType() const
{
    return mSeedType == IMITATER && mImitaterType != SEED_NONE ? mImitaterType : mSeedType;
}

void Plant::ShowTracks(Reanimation* reanim, const char* prefix, bool shown)
{
    if (reanim != nullptr)
        SetTrackRenderGroupByPrefix(*reanim, prefix, shown ? kPlantRenderGroupNormal : kPlantRenderGroupHidden);
}

void Plant::SetupReanimLayers(Reanimation* reanim, int32_t seedType)
{
    if (reanim == nullptr)
        return;
    if (seedType == KERNEL_PULT)
        ShowTracks(reanim, "Cornpult_butter", false);
}

// A higher row always outweighs the layer, and within a row a plant further left gets the higher
// order. An ordinary plant in row 2 at mX 200 gets 20000 + 5 + 302000 - 200 + 800 = 322605; a
// pumpkin at the same place gets 322610, five more for its extra layer. On a bowling level the
// type is ignored and layer 1 applies to all.
int32_t Plant::CalcRenderOrder() const
{
    int32_t layer = 1;
    int32_t base = kRenderBase;
    if (IsOnWallnutBowlingLevel())
        base = kBowlingRenderBase;
    else
    {
        switch (ShownType())
        {
        case FLOWER_POT:
            layer = 0;
            break;
        case LILY_PAD:
            layer = CurrentMode() == GAMEMODE_ZEN_GARDEN ? 1 : 0;
            break;
        case PUMPKIN:
            layer = 2;
            break;
        case COFFEE_BEAN:
            layer = 3;
            break;
        default:
            break;
        }
    }
    return mRow * 10000 + 5 * layer + base - mX + 800;
}

// mBoard and mOnBoard must be set before the call: they are read here but not assigned, and they
// decide position, mode and whether the plant is in play.
void Plant::PlantInitialize(int32_t column, int32_t row, int32_t seedType, int32_t imitaterType)
{
    const PlantDefinition* definition = FindPlantDefinition(seedType);
    if (definition == nullptr)
    {
        // Callers pass only plant rows; a record without a type would crash every later lookup.
        mSeedType = seedType;
        mDead = true;
        return;
    }
    mSeedType = seedType;
    mColumn = column;
    mRow = row;
    // Without a board mX and mY keep what the caller gave them.
    if (mBoard != nullptr)
    {
        mX = mBoard->GridToPixelX(column, row);
        mY = mBoard->GridToPixelY(column, row);
    }
    mAnimCountingUp = true;
    mAnimCounter = 0;
    mAnimFrame = 0;
    mFrameLength = 12 + int32_t(gRandom.NextRange(7));
    mFrameCount = 5;
    mState = PLANT_STATE_IDLE;
    mTargetX = -1;
    mTargetY = -1;
    mStartRow = row;
    mImitaterType = imitaterType;
    mDead = false;
    mSquished = false;
    mHealth = kDefaultHealth;
    mRemovalCountdown = 200;
    mSpecialCountdown = 0;
    mStateCountdown = 0;
    mShootCountdown = 0;
    mParticleId = 0;
    mBodyReanimId = 0;
    mHeadReanimId = 0;
    mHeadReanimId2 = 0;
    mHeadReanimId3 = 0;
    mBlinkReanimId = 0;
    mLightReanimId = 0;
    mSleepReanimId = 0;
    mBlinkCountdown = 0;
    mEatenCountdown = 0;
    mFlashCountdown = 0;
    mHintCountdown = 0;
    mWidth = 80;
    mHeight = 80;
    for (MagnetItem& item : mMagnetItems)
        item = MagnetItem{};
    mAsleep = false;
    mWakeCountdown = 0;
    mBungeeState = 0;
    mPottedPlantIndex = -1;
    mShakeOffsetX = 0.0f;
    mShakeOffsetY = 0.0f;
    mLaunchRate = definition->mLaunchRate;
    mSubclass = definition->mSubClass;
    // Has to follow the assignments of position, row, seed type and imitater type, which
    // CalcRenderOrder reads. The animations and effects made below take their order from it.
    mRenderOrder = CalcRenderOrder();

    const bool inPlay = IsInPlay();
    const bool bowling = IsOnWallnutBowlingLevel();
    EffectSystem* effects = g_effectSystem;
    Reanimation* body = nullptr;
    if (effects != nullptr && effects->mReanimationHolder)
        body = AllocReanimation(effects->mReanimationHolder.get(), 0.0f,
                                PlantDrawHeightOffset(mBoard, this, seedType, column, row), mRenderOrder + 1,
                                ReanimType(definition->mReanimType));
    // The draws come whether or not an animation could be made, so the generator's sequence does
    // not depend on the effect pools.
    float rate = 10.0f + RandomFloat(5.0f);
    if (body != nullptr)
    {
        mBodyReanimId = IdOfReanimation(body);
        body->mLoopType = LOOP_REPEAT;
        body->mAnimRate = rate;
        body->mManualUpdate = true;
        if (body->HasTrack("anim_idle"))
            body->PlayAnimRange("anim_idle");
    }
    // A missing body is treated as if it had the ground track, so the bowling draws are still
    // taken. Types other than these nuts keep the rate drawn above.
    if (bowling && (body == nullptr || body->HasTrack("_ground")))
    {
        if (seedType == WALL_NUT || seedType == EXPLODE_O_NUT)
            rate = 12.0f + RandomFloat(6.0f);
        else if (seedType == GIANT_WALLNUT)
            rate = 6.0f + RandomFloat(4.0f);
        if (body != nullptr)
        {
            body->PlayAnimRange("_ground");
            body->mAnimRate = rate;
        }
    }
    SetupReanimLayers(body, seedType);
    mBlinkCountdown = 400 + int32_t(gRandom.NextRange(400));

    // Comes before the switch because the sun-shroom case picks its clip by mAsleep. A plant
    // without a board is not put to sleep here.
    if (IsNocturnal(seedType) && mBoard != nullptr && !IsNightBackground(mBoard->mBackground))
        SetSleeping(true);

    // Spreads the first launch so that plants set down together do not act in step. A sun producer
    // with a rate of 2500 draws below 2500 / 2 - 299 = 951 and so waits 300 to 1250 updates; its
    // rate must be at least 600, as the range is unsigned and has to stay above zero. Other types
    // wait from 0 up to the full rate.
    if (mLaunchRate < 1)
        mLaunchCountdown = 0;
    else if (seedType == SUNFLOWER || seedType == SUN_SHROOM || seedType == TWIN_SUNFLOWER)
        mLaunchCountdown = 300 + int32_t(gRandom.NextRange(uint32_t(mLaunchRate / 2 - 299)));
    else
        mLaunchCountdown = int32_t(gRandom.NextRange(uint32_t(mLaunchRate + 1)));

    const auto sound = [this](int32_t kind) {
        if (mBoard != nullptr)
            mBoard->mHost.PlaySoundEffect(kind);
    };
    const auto setBodyRate = [&](float bodyRate) {
        if (body != nullptr)
            body->mAnimRate = bodyRate;
    };
    // A clip the body lacks is skipped and the current one goes on playing.
    const auto playBody = [&](const char* clip, int32_t mode, float bodyRate) {
        if (body != nullptr && body->HasTrack(clip))
            body->PlayAnim(clip, mode, 0, bodyRate);
    };

    // Indexed without a bounds check, relying on the definition lookup above to have turned away
    // values that are no plant type. The static_assert beside the table keeps each row at its
    // type's index.
    const PlantKindSetup& setup = kPlantKindSetups[size_t(seedType)];
    // The row replaces the defaults set earlier, including the state and both countdowns, so
    // in-play values must be set after this point.
    mHealth = setup.mHealth;
    mWidth = setup.mWidth;
    mState = setup.mState;
    mStateCountdown = setup.mStateCountdown;
    mSpecialCountdown = setup.mSpecialCountdown;
    // The nut rows give no rate, so the bowling rates chosen above survive. The random part is
    // drawn even when there is no body to receive it.
    if (setup.mBodyRate > 0.0f)
        setBodyRate(setup.mBodyRate + (setup.mBodyRateRange > 0.0f ? RandomFloat(setup.mBodyRateRange) : 0.0f));
    // Replaces the common blink draw for the nuts, giving 1000 to 1999 instead of 400 to 799; the
    // earlier draw has still been used up.
    if (setup.mBlinkRange > 0)
        mBlinkCountdown = setup.mBlink + int32_t(gRandom.NextRange(uint32_t(setup.mBlinkRange)));
    if (setup.mKeepTracksShown && body != nullptr)
        body->KeepTrackShownUntilHidden(nullptr);

    // What the row cannot hold: heads, what only a plant in play does, effects and sounds.
    switch (seedType)
    {
    case PEASHOOTER:
    case SNOW_PEA:
    case REPEATER:
    case GATLING_PEA:
    case REPEATER_LEFT:
        if (body != nullptr)
        {
            const char* track = body->HasTrack("anim_stem") ? "anim_stem" : "anim_idle";
            mHeadReanimId = IdOfReanimation(AttachHead(body, mRenderOrder + 2, "anim_head_idle", track));
        }
        break;
    case THREEPEATER:
        if (body != nullptr)
        {
            mHeadReanimId = IdOfReanimation(AttachHead(body, mRenderOrder + 2, "anim_head_idle1", "anim_head1"));
            mHeadReanimId2 = IdOfReanimation(AttachHead(body, mRenderOrder + 2, "anim_head_idle2", "anim_head2"));
            mHeadReanimId3 = IdOfReanimation(AttachHead(body, mRenderOrder + 2, "anim_head_idle3", "anim_head3"));
        }
        break;
    case SPLIT_PEA:
        if (body != nullptr)
        {
            mHeadReanimId = IdOfReanimation(AttachHead(body, mRenderOrder + 2, "anim_head_idle", "anim_idle"));
            mHeadReanimId2 = IdOfReanimation(AttachHead(body, mRenderOrder + 2, "anim_splitpea_idle", "anim_idle"));
        }
        break;
    case CHERRY_BOMB:
    case JALAPENO:
        // On display the fuse is not started and the countdown stays at the row's 0.
        if (inPlay)
        {
            mSpecialCountdown = 100;
            playBody("anim_explode", LOOP_ONCE_THEN_HOLD, 0.0f);
            sound(kSfxReverseExplosion);
        }
        break;
    case EXPLODE_O_NUT:
        if (body != nullptr)
            body->mColorOverride = kExplodeONutColor;
        break;
    case PUMPKIN:
        if (body != nullptr && body->HasTrack("Pumpkin_back"))
            body->SetTrackRenderGroup("Pumpkin_back", kPlantRenderGroupPumpkinBack);
        break;
    case POTATO_MINE:
        // In play the mine starts unarmed with its glow hidden and has to wait; on display it is
        // shown armed at once.
        if (inPlay)
        {
            if (body != nullptr && body->HasTrack("anim_glow"))
                body->SetTrackRenderGroup("anim_glow", kPlantRenderGroupHidden);
            mStateCountdown = kPotatoArmingTime;
        }
        else
        {
            playBody("anim_armed", LOOP_REPEAT, 0.0f);
            mState = PLANT_STATE_POTATO_ARMED;
        }
        break;
    case PUFF_SHROOM:
    case SEA_SHROOM:
        if (inPlay)
        {
            // Shifts the plant by -5 to 4 px across and -3 to 2 px down so that neighbours do not
            // line up. mRenderOrder was computed before this and still reflects the unshifted
            // cell.
            mX += int32_t(gRandom.NextRange(10)) - 5;
            mY += int32_t(gRandom.NextRange(6)) - 3;
        }
        break;
    case SUN_SHROOM:
        if (body != nullptr)
            body->mFrameBasePose = 6;
        if (inPlay)
        {
            mX += int32_t(gRandom.NextRange(10)) - 5;
            mY += int32_t(gRandom.NextRange(10)) - 5;
        }
        else
            playBody(mAsleep ? "anim_bigsleep" : "anim_bigidle", LOOP_REPEAT, 0.0f);
        break;
    case GRAVE_BUSTER:
        if (inPlay)
        {
            playBody("anim_land", LOOP_ONCE_THEN_HOLD, 0.0f);
            mState = PLANT_STATE_GRAVE_BUSTER_LAND;
            sound(kSfxGraveBusterChomp);
        }
        break;
    case LILY_PAD:
    case FLOWER_POT:
        if (inPlay)
        {
            mState = seedType == LILY_PAD ? PLANT_STATE_LILY_PAD_PLANTED : PLANT_STATE_POT_PLANTED;
            mStateCountdown = kPlantedCountdown;
        }
        break;
    case PLANTERN:
        // Tests the mode rather than inPlay, so a lantern on display without a board shines too,
        // while one in the Zen Garden does not.
        if (mBoard == nullptr || CurrentMode() != GAMEMODE_ZEN_GARDEN)
            SetParticleEffect(mX + 40, mY + 40, kLanternShineOrder, PARTICLE_LANTERN_SHINE);
        if (inPlay && mBoard != nullptr)
            mBoard->mHost.PlaySample(int(SOUND_PLANTERN));
        break;
    case BLOVER:
        if (inPlay)
            playBody("anim_blow", LOOP_ONCE_THEN_HOLD, 20.0f);
        else
            playBody("anim_idle", LOOP_REPEAT, 10.0f);
        break;
    case COB_CANNON:
        if (inPlay)
        {
            mState = PLANT_STATE_COB_UNARMED;
            mStateCountdown = 500;
            playBody("anim_unarmed_idle", LOOP_REPEAT, 0.0f);
        }
        break;
    default:
        break;
    }

    // Doubles the row's health, so a wall-nut goes from 4000 to 8000. The maximum is recorded
    // afterwards and therefore includes the doubling.
    if (CurrentMode() == GAMEMODE_BIG_TIME && GrowsOnBigTime(seedType))
        mHealth *= 2;
    mMaxHealth = mHealth;

    // A pot stops moving once something is planted in it. Pots themselves are left out, as the
    // lookup could otherwise find the very pot being made and freeze it.
    if (seedType != FLOWER_POT && mBoard != nullptr)
    {
        if (Plant* pot = FindFlowerPotAt(mBoard, column, row))
        {
            if (Reanimation* potBody = pot->BodyReanim())
                potBody->mAnimRate = 0.0f;
        }
    }
}
