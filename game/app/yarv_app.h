#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/app/tavo_app.h"
#include "game/services/dialog_id.h"
#include "game/services/game_scene.h"
#include "game/app/guide.h"
#include "game/units/reanim_image_cache.h"
#include "game/save/saved_game_loader.h"
#include "game/services/sound_effects.h"
#include "game/app/typing_check.h"
#include "game/app/url_launcher.h"
#include "game/app/yarv_achievements_host.h"
#include "game/app/yarv_almanac_host.h"
#include "game/app/yarv_award_host.h"
#include "game/app/yarv_board_host.h"
#include "game/app/yarv_effects_host.h"
#include "game/app/yarv_game_selector_host.h"
#include "game/app/yarv_guide_host.h"
#include "game/app/yarv_music_host.h"
#include "game/app/yarv_options_host.h"
#include "game/app/yarv_saved_game_host.h"
#include "game/app/yarv_challenge_host.h"
#include "game/app/yarv_dialog_host.h"
#include "game/app/yarv_seed_chooser_host.h"
#include "game/app/yarv_store_host.h"
#include "game/app/yarv_title_host.h"
#include "game/data/game_mode.h"
#include "game/player/money_text.h"
#include "game/player/profile_mgr.h"
#include "game/screens/yarv_dialog.h"

