/*
 * Answers which plants stand on a cell by scanning the plant pool on each call, so no per-cell
 * record has to be kept in step. CountsOnCell filters the plants, GetPlantsOnSquare sorts them
 * into four layers, and GetTopPlantAt picks one layer in the order its query asks for. The
 * pointers returned lead to the pool's own records, so callers can change or kill the plants
 * through them.
 */
#include <initializer_list>

#include "game/board/board.h"
#include "game/modes/mode_rules.h"

namespace
{
constexpr int32_t kPlantBeingCarriedOff = 2;

// The type an imitater copies once it has turned; the seed type otherwise.
int32_t EffectiveType(const Plant& plant)
{
    return plant.mSeedType == IMITATER && plant.mImitaterType != SEED_NONE ? plant.mImitaterType : plant.mSeedType;
}

bool IsJumpingSquash(const Plant& plant)
{
    // Only these states take the squash off its cell; in its other states it still counts as
    // standing there.
    return plant.mSeedType == SQUASH && plant.mState >= 5 && plant.mState <= 7;
}

// A plant that stands on the cell: live, not squished, not carried off, not in a squash's jump; the
// cob cannon covers its own column and the next.
bool CountsOnCell(const Plant& plant, int32_t col, int32_t row)
{
    if (plant.mDead || plant.mRow != row || plant.mSquished || plant.mBungeeState == kPlantBeingCarriedOff ||
        IsJumpingSquash(plant))
        return false;
    // A cannon in column 3 answers for columns 3 and 4: asked about 4, it matches through col - 1.
    if (EffectiveType(plant) == COB_CANNON)
        return plant.mColumn == col || plant.mColumn == col - 1;
    return plant.mColumn == col;
}
} // namespace

PlantsOnSquare Board::GetPlantsOnSquare(int32_t col, int32_t row) const
{
    PlantsOnSquare layers{};
    // Callers may ask past the edge, as PlantHeldSeed does with col + 1, and get four null layers.
    if (col < 0 || col >= kMaxGridSizeX || row < 0 || row >= kMaxGridSizeY)
        return layers;
    // Wall-nut bowling reports its cells as empty, except during the shovel lesson, which needs
    // plants to dig. The range test relies on the order of the TutorialState values.
    const bool shovelLesson = mTutorialState >= TUTORIAL_SHOVEL_PICKUP && mTutorialState <= TUTORIAL_SHOVEL_KEEP_DIGGING;
    if (IsWallnutBowlingLevel(Mode(), mLevel) && !shovelLesson)
        return layers;
    const bool zenGarden = Mode() == GAMEMODE_ZEN_GARDEN;
    for (Plant& plant : mPlants)
    {
        if (!CountsOnCell(plant, col, row))
            continue;
        const int32_t type = EffectiveType(plant);
        // In the zen garden a lily pad is a plant of its own and falls through to the normal
        // layer.
        if (type == FLOWER_POT || (type == LILY_PAD && !zenGarden))
            layers.mUnderPlant = &plant;
        else if (type == PUMPKIN)
            layers.mPumpkinPlant = &plant;
        else if (type == COFFEE_BEAN)
            layers.mFlyingPlant = &plant;
        else
            layers.mNormalPlant = &plant;
    }
    return layers;
}

Plant* Board::GetTopPlantAt(int32_t col, int32_t row, PlantLayerQuery query) const
{
    const PlantsOnSquare layers = GetPlantsOnSquare(col, row);
    Plant* const under = layers.mUnderPlant;
    Plant* const pumpkin = layers.mPumpkinPlant;
    Plant* const flying = layers.mFlyingPlant;
    Plant* const normal = layers.mNormalPlant;
    // With a peashooter in a pumpkin on a lily pad, eating finds the pumpkin, digging and bungees
    // find the peashooter, and zen tools find the pumpkin.
    const auto first = [](std::initializer_list<Plant*> order) -> Plant* {
        for (Plant* plant : order)
        {
            if (plant != nullptr)
                return plant;
        }
        return nullptr;
    };
    switch (query)
    {
    case TOPPLANT_EATING_ORDER:
        return first({pumpkin, normal, under});
    case TOPPLANT_DIGGING_ORDER:
        return first({normal, under});
    case TOPPLANT_BUNGEE_ORDER:
    case TOPPLANT_CATAPULT_ORDER:
    case TOPPLANT_ANY:
        return first({flying, normal, pumpkin, under});
    case TOPPLANT_ZEN_TOOL_ORDER:
        return first({flying, pumpkin, normal, under});
    case TOPPLANT_ONLY_NORMAL_POSITION:
        return normal;
    case TOPPLANT_ONLY_FLYING:
        return flying;
    case TOPPLANT_ONLY_PUMPKIN:
        return pumpkin;
    case TOPPLANT_ONLY_UNDER_PLANT:
        return under;
    }
    return nullptr;
}

Plant* Board::GetFlowerPotAt(int32_t col, int32_t row) const
{
    // Scans the pool itself, so it also finds pots during bowling, when GetPlantsOnSquare returns
    // empty layers.
    for (Plant& plant : mPlants)
    {
        if (!plant.mDead && plant.mRow == row && plant.mColumn == col && plant.mSeedType == FLOWER_POT &&
            !plant.mSquished && plant.mBungeeState != kPlantBeingCarriedOff)
            return &plant;
    }
    return nullptr;
}
