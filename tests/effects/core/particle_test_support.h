/*
 * Gives particle tests a ready effect system: a seeded random generator, definitions loaded from
 * XML text, and particle systems taken from the effect system's own pools. A test calls Load for a
 * definition, Create to start it and Update to step it, then reads emitters and particles through
 * helpers that turn list ids into pointers. The fixture owns the definitions and frees the live
 * effects before them. SolidImage builds one-colour images.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/core/effect_definitions.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "tests/effects/definitions/definition_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_state.h"

namespace ParticleTest
{

// The effects host with a clock the test sets.
class ClockHost : public DefinitionTest::FakeHost
{
public:
    uint32_t GetTicks() const override { return mTicks; }
    uint32_t mTicks = 0;
};

// An effect system, a seeded generator, captured log lines, and particle definitions written as
// XML and loaded through the program's own loader.
class ParticleFixture : public testing::Test
{
protected:
    ParticleFixture()
    {
        // Members are built before this body runs, so mRandomState already exists when the
        // generator is seeded.
        SeedRandom(1234);
        mEffects.Init();
    }
    ~ParticleFixture() override
    {
        // Effects go first, while the definitions they were created from still exist.
        mEffects.FreeAll();
        for (auto& definition : mDefinitions)
            FreeParticleDefinition(*definition);
    }

    // The emitters' XML, one file per call (so no compiled cache of an earlier call is taken).
    ParticleDefinition* Load(const std::string& xml)
    {
        // Numbered by the definitions held so far: the first call writes particles/Test0.xml, the
        // next particles/Test1.xml.
        const std::string name = "particles/Test" + std::to_string(mDefinitions.size()) + ".xml";
        EXPECT_TRUE(mFolders.WriteData(name, xml));
        auto definition = std::make_unique<ParticleDefinition>();
        EXPECT_TRUE(LoadParticleDefinition(*definition, name));
        mDefinitions.push_back(std::move(definition));
        // The checks above only record a failure, so a definition that did not load is still
        // returned. The pointer stays good as the vector grows, because the vector holds
        // unique_ptrs.
        return mDefinitions.back().get();
    }

    ParticleSystem* Create(ParticleDefinition* definition, float x = 0, float y = 0)
    {
        return Pools().AllocParticleSystem(0, definition, x, y, 0);
    }

    ParticlePools& Pools() { return *mEffects.mParticleHolder; }

    // Follows index links from the head, so 0 is the head emitter; an index past the end gives
    // null.
    ParticleEmitter* Emitter(ParticleSystem* system, int index = 0)
    {
        IdListNode* node = system->mEmitterList.mHead;
        for (int i = 0; i < index && node != nullptr; ++i)
            node = node->mNext;
        return node != nullptr ? system->FindEmitter(node->mId) : nullptr;
    }

    // The emitter's particles, newest first.
    std::vector<Particle*> Particles(ParticleEmitter* emitter)
    {
        std::vector<Particle*> particles;
        for (IdListNode* node = emitter->mParticleList.mHead; node != nullptr; node = node->mNext)
            particles.push_back(emitter->FindParticle(node->mId));
        return particles;
    }

    // Steps this one system directly, without going through mEffects.
    void Update(ParticleSystem* system, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            system->Update();
    }

    TestSupport::ScopedRandomState mRandomState;
    DefinitionTest::DefinitionFolders mFolders;
    DefinitionTest::FakeResources mResources;
    ClockHost mHost;
    TestSupport::LogCapture mLog;
    EffectSystem mEffects;
    std::vector<std::unique_ptr<ParticleDefinition>> mDefinitions;
};

inline std::unique_ptr<Tavo::MemoryImage> SolidImage(int width, int height, uint32_t pixel, int columns = 1,
                                                     int rows = 1)
{
    auto image = std::make_unique<Tavo::MemoryImage>();
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), pixel);
    image->SetBits(pixels.data(), width, height, true);
    image->celColumns = columns;
    image->celRows = rows;
    return image;
}

} // namespace ParticleTest
