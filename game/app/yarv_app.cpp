#include "game/app/yarv_app.h"
#include "game/app/yarv_credit_screens.h"
#include "game/board/zen_garden.h"

#include <cstring>
#include <ctime>

#include <fmt/format.h>

#include "effects/core/block_pool.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/definitions/compiled_definition.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/definitions/reanim_definitions.h"
#include "effects/draw/filtered_images.h"
#include "framework/app/app_services.h"
#include "framework/app/regemu.h"
#include "framework/audio/sound_manager.h"
#include "framework/graphics/raster/triangle_raster.h"
#include "framework/graphics/screen_size.h"
#include "framework/resources/resource_manager.h"
#include "framework/util/log.h"
#include "framework/util/paths.h"
#include "framework/widgets/input_codes.h"
#include "game/app/kerm_resource_manager.h"
#include "game/services/music_player.h"
#include "game/app/yarv_saved_game_loader.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/board/pool_effect.h"
#include "game/modes/player_progress.h"
#include "game/screens/game_selector.h"
#include "game/screens/title_screen.h"

YarvApp* gYarvApp = nullptr;
bool gSlowMo = false;
bool gFastMo = false;
int32_t gSlowMoCounter = 0;

namespace
{
constexpr const char* kTitle = "Gorvane";
// Board updates between two state hashes logged while a recording is made or played.
constexpr int32_t kDemoHashInterval = 1000;
constexpr const char* kVersion = "0.3.0";
constexpr unsigned int kBuildNumber = 953;
constexpr const char* kCommitDate = "2026-11-21";
constexpr double kMusicVolume = 0.85;
constexpr double kSfxVolume = 0.5525;
constexpr const char* kCurUserSetting = "CurUser";
constexpr int32_t kMaxCurUserBytes = 1023;
constexpr const char* kResourceManifest = "properties/resources.xml";
constexpr const char* kPlayerFolder = "userdata";

constexpr int kSlowMoCalls = 4;
constexpr int kFastMoUpdates = 20;

// The fixed key sequence: the arrow keys (their key codes), then two letters.
using Tavo::kKeyLeft;
using Tavo::kKeyUp;
using Tavo::kKeyRight;
using Tavo::kKeyDown;
constexpr int32_t kArrowSequence[] = {kKeyUp, kKeyUp, kKeyDown, kKeyDown, kKeyLeft, kKeyRight, kKeyLeft, kKeyRight};
constexpr const char* kSequenceLetters = "ba";
constexpr const char* kTypedPhrases[] = {"zoravivu", "plinkerva", "wobblefrog", "glimmer pox", "glomph",
                                         "sqworl",   "zibbo",     "frumple",    "tarquen"};

// The definitions the title screen draws at once, whatever the state of their caches.
constexpr ReanimType kLoadBarTypes[] = {ReanimType(0), ReanimType(1)};
} // namespace

YarvApp::YarvApp()
{
    gYarvApp = this;
    gBoardHost = &mBoardHost;
    width = Tavo::kScreenWidth;
    height = Tavo::kScreenHeight;
    musicVolume = kMusicVolume;
    sfxVolume = kSfxVolume;
    customCursors = false;
    // The title screen starts the loading thread.
    startLoadingThread = false;
    productName = Tavo::kAppId;
    title = kTitle;
    versionString = kVersion;
    buildNumber = kBuildNumber;
    commitDate = kCommitDate;
    mLevelSeed = static_cast<int32_t>(std::time(nullptr));
    BuildRasterTable();
    mProfileMgr = std::make_unique<ProfileMgr>();
    SetEffectsHost(&mEffectsHost);
    resourceManager = std::make_unique<KermResourceManager>(this);
    mSavedGameLoader = std::make_unique<YarvSavedGameLoader>(*this);
}

BoardHost& YarvApp::GetBoardHost()
{
    return mBoardHost;
}

YarvApp::~YarvApp()
{
    Cleanup();
    ForgetCreditScreens(*this);
    if (&GetEffectsHost() == &mEffectsHost)
        SetEffectsHost(nullptr);
    if (gYarvApp == this)
        gYarvApp = nullptr;
    if (gBoardHost == &mBoardHost)
        gBoardHost = nullptr;
}

