#include <gtest/gtest.h>

#include <SDL3/SDL_events.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/resources/resource_manager.h"
#include "game/services/music_player.h"
#include "game/services/sound_effects.h"
#include "game/app/yarv_app.h"
#include "game/board/pool_effect.h"
#include "game/data/achievement_table.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/data/resource_table.h"
#include "game/modes/player_progress.h"
#include "game/screens/game_selector.h"
#include "game/screens/title_screen.h"
#include "tests/support/app_fixture.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/log_capture.h"
#include "tests/support/png_writer.h"
#include "tests/support/recording_music.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_for.h"
#include "tests/support/wav_writer.h"

using namespace TestSupport;

namespace
{

constexpr int32_t kImageWeight = 9;
constexpr int32_t kFontWeight = 54;
constexpr int32_t kSoundWeight = 54;
constexpr int32_t kAllParticles = NUM_PARTICLES * 6;
constexpr int32_t kSongs = 7000;
constexpr int32_t kPreloadsWithoutPlayer = 680;
// Ten fixed tasks, the level's one seed type and its two zombie kinds, 68 units each.
constexpr int32_t kPreloadsAtLevelOne = (10 + 1 + 2) * 68;

constexpr char kStringsFile[] = "Properties/YarvStrings.txt";
constexpr char kTrailFile[] = "particles/IceTrail.trail";
// An animation the loading thread preloads whose image belongs to the group "LoadingImages": on a
// warm cache Init loads the animation, and with it the image, before that group loads.
constexpr char kPuffFile[] = "reanim/Puff.reanim";
constexpr char kPuffImageId[] = "IMAGE_PUFF_PART";
constexpr ReanimType kPuffType = ReanimType(69);
constexpr ReanimType kPreloadTypes[] = {ReanimType(69), ReanimType(96), ReanimType(9),   ReanimType(3),
                                        ReanimType(22), ReanimType(98), ReanimType(21),  ReanimType(30),
                                        ReanimType(103), ReanimType(112)};

// The caustic picture's pixel k: its lowest byte is what the pool's table keeps.
uint32_t CausticPixel(int k)
{
    return 0xFF000000u | (uint32_t(k) * 2654435761u & 0x00FFFF00u) | uint32_t((k * 7 + k / 256) & 0xFF);
}

std::vector<uint32_t> CausticPixels(int width, int height)
{
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (size_t k = 0; k < pixels.size(); ++k)
        pixels[k] = CausticPixel(int(k));
    return pixels;
}

std::vector<uint32_t> Solid(int width, int height, uint32_t colour)
{
    return std::vector<uint32_t>(size_t(width) * size_t(height), colour);
}

// The game on recorded GL calls and a music interface that plays nothing and notes every call.
class LoadingApp : public YarvApp
{
public:
    void MakeWindow() override { MakeRecordedGLInterface(*this); }
    Tavo::MusicInterface* CreateMusicInterface() override
    {
        music = new RecordingMusicInterface();
        return music;
    }

    RecordingMusicInterface* music = nullptr;
};

// Holds the loading thread inside the group "LoaderBar" until the stop request is raised, so that a
// close arrives while the thread is at work.
std::atomic<bool> gHeldInLoaderBar{false};
bool HoldLoaderBarUntilStopped(Tavo::ResourceManager*, const char* groupName)
{
    if (std::string(groupName) != "LoaderBar")
        return true;
    gHeldInLoaderBar = true;
    return WaitFor([] { return gYarvApp != nullptr && gYarvApp->shutdownRequest.load(); });
}

class YarvLoadingTest : public AppFixture
{
protected:
    void TearDown() override
    {
        app.reset();
        g_soundEffectParams = savedParams;
        Tavo::gResourceGroupHook = savedHook;
        gHeldInLoaderBar = false;
        AppFixture::TearDown();
    }

