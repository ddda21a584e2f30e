#include <exception>
#include <string>
#include <mutex>
#include <vector>

#include <fmt/format.h>

#include "effects/definitions/error_box.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/definitions/reanim_definitions.h"
#include "effects/text/text_table.h"
#include "framework/app/loading_thread_stop.h"
#include "framework/graphics/memory_image.h"
#include "framework/resources/resource_manager.h"
#include "framework/util/log.h"
#include "game/services/music_player.h"
#include "game/services/sound_effects.h"
#include "game/app/yarv_app.h"
#include "game/board/zen_garden.h"
#include "game/board/pool_effect.h"
#include "game/data/resource_globals.h"
#include "game/data/resource_table.h"
#include "game/data/zombie_definitions.h"
#include "game/screens/title_screen.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"

namespace
{
// Progress units: per resource of each loading group, per song, per particle definition and per
// preload task.
constexpr int32_t kImageWeight = 9;
constexpr int32_t kFontWeight = 54;
constexpr int32_t kSoundWeight = 54;
constexpr int32_t kSongWeight = 3500;
constexpr int32_t kParticleWeight = 6;
constexpr int32_t kPreloadWeight = 68;
// Without a current player only the fixed preloads run: ten tasks.
constexpr int32_t kFixedPreloadTasks = 10;
constexpr int32_t kPreloadUnitsWithoutPlayer = kFixedPreloadTasks * kPreloadWeight;
// Added at once between the fixed preloads; with the marked steps the fixed preloads add 680.
constexpr int32_t kPreloadBulkUnits = 340;
constexpr int32_t kNumSeedTypes = 53;

constexpr const char* kLoaderBarGroup = "LoaderBar";
constexpr const char* kImagesGroup = "LoadingImages";
constexpr const char* kFontsGroup = "LoadingFonts";
constexpr const char* kSoundsGroup = "LoadingSounds";
constexpr const char* kStringsFile = "Properties/YarvStrings.txt";
constexpr const char* kEditorTermsFile = "Properties/MorbexTOS.txt";
constexpr const char* kPropertiesFiles[] = {"properties/default.xml", "properties/Layout.xml",
                                            "properties/gorvane.xml"};
constexpr const char* kDefaultFontId = "FONT_TIKO129";
constexpr const char* kCausticImageId = "IMAGE_POOL_CAUSTIC_EFFECT";
constexpr const char* kTitleScreenImageId = "IMAGE_TITLESCREEN";

struct SongRow
{
    int32_t songId;
    const char* fileName;
};
constexpr SongRow kLoadingSongs[] = {{MUSIC_SONG_DRUMS, "sounds/mainmusic.mo3"},
                                     {MUSIC_SONG_CREDITS, "sounds/ZombiesOnYourZiro.ogg"}};

// The animations every player needs at once (the menu, the first level's banners, the plain
// zombie); only the marked ones add progress of their own, the rest come with the bulk step.
struct FixedPreload
{
    ReanimType type;
    bool addsProgress;
};
constexpr FixedPreload kPreloadsBeforeBulk[] = {
    {ReanimType(69), false},  // Puff
    {ReanimType(96), false},  // ZiroMoweredZombie
    {ReanimType(9), true},    // StartReadySetPlant
    {ReanimType(3), false},   // FinalWave
    {ReanimType(22), false},  // Sun
    {ReanimType(98), true},   // TextFadeOn
    {ReanimType(21), true},   // Zombie
    {ReanimType(30), true},   // Zombie_paper
    {ReanimType(103), false}, // SelectorScreen
};
constexpr FixedPreload kPreloadAfterBulk = {ReanimType(112), true}; // Zombie_hand

int32_t CountGroupRecords(const Tavo::ResourceManager& manager, const std::string& groupName)
{
    std::lock_guard guard(manager.recordLock);
    const auto group = manager.groupMap.find(groupName);
    if (group == manager.groupMap.end())
        return 0;
    int32_t count = 0;
    for (const Tavo::ResourceManager::BaseRes* record : group->second)
        if (!record->programMade)
            ++count;
    return count;
}

// The loaded picture of an image record; null when there is none or it is not loaded.
Tavo::MemoryImage* FindLoadedImage(Tavo::ResourceManager& manager, const std::string& id)
{
    std::lock_guard guard(manager.recordLock);
    const auto record = manager.imageMap.find(id);
    if (record == manager.imageMap.end())
        return nullptr;
    return static_cast<Tavo::ResourceManager::ImageRes&>(*record->second).image.GetImage();
}
} // namespace

bool YarvApp::IsLoadingStopRequested() const
{
    return shutdownRequest || shutdownFlag || mCloseRequested;
}

void YarvApp::StartLoadingThread()
{
    mLoadingPlayerUsedCheats = mProfile != nullptr && mProfile->mHasUsedCheatKeys != 0;
    TavoApp::StartLoadingThread();
}

