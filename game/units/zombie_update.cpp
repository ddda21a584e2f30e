/*
 * Advances a zombie by one step. Update decides from the scene whether it may move, then picks a
 * path by phase: burnt, mowed and dying zombies have their own short ones, the rest go through
 * UpdatePlaying and the frame counter. UpdatePlaying runs the countdowns first, then height, kind
 * routine, walking, eating and the checks at both ends of the board, and last the decay. The flash
 * countdowns, the whole-number position, the attachment and the animation come at the end, so code
 * further up that reads mX sees the value of the previous step.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "effects/core/attachment.h"
#include "effects/core/curves.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
// The countdowns that only go down stop here, far below every value read (-501), so that a zombie
// that lives very long cannot wrap them.
constexpr int32_t kCountdownFloor = -100000;
constexpr int32_t kIceTrapReleaseParticle = 58;
// Points on mLaneChangeCounter, which grows by one per update: the face shows at 70, the row
// changes at 170, and the change is over once the counter passes 270.
constexpr int32_t kLaneChangeFace = 70;
constexpr int32_t kLaneChangeMove = 170;
constexpr int32_t kLaneChangeEnd = 270;
// The edge of the ziro past which a zombie walking right is gone.
constexpr float kRightEdge = 850.0f;

bool IsIn(int32_t value, std::initializer_list<int32_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Phases in which the frame counter stands still.
bool FrameCounterStands(int32_t phase)
{
    return phase == PHASE_JACK_POPPING || phase == PHASE_NEWSPAPER_LOST ||
           (phase >= PHASE_DIGGER_SURFACING && phase <= PHASE_DIGGER_DIZZY);
}

// Phases in which a zombie does not look for something to eat.
bool SkipsEatingCheck(int32_t phase)
{
    return IsIn(phase, {PHASE_POLE_RUNNING, PHASE_POLE_VAULTING, PHASE_RISING, PHASE_NEWSPAPER_LOST,
                        PHASE_BACKUP_RISING, PHASE_DOLPHIN_WALKING_WITHOUT_DOLPHIN, PHASE_SNORKEL_WALKING,
                        PHASE_SNORKEL_INTO_POOL, PHASE_IMP_FLYING, PHASE_IMP_LANDING, PHASE_LADDER_PLACING,
                        PHASE_BALLOON_FLYING, PHASE_BALLOON_POPPING}) ||
           (phase >= PHASE_POGO_BOUNCING && phase <= 28) ||
           (phase >= PHASE_DIGGER_SURFACING && phase <= PHASE_DIGGER_DIZZY) ||
           (phase >= PHASE_DANCER_POINTING && phase <= PHASE_DANCER_SUMMONED) ||
           (phase >= PHASE_DOLPHIN_WALKING && phase <= PHASE_DOLPHIN_JUMPING);
}

// The two points of the eating clip at which a kind bites; the second is negative for kinds that
// bite once a loop.
struct BiteTimes
{
    float mFirst;
    float mSecond;
};

// UpdateFrameAnimation asks for the second time only when it is not negative, so -1 switches it
// off.
BiteTimes BiteTimesFor(int32_t zombieType)
{
    switch (zombieType)
    {
    case POLE_VAULTING_ZOMBIE:
        return {0.38f, 0.8f};
    case NEWSPAPER_ZOMBIE:
    case LADDER_ZOMBIE:
        return {0.42f, -1.0f};
    case JACK_IN_THE_BOX_ZOMBIE:
        return {0.53f, -1.0f};
    case ZOMBIE_BOBSLED_TEAM:
        return {0.33f, 0.83f};
    case IMP:
        return {0.33f, 0.79f};
    default:
        return {0.14f, 0.68f};
    }
}

// How far left of the ziro a kind gets before it is in the house.
int32_t HouseLine(int32_t zombieType)
{
    switch (zombieType)
    {
    case POLE_VAULTING_ZOMBIE:
    case GARGANTUAR:
    case REDEYED_GARGANTUAR:
        return -150;
    case FOOTBALL_ZOMBIE:
    case ZOMBONI:
    case CATAPULT_ZOMBIE:
        return -175;
    case DANCING_ZOMBIE:
    case BACKUP_DANCER:
    case SNORKEL_ZOMBIE:
        return -130;
    default:
        return -100;
    }
}

// CanEatNow turns these kinds away, so UpdatePlaying never sends them to UpdateEating.
bool IsVehicleOrGiant(int32_t zombieType)
{
    return IsIn(zombieType, {ZOMBONI, BUNGEE_ZOMBIE, CATAPULT_ZOMBIE, GARGANTUAR, BOSS, REDEYED_GARGANTUAR});
}

} // namespace

void Zombie::Update()
{
    // Counts even while the scene holds the zombie still. CanEatNow takes its rhythm from this
    // number.
    ++mAge;
    // Without a board the global host is asked, and without that one the scene counts as playing.
    GameScene scene = SCENE_PLAYING;
    if (mBoard != nullptr)
        scene = mBoard->mHost.GetGameScene();
    else if (gBoardHost != nullptr)
        scene = gBoardHost->GetGameScene();
    // The intro mode's zombies always move: nothing holds its scene before the cut-scene replaces
    // the board by the adventure's.
    const bool moves = scene == SCENE_PLAYING || (scene == SCENE_LEVEL_INTRO && mZombieType == BOSS) ||
                       IsIn(mFromWave, {kZombieFromWaveStreet, kZombieFromWaveDisplay, kZombieFromWaveHouse}) ||
                       CurrentMode() == GAMEMODE_INTRO;
    if (!moves)
        return;

    switch (mPhase)
    {
    case PHASE_BURNT:
        // Compares before it subtracts: a countdown of 3 is read as 3, 2 and 1, and the zombie
        // goes on the third update. Ice and butter do not hold this countdown, unlike the one in
        // the default case.
        if (mPhaseCountdown-- == 1)
        {
            DieNoLoot();
            DropLoot();
        }
        break;
    case PHASE_MOWED:
    {
        const Reanimation* mower = FindLiveReanimation(mMoweredReanimId);
        // A mower animation that is already gone counts as finished; otherwise the zombie would
        // stay in this phase for good.
        if (mower == nullptr || mower->mLoopCount > 0)
        {
            DropHead(0);
            TryDropArm(0);
            DieNoLoot();
            DropLoot();
        }
        break;
    }
    case PHASE_DYING:
        UpdateDeath();
        UpdateWalk();
        break;
    default:
        // Stops at 0 and waits there, so code that tests for 0, such as UpdateRising, may see it
        // on several updates.
        if (mPhaseCountdown > 0 && !IsFrozenOrButtered())
            --mPhaseCountdown;
        if (scene == SCENE_ZOMBIES_WON)
        {
            // The winner waits at the door until the cut-scene has shown the house for 1.5 s.
            if (mBoard != nullptr && mBoard->mCutScene && mBoard->mCutScene->mCutsceneTime > 1500)
            {
                UpdateRoofWinAltitude();
                UpdateWalk();
            }
        }
        else if (!IsDisplay())
            UpdatePlaying();
        // Called outside UpdatePlaying, so neither the scene, a display zombie nor ice and butter
        // keep it from running here.
        if (mZombieType == BUNGEE_ZOMBIE)
            UpdateBungee();
        // UpdatePlaying may just have killed the zombie, hence the test of mDead. The phases run
        // from the first pogo phase to 28, the same range SkipsEatingCheck uses.
        if (mZombieType == POGO_ZOMBIE && !mDead && !IsFrozenOrButtered() && mPhase >= PHASE_POGO_BOUNCING &&
            mPhase <= 28 && mHeightState != HEIGHT_IN_TO_HOUSE)
            UpdatePogo();
        // Kept before the counter moves on, so the two fields differ on the update in which the
        // frame changes.
        mPrevAnimFrame = mAnimFrame;
        if (!FrameCounterStands(mPhase) && !IsFrozenOrButtered())
            UpdateFrameAnimation();
        break;
    }

    mHitFlashCountdown = std::max(mHitFlashCountdown - 1, kCountdownFloor);
    if (mShieldFlashCountdown > 0)
        --mShieldFlashCountdown;
    if (mShieldShakeCountdown > 0)
        --mShieldShakeCountdown;
    // 0 means that no removal is set. A countdown of 1 reaches 0 here and removes the zombie once,
    // without loot.
    if (mRemoveCountdown > 0 && --mRemoveCountdown == 0)
        DieNoLoot();

    // The cast cuts toward zero: -99.9 becomes -99, so a house line of -100 is reached only when
    // mPosX is down to -100.
    mX = int32_t(mPosX);
    mY = int32_t(mPosY);
    // Comes after the walk, so that attached effects are placed at this update's position.
    UpdateAttachment(mAttachmentId, mPosX, mPosY);
    UpdateReanim();
}

void Zombie::UpdateFrameAnimation()
{
    ++mAnimCounter;
    // Being in here, a lane change pauses with the frame counter, for instance under ice or
    // butter.
    if (mChangingLane)
        UpdateLaneChange();
    if (mIsEating && mHasHead)
    {
        const int32_t perFrame = IsChilled() ? 12 : 6;
        // Wraps to the start of frame 1, not to 0. With 8 frames and 6 ticks each, the counter
        // goes from 47 back to 6, so frame 0 shows only on the way in and a loop lasts 42 ticks.
        if (mAnimCounter >= perFrame * mAnimFrameCount)
            mAnimCounter = perFrame;
        mAnimFrame = mAnimCounter / perFrame;
        if (const Reanimation* body = BodyReanim())
        {
            const BiteTimes times = BiteTimesFor(mZombieType);
            if (body->CrossedTime(times.mFirst) || (times.mSecond >= 0.0f && body->CrossedTime(times.mSecond)))
            {
                Bite();
                BiteEffect();
            }
        }
        else
        {
            // Without a body animation the counter itself gives the times. Chilled, both points
            // double along with the ticks per frame, so the bite keeps its place: 24 / 6 and 48 /
            // 12 are both frame 4.
            if (mAnimCounter == (IsChilled() ? 48 : 24))
                Bite();
            if (mAnimCounter == (IsChilled() ? 84 : 42) && !mHypnotized)
                BiteEffect();
        }
        return;
    }
    // At least 1, since the value divides below.
    const int32_t perFrame = std::max(mAnimTicksPerFrame, 1);
    if (mAnimCounter >= perFrame * mAnimFrameCount)
        mAnimCounter = 0;
    mAnimFrame = mAnimCounter / perFrame;
}

void Zombie::UpdateLaneChange()
{
    ++mLaneChangeCounter;
    // Kinds without the disgusted face skip straight to the move.
    const bool noFace = (mBoard != nullptr && mBoard->mHiddenModes[kHiddenModeSunglasses]) ||
                        mZombieType == FOOTBALL_ZOMBIE || mZombieType > DUCKY_TUBE_ZOMBIE;
    // From 0, the jump comes on update 21. The counter is then 170, so the chain below makes the
    // row change in the same update, and the whole change takes 122 updates instead of 271.
    if (mLaneChangeCounter > 20 && mLaneChangeCounter < kLaneChangeMove && noFace)
    {
        StopEating();
        mLaneChangeCounter = kLaneChangeMove;
        PlayDisgustSound();
    }
    if (mLaneChangeCounter > kLaneChangeEnd)
    {
        SetGarlicFace(false);
        mChangingLane = false;
        mLaneChangeCounter = 0;
    }
    else if (mLaneChangeCounter == kLaneChangeFace)
    {
        StopEating();
        SetGarlicFace(true);
        PlayDisgustSound();
    }
    else if (mLaneChangeCounter == kLaneChangeMove)
    {
        StartWalkAnim(20);
        MoveToNeighbourRow();
    }
}

void Zombie::PlayDisgustSound()
{
    if (!mHasHead || mBoard == nullptr)
        return;
    const int32_t active = mBoard->CountActiveZombies();
    // Up to 5 active zombies the sound always plays, from 6 to 10 it plays half the time, and
    // above that not at all, which keeps a crowd from shouting together.
    if (active <= 5 || (active <= 10 && gRandom.NextRange(2) == 0))
        PlayZombieSound(SFX_YUCK);
}

// Changes the row and the drawing order but not mPosY; UpdatePlaying then slides the zombie to its
// new line.
void Zombie::MoveToNeighbourRow()
{
    if (mBoard == nullptr)
        return;
    const Board& board = *mBoard;
    const int32_t row = mRow;
    const auto possible = [&](int32_t other) {
        if (other < 0 || other >= kMaxGridSizeY)
            return false;
        // Rows 0 to 4 count as sodded in the unsodded mode whatever their type. Elsewhere a dirt
        // row is refused.
        const bool sodded = (board.Mode() == GAMEMODE_UNSODDED && other <= 4) || board.mRowTypes[other] != ROW_DIRT;
        // Pool rows lead only to pool rows and land rows only to land rows, so a lane change never
        // has to take a zombie into or out of the water.
        return sodded && (board.mRowTypes[other] == ROW_POOL) == (board.mRowTypes[row] == ROW_POOL);
    };
    const bool up = possible(row - 1);
    const bool down = possible(row + 1);
    bool goUp = false;
    if (up && down)
        goUp = gRandom.NextRange(2) != 0;
    else if (up)
        goUp = true;
    else if (!down)
        return;
    if (goUp)
    {
        // Both branches give 303004 plus 10000 times the new row: from row 2, going up gives
        // 313004 for row 1, and going down gives 333004 for row 3.
        mRenderOrder = row * 10000 + 293004;
        mRow = row - 1;
    }
    else
    {
        mRenderOrder = row * 10000 + 313004;
        mRow = row + 1;
    }
}

void Zombie::UpdatePlaying()
{
    UpdateGroan();

    // Ice, chill and butter run down side by side, and each does its clean-up once, on the step
    // from 1 to 0.
    if (mIceTrapCountdown > 0 && --mIceTrapCountdown == 0)
    {
        RemoveIceTrap();
        AddAttachedParticle(75, 106, kIceTrapReleaseParticle);
    }
    if (mChillCountdown > 0 && --mChillCountdown == 0)
        UpdateAnimSpeed();
    if (mButterCountdown > 0 && --mButterCountdown == 0)
    {
        if (mZombieType == BALLOON_ZOMBIE)
            SetHatEffectPlaying(true);
        RestorePlantHeadRate();
        UpdateAnimSpeed();
        StartLoopSound();
    }

    // A rising zombie does nothing else yet: no walking, eating, house check or decay.
    if (mPhase == PHASE_RISING)
    {
        UpdateRising();
        return;
    }

    if (!IsFrozenOrButtered())
    {
        UpdateHeightAndKind();
        // The phase is looked at again because UpdateHeightAndKind can change it.
        if (mZombieType != BUNGEE_ZOMBIE && mZombieType != BOSS && mPhase != PHASE_RISING &&
            mHeightState != HEIGHT_AQUARIUM)
        {
            UpdateWalk();
            if ((mZombieType == ZOMBONI || mZombieType == CATAPULT_ZOMBIE) && !mTyresPopped)
                CrushPlantsAhead();
            if (mBlownAway)
            {
                // Reads mX from the previous update. Carried from 845 to 855, a zombie is still
                // there at the end of that update and goes on the next one, with its loot.
                const bool gone = mX > int32_t(kRightEdge);
                mPosX += 10.0f;
                if (gone)
                {
                    DieNoLoot();
                    DropLoot();
                }
            }
            else if (mHeightState == HEIGHT_NORMAL)
            {
                const float ground = GetPosYForRow(mRow);
                // Moves at most one pixel per update and never overshoots: 30 pixels off takes 30
                // updates, 0.4 off is closed at once. This is what carries a zombie over after
                // MoveToNeighbourRow.
                mPosY += std::clamp(ground - mPosY, -1.0f, 1.0f);
            }
        }
        if (CanEatNow())
            UpdateEating();
        UpdatePool();
        UpdateHighGround();
        // The two ends are exclusive: a zombie walking backwards leaves on the right without loot
        // and is not tested against the house.
        if (IsWalkingBackwards())
        {
            if (mPosX > kRightEdge)
                DieNoLoot();
        }
        else
            CheckHouse();
    }
    // Outside the block above, so ice and butter do not skip it here.
    if (mZombieType == BOSS)
        UpdateBoss();
    UpdateDecay();
}

void Zombie::UpdateDecay()
{
    if (mDead || IsDying() || mFromWave == kZombieFromWaveHouse)
        return;
    const bool wreck = (mZombieType == ZOMBONI || mZombieType == CATAPULT_ZOMBIE) && mBodyHealth < 200;
    // A zombie without a head, or a vehicle below 200 health, loses health on one update in five
    // on average. With 100 health left and 1 damage a time, that is some 500 updates.
    if ((mHasHead && !wreck) || gRandom.NextRange(5) != 0)
        return;
    const int32_t damage = mBodyMaxHealth >= 500 ? 3 : mZombieType == ZOMBIE_YETI ? 10 : 1;
    TakeDamage(damage, DAMAGE_SKIP_SHIELD | DAMAGE_NO_FLASH);
}

void Zombie::UpdateGroan()
{
    // Only the step to exactly 0 gives a chance to groan, and only a groan sets a new wait. A
    // zombie that is passed over counts on below 0.
    if (--mGroanCountdown != 0)
    {
        mGroanCountdown = std::max(mGroanCountdown, kCountdownFloor);
        return;
    }
    if (mBoard == nullptr)
        return;
    // With 20 zombies alive the chance is 1 in 20, so the number of groans does not grow with the
    // crowd.
    const bool chosen = gRandom.NextRange(mBoard->mZombies.LiveCount()) == 0;
    if (!chosen || !mHasHead || mZombieType == BOSS || mBoard->IsLevelEnding())
        return;
    if (mZombieType == GARGANTUAR)
        PlayZombieSound(SFX_LOWGROAN);
    else
    {
        const float pitch = IsLittleTroubleLevel(mBoard->Mode(), mBoard->mLevel) ? 40.0f + RandomFloat(10.0f) : 0.0f;
        int32_t kind = SFX_GROAN;
        // The zombie's own variant goes before the hidden mode.
        if (mTongueVariant)
            kind = SFX_GROAN_B;
        else if (mBoard->mHost.GetHiddenModes()[kHiddenModeGroan])
            kind = SFX_GROAN_C;
        mBoard->mHost.PlaySoundEffectPitched(kind, pitch);
    }
    // Gives a wait of 500 to 1499 updates.
    mGroanCountdown = 500 + int32_t(gRandom.NextRange(1000));
}

void Zombie::RestorePlantHeadRate()
{
    // Relies on the plant-headed kinds standing next to each other in the enum.
    if (mZombieType < PEASHOOTER_ZOMBIE || mZombieType > TALL_NUT_ZOMBIE)
        return;
    Reanimation* head = FindLiveReanimation(mSpecialReanimId);
    if (head == nullptr)
        return;
    // The faster rates belong to the shooting clip; a head showing another clip goes back to 15.
    const bool shooting = head->CountVisibleFrames("anim_shooting");
    if (shooting && mZombieType == PEASHOOTER_ZOMBIE)
        head->mAnimRate = 35.0f;
    else if (shooting && mZombieType == GATLING_PEA_ZOMBIE)
        head->mAnimRate = 38.0f;
    else
        head->mAnimRate = 15.0f;
}

void Zombie::UpdateRising()
{
    const int32_t countdown = mPhaseCountdown;
    // In the pool the zombie comes up from -150 to -40, times its scale, the same depth that
    // HEIGHT_INTO_POOL sinks to. On land it goes from -200 to 0, so a countdown of 25 stands at
    // -100.
    if (mInPool)
        mAltitude = float(CurveAnimateInt(50, 0, countdown, int32_t(-150.0f * mScale), int32_t(-40.0f * mScale),
                                          CURVE_LINEAR));
    else
        mAltitude = float(CurveAnimateInt(50, 0, countdown, -200, 0, CURVE_LINEAR));
    if (countdown != 0)
        return;
    mPhase = PHASE_NORMAL;
    if (IsOnHighGround())
        mAltitude = 30.0f;
    if (mInPool)
    {
        // Done once, at the end of the rise; until then these tracks obey the clip like the
        // others.
        for (const char* track : {"Zombie_duckytube", "Zombie_whitewater", "Zombie_outerarm_hand", "Zombie_innerarm3"})
            SetTrackIgnoreClip(track, true);
    }
}

bool Zombie::CanEatNow() const
{
    if (IsVehicleOrGiant(mZombieType) || SkipsEatingCheck(mPhase) || IsBobsledTeamMember() || !mHasHead)
        return false;
    if (IsIn(mHeightState, {HEIGHT_INTO_POOL, HEIGHT_OUT_OF_POOL, HEIGHT_CLIMBING_LADDER, HEIGHT_FALLING,
                            HEIGHT_HELD_BY_BUNGEE}))
        return false;
    if (IsTangleKelpTarget())
        return false;
    // Looks for food on every fourth update, or every eighth when chilled. As the age is the
    // zombie's own, zombies of different ages spread this work over different updates.
    return mAge % (IsChilled() ? 8 : 4) == 0;
}

void Zombie::CheckHouse()
{
    const int32_t line = HouseLine(mZombieType);
    // With the default line of -100 a zombie with a head gets in at -100, while a headless one is
    // killed 70 pixels earlier, at -30, so that it cannot win the level.
    if (mX <= line && mHasHead)
    {
        if (IsIZombieMode(CurrentMode()))
            DieNoLoot();
        else if (mBoard != nullptr)
            mBoard->ZombiesWon(this);
    }
    if (!mHasHead && mX <= line + 70)
        TakeDamage(1800, DAMAGE_SKIP_SHIELD | DAMAGE_NO_FLASH);
}

void Zombie::UpdateHeightAndKind()
{
    switch (mHeightState)
    {
    case HEIGHT_CLIMBING_LADDER:
        ClimbLadder();
        break;
    case HEIGHT_AQUARIUM:
        UpdateAquarium();
        break;
    case HEIGHT_OUT_OF_POOL:
        // From -40 a snorkel zombie is out after 20 updates, another kind after 40. mInPool stays
        // set until the surface is reached.
        mAltitude += mZombieType == SNORKEL_ZOMBIE ? 2.0f : 1.0f;
        if (mAltitude >= 0.0f)
        {
            mAltitude = 0.0f;
            mHeightState = HEIGHT_NORMAL;
            mInPool = false;
        }
        break;
    case HEIGHT_INTO_POOL:
    {
        // Cut to a whole number, so steps of 1 can land on it: a scale of 0.5 gives -20.
        const float depth = std::trunc(mScale * -40.0f);
        mAltitude = std::max(mAltitude - 1.0f, depth);
        if (mAltitude <= depth)
        {
            mHeightState = HEIGHT_NORMAL;
            StartWalkAnim(0);
        }
        break;
    }
    case HEIGHT_DRAGGED_UNDER:
        // No lower limit and no way out of the state here: the zombie sinks for as long as it
        // stays in it.
        if (mInPool)
            mAltitude -= 1.0f;
        break;
    case HEIGHT_UP_TO_HIGH_GROUND:
        // The pogo zombie's altitude is left alone here and on the way down, where a steady climb
        // or descent would work against its bouncing.
        if (mZombieType != POGO_ZOMBIE)
        {
            mAltitude = std::min(mAltitude + 1.0f, 30.0f);
            if (mAltitude >= 30.0f)
                mHeightState = HEIGHT_NORMAL;
        }
        break;
    case HEIGHT_DOWN_OFF_HIGH_GROUND:
        if (mZombieType != POGO_ZOMBIE)
        {
            mAltitude = std::max(mAltitude - 1.0f, 0.0f);
            if (mAltitude <= 0.0f)
            {
                mHeightState = HEIGHT_NORMAL;
                mOnHighGround = false;
            }
        }
        break;
    case HEIGHT_FALLING:
        FallToGround();
        break;
    case HEIGHT_IN_TO_HOUSE:
        UpdateRoofWinAltitude();
        break;
    default:
        break;
    }
    // The kinds' own routines in their order: pole vaulter, catapult, dolphin rider, snorkel,
    // balloon, digger, jack-in-the-box, gargantuars, bobsled team, zomboni, ladder, yeti, dancer,
    // backup dancer, imp and the plant heads.
    if (mZombieType == POLE_VAULTING_ZOMBIE)
        UpdatePoleVaulter();
    if (mZombieType == CATAPULT_ZOMBIE)
        UpdateCatapult();
    if (mZombieType == DOLPHIN_RIDER_ZOMBIE)
        UpdateDolphinRider();
    if (mZombieType == SNORKEL_ZOMBIE)
        UpdateSnorkel();
    if (mZombieType == BALLOON_ZOMBIE)
        UpdateBalloon();
    if (mZombieType == DIGGER_ZOMBIE)
        UpdateDigger();
    if (mZombieType == JACK_IN_THE_BOX_ZOMBIE)
        UpdateJackInTheBox();
    if (mZombieType == GARGANTUAR || mZombieType == REDEYED_GARGANTUAR)
        UpdateGargantuar();
    if (mZombieType == ZOMBIE_BOBSLED_TEAM)
        UpdateBobsled();
    if (mZombieType == ZOMBONI)
        UpdateZomboni();
    if (mZombieType == LADDER_ZOMBIE)
        UpdateLadder();
    if (mZombieType == ZOMBIE_YETI)
        UpdateYeti();
    if (mZombieType == DANCING_ZOMBIE)
        UpdateDancer();
    if (mZombieType == BACKUP_DANCER)
        UpdateBackupDancer();
    if (mZombieType == IMP)
        UpdateImpFlight();
    if (mZombieType == PEASHOOTER_ZOMBIE)
        UpdatePeashooterHead();
    if (mZombieType == JALAPENO_ZOMBIE)
        UpdateJalapenoHead();
    if (mZombieType == GATLING_PEA_ZOMBIE)
        UpdateGatlingHead();
    if (mZombieType == SQUASH_ZOMBIE)
        UpdateSquashHead();
    if (mZombieType == NEWSPAPER_ZOMBIE && mPhase == PHASE_NEWSPAPER_LOST)
        UpdateNewspaperGasp();
}

void Zombie::UpdateNewspaperGasp()
{
    Reanimation* body = BodyReanim();
    // Waits until the clip has played through once. Leaving the phase also lets the frame counter
    // and the search for food start again.
    if (body == nullptr || body->mLoopCount <= 0)
        return;
    mPhase = PHASE_NEWSPAPER_ANGRY;
    if (mBoard != nullptr && mBoard->CountActiveZombies() <= 10 && mHasHead)
        PlayZombieSound(SFX_NEWSPAPER_RARRGH);
    StartWalkAnim(20);
    body->SetTrackImage("anim_head1", IMAGE_REANIM_ZOMBIE_PAPER_MADHEAD);
}

void Zombie::FallToGround()
{
    mAltitude -= mPhase == PHASE_POLE_RUNNING ? 2.0f : 1.0f;
    // High ground stops the fall at 30. A display zombie always falls to 0.
    const float floor = !IsDisplay() && IsOnHighGround() ? 30.0f : 0.0f;
    if (mAltitude <= floor)
    {
        mAltitude = floor;
        mHeightState = HEIGHT_NORMAL;
    }
}

void Zombie::ClimbLadder()
{
    const float lift = mOnHighGround ? mAltitude - 30.0f : mAltitude;
    // The lookup leans right by half the height climbed. A slow zombie drifts left while climbing:
    // over a lift of 80 it moves about 50 pixels and the lookup gives 40 back, which helps it keep
    // finding the same ladder.
    const int32_t x = mX + 5 + int32_t(lift / 2.0f);
    const int32_t column = mBoard != nullptr ? mBoard->PixelToGridX(x, mY) : -1;
    const GridItem* ladder = mBoard != nullptr ? mBoard->GetGridItemAt(GRIDITEM_LADDER, column, mRow) : nullptr;
    // A ladder taken away in the middle of the climb, or a missing board, drops the zombie from
    // where it is.
    if (ladder == nullptr)
    {
        mHeightState = HEIGHT_FALLING;
        return;
    }
    mAltitude += 0.8f;
    if (mSpeed < 0.5f)
        mPosX -= 0.5f;
    // Either way the climb is 90 high, as high ground starts at 30. At 0.8 per update that takes
    // about 113 updates.
    if (mAltitude >= (mOnHighGround ? 120.0f : 90.0f))
        mHeightState = HEIGHT_FALLING;
}
