/*
 * Runs the dancing zombie, which calls up to four backup dancers around itself, and the backup
 * dancers, which rise from the ground and dance along. The leader goes through moonwalk, pointing
 * and a pause before it joins the shared dance steps. Both kinds take their step from the board's
 * counter, so they keep in time without signalling each other. The leader holds its followers'
 * ids, with 0 for an empty place, and fills the gaps on a later summoning beat.
 */
#include "effects/core/curves.h"
#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
// The music's bar: 23 steps of 20 updates, the summoning on step 12. The beat runs on the board's
// counter, which a saved game keeps, so a resumed level dances on in time.
constexpr int32_t kBeatLength = 460;
constexpr int32_t kStepLength = 20;
constexpr int32_t kSummonStep = 12;
constexpr int32_t kSummonWait = 100;
constexpr float kSummonLeftOf = 700.0f;

// The places of the four backup dancers around their leader: rows apart and pixels apart.
struct BackupPlace
{
    int32_t mRowOffset;
    int32_t mXOffset;
};
constexpr BackupPlace kBackupPlaces[4] = {{-1, 0}, {1, 0}, {0, -100}, {0, 100}};

// Wraps the counter into 0 to 459 and gives a step from 0 to 22: 250 updates give 250 / 20 = 12,
// the summoning step. Adding the bar before the second remainder keeps a negative counter in
// range, so -1 gives step 22.
int32_t DanceStep(const Board* board)
{
    const int32_t updates = board != nullptr ? board->mRunningTicks : 0;
    return (updates % kBeatLength + kBeatLength) % kBeatLength / kStepLength;
}

// A row a backup dancer can rise in: on the ziro, not water; in the unsodded mode the bare rows
// count once the fourth wave has come.
bool RowTakesDancer(const Board& board, int32_t row)
{
    if (row < 0 || row >= kMaxGridSizeY || board.mRowTypes[row] == ROW_POOL)
        return false;
    if (board.mRowTypes[row] != ROW_DIRT)
        return true;
    return board.Mode() == GAMEMODE_UNSODDED && row <= 4 && board.mCurrentWave >= 4;
}

// An id whose zombie is no longer found counts as missing, just as a dead one does, so an old id
// does not block a replacement.
bool FollowerMissing(const Board& board, uint32_t id)
{
    const Zombie* follower = id != 0 ? board.ZombieFromId(id) : nullptr;
    return follower == nullptr || follower->mDead;
}
} // namespace

void Zombie::UpdateDancer()
{
    if (mIsEating)
        return;
    // Reaching zero off the beat puts the counter back to 1, so the test repeats at the next
    // update until the step and the position fit. Eating holds this count too, through the return
    // above.
    if (mSpecialCounter > 0 && mSpecialCounter-- == 1)
    {
        // The next summoning waits for its beat and for the dancer to be well on the ziro.
        const bool onBeat = !IsDisplay() && !IsFrozenOrButtered() && mHasHead && DanceStep(mBoard) == kSummonStep;
        if (onBeat && mPosX < kSummonLeftOf)
        {
            mPhase = PHASE_DANCER_POINTING_AGAIN;
            PlayZombieReanim("anim_point", LOOP_ONCE_THEN_HOLD, 20, 24.0f);
        }
        else
            mSpecialCounter = 1;
    }

    const Reanimation* body = BodyReanim();
    if (mPhase == PHASE_DANCER_MOONWALK)
    {
        if (mHasHead && mPhaseCountdown == 0)
        {
            mPhase = PHASE_DANCER_POINTING;
            PlayZombieReanim("anim_point", LOOP_ONCE_THEN_HOLD, 20, 24.0f);
            PickRandomSpeed();
        }
    }
    else if (mPhase == PHASE_DANCER_POINTING || mPhase == PHASE_DANCER_POINTING_AGAIN)
    {
        // A missing body counts as a finished clip, or the zombie would stay stuck in the pointing
        // phase.
        if (body == nullptr || body->mLoopCount > 0)
        {
            if (mPhase == PHASE_DANCER_POINTING && mBoard != nullptr && mBoard->CountActiveZombies() <= 15)
                PlayZombieSound(SFX_DANCER);
            if (mHasHead && mBoard != nullptr)
            {
                for (int32_t slot = 0; slot < 4; ++slot)
                {
                    const BackupPlace& place = kBackupPlaces[slot];
                    if (FollowerMissing(*mBoard, mFollowerIds[slot]))
                        mFollowerIds[slot] = SpawnBackupDancer(mRow + place.mRowOffset, int32_t(mPosX) + place.mXOffset);
                }
            }
            mPhase = PHASE_DANCER_SUMMONED;
            mPhaseCountdown = 200;
        }
    }
    else if (mPhase == PHASE_DANCER_SUMMONED)
    {
        if (mPhaseCountdown == 0)
        {
            mPhase = PHASE_DANCE_WALK;
            PlayZombieReanim("anim_walk", LOOP_REPEAT, 20, 0.0f);
        }
    }
    else
        UpdateDanceStep();

    if (!mHasHead || mSpecialCounter != 0 || mBoard == nullptr)
        return;
    for (int32_t slot = 0; slot < 4; ++slot)
    {
        // A side row that cannot take a dancer does not start the wait; otherwise a leader in row
        // 0 would keep summoning for row -1.
        const bool rowOk = kBackupPlaces[slot].mRowOffset == 0 ||
                           RowTakesDancer(*mBoard, mRow + kBackupPlaces[slot].mRowOffset);
        if (rowOk && FollowerMissing(*mBoard, mFollowerIds[slot]))
        {
            mSpecialCounter = kSummonWait;
            return;
        }
    }
}

