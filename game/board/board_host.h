#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/services/game_scene.h"
#include "game/data/game_mode.h"

class Board;
namespace Tavo
{
class Image;
}
class CutSceneHost;
class EffectSystem;
class MusicPlayer;
class PlayerProfile;
class ReanimImageCache;
class ZenGarden;
struct PoolEffect;
class YarvApp;

inline constexpr int kNumHiddenDisplayModes = 7;

// What the board asks of the application: the level being played, the player, the clock, the
// resources of its backdrop and the dialogs above it.
class BoardHost
{
public:
    virtual ~BoardHost() = default;

    // The application object the board's records point at.
    virtual YarvApp* GetApp() = 0;
    // The board the records of a new slot point at; the board sets itself before making its pools.
    virtual Board* GetCurrentBoard() const = 0;
    virtual void SetCurrentBoard(Board* board) = 0;

    virtual GameMode GetGameMode() const = 0;
    virtual GameScene GetGameScene() const = 0;
    virtual BoardResult GetBoardResult() const = 0;
    // Null when there is no current player.
    virtual PlayerProfile* GetProfile() const = 0;
    // Writes the current player's file; false when there is no player or it could not be written.
    virtual bool SaveProfile() = 0;
    // Sound effects of a kind of the application's table; a stop takes one user off a playing one.
    virtual void PlaySoundEffect(int32_t kind) = 0;
    virtual void StopSoundEffect(int32_t kind) = 0;
    // A sound effect shifted by the pitch (0: the kind's own).
    virtual void PlaySoundEffectPitched(int32_t kind, float pitch) = 0;
    virtual int32_t GetLevelSeed() const = 0;
    virtual std::array<bool, kNumHiddenDisplayModes> GetHiddenModes() const = 0;
    // The yeti died in the level that is being replayed.
    virtual bool IsYetiCarriedOver() const = 0;
    virtual void ClearYetiCarryOver() = 0;
    virtual int32_t GetUnlockedSeedCount() const = 0;
    // Calendar seconds (a recording's own while one runs) and the frame-rate clock's milliseconds.
    virtual int64_t GetCurrentTime() const = 0;
    // While a recording is made or played: true, with its local time minus UTC.
    virtual bool GetRecordingTimeOffset(int32_t& offset) const = 0;
    virtual int64_t GetMilliseconds() const = 0;
    virtual bool IsDialogOpen(int32_t dialogId) const = 0;
    // Moves every open dialog, in the order they were opened, to the front and marks it dirty.
    virtual void BringDialogsToFront() = 0;
    // Loads a resource group whole on the calling thread unless it is loaded; a group that cannot be
    // loaded ends the program with the missing-data message.
    virtual void LoadResourceGroup(const std::string& name) = 0;
    virtual void StopAllMusic() = 0;
    // Leaves the level for the main menu.
    virtual void LeaveBoardForMenu() = 0;
    // Frees every effect, so that none of an earlier level survives.
    virtual void FreeAllEffects() = 0;
    // What the level's intro asks of the application; lives as long as the application.
    virtual CutSceneHost* GetCutSceneHost() = 0;

    // Play: the scene and result the board sets, its sounds, tunes and achievements.
    virtual void SetGameScene(GameScene scene) = 0;
    virtual void SetBoardResult(BoardResult result) = 0;
    virtual void PlaySample(int soundId) = 0;
    // The sample shifted by a number of semitones.
    virtual void PlaySamplePitch(int soundId, int pitch) = 0;
    virtual void GrantAchievement(int32_t id, bool show) = 0;
    // The ziro mowers left at the end of the last won level.
    virtual void SetMowersLeft(int32_t count) = 0;
    // The still picture of a mower at rest (kind, or 3 the tricked ziro mower), made on first use;
    // null when there is none.
    virtual Tavo::Image* GetMowerImage(int32_t index) = 0;
    virtual int32_t CountTrophiesOnPage(int32_t page) const = 0;
    virtual void PlayTuneForLevel() = 0;
    // The tune playing (a MusicTune), -1 when none.
    virtual int32_t GetCurrentTune() const = 0;
    virtual bool IsMusicBurstRunning() const = 0;
    virtual void StartMusicBurst(int32_t ticks) = 0;
    virtual void FadeOutMusic(int32_t ticks) = 0;
    // The application's cursor back to its default.
    virtual void EnforceDefaultCursor() = 0;
    // Frees the finished sound effects and plays the paused looping ones again.
    virtual void ResumeSoundEffects() = 0;
    // The player's challenge records after a level whose rewards were banked on leaving it.
    virtual void UpdateChallengeRecords() = 0;
    // The main loop owes no time from before now: a save's pause is not caught up afterwards.
    virtual void RestartUpdateClock() = 0;
    // Pauses the music and writes the board's saved game, in the current format, under the current
    // player's and game mode's name; false when no file was written.
    virtual bool WriteSavedGame(Board& board) = 0;
    // The cheat that plants anything anywhere for free.
    virtual bool IsEasyPlantingCheat() const = 0;
    // The application's update counter; display plants bob by it when there is no board.
    virtual int32_t GetUpdateCount() const = 0;
    // The still pictures of plants and zombies; null until the loading has made the cache.
    virtual ReanimImageCache* GetReanimImageCache() = 0;
    // The pool's water, shared with the almanac; null until the loading has made it.
    virtual PoolEffect* GetPoolEffect() = 0;
    // The application's effect system, which outlives boards (a saved game keeps its pools); null
    // without one.
    virtual EffectSystem* GetEffectSystem() = 0;

