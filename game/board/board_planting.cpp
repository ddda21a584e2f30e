/*
 * Decides whether a seed can go on a lawn square, what it costs and which warnings it raises, and
 * puts new plants on the board. CanPlantAt judges a square by the plants layered there, the grid
 * items, ice, terrain and background, and answers with a reason code instead of a plain yes or no.
 * AddPlant does not ask it: it allocates through NewPlant, plays the effects and then updates the
 * board's running records, so legality has to be settled before the call. The counting methods
 * walk the shared plant pool and skip dead entries, and both the upgrade checks and the
 * endless-mode prices rest on those counts.
 */
#include <algorithm>
#include "game/board/zen_garden.h"
#include <cstring>
#include <initializer_list>

#include "effects/core/particle_pools.h"
#include "framework/util/log.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_profile.h"

namespace
{
constexpr int32_t kRepairUpgradeItem = 29;
constexpr int32_t kMarkedByBungee = 1;
constexpr int32_t kPlantingParticle = 21;
constexpr int32_t kPlantingPoolParticle = 22;
constexpr int32_t kPlantSound = 7;
constexpr int32_t kPlantWaterSound = 52;
constexpr int32_t kCeramicSound = 92;
// Ice whose edge lies beyond this x blocks no square: an edge at 750 still counts, one at 751 does
// not.
constexpr int32_t kIceReachX = 750;
constexpr int32_t kIceColumnLead = 12;
constexpr int32_t kUpgradeSurcharge = 50;

bool IsOneOf(int32_t value, std::initializer_list<int32_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// A range test, so it relies on the upgrade types sitting side by side in the seed enumeration,
// from GATLING_PEA to COB_CANNON. A type inserted between them would be treated as an upgrade here
// while UpgradeBase returns SEED_NONE for it.
bool IsUpgradeType(int32_t seedType)
{
    return seedType >= GATLING_PEA && seedType <= COB_CANNON;
}

bool IsDayMushroom(int32_t seedType)
{
    return IsOneOf(seedType, {PUFF_SHROOM, SUN_SHROOM, FUME_SHROOM, HYPNO_SHROOM, SCAREDY_SHROOM, ICE_SHROOM,
                              DOOM_SHROOM, SEA_SHROOM, MAGNET_SHROOM, GLOOM_SHROOM});
}

bool IsNightBackground(BackgroundType background)
{
    return IsOneOf(background, {BACKGROUND_NIGHT, BACKGROUND_FOG, BACKGROUND_NIGHT_ROOF, BACKGROUND_MUSHROOM_GARDEN,
                                BACKGROUND_AQUARIUM});
}

bool IsRoof(BackgroundType background)
{
    return background == BACKGROUND_ROOF || background == BACKGROUND_NIGHT_ROOF;
}

bool IsMarkedByBungee(const Plant* plant)
{
    return plant != nullptr && plant->mBungeeState == kMarkedByBungee;
}

// A damaged plant of the kind may be planted over only with the repair upgrade, and only below two
// thirds of its health.
bool IsRepairable(const Plant& plant)
{
    // The product is taken before the integer division, and the bound is exclusive: with a maximum
    // of 4000 the limit is 8000 / 3 = 2666, so 2665 can be repaired and 2666 cannot. The upgrade
    // itself is not tested here; callers check HasRepairUpgrade first.
    return plant.mHealth < plant.mMaxHealth * 2 / 3 && plant.mBungeeState != kMarkedByBungee;
}

// The base plant an upgrade type needs under it (the cob cannon and the cattail have rules of
// their own).
int32_t UpgradeBase(int32_t seedType)
{
    switch (seedType)
    {
    case GATLING_PEA:
        return REPEATER;
    case TWIN_SUNFLOWER:
        return SUNFLOWER;
    case GLOOM_SHROOM:
        return FUME_SHROOM;
    case WINTER_MELON:
        return MELON_PULT;
    case GOLD_MAGNET:
        return MAGNET_SHROOM;
    case SPIKEROCK:
        return SPIKEWEED;
    case CATTAIL:
        return LILY_PAD;
    case COB_CANNON:
        return KERNEL_PULT;
    default:
        return SEED_NONE;
    }
}

// The match-three modes' own prices.
int32_t MatchThreeCost(int32_t seedType)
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
        // Minus one means no special price, which lets GetSeedCost tell it from a real cost and
        // fall through to its ordinary rules.
        return -1;
    }
}