    // Every file the loading work reads: the groups with one record or two each, the text table,
    // the properties, the trail and particle definitions, the animations Init and the preloads
    // load, and the two songs.
    void WriteFullFolder()
    {
        ASSERT_TRUE(data.Write("properties/resources.xml",
                               "<ResourceManifest>"
                               "<Resources id=\"Init\"><Image id=\"IMAGE_LOGO\" path=\"images/logo\"/></Resources>"
                               "<Resources id=\"LoaderBar\">"
                               "<Image id=\"IMAGE_TITLESCREEN\" path=\"images/title\"/>"
                               "<Image id=\"IMAGE_BAR\" path=\"images/bar\"/></Resources>"
                               "<Resources id=\"LoadingImages\">"
                               "<Image id=\"IMAGE_POOL_CAUSTIC_EFFECT\" path=\"images/caustic\"/>"
                               "<Image id=\"IMAGE_PUFF_PART\" path=\"images/puff\"/>"
                               "<Image id=\"IMAGE_MADE\" path=\"!program\"/></Resources>"
                               "<Resources id=\"LoadingFonts\">"
                               "<Font id=\"FONT_TIKO129\" path=\"fonts/tiko.txt\"/>"
                               "<Font id=\"FONT_OTHER\" path=\"fonts/other.txt\"/></Resources>"
                               "<Resources id=\"LoadingSounds\"><Sound id=\"SOUND_BEEP\" path=\"sounds/beep\"/>"
                               "</Resources>"
                               "</ResourceManifest>"));
        ASSERT_TRUE(data.Write("images/logo.png", EncodeArgbPng(2, 1, Solid(2, 1, 0xFF112233))));
        ASSERT_TRUE(data.Write("images/title.png", EncodeArgbPng(8, 6, Solid(8, 6, 0xFF336699))));
        ASSERT_TRUE(data.Write("images/bar.png", EncodeArgbPng(4, 2, Solid(4, 2, 0xFF996633))));
        WriteCaustic(256, 256);
        ASSERT_TRUE(data.Write("images/puff.png", EncodeArgbPng(2, 2, Solid(2, 2, 0xFFEEEEEE))));
        ASSERT_TRUE(data.Write("fonts/tiko.txt", "SetDefaultPointSize 12; CreateLayer main;"));
        ASSERT_TRUE(data.Write("fonts/other.txt", "SetDefaultPointSize 9; CreateLayer main;"));
        ASSERT_TRUE(data.Write("sounds/beep.wav", BuildWavMs(20)));
        ASSERT_TRUE(data.Write(kStringsFile, "[LOADING]\nLoading...\n[CLICK_TO_START]\nClick to start\n"));
        ASSERT_TRUE(data.Write("properties/default.xml",
                               "<Properties><String id=\"Loaded\">default</String></Properties>"));
        ASSERT_TRUE(data.Write(kTrailFile, "<MaxPoints>20</MaxPoints>"));
        for (const ParticleFileEntry& particle : gParticleFileTable)
            ASSERT_TRUE(data.Write(particle.mFileName, "<Emitter><Name>Only</Name></Emitter>"));
        for (ReanimType type : {ReanimType(0), ReanimType(1)})
            ASSERT_TRUE(data.Write(gReanimFileTable[type].mFileName, "<fps>12</fps>"));
        // The charred zombie loads with every zombie kind the player has met.
        ASSERT_TRUE(data.Write(gReanimFileTable[36].mFileName, "<fps>12</fps>"));
        for (ReanimType type : kPreloadTypes)
            ASSERT_TRUE(data.Write(gReanimFileTable[type].mFileName, "<fps>12</fps>"));
        // The plants the player may use, with the sleep and fire animations of their preloads.
        for (const PlantDefinition& plant : gPlantDefs)
            ASSERT_TRUE(data.Write(gReanimFileTable[plant.mReanimType].mFileName, "<fps>12</fps>"));
        for (int type : {34, 70, 92})
            ASSERT_TRUE(data.Write(gReanimFileTable[type].mFileName, "<fps>12</fps>"));
        ASSERT_TRUE(data.Write(kPuffFile, std::string("<fps>12</fps><track><name>puff</name><t><i>") + kPuffImageId +
                                              "</i></t></track>"));
        ASSERT_TRUE(data.Write("sounds/mainmusic.mo3", "module bytes"));
        ASSERT_TRUE(data.Write("sounds/ZombiesOnYourZiro.ogg", "ogg bytes"));
    }

    void ClearSaves()
    {
        std::filesystem::remove_all(saves.Path());
        std::filesystem::create_directories(saves.Path());
    }

