#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "effects/core/effect_lookup.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "game/data/resource_globals.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_fixture.h"

namespace
{
using TestSupport::ZombieFixture;

// The bursts that only the typed-phrase display modes add to a zombie's head loss and fall.
constexpr int32_t kModeBursts[] = {PARTICLE_ZOMBIE_MUSTACHE, PARTICLE_ZOMBIE_FUTURE_GLASSES, PARTICLE_PINATA,
                                   PARTICLE_DAISY};

class ZombiePartsTest : public ZombieFixture
{
protected:
    void SetUp() override
    {
        ZombieFixture::SetUp();
        MakeImage(IMAGE_REANIM_ZOMBIE_HEAD_SUNGLASSES1, 4, 4, 0xFF101010);
        MakeImage(IMAGE_REANIM_ZOMBIE_HEAD_SUNGLASSES2, 4, 4, 0xFF202020);
        MakeImage(IMAGE_REANIM_ZOMBIE_HEAD_SUNGLASSES3, 4, 4, 0xFF303030);
        MakeImage(IMAGE_REANIM_ZOMBIE_HEAD_SUNGLASSES4, 4, 4, 0xFF404040);
    }

    void TearDown() override
    {
        ZombieFixture::TearDown();
        // A test may give the sunglasses burst emitters; the systems are gone by now.
        FreeParticleDefinition(g_particleDefinitions[PARTICLE_ZOMBIE_FUTURE_GLASSES]);
    }

    // A night level in play, mid-waves, with one hidden display mode switched on (or none for -1).
    Board& PlayingBoard(int32_t hiddenMode)
    {
        Board& board = NewAdventureBoard(12, 1);
        BeginPlay();
        if (hiddenMode >= 0)
            board.mHiddenModes[size_t(hiddenMode)] = true;
        return board;
    }

    Zombie& Standing(Board& board, int32_t row = 2)
    {
        Zombie& zombie = AddZombie(board, ZOMBIE, row);
        zombie.mPosX = 500.0f;
        zombie.mX = 500;
        return zombie;
    }

