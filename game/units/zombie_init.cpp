/*
 * Builds a zombie from its kind and gives it its first look, position, health and speed.
 * ZombieInitialize sets common defaults and creates the body animation, then SetupKind applies the
 * kind's table row and the steps a row cannot express, and mode-specific changes come last. Later
 * steps overwrite earlier ones, so their order is part of the result. Random draws are spread
 * through the whole sequence, and moving one changes what the following ones yield. Zombies made
 * for display take separate branches, mostly to get an idle pose instead of an active phase.
 */
#include <cmath>
#include <iterator>

#include "effects/core/attachment.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/draw/draw_helpers.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_profile.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"
#include "game/units/zombie_kind_setup.h"

namespace
{
constexpr int32_t kMaxFlagSpacing = 10;
constexpr float kHeadAngle = 0.2f;

constexpr ReanimType kFlagPoleReanim = ReanimType(142);
constexpr ReanimType kPeashooterHeadReanim = ReanimType(4);
constexpr ReanimType kWallnutHeadReanim = ReanimType(5);
constexpr ReanimType kSquashHeadReanim = ReanimType(11);
constexpr ReanimType kTallnutHeadReanim = ReanimType(16);
constexpr ReanimType kJalapenoHeadReanim = ReanimType(33);
constexpr ReanimType kGatlingHeadReanim = ReanimType(80);

constexpr int32_t kAquariumBodyHealth = 200;
constexpr int32_t kAquariumBodyMaxHealth = 300;

// A head of a plant-headed zombie, or a carried item: a second animation on a body track, placed
// by the offset of its attachment entry.
Reanimation* AttachToBodyTrack(Reanimation* body, ReanimType type, const char* clip, float rate, const char* track,
                               const Tavo::Matrix3* offset)
{
    // Gives null when the body, the effect system or a free animation is missing, so callers test
    // the result before storing its id.
    EffectSystem* effects = g_effectSystem;
    if (body == nullptr || effects == nullptr || !effects->mReanimationHolder)
        return nullptr;
    Reanimation* child = AllocReanimation(effects->mReanimationHolder.get(), 0.0f, 0.0f, 0, type);
    if (child == nullptr)
        return nullptr;
    child->PlayAnim(clip, LOOP_REPEAT, 0, rate);
    AttachedEffect* entry = AttachReanimToTrack(child, body, track);
    // The offset is optional: the flag pole and the propeller pass none and sit where the
    // attachment puts them.
    if (entry != nullptr && offset != nullptr)
        entry->mOffset = *offset;
    return child;
}

// The plant heads of the zombie-side puzzles: kind, head animation, its clip, and where it sits.
struct PlantHead
{
    int32_t mZombieType;
    ReanimType mReanim;
    const char* mClip;
    const char* mTrack;
    float mX;
    float mY;
    float mScaleX;
    float mScaleY;
};

// clang-format off
constexpr PlantHead kPlantHeads[] = {
    {PEASHOOTER_ZOMBIE, kPeashooterHeadReanim, "anim_head_idle", "anim_head1", 65, -5, -1.0f, 1.0f},
    {GATLING_PEA_ZOMBIE, kGatlingHeadReanim, "anim_head_idle", "anim_head1", 65, -5, -1.0f, 1.0f},
    {SQUASH_ZOMBIE, kSquashHeadReanim, "anim_idle", "anim_head1", 55, -15, -0.75f, 0.75f},
    {WALL_NUT_ZOMBIE, kWallnutHeadReanim, "anim_idle", "Zombie_body", 50, 0, -0.8f, 0.8f},
    {JALAPENO_ZOMBIE, kJalapenoHeadReanim, "anim_idle", "Zombie_body", 55, -5, -1.0f, 1.0f},
    {TALL_NUT_ZOMBIE, kTallnutHeadReanim, "anim_idle", "Zombie_body", 37, 0, -0.8f, 0.8f},
};
// clang-format on

const PlantHead* FindPlantHead(int32_t type)
{
    // Kinds without a plant head give null, which AttachPlantHead takes as nothing to do.
    for (const PlantHead& head : kPlantHeads)
    {
        if (head.mZombieType == type)
            return &head;
    }
    return nullptr;
}
} // namespace

Reanimation* Zombie::BodyReanim() const
{
    // The body is kept as an id and looked up on each call. The result can be null, and callers
    // have to check it.
    return FindLiveReanimation(mBodyReanimId);
}

GameMode Zombie::CurrentMode() const
{
    // A zombie on a board follows that board. Without one the host decides, and without a host
    // Adventure is assumed.
    if (mBoard != nullptr)
        return mBoard->Mode();
    return gBoardHost != nullptr ? gBoardHost->GetGameMode() : GAMEMODE_ADVENTURE;
}