void YarvApp::LoadingThreadProc()
{
    // Every way this work can fail reaches the main thread as one fatal error, raised before the
    // framework sets the loaded flag: the title screen then never offers the hand-over and the main
    // thread shows the box and ends the program with exit code 1.
    try
    {
        LoadingThreadWork();
    }
    catch (const Tavo::LoadingThreadStop&)
    {
        // Raised by the error box or the missing-data report, which handed the error over.
        mLoadingFailed = true;
        throw;
    }
    catch (const std::exception& error)
    {
        mLoadingFailed = true;
        RaiseFatalError(error.what());
    }
    catch (...)
    {
        mLoadingFailed = true;
        RaiseFatalError("Unknown error while loading");
    }
}

void YarvApp::LoadingThreadWork()
{
    Tavo::ResourceManager* manager = resourceManager.get();
    if (!LoadResourceGroupTimed(manager, kLoaderBarGroup))
        return;

    if (!LoadStringTable(kStringsFile))
        ThrowErrorBox("Error", fmt::format("Failed to load string list file '{}'", kStringsFile));
    // The avatar editor's terms are optional.
    LoadStringTable(kEditorTermsFile);
    for (const char* fileName : kPropertiesFiles)
        LoadProperties(fileName);

    if (mTitleScreen)
        mTitleScreen->mLoaderScreenIsLoaded.exchange(true);

    loadingTasksTotal += CountGroupRecords(*manager, kFontsGroup) * kFontWeight;
    loadingTasksTotal += CountGroupRecords(*manager, kImagesGroup) * kImageWeight;
    loadingTasksTotal += CountGroupRecords(*manager, kSoundsGroup) * kSoundWeight;
    loadingTasksTotal += NUM_PARTICLES * kParticleWeight;
    loadingTasksTotal += CountPreloadTasks();
    loadingTasksTotal += static_cast<int32_t>(std::size(kLoadingSongs)) * kSongWeight;

    const uint32_t resourcesStart = clock->GetTicks();
    LoadGroupWithProgress(kImagesGroup, kImageWeight);
    LoadGroupWithProgress(kFontsGroup, kFontWeight);
    if (IsLoadingStopRequested())
        return;

    // Through the manager rather than the global: the font is there whether or not the group's
    // globals are assigned by a hook.
    defaultFont.exchange(manager->GetFontOrThrow(kDefaultFontId));
    LogFormatted("loading '{}' {} ms", "resources", clock->GetTicks() - resourcesStart);

    LoadSongs();

    const uint32_t stuffStart = clock->GetTicks();
    MakePoolEffect();
    // Made before the main thread can reach the garden: the loaded flag publishes it.
    mZenGarden = std::make_unique<ZenGarden>(mBoardHost);
    mReanimImageCache = std::make_unique<ReanimImageCache>();
    InstallSoundEffectParams();
    LogFormatted("loading '{}' {} ms", "stuff", clock->GetTicks() - stuffStart);

    LoadTrailAndParticles();
    if (IsLoadingStopRequested())
        return;
    PreloadReanimations();
    if (!IsLoadingStopRequested())
        LoadGroupWithProgress(kSoundsGroup, kSoundWeight);
}

void YarvApp::LoadSongs()
{
    for (const SongRow& song : kLoadingSongs)
    {
        if (!mMusicPlayer->LoadSong(song.songId, song.fileName))
        {
            EmitLogLine(0, "music failed to load");
            mMusicPlayer->mMusicDisabled = true;
        }
        loadingTasksDone += kSongWeight;
    }
}

void YarvApp::MakePoolEffect()
{
    mPoolEffect = ::MakePoolEffect(this, FindLoadedImage(*resourceManager, kCausticImageId));
    if (mPoolEffect)
        return;
    // The pool's drawing reads the whole 256 x 256 map: without it the data set is broken.
    resourceManager->Fail(fmt::format("Image {} is missing or smaller than 256 x 256", kCausticImageId));
    ResourceErrorExit(true);
}

void YarvApp::LoadTrailAndParticles()
{
    const uint32_t trailStart = clock->GetTicks();
    const char* trailFile = gTrailFileTable[TRAIL_ICE].mFileName;
    if (!LoadTrailDefinition(g_trailDefinitions[TRAIL_ICE], trailFile))
        ThrowErrorBox("Error", fmt::format("Failed to load trail '{}'", trailFile));
    LogFormatted("loading '{}' {} ms", "trail", clock->GetTicks() - trailStart);

    for (int32_t type = 0; type < NUM_PARTICLES; ++type)
    {
        if (IsLoadingStopRequested())
            return;
        const char* fileName = gParticleFileTable[type].mFileName;
        if (!LoadParticleDefinition(g_particleDefinitions[type], fileName))
            ThrowErrorBox("Error", fmt::format("Failed to load particle '{}'", fileName));
        loadingTasksDone += kParticleWeight;
    }
}