    // The mode bursts that are alive in the effect system.
    std::set<int32_t> ModeBursts() const
    {
        std::set<int32_t> made;
        for (const ParticleSystem& system : app.mEffectSystem->mParticleHolder->mParticleSystemPool)
        {
            for (int32_t type : kModeBursts)
            {
                if (!system.mDead && system.mParticleType == type)
                    made.insert(type);
            }
        }
        return made;
    }
};

// Each display mode is read by the step its phrase names: the facial hair (mode 1) and the
// sunglasses (mode 3) fly off with the head, the third mode (4) bursts from the head, the flowers
// (mode 6) grow where the body falls; the other modes add nothing here.
TEST_F(ZombiePartsTest, HiddenModesAreReadByTheirOwnNumbers)
{
    struct Case
    {
        int32_t mMode;
        std::set<int32_t> mBursts;
    };
    const Case cases[] = {
        {-1, {}},
        {0, {PARTICLE_ZOMBIE_MUSTACHE}},
        {1, {}},
        {2, {PARTICLE_ZOMBIE_FUTURE_GLASSES}},
        {3, {PARTICLE_PINATA}},
        {4, {}},
        {5, {PARTICLE_DAISY}},
        {6, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "hidden mode index " << c.mMode);
        Board& board = PlayingBoard(c.mMode);
        Zombie& zombie = Standing(board);
        zombie.TakeDamage(200, 0);
        ASSERT_FALSE(zombie.mHasHead);
        zombie.TakeDamage(1000, 0);
        ASSERT_EQ(zombie.mPhase, PHASE_DYING);
        // Past the fall of the death animation.
        for (int i = 0; i < 200 && !zombie.mDead; ++i)
            zombie.Update();
        EXPECT_EQ(ModeBursts(), c.mBursts);
    }
}

// The sunglasses burst shows the glasses the head wore: the image index of its emitters follows the
// zombie's pool id, as the head's image did.
TEST_F(ZombiePartsTest, TheSunglassesBurstKeepsTheHeadsGlasses)
{
    ParticleDefinition& glasses = g_particleDefinitions[PARTICLE_ZOMBIE_FUTURE_GLASSES];
    ASSERT_TRUE(resources.Write("particles/TestGlasses.xml", "<Emitter><Name>a</Name></Emitter>"
                                                              "<Emitter><Name>b</Name></Emitter>"));
    ASSERT_TRUE(LoadParticleDefinition(glasses, "particles/TestGlasses.xml"));
    Board& board = PlayingBoard(2);
    for (int i = 0; i < 4; ++i)
    {
        Zombie& zombie = Standing(board);
        const int32_t index = int32_t(board.mZombies.IdOf(&zombie) % 4);
        SCOPED_TRACE(index);
        zombie.TakeDamage(200, 0);
        int bursts = 0;
        int emitters = 0;
        for (ParticleSystem& system : app.mEffectSystem->mParticleHolder->mParticleSystemPool)
        {
            if (system.mDead || system.mParticleType != PARTICLE_ZOMBIE_FUTURE_GLASSES)
                continue;
            ++bursts;
            for (IdListNode* node = system.mEmitterList.mHead; node != nullptr; node = node->mNext)
            {
                if (const ParticleEmitter* emitter = system.FindEmitter(node->mId))
                {
                    ++emitters;
                    EXPECT_EQ(emitter->mFrameOverride, index);
                }
            }
            system.Die();
        }
        EXPECT_EQ(bursts, 1);
        EXPECT_EQ(emitters, 2);
    }
}

// A mowed zombie's head goes without the third mode's burst, and a zombie whose carrying animation
// is gone is removed at once, head and loot included.
TEST_F(ZombiePartsTest, AMowedZombieWithoutItsAnimationIsRemoved)
{
    Board& board = PlayingBoard(3);
    Standing(board, 4);
    Zombie& mowed = Standing(board);
    mowed.MowDown();
    ASSERT_EQ(mowed.mPhase, PHASE_MOWED);
    Reanimation* carrier = FindReanimationById(mowed.mMoweredReanimId);
    ASSERT_NE(carrier, nullptr);
    carrier->Die();
    mowed.Update();
    EXPECT_TRUE(mowed.mDead);
    EXPECT_FALSE(mowed.mHasHead);
    EXPECT_TRUE(mowed.mDroppedLoot);
    EXPECT_TRUE(ModeBursts().empty());
}

// With the animation pool full there is nothing to carry the body off: the mower removes the
// zombie at once and its loot still drops.
TEST_F(ZombiePartsTest, AMowerWithNoAnimationLeftRemovesTheZombieAtOnce)
{
    Board& board = PlayingBoard(-1);
    Standing(board, 4);
    Zombie& zombie = Standing(board);
    EffectSystem& effects = *app.mEffectSystem;
    while (AllocReanimation(effects.mReanimationHolder.get(), 0, 0, 0, ReanimType(21)) != nullptr)
    {
    }
    zombie.MowDown();
    EXPECT_TRUE(zombie.mDead);
    EXPECT_TRUE(zombie.mDroppedLoot);
    EXPECT_EQ(zombie.mMoweredReanimId, 0u);
}
// A lost forearm hides the kind's own lower arm and the hand track the body shares with the plain
// zombie; the pole vaulter has no hand of its own.
TEST_F(ZombiePartsTest, ALostForearmHidesTheKindsHand)
{
    struct Case
    {
        int32_t type;
        const char* lower;
    };
    const Case cases[] = {{ZOMBIE, "Zombie_outerarm_lower"}, {POLE_VAULTING_ZOMBIE, nullptr}};
    Board& board = PlayingBoard(-1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Zombie& zombie = AddZombie(board, c.type, 2);
        ASSERT_NE(zombie.BodyReanim(), nullptr);
        EXPECT_NE(Group(zombie, "Zombie_outerarm_hand"), -1);
        zombie.DropArm(DAMAGE_SILENT_DROP);
        EXPECT_EQ(Group(zombie, "Zombie_outerarm_hand"), -1);
        if (c.lower != nullptr)
        {
            EXPECT_EQ(Group(zombie, c.lower), -1);
        }
        zombie.DieNoLoot();
    }
}

} // namespace