// Expects mBoard to be set beforehand if the zombie belongs to a board. Without a board, the
// avatar and the wave offset are skipped.
void Zombie::ZombieInitialize(int32_t row, int32_t zombieType, bool tongueVariant, Zombie* parentZombie,
                              int32_t fromWave)
{
    const ZombieDefinition* definition = FindZombieDefinition(zombieType);
    if (definition == nullptr)
    {
        LogFormatted("Zombie: no kind {}", zombieType);
        // An unknown kind is marked dead before the other fields are filled in, so the caller has
        // to look at mDead.
        mDead = true;
        return;
    }
    const GameMode mode = CurrentMode();
    const std::optional<int32_t> level = mBoard != nullptr ? std::optional<int32_t>(mBoard->mLevel) : std::nullopt;

    // The avatar is drawn whenever the player holds avatars, so the draws of a level do not depend
    // on anything else.
    int32_t avatarIndex = -1;
    if (zombieType == FLAG_ZOMBIE && mBoard != nullptr)
    {
        const PlayerProfile* profile = mBoard->mHost.GetProfile();
        // An empty list is excluded because a draw needs at least one value to choose from.
        if (profile != nullptr && !profile->mMorbexRecords.empty())
            avatarIndex = int32_t(gRandom.NextRange(uint32_t(profile->mMorbexRecords.size())));
    }

    mZombieType = zombieType;
    mFromWave = fromWave;
    mRow = row;
    mTongueVariant = tongueVariant;
    mHasHead = true;
    mHasArm = true;
    mAnimTicksPerFrame = 12;
    mAnimFrameCount = 12;
    mPhase = PHASE_NORMAL;
    // These boxes are placeholders: ApplyKindSetup replaces both for a kind that has a table row.
    mHitRect = {36, 0, 42, 115};
    mAttackRect = {50, 0, 20, 115};
    mScale = 1.0f;
    mRemoveCountdown = -1;
    // No column is -1, so the first ladder a zombie meets passes the column test in EatPlant.
    mLastLadderColumn = -1;
    mTargetColumn = -1;
    mBossVariant = -1;
    mBossBungeeCountdown = -1;
    mBossStompCountdown = -1;
    mBossHeadCountdown = -1;
    mBossBallRow = -1;
    mPortalColumn = -1;
    mWidth = 120;
    mHeight = 120;
    // Starts at x 780 to 819, unless the kind's row sets its own position.
    mPosX = 780.0f + float(gRandom.NextRange(40));
    mPosY = GetPosYForRow(row);
    mGroanCountdown = 300 + int32_t(gRandom.NextRange(101));

    if (mBoard != nullptr)
    {
        int32_t spacing = kMaxFlagSpacing;
        // With a spacing of 10, waves 9 and 19 start 40 further right. On a first play a level
        // with fewer waves uses its own number, so its last wave is the one moved, and level 1 has
        // no such wave.
        if (mode == GAMEMODE_ADVENTURE && mBoard->IsFirstPlayThrough())
            spacing = mBoard->mLevel == 1 ? 0 : std::min(mBoard->mNumWaves, kMaxFlagSpacing);
        // A level without waves has no flag wave either; the remainder would divide by zero.
        if (spacing > 0 && fromWave % spacing == spacing - 1)
            mPosX += 40.0f;
    }

    // The phase is still normal here, so this draw can be provisional: kinds whose speed depends
    // on their phase draw again in SetupKind.
    PickRandomSpeed();
    mBodyHealth = 270;
    int32_t renderLayer = kZombieRenderLayer;
    int32_t renderBase = kZombieRenderBase;

    if (EffectSystem* effects = g_effectSystem; effects != nullptr && effects->mReanimationHolder)
    {
        Reanimation* body = AllocReanimation(effects->mReanimationHolder.get(), 0.0f, 0.0f, 0,
                                             ReanimType(definition->mReanimType));
        if (body != nullptr)
        {
            // The id has to be stored before any clip is chosen, because BodyReanim finds the body
            // through it.
            mBodyReanimId = effects->mReanimationHolder->IdOf(body);
            body->mLoopType = LOOP_REPEAT;
            body->mManualUpdate = true;
        }
    }
    if (Reanimation* body = BodyReanim())
    {
        if (IsDisplay())
        {
            // The second idle clip is preferred in three draws out of four. A body without it
            // falls back to the first.
            const bool second = gRandom.NextRange(4) > 0;
            if (second && body->HasTrack("anim_idle2"))
                PlayZombieReanim("anim_idle2", LOOP_REPEAT, 0, 12.0f + RandomFloat(12.0f));
            else if (body->HasTrack("anim_idle"))
                PlayZombieReanim("anim_idle", LOOP_REPEAT, 0, 12.0f + RandomFloat(6.0f));
            // A random starting point keeps displayed zombies from moving in step.
            body->mAnimTime = RandomFloat(0.99f);
        }
        else
        {
            StartWalkAnim(0);
        }
    }

    // The two render values go in by reference, since both the table row and the special cases may
    // change them before the render order is computed.
    SetupKind(parentZombie, avatarIndex, renderLayer, renderBase);
    // A bungee zombie that finds no target is dead at this point. Going on would reach the line
    // below that clears mDead and bring it back.
    if (mDead)
        return;

    const bool display = IsDisplay();
    // Comes after the kind's setup so that the swimming phase and its health replace what the kind
    // chose.
    if (mode == GAMEMODE_FISHCRYPT && !display)
    {
        PlayZombieReanim("anim_aquarium_swim", LOOP_REPEAT, 0, 8.0f + RandomFloat(2.0f));
        mHeightState = HEIGHT_AQUARIUM;
        mPhase = PHASE_AQUARIUM_SWIMMING;
        mPhaseCountdown = 200;
        mBodyHealth = kAquariumBodyHealth;
        mSpecialCounter = 200 + int32_t(gRandom.NextRange(201));
    }
    // Integer division drops the remainder, so a body health of 270 becomes 67.
    if (IsLittleTroubleLevel(mode, level) && mFromWave != kZombieFromWaveDisplay)
    {
        mScale = 0.5f;
        mBodyHealth /= 4;
        mHelmHealth /= 4;
        mShieldHealth /= 4;
        mFlyingHealth /= 4;
    }

    if (Reanimation* body = BodyReanim())
    {
        if (!display)
            UpdateAnimSpeed();
        if (mTongueVariant)
            SetTrackRenderGroupByPrefix(*body, "anim_tongue", kRenderGroupNormal);
    }

    // The maxima are taken after the kind and mode changes, so later comparisons, such as the
    // gargantuar's half-health test, measure against the real starting values.
    mBodyMaxHealth = mBodyHealth;
    mHelmMaxHealth = mHelmHealth;
    mShieldMaxHealth = mShieldHealth;
    mFlyingMaxHealth = mFlyingHealth;
    // The kind's setup may have moved the zombie, so the integer position is taken from the final
    // one.
    mX = int32_t(mPosX);
    mY = int32_t(mPosY);
    mDead = false;
    // Rows are 10000 apart, so a zombie in row 2 starts from 20000 and the layer and base are
    // added to that.
    mRenderOrder = mRow * 10000 + renderLayer + renderBase;
    // Aquarium zombies start at 200 out of 300, so they begin below their maximum.
    if (mHeightState == HEIGHT_AQUARIUM)
        mBodyMaxHealth = kAquariumBodyMaxHealth;

    if (!display)
    {
        if (mZombieType == DOLPHIN_RIDER_ZOMBIE)
            PlayZombieSound(kSfxDolphinAppears);
        else if (mZombieType == BALLOON_ZOMBIE)
            PlayZombieSound(kSfxBalloonInflate);
        else if (mZombieType == ZOMBONI)
            PlayZombieSound(kSfxZomboni);
        StartLoopSound();
    }

    if (BodyReanim() != nullptr)
        UpdateReanim();
}

