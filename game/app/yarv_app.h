#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/tavo_app.h"
#include "game/app/game_scene.h"
#include "game/app/sound_effects.h"
#include "game/app/typing_check.h"
#include "game/app/yarv_effects_host.h"
#include "game/app/yarv_music_host.h"
#include "game/app/yarv_title_host.h"
#include "game/modes/game_mode.h"
#include "game/save/profile_mgr.h"

class EffectSystem;
class GameSelector;
class MusicPlayer;
struct ParticleSystem;
struct PoolEffect;
class Reanimation;
class TitleScreen;

// The debug speeds the board's cheat keys switch: slow motion runs one update in four calls, fast
// motion twenty updates per call.
extern bool gSlowMo;
extern bool gFastMo;
extern int32_t gSlowMoCounter;

// The game's application object: the 800 by 600 game on the framework, its start-up and shut-down,
// the per-update work, the sound-effect slots, the effect system, the player list and the typed
// phrases. The title screen starts the loading thread, so Start does not.
class YarvApp : public Tavo::TavoApp
{
public:
    static constexpr int kTypingCheckCount = 10;

    YarvApp();
    ~YarvApp() override;

    void Init() override;
    // Returns at once when a stop was requested before the main loop.
    bool Start() override;
    // While the loading thread has not ended this also raises the stop request it polls; Start
    // joins it once the main loop has returned.
    void Shutdown() override;
    void PreShutdown() override;
    // Remembers the current player as "CurUser" and saves their progress, then the framework's
    // settings. False when anything could not be written.
    bool WriteToRegistry() override;
    void HandleCmdLineParam(const std::string& name, const std::string& value) override;
    // Shows the missing-data error; with exitFlag set the program ends with exit code 1.
    void ResourceErrorExit(bool exitFlag);

    void UpdateFrames() override;
    bool UpdateAppStep(bool* updated = nullptr) override;
    bool UpdateApp() override;
    // Any thread: the next step shuts the program down.
    void CloseRequest() override;

    // Ends the run after an error box met on the main thread: shows its text, raises the stop
    // request, joins the loading thread and leaves exit code 1. Nothing is written on the way out:
    // the settings and the player's files may hold what the error left half made.
    void EndWithErrorBox(const std::string& text);

    // Reads the player list and, when no player is current, makes current the one the settings
    // value "CurUser" names (case ignored), else the first by name; none when the list is empty.
    void LoadPlayerList();

    // What the current player has earned (a new player's answers when there is none).
    bool HasSeedType(int32_t seedType) const;
    int32_t GetUnlockedSeedCount() const;
    bool HasTrophyForMode(int32_t mode) const;
    int32_t CountTrophiesOnPage(int32_t page) const;
    bool HasAllTrophies() const;

    // Sound effects of a kind, kept in the slots; nothing while muted or for a kind the installed
    // table does not describe.
    virtual void PlaySoundEffect(int32_t kind);
    void PlaySoundEffectPitched(int32_t kind, float pitch);
    // One sound played once; nothing while sound effects are muted.
    void PlaySample(int soundId) override;

    // The effect system's live or dying animation of this id; null for 0, a stale id or an index
    // beyond the pool.
    Reanimation* FindReanimation(uint32_t id) const;
    void KillReanimation(uint32_t id);
    // A system of the particle type at (x, y); null when the pools are full or the type is unknown
    // (both logged).
    ParticleSystem* AddParticleSystem(float x, float y, int32_t renderOrder, int32_t particleType);
    // Calendar seconds; a recording's own time while input is recorded or played back.
    int64_t GetCurrentTime() const { return GetCalendarTime(); }

