/*
 * Runs whole particle systems through creation, updates, movement and death, and checks the
 * emitters and particles that result. Definitions are loaded from short XML texts, and creating a
 * system already performs its first update, so particles exist and have moved once before a test
 * calls Update. Durations count updates, and speeds and spawn rates are per 100 updates, so a
 * speed of 100 moves one unit at a time. Systems, emitters and particles live in fixed pools
 * shared within a test, and several tests fill these pools by hand to reach their limits.
 */
#include "effects/core/particle_system.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/effects/core/particle_test_support.h"

using ParticleTest::ParticleFixture;

namespace
{
class ParticleSystemTest : public ParticleFixture
{
};

float AngleDegrees(const Particle* particle)
{
    // The arguments are swapped from the usual order: launch angles run from the +Y axis towards
    // +X. A velocity of (1, 0) gives 90, and (-1, 0) gives -90, which the next line turns into
    // 270.
    float degrees = std::atan2(particle->mVelX, particle->mVelY) * 180.0f / 3.14159265f;
    return degrees < 0 ? degrees + 360.0f : degrees;
}

int CountLines(const TestSupport::LogCapture& log, const std::string& text)
{
    const auto texts = log.Texts();
    // Matches whole lines, so that repeats of one message can be counted.
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}
} // namespace

TEST_F(ParticleSystemTest, CreationIsRefusedForUnknownTypesAndFullPools)
{
    // NUM_PARTICLES, 105 by the logged line, and -1 lie just outside the valid types at either
    // end.
    EXPECT_EQ(CreateParticleSystem(NUM_PARTICLES, 0, 0, 0), nullptr);
    EXPECT_EQ(CreateParticleSystem(-1, 0, 0, 0), nullptr);
    EXPECT_TRUE(mLog.Contains("Unknown particle type 105"));

    ParticleDefinition* twoEmitters = Load("<Emitter><Name>a</Name></Emitter><Emitter><Name>b</Name></Emitter>");
    // Leaves exactly one emitter slot, so the first of the two emitters fits and the second
    // doesn't.
    for (uint32_t i = 0; i + 1 < ParticlePools::kCapacity; ++i)
        Pools().mEmitterPool.Alloc();
    EXPECT_EQ(Create(twoEmitters), nullptr);
    EXPECT_TRUE(mLog.Contains("Too many particle emitters"));
    // A refused creation must give its system slot back, even though it failed halfway through.
    EXPECT_EQ(Pools().mParticleSystemPool.LiveCount(), 0u);

    while (Pools().mParticleSystemPool.LiveCount() < ParticlePools::kCapacity)
        Pools().mParticleSystemPool.Alloc();
    EXPECT_EQ(Create(twoEmitters), nullptr);
    EXPECT_TRUE(mLog.Contains("Too many particle systems"));
}

TEST_F(ParticleSystemTest, DieIfOverloadedGivesADeadSystemAboveNineHundredLiveParticles)
{
    ParticleDefinition* definition =
        Load("<Emitter><DieIfOverloaded>1</DieIfOverloaded><SpawnMinActive>1</SpawnMinActive></Emitter>");
    // Exactly 900 live particles is still within the limit, so the next system starts normally.
    for (int i = 0; i < 900; ++i)
        Pools().mParticlePool.Alloc();
    ParticleSystem* crowded = Create(definition);
    ASSERT_NE(crowded, nullptr);
    EXPECT_FALSE(crowded->mDead);
    EXPECT_EQ(crowded->mEmitterList.mSize, 1);

    // The crowded system spawned a particle of its own, so this one brings the pool to 902.
    Pools().mParticlePool.Alloc();
    ParticleSystem* overloaded = Create(definition);
    // Overload isn't a failed creation: the caller gets a valid pointer to a system that is
    // already dead and has no emitters.
    ASSERT_NE(overloaded, nullptr);
    EXPECT_TRUE(overloaded->mDead);
    EXPECT_EQ(overloaded->mEmitterList.mSize, 0);
}