// The flag keeps a second call from starting the sound again while it is marked as playing.
void Zombie::StartLoopSound()
{
    if (mLoopSoundPlaying)
        return;
    if (mPhase == PHASE_JACK_RUNNING && mHasHead)
    {
        PlayZombieSound(kSfxJackInTheBox);
        mLoopSoundPlaying = true;
    }
    else if (mPhase == PHASE_DIGGER_TUNNELING)
    {
        PlayZombieSound(kSfxDigger);
        mLoopSoundPlaying = true;
    }
}

// Copies one table row into the zombie and then dresses the body to match. The fields come first
// because the look and the shield are built from them.
void Zombie::ApplyKindSetup(const ZombieKindSetup& setup, int32_t& renderLayer, int32_t& renderBase)
{
    // One special value means the position drawn in ZombieInitialize stays. Otherwise the row
    // gives a fixed x, with a random part added if it has a range.
    if (setup.mPosX != kKeepZombiePosX)
        mPosX = setup.mPosXRange > 0 ? setup.mPosX + float(gRandom.NextRange(uint32_t(setup.mPosXRange))) : setup.mPosX;
    mWidth = setup.mSize;
    mHeight = setup.mSize;
    mBodyHealth = setup.mBodyHealth;
    mHelmType = setup.mHelmType;
    mHelmHealth = setup.mHelmHealth;
    mShieldType = setup.mShieldType;
    mShieldHealth = setup.mShieldHealth;
    mFlyingHealth = setup.mFlyingHealth;
    // Zero in the row keeps the value that PickRandomSpeed may already have chosen.
    if (setup.mAnimTicksPerFrame > 0)
        mAnimTicksPerFrame = setup.mAnimTicksPerFrame;
    mAnimFrameCount = setup.mAnimFrameCount;
    mPhase = setup.mPhase;
    mPhaseCountdown = setup.mPhaseCountdown;
    mSpecialCounter = setup.mSpecialCounter;
    mScale = setup.mScale;
    mHasObject = setup.mHasObject;
    // The row can take the tongue away but cannot give one to a zombie created without it.
    if (setup.mTongueOff)
        mTongueVariant = false;
    mHitRect = setup.mHitRect;
    mAttackRect = setup.mAttackRect;
    renderLayer = setup.mRenderLayer;
    renderBase = setup.mRenderBase;

    // SetupDefaultLook writes its own attack box, so for these kinds the box copied from the row
    // just above does not last.
    if (setup.mDefaultLook)
        SetupDefaultLook();
    if (setup.mShowTracks != nullptr)
        ShowTracks(setup.mShowTracks, true);
    // Hiding runs after showing, so a track named in both ends up hidden. Unused entries are null.
    for (const char* track : setup.mHideTracks)
    {
        if (track != nullptr)
            ShowTracks(track, false);
    }
    if (mShieldType != SHIELDTYPE_NONE)
        AttachShield();
}