// Zombie packets 60 to 74, in order.
constexpr int32_t kZombiePacketCosts[] = {50, 75, 75, 125, 150, 125, 125, 175, 150, 100, 175, 200, 350, 300, 50};
} // namespace

bool Board::IsEasyPlanting() const
{
    return mHost.IsEasyPlantingCheat();
}

bool Board::HasRepairUpgrade() const
{
    const PlayerProfile* profile = mHost.GetProfile();
    // Without a profile the upgrade counts as not owned, so repairs are refused.
    return profile != nullptr && profile->mPurchases[kRepairUpgradeItem] != 0;
}

// Returns null for an unknown type or a full pool, and callers must check for it. The type is
// tested before Alloc, so a bad one never takes up a pool slot. This makes no sound and touches
// none of the planting records; AddPlant adds those.
Plant* Board::NewPlant(int32_t col, int32_t row, int32_t seedType, int32_t imitaterType)
{
    // The type may come from a saved game or a recording: a type outside the plant table has no
    // row for its set-up to read.
    if (FindPlantDefinition(seedType) == nullptr)
    {
        LogFormatted("NewPlant: no plant of seed type {}", seedType);
        return nullptr;
    }
    Plant* plant = mPlants.Alloc();
    if (plant == nullptr)
    {
        LogFormatted("NewPlant: the plants pool is full");
        return nullptr;
    }
    // The owner pointers and the board flag are filled in before PlantInitialize, so they are
    // already in place while the plant sets itself up.
    plant->mApp = mApp;
    plant->mBoard = this;
    plant->mOnBoard = true;
    plant->PlantInitialize(col, row, seedType, imitaterType);
    return plant;
}

// Picks one sound and, on ordinary lawns, a particle burst. The two garden backgrounds and the
// coffee bean return early with a sound alone, so the order of these tests decides which effect
// wins: a coffee bean in the greenhouse gets the ceramic sound.
void Board::DoPlantingEffects(int32_t col, int32_t row, const Plant& plant)
{
    const int32_t x = GridToPixelX(col, row);
    const int32_t y = GridToPixelY(col, row);
    int32_t particleY = y + 74;
    if (plant.mSeedType == LILY_PAD)
        particleY = y + 89;
    else if (plant.mSeedType == FLOWER_POT)
        particleY = y + 104;

    if (mBackground == BACKGROUND_GREENHOUSE)
    {
        mHost.PlaySoundEffect(kCeramicSound);
        return;
    }
    if (mBackground == BACKGROUND_AQUARIUM)
    {
        mHost.PlaySoundEffect(kPlantWaterSound);
        return;
    }
    if (plant.mSeedType == COFFEE_BEAN)
    {
        mHost.PlaySoundEffect(kPlantSound);
        return;
    }
    // A plant laid out off the grid stands on no ground that could be read.
    const bool onGrid = col >= 0 && col < kMaxGridSizeX && row >= 0 && row < kMaxGridSizeY;
    // The bounds test must come first in this expression, because it keeps an off-grid position
    // from indexing mGridSquares. Such a plant gets the dry-land effects.
    const bool pool = onGrid && mGridSquares[col][row] == GRIDSQUARE_POOL;
    mHost.PlaySoundEffect(pool ? kPlantWaterSound : kPlantSound);
    CreateParticleSystem(pool ? kPlantingPoolParticle : kPlantingParticle, float(x + 41), float(particleY),
                         kDefaultRenderOrder);
}