    void WriteCaustic(int width, int height)
    {
        ASSERT_TRUE(data.Write("images/caustic.png", EncodeArgbPng(width, height, CausticPixels(width, height))));
    }

    // A new run of the program on the folder, up to the end of Init.
    void StartRun()
    {
        app = std::make_unique<LoadingApp>();
        Attach(*app);
        app->resourceFolderArg = data.Path();
        app->registryKey = "YarvLoadingTest";
        app->Init();
        ASSERT_FALSE(app->shutdownFlag);
        ASSERT_NE(app->music, nullptr);
    }

    void LoadToTheEnd()
    {
        app->StartLoadingThread();
        ASSERT_TRUE(WaitFor([this] { return app->loadingThreadDone.load(); }));
    }

    Tavo::ResourceManager::ImageRes& ImageRecord(const std::string& id)
    {
        return static_cast<Tavo::ResourceManager::ImageRes&>(*app->resourceManager->imageMap.at(id));
    }

    // Draws the title once and updates it past the logos, so that its load bar runs from the next
    // update on.
    void TitleToLoadBar()
    {
        Tavo::Graphics g;
        app->mTitleScreen->Draw(&g);
        for (int i = 0; i < 301; ++i)
            app->mTitleScreen->Update();
        ASSERT_EQ(app->mTitleScreen->mTitleState, TITLESTATE_SCREEN);
    }

    const SoundEffectParamsTable* savedParams = g_soundEffectParams.load();
    Tavo::ResourceGroupHook savedHook = Tavo::gResourceGroupHook;
    GLRecorder gl;
    TempFolder data;
    std::unique_ptr<LoadingApp> app;
};

// Done reaches the total on a cold cache and on the warm cache the first run left, with and
// without a player; nothing reports a miscount and everything the thread makes is there.
TEST_F(YarvLoadingTest, FullFolder_DoneReachesTheTotalWithColdAndWarmCache)
{
    WriteFullFolder();
    struct Case
    {
        const char* name;
        bool withPlayer;
        int32_t preloadUnits;
    };
    for (const Case c : {Case{"no player", false, kPreloadsWithoutPlayer}, Case{"level 1", true, kPreloadsAtLevelOne}})
    {
        // Each case starts without a compiled cache.
        ClearSaves();
        for (const bool warm : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.name << (warm ? ", warm cache" : ", cold cache"));
            LogCapture log;
            StartRun();
            if (c.withPlayer)
                app->mProfile = app->mProfileMgr->AddProfile("Ann");
            // The warm cache brought the puff's image in with its animation at Init.
            EXPECT_EQ(Tavo::ResourceManager::IsRecordLoaded(ImageRecord(kPuffImageId)), warm);
            EXPECT_EQ(IsReanimDefinitionLoaded(kPuffType), warm);

            LoadToTheEnd();
            EXPECT_FALSE(app->LoadingFailed());
            EXPECT_TRUE(presenter->Boxes().empty());
            const int32_t groups = 2 * kImageWeight + 2 * kFontWeight + kSoundWeight;
            EXPECT_EQ(app->loadingTasksTotal.load(), groups + kAllParticles + c.preloadUnits + kSongs);
            EXPECT_EQ(app->loadingTasksDone.load(), app->loadingTasksTotal.load());
            EXPECT_FALSE(log.Contains("num preload tasks"));
            EXPECT_FALSE(log.Contains("music failed to load"));

            Tavo::ResourceManager& manager = *app->resourceManager;
            EXPECT_EQ(app->defaultFont.load(), manager.GetFontOrThrow("FONT_TIKO129"));
            for (const char* group : {"LoaderBar", "LoadingImages", "LoadingFonts", "LoadingSounds"})
                EXPECT_TRUE(manager.IsGroupLoaded(group)) << group;
            EXPECT_EQ(app->GetString("Loaded", ""), "default");
            EXPECT_TRUE(app->mTitleScreen->mLoaderScreenIsLoaded);
            for (ReanimType type : kPreloadTypes)
                EXPECT_TRUE(IsReanimDefinitionLoaded(type)) << type;
            EXPECT_EQ(g_particleDefinitions[NUM_PARTICLES - 1].mEmitterDefs.mCount, 1);
            EXPECT_EQ(g_trailDefinitions[TRAIL_ICE].mMaxPoints, 20);
            EXPECT_EQ(g_soundEffectParams.load(), &gSoundEffectParamsTable);
            EXPECT_EQ(app->music->songs.count(MUSIC_SONG_DRUMS), 1u);
            EXPECT_EQ(app->music->songs.count(MUSIC_SONG_CREDITS), 1u);
            EXPECT_FALSE(app->mMusicPlayer->mMusicDisabled);
            ASSERT_NE(app->mPoolEffect, nullptr);
            EXPECT_EQ(app->mPoolEffect->mCausticGrayscale[300], uint8_t(CausticPixel(300)));
            app.reset();
        }
    }
}