// Applies the table row first and then adjusts it per kind, so anything set in the switch wins
// over the row. It may leave the zombie dead, which the caller has to check.
void Zombie::SetupKind(Zombie* parentZombie, int32_t avatarIndex, int32_t& renderLayer, int32_t& renderBase)
{
    // The kind is an index into the table, so a value outside it leaves the defaults untouched.
    if (mZombieType < 0 || mZombieType >= int32_t(kZombieKindSetups.size()))
        return;
    ApplyKindSetup(kZombieKindSetups[size_t(mZombieType)], renderLayer, renderBase);

    const GameMode mode = CurrentMode();
    const std::optional<int32_t> level = mBoard != nullptr ? std::optional<int32_t>(mBoard->mLevel) : std::nullopt;
    const bool display = IsDisplay();
    Reanimation* body = BodyReanim();

    // What the row cannot hold: animations, attached parts, random draws and the choices between
    // playing and display zombies, in the order the generator sees them.
    switch (mZombieType)
    {
    case FLAG_ZOMBIE:
        if (Reanimation* flag = AttachToBodyTrack(body, kFlagPoleReanim, "Zombie_flag", 15.0f, "Zombie_flaghand", nullptr))
            mSpecialReanimId = ReanimIdInPool(flag);
        if (body != nullptr)
            body->mFrameBasePose = 0;
        if (avatarIndex >= 0 && mBoard != nullptr)
        {
            const PlayerProfile* profile = mBoard->mHost.GetProfile();
            // The index was drawn earlier in ZombieInitialize, so it is checked again against the
            // list as it is now.
            if (profile != nullptr && size_t(avatarIndex) < profile->mMorbexRecords.size())
                ApplyMorbexLook(profile->mMorbexRecords[size_t(avatarIndex)]);
        }
        break;

    case POLE_VAULTING_ZOMBIE:
        if (!display)
        {
            PlayZombieReanim("anim_run", LOOP_REPEAT, 0, 0.0f);
            // The phase from the table row is now in place, so this draw can pick the running
            // speed that the first one could not.
            PickRandomSpeed();
        }
        // In bowling levels the box reaches from -229 to 41 in the zombie's frame, far ahead of
        // its body.
        if (IsWallnutBowlingLevel(mode, level))
            mAttackRect = {-229, 0, 270, 115};
        break;

    case DANCING_ZOMBIE:
        if (!display)
        {
            mPhase = PHASE_DANCER_MOONWALK;
            mSpeed = 0.5f;
            mPhaseCountdown = 300 + int32_t(gRandom.NextRange(12));
            PlayZombieReanim("anim_moonwalk", LOOP_REPEAT, 0, 24.0f);
        }
        else
        {
            PlayZombieReanim("anim_armraise", LOOP_REPEAT, 0, 12.0f);
        }
        break;

    case BACKUP_DANCER:
        if (display)
            PlayZombieReanim("anim_armraise", LOOP_REPEAT, 0, 12.0f);
        break;

    case SNORKEL_ZOMBIE:
        SetTrackNoColors("Zombie_snorkle_whitewater");
        SetTrackNoColors("Zombie_snorkle_whitewater2");
        break;

    case ZOMBONI:
        PlayZombieReanim("anim_drive", LOOP_REPEAT, 0, 12.0f);
        break;

    case ZOMBIE_BOBSLED_TEAM:
        SetupBobsled(parentZombie, renderLayer);
        break;

    case DOLPHIN_RIDER_ZOMBIE:
        if (!display)
        {
            PlayZombieReanim("anim_walkdolphin", LOOP_REPEAT, 0, 0.0f);
            PickRandomSpeed();
        }
        SetTrackNoColors("zombie_dolphinrider_whitewater");
        SetTrackNoColors("zombie_dolphinrider_dolphininwater");
        break;

    case JACK_IN_THE_BOX_ZOMBIE:
    {
        int32_t distance = 450 + int32_t(gRandom.NextRange(300));
        // One time in twenty the distance of 450 to 749 is cut to a third, 150 to 249, which makes
        // an early surprise.
        if (gRandom.NextRange(20) == 0)
            distance /= 3;
        // The countdown is twice the walking time: 450 at a speed of 0.66 takes 681 updates and
        // gives 1362.
        mPhaseCountdown = 2 * UpdatesToWalk(float(distance));
        // Replaces the result but leaves the draws above in place, so the random sequence is the
        // same in these levels.
        if (IsSpookyPotsLevel(mode, level))
            mPhaseCountdown = 10;
        if (!display)
            mPhase = PHASE_JACK_RUNNING;
        break;
    }

    case BALLOON_ZOMBIE:
        if (body != nullptr)
            body->KeepTrackShownUntilHidden(nullptr);
        if (!display)
        {
            mAltitude = 25.0f;
            mPhase = PHASE_BALLOON_FLYING;
            PlayZombieReanim("anim_idle", LOOP_REPEAT, 0, 0.0f);
        }
        else if (body != nullptr)
        {
            // The rate goes into both the zombie and its body so that the two agree.
            mAnimRate = 8.0f + RandomFloat(2.0f);
            body->mAnimRate = mAnimRate;
        }
        // The propeller is a second copy of the balloon zombie's own animation, playing another
        // clip on the hat.
        if (Reanimation* propeller = AttachToBodyTrack(body, ReanimType(gZombieDefs[BALLOON_ZOMBIE].mReanimType),
                                                       "Propeller", 0.0f, "hat", nullptr))
            propeller->mLoopType = LOOP_REPEAT_WHOLE_LAST_FRAME;
        break;

    case DIGGER_ZOMBIE:
        if (body != nullptr)
            body->KeepTrackShownUntilHidden(nullptr);
        if (display)
        {
            mPhase = PHASE_DIGGER_DISPLAY;
        }
        else
        {
            mPhase = PHASE_DIGGER_TUNNELING;
            // ZombieInitialize fills in the integer position only after SetupKind, so it is set
            // early here, before the tunnel particle is attached.
            mX = int32_t(mPosX);
            mY = int32_t(mPosY);
            AddAttachedParticle(60, 100, PARTICLE_DIGGER_TUNNEL);
            PlayZombieReanim("anim_dig", LOOP_REPEAT_WHOLE_LAST_FRAME, 0, 12.0f);
            // Has to follow the change of phase, since tunnelling is what selects the faster
            // speed.
            PickRandomSpeed();
            // Overrides the row's layer for a digger underground; the display one keeps it.
            renderLayer = 7;
        }
        break;

    case POGO_ZOMBIE:
        mPhaseCountdown = 1 + int32_t(gRandom.NextRange(80));
        PlayZombieReanim("anim_pogo", LOOP_ONCE_THEN_HOLD, 0, 40.0f);
        if (Reanimation* pogo = BodyReanim())
            pogo->mAnimTime = 1.0f;
        break;

    case ZOMBIE_YETI:
        mPhaseCountdown = 1500 + int32_t(gRandom.NextRange(501));
        break;

    case BUNGEE_ZOMBIE:
        mSpeed = 0.0f;
        // Starts 3000 to 3150 above the ground, well out of sight.
        mAltitude = 3000.0f + float(gRandom.NextRange(151));
        if (display)
        {
            mPhase = PHASE_BUNGEE_DISPLAY;
            mPhaseCountdown = int32_t(gRandom.NextRange(201));
        }
        else
        {
            // Finding no target can kill the zombie. Returning at once keeps the dead one from
            // entering the diving phase, and ZombieInitialize stops as well.
            PickBungeeTarget(-1);
            if (mDead)
                return;
            mPhase = PHASE_BUNGEE_DIVING;
        }
        PlayZombieReanim("anim_drop", LOOP_REPEAT, 0, 24.0f);
        if (body != nullptr)
        {
            body->SetTrackRenderGroup("Zombie_bungi_rightarm_lower2", kRenderGroupOverShield);
            body->SetTrackRenderGroup("Zombie_bungi_rightarm_hand2", kRenderGroupOverShield);
            body->SetTrackRenderGroup("Zombie_bungi_leftarm_lower2", kRenderGroupOverShield);
            body->SetTrackRenderGroup("Zombie_bungi_leftarm_hand2", kRenderGroupOverShield);
            body->KeepTrackShownUntilHidden(nullptr);
        }
        mHitRect = {-20, 22, 110, 94};
        // An empty attack box cannot overlap anything by the 20 units that a plant target needs.
        mAttackRect = {0, 0, 0, 0};
        mTongueVariant = false;
        break;

    case LADDER_ZOMBIE:
        if (!display)
        {
            // The phase is set before the walk is started, so the walk clip can be chosen for a
            // zombie carrying its ladder.
            mPhase = PHASE_LADDER_CARRYING;
            StartWalkAnim(0);
        }
        break;

    case CATAPULT_ZOMBIE:
        if (display)
            PlayZombieReanim("anim_idle", LOOP_REPEAT, 0, 8.0f);
        else
            PlayZombieReanim("anim_walk", LOOP_REPEAT, 0, 5.5f);
        break;

    case GARGANTUAR:
    case REDEYED_GARGANTUAR:
    {
        // Drawn even when the result is not used, so display zombies and the excluded level
        // consume the same random numbers.
        const int32_t weapon = int32_t(gRandom.NextRange(100));
        const bool lastGargantuarLevel = mode == GAMEMODE_ADVENTURE && level == 48;
        if (body != nullptr && !display && !lastGargantuarLevel)
        {
            // Values 0 to 9 give the first weapon and 10 to 34 the second. The remaining 65 in a
            // hundred keep the image the body came with.
            if (weapon < 10)
                body->SetTrackImage("Zombie_gargantuar_telephonepole", IMAGE_REANIM_ZOMBIE_GARGANTUAR_ZOMBIE);
            else if (weapon < 35)
                body->SetTrackImage("Zombie_gargantuar_telephonepole", IMAGE_REANIM_ZOMBIE_GARGANTUAR_DUCKXING);
        }
        if (mZombieType == REDEYED_GARGANTUAR && body != nullptr)
            body->SetTrackImage("anim_head1", IMAGE_REANIM_ZOMBIE_GARGANTUAR_HEAD_REDEYE);
        break;
    }

    case IMP:
        if (display)
            PlayZombieReanim("anim_walk", LOOP_REPEAT, 0, 12.0f);
        // Set before the maxima are recorded, so 70 also counts as the imp's full health.
        if (IsIZombieMode(mode))
            mBodyHealth = 70;
        break;

    case BOSS:
        // The boss is not tied to a row's height, so the position worked out from the row is
        // dropped.
        mPosY = 0.0f;
        // Outside Adventure the health from the table row is replaced.
        if (mode != GAMEMODE_ADVENTURE)
            mBodyHealth = 60000;
        if (display)
        {
            PlayZombieReanim("anim_head_idle", LOOP_REPEAT, 0, 12.0f);
        }
        else
        {
            PlayZombieReanim("anim_enter", LOOP_ONCE_THEN_HOLD, 0, 12.0f);
            mSpecialCounter = 500;
            mBossHeadCountdown = 5000;
            mPhase = PHASE_BOSS_ARRIVING;
        }
        SetupBossReanim();
        break;

    case PEASHOOTER_ZOMBIE:
    case GATLING_PEA_ZOMBIE:
    case SQUASH_ZOMBIE:
        if (body != nullptr)
        {
            if (!display)
                body->PlayAnimRange("anim_walk2");
            // The zombie's own head is blanked because the plant head hangs on that same track.
            body->SetTrackImage("anim_head1", IMAGE_BLANK);
        }
        AttachPlantHead();
        break;

    case WALL_NUT_ZOMBIE:
    case JALAPENO_ZOMBIE:
    case TALL_NUT_ZOMBIE:
        AttachPlantHead();
        // Both adjustments follow the attachment. A jalapeno gets a distance of 275 to 449,
        // doubled in time like the jack-in-the-box's countdown, and a tall nut starts 30 further
        // right.
        if (mZombieType == JALAPENO_ZOMBIE)
            mPhaseCountdown = 2 * UpdatesToWalk(float(275 + int32_t(gRandom.NextRange(175))));
        else if (mZombieType == TALL_NUT_ZOMBIE)
            mPosX += 30.0f;
        break;

    default:
        break;
    }
}