class AlmanacDialog;
class AwardScreen;
class Board;
class ChallengeScreen;
class EffectSystem;
class GameSelector;
class MusicPlayer;
struct ParticleSystem;
struct PoolEffect;
struct Reanimation;
class SeedChooserScreen;
class StoreScreen;
class ZenGarden;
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
    // The state text that ends the framework's load lines ("LOADED: '...' ... ms on ...").
    std::string GetAppStateString() const override;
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
    // Takes one user off the first playing instance of the kind; the last user stops it.
    virtual void StopSoundEffect(int32_t kind);
    virtual void PlaySoundEffectPitched(int32_t kind, float pitch);
    // One sound played once; nothing while sound effects are muted.
    void PlaySample(int soundId) override;
    // The sample shifted by a number of semitones; nothing while sound effects are muted.
    virtual void PlaySamplePitch(int soundId, int pitch);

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
    // Notes the current player's cheat flag for the loading thread, then starts it.
    void StartLoadingThread() override;
    // The title screen hands over instead.
    void LoadingThreadCompleted() override {}
    // The cheat flag of the player who was current when the loading thread started: that thread
    // may not follow the player pointer the main thread changes.
    bool LoadingPlayerUsedCheats() const { return mLoadingPlayerUsedCheats.load(); }
    // Adds the title screen, focused. It starts the music and the loading thread at its first
    // update after a draw, so a loading thread already started is not started again.
    void ShowTitleScreen();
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

    // Dialogs: the game's dialogs by id, their buttons' answers, the browser request and the
    // player flows that answer the player dialogs.
    // A YarvDialog centred on the 800 by 600 screen at its own size.
    YarvDialog* NewDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                          const std::string& footer, int buttonMode) override;
    // Translates the texts, replaces a dialog of the same id and gives the new one the focus when
    // nothing has it.
    YarvDialog* DoDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                         const std::string& footer, int buttonMode) override;
    // As DoDialog with the texts as given; the buttons ignore releases for the first 30 updates.
    YarvDialog* DoDialogDelayed(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                                const std::string& footer, int buttonMode);
    // Shows a modal dialog with the two button labels (text keys allowed) and runs the main loop
    // until it is answered; the focus then goes back where it was. Returns the button id (1000 or
    // 1001), 0 when the dialog was closed without an answer.
    int DoModalMessage(int dialogId, const std::string& header, const std::string& lines,
                       const std::string& yesLabel, const std::string& noLabel, int buttonMode);
    // False when no dialog of the id was open. When none is left and nothing has the focus, the
    // board takes it, else the main menu; a board the dialogs paused then resumes.
    bool KillDialogById(int dialogId) override;
    void ModalOpen() override;
    void ModalClose() override;
    // The modal dialogs now open hold the board paused: any but the seed chooser's warning, the
    // imitater choice and the guide's intro message, never in the zen garden or the tree of wisdom.
    bool DialogsPauseBoard() const;
    // Pauses the board once: its paused flag, the money counter shown when the player has money, the
    // pausable sounds and the music (not during the level intro), and the running level saved while
    // it is played in a mode that is saved.
    void PauseBoard();
    // Resumes a paused board once DialogsPauseBoard no longer holds: finished sounds are reaped
    // before the paused ones play again, then the music goes on.
    void ResumeBoard();
    // The pause dialog with its animated figure; it pauses the board itself, over any other dialog.
    void DoPauseDialog();
    void DoLeaveGameDialog();
    // The options dialog (2) at the size of its background, centred and focused; fromMenu when the
    // main menu opened it rather than a level.
    void DoOptionsDialog(bool fromMenu);
    // Applies and closes the options dialog; false when it was not open.
    bool CloseOptionsDialog();
    // The continue dialog over a resumed level, focused.
    void DoContinueDialog();
    // The almanac as dialog 3, focused, on its index page or, for a zombie type other than -1, on
    // that zombie's page. The seed type is not used. Callers wait for it.
    AlmanacDialog* DoAlmanacDialog(int32_t seedType, int32_t zombieType);
    // What the almanac asks of the application; tests replace it.
    std::unique_ptr<AlmanacDialogHost> mAlmanacHost = std::make_unique<YarvAlmanacHost>(*this);
    // The level jump's answer: with ok the typed level is applied and a new level starts; a text
    // the jump refuses keeps it open.
    void FinishCheatDialog(bool ok);
    // The answers of the dialogs' buttons: 2000 + dialog id for yes, 3000 + dialog id for no.
    void ButtonDepress(int buttonId) override;
    // The string property (or the default) with its first "%s" replaced by the argument as it is;
    // the text is never used as a format.
    std::string FormatMessage(const std::string& property, const std::string& defaultText,
                              const std::string& argument) const;
    // Shows "Opening Browser" and hands an http or https address to the platform; any other
    // address is refused (false, one log line).
    bool OpenURL(const std::string& url, bool shutdownAfter) override;
    void URLOpenSucceeded(const std::string& url) override;
    // Copies the address to the clipboard and asks the player to open it.
    void URLOpenFailed(const std::string& url) override;
    void DoNewUserDialog();
    void DoUserDialog(bool ok);
    void FinishNewUserDialog(bool ok);
    void DoConfirmDeleteUserDialog(const std::string& name);
    void FinishDeleteUserDialog(bool ok);
    void FinishRenameUserDialog(bool ok);
    // The name field of the name dialog open under the id (30 or 32) takes the focus.
    void FocusNameField(int dialogId);
    // Writes the player list; when that fails the write is owed and tried again at exit.
    bool SavePlayerList();
    // A player file or a saved level could not be written. The player is told once a run: in a
    // dialog at the next update while the game runs; on the way out, once every write has been
    // made, in a message box when the player asked to end, and only in the log when the quit came
    // from outside.
    void WriteFailed(const std::string& fileName) override;
    // Shows the report of a failed save when one is owed: a dialog while the game runs, a message
    // box on the way out.
    void ShowSaveFailure();
    // After the last writes of the shut-down: the box of a failed save when one is owed, or the log
    // line saying what was not saved.
    void TellSaveFailureOnTheWayOut();
    // Everything is redrawn and the main menu shows the current player, with the loading message
    // around the preload when the player is not the one of previousId.
    void PlayerChanged(uint32_t previousId);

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
    // The ziro mowers left at the end of the last won level.
    int32_t mZiroMowersLeft = 0;
    bool mYetiCarryOver = false;
    // One fixed ten-key sequence, then nine typed phrases, in the order the board checks them.
    std::array<std::unique_ptr<TypingCheck>, kTypingCheckCount> mTypingChecks;
    // The checks as start-up makes them, each with no keys seen.
    void MakeTypingChecks();
    // Feeds the key to the checks in their order: the index of the first that completes its
    // sequence with it (the later ones are not fed the key), or -1.
    int32_t CheckTypingChecks(int32_t key);
    // While set, sound effects and samples play nothing.
    bool mSoundEffectsMuted = false;
    // The framework has no cheat-keys flag of its own; the game's keys stay off.
    bool mCheatKeysEnabled = false;
    // Plants go anywhere the rule of an empty cell allows, without paying (a cheat key).
    bool mEasyPlantingCheat = false;
    // Dialogs: the platform's browser, replaced by tests; a player list whose save failed is
    // written again at exit.
    std::unique_ptr<UrlLauncher> mUrlLauncher = MakePlatformUrlLauncher();
    bool mPlayerListSaveOwed = false;
    // Any thread may find a write failed; the main thread tells the player.
    std::atomic<bool> mSaveFailureOwed{false};
    std::atomic<bool> mSaveFailureReported{false};
    // The files whose writes failed once the shut-down began, each once.
    std::mutex mUnsavedMutex;
    std::vector<std::string> mUnsavedOnTheWayOut;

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
    // Ends the board (when there is one) and the dialogs of a level, and puts the normal pointer
    // back. A won, lost, restarted or skipped level's saved games go with it.
    void KillBoard();
    // Starts a level of the mode on a new board, focused, in the level's intro; with resume the
    // player's saved game of the mode is loaded instead when one can be. Without a saved-game loader
    // a resumed start plays a new level and keeps the saved files, logged.
    void StartGame(GameMode mode, bool resume);
    // Ends the current board and shows a new one, sized to the screen, behind the dialogs, focused.
    void MakeNewBoard();
    // A saved game that could not be read nor kept aside is still at path: no level of this run
    // writes over it or deletes it, so the player keeps those bytes.
    bool HoldsUnkeptSavedGame(const std::string& path);
    // Refuses a write to the name such a file holds, as a failed write is answered; when it is the
    // run's first failure, the player is told which file holds the name and what frees it.
    bool RefuseHeldSavedGameWrite(const std::string& path);
    // The current mode's level afresh on a new board, in its intro; no saved game is looked for.
    void StartLevelIntro();
    // A new award screen of the kind (scene SCENE_AWARD) in place of the one held, sized to the
    // screen, behind the open dialogs and focused; with showAchievements it first lists the
    // achievements not yet announced.
    virtual void ShowAwardScreen(int32_t awardKind, bool showAchievements);
    // Takes the award screen out of the widget tree; it is deleted after the current update.
    void KillAwardScreen();
    // A new challenge screen of the page (scene SCENE_CHALLENGE), replacing one still held, sized to
    // the screen and focused.
    virtual void ShowChallengeScreen(int32_t page);
    // Takes the challenge screen out of the widget tree and hands it to the deferred delete list:
    // its own button handler is what removes it.
    void KillChallengeScreen();
    // A new seed chooser for the board, sized to the screen, behind everything and not focused:
    // the level intro slides it in and gives it the focus.
    void ShowSeedChooserScreen();
    // Takes the chooser out of the widget tree and hands it to the deferred delete list: a handler
    // of the chooser may be what killed it.
    void KillSeedChooserScreen();
    // Leaves the level for the main menu: music stopped, paused sounds released, progress saved.
    void ReturnToMainMenu();
    // Saves the level being played, as the board does once it can write saved games.
    virtual void SaveRunningLevel();
    // After a won level: the records and achievements the board's win earns, through the player's
    // progress. True when the win earned the mode's trophy for the first time; false, changing
    // nothing, without a player.
    bool UpdateChallengeRecords();
    // The player has an achievement earned and not yet shown.
    bool HasUnseenAchievement() const;
    // Reads and writes the saved games of resumed levels: the game's own formats unless a test
    // replaced it.
    std::unique_ptr<SavedGameLoader> mSavedGameLoader;
    // The board of the level being played; null when there is none.
    Board* mBoard = nullptr;
    // The seed chooser of a level intro, or null; owned by the widget tree until it is killed.
    SeedChooserScreen* mSeedChooserScreen = nullptr;
    // What the chooser and the imitater dialog ask of the application; tests replace it.
    std::unique_ptr<SeedChooserHost> mSeedChooserHost = std::make_unique<YarvSeedChooserHost>(*this);
    // What the options dialog and the challenge screen ask of the application; tests replace them.
    std::unique_ptr<OptionsDialogHost> mOptionsDialogHost = std::make_unique<YarvOptionsHost>(*this);
    std::unique_ptr<ChallengeScreenHost> mChallengeScreenHost = std::make_unique<YarvChallengeHost>(*this);
    // The challenge screen while it shows; owned by the widget tree until it is killed.
    ChallengeScreen* mChallengeScreen = nullptr;
    // The main menu while it shows. Removing it clears this pointer and hands the menu to the
    // deferred delete list, so no path deletes it twice.
    GameSelector* mGameSelector = nullptr;
    // The award screen while it shows; removed and deleted as the main menu is.
    AwardScreen* mAwardScreen = nullptr;
    // What the award screen asks of the application; tests replace it.
    std::unique_ptr<AwardScreenHost> mAwardScreenHost = std::make_unique<YarvAwardHost>(*this);
    // The store as dialog 4, focused; its opener runs it.
    StoreScreen* ShowStoreScreen();
    // Shows the store and waits until it closes. With a message other than -1 the guide opens with
    // that scripted talk and the leave button leads to the next level; otherwise with backToGame it
    // reads "[STORE_BACK_TO_GAME]". True when the player asked to visit the tree of wisdom.
    bool WaitForStore(int32_t nextLevelMessage, bool backToGame);
    // What the store asks of the application; tests replace it.
    std::unique_ptr<StoreScreenHost> mStoreScreenHost = std::make_unique<YarvStoreHost>(*this);
    // The player's garden; made by the loading thread, published to the main thread by the loaded
    // flag. Null before that (and in tests that make none).
    std::unique_ptr<ZenGarden> mZenGarden;
    // The hidden display modes the typed phrases switch, kept for the next board.
    std::array<bool, kNumHiddenModes> mHiddenModes{};

    // Achievements: the one way to earn them, and the line that announces one.
    // Earns the achievement for the current player; nothing without one, for an id out of range
    // (logged) or when it is already earned. Showing announces it only during play; otherwise it
    // stays unannounced and the next award screen lists it. The profile is not written here.
    void GrantAchievement(int32_t id, bool show);
    // "%s Achievement!" (or its text-map entry) with the achievement's name, each as the text map
    // gives it, put in as it is: neither text is ever read as a format.
    std::string GetAchievementMessage(int32_t id) const;
    // The player may use every plant type 0 to 48: the 49 plants achievement 6 asks for, the
    // adventure's and the store's upgrades alike. The store and the menu's profile check grant on it.
    bool HasAllPlants() const;

    // The guide character (guide.h): one at a time, entered, made to talk and sent away by the
    // level intros, the board, the store and the zen garden.
    void GuideEnter() { mGuide.Enter(); }
    void GuideRemove() { mGuide.Remove(); }
    void GuideLeave() { mGuide.Leave(); }
    bool GuideHasMessage() { return mGuide.HasMessage(); }
    void GuideTalkIndex(int32_t index) { mGuide.TalkIndex(index); }
    std::string GetGuideMessage(int32_t index) const { return mGuide.GetMessage(index); }
    void GuideTalk(const std::string& text) { mGuide.Talk(text); }
    void GuideStopTalking() { mGuide.StopTalking(); }
    void GuideStopVoice() { mGuide.StopVoice(); }
    void GuideDropItem() { mGuide.DropItem(); }
    void GuideUpdate() { mGuide.Update(); }
    void GuideDrawMessage(Tavo::Graphics* g) { mGuide.DrawMessage(g); }
    YarvGuideHost mGuideHost{*this};
    Guide mGuide{mGuideHost};

    // Still pictures of plants, zombies and ziro mowers; made by the loading thread, published to
    // the main thread by the loaded flag.
    std::unique_ptr<ReanimImageCache> mReanimImageCache;

    // The board's view of the application, which the garden shares.
    BoardHost& GetBoardHost();
    // The game dialogs' view of the application.
    YarvDialogHost mDialogHost{*this};
    // The achievements page's view of the application.
    YarvAchievementsHost mAchievementsHost{*this};
    // The main menu's view of the application.
    YarvGameSelectorHost mGameSelectorHost{*this};
    // The saved games' view of the application.
    YarvSavedGameHost mSavedGameHost{*this};

