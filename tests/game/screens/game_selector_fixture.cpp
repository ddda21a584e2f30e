/*
 * Sets up the world the selector tests run in and drives the menu inside it. The constructor gives
 * the sound globals distinct numbers and some images a size, then writes small animation files for
 * the reader to find, so it must finish before a menu is shown. The menu itself is made later by
 * the application, and the helpers step it by updates and look into its selector animation.
 * Tear-down runs the other way: board, menu, then the deferred deletes.
 */
#include "tests/game/screens/game_selector_fixture.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/widgets/widget_manager.h"
#include "game/data/plant_definitions.h"
#include "game/data/zombie_definitions.h"

namespace SelectorTest
{

namespace
{
// One keyframe per frame; a frame leaves out what it shares with the frame before.
std::string Track(const std::string& name, const std::vector<std::string>& frames)
{
    // An empty string still writes a "<t/>", so the track keeps its frame count and the later
    // frames keep their numbers.
    std::string text = "<track><name>" + name + "</name>";
    for (const std::string& frame : frames)
        text += frame.empty() ? "<t/>" : "<t>" + frame + "</t>";
    return text + "</track>";
}

// Shown on frames first to last, at (x, y).
std::string Placed(const std::string& name, int first, int last, float x = 0, float y = 0)
{
    // For frames 4 to 7, frame 0 gets the position with f -1, frame 4 gets f 0 and frame 8 gets f
    // -1; the other frames stay empty and inherit. The position is written only once, so it holds
    // even where the track is hidden.
    std::vector<std::string> frames(kFrames);
    frames[0] = fmt::format("<x>{}</x><y>{}</y><f>{}</f>", x, y, first == 0 ? 0 : -1);
    if (first > 0)
        frames[size_t(first)] = "<f>0</f>";
    // A track shown up to frame 23 has no frame left to hide it on; index 24 would lie past the
    // vector.
    if (last + 1 < kFrames)
        frames[size_t(last + 1)] = "<f>-1</f>";
    return Track(name, frames);
}

// The clips fill the 24 frames without overlap: opening 0 to 3, sign 4 to 7, six clouds of two
// frames from 8 to 19, three flowers of one frame from 20 to 22, grass on 23.
std::string SelectorXml()
{
    std::string text = "<fps>30</fps>";
    text += Placed("anim_open", 0, kOpenLast);
    text += Placed("anim_sign", kSignFirst, kSignLast);
    // The cloud names skip 3, so the index and the number in the name differ: index 2 is
    // anim_cloud4, on frames 12 and 13.
    const int clouds[] = {1, 2, 4, 5, 6, 7};
    for (int i = 0; i < 6; ++i)
        text += Placed(fmt::format("anim_cloud{}", clouds[i]), 8 + 2 * i, 9 + 2 * i);
    for (int j = 0; j < 3; ++j)
        text += Placed(fmt::format("anim_flower{}", j + 1), 20 + j, 20 + j);
    text += Placed("anim_grass", 23, 23);
    text += Placed("SelectorScreen_BG", 0, kSignLast);
    text += Placed("SelectorScreen_BG_Right", 0, kSignLast, kRightX, kRightY);
    text += Placed("SelectorScreen_BG_Left", 0, kSignLast, kLeftX, kLeftY);
    // The tombstones differ in both coordinates, so a button placed from the wrong track ends up
    // at a wrong position that a test can see.
    text += Placed("SelectorScreen_Adventure_button", 0, kSignLast, 400, 60);
    text += Placed("SelectorScreen_StartAdventure_button", 0, kSignLast, 401, 61);
    text += Placed("SelectorScreen_Survival_button", 0, kSignLast, 402, 170);
    text += Placed("SelectorScreen_Challenges_button", 0, kSignLast, 403, 250);
    text += Placed("SelectorScreen_ZenGarden_button", 0, kSignLast, 404, 330);
    text += Placed("almanac_key_shadow", 0, kSignLast, 318, 470);
    text += Placed("woodsign1", kSignFirst, kSignLast, 40, 40);
    text += Placed("woodsign2", kSignFirst, kSignLast, 41, 130);
    text += Placed("woodsign3", kSignFirst, kSignLast, 60, 190);
    text += Placed("Flower1", 20, 22, 745, 463);
    text += Placed("leaf1", 23, 23, 640, 540);
    return text;
}

std::string HandXml()
{
    std::string text = "<fps>12</fps>";
    text += Placed("Zombie_hand", 0, kFrames - 1, 520, 500);
    text += Placed("rock1", 0, kFrames - 1, 500, 540);
    text += Placed("ROCK2", 0, kFrames - 1, 530, 540);
    return text;
}

// The address of an image global together with the size and cell columns that the stand-alone
// image put there will have.
struct SizedImage
{
    Tavo::MemoryImage** global;
    int width;
    int height;
    int columns;
};
} // namespace

int RecordingYarvApp::Count(const std::string& sound) const
{
    return int(std::count(sounds.begin(), sounds.end(), sound));
}

// Must give the same text as PlaySample records, since Count compares whole strings; the "sample"
// and "kind" prefixes keep equal numbers of the two sorts apart.
std::string Sample(int64_t soundGlobal)
{
    return "sample " + std::to_string(soundGlobal);
}

std::string Kind(int32_t kind)
{
    return "kind " + std::to_string(kind);
}

GameSelectorFixture::GameSelectorFixture()
{
    // Sound id 12 becomes 5012, so two sounds cannot share a number and a recorded sample names
    // exactly one global.
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id)
    {
        if (gResourceGlobalTable[id].kind == ResourceGlobalKind::Sound)
            TestSupport::SetResourceGlobal(id, uint64_t(5000 + id));
    }
    const SizedImage sized[] = {
        {&IMAGE_REANIM_SELECTORSCREEN_ADVENTURE_BUTTON, 329, 125, 1},
        {&IMAGE_REANIM_SELECTORSCREEN_ADVENTURE_HIGHLIGHT, 329, 125, 1},
        {&IMAGE_REANIM_SELECTORSCREEN_STARTADVENTURE_BUTTON, 329, 125, 1},
        {&IMAGE_REANIM_SELECTORSCREEN_STARTADVENTURE_HIGHLIGHT, 329, 125, 1},
        {&IMAGE_REANIM_SELECTORSCREEN_SURVIVAL_BUTTON, 313, 130, 1},
        {&IMAGE_REANIM_SELECTORSCREEN_CHALLENGES_BUTTON, 282, 121, 1},
        {&IMAGE_REANIM_SELECTORSCREEN_ZOZIRUVORIR_BUTTON, 268, 124, 1},
        {&IMAGE_REANIM_SELECTORSCREEN_WOODSIGN3_PRESS, 90, 50, 1},
        {&IMAGE_SELECTORSCREEN_ACHIEVEMENTS_PEDESTAL, 70, 120, 1},
        {&IMAGE_SELECTORSCREEN_OPTIONS1, 80, 40, 1},
        {&IMAGE_SELECTORSCREEN_HELP1, 60, 30, 1},
        {&IMAGE_SELECTORSCREEN_QUIT1, 50, 20, 1},
        {&IMAGE_SELECTORSCREEN_STORE, 66, 44, 1},
        {&IMAGE_SELECTORSCREEN_ALMANAC, 77, 55, 1},
        {&IMAGE_SELECTORSCREEN_ZENGARDEN, 130, 130, 1},
        {&IMAGE_SELECTORSCREEN_LEVELNUMBERS, 200, 24, 10},
        {&IMAGE_SUNFLOWER_TROPHY, 256, 128, 2},
        {&IMAGE_REANIM_SELECTORSCREEN_ALMANAC_SHADOW, 40, 20, 1},
        {&IMAGE_REANIM_SELECTORSCREEN_KEY_SHADOW, 30, 20, 1},
    };
    for (const SizedImage& entry : sized)
    {
        // The global takes the raw pointer while the vector keeps ownership; moving the unique_ptr
        // leaves the image at its address, so the global stays valid as long as the fixture.
        auto image = std::make_unique<Tavo::MemoryImage>();
        image->Create(entry.width, entry.height);
        image->celColumns = entry.columns;
        *entry.global = image.get();
        images.push_back(std::move(image));
    }