// Whole updates, rounded down, at the present speed; a later change of speed does not alter a
// countdown already set.
int32_t Zombie::UpdatesToWalk(float distance) const
{
    // Every kind that walks a set distance has a positive speed; a zero one would not end.
    return mSpeed > 0.0f ? int32_t(distance / mSpeed) : 0;
}

void Zombie::AttachPlantHead()
{
    const PlantHead* head = FindPlantHead(mZombieType);
    Reanimation* body = BodyReanim();
    if (head == nullptr || body == nullptr)
        return;
    Tavo::Matrix3 offset;
    // The negative horizontal scales in the table mirror the plant heads, so that they face the
    // way the zombie walks.
    MakeScaleRotateMatrix(offset, head->mX, head->mY, kHeadAngle, head->mScaleX, head->mScaleY);
    if (Reanimation* reanim = AttachToBodyTrack(body, head->mReanim, head->mClip, 15.0f, head->mTrack, &offset))
        mSpecialReanimId = ReanimIdInPool(reanim);
    body->mFrameBasePose = 0;
}

// Sets up the leader when there is no parent and a follower otherwise. The leader alone carries
// the sled, as a helmet with its own health.
void Zombie::SetupBobsled(Zombie* parentZombie, int32_t& renderLayer)
{
    if (parentZombie == nullptr)
    {
        mPosX = 880.0f;
        mHitRect = {-50, 0, 275, 115};
        mHelmType = HELMTYPE_BOBSLED;
        mHelmHealth = 300;
        mAltitude = -10.0f;
        renderLayer = 3;
    }
    else
    {
        int32_t slot = 3;
        for (int32_t i = 0; i < 3; ++i)
        {
            // An id of 0 marks a free place, so followers fill the slots in the order they are
            // created.
            if (parentZombie->mFollowerIds[i] == 0)
            {
                slot = i;
                break;
            }
        }
        // Ids come from the board's list, so the links between leader and follower, one each way,
        // exist only on a board.
        if (mBoard != nullptr)
        {
            parentZombie->mFollowerIds[slot] = mBoard->mZombies.IdOf(this);
            mPartnerId = mBoard->mZombies.IdOf(parentZombie);
        }
        // Behind a leader at 880 the first three stand at 930, 980 and 1030.
        mPosX = parentZombie->mPosX + 50.0f + 50.0f * float(slot);
        // Altitude and layer differ by slot, which places the riders on two sides of the sled and
        // draws them in the right order.
        if (slot == 0)
        {
            mAltitude = 9.0f;
            renderLayer = 1;
        }
        else if (slot == 1)
        {
            mAltitude = -7.0f;
            renderLayer = 2;
        }
        else
        {
            mAltitude = 9.0f;
            renderLayer = 0;
        }
    }
    mSpeed = 0.6f;
    if (mFromWave == kZombieFromWaveStreet)
    {
        PlayZombieReanim("anim_jump", LOOP_ONCE_THEN_HOLD, 0, 20.0f);
        if (Reanimation* body = BodyReanim())
            body->mAnimTime = 1.0f;
        // Replaces the altitude chosen by slot above, so street zombies stand at one height.
        // Display zombies outside the street keep theirs and get no new clip.
        mAltitude = 18.0f;
    }
    else if (mFromWave != kZombieFromWaveDisplay)
    {
        PlayZombieReanim("anim_push", LOOP_REPEAT, 0, 30.0f);
    }
}