void YarvApp::Init()
{
    ParseCommandLine();
    exitRequested = true;
    mSessionStart = static_cast<int64_t>(std::time(nullptr));
    mBoardResult = BOARDRESULT_NONE;
    mYetiCarryOver = false;

    // Logs the product lines, then the framework's start-up.
    TavoApp::Init();
    if (shutdownFlag)
        return;

    if (demoRecording || demoPlaying)
        mLevelSeed = static_cast<int32_t>(randomSeed);
    CreateDirectories(ResolveUserDataPath(kPlayerFolder));
    LogFormatted("session id: {}", mSessionStart);

    // On the main thread, before the loading thread exists: both end the program on missing data.
    if (!resourceManager->ParseManifestFile(kResourceManifest))
    {
        ResourceErrorExit(true);
        return;
    }
    if (!LoadResourceGroupTimed(resourceManager.get(), "Init"))
        return;

    LoadPlayerList();

    ShowTitleScreen();
    mMusicPlayer = std::make_unique<MusicPlayer>(musicInterface.get(), &mMusicHost);

    mSoundEffects = std::make_unique<SoundEffectTable>();
    // The run's seed, so that a replay picks the variations its recording played.
    mSoundEffects->mVariationRandom.Seed(randomSeed);
    mEffectSystem = std::make_unique<EffectSystem>();
    mEffectSystem->Init();

    MakeTypingChecks();

    InitReanimDefinitions();
    for (int32_t type = 0; type < NUM_REANIM_TYPES; ++type)
    {
        if (IsCompiledDefinitionCurrent(gReanimFileTable[type].mFileName))
            EnsureReanimDefinitionLoaded(ReanimType(type), true);
    }
    for (ReanimType type : kLoadBarTypes)
        EnsureReanimDefinitionLoaded(type, true);
}

bool YarvApp::Start()
{
    if (shutdownRequest)
        return false;
    return TavoApp::Start();
}

void YarvApp::Shutdown()
{
    if (!loadingThreadDone)
    {
        // The loading thread polls it and returns at its next check; Start joins it.
        shutdownRequest.exchange(true);
        TavoApp::Shutdown();
    }
    else if (!shutdownFlag)
    {
        TavoApp::Shutdown();
    }
    // Only now, with the level, the player's files and the settings written: a box may wait long
    // for a person, and an end forced meanwhile must find them on the disk. A failure in the frame
    // that quit, which had no update to show its dialog in, is told here too.
    TellSaveFailureOnTheWayOut();
}

void YarvApp::PreShutdown()
{
    if (mBoard == nullptr)
        return;
    // A result that keeps the saved game: quitting the program never deletes the level.
    mBoardResult = BOARDRESULT_QUIT_APP;
    SaveRunningLevel();
}

bool YarvApp::WriteToRegistry()
{
    bool ok = true;
    if (mPlayerListSaveOwed)
        ok = SavePlayerList();
    if (mProfile)
    {
        const std::string& name = mProfile->mName;
        ok = RegistryWrite(kCurUserSetting, kRegEmuTypeText, reinterpret_cast<const uint8_t*>(name.data()),
                           static_cast<int32_t>(name.size())) &&
             ok;
        ok = mProfile->SaveDetails() && ok;
    }
    return TavoApp::WriteToRegistry() && ok;
}

void YarvApp::HandleCmdLineParam(const std::string& name, const std::string& value)
{
    // Accepted for compatibility with old shortcuts; the cheat keys stay as they are.
    if (name == "-cheat")
        return;
    TavoApp::HandleCmdLineParam(name, value);
}

void YarvApp::ResourceErrorExit(bool exitFlag)
{
    ShowMissingDataError(exitFlag);
}

