// Reads arbitrary bytes as an animation definition whose attacher tracks name animations of the file
// table, plays it for 200 updates (attaching, replacing and killing what the texts ask for) and
// draws it into a 64 x 64 memory image. Every animation of the table is a small file on disk whose
// own attacher track names the next one, so chains of attached animations are exercised too.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/definition_resources.h"
#include "effects/definitions/definition_schema.h"
#include "effects/definitions/definition_xml_reader.h"
#include "effects/definitions/error_box.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/files/xml_parser.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/paths.h"
#include "tests/fuzz/fuzz_definition_resources.h"
#include "tests/fuzz/fuzz_support.h"

namespace
{
constexpr int kUpdates = 200;

std::string AnimationName(int type)
{
    std::string name = gReanimFileTable[type].mFileName;
    return name.substr(7, name.size() - 7 - 7);
}

std::filesystem::path gFolder;

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
}

// Animation i walks, carries an image and attaches animation i + 1 on a track moving left.
void WriteTable()
{
    gFolder = std::filesystem::temp_directory_path() / ("tavo_fuzz_attach_" + std::to_string(getpid()));
    std::filesystem::create_directories(gFolder / "data" / "reanim");
    std::filesystem::create_directories(gFolder / "user");
    std::atexit(RemoveFolder);
    for (int type = 0; type < NUM_REANIM_TYPES; ++type)
    {
        const std::string next = AnimationName((type + 1) % NUM_REANIM_TYPES);
        std::ofstream(gFolder / "data" / gReanimFileTable[type].mFileName)
            << "<fps>12</fps>"
               "<track><name>anim_walk</name><t><f>0</f></t><t/><t/><t><f>-1</f></t></track>"
               "<track><name>_ground</name><t><x>0</x></t><t><x>5</x></t><t><x>10</x></t><t><x>15</x></t></track>"
               "<track><name>attacher__next</name><t><text>__"
            << next
            << "__anim_walk</text></t><t/><t><x>-10</x></t><t><x>-20</x></t></track>"
               "<track><name>body</name><t><i>IMAGE_ANY</i></t><t/><t/><t/></track>";
    }
    gResourceFolder = (gFolder / "data").string() + "/";
    gUserDataFolder = (gFolder / "user").string() + "/";
}

bool SameFrameCounts(const ReanimDefinition& definition)
{
    for (int32_t i = 1; i < definition.mTracks.mCount; ++i)
        if (definition.mTracks.mItems[i].mTransforms.mCount != definition.mTracks.mItems[0].mTransforms.mCount)
            return false;
    return true;
}

EffectSystem* gEffects = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static FuzzAnyImageResources resources;
    FuzzSilenceLog();
    SetDefinitionResources(&resources);
    WriteTable();
    InitReanimDefinitions();
    gEffects = new EffectSystem();
    gEffects->Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReanimDefinition definition{};
    ReanimDefinitionSchema.SetDefaults(&definition);
    Tavo::XMLParser parser;
    parser.SetSourceText(std::string(reinterpret_cast<const char*>(data), size));
    bool read = false;
    try
    {
        read = ReadDefinitionRecord(parser, ReanimDefinitionSchema, &definition);
    }
    catch (const ErrorBoxError&)
    {
    }
    if (read && SameFrameCounts(definition))
    {
        FillReanimKeyframes(definition);
        Tavo::IdPool<Reanimation>& pool = *gEffects->mReanimationHolder;
        Reanimation* reanimation = pool.Alloc();
        reanimation->mPool = &pool;
        reanimation->StartDefinition(20, 30, &definition);
        reanimation->mLoopType = LOOP_REPEAT;
        for (int update = 0; update < kUpdates; ++update)
        {
            gEffects->Update();
            gEffects->ProcessDeletes();
        }
        Tavo::MemoryImage screen(nullptr);
        screen.Create(64, 64);
        Tavo::Graphics g(&screen);
        reanimation->Draw(&g);
        gEffects->FreeAll();
    }
    FreeDefinition(ReanimDefinitionSchema, &definition);
    return 0;
}