Plant* Board::AddPlant(int32_t col, int32_t row, int32_t seedType, int32_t imitaterType)
{
    Plant* plant = NewPlant(col, row, seedType, imitaterType);
    if (plant == nullptr)
        return nullptr;
    DoPlantingEffects(col, row, *plant);

    mChallenge->CheckPictureComplete(*plant);
    // The new plant is already in the pool, so it is part of this count. Twin sunflowers are left
    // out here, unlike in CountSunPlants. The record keeps the highest number reached and does not
    // drop when plants die.
    const int32_t sunProducers = CountPlantsOfType(SUN_SHROOM) + CountPlantsOfType(SUNFLOWER);
    mMostSunProducers = std::max(mMostSunProducers, sunProducers);
    // These flags go by the seed type that was passed in, not by imitaterType. They are set and
    // never cleared here, so they describe the planting history and not what stands on the lawn
    // now.
    if (IsOneOf(seedType, {PEASHOOTER, SNOW_PEA, REPEATER, THREEPEATER, SPLIT_PEA, GATLING_PEA}))
        mPlantedPeaShooter = true;
    else if (IsOneOf(seedType, {CABBAGE_PULT, KERNEL_PULT, MELON_PULT, WINTER_MELON}))
        mPlantedCatapult = true;
    // A coffee bean leaves both mushroom flags alone, so using one does not spoil a mushrooms-only
    // game.
    if (IsDayMushroom(seedType))
        mPlantedMushroom = true;
    else if (seedType != COFFEE_BEAN)
        mOnlyMushrooms = false;
    return plant;
}

int32_t Board::CountSunPlants() const
{
    int32_t count = 0;
    for (const Plant& plant : mPlants)
    {
        if (!plant.mDead && IsOneOf(plant.mSeedType, {SUNFLOWER, SUN_SHROOM, TWIN_SUNFLOWER}))
            ++count;
    }
    return count;
}

int32_t Board::CountPlantsOfType(int32_t seedType) const
{
    int32_t count = 0;
    for (const Plant& plant : mPlants)
    {
        if (!plant.mDead && plant.mSeedType == seedType)
            ++count;
    }
    return count;
}

// Counts living plants of the type whose square has no plant in the normal position.
// PlantingRequirementsMet uses it for the cattail, since a lily pad already carrying a plant
// cannot be upgraded.
int32_t Board::CountEmptyPlantsOfType(int32_t seedType) const
{
    int32_t count = 0;
    for (const Plant& plant : mPlants)
    {
        if (!plant.mDead && plant.mSeedType == seedType &&
            GetTopPlantAt(plant.mColumn, plant.mRow, TOPPLANT_ONLY_NORMAL_POSITION) == nullptr)
            ++count;
    }
    return count;
}

// Asks whether the board holds something the seed could be planted on, without looking at a chosen
// square. Types that need no base pass at once. A true result is no promise for a given square:
// CanPlantAt still applies its own tests, such as the bungee mark.
bool Board::PlantingRequirementsMet(int32_t seedType) const
{
    switch (seedType)
    {
    case GATLING_PEA:
    case TWIN_SUNFLOWER:
    case GLOOM_SHROOM:
    case WINTER_MELON:
    case GOLD_MAGNET:
    case SPIKEROCK:
        return CountPlantsOfType(UpgradeBase(seedType)) > 0;
    case CATTAIL:
        return CountEmptyPlantsOfType(LILY_PAD) > 0;
    case COB_CANNON:
        // One kernel-pult is not enough: some living one must have a valid partner in the column
        // to its right.
        for (const Plant& plant : mPlants)
        {
            if (!plant.mDead && plant.mSeedType == KERNEL_PULT && IsValidCobCannonSpot(plant.mColumn, plant.mRow))
                return true;
        }
        return false;
    default:
        return true;
    }
}

bool Board::IsValidCobCannonHalf(int32_t col, int32_t row) const
{
    if (col < 0 || col >= kMaxGridSizeX || row < 0 || row >= kMaxGridSizeY)
        return false;
    const PlantsOnSquare layers = GetPlantsOnSquare(col, row);
    if (layers.mPumpkinPlant != nullptr)
        return false;
    if (layers.mNormalPlant != nullptr && layers.mNormalPlant->mSeedType == KERNEL_PULT)
        return true;
    // With the easy planting cheat an empty square serves as well, provided a kernel-pult could be
    // planted there. This calls back into CanPlantAt, which in turn calls IsValidCobCannonSpot,
    // but the recursion ends because a kernel-pult never reaches the cob cannon branches.
    return IsEasyPlanting() && CanPlantAt(col, row, KERNEL_PULT) == PLANT_OK;
}

