/*
 * Cross fading is tested here: the particles of one emitter are held while replacements in a
 * second emitter take over their look. Each replacement keeps the id of its held partner, and
 * rendering blends the two sets of values over the fade. The tests start a fade by name on a
 * system, or directly on an emitter, then step updates and look at counts, ids, blended values and
 * log lines. Removing one partner affects the other, so the order of deletes and updates matters.
 */
#include <gtest/gtest.h>

#include "tests/effects/core/particle_test_support.h"

using ParticleTest::ParticleFixture;

namespace
{
// A main emitter keeping three particles and a "FadeOut" emitter that only exists as a target.
constexpr const char* kFadingSystem =
    "<Emitter><Name>Main</Name><SpawnMinActive>3</SpawnMinActive><ParticleDuration>1000</ParticleDuration>"
    "<SystemDuration>1000</SystemDuration></Emitter>"
    "<Emitter><Name>FadeOut</Name><CrossFadeDuration>10</CrossFadeDuration><SystemDuration>100</SystemDuration>"
    "<ParticleDuration>50</ParticleDuration>"
    "<ParticleAlpha>0.5</ParticleAlpha></Emitter>";

class ParticleCrossFadeTest : public ParticleFixture
{
};
} // namespace

TEST_F(ParticleCrossFadeTest, FadeOutReplacesEveryParticleAndTheSystemEnds)
{
    ParticleSystem* system = Create(Load(kFadingSystem));
    ParticleEmitter* main = Emitter(system);
    // The name differs in case from the definition's "FadeOut", so the lookup has to ignore case.
    // The target emitter is created only now; until this call the system has one emitter.
    system->CrossFade("fadeout");
    ASSERT_EQ(system->mEmitterList.mSize, 2);
    ParticleEmitter* fade = Emitter(system, 1);
    EXPECT_EQ(main->mEmitterCrossFadeCountDown, 10);
    // Emitters and particles refer to each other by pool id, not by pointer, so that a partner
    // which is gone can be noticed.
    EXPECT_EQ(main->mCrossFadeEmitterId, Pools().mEmitterPool.IdOf(fade));
    ASSERT_EQ(fade->mParticleList.mSize, 3);
    for (Particle* held : Particles(main))
        EXPECT_EQ(held->mCrossFadeDuration, 10);
    for (Particle* replacement : Particles(fade))
        EXPECT_NE(main->FindParticle(replacement->mCrossFadeParticleId), nullptr);

    // Sixty updates pass the 10-update countdown that ends the main emitter, but not the fade
    // emitter's SystemDuration of 100, which keeps the system alive.
    Update(system, 60);
    EXPECT_TRUE(main->mDead);
    EXPECT_FALSE(system->mDead);
    // That makes 110 updates, past the fade emitter's 100, so nothing is left to keep the system
    // going.
    Update(system, 50);
    EXPECT_TRUE(system->mDead);
    EXPECT_EQ(Pools().mParticlePool.LiveCount(), 0u);
}

TEST_F(ParticleCrossFadeTest, ProblemsAreLoggedAndChangeNothing)
{
    struct Case
    {
        const char* name;
        const char* line;
    };
    const Case cases[] = {{"Nope", "Can't find cross fade emitter: Nope"},
                          {"Main", "Can't cross fade without duration set: Main"}};
    ParticleSystem* system = Create(Load(kFadingSystem));
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // "Main" exists but has no CrossFadeDuration, so it can't be a target. Neither refusal may
        // leave an emitter or a countdown behind.
        system->CrossFade(test.name);
        EXPECT_TRUE(mLog.Contains(test.line));
        EXPECT_EQ(system->mEmitterList.mSize, 1);
        EXPECT_EQ(Emitter(system)->mEmitterCrossFadeCountDown, 0);
    }
    system->CrossFade("FadeOut");
    // The first fade is still counting down, so this second request is the one that logs.
    system->CrossFade("FadeOut");
    EXPECT_TRUE(mLog.Contains("We don't support cross fading emitters more than one at a time"));
}

