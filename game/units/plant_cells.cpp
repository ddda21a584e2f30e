#include "effects/core/effect_lookup.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/units/plant.h"
#include "game/units/plant_internal.h"

namespace
{
enum class CellLayer
{
    Pot,
    Pumpkin,
    CoffeeBean,
    Main,
};

CellLayer LayerOf(const Plant& plant)
{
    switch (plant.mSeedType)
    {
    case FLOWER_POT:
    case LILY_PAD:
        return CellLayer::Pot;
    case PUMPKIN:
        return CellLayer::Pumpkin;
    case COFFEE_BEAN:
        return CellLayer::CoffeeBean;
    default:
        return CellLayer::Main;
    }
}

// The first plant of the layer on the cell in pool order, as the board's searches take it.
Plant* FindOnCell(const Board* board, int32_t column, int32_t row, CellLayer layer)
{
    if (board == nullptr || column < 0 || column >= kMaxGridSizeX || row < 0 || row >= kMaxGridSizeY)
        return nullptr;
    for (Plant& plant : board->mPlants)
    {
        if (plant.NotOnGround() || plant.mRow != row || LayerOf(plant) != layer)
            continue;
        const bool onColumn =
            plant.mColumn == column || (plant.mSeedType == COB_CANNON && plant.mColumn + 1 == column);
        if (onColumn)
            return &plant;
    }
    return nullptr;
}
} // namespace

Plant* FindFlowerPotAt(const Board* board, int32_t column, int32_t row)
{
    Plant* pot = FindOnCell(board, column, row, CellLayer::Pot);
    return pot != nullptr && pot->mSeedType == FLOWER_POT ? pot : nullptr;
}

Plant* FindPumpkinAt(const Board* board, int32_t column, int32_t row)
{
    return FindOnCell(board, column, row, CellLayer::Pumpkin);
}

Plant* FindMainPlantAt(const Board* board, int32_t column, int32_t row)
{
    return FindOnCell(board, column, row, CellLayer::Main);
}

Plant* FindTopPlantAt(const Board* board, int32_t column, int32_t row)
{
    for (CellLayer layer : {CellLayer::CoffeeBean, CellLayer::Main, CellLayer::Pumpkin, CellLayer::Pot})
    {
        if (Plant* plant = FindOnCell(board, column, row, layer))
            return plant;
    }
    return nullptr;
}

Reanimation* FindLivePlantReanimation(uint32_t id)
{
    Reanimation* reanim = FindReanimationById(id);
    return reanim != nullptr && !reanim->mDead ? reanim : nullptr;
}

uint32_t IdOfReanimation(const Reanimation* reanim)
{
    EffectSystem* effects = g_effectSystem;
    return reanim != nullptr && effects != nullptr && effects->mReanimationHolder
               ? effects->mReanimationHolder->IdOf(reanim)
               : 0;
}

void KillReanimationById(uint32_t& id)
{
    if (Reanimation* reanim = FindReanimationById(id))
        reanim->Die();
    id = 0;
}

void KillParticleSystemById(uint32_t& id)
{
    if (ParticleSystem* system = FindParticleSystemById(id))
        system->Die();
    id = 0;
}