    InitReanimDefinitions();
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(folders.WriteData(gReanimFileTable[103].mFileName, SelectorXml()));
    EXPECT_TRUE(folders.WriteData(gReanimFileTable[112].mFileName, HandXml()));
    // The other animations the profile sync preloads, empty: the fixed ones, and those of the zombie
    // kinds the player has met with their deaths and followers.
    for (int type : {69, 96, 9, 3, 22, 98, 21, 30, 36, 37, 41, 57, 62})
        EXPECT_TRUE(folders.WriteData(gReanimFileTable[type].mFileName, "<fps>12</fps>"));
    // Kinds that share an animation just write the same empty text again.
    for (const ZombieDefinition& kind : gZombieDefs)
        EXPECT_TRUE(folders.WriteData(gReanimFileTable[kind.mReanimType].mFileName, "<fps>12</fps>"));
    // The plants the player may use, with the sleep and fire animations of their preloads; the level
    // intro's: the mowers and cleaners, the guide, the sod roll, coins, the rake, the hammer, the
    // rain and the garden's tools.
    for (const PlantDefinition& plant : gPlantDefs)
        EXPECT_TRUE(folders.WriteData(gReanimFileTable[plant.mReanimType].mFileName, "<fps>12</fps>"));
    for (int type : {2, 8, 27, 32, 34, 35, 70, 72, 90, 91, 92, 97, 99, 106, 107, 108, 109, 110, 111, 113, 114, 115, 116,
                     118})
        EXPECT_TRUE(folders.WriteData(gReanimFileTable[type].mFileName, "<fps>12</fps>"));
    app.mEffectSystem = std::make_unique<EffectSystem>();
    app.mEffectSystem->Init();
}