// The given column is the left half and the cannon also takes the next one. In the last column col
// + 1 is off the grid, so the half test refuses it.
bool Board::IsValidCobCannonSpot(int32_t col, int32_t row) const
{
    if (!IsValidCobCannonHalf(col, row) || !IsValidCobCannonHalf(col + 1, row))
        return false;
    // Both halves stand on the same footing: two pots or none.
    return (GetFlowerPotAt(col, row) != nullptr) == (GetFlowerPotAt(col + 1, row) != nullptr);
}

// The tests run from the most general to the most particular and the first that applies gives the
// reason, so moving one changes which message a refusal carries and can change the verdict. Later
// branches also lean on earlier ones: past the grave and terrain tests, for example, the square is
// known to have no gravestone and to be neither bare dirt nor empty.
PlantingReason Board::CanPlantAt(int32_t col, int32_t row, int32_t seedType) const
{
    if (col < 0 || col >= kMaxGridSizeX || row < 0 || row >= kMaxGridSizeY)
        return PLANT_REFUSED;

    const GameMode mode = Mode();
    // The mode's own rule decides first: bowling lines, the boss's column, pictures, zombie lines.
    if (const int32_t modeRule = mChallenge->CanPlantAt(col, row, seedType); modeRule != PLANT_OK)
        return PlantingReason(modeRule);
    // Zombie packets stop here once the mode has agreed, since the plant layers and terrain below
    // do not concern them.
    if (seedType >= FISHCRYPT_SNORKEL && seedType <= ZOMBIE_SEED_IMP)
        return PLANT_OK;

    const PlantsOnSquare layers = GetPlantsOnSquare(col, row);
    Plant* const under = layers.mUnderPlant;
    Plant* const pumpkin = layers.mPumpkinPlant;
    Plant* const main = layers.mNormalPlant;
    if (mode == GAMEMODE_ZEN_GARDEN)
    {
        // A taken spot refuses before the aquarium's rule: the player hears the plain refusal.
        if (under != nullptr || pumpkin != nullptr || layers.mFlyingPlant != nullptr || main != nullptr)
            return PLANT_REFUSED;
        // The aquarium takes only the water plants.
        return mBackground == BACKGROUND_AQUARIUM && !IsAquaticSeed(seedType) ? PLANT_ON_WATER : PLANT_OK;
    }

    const bool grave = GetGridItemAt(GRIDITEM_GRAVESTONE, col, row) != nullptr;
    // The grave buster and the coffee bean are settled before the general grave refusal. The first
    // needs a grave to stand on, so it would otherwise always be turned away.
    if (seedType == GRAVE_BUSTER)
    {
        if (main != nullptr)
            return PLANT_REFUSED;
        return grave ? PLANT_OK : PLANT_NEEDS_GRAVE;
    }
    if (seedType == COFFEE_BEAN)
    {
        if (layers.mFlyingPlant != nullptr)
            return PLANT_REFUSED;
        // A sleeper whose wake countdown is already running does not accept a second bean.
        if (main != nullptr && main->mAsleep && main->mWakeCountdown <= 0)
            return IsMarkedByBungee(main) ? PLANT_NEEDS_SLEEPER : PLANT_OK;
        return PLANT_NEEDS_SLEEPER;
    }
    if (grave)
        return PLANT_ON_GRAVE;

    // A pad or pot marked by a bungee no longer counts as support, though under itself stays set.
    // A peashooter on a marked lily pad is therefore refused with PLANT_ON_WATER.
    const bool support = under != nullptr && !IsMarkedByBungee(under);
    const bool lilySupport = support && under->ShownType() == LILY_PAD;
    const bool potSupport = support && under->ShownType() == FLOWER_POT;

    if (GetGridItemAt(GRIDITEM_CRATER, col, row) != nullptr)
        return PLANT_ON_CRATER;
    if (GetGridItemAt(GRIDITEM_SCARY_POT, col, row) != nullptr)
        return PLANT_REFUSED;
    // Ice blocks the column its edge falls in and every column to the right of it, while the row's
    // countdown is not zero.
    if (mIceCountdown[row] != 0 && mIceX[row] <= kIceReachX &&
        col >= std::max(0, PixelToGridX(mIceX[row] + kIceColumnLead, 0)))
        return PLANT_REFUSED;

    const GridSquareType square = mGridSquares[col][row];
    if (square == GRIDSQUARE_NONE || square == GRIDSQUARE_DIRT)
        return PLANT_REFUSED;
    const bool water = square == GRIDSQUARE_POOL;

    if (seedType == LILY_PAD || seedType == TANGLE_KELP || seedType == SEA_SHROOM)
    {
        if (!water)
            return PLANT_NEEDS_WATER;
        return main != nullptr || under != nullptr ? PLANT_REFUSED : PLANT_OK;
    }
    if (seedType == SPIKEWEED || seedType == SPIKEROCK)
    {
        if (water || IsRoof(mBackground) || under != nullptr)
            return PLANT_NEEDS_GROUND;
    }
    else if (water && !lilySupport)
    {
        // A cattail stands in water with no lily pad beneath it, so a pumpkin around one must be
        // let past the water test. The cattail seed passes too and is judged further down, where
        // an unsupported one gets PLANT_NEEDS_BASE unless easy planting is on.
        const bool cattailPumpkin = seedType == PUMPKIN && main != nullptr && main->mSeedType == CATTAIL;
        if (seedType != CATTAIL && !cattailPumpkin)
            return PLANT_ON_WATER;
    }
    else if (seedType == FLOWER_POT)
    {
        // The pot is decided before the roof test below, which would demand a pot under the pot.
        return under != nullptr || pumpkin != nullptr || main != nullptr ? PLANT_REFUSED : PLANT_OK;
    }

    if (IsRoof(mBackground) && !potSupport)
        return PLANT_NEEDS_POT;
    if (seedType == PUMPKIN)
    {
        if (main != nullptr && main->mSeedType == COB_CANNON)
            return PLANT_REFUSED;
        // A pumpkin shares its square with the main plant, so it is answered here before the
        // occupied-square rules. An existing pumpkin can be replaced only as a repair.
        if (pumpkin == nullptr)
            return PLANT_OK;
        if (!HasRepairUpgrade())
            return PLANT_REFUSED;
        return IsRepairable(*pumpkin) ? PLANT_OK : PLANT_REFUSED;
    }
    if (seedType == POTATO_MINE && lilySupport)
        return PLANT_NOT_ON_LILY_PAD;
    if (under != nullptr)
    {
        if (seedType == CATTAIL)
        {
            if (main != nullptr)
                return PLANT_REFUSED;
            // The bungee mark is tested again because the cattail was let through the water test
            // without lilySupport.
            return under->ShownType() != LILY_PAD || IsMarkedByBungee(under) ? PLANT_NEEDS_BASE : PLANT_OK;
        }
        // An imitater pot or pad has not turned into what it copies yet.
        if (under->mSeedType == IMITATER)
            return PLANT_REFUSED;
    }
    if (main == nullptr)
    {
        if (IsEasyPlanting())
        {
            if (seedType == COB_CANNON)
                return IsValidCobCannonSpot(col, row) ? PLANT_OK : PLANT_NEEDS_BASE;
            if (seedType == CATTAIL)
                return water ? PLANT_OK : PLANT_REFUSED;
            return PLANT_OK;
        }
        // On a square with no main plant an upgrade has nothing to grow from, while an ordinary
        // plant is free to go there.
        return IsUpgradeType(seedType) ? PLANT_NEEDS_BASE : PLANT_OK;
    }
    if (IsUpgradeType(seedType))
    {
        // For an upgrade the occupying plant must be exactly the base type: a gatling pea fits on
        // a repeater, not on a peashooter. The cob cannon also needs its right-hand neighbour to
        // qualify.
        bool fits = main->mSeedType == UpgradeBase(seedType);
        if (seedType == COB_CANNON)
            fits = fits && IsValidCobCannonSpot(main->mColumn, main->mRow);
        return fits && !IsMarkedByBungee(main) ? PLANT_OK : PLANT_NEEDS_BASE;
    }
    if (seedType == WALL_NUT || seedType == TALL_NUT)
    {
        if (!HasRepairUpgrade())
            return PLANT_REFUSED;
        // A nut can replace only its own kind, so a tall-nut is refused over a damaged wall-nut.
        return main->mSeedType == seedType && IsRepairable(*main) ? PLANT_OK : PLANT_REFUSED;
    }
    return PLANT_REFUSED;
}