TEST_F(ParticleSystemTest, SpawnMinActiveKeepsFiveParticlesForTheEmittersLife)
{
    ParticleSystem* system = Create(Load("<Emitter><SpawnMinActive>5</SpawnMinActive><ParticleDuration>3</ParticleDuration>"
                                         "<SystemDuration>50</SystemDuration></Emitter>"));
    ParticleEmitter* emitter = Emitter(system);
    EXPECT_EQ(emitter->mParticleList.mSize, 5);
    // Starts at 1 because creation counted as the first update. The loop's 49 updates bring the
    // total to the full SystemDuration of 50.
    for (int i = 1; i < 50; ++i)
    {
        SCOPED_TRACE(i);
        Update(system);
        ASSERT_EQ(emitter->mParticleList.mSize, 5);
    }
    // Five particles living 3 updates each have to be replaced many times over, which shows that
    // the steady count comes from respawning and not from particles that never die.
    EXPECT_GT(emitter->mParticlesSpawned, 50);
    // The first update past the duration removes the remaining particles at once instead of
    // letting them live out their time.
    Update(system);
    EXPECT_EQ(emitter->mParticleList.mSize, 0);
    EXPECT_TRUE(emitter->mDead);
    EXPECT_TRUE(system->mDead);
}

TEST_F(ParticleSystemTest, SpawnMaxLaunchedLaunchesThreeInAll)
{
    ParticleSystem* system = Create(Load("<Emitter><SpawnRate>1000</SpawnRate><SpawnMaxLaunched>3</SpawnMaxLaunched>"
                                         "<ParticleDuration>2</ParticleDuration><SystemDuration>100</SystemDuration></Emitter>"));
    ParticleEmitter* emitter = Emitter(system);
    // A rate of 1000 asks for ten particles in the first update, and the launch limit cuts that to
    // three.
    EXPECT_EQ(emitter->mParticleList.mSize, 3);
    Update(system, 10);
    EXPECT_EQ(emitter->mParticleList.mSize, 0);
    EXPECT_EQ(emitter->mParticlesSpawned, 3);
    // The launch limit ends the spawning but not the emitter, which is only 11 updates into its
    // 100.
    EXPECT_FALSE(system->mDead);
}

TEST_F(ParticleSystemTest, RandomStartTimeStartsParticlesAtRandomAges)
{
    ParticleSystem* system = Create(Load("<Emitter><RandomStartTime>1</RandomStartTime><SpawnMinActive>20</SpawnMinActive>"
                                         "<SpawnMaxActive>20</SpawnMaxActive><ParticleDuration>10</ParticleDuration></Emitter>"));
    std::vector<int> startAges;
    // Creation has already aged each particle by one, so that is taken off to get the age it
    // started with.
    for (Particle* particle : Particles(Emitter(system)))
        startAges.push_back(particle->mAge - 1);
    ASSERT_EQ(startAges.size(), 20u);
    EXPECT_GE(*std::min_element(startAges.begin(), startAges.end()), 0);
    // With a duration of 10 the valid starting ages are 0 to 9.
    EXPECT_LE(*std::max_element(startAges.begin(), startAges.end()), 9);
    std::sort(startAges.begin(), startAges.end());
    // Twenty random draws should give more than three different ages; the bound is loose so that
    // an unlucky seed doesn't fail. unique only drops neighbouring repeats, which is why the ages
    // are sorted first.
    EXPECT_GT(std::unique(startAges.begin(), startAges.end()) - startAges.begin(), 3);
}

TEST_F(ParticleSystemTest, CircleEvenSpacingSendsFourParticlesNinetyDegreesApart)
{
    ParticleSystem* system =
        Create(Load("<Emitter><EmitterType>CircleEvenSpacing</EmitterType><LaunchAngle>30</LaunchAngle>"
                    "<LaunchSpeed>100</LaunchSpeed><SpawnMinActive>4</SpawnMinActive><SpawnMaxActive>4</SpawnMaxActive>"
                    "<EmitterRadius>10</EmitterRadius></Emitter>"));
    std::vector<float> angles;
    for (Particle* particle : Particles(Emitter(system)))
        angles.push_back(AngleDegrees(particle));
    std::sort(angles.begin(), angles.end());
    // Four particles divide the circle into 90-degree steps, counted from the LaunchAngle of 30.
    const std::vector<float> expected = {30, 120, 210, 300};
    ASSERT_EQ(angles.size(), expected.size());
    for (size_t i = 0; i < angles.size(); ++i)
        EXPECT_NEAR(angles[i], expected[i], 0.01f) << i;
    // Started on the circle of radius 10 in the launch direction, then moved one update.
    for (Particle* particle : Particles(Emitter(system)))
        EXPECT_NEAR(std::hypot(particle->mPosX, particle->mPosY), 11.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, BoxPathWalksTheOutlineOfTheBox)
{
    struct Case
    {
        const char* path;
        float x;
        float y;
    };
    // The outline is 300 long and starts at (0, 0), going along the x = 0 side first, then y = 50,
    // x = 100 and y = 0. Path 0.25 is 75 units: 50 to reach (0, 50), then 25 across to (25, 50).
    // Path 0.6 is 180 units: 150 to reach (100, 50), then 30 back to (100, 20).
    const Case cases[] = {{"0.25", 25, 50}, {"0.9", 30, 0}, {"0.1", 0, 30}, {"0.6", 100, 20}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.path);
        ParticleSystem* system = Create(Load(std::string("<Emitter><EmitterType>BoxPath</EmitterType>"
                                                         "<EmitterBoxX>[0 100]</EmitterBoxX><EmitterBoxY>[0 50]</EmitterBoxY>"
                                                         "<SpawnMinActive>1</SpawnMinActive><EmitterPath>") +
                                             test.path + "</EmitterPath></Emitter>"),
                                        200, 300);
        Particle* particle = Particles(Emitter(system)).at(0);
        EXPECT_NEAR(particle->mPosX, 200 + test.x, 1e-3f);
        EXPECT_NEAR(particle->mPosY, 300 + test.y, 1e-3f);
    }
}