void Zombie::UpdateBackupDancer()
{
    if (mIsEating)
        return;
    if (mPhase == PHASE_BACKUP_RISING)
    {
        // Rises in a straight line from -200 to 0 while the countdown runs from 150 to 0, so 75
        // gives -100. Both start values must match those set in SpawnBackupDancer.
        mAltitude = float(CurveAnimateInt(150, 0, mPhaseCountdown, -200, 0, CURVE_LINEAR));
        if (mPhaseCountdown != 0)
            return;
        if (IsOnHighGround())
            mAltitude = 30.0f;
    }
    // The dance phases differ from the rising phase, so the first call after the rise also ends
    // it.
    UpdateDanceStep();
}

// Steps 0 to 11 walk, 12 is the first arm raise, 13 to 18 the second and 19 to 22 the third. A
// clip is started just on a change of phase, so it can run on between updates.
void Zombie::UpdateDanceStep()
{
    int32_t target = PHASE_DANCE_WALK;
    if (!IsDisplay() && !IsFrozenOrButtered())
    {
        const int32_t step = DanceStep(mBoard);
        if (step == kSummonStep)
            target = PHASE_DANCE_ARMS_UP_1;
        else if (step > kSummonStep && step <= 18)
            target = PHASE_DANCE_ARMS_UP_2;
        else if (step > 18)
            target = PHASE_DANCE_ARMS_UP_3;
    }
    if (target == mPhase)
        return;
    mPhase = target;
    if (target == PHASE_DANCE_WALK)
    {
        PlayZombieReanim("anim_walk", LOOP_REPEAT, 10, 0.0f);
        return;
    }
    PlayZombieReanim("anim_armraise", LOOP_REPEAT, 10, 18.0f);
    if (target == PHASE_DANCE_ARMS_UP_1)
    {
        if (Reanimation* body = BodyReanim())
            body->mAnimTime = 0.6f;
    }
}

// Gives the new dancer's id, or 0 if there is no board, no fitting row or no new zombie. The
// leader stores that 0, which leaves the place open for a later summoning.
uint32_t Zombie::SpawnBackupDancer(int32_t row, int32_t x)
{
    if (mBoard == nullptr || !RowTakesDancer(*mBoard, row))
        return 0;
    Board& board = *mBoard;
    Zombie* dancer = board.AddZombieInRow(BACKUP_DANCER, row, mFromWave);
    if (dancer == nullptr)
        return 0;
    dancer->mPosX = float(x);
    dancer->mRow = row;
    dancer->mX = x;
    dancer->mPosY = dancer->GetPosYForRow(row);
    dancer->mY = int32_t(dancer->mPosY);
    dancer->mAltitude = -200.0f;
    dancer->mPhase = PHASE_BACKUP_RISING;
    dancer->mPhaseCountdown = 150;
    dancer->mRenderOrder = row * 10000 + 303004;
    dancer->mPartnerId = board.mZombies.IdOf(this);
    dancer->mAnimRate = 0.0f;
    dancer->SetAnimRate(0.0f);
    dancer->mHypnotized = mHypnotized;
    const float dirtY = dancer->mPosY + (dancer->IsOnHighGround() ? 80.0f : 110.0f);
    CreateParticleSystem(PARTICLE_DANCER_RISE, float(x + 60), dirtY, row * 10000 + 307000);
    PlayZombieSound(SFX_GRAVESTONE_RUMBLE);
    return board.mZombies.IdOf(dancer);
}