// Can be called again when the mode is switched: it hides the track or shows it with a freshly
// drawn look. A zombie without a head or without the track is left alone.
void Zombie::ApplyFaceDecorationMode()
{
    Reanimation* body = BodyReanim();
    if (body == nullptr || mBoard == nullptr || !mHasHead || IsPlantHeaded(mZombieType) ||
        !body->HasTrack(kFacialHairTrack))
        return;
    if (!mBoard->mHiddenModes[kHiddenModeFacialHair])
    {
        SetTrackRenderGroupByPrefix(*body, kFacialHairTrack, kRenderGroupHidden);
        return;
    }
    SetTrackRenderGroupByPrefix(*body, kFacialHairTrack, kRenderGroupNormal);
    // The first look is the track's own image: a variant left from an earlier switch goes.
    Tavo::Image* const looks[] = {nullptr, IMAGE_REANIM_ZOMBIE_MUSTACHE2, IMAGE_REANIM_ZOMBIE_MUSTACHE3};
    body->SetTrackImage(kFacialHairTrack, looks[gRandom.NextRange(uint32_t(std::size(looks)))]);
}

void Zombie::ApplyHeadImageMode()
{
    Reanimation* body = BodyReanim();
    // The replacement heads are made for the plain zombie's body, so zombies with another
    // animation are passed over.
    if (body == nullptr || mBoard == nullptr || IsPlantHeaded(mZombieType) ||
        body->mReanimationType != gZombieDefs[ZOMBIE].mReanimType)
        return;
    Tavo::Image* glasses = nullptr;
    if (mBoard->mHiddenModes[kHiddenModeSunglasses])
    {
        Tavo::Image* const kGlasses[] = {IMAGE_REANIM_ZOMBIE_HEAD_SUNGLASSES1, IMAGE_REANIM_ZOMBIE_HEAD_SUNGLASSES2,
                                         IMAGE_REANIM_ZOMBIE_HEAD_SUNGLASSES3, IMAGE_REANIM_ZOMBIE_HEAD_SUNGLASSES4};
        // Taking the id modulo 4 gives a zombie the same glasses whenever the mode is switched,
        // and uses no random number.
        glasses = kGlasses[mBoard->mZombies.IdOf(this) % 4];
    }
    // Null, when the mode is off, puts the track's own head image back.
    body->SetTrackImage("anim_head1", glasses);
}

