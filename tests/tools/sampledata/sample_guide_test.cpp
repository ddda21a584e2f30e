/*
 * Runs the guide's animations, talk and drawing, and the cache of unit pictures, against the
 * sample set without a window. The shared fixture first fills the game's image and font globals,
 * loads the text table and starts the animation definitions and effect system, so the tests can
 * use that global state directly. The tests then go from data to pixels: clip ranges in the
 * definitions, message texts stepped through by the guide, and scenes drawn into memory images.
 * Those drawings are checked by pixel and also written out as PNG files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/definitions/definition_resources.h"
#include "effects/definitions/reanim_definitions.h"
#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/resources/resource_manager.h"
#include "game/app/guide.h"
#include "game/units/reanim_image_cache.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tests/tools/sampledata/sample_fixture.h"
#include "tools/writers/png_writer.h"
#include "tests/support/temp_folder.h"

using namespace TestSupport;

namespace
{

// A host that stays silent and answers with neutral values. Integer and string lookups hand back
// the caller's own default, so the guide runs on the defaults it passes in. The profile is the one
// input a test sets: its name turns up in the spoken text.
class QuietGuideHost : public GuideHost
{
public:
    void PlaySoundEffect(int32_t) override {}
    void StopSoundEffect(int32_t) override {}
    bool IsStormyNightIntro() const override { return false; }
    const PlayerProfile* GetProfile() const override { return &profile; }
    bool IsDialogOpen(int32_t) const override { return false; }
    int32_t GetInteger(const std::string&, int32_t defaultValue) const override { return defaultValue; }
    std::string GetString(const std::string&, const std::string& defaultText) const override { return defaultText; }

    // GetProfile returns this member's address, so the pointer is good only while the host lives.
    // The tests declare the host before the guide, which makes it outlast him.
    PlayerProfile profile;
};

// The sample set on disk with its pictures, fonts and text table loaded into the game's globals,
// and an effect system.
class SampleGuide : public SampleOnDisk
{
protected:
    void SetUp() override
    {
        // Must come first: the images and fonts below are looked up in the sample set that the
        // base class puts in place.
        SampleOnDisk::SetUp();
        // Loaded one by one: the groups hold sounds, which a windowless application cannot load.
        DefinitionResources& resources = GetDefinitionResources();
        // Pairs the address of a global with its id, so the loop can assign the global itself and
        // name the id when a lookup fails.
        const std::pair<Tavo::MemoryImage**, const char*> images[] = {
            {&IMAGE_STORE_SPEECHBUBBLE, "IMAGE_STORE_SPEECHBUBBLE"},
            {&IMAGE_STORE_SPEECHBUBBLE2, "IMAGE_STORE_SPEECHBUBBLE2"},
            {&IMAGE_REANIM_VUZARAZEZ_MOUTH1, "IMAGE_REANIM_VUZARAZEZ_MOUTH1"},
            {&IMAGE_REANIM_VUZARAZEZ_MOUTH4, "IMAGE_REANIM_VUZARAZEZ_MOUTH4"},
            {&IMAGE_REANIM_VUZARAZEZ_MOUTH5, "IMAGE_REANIM_VUZARAZEZ_MOUTH5"},
            {&IMAGE_REANIM_VUZARAZEZ_MOUTH6, "IMAGE_REANIM_VUZARAZEZ_MOUTH6"},
            {&IMAGE_MONEYBAG, "IMAGE_MONEYBAG"},
        };
        // The cast yields null both for a missing picture and for one that is not a memory image,
        // so the one assertion covers both cases.
        for (const auto& [global, id] : images)
        {
            *global = dynamic_cast<Tavo::MemoryImage*>(resources.FindImage(id));
            ASSERT_NE(*global, nullptr) << id;
        }
        FONT_FENWABEX16 = resources.FindFont("FONT_FENWABEX16");
        FONT_TIKO129 = resources.FindFont("FONT_TIKO129");
        ASSERT_NE(FONT_FENWABEX16, nullptr);
        ASSERT_NE(FONT_TIKO129, nullptr);
        ASSERT_TRUE(LoadStringTable(SampleData::kStringsPath));
        InitReanimDefinitions();
        effects.Init();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the effects go before the animation definitions that were set
        // up ahead of them.
        effects.FreeAll();
        FreeReanimDefinitions();
    }

    // The picture drawn over a lawn-green screen, written out as a PNG file in the test's own folder.
    std::vector<uint32_t> Screen(Tavo::MemoryImage& screen, const std::string& name)
    {
        const uint32_t* bits = screen.GetBits();
        // Copies the pixels out, so the result stays valid after the caller's image is destroyed.
        // A failed write is reported but does not stop the pixels from being returned.
        std::vector<uint32_t> pixels(bits, bits + size_t(screen.width) * size_t(screen.height));
        EXPECT_TRUE(Writers::WritePng(shots.Join(name), screen.width, screen.height, pixels));
        return pixels;
    }

    // Members are destroyed in reverse order of declaration, so this guard outlives the effect
    // system below it.
    ScopedResourceGlobals globals;
    TestSupport::TempFolder shots;
    EffectSystem effects;
};

// Every clip the guide and his items play is one unbroken range, and his parts are there.
TEST_F(SampleGuide, TheGuideAndHisItemsHaveTheClipsAndTracksHeAddresses)
{
    struct Clips
    {
        // Serves both as the type to load and as the index into g_reanimDefinitions.
        int type;
        std::vector<const char*> clips;
    };
    const Clips animations[] = {
        {97,
         {"anim_enter", "anim_leave", "anim_idle", "anim_idle_handing", "anim_talk_handing", "anim_smalltalk",
          "anim_mediumtalk", "anim_blahblah", "anim_zizid", "anim_blink", "anim_grab", "Vuri_mouths", "Vuri_handinghand",
          "Vuri_head", "Vuri_eye"}},
        {5, {"anim_idle"}},
        {99, {"anim_whack_zombie"}},
        {108, {"bag"}},
        {121, {"bag"}},
    };
    for (const Clips& animation : animations)
    {
        SCOPED_TRACE(animation.type);
        EnsureReanimDefinitionLoaded(ReanimType(animation.type), true);
        const ReanimDefinition& definition = g_reanimDefinitions[animation.type];
        for (const char* clip : animation.clips)
        {
            SCOPED_TRACE(clip);
            const ReanimTrack* track = FindReanimTrack(definition, clip);
            ASSERT_NE(track, nullptr);
            const std::vector<int> frames = ShownFrames(*track);
            // An empty list would make front() and back() below undefined, so the test stops here
            // first.
            ASSERT_FALSE(frames.empty());
            // Frames 10 to 14 give 14 - 10 + 1 = 5, equal to their count. With frame 12 hidden the
            // span is still 5 but the count is 4, so a gap fails.
            EXPECT_EQ(frames.back() - frames.front() + 1, int(frames.size()));
        }
    }
}

// A short conversation: the guide steps through it and it ends.
TEST_F(SampleGuide, TheConversationIsNumberedAndEnds)
{
    QuietGuideHost host;
    host.profile.mName = "Tess";
    Guide guide(host);
    guide.Enter();
    // The index is set one before the first message: four messages on from 100 leave it at 104.
    guide.mMessageIndex = 100;
    std::vector<std::string> said;
    // HasMessage does more than ask: when true it has also moved on and put the new text in
    // mMessageText, so it must be called once per message.
    while (guide.HasMessage())
        said.push_back(guide.mMessageText);
    ASSERT_EQ(said.size(), 4u);
    // The player's name is already filled in here, while tags in braces remain in the text.
    EXPECT_EQ(said[0], "Hello, Tess! I am your neighbour.{MOUTH_BIG_SMILE}");
    EXPECT_NE(said[1].find("{SHOW_WALLNUT}"), std::string::npos);
    EXPECT_NE(said[2].find("{HANDING}"), std::string::npos);
    EXPECT_EQ(guide.mMessageIndex, 104);
    EXPECT_NE(IMAGE_STORE_SPEECHBUBBLE, nullptr);
    EXPECT_NE(IMAGE_STORE_SPEECHBUBBLE2, nullptr);
    for (Tavo::MemoryImage* mouth : {IMAGE_REANIM_VUZARAZEZ_MOUTH1, IMAGE_REANIM_VUZARAZEZ_MOUTH4,
                                     IMAGE_REANIM_VUZARAZEZ_MOUTH5, IMAGE_REANIM_VUZARAZEZ_MOUTH6})
        EXPECT_NE(mouth, nullptr);

    // The bowling level's talk runs from its first message to the shovel lesson's and ends there.
    guide.mMessageIndex = 2399;
    said.clear();
    while (guide.HasMessage())
        said.push_back(guide.mMessageText);
    ASSERT_EQ(said.size(), 7u);
    EXPECT_EQ(said[0].find("Tess"), 0u);
    EXPECT_EQ(guide.mMessageIndex, 2406);

    // The last level's talk has its own first message and ends.
    guide.mMessageIndex = 2299;
    said.clear();
    while (guide.HasMessage())
        said.push_back(guide.mMessageText);
    ASSERT_GE(said.size(), 1u);
    EXPECT_NE(said[0].find("Tess"), std::string::npos);
}

// The guide hands a wall-nut over, speech bubble and all, drawn into memory as the board draws him.
TEST_F(SampleGuide, GuideHandingAWallnutScreenshot)
{
    QuietGuideHost host;
    host.profile.mName = "Tess";
    Guide guide(host);
    guide.Enter();
    // The limit of 200 updates turns a guide who never finishes entering into a failed assertion
    // instead of an endless loop.
    for (int i = 0; i < 200 && guide.mGuideState == GUIDE_ENTERING; ++i)
    {
        guide.Update();
        effects.ProcessDeletes();
    }
    ASSERT_EQ(guide.mGuideState, GUIDE_IDLE);
    guide.mMessageIndex = 100;
    ASSERT_TRUE(guide.HasMessage());
    ASSERT_EQ(guide.mGuideState, GUIDE_TALKING);
    for (int i = 0; i < 30; ++i)
        guide.Update();

    // Each call starts from a fresh screen of the same colour, so two results differ only by what
    // the guide draws.
    auto draw = [&](const std::string& name) {
        Tavo::MemoryImage screen;
        screen.Create(800, 600);
        Tavo::Graphics g(&screen);
        // As a pixel this is 0xFF5A963C (90 = 5A, 150 = 96, 60 = 3C), the value the bubble check
        // at the end compares against.
        g.color = Tavo::Color(90, 150, 60, 255);
        g.FillRect(0, 0, 800, 600);
        guide.DrawMessage(&g);
        return Screen(screen, name);
    };
    // The wall-nut, once handed, is drawn in front of him around its hand offset.
    const std::vector<uint32_t> before = draw("guide_talking.png");

    // Steps to the second message, the one tagged {SHOW_WALLNUT}, which switches him from talking
    // to handing.
    ASSERT_TRUE(guide.HasMessage());
    ASSERT_EQ(guide.mGuideState, GUIDE_HANDING_TALKING);
    for (int i = 0; i < 30; ++i)
        guide.Update();
    const std::vector<uint32_t> wallnut = draw("guide_handing_wallnut.png");
    // The window is 100 by 77, or 7,700 pixels. More than 500 must change, so a few stray pixels
    // do not pass for a wall-nut.
    int changed = 0;
    for (int y = 393; y < 470; ++y)
        for (int x = 100; x < 200; ++x)
            changed += before[size_t(y * 800 + x)] != wallnut[size_t(y * 800 + x)] ? 1 : 0;
    EXPECT_GT(changed, 500);
    // The bubble beside him.
    EXPECT_NE(wallnut[size_t(40 * 800 + 430)], 0xFF5A963Cu);
}

// Every picture of the cache, made from the sample animations and laid out on one sheet.
TEST_F(SampleGuide, EveryPictureScreenshot)
{
    ReanimImageCache cache;
    Tavo::MemoryImage sheet;
    // Eight columns of 200 fill the width, and twelve rows of 210 fit the height, giving room for
    // 96 pictures.
    sheet.Create(1600, 2560);
    Tavo::Graphics g(&sheet);
    g.color = Tavo::Color(90, 150, 60, 255);
    g.FillRect(0, 0, 1600, 2560);
    int cell = 0;
    // A null picture leaves only this lambda, without advancing the cell, so the remaining
    // pictures are still checked and placed.
    auto place = [&](Tavo::MemoryImage* picture) {
        ASSERT_NE(picture, nullptr);
        // Reads the word just past the last pixel. It must still hold the guard value, which
        // drawing beyond the picture's end would overwrite.
        EXPECT_EQ(picture->GetBits()[size_t(picture->width) * size_t(picture->height)], Tavo::kPixelGuardWord);
        // Looks for one pixel that is not fully transparent, so a picture that was created but
        // left blank fails.
        bool drawn = false;
        for (int i = 0; i < picture->width * picture->height && !drawn; ++i)
            drawn = (picture->GetBits()[i] >> 24) != 0;
        EXPECT_TRUE(drawn) << "cell " << cell;
        // Cell 10 lands in column 2 of row 1, at (400, 210).
        g.DrawImage(picture, (cell % 8) * 200, (cell / 8) * 210);
        ++cell;
    };
    for (int32_t seedType = 0; seedType < kNumCachedPlants; ++seedType)
        place(cache.GetPlantImage(seedType, VARIATION_NORMAL));
    for (int32_t variation : {1, 2, 7, 16})
        place(cache.GetPlantImage(MARIGOLD, variation));
    for (int32_t mower = 0; mower < kNumCachedMowers; ++mower)
        place(cache.GetMowerImage(mower));
    for (int32_t zombie = 0; zombie < kNumCachedZombies; ++zombie)
    {
        if (zombie != 33)
            place(cache.GetZombieImage(zombie));
    }
    Screen(sheet, "every_picture.png");
}

} // namespace