void YarvApp::UpdateFrames()
{
    // An inactive window draws nothing, so the frame-rate measurement starts again.
    if ((!windowHasFocus || minimised) && mBoard != nullptr)
        mBoard->ResetFrameRateSample();
    int updates = 1;
    if (gSlowMo)
    {
        if (++gSlowMoCounter < kSlowMoCalls)
            return;
        gSlowMoCounter = 0;
    }
    else if (gFastMo)
    {
        updates = kFastMoUpdates;
    }

    for (int i = 0; i < updates; ++i)
    {
        if (mSaveFailureOwed)
            ShowSaveFailure();
        ++mUpdateCount;
        // The records that died in the last update go back to their pools before anything runs.
        if (mBoard != nullptr)
            mBoard->RemoveDeadObjects();
        // Dead effects are freed by the main thread only once the loading thread, which allocates
        // nothing from the pools but reads the definitions they point at, has handed over.
        if (loadingCompleted && mEffectSystem)
            mEffectSystem->ProcessDeletes();
        const int32_t boardUpdates = mBoard != nullptr ? mBoard->mUpdates : 0;
        TavoApp::UpdateFrames();
        // A recording and its playback log the board's state at the same points, so that a run
        // that plays back differently shows where it parted.
        if ((demoRecording || demoPlaying) && mBoard != nullptr && mBoard->mUpdates != boardUpdates &&
            mBoard->mUpdates % kDemoHashInterval == 0)
            LogFormatted("Board state hash at board update {}: {:016x}", mBoard->mUpdates, BoardStateHash(*mBoard));
        if (mMusicPlayer)
        {
            mMusicPlayer->UpdateFadeOut();
            // The music stands still while the board is paused.
            if (mBoard == nullptr || !mBoard->mPaused)
                mMusicPlayer->Update();
        }
        if (mBoard != nullptr && mBoard->mLevelComplete)
            LevelWon();
    }
}

bool YarvApp::UpdateAppStep(bool* updated)
{
    if (updated)
        *updated = false;
    if (mCloseRequested)
    {
        Shutdown();
        return false;
    }
    return TavoApp::UpdateAppStep(updated);
}

bool YarvApp::UpdateApp()
{
    if (mCloseRequested)
    {
        Shutdown();
        return false;
    }
    return TavoApp::UpdateApp();
}

void YarvApp::CloseRequest()
{
    breakUpdateLoop = true;
    mCloseRequested.exchange(true);
}

void YarvApp::StopLoadingThread()
{
    shutdownRequest.exchange(true);
    if (loadingThread.joinable() && loadingThread.get_id() != std::this_thread::get_id())
        loadingThread.join();
}

void YarvApp::EndWithErrorBox(const std::string& text)
{
    FatalErrorPopup(text);
    StopLoadingThread();
    exitCode = 1;
    breakUpdateLoop = true;
    // Set without running the shut-down, so that neither it nor the destructor writes anything.
    shutdownFlag = true;
}

void YarvApp::Cleanup()
{
    // The loading thread fills the definitions and pools freed below.
    StopLoadingThread();

    while (!dialogMap.empty())
        KillDialogById(dialogMap.begin()->first);
    if (mBoard != nullptr)
    {
        mBoardResult = BOARDRESULT_QUIT_APP;
        if (mProfile != nullptr)
            mProfile->SaveDetails();
        KillBoard();
    }
    KillAwardScreen();
    KillCreditScreen(*this);
    KillChallengeScreen();
    ProcessSafeDeleteList();
    if (mTitleScreen && widgetManager)
        widgetManager->RemoveWidget(mTitleScreen.get());
    // The menu's destructor kills its effects, so it goes before the effect system.
    if (mGameSelector != nullptr)
    {
        widgetManager->RemoveWidget(mGameSelector);
        delete mGameSelector;
        mGameSelector = nullptr;
    }

    mEffectSystem.reset();
    // Its variant entries come from a shared block pool, released with the registry below.
    mReanimImageCache.reset();
    // A copy goes by itself only when its source is destroyed; sources that outlive the
    // application would otherwise leave their copies behind it.
    FreeFilteredImages();
    FreeParticleDefinitions();
    FreeTrailDefinitions();
    FreeReanimDefinitions();
    FreeBlockPoolRegistry();

    if (resourceManager)
        resourceManager->UnloadGroup(std::string());

    for (auto check = mTypingChecks.rbegin(); check != mTypingChecks.rend(); ++check)
        check->reset();
    mMusicPlayer.reset();
    mProfile = nullptr;
    mProfileMgr.reset();
    mPoolEffect.reset();
    mSoundEffects.reset();
    mTitleScreen.reset();
}

