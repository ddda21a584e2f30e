/*
 * Looks up plants by cell and effects by id for the plant code, answering null or 0 when the
 * board, the effect system or the effect is absent. The two kill helpers take the caller's id by
 * reference and clear it.
 */
#include "effects/core/effect_lookup.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/units/plant.h"
#include "game/units/plant_internal.h"

Plant* FindFlowerPotAt(const Board* board, int32_t column, int32_t row)
{
    return board != nullptr ? board->GetFlowerPotAt(column, row) : nullptr;
}

Plant* FindPumpkinAt(const Board* board, int32_t column, int32_t row)
{
    return board != nullptr ? board->GetTopPlantAt(column, row, TOPPLANT_ONLY_PUMPKIN) : nullptr;
}

Plant* FindMainPlantAt(const Board* board, int32_t column, int32_t row)
{
    return board != nullptr ? board->GetTopPlantAt(column, row, TOPPLANT_ONLY_NORMAL_POSITION) : nullptr;
}

Plant* FindTopPlantAt(const Board* board, int32_t column, int32_t row)
{
    return board != nullptr ? board->GetTopPlantAt(column, row, TOPPLANT_ANY) : nullptr;
}

Reanimation* FindLivePlantReanimation(uint32_t id)
{
    Reanimation* reanim = FindReanimationById(id);
    // A reanimation that is found but already marked dead counts as gone.
    return reanim != nullptr && !reanim->mDead ? reanim : nullptr;
}

uint32_t IdOfReanimation(const Reanimation* reanim)
{
    EffectSystem* effects = g_effectSystem;
    // IdOf is reached once the reanimation, the effect system and its holder are all known to
    // exist.
    return reanim != nullptr && effects != nullptr && effects->mReanimationHolder
               ? effects->mReanimationHolder->IdOf(reanim)
               : 0;
}

void KillReanimationById(uint32_t& id)
{
    if (Reanimation* reanim = FindReanimationById(id))
        reanim->Die();
    // Cleared even when nothing was found, so the caller keeps no stale id.
    id = 0;
}

void KillParticleSystemById(uint32_t& id)
{
    if (ParticleSystem* system = FindParticleSystemById(id))
        system->Die();
    id = 0;
}