void Zombie::SetupDefaultLook()
{
    // Set before the body is checked, so a zombie without an animation still gets the right reach.
    mAttackRect = {20, 0, 50, 115};
    Reanimation* body = BodyReanim();
    SetupReanimLayers(body, mZombieType);
    if (body == nullptr)
        return;

    // Street zombies pass this test too; it is display zombies that keep the plain face.
    if (mBoard != nullptr && mFromWave != kZombieFromWaveDisplay)
    {
        ApplyFaceDecorationMode();
        ApplyHeadImageMode();
    }

    // The row is checked before it indexes the row types. Street zombies are excluded because they
    // do not stand in the water of their row.
    const bool poolRow = mBoard != nullptr && mRow >= 0 && mRow < kMaxGridSizeY && mBoard->mRowTypes[mRow] == ROW_POOL &&
                         mFromWave != kZombieFromWaveStreet;
    if (mZombieType == DUCKY_TUBE_ZOMBIE || poolRow)
    {
        SetTrackRenderGroupByPrefix(*body, "zombie_duckytube", kRenderGroupNormal);
        // The tube and the two hand tracks are exempted from clipping, so they stay visible where
        // the rest of the body is cut at the water.
        SetTrackIgnoreClip("Zombie_duckytube", true);
        SetTrackIgnoreClip("Zombie_outerarm_hand", true);
        SetTrackIgnoreClip("Zombie_innerarm3", true);
        SetTrackNoColors("Zombie_whitewater");
        SetTrackNoColors("Zombie_whitewater2");
    }
}

