/*
 * Takes the jack-in-the-box zombie from its run to its blast. UpdateJackInTheBox acts by phase:
 * running gives way to popping, and popping ends in JackExplode, which hits the surroundings and
 * then removes the zombie. Both phases share mPhaseCountdown, which is only read and reloaded
 * here.
 */
#include <cstdint>

#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/units/plant_abilities.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
constexpr int32_t kPopUpdates = 110;
constexpr int32_t kSurpriseAt = 80;
constexpr int32_t kBlastRadius = 115;
// An ordinary jack reaches the hypnotised zombies only, a hypnotised one the ordinary ones only.
constexpr uint32_t kHitsHypnotised = 255;
constexpr uint32_t kHitsOrdinary = 127;
} // namespace

void Zombie::UpdateJackInTheBox()
{
    if (mPhase == PHASE_JACK_RUNNING)
    {
        // Without its head the zombie stays in the running phase and does not pop, even with the
        // countdown at zero.
        if (mPhaseCountdown > 0 || !mHasHead)
            return;
        // Must be reloaded along with the phase: left at zero, the popping branch would explode on
        // the next call.
        mPhaseCountdown = kPopUpdates;
        mPhase = PHASE_JACK_POPPING;
        StopZombieSound();
        if (mBoard != nullptr)
            mBoard->mHost.PlaySample(SOUND_BOING);
        PlayZombieReanim("anim_pop", LOOP_ONCE_THEN_HOLD, 20, 30.0f);
    }
    else if (mPhase == PHASE_JACK_POPPING)
    {
        // An exact match, so the sound comes 30 counts into the pop (110 - 80) and is skipped if
        // the countdown jumps past 80.
        if (mPhaseCountdown == kSurpriseAt)
            PlayZombieSound(SFX_JACK_SURPRISE);
        else if (mPhaseCountdown == 0)
            JackExplode();
    }
}

void Zombie::JackExplode()
{
    PlayZombieSound(SFX_EXPLOSION);
    const int32_t centreX = mX + mWidth / 2;
    const int32_t centreY = mY + mHeight / 2;
    if (mBoard != nullptr)
    {
        Board& board = *mBoard;
        board.KillZombiesInRadius(mRow, centreX, centreY, kBlastRadius, 1, true,
                                  mHypnotized ? kHitsOrdinary : kHitsHypnotised);
        // A hypnotised jack spares the plants.
        if (!mHypnotized)
            board.KillPlantsInRadius(centreX, centreY);
        ShakeBoard(board, 12, 4, -6);
        if (IsSpookyPotsLevel(board.Mode(), board.mLevel))
        {
            const int32_t column = board.PixelToGridX(centreX, centreY);
            const int32_t row = board.PixelToGridY(centreX, centreY);
            for (GridItem& item : board.mGridItems)
            {
                // Pots open in the three-by-three cells round the centre: for column 4, row 2,
                // columns 3 to 5 and rows 1 to 3.
                if (!item.mDead && item.mType == GRIDITEM_SCARY_POT && item.mColumn >= column - 1 &&
                    item.mColumn <= column + 1 && item.mRow >= row - 1 && item.mRow <= row + 1)
                    board.mChallenge->SpookyPotsOpenPot(&item);
            }
        }
    }
    // Kept outside the board check, so the effect and the removal happen even when mBoard is null.
    CreateParticleSystem(PARTICLE_JACK_EXPLODE, float(centreX), float(centreY), kTopEffectOrder);
    DieNoLoot();
}
