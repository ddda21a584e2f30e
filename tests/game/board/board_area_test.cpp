#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "game/board/board_records.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_fixture.h"

namespace
{
using TestSupport::ZombieFixture;

class BoardAreaTest : public ZombieFixture
{
protected:
    void SetUp() override
    {
        ZombieFixture::SetUp();
        WriteReanim(ReanimType(34), {{"anim_flame"}});
    }

    Board& PlayingBoard()
    {
        Board& board = NewAdventureBoard(12, 1);
        BeginPlay();
        return board;
    }

    Zombie& Standing(Board& board, int32_t row, float x = 400.0f, int32_t type = ZOMBIE)
    {
        Zombie& zombie = AddZombie(board, type, row);
        zombie.mPosX = x;
        zombie.mX = int32_t(x);
        return zombie;
    }
};

// An exploding zombie's blast: a point inside a plant's box kills it, whatever the distance to its
// centre; a cob cannon is a 140 x 80 block; plants farther than 90 pixels stay.
TEST_F(BoardAreaTest, BlastKillsPlantsWithinNinetyPixelsOfTheirBox)
{
    Board& board = PlayingBoard();
    Plant& inside = PutPlant(board, PEASHOOTER, 2, 1);
    Plant& near = PutPlant(board, PEASHOOTER, 4, 1);
    Plant& far = PutPlant(board, PEASHOOTER, 7, 1);
    Plant& cob = PutPlant(board, COB_CANNON, 2, 4);
    const int32_t lost = board.mPlantsLost;
    board.KillPlantsInRadius(inside.mX + 40, inside.mY + 40);
    EXPECT_TRUE(inside.mDead);
    EXPECT_FALSE(far.mDead);
    EXPECT_FALSE(cob.mDead);
    // 80 pixels right of the near plant's box (its box starts 10 in).
    board.KillPlantsInRadius(near.mX + 10 - 80, near.mY + 40);
    EXPECT_TRUE(near.mDead);
    EXPECT_EQ(board.mPlantsLost, lost + 2);
    // Right of an ordinary plant's 60-wide box, but inside the cob's 140-wide block.
    board.KillPlantsInRadius(cob.mX + 130 + 90, cob.mY + 70);
    EXPECT_TRUE(cob.mDead);
}

// Row range 0 hits only the blast's row, the boss from any row; a wider range reaches further rows.
TEST_F(BoardAreaTest, BlastsHitZombiesInTheirRowRange)
{
    for (int32_t range : {0, 1})
    {
        SCOPED_TRACE(range);
        Board& board = PlayingBoard();
        Zombie& above = Standing(board, 1);
        Zombie& in = Standing(board, 2);
        Zombie& below = Standing(board, 3);
        Zombie& far = Standing(board, 2, 700.0f);
        const int32_t hit = board.KillZombiesInRadius(2, 450, 300, 120, range, false, TARGETFLAG_GROUND);
        EXPECT_EQ(hit, range == 0 ? 1 : 3);
        EXPECT_TRUE(in.mDead || in.mPhase == PHASE_DYING);
        EXPECT_EQ(above.mBodyHealth < 270, range > 0);
        EXPECT_EQ(below.mBodyHealth < 270, range > 0);
        EXPECT_EQ(far.mBodyHealth, 270);
    }
}

// The boss stands over every row: a blast of row range 0 in any row reaches it while its head is
// down, and no other zombie of its row.
TEST_F(BoardAreaTest, BlastsReachTheBossFromAnyRow)
{
    for (int32_t blastRow : {0, 2, 4})
    {
        SCOPED_TRACE(blastRow);
        Board& board = PlayingBoard();
        Zombie& boss = AddZombie(board, BOSS, 0);
        boss.mPhase = 88;
        Zombie& rowZero = Standing(board, 0, 700.0f);
        const int32_t health = boss.mBodyHealth;
        const int32_t hit = board.KillZombiesInRadius(blastRow, 745, 300, 10, 0, false, TARGETFLAG_GROUND);
        EXPECT_EQ(hit, 1);
        EXPECT_EQ(health - boss.mBodyHealth, 1800);
        EXPECT_EQ(rowZero.mBodyHealth, 270);
    }
}

// Burning blasts char plain zombies where they stand.
TEST_F(BoardAreaTest, BurningBlastsChar)
{
    Board& board = PlayingBoard();
    Zombie& zombie = Standing(board, 2);
    EXPECT_EQ(board.KillZombiesInRadius(2, 450, 300, 120, 0, true, TARGETFLAG_GROUND), 1);
    EXPECT_TRUE(zombie.mDead);
    EXPECT_EQ(zombie.mBodyHealth, 270);
}

// Ladders on the cells around the blast's cell fall with it, a column out when the range reaches.
TEST_F(BoardAreaTest, BlastsTakeLaddersOnTheCellsHit)
{
    for (int32_t range : {0, 1})
    {
        SCOPED_TRACE(range);
        Board& board = PlayingBoard();
        const int32_t x = board.GridToPixelX(4, 2) + 40;
        const int32_t y = board.GridToPixelY(4, 2) + 40;
        GridItem& here = AddLadder(board, 4, 2);
        GridItem& next = AddLadder(board, 5, 2);
        GridItem& away = AddLadder(board, 7, 2);
        board.KillZombiesInRadius(2, x, y, 10, range, false, TARGETFLAG_GROUND);
        EXPECT_TRUE(here.mDead);
        EXPECT_EQ(next.mDead, range > 0);
        EXPECT_FALSE(away.mDead);
    }
}

// Left of the ziro the blast's row is read at x 80: a blast at x 10 takes the ladder of its own row
// in the first column, not one of the top row.
TEST_F(BoardAreaTest, ABlastLeftOfTheZiroFindsItsRowAtXEighty)
{
    Board& board = PlayingBoard();
    const int32_t y = board.GridToPixelY(0, 3) + 40;
    ASSERT_LT(board.PixelToGridX(10, y), 0);
    GridItem& own = AddLadder(board, 0, 3);
    GridItem& top = AddLadder(board, 0, 0);
    board.KillZombiesInRadius(3, 10, y, 10, 0, false, TARGETFLAG_GROUND);
    EXPECT_TRUE(own.mDead);
    EXPECT_FALSE(top.mDead);
}

// A removed grid item takes its animation and its particle system with it.
TEST_F(BoardAreaTest, ARemovedLadderTakesItsEffects)
{
    Board& board = PlayingBoard();
    GridItem& ladder = AddLadder(board, 4, 2);
    EffectSystem& effects = *app.mEffectSystem;
    Reanimation* look = AllocReanimation(effects.mReanimationHolder.get(), 0, 0, 0, ReanimType(34));
    ASSERT_NE(look, nullptr);
    ParticleSystem* dust = CreateParticleSystem(PARTICLE_ZOMBIE_HEAD, 0, 0, 0);
    ASSERT_NE(dust, nullptr);
    ladder.mAnimationId = effects.mReanimationHolder->IdOf(look);
    ladder.mParticleSystemId = effects.mParticleHolder->mParticleSystemPool.IdOf(dust);
    board.KillZombiesInRadius(2, board.GridToPixelX(4, 2) + 40, board.GridToPixelY(4, 2) + 40, 10, 0, false,
                              TARGETFLAG_GROUND);
    EXPECT_TRUE(ladder.mDead);
    EXPECT_TRUE(look->mDead);
    EXPECT_TRUE(dust->mDead);
    EXPECT_EQ(ladder.mAnimationId, 0u);
}

// An umbrella leaf covers the eight cells around it and its own, while it stands whole.
TEST_F(BoardAreaTest, AnUmbrellaLeafIsFoundFromTheCellsAroundIt)
{
    struct Case
    {
        const char* mName;
        int32_t mCol;
        int32_t mRow;
        void (*mChange)(Plant&);
        bool mFound;
    };
    const auto keep = [](Plant&) {};
    const Case cases[] = {
        {"its own cell", 4, 2, keep, true},
        {"a corner", 3, 1, keep, true},
        {"the other corner", 5, 3, keep, true},
        {"two columns away", 6, 2, keep, false},
        {"two rows away", 4, 0, keep, false},
        {"squished", 4, 2, [](Plant& p) { p.mSquished = true; }, false},
        {"carried off", 4, 2, [](Plant& p) { p.mBungeeState = 2; }, false},
        {"grabbed", 4, 2, [](Plant& p) { p.mBungeeState = 1; }, true},
        {"dead", 4, 2, [](Plant& p) { p.mDead = true; }, false},
        {"another plant", 4, 2, [](Plant& p) { p.mSeedType = WALL_NUT; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Board& board = PlayingBoard();
        Plant& leaf = PutPlant(board, UMBRELLA_LEAF, 4, 2);
        leaf.mSquished = false;
        leaf.mBungeeState = 0;
        c.mChange(leaf);
        EXPECT_EQ(board.FindUmbrellaLeafNear(c.mCol, c.mRow), c.mFound ? &leaf : nullptr);
    }
}

// Removing the particle systems of one type leaves the others; a zombie's id stops finding it once
// its record is freed.
TEST_F(BoardAreaTest, LookupsByTypeAndIdFindOnlyTheLiving)
{
    Board& board = PlayingBoard();
    ParticleSystem* fireball = CreateParticleSystem(PARTICLE_ZOMBIE_BOSS_FIREBALL, 0, 0, 0);
    ParticleSystem* head = CreateParticleSystem(PARTICLE_ZOMBIE_HEAD, 0, 0, 0);
    ASSERT_NE(fireball, nullptr);
    ASSERT_NE(head, nullptr);
    board.RemoveParticlesOfType(PARTICLE_ZOMBIE_BOSS_FIREBALL);
    EXPECT_TRUE(fireball->mDead);
    EXPECT_FALSE(head->mDead);

    Zombie& zombie = Standing(board, 2);
    const uint32_t id = board.mZombies.IdOf(&zombie);
    EXPECT_EQ(board.ZombieFromId(id), &zombie);
    zombie.DieNoLoot();
    board.RemoveDeadObjects();
    EXPECT_EQ(board.ZombieFromId(id), nullptr);
    Zombie& next = Standing(board, 2);
    EXPECT_NE(board.mZombies.IdOf(&next), id);
    EXPECT_EQ(board.ZombieFromId(id), nullptr);
}

// A second row fire replaces all twelve flames and starts the flame-out again.
TEST_F(BoardAreaTest, ASecondRowFireReplacesTheFlames)
{
    Board& board = PlayingBoard();
    board.StartRowFire(3);
    std::vector<uint32_t> first(std::begin(board.mRowFireFlames[3]), std::end(board.mRowFireFlames[3]));
    for (uint32_t id : first)
        ASSERT_NE(FindReanimationById(id), nullptr);
    board.mFlameOutCountdown = 7;
    board.StartRowFire(3);
    EXPECT_EQ(board.mFlameOutCountdown, 100);
    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE(i);
        const Reanimation* old = FindReanimationById(first[size_t(i)]);
        EXPECT_TRUE(old == nullptr || old->mDead);
        const Reanimation* flame = FindReanimationById(board.mRowFireFlames[3][i]);
        ASSERT_NE(flame, nullptr);
        EXPECT_FALSE(flame->mDead);
        EXPECT_EQ(flame->mRenderOrder, 3 * 10000 + 307001);
    }
}
} // namespace