// The first matching line wins, so the order is part of the rule: a fleeing yeti gets 0.8 because
// its phase is tested before its kind, which alone would give 0.4. Call it again after changing
// the phase or kind.
void Zombie::PickRandomSpeed()
{
    const bool iZombie = IsIZombieMode(CurrentMode());
    if (mPhase == PHASE_SNORKEL_SWIMMING)
        mSpeed = 0.3f;
    else if (mPhase == PHASE_DIGGER_WALKING_RIGHT)
        mSpeed = iZombie ? 0.23f : 0.12f;
    else if (mZombieType == IMP && iZombie)
        mSpeed = 0.9f;
    else if (mPhase == PHASE_YETI_FLEEING)
        mSpeed = 0.8f;
    else if (mZombieType == ZOMBIE_YETI)
        mSpeed = 0.4f;
    else if (mZombieType == FLAG_ZOMBIE || mZombieType == DANCING_ZOMBIE || mZombieType == BACKUP_DANCER ||
             mZombieType == POGO_ZOMBIE)
        mSpeed = 0.45f;
    else if (mPhase == PHASE_DIGGER_TUNNELING || mPhase == PHASE_POLE_RUNNING || mZombieType == FOOTBALL_ZOMBIE ||
             mZombieType == SNORKEL_ZOMBIE || mZombieType == JACK_IN_THE_BOX_ZOMBIE)
        mSpeed = 0.66f + RandomFloat(0.02f);
    else if (mPhase == PHASE_LADDER_CARRYING || mZombieType == SQUASH_ZOMBIE)
        mSpeed = 0.79f + RandomFloat(0.02f);
    else if (mPhase == PHASE_NEWSPAPER_ANGRY || mPhase == PHASE_DOLPHIN_WALKING ||
             mPhase == PHASE_DOLPHIN_WALKING_WITHOUT_DOLPHIN)
        mSpeed = 0.89f + RandomFloat(0.02f);
    else
    {
        // Ordinary walkers get 0.23 to 0.37. Below 0.3 a frame lasts 12 ticks and otherwise 15;
        // the other branches leave that value as it was.
        mSpeed = 0.23f + RandomFloat(0.14f);
        mAnimTicksPerFrame = mSpeed < 0.3f ? 12 : 15;
    }
    UpdateAnimSpeed();
}