TEST_F(YarvLoadingTest, PoolEffect_KeepsTheCausticBytesAndAWhiteRepeatingTexture)
{
    WriteFullFolder();
    StartRun();
    LoadToTheEnd();
    ASSERT_NE(app->mPoolEffect, nullptr);
    const PoolEffect& pool = *app->mPoolEffect;
    EXPECT_EQ(pool.mApp, app.get());
    EXPECT_EQ(pool.mPoolCounter, 0);
    for (int k : {0, 1, 255, 256, 40000, 65535})
        EXPECT_EQ(pool.mCausticGrayscale[size_t(k)], uint8_t(CausticPixel(k) & 0xFF)) << k;
    Tavo::MemoryImage& image = *pool.mCausticImage;
    ASSERT_EQ(image.GetWidth(), 128);
    ASSERT_EQ(image.GetHeight(), 64);
    const uint32_t* bits = image.GetBits();
    EXPECT_TRUE(std::all_of(bits, bits + 128 * 64, [](uint32_t pixel) { return pixel == 0xFFFFFFFFu; }));
    EXPECT_EQ(bits[128 * 64], Tavo::kPixelGuardWord);
    EXPECT_NE(image.storageFlags & Tavo::IMAGEFLAG_REPEAT, 0u);
    EXPECT_TRUE(image.hasTransparency);
    EXPECT_TRUE(image.hasPartialAlpha);
}

TEST_F(YarvLoadingTest, ImageCache_IsMadeEmptyByTheLoadingWork)
{
    WriteFullFolder();
    StartRun();
    EXPECT_EQ(app->mReanimImageCache, nullptr);
    LoadToTheEnd();
    ASSERT_NE(app->mReanimImageCache, nullptr);
    EXPECT_EQ(app->mReanimImageCache->VariantCount(), 0);
}

// Every error the loading work meets ends the run with its box and exit code 1; the title screen
// never offers the hand-over, even to a key pressed once the thread has ended.
TEST_F(YarvLoadingTest, Failures_ShowTheirBoxEndWithCodeOneAndNeverHandOver)
{
    const std::string particle = gParticleFileTable[50].mFileName;
    struct Case
    {
        const char* name;
        // Removed from the full folder; empty: none.
        std::string removedFile;
        bool smallCaustic;
        std::string box;
        bool loadBarReady;
    };
    const Case cases[] = {
        {"load bar image missing", "images/bar.png", false, "Failed to load image: images/bar", false},
        {"no string table", kStringsFile, false,
         "Error Box\n--Error--\nFailed to load string list file 'Properties/YarvStrings.txt'", false},
        // The definition loader's own box comes first: it names the file it could not read.
        {"a particle missing", particle, false, "Error Box\n--Error--\nmissing resource " + particle, true},
        {"trail missing", kTrailFile, false, "Error Box\n--Error--\nmissing resource particles/IceTrail.trail", true},
        {"caustic 16 x 16", "", true, "IMAGE_POOL_CAUSTIC_EFFECT is missing or smaller than 256 x 256", true},
        {"default font missing", "fonts/tiko.txt", false, "Failed to load font: fonts/tiko.txt", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFullFolder();
        if (!c.removedFile.empty())
        {
            ASSERT_TRUE(std::filesystem::remove(data.Join(c.removedFile)));
        }
        if (c.smallCaustic)
            WriteCaustic(16, 16);
        LogCapture log;
        StartRun();
        LoadToTheEnd();
        EXPECT_TRUE(app->LoadingFailed());
        EXPECT_EQ(app->mTitleScreen->mLoaderScreenIsLoaded.load(), c.loadBarReady);

        TitleToLoadBar();
        for (int i = 0; i < 2000; ++i)
            app->DoUpdateFrames();
        EXPECT_TRUE(app->loadingCompleted);
        EXPECT_FALSE(app->mTitleScreen->mLoadingThreadComplete);
        app->mTitleScreen->KeyDown(' ');
        app->LoadingCompleted();
        EXPECT_NE(app->mTitleScreen, nullptr);

        // The main loop's next step takes the error over.
        app->Start();
        EXPECT_EQ(app->GetExitCode(), 1);
        const std::vector<std::string> boxes = presenter->Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(c.box), std::string::npos) << boxes[0];
        EXPECT_TRUE(boxes[0].starts_with("FATAL ERROR|")) << boxes[0];
        app.reset();
        std::filesystem::remove_all(data.Path());
        std::filesystem::create_directories(data.Path());
        ClearSaves();
    }
}