// The deferred list runs last, because killing the menu only queues its deletion; the members that
// the menu uses are still alive in this body.
GameSelectorFixture::~GameSelectorFixture()
{
    app.KillBoard();
    if (app.mGameSelector != nullptr)
        app.KillGameSelector();
    app.ProcessSafeDeleteList();
}

// Makes the new player the current one directly; call it before ShowMenu when the menu should be
// built for that player.
PlayerProfile* GameSelectorFixture::AddPlayer(const std::string& name, int32_t level)
{
    PlayerProfile* profile = app.mProfileMgr->AddProfile(name);
    EXPECT_NE(profile, nullptr);
    profile->mLevel = level;
    app.mProfile = profile;
    return profile;
}

// The stored pointer is not cleared when a menu is killed, so after a kill the helpers need
// another ShowMenu first.
GameSelector* GameSelectorFixture::ShowMenu()
{
    app.ShowGameSelector();
    menu = app.mGameSelector;
    return menu;
}

// The deferred widget deletes are not run here, so a test that kills or replaces the menu calls
// ProcessSafeDeleteList itself.
void GameSelectorFixture::Update(int updates)
{
    for (int i = 0; i < updates; ++i)
    {
        // The sound pacing and the menu's own counters both run on updates.
        ++app.updateCount;
        menu->Update();
        app.mEffectSystem->ProcessDeletes();
    }
}

// The failing ASSERT leaves only this helper, not the test that called it.
void GameSelectorFixture::UpdateUntilOpen()
{
    for (int i = 0; i < 500 && menu->mSelectorState == SELECTOR_OPEN; ++i)
        Update(1);
    ASSERT_NE(menu->mSelectorState, SELECTOR_OPEN);
}

Reanimation& GameSelectorFixture::Selector()
{
    Reanimation* selector = menu->FindSelectorReanim();
    EXPECT_NE(selector, nullptr);
    return *selector;
}

// Returns -1 for a track that is not drawn; the name is checked first so that a misspelled track
// is reported by name.
int32_t GameSelectorFixture::RenderGroup(const char* track)
{
    Reanimation& selector = Selector();
    EXPECT_TRUE(selector.HasTrack(track)) << track;
    return selector.mTrackInstances[selector.TrackIndexByName(track)].mRenderGroup;
}

} // namespace SelectorTest
