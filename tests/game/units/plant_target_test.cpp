/*
 * Checks which zombie a plant's shot picks, by calling FindTarget directly on boards where zombies
 * stand still at chosen positions. One table covers whether a single zombie is found at all,
 * separate tests cover the choice between several, and another pins the flags and attack
 * rectangles that differ by plant kind and shot kind. The last test adds portals, which let a shot
 * leave its row.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/board/board.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/game/units/shooter_fixture.h"

namespace
{
using TestSupport::ShooterFixture;

class PlantTargetTest : public ShooterFixture
{
};

// A plant at column 3 of row 2 and one zombie; whether the plant's shot finds it.
struct TargetCase
{
    const char* name;
    int32_t seedType;
    int32_t shotKind;
    int32_t zombieType;
    int32_t zombieRow;
    // The zombie's x from the plant's x.
    int32_t offsetX;
    // Runs after the zombie has been placed, so it may override the position that offsetX gave.
    std::function<void(Zombie&)> prepare;
    bool found;
};

TEST_F(PlantTargetTest, EachKindFindsWhatItsRowRangeAndFlagsReach)
{
    const auto none = [](Zombie&) {};
    const auto tunnelling = [](Zombie& zombie) { zombie.mPhase = PHASE_DIGGER_TUNNELING; };
    const auto submerged = [](Zombie& zombie) { zombie.mInPool = true; };
    const auto hypnotised = [](Zombie& zombie) { zombie.mHypnotized = true; };
    const auto dying = [](Zombie& zombie) { zombie.mPhase = PHASE_DYING; };
    // The pea's rectangle starts 60 pixels right of the plant and is 800 wide, so x = 820 still
    // lies within its span. The refusal therefore has to come from a check of its own, not from
    // the rectangle.
    const auto offBoard = [](Zombie& zombie) { zombie.mX = 820; };
    const TargetCase cases[] = {
        {"pea ahead in its row", PEASHOOTER, 0, ZOMBIE, 2, 200, none, true},
        {"pea: another row", PEASHOOTER, 0, ZOMBIE, 1, 200, none, false},
        {"pea: behind", PEASHOOTER, 0, ZOMBIE, 2, -150, none, false},
        {"pea: a balloon in the air", PEASHOOTER, 0, BALLOON_ZOMBIE, 2, 200, none, false},
        {"pea: a digger underground", PEASHOOTER, 0, DIGGER_ZOMBIE, 2, 200, tunnelling, false},
        {"pea: a snorkel under water", PEASHOOTER, 0, SNORKEL_ZOMBIE, 2, 200, submerged, false},
        {"pea: a hypnotised zombie", PEASHOOTER, 0, ZOMBIE, 2, 200, hypnotised, false},
        {"pea: a dying zombie", PEASHOOTER, 0, ZOMBIE, 2, 200, dying, false},
        {"pea: not yet on the board", PEASHOOTER, 0, ZOMBIE, 2, 0, offBoard, false},
        {"tall cactus: a balloon", CACTUS, 0, BALLOON_ZOMBIE, 2, 200, none, true},
        {"tall cactus: a walker", CACTUS, 0, ZOMBIE, 2, 200, none, false},
        {"short cactus: a walker", CACTUS, 1, ZOMBIE, 2, 200, none, true},
        {"pult: a snorkel under water", CABBAGE_PULT, 0, SNORKEL_ZOMBIE, 2, 200, submerged, true},
        {"puff: near", PUFF_SHROOM, 0, ZOMBIE, 2, 150, none, true},
        {"puff: beyond its reach", PUFF_SHROOM, 0, ZOMBIE, 2, 300, none, false},
        {"fume: within its reach", FUME_SHROOM, 0, ZOMBIE, 2, 300, none, true},
        {"gloom: the row above", GLOOM_SHROOM, 0, ZOMBIE, 1, 40, none, true},
        {"gloom: two rows away", GLOOM_SHROOM, 0, ZOMBIE, 0, 40, none, false},
        {"gloom: beyond its square", GLOOM_SHROOM, 0, ZOMBIE, 2, 200, none, false},
        {"cattail: any row, behind", CATTAIL, 0, ZOMBIE, 0, -150, none, true},
        {"cattail: a balloon", CATTAIL, 0, BALLOON_ZOMBIE, 4, 200, none, true},
        {"split pea's rear: behind", SPLIT_PEA, 1, ZOMBIE, 2, -150, none, true},
        {"split pea's rear: ahead", SPLIT_PEA, 1, ZOMBIE, 2, 200, none, false},
        {"left repeater: behind", REPEATER_LEFT, 0, ZOMBIE, 2, -150, none, true},
        {"left repeater: ahead", REPEATER_LEFT, 0, ZOMBIE, 2, 200, none, false},
    };
    for (const TargetCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a new board, so a zombie left from an earlier row of the table can't be
        // the one found.
        Board& board = NightBoard();
        Plant& plant = AddPlant(board, 3, 2, c.seedType);
        Zombie& zombie = ZombieAt(board, c.zombieType, c.zombieRow, float(plant.mX + c.offsetX));
        c.prepare(zombie);
        // Comparing addresses with the one zombie on the board makes a miss and a hit the same
        // check: nullptr or exactly that zombie.
        EXPECT_EQ(plant.FindTarget(2, c.shotKind), c.found ? &zombie : nullptr);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(PlantTargetTest, TheZombieNearestTheHouseWinsAndTheFirstFoundATie)
{
    Board& board = NightBoard();
    Plant& plant = AddPlant(board, 1, 2, PEASHOOTER);
    ZombieAt(board, ZOMBIE, 2, 600.0f);
    // The first zombie added stands farther off at 600, so taking simply the first in the pool
    // would fail. The two at 400 then differ only in the order they were added.
    Zombie& nearer = ZombieAt(board, ZOMBIE, 2, 400.0f);
    Zombie& tie = ZombieAt(board, ZOMBIE, 2, 400.0f);
    EXPECT_EQ(plant.FindTarget(2, 0), &nearer);
    // The flag alone must be enough: the dead record is still in the pool, and FindTarget has to
    // pass over it.
    nearer.mDead = true;
    EXPECT_EQ(plant.FindTarget(2, 0), &tie);
}

TEST_F(PlantTargetTest, TheCattailPrefersBalloonsThenTheNearest)
{
    Board& board = NightBoard();
    Plant& cattail = AddPlant(board, 2, 2, CATTAIL);
    ZombieAt(board, ZOMBIE, 2, float(cattail.mX + 400));
    // Nearest means distance here, not row: this zombie is 40 pixels away in row 3 and beats the
    // one 400 pixels away in the cattail's own row.
    Zombie& nearest = ZombieAt(board, ZOMBIE, 3, float(cattail.mX + 40));
    EXPECT_EQ(cattail.FindTarget(2, 0), &nearest);
    // The balloon is added last and stands farther away than the nearest walker, so neither order
    // nor distance can explain its being chosen.
    Zombie& balloon = ZombieAt(board, BALLOON_ZOMBIE, 0, 700.0f);
    EXPECT_EQ(cattail.FindTarget(2, 0), &balloon);
}

TEST_F(PlantTargetTest, AttackRectanglesAndFlagsByKind)
{
    Board& board = NightBoard();
    struct Case
    {
        int32_t seedType;
        int32_t shotKind;
        // A bit mask, and it agrees with the shot table above: the pea with 1 finds the walker but
        // not the balloon, the tall cactus with 2 finds the balloon but not the walker, and the
        // cattail with 11 (8 + 2 + 1) finds both.
        uint32_t flags;
        // Only x and y are offsets from the plant; width and height are taken as they are.
        Tavo::Rect fromCorner;
    };
    // The rectangles relative to the plant's corner; x 0 width w: the whole board left of it.
    const Case cases[] = {
        {PEASHOOTER, 0, 1, {60, 0, 800, 80}},  {PUFF_SHROOM, 0, 9, {60, 0, 230, 80}},
        {FUME_SHROOM, 0, 9, {60, 0, 340, 80}}, {GLOOM_SHROOM, 0, 9, {-80, -80, 240, 240}},
        {CABBAGE_PULT, 0, 13, {60, 0, 800, 80}}, {CACTUS, 0, 2, {60, 0, 800, 80}},
        {CACTUS, 1, 1, {60, 0, 800, 80}},      {CATTAIL, 0, 11, {0, 0, 0, 0}},
        {COB_CANNON, 0, 127, {60, 0, 800, 80}}, {STARFRUIT, 0, 1, {60, 0, 800, 80}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seedType);
        Plant& plant = AddPlant(board, 4, 2, c.seedType);
        EXPECT_EQ(plant.GetTargetFlags(c.shotKind), c.flags);
        const Tavo::Rect rect = plant.GetPlantAttackRect(c.shotKind);
        // The cattail's rectangle does not move with the plant, so the zeros in its table row are
        // never compared.
        if (c.seedType == CATTAIL)
        {
            EXPECT_EQ(rect, (Tavo::Rect{-800, -600, 1600, 1200}));
        }
        else
        {
            // For the gloom-shroom, -80 with a size of 240 spans -80 to 160 around the plant's
            // corner: its own 80-pixel square and one more on each side.
            const Tavo::Rect expected{plant.mX + c.fromCorner.x, plant.mY + c.fromCorner.y, c.fromCorner.width,
                                      c.fromCorner.height};
            EXPECT_EQ(rect, expected);
        }
        // The cases share one board and one cell, so each plant goes before the next is added.
        plant.Die();
    }
    Plant& split = AddPlant(board, 4, 3, SPLIT_PEA);
    // The rear shot's rectangle runs from the board's left edge to 16 pixels past the plant's
    // corner, so its width grows with the plant's column.
    EXPECT_EQ(split.GetPlantAttackRect(1), (Tavo::Rect{0, split.mY, split.mX + 16, 80}));
}

TEST_F(PlantTargetTest, ThroughPortalsAPeashooterSeesTheRowBeyondThePartner)
{
    Board& board = NewBoard(GAMEMODE_PORTAL_COMBAT);
    BeginPlay();
    // Clears whatever grid items the mode has put down, so that the two portals added below are
    // the only pair.
    board.mGridItems.FreeAll();
    const auto portal = [&](int32_t column, int32_t row) {
        GridItem* item = board.mGridItems.Alloc();
        item->mType = GRIDITEM_PORTAL_CIRCLE;
        item->mColumn = column;
        item->mRow = row;
        return item;
    };
    portal(3, 1);
    portal(5, 3);
    Plant& plant = AddPlant(board, 0, 1, PEASHOOTER);
    // Past the portal in its own row the shot does not go on.
    Zombie& pastPortal = ZombieAt(board, ZOMBIE, 1, 400.0f);
    EXPECT_EQ(plant.FindTarget(1, 0), nullptr);
    // Right of the partner portal, in the partner's row.
    Zombie& beyond = ZombieAt(board, ZOMBIE, 3, 500.0f);
    // The question is still about row 1, yet the answer stands in row 3.
    EXPECT_EQ(plant.FindTarget(1, 0), &beyond);
    // Before the first portal comes first.
    Zombie& before = ZombieAt(board, ZOMBIE, 1, 100.0f);
    EXPECT_EQ(plant.FindTarget(1, 0), &before);
    EXPECT_NE(&pastPortal, &before);
}

} // namespace