// Special prices are tried first and the plant table last; a type found in neither costs 0.
int32_t Board::GetSeedCost(int32_t seedType, int32_t imitaterType) const
{
    const GameMode mode = Mode();
    if (mode == GAMEMODE_GEMROT || mode == GAMEMODE_GEMROT_TWIST)
    {
        if (const int32_t cost = MatchThreeCost(seedType); cost >= 0)
            return cost;
    }
    // An imitater costs the base price of what it copies. This returns before the endless
    // surcharge, so a copied upgrade does not pay it.
    if (seedType == IMITATER && imitaterType != SEED_NONE)
    {
        const PlantDefinition* definition = FindPlantDefinition(imitaterType);
        return definition != nullptr ? definition->mSeedCost : 0;
    }
    if (seedType == SLOT_MACHINE_SUN || seedType == SLOT_MACHINE_DIAMOND)
        return 0;
    if (seedType == FISHCRYPT_SNORKEL)
        return 100;
    if (seedType == FISHCRYPT_TROPHY)
        return 1000;
    if (seedType >= ZOMBIE_SEED_ZOMBIE && seedType <= ZOMBIE_SEED_IMP)
        return kZombiePacketCosts[seedType - ZOMBIE_SEED_ZOMBIE];
    const PlantDefinition* definition = FindPlantDefinition(seedType);
    if (definition == nullptr)
        return 0;
    int32_t cost = definition->mSeedCost;
    // Each living plant of the same upgrade type raises the price of the next: with two gatling
    // peas on the lawn the third costs 100 more than its table price. The price falls again when
    // one dies.
    if (IsSurvivalEndlessMode(mode) && IsUpgradeType(seedType))
        cost += kUpgradeSurcharge * CountPlantsOfType(seedType);
    return cost;
}