void YarvApp::LoadGroupWithProgress(const std::string& groupName, int32_t weightPerResource)
{
    Tavo::ResourceManager* manager = resourceManager.get();
    manager->BeginGroupLoad(groupName);
    while (!IsLoadingStopRequested())
    {
        // A definition loaded on the main thread may load a record of this group meanwhile.
        std::lock_guard guard(manager->recordLock);
        Tavo::ResourceManager::BaseRes* record = manager->CurrentRecord();
        if (record == nullptr)
            break;
        if (record->programMade)
        {
            ++manager->cursor;
            continue;
        }
        // Counted in the total like any other record of the group (an animation's image that Init
        // already resolved from a warm cache): without its weight the bar would never fill.
        if (Tavo::ResourceManager::IsRecordLoaded(*record))
        {
            ++manager->cursor;
            loadingTasksDone += weightPerResource;
            continue;
        }
        if (!Tavo::LoadNextGroupResource(manager))
            break;
        loadingTasksDone += weightPerResource;
    }

    // A group cut short by a stop is incomplete, not broken: the stop request is raised a moment
    // before the shut-down flag, and checking the globals in between would report a close as an
    // error.
    if (IsLoadingStopRequested())
        return;
    if (manager->HadError() ||
        (Tavo::gResourceGroupHook != nullptr && !Tavo::gResourceGroupHook(manager, groupName.c_str())))
    {
        // On the loading thread this hands the report to the main thread and ends the loading work
        // here. The stop request is not raised as well: the main thread would shut down on it
        // before showing the box.
        ResourceErrorExit(true);
        return;
    }
    std::lock_guard guard(manager->recordLock);
    manager->loadedGroups.insert(groupName);
}

std::vector<int32_t> YarvApp::PreloadSeedTypes() const
{
    std::vector<int32_t> types;
    if (!mProfile)
        return types;
    for (int32_t type = 0; type < kNumSeedTypes; ++type)
        if (HasSeedType(type))
            types.push_back(type);
    return types;
}

std::vector<int32_t> YarvApp::PreloadZombieTypes() const
{
    std::vector<int32_t> types;
    if (!mProfile)
        return types;
    const bool finished = mProfile->HasFinishedAdventure();
    for (const ZombieDefinition& definition : gZombieDefs)
    {
        const int32_t type = definition.mZombieType;
        // Kinds that load their own animations when they first appear.
        if (type == ZOMBONI || type == DIGGER_ZOMBIE || type == CATAPULT_ZOMBIE || type == GARGANTUAR || type == BOSS)
            continue;
        if (finished || definition.mStartingLevel <= mProfile->mLevel)
            types.push_back(type);
    }
    return types;
}

int32_t YarvApp::CountPreloadTasks() const
{
    if (!mProfile)
        return kPreloadUnitsWithoutPlayer;
    const auto tasks = kFixedPreloadTasks + PreloadSeedTypes().size() + PreloadZombieTypes().size();
    return static_cast<int32_t>(tasks) * kPreloadWeight;
}

void YarvApp::PreloadReanimations()
{
    const int32_t target = loadingTasksDone + CountPreloadTasks();
    const auto preload = [this](const FixedPreload& step) {
        // A stopped load skips the rest: the definitions load on first use if the run goes on.
        if (IsLoadingStopRequested())
            return false;
        EnsureReanimDefinitionLoaded(step.type, true);
        if (step.addsProgress)
            loadingTasksDone += kPreloadWeight;
        return true;
    };
    for (const FixedPreload& step : kPreloadsBeforeBulk)
        if (!preload(step))
            return;
    loadingTasksDone += kPreloadBulkUnits;
    if (!preload(kPreloadAfterBulk))
        return;

    if (mProfile)
    {
        const auto preloadWithProgress = [this, target]() {
            if (IsLoadingStopRequested())
                return false;
            if (loadingTasksDone < target)
                loadingTasksDone += kPreloadWeight;
            return true;
        };
        for (int32_t seedType : PreloadSeedTypes())
        {
            Plant::PreloadPlantResources(seedType);
            if (!preloadWithProgress())
                return;
        }
        for (int32_t zombieType : PreloadZombieTypes())
        {
            Zombie::PreloadZombieResources(zombieType);
            if (!preloadWithProgress())
                return;
        }
    }

    if (loadingTasksDone != target)
    {
        EmitLogLine(0, "num preload tasks wasn't calculated correctly");
        loadingTasksDone = target;
    }
}

void YarvApp::ShowTitleScreen()
{
    mTitleScreen = std::make_unique<TitleScreen>(&mTitleHost, GetBoolean("DisplayPartnerLogo", false));
    mTitleScreen->Resize(0, 0, width, height);
    widgetManager->AddWidget(mTitleScreen.get());
    widgetManager->SetFocus(mTitleScreen.get());
}

void YarvApp::LoadingCompleted()
{
    if (mLoadingHandedOver || mLoadingFailed || !loadingThreadDone)
        return;
    mLoadingHandedOver = true;

    mTitleHost.KillPopUps();
    if (mTitleScreen)
    {
        widgetManager->RemoveWidget(mTitleScreen.get());
        SafeDeleteWidget(mTitleScreen.release());
    }
    // The title picture is shown nowhere else: its memory goes back now.
    const auto title = resourceManager->imageMap.find(kTitleScreenImageId);
    if (title != resourceManager->imageMap.end())
    {
        title->second->ReleaseLoaded();
        IMAGE_TITLESCREEN = nullptr;
        gResourceGlobalsChanged = 1;
    }
    ShowGameSelector();
}