    // Mouse input: the guide character is on screen; the dialogs open; the application's cursor
    // slot (0 the pointer, 1 the hand, 2 dragging, 11 hidden), applied at once; the widget
    // manager's last mouse position in window coordinates.
    virtual bool IsGuideOnScreen() const = 0;
    virtual int32_t GetDialogCount() const = 0;
    virtual void SetCursorSlot(int32_t slot) = 0;
    virtual int32_t GetMouseX() const = 0;
    virtual int32_t GetMouseY() const = 0;
    // The mouse is inside the window, and the window has the focus.
    virtual bool IsMouseInWindow() const = 0;
    virtual bool IsActive() const = 0;
    // The level the zombies won starts over on a new board, in its intro. The current board is
    // deleted later, by the deferred delete list: its caller returns at once.
    virtual void RestartLevel() = 0;
    // The options dialog of a level, opened by the menu button.
    virtual void ShowOptionsDialog() = 0;

    // The keyboard. Feeds a key to the application's typed-phrase detectors in their order: the
    // index of the first that completes its phrase with it (the later ones are not fed), or -1.
    virtual int32_t CheckTypingChecks(int32_t key) = 0;
    // The application's copy of a hidden display mode, kept for the next board.
    virtual void SetHiddenMode(int32_t index, bool on) = 0;
    // The developer's cheat keys act.
    virtual bool AreCheatKeysEnabled() const = 0;
    virtual void DoPauseDialog() = 0;
    // The options dialog opened by a key rather than by the menu button.
    virtual void ShowOptionsDialogFromKey() = 0;
    // The guide says his next message when he has one; false when his talk is over.
    virtual bool GuideHasMessage() = 0;
    virtual void SetEasyPlantingCheat(bool on) = 0;
    // The debug speeds: each switch turns the other off.
    virtual void SwitchFastMotion() = 0;
    virtual void SwitchSlowMotion() = 0;
    // The screen mode applied again as it stands (windowed or full screen), not forced.
    virtual void SwitchToCurrentScreenMode() = 0;
    // Null when the application has none.
    virtual MusicPlayer* GetMusicPlayer() = 0;
    // The developer's level jump, opened afresh in the middle of the screen.
    virtual void ShowLevelJumpDialog() = 0;
    // Null before the loading has made it.
    virtual ZenGarden* GetZenGarden() = 0;
    // Ends the current board (deleted after the update) and starts a new level of the mode.
    virtual void SwitchToMode(GameMode mode) = 0;
    // The store over the board, its leave button back to the game (or, with a guide message other
    // than -1, set up to say it), waited for; true when the player asked for the tree of wisdom and
    // the program goes on.
    virtual bool VisitStoreFromBoard(int32_t nextLevelMessage) = 0;
    // The garden's sale: the guide names the price and the plant, the yes-no dialog 47 waits for the
    // player, the guide leaves. The dialog's result (1000 yes).
    virtual int32_t OfferPlantSale(int32_t price, const std::string& plantName) = 0;
    // The program is shutting down: what a nested wait returns to must not act.
    virtual bool IsShuttingDown() const = 0;
    // The garden's tune, unless it already plays.
    virtual void StartGardenMusic() = 0;
};

// The host of the application that runs; set by the application when it is made.
extern BoardHost* gBoardHost;
