/*
 * Lets a tangle kelp seize one zombie in its row and pull it under. The first update with a target
 * starts the grab, and from then on mStateCountdown runs the rest: drag at 50, splash at 20, death
 * at 0. Between updates the zombie is known only by mTargetZombieId.
 */
#include "effects/core/particle_pools.h"
#include "effects/definitions/particle_definitions.h"
#include "game/services/sound_effects.h"
#include "game/board/board_host.h"
#include "game/units/plant_abilities.h"

namespace
{
constexpr int32_t kHoldUpdates = 100;
constexpr int32_t kDragUnderAt = 50;
constexpr int32_t kSplashAt = 20;
constexpr ReanimType kSplashReanim = ReanimType(32);
constexpr ReanimType kKelpReanim = ReanimType(52);
constexpr float kSplashScale = 1.3f;

// Where the kelp's arms take hold of the zombie.
void GripOffset(const Zombie& zombie, int32_t& x, int32_t& y)
{
    x = -13;
    y = 15;
    // The phase is tested before the type, so a dolphin rider gets this grip whatever its type.
    if (zombie.mPhase == PHASE_DOLPHIN_RIDING)
    {
        x = -20;
        y = 37;
    }
    else if (zombie.mZombieType == SNORKEL_ZOMBIE)
    {
        x = -43;
        y = 55;
    }
}

void DragUnder(Zombie& zombie)
{
    zombie.mHeightState = HEIGHT_DRAGGED_UNDER;
    zombie.StopEating();
    if (Reanimation* body = zombie.BodyReanim())
    {
        // Makes the clip rectangle count for the whole body while it sinks.
        for (int32_t track = 0; track < body->TrackCount(); ++track)
            body->mTrackInstances[track].mIgnoreClipRect = false;
    }
    zombie.PoolSplash(false);
}
} // namespace

void Plant::UpdateTangleKelp()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    if (mState != PLANT_STATE_TANGLE_GRAB)
    {
        Zombie* zombie = FindTarget(mRow, 0);
        if (zombie == nullptr)
            return;
        board.mHost.PlaySoundEffect(SFX_FLOOP);
        mState = PLANT_STATE_TANGLE_GRAB;
        // Set together with the state, or the next update would find a stale countdown and could
        // end the kelp at once.
        mStateCountdown = kHoldUpdates;
        zombie->PoolSplash(false);
        int32_t x = 0;
        int32_t y = 0;
        GripOffset(*zombie, x, y);
        if (Reanimation* grab = zombie->AddAttachedReanim(x, y, kKelpReanim))
            grab->PlayAnim("anim_grab", LOOP_ONCE_THEN_HOLD, 0, 24.0f);
        mTargetZombieId = board.mZombies.IdOf(zombie);
        return;
    }
    // The held zombie is looked up afresh: another plant or a mower may have finished it.
    Zombie* held = board.ZombieFromId(mTargetZombieId);
    // A lost victim does not stop the sequence: the drag is skipped, yet the splash and the death
    // follow on time.
    if (held != nullptr && held->mDead)
        held = nullptr;
    if (mStateCountdown == kDragUnderAt && held != nullptr)
        DragUnder(*held);
    // The splash is placed by the kelp's own position, so it needs no zombie; only the scaling
    // depends on the allocation succeeding.
    if (mStateCountdown == kSplashAt)
    {
        if (Tavo::IdPool<Reanimation>* pool = ReanimationPool())
        {
            if (Reanimation* splash =
                    AllocReanimation(pool, float(mX - 23), float(mY + 7), mRow * 10000 + kRowEffectOrder, kSplashReanim))
            {
                splash->mOverlayMatrix.m[0][0] = kSplashScale;
                splash->mOverlayMatrix.m[1][1] = kSplashScale;
            }
        }
        CreateParticleSystem(PARTICLE_PLANTING_POOL, float(mX + 31), float(mY + 64), mRow * 10000 + kRowEffectOrder);
        board.mHost.PlaySoundEffect(SFX_ZOMBIE_ENTERING_WATER);
    }
    // Dying takes the held zombie down with the kelp, once.
    if (mStateCountdown == 0)
        Die();
}
