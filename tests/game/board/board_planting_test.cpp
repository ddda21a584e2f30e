/*
 * Checks the board's answers about planting: the reason it gives for a cell, the row a held seed
 * snaps to, a seed's cost, its warnings, and whether an upgrade's base is present. Most tests walk
 * a table, and each row starts a board with PlayMode, sets its state and lays plants and items on
 * it, asks one question, then kills the board and runs the delete list before the next row. State
 * must be set after PlayMode, because that call hands back the board being asked. The cell sweep
 * and the upgrade test keep one board throughout instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/board/board.h"
#include "tests/game/board/board_planting_fixture.h"

namespace
{

using TestSupport::BoardPlantingFixture;
using TestSupport::CellItem;
using TestSupport::CellPlant;

class BoardPlantingRuleTest : public BoardPlantingFixture
{
};

// One cell's question, on a board of the mode laid out with test-made plants and grid items.
struct RuleCase
{
    // Goes into SCOPED_TRACE, so a failing row can be found by its words.
    const char* name;
    GameMode mode;
    std::vector<CellPlant> plants;
    std::vector<CellItem> items;
    // Written to the profile as 1 or 0. It matters to the wall-nut rows, where planting over a
    // damaged wall-nut is allowed with it and refused without it.
    bool repairUpgrade;
    // Column and row count from 0 and may lie outside the grid: the last rows ask for row 6 and
    // for -1, -1, and expect a plain refusal.
    int32_t col;
    int32_t row;
    int32_t seedType;
    // The exact reason, not just yes or no, so a rule that refuses for the wrong cause fails too.
    PlantingReason expected;
};

// Each row has a board to itself, so rows can be added or reordered freely. Where two rules could
// both speak, the expected reason fixes which one wins: a grave buster on a grave that already
// holds a peashooter is refused, although the grave it needs is there.
TEST_F(BoardPlantingRuleTest, TheRuleDecidesEachCellByItsLayers)
{
    const GameMode day = GAMEMODE_SURVIVAL_DAY_NORMAL;
    const GameMode pool = GAMEMODE_SURVIVAL_POOL_NORMAL;
    const GameMode roof = GAMEMODE_SURVIVAL_ROOF_NORMAL;
    // Here the column decides, not the occupant: column 1 already holds a wall-nut and still takes
    // another, while the empty cell in column 3 is past the line.
    const GameMode bowling = GAMEMODE_WALL_NUT_BOWLING;
    // Placed at column 3, it also covers column 4. That is why a pumpkin is refused on 3 and 4 and
    // accepted on 5.
    const CellPlant cob{COB_CANNON, 3, 2};
    // In the longer plant entries the values after the row are the sleep flag, a number that is 50
    // for the waking shroom, and the health. The wall-nut rows pin the limit for planting over: at
    // 2666 it still counts as whole and is refused, at 2665 it counts as damaged and is replaced.
    // The same type is needed as well, so a tall-nut over a wall-nut at 100 is refused.
    const std::vector<RuleCase> cases = {
        {"pumpkin on a cob's left half", day, {cob}, {}, false, 3, 2, PUMPKIN, PLANT_REFUSED},
        {"pumpkin on a cob's right half", day, {cob}, {}, false, 4, 2, PUMPKIN, PLANT_REFUSED},
        {"pumpkin beside a cob", day, {cob}, {}, false, 5, 2, PUMPKIN, PLANT_OK},
        {"pumpkin around a plant", day, {{PEASHOOTER, 1, 1}}, {}, false, 1, 1, PUMPKIN, PLANT_OK},
        {"bowling behind the line", bowling, {{WALL_NUT, 1, 2}}, {}, false, 1, 2, WALL_NUT, PLANT_OK},
        {"bowling past the line", bowling, {}, {}, false, 3, 2, WALL_NUT, PLANT_PAST_LINE},
        {"grave buster on a grave", day, {}, {{GRIDITEM_GRAVESTONE, 4, 1}}, false, 4, 1, GRAVE_BUSTER, PLANT_OK},
        {"grave buster on grass", day, {}, {}, false, 4, 1, GRAVE_BUSTER, PLANT_NEEDS_GRAVE},
        {"grave buster on a planted grave", day, {{PEASHOOTER, 4, 1}}, {{GRIDITEM_GRAVESTONE, 4, 1}}, false, 4, 1,
         GRAVE_BUSTER, PLANT_REFUSED},
        {"a plant on a grave", day, {}, {{GRIDITEM_GRAVESTONE, 4, 1}}, false, 4, 1, PEASHOOTER, PLANT_ON_GRAVE},
        {"a plant on a crater", day, {}, {{GRIDITEM_CRATER, 4, 1}}, false, 4, 1, PEASHOOTER, PLANT_ON_CRATER},
        {"coffee bean on grass", day, {}, {}, false, 2, 2, COFFEE_BEAN, PLANT_NEEDS_SLEEPER},
        {"coffee bean on an awake plant", day, {{PUFF_SHROOM, 2, 2}}, {}, false, 2, 2, COFFEE_BEAN,
         PLANT_NEEDS_SLEEPER},
        {"coffee bean on a waking plant", day, {{PUFF_SHROOM, 2, 2, true, 50}}, {}, false, 2, 2, COFFEE_BEAN,
         PLANT_NEEDS_SLEEPER},
        {"coffee bean on a sleeping plant", day, {{PUFF_SHROOM, 2, 2, true}}, {}, false, 2, 2, COFFEE_BEAN, PLANT_OK},
        {"wall-nut over a whole wall-nut", day, {{WALL_NUT, 2, 2, false, 0, 2666}}, {}, true, 2, 2, WALL_NUT,
         PLANT_REFUSED},
        {"wall-nut over a damaged wall-nut", day, {{WALL_NUT, 2, 2, false, 0, 2665}}, {}, true, 2, 2, WALL_NUT,
         PLANT_OK},
        {"wall-nut over a damaged one, unbought", day, {{WALL_NUT, 2, 2, false, 0, 100}}, {}, false, 2, 2, WALL_NUT,
         PLANT_REFUSED},
        {"tall-nut over a damaged wall-nut", day, {{WALL_NUT, 2, 2, false, 0, 100}}, {}, true, 2, 2, TALL_NUT,
         PLANT_REFUSED},
        {"potato mine on a lily pad", pool, {{LILY_PAD, 2, 2}}, {}, false, 2, 2, POTATO_MINE, PLANT_NOT_ON_LILY_PAD},
        {"potato mine on water", pool, {}, {}, false, 2, 2, POTATO_MINE, PLANT_ON_WATER},
        {"a plant on a lily pad", pool, {{LILY_PAD, 2, 2}}, {}, false, 2, 2, PEASHOOTER, PLANT_OK},
        {"lily pad on grass", pool, {}, {}, false, 2, 0, LILY_PAD, PLANT_NEEDS_WATER},
        {"lily pad on a lily pad", pool, {{LILY_PAD, 2, 2}}, {}, false, 2, 2, LILY_PAD, PLANT_REFUSED},
        {"cattail on an empty lily pad", pool, {{LILY_PAD, 2, 2}}, {}, false, 2, 2, CATTAIL, PLANT_OK},
        {"cattail on grass", pool, {}, {}, false, 2, 0, CATTAIL, PLANT_NEEDS_BASE},
        {"gatling pea on a repeater", day, {{REPEATER, 5, 3}}, {}, false, 5, 3, GATLING_PEA, PLANT_OK},
        {"gatling pea on a peashooter", day, {{PEASHOOTER, 5, 3}}, {}, false, 5, 3, GATLING_PEA, PLANT_NEEDS_BASE},
        {"gatling pea on grass", day, {}, {}, false, 5, 3, GATLING_PEA, PLANT_NEEDS_BASE},
        {"cob cannon on two kernel-pults", day, {{KERNEL_PULT, 5, 3}, {KERNEL_PULT, 6, 3}}, {}, false, 5, 3,
         COB_CANNON, PLANT_OK},
        {"cob cannon on one kernel-pult", day, {{KERNEL_PULT, 5, 3}}, {}, false, 5, 3, COB_CANNON,
         PLANT_NEEDS_BASE},
        {"cob cannon at the last column", day, {{KERNEL_PULT, 8, 3}}, {}, false, 8, 3, COB_CANNON,
         PLANT_NEEDS_BASE},
        {"roof without a pot", roof, {}, {}, false, 4, 2, PEASHOOTER, PLANT_NEEDS_POT},
        {"roof on a pot", roof, {{FLOWER_POT, 4, 2}}, {}, false, 4, 2, PEASHOOTER, PLANT_OK},
        {"spikeweed on the roof", roof, {{FLOWER_POT, 4, 2}}, {}, false, 4, 2, SPIKEWEED, PLANT_NEEDS_GROUND},
        {"pot on a pot", roof, {{FLOWER_POT, 4, 2}}, {}, false, 4, 2, FLOWER_POT, PLANT_REFUSED},
        {"a second plant", day, {{PEASHOOTER, 0, 0}}, {}, false, 0, 0, SUNFLOWER, PLANT_REFUSED},
        {"row 6", day, {}, {}, false, 2, 6, PEASHOOTER, PLANT_REFUSED},
        {"the cursor's no cell", day, {}, {}, false, -1, -1, PEASHOOTER, PLANT_REFUSED},
    };
    for (const RuleCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set both ways, because the profile outlives the row: without the 0, a row after an
        // upgraded one would still own the purchase.
        profile->mPurchases[kRepairUpgradeItem] = c.repairUpgrade ? 1 : 0;
        Board& board = PlayMode(c.mode);
        // Plants go in before grid items, in the order listed.
        for (const CellPlant& plant : c.plants)
            PutPlant(board, plant);
        for (const CellItem& item : c.items)
            PutGridItem(board, item);
        EXPECT_EQ(board.CanPlantAt(c.col, c.row, c.seedType), c.expected);
        // Ends this row's board and runs the delete list before the next PlayMode. The board
        // reference belongs to this pass of the loop and must not be kept beyond it.
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// In the garden a taken spot refuses any plant, in the aquarium too: the aquarium's own rule only
// speaks for a free spot.
TEST_F(BoardPlantingRuleTest, TheGardenAsksForAFreeSpotBeforeTheAquariumsRule)
{
    struct Case
    {
        const char* name;
        BackgroundType background;
        // Whether cell 2, 1, the one asked about, already holds a plant.
        bool taken;
        int32_t seedType;
        PlantingReason expected;
    };
    // The first and third rows show the order: a marigold in the aquarium is PLANT_ON_WATER on a
    // free spot but PLANT_REFUSED on a taken one, so occupancy is decided first. A taken spot
    // refuses the sea-shroom too, which the water itself would accept.
    const Case cases[] = {
        {"aquarium, taken, land plant", BACKGROUND_AQUARIUM, true, MARIGOLD, PLANT_REFUSED},
        {"aquarium, taken, water plant", BACKGROUND_AQUARIUM, true, SEA_SHROOM, PLANT_REFUSED},
        {"aquarium, free, land plant", BACKGROUND_AQUARIUM, false, MARIGOLD, PLANT_ON_WATER},
        {"aquarium, free, water plant", BACKGROUND_AQUARIUM, false, SEA_SHROOM, PLANT_OK},
        {"aquarium, free, lily pad", BACKGROUND_AQUARIUM, false, LILY_PAD, PLANT_OK},
        {"aquarium, free, tangle kelp", BACKGROUND_AQUARIUM, false, TANGLE_KELP, PLANT_OK},
        {"aquarium, free, cattail", BACKGROUND_AQUARIUM, false, CATTAIL, PLANT_OK},
        {"aquarium, free, a pot", BACKGROUND_AQUARIUM, false, FLOWER_POT, PLANT_ON_WATER},
        {"greenhouse, taken", BACKGROUND_GREENHOUSE, true, MARIGOLD, PLANT_REFUSED},
        {"greenhouse, free", BACKGROUND_GREENHOUSE, false, MARIGOLD, PLANT_OK},
        // The garden holds any plant on a free spot: no water, ground, roof or base rules there.
        {"greenhouse, free, a water plant", BACKGROUND_GREENHOUSE, false, SEA_SHROOM, PLANT_OK},
        {"greenhouse, free, an upgrade", BACKGROUND_GREENHOUSE, false, GATLING_PEA, PLANT_OK},
        {"mushroom garden, free", BACKGROUND_MUSHROOM_GARDEN, false, PUFF_SHROOM, PLANT_OK},
        {"mushroom garden, taken", BACKGROUND_MUSHROOM_GARDEN, true, PUFF_SHROOM, PLANT_REFUSED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayMode(GAMEMODE_ZEN_GARDEN);
        // All the gardens here run under the one mode, so the background alone picks which
        // garden's rule applies.
        board.mBackground = c.background;
        // The occupant is the same plant in each garden, so the answers differ by background and
        // seed, not by what stands there.
        if (c.taken)
            PutPlant(board, {TANGLE_KELP, 2, 1});
        EXPECT_EQ(board.CanPlantAt(2, 1, c.seedType), c.expected);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// Ice left by a zomboni refuses every cell of its row from the column just ahead of the ice's left
// edge (12 pixels in) to the right end, while the ice lasts and once it has come within 750 pixels.
// Graves, craters and the coffee bean's rule decide before the ice.
TEST_F(BoardPlantingRuleTest, IceRefusesItsRowFromTheIceRightwards)
{
    struct Case
    {
        const char* name;
        // The pixel x of the ice's left edge; smaller values mean the ice reaches further left.
        int32_t iceX;
        int32_t countdown;
        // The first column that refuses. kMaxGridSizeX means none does, since the column loop
        // stops before reaching it.
        int32_t firstRefused;
    };
    // The first two rows stand on either side of a column boundary: 268 + 12 = 280 starts the
    // refusal at column 3, while 267 + 12 = 279 still falls in column 2. At 750 the last column,
    // 8, is refused; at 751 nothing is. The melted row has its edge at 268 like the first, so the
    // countdown of 0 alone frees the cells.
    const Case cases[] = {
        {"ice reaching column 3", 268, 3000, 3},
        {"one pixel further left", 267, 3000, 2},
        {"ice from the left edge", 0, 3000, 0},
        {"ice at 750", 750, 3000, 8},
        {"ice beyond 750", 751, 3000, kMaxGridSizeX},
        {"melted ice", 268, 0, kMaxGridSizeX},
    };
    constexpr int32_t kRow = 2;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayMode(GAMEMODE_SURVIVAL_DAY_NORMAL);
        board.mIceX[kRow] = c.iceX;
        board.mIceCountdown[kRow] = c.countdown;
        // Asks the whole row, so both a gap in the ice and a refusal too far left are caught.
        for (int32_t col = 0; col < kMaxGridSizeX; ++col)
        {
            EXPECT_EQ(board.CanPlantAt(col, kRow, PEASHOOTER), col >= c.firstRefused ? PLANT_REFUSED : PLANT_OK)
                << "column " << col;
            // Ice is kept per row, so the row below must stay plantable all the way across.
            EXPECT_EQ(board.CanPlantAt(col, kRow + 1, PEASHOOTER), PLANT_OK) << "the next row, column " << col;
        }
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }

    struct OrderCase
    {
        const char* name;
        std::vector<CellPlant> plants;
        std::vector<CellItem> items;
        int32_t seedType;
        PlantingReason expected;
    };
    // All five ask about column 5 of the iced row. The pumpkin would be accepted around a
    // peashooter on bare ground, so its refusal shows that the ice covers this cell; without that
    // row, the others would prove nothing about which rule comes first.
    const std::vector<OrderCase> order = {
        {"a grave on the ice", {}, {{GRIDITEM_GRAVESTONE, 5, kRow}}, PEASHOOTER, PLANT_ON_GRAVE},
        {"a grave buster on the ice", {}, {{GRIDITEM_GRAVESTONE, 5, kRow}}, GRAVE_BUSTER, PLANT_OK},
        {"a crater on the ice", {}, {{GRIDITEM_CRATER, 5, kRow}}, PEASHOOTER, PLANT_ON_CRATER},
        {"a coffee bean on a sleeper on the ice", {{PUFF_SHROOM, 5, kRow, true}}, {}, COFFEE_BEAN, PLANT_OK},
        {"a pumpkin on the ice", {{PEASHOOTER, 5, kRow}}, {}, PUMPKIN, PLANT_REFUSED},
    };
    for (const OrderCase& c : order)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayMode(GAMEMODE_SURVIVAL_DAY_NORMAL);
        board.mIceX[kRow] = 300;
        board.mIceCountdown[kRow] = 3000;
        for (const CellPlant& plant : c.plants)
            PutPlant(board, plant);
        for (const CellItem& item : c.items)
            PutGridItem(board, item);
        EXPECT_EQ(board.CanPlantAt(5, kRow, c.seedType), c.expected);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// A held coffee bean snaps to a sleeping main plant in the row below (within 30 pixels) or above
// (within 50); the main plant is the cell's layer of that name, whatever stands under it.
TEST_F(BoardPlantingRuleTest, ACoffeeBeanSnapsToASleepingMainPlantNearby)
{
    struct Case
    {
        const char* name;
        // The shroom's row, or -1 for no shroom. It must be 0 or more when the imitater's pot is
        // wanted, since the pot is put there without a check.
        int32_t row;
        bool asleep;
        bool onTurningImitaterPot;
        int32_t pointerY;
        int32_t expected;
        // A second sleeping shroom, absent by default. With one under the pointer and one below,
        // the pointer's own row has to win.
        int32_t alsoAsleepRow = -1;
    };
    // The near limits meet at one row boundary, y 165. A sleeper below is reached when the pointer
    // plus 30 gets there: 135 gives 165 and row 1, 134 gives 164 and stays in row 0. A sleeper
    // above is reached when the pointer minus 50 falls short of it: 214 gives 164 and row 0, 215
    // gives 165 and stays in row 1.
    const Case cases[] = {
        {"nothing near", -1, false, false, 160, 0},
        {"asleep under the pointer and below", 0, true, false, 160, 0, 1},
        {"asleep below, just within 30", 1, true, false, 135, 1},
        {"asleep below, just beyond 30", 1, true, false, 134, 0},
        {"asleep above, just within 50", 0, true, false, 214, 0},
        {"asleep above, just beyond 50", 0, true, false, 215, 1},
        {"asleep below", 1, true, false, 160, 1},
        {"awake below", 1, false, false, 160, 0},
        {"asleep below, too far", 1, true, false, 130, 0},
        {"asleep above", 0, true, false, 185, 0},
        {"asleep below on an imitater's pot", 1, true, true, 160, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayMode(GAMEMODE_SURVIVAL_DAY_NORMAL);
        if (c.onTurningImitaterPot)
        {
            // Still turning: an imitater record that copies a pot, before the shroom in pool order.
            Plant& pot = PutPlant(board, {IMITATER, 2, c.row});
            // An imitater with no copied type counts as a main plant itself. The copied type makes
            // it count as a pot, leaving the shroom as the cell's main plant.
            pot.mImitaterType = FLOWER_POT;
        }
        if (c.row >= 0)
            PutPlant(board, {PUFF_SHROOM, 2, c.row, c.asleep});
        if (c.alsoAsleepRow >= 0)
            PutPlant(board, {PUFF_SHROOM, 2, c.alsoAsleepRow, true});
        // The row passed here only serves to get the x of column 2; the pointer's y comes from the
        // case.
        const int32_t x = CellX(board, 2, 0);
        EXPECT_EQ(board.PlantingPixelToGridY(x, c.pointerY, COFFEE_BEAN), c.expected);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// Every type is asked about every cell and the cells around the ziro (under the sanitizers: nothing
// outside the grid is read); only the land cells take a peashooter.
TEST_F(BoardPlantingRuleTest, CellsOutsideTheZiroRefuseEveryType)
{
    // One board serves the whole sweep, as nothing is planted on it: the answers for one type
    // cannot affect those for the next.
    Board& board = PlayMode(GAMEMODE_SURVIVAL_POOL_NORMAL);
    int32_t peashooters = 0;
    // Starts one below the first type and ends one past ZOMBIE_SEED_IMP, so numbers that are no
    // seed at all are asked about too.
    for (int32_t seedType = -1; seedType <= ZOMBIE_SEED_IMP + 1; ++seedType)
    {
        // Both loops run from -1 up to and including the grid size, which adds a ring one cell
        // wide around the grid.
        for (int32_t col = -1; col <= kMaxGridSizeX; ++col)
        {
            for (int32_t row = -1; row <= kMaxGridSizeY; ++row)
            {
                const PlantingReason reason = board.CanPlantAt(col, row, seedType);
                const bool inside = col >= 0 && col < kMaxGridSizeX && row >= 0 && row < kMaxGridSizeY;
                if (!inside)
                {
                    EXPECT_EQ(reason, PLANT_REFUSED) << seedType << " at " << col << "," << row;
                }
                if (seedType == PEASHOOTER && reason == PLANT_OK)
                    ++peashooters;
            }
        }
    }
    // The pool board has four land rows, and its water rows refuse a peashooter without a lily
    // pad. With nine columns that makes 4 * 9 = 36 cells.
    EXPECT_EQ(peashooters, 4 * kMaxGridSizeX);
}

TEST_F(BoardPlantingRuleTest, SeedCostsFollowTheModeAndTheImitatedType)
{
    struct Case
    {
        GameMode mode;
        int32_t seedType;
        // What an IMITATER seed copies, SEED_NONE for the other seeds. An imitater that copies
        // nothing costs 0; one copying a wall-nut costs the wall-nut's 50.
        int32_t imitaterType;
        int32_t gatlingsOnZiro;
        int32_t expected;
    };
    // In the endless mode an upgrade gets dearer with each one standing: a gatling pea at 250 with
    // two on the board costs 250 + 2 * 50 = 350. The imitated gatling pea stays at 250 there, and
    // so does the real one outside endless.
    const Case cases[] = {
        {GAMEMODE_SURVIVAL_DAY_NORMAL, PEASHOOTER, SEED_NONE, 0, 100},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, IMITATER, SEED_NONE, 0, 0},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, IMITATER, WALL_NUT, 0, 50},
        {GAMEMODE_SURVIVAL_DAY_ENDLESS, GATLING_PEA, SEED_NONE, 2, 350},
        {GAMEMODE_SURVIVAL_DAY_ENDLESS, IMITATER, GATLING_PEA, 2, 250},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, GATLING_PEA, SEED_NONE, 2, 250},
        {GAMEMODE_GEMROT, REPEATER, SEED_NONE, 0, 1000},
        {GAMEMODE_GEMROT, GEMROT_CRATER, SEED_NONE, 0, 200},
        {GAMEMODE_GEMROT, PEASHOOTER, SEED_NONE, 0, 100},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, FISHCRYPT_TROPHY, SEED_NONE, 0, 1000},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, ZOMBIE_SEED_BUCKETHEAD_ZOMBIE, SEED_NONE, 0, 125},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, ZOMBIE_SEED_IMP, SEED_NONE, 0, 50},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, 53, SEED_NONE, 0, 0},
    };
    for (const Case& c : cases)
    {
        // The seed type times 100 plus the mode. The copied type is not part of it, so the two
        // IMITATER rows of the day mode are told apart by their expected costs, 0 and 50.
        SCOPED_TRACE(c.seedType * 100 + c.mode);
        Board& board = PlayMode(c.mode);
        for (int32_t i = 0; i < c.gatlingsOnZiro; ++i)
            PutPlant(board, {GATLING_PEA, i, 0});
        EXPECT_EQ(board.GetSeedCost(c.seedType, c.imitaterType), c.expected);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(BoardPlantingRuleTest, WarningsNameWhatTheLevelLacks)
{
    struct Case
    {
        GameMode mode;
        int32_t seedType;
        // A set of flags, 0 for no warning. It is compared whole, so a surplus warning fails as
        // well as a missing one.
        int32_t expected;
    };
    // Most seeds appear once where they fit and once where they don't. The sea-shroom by day earns
    // two flags at once, for the daylight and for the lack of a pool.
    const Case cases[] = {
        {GAMEMODE_SURVIVAL_DAY_NORMAL, PUFF_SHROOM, kWarningMushroomByDay},
        {GAMEMODE_SURVIVAL_NIGHT_NORMAL, PUFF_SHROOM, 0},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, SEA_SHROOM, kWarningMushroomByDay | kWarningNoPool},
        {GAMEMODE_SURVIVAL_POOL_NORMAL, LILY_PAD, 0},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, PLANTERN, kWarningNoFog},
        {GAMEMODE_SURVIVAL_FOG_NORMAL, PLANTERN, 0},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, FLOWER_POT, kWarningPotOffRoof},
        {GAMEMODE_SURVIVAL_ROOF_NORMAL, SPIKEROCK, kWarningSpikesOnRoof},
        {GAMEMODE_SURVIVAL_NIGHT_NORMAL, COFFEE_BEAN, kWarningCoffeeAtNight},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, COFFEE_BEAN, 0},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, PEASHOOTER, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seedType * 100 + c.mode);
        Board& board = PlayMode(c.mode);
        EXPECT_EQ(board.GetSeedPlantingWarnings(c.seedType), c.expected);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// The steps build on one another on a single board, so their order matters: first no base at all,
// then each base added, and at last one used up.
TEST_F(BoardPlantingRuleTest, UpgradesNeedTheirBaseSomewhereOnTheZiro)
{
    Board& board = PlayMode(GAMEMODE_SURVIVAL_POOL_NORMAL);
    EXPECT_TRUE(board.PlantingRequirementsMet(PEASHOOTER));
    EXPECT_FALSE(board.PlantingRequirementsMet(GATLING_PEA));
    EXPECT_FALSE(board.PlantingRequirementsMet(CATTAIL));
    EXPECT_FALSE(board.PlantingRequirementsMet(COB_CANNON));
    PutPlant(board, {REPEATER, 0, 0});
    // Kept by reference so that the last step can plant on this same cell.
    Plant& pad = PutPlant(board, {LILY_PAD, 3, 2});
    PutPlant(board, {KERNEL_PULT, 4, 0});
    EXPECT_TRUE(board.PlantingRequirementsMet(GATLING_PEA));
    EXPECT_TRUE(board.PlantingRequirementsMet(CATTAIL));
    // One kernel-pult is not enough; the cob cannon needs the second one, put beside it in the
    // next column.
    EXPECT_FALSE(board.PlantingRequirementsMet(COB_CANNON));
    PutPlant(board, {KERNEL_PULT, 5, 0});
    EXPECT_TRUE(board.PlantingRequirementsMet(COB_CANNON));
    // Covers the only lily pad. The pad still stands, but a cattail needs an empty one, so its
    // requirement fails again.
    PutPlant(board, {PEASHOOTER, pad.mColumn, pad.mRow});
    EXPECT_FALSE(board.PlantingRequirementsMet(CATTAIL));
}

} // namespace