TEST_F(ParticleCrossFadeTest, AReplacementOutlivingTheFadeStaysBetweenBothValues)
{
    ParticleSystem* system = Create(Load(kFadingSystem));
    system->CrossFade("FadeOut");
    ParticleEmitter* fade = Emitter(system, 1);
    Particle* replacement = Particles(fade).at(0);
    // Starts above the highest possible alpha of 255, so the first comparison always holds.
    float previous = 256;
    // 45 updates go well past the 10-update fade yet stay inside the 50-update ParticleDuration,
    // so the replacement pointer remains valid. Alpha has to fall from 255 to 0.5 * 255 = 127.5
    // and stay there once the fade is over.
    for (int i = 0; i < 45; ++i)
    {
        SCOPED_TRACE(i);
        ParticleRenderParams params{};
        replacement->GetRenderParams(params);
        EXPECT_GE(params.mAlpha, 127.5f - 1e-3f);
        EXPECT_LE(params.mAlpha, 255.0f);
        EXPECT_LE(params.mAlpha, previous);
        previous = params.mAlpha;
        Update(system);
    }
    EXPECT_NEAR(previous, 127.5f, 1e-3f);
}

TEST_F(ParticleCrossFadeTest, PartnersGoTogether)
{
    ParticleSystem* system = Create(Load(kFadingSystem));
    system->CrossFade("FadeOut");
    ParticleEmitter* main = Emitter(system);
    ParticleEmitter* fade = Emitter(system, 1);
    // The held particle goes first: its replacement is removed at its next update.
    Particle* replacement = Particles(fade).at(0);
    Particle* held = main->FindParticle(replacement->mCrossFadeParticleId);
    main->DeleteParticle(held);
    // Deleting the held side doesn't reach across at once; the replacement notices the missing id
    // when it updates.
    EXPECT_EQ(fade->mParticleList.mSize, 3);
    Update(system);
    EXPECT_EQ(fade->mParticleList.mSize, 2);
    // A replacement removed takes its held particle with it.
    fade->DeleteParticle(Particles(fade).at(0));
    // Of three held particles one was deleted directly and one went with its replacement, leaving
    // one.
    EXPECT_EQ(main->mParticleList.mSize, 1);
}

TEST_F(ParticleCrossFadeTest, AParticleFadesOnlyOnceAndOnlyIntoAFadeTarget)
{
    ParticleSystem* system = Create(Load(kFadingSystem));
    system->CrossFade("FadeOut");
    ParticleEmitter* main = Emitter(system);
    ParticleEmitter* fade = Emitter(system, 1);
    // Every particle of main is already held by the system-wide fade, so a second fade is refused.
    EXPECT_FALSE(main->CrossFade(Particles(main).at(0), fade));
    EXPECT_TRUE(mLog.Contains("We don't support cross fading more than one at a time"));

    ParticleSystem* plain = Create(Load("<Emitter><SpawnMinActive>1</SpawnMinActive></Emitter>"));
    // Here main is the target, and its definition has no CrossFadeDuration.
    EXPECT_FALSE(Emitter(plain)->CrossFade(Particles(Emitter(plain)).at(0), main));
    EXPECT_TRUE(mLog.Contains("Can't cross fade to emitter that doesn't have CrossFadeDuration"));
}

TEST_F(ParticleCrossFadeTest, ARenderValueBlendsOnlyWhereThePartnerGivesIt)
{
    ParticleSystem* system = Create(Load(
        "<Emitter><Name>Main</Name><SpawnMinActive>1</SpawnMinActive><ParticleScale>2</ParticleScale></Emitter>"
        "<Emitter><Name>FadeOut</Name><CrossFadeDuration>5</CrossFadeDuration><ParticleStretch>3</ParticleStretch></Emitter>"));
    system->CrossFade("FadeOut");
    Particle* replacement = Particles(Emitter(system, 1)).at(0);
    ParticleRenderParams params{};
    // Main gives only a scale and FadeOut only a stretch. Blending a missing value as if it were a
    // default would pull the scale away from 2 or the stretch away from 3.
    replacement->GetRenderParams(params);
    // Scale comes from the partner alone (the replacement does not give it), stretch is its own.
    EXPECT_FLOAT_EQ(params.mScale, 2.0f);
    EXPECT_FLOAT_EQ(params.mStretch, 3.0f);
    EXPECT_TRUE(params.mScaleIsSet);
    EXPECT_TRUE(params.mStretchIsSet);
    // White emitters count as tinted: their colour blends.
    EXPECT_TRUE(params.mRedIsSet);
}
