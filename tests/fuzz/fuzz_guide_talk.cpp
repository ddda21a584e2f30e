// Any message text said by the guide: the input up to its first line break is the player's name,
// the rest the message, stored as a numbered message of the text table. The guide enters, says it,
// then a bare text of the input, and runs 100 updates with his speech bubble drawn into a memory
// image now and then. His animation and the items he hands are small files on disk.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/core/effects_host.h"
#include "effects/definitions/definition_resources.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/files/property_maps.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/paths.h"
#include "game/app/guide.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "tests/fuzz/fuzz_definition_resources.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/test_font.h"

namespace
{
constexpr int kUpdates = 100;
// Each draw wraps the text again; four of them show both texts at several frames of the guide's
// clips, and more would only repeat what these reach.
constexpr int kDrawEvery = 25;

class FuzzGuideHost : public GuideHost
{
public:
    void PlaySoundEffect(int32_t) override {}
    void StopSoundEffect(int32_t) override {}
    bool IsStormyNightIntro() const override { return false; }
    const PlayerProfile* GetProfile() const override { return &mProfile; }
    bool IsDialogOpen(int32_t) const override { return mStore; }
    int32_t GetInteger(const std::string&, int32_t defaultValue) const override { return defaultValue; }
    std::string GetString(const std::string&, const std::string& defaultText) const override { return defaultText; }

    PlayerProfile mProfile;
    bool mStore = false;
};

std::filesystem::path gFolder;

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
}

// A clip track shown on its two frames of the twenty, and a body track shown throughout.
std::string Clip(const std::string& name, int first)
{
    std::string text = "<track><name>" + name + "</name>";
    for (int frame = 0; frame < 20; ++frame)
    {
        if (frame == 0)
            text += first == 0 ? "<t><f>0</f></t>" : "<t><f>-1</f></t>";
        else if (frame == first)
            text += "<t><f>0</f></t>";
        else if (frame == first + 2)
            text += "<t><f>-1</f></t>";
        else
            text += "<t/>";
    }
    return text + "</track>";
}

std::string Shown(const std::string& name, int x)
{
    std::string text = "<track><name>" + name + "</name><t><x>" + std::to_string(x) + "</x><i>IMAGE_ANY</i></t>";
    for (int frame = 1; frame < 20; ++frame)
        text += "<t/>";
    return text + "</track>";
}

void WriteAnimations()
{
    gFolder = std::filesystem::temp_directory_path() / ("tavo_fuzz_guide_" + std::to_string(getpid()));
    std::filesystem::create_directories(gFolder / "data" / "reanim");
    std::filesystem::create_directories(gFolder / "user");
    std::atexit(RemoveFolder);
    const char* clips[] = {"anim_enter",        "anim_leave",     "anim_idle",       "anim_idle_handing",
                           "anim_talk_handing", "anim_smalltalk", "anim_mediumtalk", "anim_blahblah",
                           "anim_zizid",        "anim_blink"};
    std::string guide = "<fps>12</fps>";
    int first = 0;
    for (const char* clip : clips)
    {
        guide += Clip(clip, first);
        first += 2;
    }
    int x = 0;
    for (const char* track : {"Vuri_body", "Vuri_head", "Vuri_eye", "Vuri_mouths", "Vuri_handinghand"})
        guide += Shown(track, x += 12);
    std::ofstream(gFolder / "data" / gReanimFileTable[97].mFileName) << guide;
    const std::string item = "<fps>12</fps>" + Clip("anim_idle", 0) + Clip("anim_whack_zombie", 2) +
                             Clip("bag", 4) + Shown("bag_image", 0);
    for (int type : {5, 99, 108, 121})
        std::ofstream(gFolder / "data" / gReanimFileTable[type].mFileName) << item;
    gResourceFolder = (gFolder / "data").string() + "/";
    gUserDataFolder = (gFolder / "user").string() + "/";
}

EffectSystem* gEffects = nullptr;
TestSupport::TestFont* gFont = nullptr;
Tavo::MemoryImage* gScreen = nullptr;
Tavo::MemoryImage* gBubble = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static FuzzAnyImageResources resources;
    FuzzSilenceLog();
    SetDefinitionResources(&resources);
    WriteAnimations();
    InitReanimDefinitions();
    gEffects = new EffectSystem();
    gEffects->Init();
    gFont = new TestSupport::TestFont(6, 8, 12, 2);
    gFont->drawBoxes = true;
    FONT_FENWABEX16 = gFont;
    FONT_TIKO129 = gFont;
    gScreen = new Tavo::MemoryImage(nullptr);
    gScreen->Create(400, 300);
    // The text's rectangle does not depend on the bubble's size, and a bubble as large as the
    // game's would spend most of each input copying the same pixels. This one still reaches past
    // the top of the screen where the store's bubble stands.
    gBubble = new Tavo::MemoryImage(nullptr);
    gBubble->Create(16, 80);
    IMAGE_STORE_SPEECHBUBBLE = gBubble;
    IMAGE_STORE_SPEECHBUBBLE2 = gBubble;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t lineBreak = input.find('\n');
    FuzzGuideHost host;
    host.mProfile.mName = input.substr(0, lineBreak);
    host.mProfile.mMoney = int32_t(size * 37);
    host.mProfile.mPurchases[21] = int32_t(size % 5);
    host.mStore = size % 2 == 1;
    const std::string message = lineBreak == std::string::npos ? input : input.substr(lineBreak + 1);
    GetEffectsHost().GetStringProperties().SetString("ZIZID_VURI_1", message);

    Guide guide(host);
    guide.Enter();
    guide.mMessageIndex = 0;
    guide.HasMessage();
    guide.Talk(input);
    Tavo::Graphics g(gScreen);
    for (int update = 0; update < kUpdates; ++update)
    {
        guide.Update();
        if (update % kDrawEvery == 0)
            guide.DrawMessage(&g);
        if (update == kUpdates / 2)
            guide.Talk(message);
        gEffects->ProcessDeletes();
    }
    guide.Leave();
    guide.Update();
    guide.Remove();
    gEffects->FreeAll();
    // The font notes every string it draws. Kept from one input to the next, they would look to
    // libFuzzer like memory the input never gave back, and it would stop checking for leaks.
    std::vector<TestSupport::TestFont::DrawCall>().swap(gFont->calls);
    return 0;
}