TEST_F(YarvLoadingTest, ASongThatDoesNotLoadDisablesMusicAndTheLoadingGoesOn)
{
    WriteFullFolder();
    LogCapture log;
    StartRun();
    app->music->refuseLoads = true;
    LoadToTheEnd();
    EXPECT_FALSE(app->LoadingFailed());
    EXPECT_TRUE(app->mMusicPlayer->mMusicDisabled);
    EXPECT_EQ(app->music->CountCalls("LoadMusicFromMemory(2, 12 bytes, mo3)"), 1u);
    EXPECT_EQ(app->music->CountCalls("LoadMusicFromMemory(4, 9 bytes, ogg)"), 1u);
    std::vector<std::string> failures;
    for (const std::string& line : log.Texts())
        if (line == "music failed to load")
            failures.push_back(line);
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_EQ(app->loadingTasksDone.load(), app->loadingTasksTotal.load());
    EXPECT_TRUE(presenter->Boxes().empty());
}

// A close while the thread works: the thread returns at its next test, the run ends with exit code
// 0, no box, and nothing after that point is loaded.
TEST_F(YarvLoadingTest, ClosedMidLoad_EndsWithCodeZeroAndLoadsNothingMore)
{
    WriteFullFolder();
    Tavo::gResourceGroupHook = HoldLoaderBarUntilStopped;
    StartRun();
    app->StartLoadingThread();
    ASSERT_TRUE(WaitFor([] { return gHeldInLoaderBar.load(); }));
    SDL_Event quit{};
    quit.type = SDL_EVENT_QUIT;
    ASSERT_TRUE(SDL_PushEvent(&quit));
    app->Start();
    app->Shutdown();
    EXPECT_FALSE(app->loadingThread.joinable());
    EXPECT_TRUE(app->loadingThreadDone);
    EXPECT_EQ(app->GetExitCode(), 0);
    EXPECT_TRUE(presenter->Boxes().empty());
    EXPECT_FALSE(app->LoadingFailed());
    EXPECT_FALSE(app->resourceManager->IsGroupLoaded("LoadingImages"));
    EXPECT_EQ(g_particleDefinitions[0].mEmitterDefs.mCount, 0);
    EXPECT_EQ(app->mPoolEffect, nullptr);
    EXPECT_FALSE(IsReanimDefinitionLoaded(kPuffType));
}

TEST_F(YarvLoadingTest, PreloadReanimations_StopsBeforeEachPreloadOnceStopped)
{
    WriteFullFolder();
    LogCapture log;
    StartRun();
    app->mCloseRequested = true;
    const int32_t before = app->loadingTasksDone;
    app->PreloadReanimations();
    for (ReanimType type : kPreloadTypes)
        EXPECT_FALSE(IsReanimDefinitionLoaded(type)) << type;
    EXPECT_EQ(app->loadingTasksDone.load(), before);
    EXPECT_FALSE(log.Contains("num preload tasks"));
    app->mCloseRequested = false;
}

