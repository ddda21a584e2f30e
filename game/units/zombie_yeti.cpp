#include "game/units/zombie.h"

void Zombie::UpdateYeti()
{
    // The yeti gives up after its time on the ziro and walks back out, taking its loot along.
    if (mHypnotized || !mHasHead || mDead || mPhase != PHASE_NORMAL || mPhaseCountdown != 0)
        return;
    mPhase = PHASE_YETI_FLEEING;
    mHasObject = false;
    PickRandomSpeed();
}