// Warnings are separate bits joined with OR, so a seed can raise several. A sea-shroom raises both
// the mushroom and the no-pool bits on the day roof, the mushroom bit alone on the day pool, and
// none in fog. Zero means no warning applies.
int32_t Board::GetSeedPlantingWarnings(int32_t seedType) const
{
    int32_t warnings = 0;
    const bool night = IsNightBackground(mBackground);
    const bool poolBackground = mBackground == BACKGROUND_POOL || mBackground == BACKGROUND_FOG;
    if (IsDayMushroom(seedType) && !night)
        warnings |= kWarningMushroomByDay;
    if (IsOneOf(seedType, {LILY_PAD, TANGLE_KELP, SEA_SHROOM, CATTAIL}) && !poolBackground)
        warnings |= kWarningNoPool;
    if (seedType == GRAVE_BUSTER && !StageHasGraveStones())
        warnings |= kWarningNoGraves;
    if (seedType == PLANTERN)
    {
        const GameMode mode = Mode();
        // A fog background is not enough for the plantern: stormy night levels and the
        // GAMEMODE_INVISIGHOUL mode still raise the no-fog warning.
        const bool fogToSee = mBackground == BACKGROUND_FOG && !IsStormyNightLevel(mode, mLevel) &&
                              mode != GAMEMODE_INVISIGHOUL;
        if (!fogToSee)
            warnings |= kWarningNoFog;
    }
    if (seedType == FLOWER_POT && !IsRoof(mBackground))
        warnings |= kWarningPotOffRoof;
    if ((seedType == SPIKEWEED || seedType == SPIKEROCK) && IsRoof(mBackground))
        warnings |= kWarningSpikesOnRoof;
    if (seedType == COFFEE_BEAN && night)
        warnings |= kWarningCoffeeAtNight;
    return warnings;
}