void YarvApp::MakeTypingChecks()
{
    auto sequence = std::make_unique<TypingCheck>();
    for (int32_t keyCode : kArrowSequence)
        sequence->AddKeyCode(keyCode);
    for (const char* letter = kSequenceLetters; *letter != '\0'; ++letter)
        sequence->AddKey(*letter);
    mTypingChecks[0] = std::move(sequence);
    for (size_t i = 0; i < std::size(kTypedPhrases); ++i)
        mTypingChecks[i + 1] = std::make_unique<TypingCheck>(kTypedPhrases[i]);
}

int32_t YarvApp::CheckTypingChecks(int32_t key)
{
    for (size_t i = 0; i < mTypingChecks.size(); ++i)
    {
        if (mTypingChecks[i] != nullptr && mTypingChecks[i]->Check(key))
            return int32_t(i);
    }
    return -1;
}

void YarvApp::LoadPlayerList()
{
    mProfileMgr->Load();
    if (!mProfile)
    {
        uint8_t bytes[kMaxCurUserBytes];
        int32_t type = 0;
        int32_t length = 0;
        if (RegistryRead(kCurUserSetting, type, bytes, kMaxCurUserBytes, length) && type == kRegEmuTypeText)
        {
            // Stored as C text: a zero byte ends the name.
            const char* text = reinterpret_cast<const char*>(bytes);
            mProfile = mProfileMgr->GetProfile(std::string(text, strnlen(text, static_cast<size_t>(length))));
        }
    }
    if (!mProfile)
        mProfile = mProfileMgr->GetAnyProfile();
}

bool YarvApp::HasSeedType(int32_t seedType) const
{
    return ::HasSeedType(mProfile, seedType);
}

int32_t YarvApp::GetUnlockedSeedCount() const
{
    return ::GetUnlockedSeedCount(mProfile);
}

bool YarvApp::HasTrophyForMode(int32_t mode) const
{
    return ::HasTrophyForMode(mProfile, mode);
}

int32_t YarvApp::CountTrophiesOnPage(int32_t page) const
{
    return ::CountTrophiesOnPage(mProfile, page);
}

bool YarvApp::HasAllTrophies() const
{
    return ::HasAllTrophies(mProfile);
}

void YarvApp::PlaySoundEffect(int32_t kind)
{
    if (mSoundEffectsMuted || !mSoundEffects)
        return;
    const SoundEffectPlayer player{soundManager.get(), static_cast<int32_t>(updateCount), musicVolume, sfxVolume};
    PlaySoundEffectIn(*mSoundEffects, player, kind);
}

void YarvApp::StopSoundEffect(int32_t kind)
{
    if (mSoundEffects)
        FindActiveSoundEffect(*mSoundEffects, kind);
}

void YarvApp::PlaySoundEffectPitched(int32_t kind, float pitch)
{
    if (mSoundEffectsMuted || !mSoundEffects)
        return;
    const SoundEffectPlayer player{soundManager.get(), static_cast<int32_t>(updateCount), musicVolume, sfxVolume};
    PlaySoundEffectIn(*mSoundEffects, player, kind, &pitch);
}

void YarvApp::PlaySample(int soundId)
{
    if (mSoundEffectsMuted)
        return;
    TavoApp::PlaySample(soundId);
}

void YarvApp::PlaySamplePitch(int soundId, int pitch)
{
    if (mSoundEffectsMuted || !soundManager)
        return;
    if (Tavo::SoundInstance* instance = soundManager->GetSoundInstance(soundId))
    {
        instance->AdjustPitch(pitch);
        instance->Play(false, true);
    }
}

Reanimation* YarvApp::FindReanimation(uint32_t id) const
{
    if (!mEffectSystem || !mEffectSystem->mReanimationHolder)
        return nullptr;
    return mEffectSystem->mReanimationHolder->Find(id);
}

void YarvApp::KillReanimation(uint32_t id)
{
    if (Reanimation* reanimation = FindReanimation(id))
        reanimation->Die();
}

ParticleSystem* YarvApp::AddParticleSystem(float x, float y, int32_t renderOrder, int32_t particleType)
{
    return CreateParticleSystem(particleType, x, y, renderOrder);
}
