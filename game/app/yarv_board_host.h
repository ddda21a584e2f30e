/*
 * Connects the board to the application through an interface, so that board code can ask for
 * services without going through the application class. It also supplies the host for the board's
 * cut scenes, which is built on the same application and is the only state this class adds. The
 * board reads and changes shared application state here, such as the current board, scene and
 * result, and the application's own methods act on those values when a level ends.
 */
#pragma once

#include "game/app/yarv_cut_scene_host.h"
#include "game/app/yarv_host_base.h"
#include "game/board/board_host.h"

// The board's view of the game application.
class YarvBoardHost final : public YarvHostBase<BoardHost>
{
public:
    // Both hosts get the same application, so the board and its cut scene work on one shared
    // state.
    explicit YarvBoardHost(YarvApp& app) : YarvHostBase(app), mCutSceneHost(app) {}

    // Hands out the application itself, for callers that need more than this interface offers.
    YarvApp* GetApp() override { return &mApp; }
    Board* GetCurrentBoard() const override;
    // Does not take ownership of the board or free the one it replaces.
    void SetCurrentBoard(Board* board) override;
    GameMode GetGameMode() const override;
    GameScene GetGameScene() const override;
    BoardResult GetBoardResult() const override;
    PlayerProfile* GetProfile() const override;
    bool SaveProfile() override;
    void StopSoundEffect(int32_t kind) override;
    void PlaySoundEffectPitched(int32_t kind, float pitch) override;
    int32_t GetLevelSeed() const override;
    std::array<bool, kNumHiddenDisplayModes> GetHiddenModes() const override;
    bool IsYetiCarriedOver() const override;
    void ClearYetiCarryOver() override;
    int32_t GetUnlockedSeedCount() const override;
    int64_t GetCurrentTime() const override;
    // Returns false and leaves offset unset outside demo recording and playback.
    bool GetRecordingTimeOffset(int32_t& offset) const override;
    // Blocks until the question is answered and returns the dialog's result.
    int32_t OfferPlantSale(int32_t price, const std::string& plantName) override;
    bool IsShuttingDown() const override;
    int64_t GetMilliseconds() const override;
    bool IsDialogOpen(int32_t dialogId) const override;
    void BringDialogsToFront() override;
    void LoadResourceGroup(const std::string& name) override;
    void StopAllMusic() override;
    void LeaveBoardForMenu() override;
    void FreeAllEffects() override;
    // Points into this object, so the pointer is valid only as long as the board host lives.
    CutSceneHost* GetCutSceneHost() override { return &mCutSceneHost; }
    void SetGameScene(GameScene scene) override;
    // Set the result before the board is removed, since it decides whether the saved games are
    // deleted.
    void SetBoardResult(BoardResult result) override;
    void PlaySamplePitch(int soundId, int pitch) override;
    void GrantAchievement(int32_t id, bool show) override;
    void SetMowersLeft(int32_t count) override;
    Tavo::Image* GetMowerImage(int32_t index) override;
    int32_t CountTrophiesOnPage(int32_t page) const override;
    void PlayTuneForLevel() override;
    int32_t GetCurrentTune() const override;
    bool IsMusicBurstRunning() const override;
    void StartMusicBurst(int32_t ticks) override;
    void FadeOutMusic(int32_t ticks) override;
    void EnforceDefaultCursor() override;
    void ResumeSoundEffects() override;
    void UpdateChallengeRecords() override;
    void RestartUpdateClock() override;
    // Returns false without a profile or when the file could not be written; the music is left
    // paused once a profile is found.
    bool WriteSavedGame(Board& board) override;
    bool IsEasyPlantingCheat() const override;
    int32_t GetUpdateCount() const override;
    ReanimImageCache* GetReanimImageCache() override;
    PoolEffect* GetPoolEffect() override;
    EffectSystem* GetEffectSystem() override;
    bool IsGuideOnScreen() const override;
    int32_t GetDialogCount() const override;
    void SetCursorSlot(int32_t slot) override;
    int32_t GetMouseX() const override;
    int32_t GetMouseY() const override;
    bool IsMouseInWindow() const override;
    bool IsActive() const override;
    void RestartLevel() override;
    void ShowOptionsDialog() override;
    int32_t CheckTypingChecks(int32_t key) override;
    // Indexes outside the range are ignored.
    void SetHiddenMode(int32_t index, bool on) override;
    bool AreCheatKeysEnabled() const override;
    void DoPauseDialog() override;
    void ShowOptionsDialogFromKey() override;
    bool GuideHasMessage() override;
    void SetEasyPlantingCheat(bool on) override;
    void SwitchFastMotion() override;
    void SwitchSlowMotion() override;
    void SwitchToCurrentScreenMode() override;
    void ShowLevelJumpDialog() override;
    ZenGarden* GetZenGarden() override;
    void SwitchToMode(GameMode mode) override;
    bool VisitStoreFromBoard(int32_t nextLevelMessage) override;
    void StartGardenMusic() override;

private:
    // Held by value, so it is created and destroyed together with the board host.
    YarvCutSceneHost mCutSceneHost;
};