TEST_F(ParticleSystemTest, GroundConstraintReflectsBeforeTheVelocityIsApplied)
{
    // The particle starts at y = 110, below the ground at 100, moving down at 4 per update. The
    // constraint puts it on the ground and turns the speed into -4 * 0.5 = -2, and only then does
    // the velocity move it, to 98. Moving first would leave it on the ground at 100.
    ParticleSystem* system = Create(Load("<Emitter><LaunchAngle>360</LaunchAngle><LaunchSpeed>400</LaunchSpeed>"
                                         "<EmitterOffsetY>10</EmitterOffsetY><CollisionReflect>0.5</CollisionReflect>"
                                         "<SpawnMinActive>1</SpawnMinActive>"
                                         "<Field><FieldType>GroundConstraint</FieldType><x>0</x><y>0</y></Field></Emitter>"),
                                    0, 100);
    Particle* particle = Particles(Emitter(system)).at(0);
    EXPECT_NEAR(particle->mVelY, -2.0f, 1e-5f);
    EXPECT_NEAR(particle->mPosY, 98.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, MovingTheSystemMovesParticlesUnlessTheyDontFollow)
{
    ParticleSystem* system = Create(Load("<Emitter><SpawnMinActive>2</SpawnMinActive></Emitter>"
                                         "<Emitter><SpawnMinActive>2</SpawnMinActive><ParticlesDontFollow>1</ParticlesDontFollow></Emitter>"),
                                    50, 60);
    auto positions = [&] {
        std::vector<std::pair<float, float>> all;
        // Emitter 0 comes first, so the first two entries belong to the particles that follow.
        for (int e = 0; e < 2; ++e)
            for (Particle* particle : Particles(Emitter(system, e)))
                all.emplace_back(particle->mPosX, particle->mPosY);
        return all;
    };
    const auto before = positions();
    // Neighbouring floats near 50 are about 4e-6 apart, so this sum rounds back to 50 and the
    // particles must not shift at all.
    system->SetPosition(50 + 1e-8f, 60);
    EXPECT_EQ(positions(), before);

    system->SetPosition(60, 60);
    const auto after = positions();
    ASSERT_EQ(after.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(after[i].first, before[i].first + (i < 2 ? 10.0f : 0.0f));
        EXPECT_FLOAT_EQ(after[i].second, before[i].second);
    }
    // ParticlesDontFollow concerns only particles already launched; the emitter itself moves, so
    // new ones start at the new place.
    EXPECT_FLOAT_EQ(Emitter(system, 1)->mPosX, 60.0f);
}

TEST_F(ParticleSystemTest, ASystemOfOnlyACrossFadeTargetIsDeadAfterItsFirstUpdate)
{
    ParticleSystem* system = Create(Load("<Emitter><Name>FadeOut</Name><CrossFadeDuration>10</CrossFadeDuration></Emitter>"));
    ASSERT_NE(system, nullptr);
    // Emitters with a CrossFadeDuration aren't created with the system, only when something fades
    // to them. The empty system isn't dead yet, because that is decided during an update.
    EXPECT_EQ(system->mEmitterList.mSize, 0);
    EXPECT_FALSE(system->mDead);
    Update(system);
    EXPECT_TRUE(system->mDead);
}

TEST_F(ParticleSystemTest, APausedSystemIsFrozenAndResumesWhereItStopped)
{
    ParticleSystem* system = Create(Load("<Emitter><SpawnRate>100</SpawnRate><LaunchSpeed>100</LaunchSpeed></Emitter>"));
    ParticleEmitter* emitter = Emitter(system);
    Update(system, 3);
    const int particles = emitter->mParticleList.mSize;
    const int age = emitter->mSystemAge;
    const float x = Particles(emitter).back()->mPosX;
    // While this is set, updates must change nothing: no ageing, no spawning, no movement.
    system->mHeld = true;
    Update(system, 5);
    EXPECT_EQ(emitter->mParticleList.mSize, particles);
    EXPECT_EQ(emitter->mSystemAge, age);
    EXPECT_EQ(Particles(emitter).back()->mPosX, x);
    system->mHeld = false;
    Update(system);
    EXPECT_EQ(emitter->mSystemAge, age + 1);
    // Just one new particle, the normal amount for one update at SpawnRate 100; the five held
    // updates aren't made up for.
    EXPECT_EQ(emitter->mParticleList.mSize, particles + 1);
}

TEST_F(ParticleSystemTest, ALoopingOnDurationSystemDoesNotUseUpTheEmitters)
{
    ParticleSystem* system =
        Create(Load("<Emitter><Name>Main</Name><SystemLoops>1</SystemLoops><SpawnRate>300</SpawnRate>"
                    "<ParticleDuration>5</ParticleDuration><SystemDuration>20</SystemDuration><OnDuration>Fade</OnDuration></Emitter>"
                    "<Emitter><Name>Fade</Name><CrossFadeDuration>3</CrossFadeDuration><SystemDuration>6</SystemDuration></Emitter>"));
    // Three launches per update, each fading to "Fade" at the end of its 5 updates, make roughly
    // 30000 requests over this loop. The counts below stay small only if finished Fade emitters
    // are given back while the looping main emitter runs on.
    for (int i = 0; i < 10000; ++i)
        system->Update();
    EXPECT_FALSE(system->mDead);
    EXPECT_LT(system->mEmitterList.mSize, 40);
    EXPECT_LT(Pools().mEmitterPool.LiveCount(), 40u);
    EXPECT_FALSE(mLog.Contains("Too many emitters to cross fade"));
    // A system created afterwards must still find room in the shared pools.
    ParticleSystem* other = Create(Load("<Emitter><SpawnMinActive>1</SpawnMinActive></Emitter>"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Emitter(other)->mParticleList.mSize, 1);
}

TEST_F(ParticleSystemTest, OnDurationNamingAnEmitterWithoutCrossFadeDurationAddsNoEmitter)
{
    struct Case
    {
        const char* target;
        const char* line;
    };
    const Case cases[] = {{"Other", "Can't cross fade to emitter that doesn't have CrossFadeDuration"},
                          {"Nowhere", "Can't find emitter to cross fade: Nowhere"}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.target);
        // Cleared for each case so that a line logged by the previous one can't satisfy this
        // check.
        mLog.Clear();
        ParticleSystem* system = Create(Load(std::string("<Emitter><Name>Main</Name><SpawnMinActive>1</SpawnMinActive>"
                                                         "<SpawnMaxLaunched>1</SpawnMaxLaunched><ParticleDuration>2</ParticleDuration>"
                                                         "<OnDuration>") +
                                             test.target + "</OnDuration></Emitter><Emitter><Name>Other</Name></Emitter>"));
        const uint32_t emitters = Pools().mEmitterPool.LiveCount();
        // Two updates are the particle's lifetime, and the end of it triggers OnDuration.
        // SpawnMaxLaunched stops SpawnMinActive from launching a successor, so the final particle
        // count can be 0.
        Update(system, 3);
        EXPECT_TRUE(mLog.Contains(test.line));
        // "Other" has no CrossFadeDuration, so it was created with the system as an ordinary
        // emitter, and both cases start with two.
        EXPECT_EQ(system->mEmitterList.mSize, 2);
        EXPECT_EQ(Pools().mEmitterPool.LiveCount(), emitters);
        EXPECT_EQ(Emitter(system)->mParticleList.mSize, 0);
    }
}

TEST_F(ParticleSystemTest, AFullParticlePoolIsLoggedAtMostOnceASecond)
{
    while (Pools().mParticlePool.LiveCount() < ParticlePools::kCapacity)
        Pools().mParticlePool.Alloc();
    // The clock is set before Create, because the creation itself tries to spawn and logs.
    mHost.mTicks = 5000;
    ParticleSystem* system = Create(Load("<Emitter><Name>Spark</Name><SpawnMinActive>3</SpawnMinActive></Emitter>"));
    const std::string line = "Too many particles 'Spark'";
    // Three particles are refused at this one moment, yet they produce a single line.
    EXPECT_EQ(CountLines(mLog, line), 1);
    // 999 ms after the first line is still within the second.
    mHost.mTicks = 5999;
    Update(system, 3);
    EXPECT_EQ(CountLines(mLog, line), 1);
    // Exactly 1000 ms later the message is allowed again.
    mHost.mTicks = 6000;
    Update(system);
    EXPECT_EQ(CountLines(mLog, line), 2);
}

TEST_F(ParticleSystemTest, ShakeMovesParticlesAboutTheirPathAndBack)
{
    ParticleSystem* system = Create(Load("<Emitter><SpawnMinActive>1</SpawnMinActive><SpawnMaxLaunched>1</SpawnMaxLaunched>"
                                         "<ParticleDuration>50</ParticleDuration>"
                                         "<Field><FieldType>Shake</FieldType><x>4</x><y>4</y></Field></Emitter>"),
                                    20, 20);
    Particle* particle = Particles(Emitter(system)).at(0);
    // Guards against a shake that does nothing, which would pass the distance checks below.
    bool moved = false;
    for (int i = 0; i < 20; ++i)
    {
        // Each shake offset has to be taken back before the next is added. If they piled up, the
        // particle could wander more than 4 from its starting point, which it never leaves
        // otherwise because it has no launch speed.
        EXPECT_LE(std::fabs(particle->mPosX - 20), 4.0001f);
        EXPECT_LE(std::fabs(particle->mPosY - 20), 4.0001f);
        moved = moved || particle->mPosX != 20;
        Update(system);
    }
    EXPECT_TRUE(moved);
}

TEST_F(ParticleSystemTest, RunawayValuesAndMissingDefinitionsNeitherHangNorFault)
{
    ParticleSystem* spinning = Create(Load("<Emitter><SpawnMinActive>2</SpawnMinActive><AnimationRate>1e30</AnimationRate>"
                                           "<ImageFrames>4</ImageFrames><SpawnRate>1e30</SpawnRate>"
                                           "<ParticleDuration>1e30</ParticleDuration></Emitter>"));
    // Values of 1e30 don't fit an integer and would make any loop that counts them down one at a
    // time run practically forever, so coming back from here is part of the test.
    Update(spinning, 5);
    for (Particle* particle : Particles(Emitter(spinning)))
    {
        EXPECT_GE(particle->mAnimTime, 0.0f);
        // The animation time has to wrap into 0 up to but not including 1, however large the step.
        EXPECT_LT(particle->mAnimTime, 1.0f);
    }
    // The huge spawn rate stops at the pool's capacity.
    EXPECT_EQ(Pools().mParticlePool.LiveCount(), ParticlePools::kCapacity);

    // A missing definition still gives a system, one without anything to keep it alive past its
    // first update.
    ParticleSystem* empty = Create(nullptr);
    ASSERT_NE(empty, nullptr);
    Update(empty);
    EXPECT_TRUE(empty->mDead);

    ParticleEmitter* orphan = Pools().mEmitterPool.Alloc();
    // Initialised directly, without being added to the system's emitter list, to reach the case of
    // a null emitter definition.
    orphan->Init(0, 0, spinning, nullptr);
    EXPECT_TRUE(orphan->mDead);
    EXPECT_FALSE(orphan->KeepsSystemAlive());
}

TEST_F(ParticleSystemTest, DieFreesEmittersAndParticlesAtOnce)
{
    ParticleSystem* system = Create(Load("<Emitter><SpawnMinActive>3</SpawnMinActive></Emitter>"
                                         "<Emitter><SpawnMinActive>2</SpawnMinActive></Emitter>"));
    EXPECT_EQ(Pools().mParticlePool.LiveCount(), 5u);
    // Unlike the normal end of life, this needs no further update: both emitters and their 3 + 2
    // particles go back to the pools inside the call. The system itself stays readable, marked
    // dead.
    system->Die();
    EXPECT_TRUE(system->mDead);
    EXPECT_EQ(system->mEmitterList.mSize, 0);
    EXPECT_EQ(Pools().mParticlePool.LiveCount(), 0u);
    EXPECT_EQ(Pools().mEmitterPool.LiveCount(), 0u);
}
