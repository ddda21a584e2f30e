// Reads arbitrary bytes as a particle definition, finishes it as the loader does, starts a system
// of it and runs 200 updates, drawing into a 64 x 64 memory image along the way: no input may
// fault, hang or leak.
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/definitions/definition_xml_reader.h"
#include "effects/definitions/error_box.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/files/xml_parser.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "tests/fuzz/fuzz_definition_resources.h"

namespace
{
// Four 4 x 4 cels in a row, so that frames, columns and clips all have something to cut.
Tavo::MemoryImage& CelStrip()
{
    static Tavo::MemoryImage image;
    if (image.width == 0)
    {
        std::vector<uint32_t> pixels(16 * 4, 0xFF80C040);
        image.SetBits(pixels.data(), 16, 4, true);
        image.celColumns = 4;
    }
    return image;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitDefinitionFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ParticleDefinition definition{};
    Tavo::XMLParser parser;
    parser.SetSourceText(std::string(reinterpret_cast<const char*>(data), size));
    bool read = false;
    try
    {
        read = ReadDefinitionRecord(parser, ParticleDefinitionSchema, &definition);
    }
    catch (const ErrorBoxError&)
    {
    }
    if (read)
    {
        FinishParticleDefinition(definition, "fuzz");
        for (int32_t i = 0; i < definition.mEmitterDefs.mCount; ++i)
            if (definition.mEmitterDefs.mItems[i].mImage != nullptr)
                definition.mEmitterDefs.mItems[i].mImage = &CelStrip();
        SeedRandom(1);
        EffectSystem effects;
        effects.Init();
        Tavo::MemoryImage screen;
        screen.Create(64, 64);
        Tavo::Graphics g(&screen);
        ParticleSystem* system = effects.mParticleHolder->AllocParticleSystem(0, &definition, 32, 32, 0);
        for (int update = 0; update < 200 && system != nullptr; ++update)
        {
            if (update == 100)
                system->CrossFade("FadeOut");
            system->Update();
            if (update % 50 == 49)
                system->Draw(&g);
        }
        effects.FreeAll();
    }
    FreeDefinition(ParticleDefinitionSchema, &definition);
    return 0;
}