private:
    friend class YarvAlmanacHost;
    void Cleanup();
    // Takes a screen out of the widget tree, clears the pointer and hands the screen to the
    // deferred delete list.
    template <typename Screen>
    void RemoveScreen(Screen*& screen);
    // The level-won flow: records, then the next screen, level or survival stage by mode.
    void LevelWon();
    void ContinueSurvival();
    // Loads the saved game of the current mode; false, with no board, when none could be loaded.
    bool ResumeSavedGame();
    // Both formats on one file into a new board; a file neither reads is kept aside as ".bad", or
    // held where it is when no such name can be had.
    bool LoadSavedGameFile(const std::string& path);
    // The player's saved games of the mode, both formats, save one held unkept.
    void DeleteSavedGames(int32_t mode);
    // Saved games (full paths) this run found unreadable and could not keep aside.
    std::set<std::string> mUnkeptSavedGames;
    // The held saved game whose refused write was the run's first failure: what the player is told.
    std::string mSaveFailureHeldBy;
    // The text that tells the player why their progress is not saved; the log line says the same.
    std::string SaveFailureText(std::string& logged) const;
    void AfterSavedGameLoaded();
    // The time a load or a dialog took must not turn into catch-up updates.
    void ResetFrameTiming();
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
    YarvBoardHost mBoardHost{*this};
    YarvTitleHost mTitleHost{*this};
    // Set by the loading thread before its loaded flag when its work ended in an error.
    std::atomic<bool> mLoadingFailed{false};
    std::atomic<bool> mLoadingPlayerUsedCheats{false};
    bool mLoadingHandedOver = false;
};

extern YarvApp* gYarvApp;