    // Loading, music and the title screen: the loading thread's work, the animation preloads and
    // the title screen's hand-over to the game.
    // Loading thread: loads the data the game needs after the title screen. Every error it meets
    // is handed to the main thread before the loaded flag is set, and no hand-over follows it.
    void LoadingThreadProc() override;
    // The title screen hands over instead.
    void LoadingThreadCompleted() override {}
    // Main thread, once loading is done: removes the title screen and shows the main menu. Acts
    // once, and never after a failed load.
    virtual void LoadingCompleted();
    // Loads one resource group record by record, adding the weight per record to the progress done;
    // a record already loaded adds its weight too, so that done reaches the total.
    void LoadGroupWithProgress(const std::string& groupName, int32_t weightPerResource);
    // Progress units PreloadReanimations will add.
    int32_t CountPreloadTasks() const;
    // Loads the animation definitions the current player needs soon, with progress.
    void PreloadReanimations();
    // The stop request, the shut-down flag or a close request: the loading work ends at its next
    // test.
    bool IsLoadingStopRequested() const;
    // The loading work ended in an error that went to the main thread.
    bool LoadingFailed() const { return mLoadingFailed; }

    GameMode mGameMode = GAMEMODE_ADVENTURE;
    // Atomic: the loading thread names the scene in its log lines.
    std::atomic<GameScene> mGameScene{SCENE_LOADING};
    std::unique_ptr<SoundEffectTable> mSoundEffects;
    std::unique_ptr<EffectSystem> mEffectSystem;
    std::unique_ptr<ProfileMgr> mProfileMgr;
    // The player who is playing, an entry of mProfileMgr; null when there is none.
    PlayerProfile* mProfile = nullptr;
    // Set by a close request from any thread; the next step shuts the program down.
    std::atomic<bool> mCloseRequested{false};
    // Game updates run; drawing code of plants and effects reads it.
    int32_t mUpdateCount = 0;
    // Seed of each new board's level layout: the recording's seed while input is recorded or played.
    int32_t mLevelSeed = 0;
    // Calendar seconds when Init ran; logged as the session id.
    int64_t mSessionStart = 0;
    BoardResult mBoardResult = BOARDRESULT_NONE;
    bool mYetiCarryOver = false;
    // One fixed ten-key sequence, then nine typed phrases, in the order the board checks them.
    std::array<std::unique_ptr<TypingCheck>, kTypingCheckCount> mTypingChecks;
    // While set, sound effects and samples play nothing.
    bool mSoundEffectsMuted = false;
    // The framework has no cheat-keys flag of its own; the game's keys stay off.
    bool mCheatKeysEnabled = false;

    // Loading, music and the title screen.
    // Owned until the hand-over passes it to the deferred delete.
    std::unique_ptr<TitleScreen> mTitleScreen;
    std::unique_ptr<MusicPlayer> mMusicPlayer;
    // Made by the loading thread; the loaded flag publishes it to the main thread.
    std::unique_ptr<PoolEffect> mPoolEffect;

    // Screens: the main menu, and ending a board with the dialogs that belong to it.
    static constexpr int kNumHiddenModes = 7;
    // Ends a board, then shows a new main menu (scene SCENE_MENU) behind the open dialogs, focused.
    void ShowGameSelector();
    // Takes the main menu out of the widget tree; it is deleted by the deferred delete list.
    void KillGameSelector();
    // Closes the dialogs of a level and puts the normal pointer back.
    void KillBoard();
    // The main menu while it shows. Removing it clears this pointer and hands the menu to the
    // deferred delete list, so no path deletes it twice.
    GameSelector* mGameSelector = nullptr;
    // The hidden display modes the typed phrases switch, kept for the next board.
    std::array<bool, kNumHiddenModes> mHiddenModes{};

private:
    void Cleanup();
    void StopLoadingThread();

    YarvEffectsHost mEffectsHost;

    // Loading, music and the title screen.
    void LoadingThreadWork();
    void LoadSongs();
    void MakePoolEffect();
    void LoadTrailAndParticles();
    // The plant and zombie types whose resources the current player needs soon: one list for the
    // count and the preload, so that the two cannot disagree.
    std::vector<int32_t> PreloadSeedTypes() const;
    std::vector<int32_t> PreloadZombieTypes() const;

    YarvMusicHost mMusicHost{*this};
    YarvTitleHost mTitleHost{*this};
    // Set by the loading thread before its loaded flag when its work ended in an error.
    std::atomic<bool> mLoadingFailed{false};
    bool mLoadingHandedOver = false;
};

extern YarvApp* gYarvApp;

// The money text of a coin count (each coin is worth 10): "$9990", "$10,000", "$1,000,000".
std::string FormatMoney(int32_t coins);
