/*
 * Declares the adapter between the main menu and the application. It adds the menu's own needs to
 * the sound calls inherited from YarvHostBase: effects, profile and trophy queries, dialogs and
 * screen changes. Several calls return objects that belong to the application, while
 * MakeMorbexHost hands ownership to its caller through a unique_ptr.
 */
#pragma once

#include "game/app/yarv_host_base.h"
#include "game/screens/game_selector_host.h"

class YarvApp;

// The main menu's view of the game application.
class YarvGameSelectorHost final : public YarvHostBase<GameSelectorHost>
{
public:
    explicit YarvGameSelectorHost(YarvApp& app) : YarvHostBase(app) {}

    GameDialogHost* GetDialogHost() override;
    AchievementsWidgetHost* GetAchievementsHost() override;
    // The menu passed in is stored by reference in the new host, so pass the menu that will own
    // the editor.
    std::unique_ptr<MorbexWidgetHost> MakeMorbexHost(GameSelector& menu) override;
    int32_t GetAppHeight() const override;
    void LoadResourceGroup(const std::string& name) override;
    EffectSystem* GetEffectSystem() override;
    // Animations are named by id here and in KillReanimation, so the menu can hold an id instead
    // of a pointer and look it up at each use.
    Reanimation* FindReanimation(uint32_t id) const override;
    void KillReanimation(uint32_t id) override;
    ParticleSystem* AddParticleSystem(float x, float y, int32_t renderOrder, int32_t particleType) override;
    PlayerProfile* GetProfile() const override;
    GameMode GetGameMode() const override;
    void GrantAchievement(int32_t id, bool show) override;
    int32_t CountTrophiesOnPage(int32_t page) const override;
    bool HasAllTrophies() const override;
    bool HasAllPlants() const override;
    ZenGarden* GetZenGarden() override;
    int32_t CheckTypingChecks(int32_t key) override;
    void ToggleHiddenMode(int32_t index) override;
    bool AreCheatKeysEnabled() const override;
    bool FileExists(const std::string& path) override;
    void Redraw() override;
    void PreloadReanimations() override;
    bool IsDialogOpen(int dialogId) const override;
    // Gives back the dialog, which the caller may adjust before waiting on it; DoModalMessage
    // gives back an integer result instead.
    YarvDialog* DoDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                         const std::string& footer, int buttonMode) override;
    int DoModalMessage(int dialogId, const std::string& header, const std::string& lines, const std::string& yesLabel,
                       const std::string& noLabel, int buttonMode) override;
    void AddDialogById(int dialogId, YarvDialog* dialog) override;
    bool KillDialogById(int dialogId) override;
    void SetFocus(Tavo::Widget* widget) override;
    void DoOptionsDialog(bool fromMenu) override;
    void RunAlmanacDialog() override;
    bool WaitForStore(int32_t nextLevelMessage, bool backToGame) override;
    // True from the moment a close is requested, not just once shut-down has begun.
    bool IsClosing() const override;
    // Const, so that the caller can inspect or compare the menu but not change it through this
    // pointer.
    const GameSelector* GetGameSelector() const override;
    void KillGameSelector() override;
    void ShowChallengeScreen(int32_t page) override;
    void ShowAwardScreen(int32_t awardKind, bool showAchievements) override;
    void StartGame(GameMode mode, bool resume) override;
};