// The preloads follow the current player: the ten fixed tasks, one per seed type the player may use
// and one per zombie type met so far (on level 1 the plain and the flag zombie).
TEST(YarvPreloadCount, CountsTheFixedTasksAndTheSeedTypesThePlayerMayUse)
{
    struct Case
    {
        const char* name;
        bool withPlayer;
        int32_t level;
        bool boughtUpgrade;
        int32_t units;
        int32_t finished = 0;
    };
    const Case cases[] = {
        {"no player", false, 1, false, 680},
        {"level 1", true, 1, false, 884},
        {"level 1 with an upgrade bought", true, 1, true, 952},
        {"level 2", true, 2, false, 952},
        // Every seed type the player may use and every zombie type but the five that load on their
        // own.
        {"adventure finished", true, 1, false, -1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        YarvApp app;
        if (c.withPlayer)
        {
            app.mProfile = app.mProfileMgr->AddProfile("Ann");
            app.mProfile->mLevel = c.level;
            app.mProfile->mPurchases[0] = c.boughtUpgrade ? 1 : 0;
            app.mProfile->FinishedAdventure() = c.finished;
        }
        int32_t units = c.units;
        if (units < 0)
        {
            int32_t seeds = 0;
            for (int32_t type = 0; type < kNumSeedTypes; ++type)
                seeds += app.HasSeedType(type) ? 1 : 0;
            units = (10 + seeds + 28) * 68;
        }
        EXPECT_EQ(app.CountPreloadTasks(), units);
    }
}

TEST_F(YarvLoadingTest, Init_AddsTheTitleScreenWithFocusAndMakesTheMusicPlayer)
{
    for (const bool partner : {false, true})
    {
        SCOPED_TRACE(partner ? "partner logo" : "no partner logo");
        WriteFullFolder();
        if (partner)
        {
            ASSERT_TRUE(data.Write("properties/partner.xml",
                                   "<Properties><Boolean id=\"DisplayPartnerLogo\">true</Boolean></Properties>"));
        }
        StartRun();
        TitleScreen* title = app->mTitleScreen.get();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->mDisplayPartnerLogo, partner);
        EXPECT_EQ(title->widgetManager, app->widgetManager.get());
        EXPECT_EQ(app->widgetManager->focusWidget, title);
        EXPECT_EQ(title->width, 800);
        EXPECT_EQ(title->height, 600);
        ASSERT_NE(app->mMusicPlayer, nullptr);
        EXPECT_EQ(app->mMusicPlayer->mMusicInterface, app->music);
        // Nothing before the first draw: no music and no loading thread.
        app->mTitleScreen->Update();
        EXPECT_FALSE(app->loadingThreadStarted);
        EXPECT_EQ(app->music->CountCalls("PlayMusic"), 0u);
        app.reset();
    }
}

// Each update steps the fade-out and then the layers: a fade of two updates halves the main song's
// volume and then stops the tune.
TEST_F(YarvLoadingTest, UpdateFrames_StepsTheMusicFadeOut)
{
    WriteFullFolder();
    StartRun();
    app->music->AddSong(MUSIC_SONG_MAIN, "mo3");
    app->mMusicPlayer->StartTune(MUSIC_TUNE_TITLE_AND_MENU, 152);
    app->mMusicPlayer->mFadeCounter = 2;
    app->mMusicPlayer->mFadeLength = 2;
    app->UpdateFrames();
    EXPECT_DOUBLE_EQ(app->music->songs[MUSIC_SONG_MAIN].volume, 0.5);
    EXPECT_EQ(app->mMusicPlayer->mCurTune, MUSIC_TUNE_TITLE_AND_MENU);
    app->UpdateFrames();
    EXPECT_EQ(app->mMusicPlayer->mCurTune, MUSIC_TUNE_NONE);
    EXPECT_EQ(app->music->songs[MUSIC_SONG_MAIN].state, RecordingMusicInterface::State::kStopped);
}

