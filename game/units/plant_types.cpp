/*
 * Answers questions about plant types by seed number: cost, name, tooltip, upgrades and the
 * animations to load ahead. Names, tooltips and the main animation come from the plant definition,
 * while costs have special cases before and after it. A type without a definition gives an empty
 * string or no loading rather than an error. The upgrade tests are the part that looks at a
 * planted plant and its board.
 */
#include <array>

#include <fmt/format.h>

#include "effects/definitions/reanim_definitions.h"
#include "effects/text/text_table.h"
#include "game/board/board.h"
#include "game/units/plant.h"
#include "game/units/plant_internal.h"

namespace
{
constexpr ReanimType kCharredReanim = ReanimType(36);
constexpr ReanimType kFireReanim = ReanimType(34);
constexpr ReanimType kFirePeaReanim = ReanimType(92);

// The zombie packets 60 to 74 in order.
constexpr std::array<int32_t, 15> kZombiePacketCosts{50, 75, 75, 125, 150, 125, 125, 175, 150, 100, 175, 200, 350, 300, 50};

} // namespace

// The order sets which price wins: the two gem modes first, then the copied plant, the definition,
// and last the packets without one. Seeds the gem switch does not name fall through to their usual
// cost.
int32_t Plant::GetCost(int32_t seedType, int32_t imitaterType)
{
    const GameMode mode = AppGameMode();
    if (mode == GAMEMODE_GEMROT || mode == GAMEMODE_GEMROT_TWIST)
    {
        switch (seedType)
        {
        case REPEATER:
            return 1000;
        case FUME_SHROOM:
            return 500;
        case TALL_NUT:
            return 250;
        case GEMROT_SHUFFLE:
            return 100;
        case GEMROT_CRATER:
            return 200;
        default:
            break;
        }
    }
    // An imitater costs what it copies, gem prices included: a copied repeater is 1000 there.
    // Passing SEED_NONE keeps this to one extra call.
    if (seedType == IMITATER && imitaterType != SEED_NONE && imitaterType != IMITATER)
        return GetCost(imitaterType, SEED_NONE);
    if (const PlantDefinition* definition = FindPlantDefinition(seedType))
        return definition->mSeedCost;
    switch (seedType)
    {
    case FISHCRYPT_SNORKEL:
        return 100;
    case FISHCRYPT_TROPHY:
        return 1000;
    default:
        break;
    }
    // Both ends of the range keep the index inside the 15 costs; the fourth packet, index 3, costs
    // 125.
    if (seedType >= ZOMBIE_SEED_ZOMBIE && seedType <= ZOMBIE_SEED_IMP)
        return kZombiePacketCosts[size_t(seedType - ZOMBIE_SEED_ZOMBIE)];
    return 0;
}

std::string Plant::GetNameString(int32_t seedType, int32_t imitaterType)
{
    const PlantDefinition* definition = FindPlantDefinition(seedType);
    if (definition == nullptr)
        return {};
    std::string name = LookupText(fmt::format("[{}]", definition->mPlantName));
    if (seedType == IMITATER && imitaterType != SEED_NONE)
    {
        // If the copied type has no definition, the imitater's own name is returned alone.
        if (const PlantDefinition* copied = FindPlantDefinition(imitaterType))
            return fmt::format("{} {}", name, LookupText(fmt::format("[{}]", copied->mPlantName)));
    }
    return name;
}

std::string Plant::GetToolTip(int32_t seedType)
{
    const PlantDefinition* definition = FindPlantDefinition(seedType);
    if (definition == nullptr)
        return {};
    return LookupText(fmt::format("[{}_TOOLTIP]", definition->mPlantName));
}

bool Plant::IsUpgradableTo(int32_t upgradeType) const
{
    switch (upgradeType)
    {
    case GATLING_PEA:
        return mSeedType == REPEATER;
    case TWIN_SUNFLOWER:
        return mSeedType == SUNFLOWER;
    case GLOOM_SHROOM:
        return mSeedType == FUME_SHROOM;
    case WINTER_MELON:
        return mSeedType == MELON_PULT;
    case GOLD_MAGNET:
        return mSeedType == MAGNET_SHROOM;
    case SPIKEROCK:
        return mSeedType == SPIKEWEED;
    case COB_CANNON:
        return mSeedType == KERNEL_PULT && mBoard != nullptr && mBoard->IsValidCobCannonSpot(mColumn, mRow);
    case CATTAIL:
    {
        // The lily pad is what gets upgraded, so the cell's main plant is looked up apart: an
        // empty pad passes, one that already holds a cattail does not.
        if (mSeedType != LILY_PAD)
            return false;
        const Plant* main = FindMainPlantAt(mBoard, mColumn, mRow);
        return main == nullptr || main->mSeedType != CATTAIL;
    }
    default:
        return false;
    }
}

bool Plant::CanBeUpgradedTo(int32_t upgradeType) const
{
    // A valid spot may begin here or one column to the left, so a kernel-pult in column 4 also
    // passes for a spot at column 3. IsUpgradableTo tests only its own column.
    if (upgradeType == COB_CANNON && mSeedType == KERNEL_PULT)
        return mBoard != nullptr && (mBoard->IsValidCobCannonSpot(mColumn, mRow) || mBoard->IsValidCobCannonSpot(mColumn - 1, mRow));
    return IsUpgradableTo(upgradeType);
}

void Plant::PreloadPlantResources(int32_t seedType)
{
    const PlantDefinition* definition = FindPlantDefinition(seedType);
    if (definition == nullptr)
        return;
    EnsureReanimDefinitionLoaded(ReanimType(definition->mReanimType), true);
    switch (seedType)
    {
    case CHERRY_BOMB:
        EnsureReanimDefinitionLoaded(kCharredReanim, true);
        break;
    case JALAPENO:
        EnsureReanimDefinitionLoaded(kFireReanim, true);
        break;
    case TORCHWOOD:
        EnsureReanimDefinitionLoaded(kFirePeaReanim, true);
        EnsureReanimDefinitionLoaded(kFireReanim, true);
        break;
    default:
        break;
    }
    // Tested apart from the switch, so a nocturnal type gets this on top of its own animation.
    if (IsNocturnal(seedType))
        EnsureReanimDefinitionLoaded(kSleepReanim, true);
}
