// Particles against the update budget: 50 systems holding 1024 particles between them, updated
// and drawn into an 800 x 600 memory image once per iteration, beside a reference that spends the
// 10 ms one update of the game may take.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/core/float_track.h"
#include "effects/core/particle_pools.h"
#include "effects/definitions/definition_schema.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"

namespace
{
constexpr int kSystems = 50;
constexpr int kParticles = 1024;

// One emitter keeping count particles that drift, spin, fade and fall.
void MakeDefinition(ParticleDefinition& definition, Tavo::Image* image, int count)
{
    definition.mEmitterDefs.mCount = 1;
    definition.mEmitterDefs.mItems =
        static_cast<EmitterDefinition*>(AllocateDefinitionElements(sizeof(EmitterDefinition)));
    EmitterDefinition& emitter = definition.mEmitterDefs.mItems[0];
    EmitterDefinitionSchema.SetDefaults(&emitter);
    emitter.mImage = image;
    // Looping keeps every system spawning for as long as the benchmark runs.
    emitter.mParticleFlags |= 1 << static_cast<int>(ParticleFlag::SystemLoops);
    const std::string active = std::to_string(count);
    ParseFloatTrack(active, emitter.mSpawnMinActive);
    ParseFloatTrack(active, emitter.mSpawnMaxActive);
    ParseFloatTrack("[40 80]", emitter.mParticleDuration);
    ParseFloatTrack("[100 300]", emitter.mLaunchSpeed);
    ParseFloatTrack("[0 360]", emitter.mParticleSpinSpeed);
    ParseFloatTrack("1,70 0", emitter.mParticleAlpha);
    ParseFloatTrack("0.5 1.5", emitter.mParticleScale);
    definition.mEmitterDefs.mItems[0].mParticleFields.mCount = 1;
    emitter.mParticleFields.mItems = static_cast<ParticleField*>(AllocateDefinitionElements(sizeof(ParticleField)));
    emitter.mParticleFields.mItems[0] = ParticleField{static_cast<int32_t>(ParticleFieldType::Acceleration), {}, {}};
    ParseFloatTrack("0", emitter.mParticleFields.mItems[0].mX);
    ParseFloatTrack("200", emitter.mParticleFields.mItems[0].mY);
    FinishParticleDefinition(definition, "bench");
}

void BM_ParticlesUpdateAndDraw(benchmark::State& state)
{
    SeedRandom(7);
    std::vector<uint32_t> pixels(16 * 16, 0xC0FFA040);
    Tavo::MemoryImage image;
    image.SetBits(pixels.data(), 16, 16, true);
    Tavo::MemoryImage screen;
    screen.Create(800, 600);
    Tavo::Graphics g(&screen);
    ParticleDefinition small{};
    ParticleDefinition large{};
    MakeDefinition(small, &image, kParticles / kSystems);
    MakeDefinition(large, &image, kParticles / kSystems + 1);
    EffectSystem effects;
    effects.Init();
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < kSystems; ++i)
    {
        ParticleDefinition* definition = i < kParticles % kSystems ? &large : &small;
        systems.push_back(effects.mParticleHolder->AllocParticleSystem(0, definition, float(16 * i), 100, 0));
    }
    for (auto _ : state)
    {
        effects.Update();
        for (ParticleSystem* system : systems)
            system->Draw(&g);
    }
    state.counters["particles"] = double(effects.mParticleHolder->mParticlePool.LiveCount());
    effects.FreeAll();
    FreeParticleDefinition(small);
    FreeParticleDefinition(large);
}
BENCHMARK(BM_ParticlesUpdateAndDraw)->Unit(benchmark::kMillisecond);

// The reference: the whole time one update of the game may take.
void BM_UpdateBudget(benchmark::State& state)
{
    for (auto _ : state)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
        while (std::chrono::steady_clock::now() < end)
            benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UpdateBudget)->Unit(benchmark::kMillisecond);
} // namespace