// The title starts the music and the thread after its first draw; once loading is done and the bar
// is full a key hands over, once: the title leaves, its pop-ups die and its picture is released.
TEST_F(YarvLoadingTest, TitleHandsOverOnceAfterLoading)
{
    WriteFullFolder();
    StartRun();
    Tavo::Graphics g;
    app->mTitleScreen->Draw(&g);
    app->mTitleScreen->Update();
    EXPECT_TRUE(app->loadingThreadStarted);
    EXPECT_EQ(app->music->CountCalls("PlayMusic(1, 152"), 1u);
    ASSERT_TRUE(WaitFor([this] { return app->loadingThreadDone.load(); }));

    // Each update of the application updates the title; the first also hands the end of loading
    // to the main thread, which the title watches.
    TitleScreen* title = app->mTitleScreen.get();
    for (int i = 0; i < 5000 && title->mStartButton->label != "Click to start"; ++i)
        app->DoUpdateFrames();
    ASSERT_EQ(title->mStartButton->label, "Click to start");
    EXPECT_TRUE(title->mLoadingThreadComplete);
    Tavo::IdPool<Reanimation>& pool = *app->mEffectSystem->mReanimationHolder;
    EXPECT_EQ(pool.LiveCount(), 5u);
    std::vector<uint32_t> popUps;
    for (const Reanimation& popUp : pool)
        popUps.push_back(pool.IdOf(&popUp));

    Tavo::MemoryImage* picture = ImageRecord("IMAGE_TITLESCREEN").image.GetImage();
    ASSERT_NE(picture, nullptr);
    IMAGE_TITLESCREEN = picture;
    gResourceGlobalsChanged = 0;
    title->KeyDown(' ');
    EXPECT_EQ(app->mTitleScreen, nullptr);
    EXPECT_EQ(title->widgetManager, nullptr);
    ASSERT_NE(app->mGameSelector, nullptr);
    EXPECT_EQ(app->mGameScene.load(), SCENE_MENU);
    EXPECT_EQ(app->widgetManager->focusWidget, app->mGameSelector);
    // The menu has animations of its own by now; the pop-ups are dead.
    for (uint32_t id : popUps)
    {
        const Reanimation* popUp = pool.Find(id);
        EXPECT_TRUE(popUp == nullptr || popUp->mDead) << id;
    }
    EXPECT_FALSE(Tavo::ResourceManager::IsRecordLoaded(ImageRecord("IMAGE_TITLESCREEN")));
    EXPECT_EQ(IMAGE_TITLESCREEN, nullptr);
    EXPECT_EQ(gResourceGlobalsChanged.load(), 1);

    // A second hand-over (the link and the key in one step) changes nothing.
    gResourceGlobalsChanged = 0;
    GameSelector* menu = app->mGameSelector;
    app->LoadingCompleted();
    EXPECT_EQ(gResourceGlobalsChanged.load(), 0);
    EXPECT_EQ(app->mGameSelector, menu);
    app->ProcessSafeDeleteList();
}


// A player who finished the adventure and is back at level 40 earns the menu's achievements when
// the menu is made, on the main thread, at the hand-over the player asks for: not when the loading
// thread ends, nor when the main thread takes note of that end, however many updates follow.
TEST_F(YarvLoadingTest, AFinishedPlayerEarnsTheMenusAchievementsAtTheHandOver)
{
    WriteFullFolder();
    StartRun();
    Tavo::Graphics g;
    app->mTitleScreen->Draw(&g);
    app->mTitleScreen->Update();
    ASSERT_TRUE(WaitFor([this] { return app->loadingThreadDone.load(); }));
    // Chosen once the thread has ended: the small data folder has no animations for the zombies a
    // finished player's start would preload.
    PlayerProfile* player = app->mProfileMgr->AddProfile("Ann");
    ASSERT_NE(player, nullptr);
    player->mLevel = 40;
    player->FinishedAdventure() = 1;
    app->mProfile = player;
    const auto earned = [player] {
        return std::vector<bool>{player->mAchievements[ACHIEVEMENT_HOME_SECURITY],
                                 player->mAchievements[ACHIEVEMENT_ZOMBOLOGIST]};
    };

    TitleScreen* title = app->mTitleScreen.get();
    for (int i = 0; i < 5000 && title->mStartButton->label != "Click to start"; ++i)
        app->DoUpdateFrames();
    ASSERT_TRUE(title->mLoadingThreadComplete);
    EXPECT_EQ(earned(), std::vector<bool>({false, false}));
    for (int i = 0; i < 500; ++i)
        app->DoUpdateFrames();
    EXPECT_EQ(app->mGameSelector, nullptr);
    EXPECT_EQ(earned(), std::vector<bool>({false, false}));

    title->KeyDown(' ');
    ASSERT_NE(app->mGameSelector, nullptr);
    EXPECT_EQ(earned(), std::vector<bool>({true, true}));
    app->ProcessSafeDeleteList();
}

} // namespace
