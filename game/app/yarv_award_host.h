/*
 * Lets the award screen reach the application through an interface instead of the application
 * class itself. The overrides work on the application passed to the constructor, which the base
 * class keeps, and the class adds no state of its own.
 */
#pragma once

#include "game/app/yarv_host_base.h"
#include "game/screens/award_screen_host.h"

// A forward declaration is enough, as the application is named here only by reference; the source
// file includes the full class.
class YarvApp;

// The award screen's view of the game application.
class YarvAwardHost final : public YarvHostBase<AwardScreenHost>
{
public:
    explicit YarvAwardHost(YarvApp& app) : YarvHostBase(app) {}

    PlayerProfile* GetProfile() const override;
    GameMode GetGameMode() const override;
    bool HasAllTrophies() const override;
    int32_t CountTrophiesOnPage(int32_t page) const override;
    void GrantAchievement(int32_t id, bool show) override;
    std::string GetString(const std::string& id, const std::string& defaultText) const override;
    void LoadResourceGroup(const std::string& name) override;
    int32_t GetDialogCount() const override;
    bool IsDialogOpen(int32_t dialogId) const override;
    void SetCursorSlot(int32_t slot) override;
    // Compares addresses only, so the pointer need not lead to a live screen.
    bool IsCurrentAwardScreen(const AwardScreen* screen) const override;
    void KillAwardScreen() override;
    void ShowAwardScreen(int32_t awardKind, bool showAchievements) override;
    void ShowGameSelector() override;
    void ShowChallengeScreen(int32_t page) override;
    void StartGame(GameMode mode, bool resume) override;
    void ShowCreditScreen() override;
    void WaitForAlmanac() override;
    void WaitForStore(int32_t shopkeeperMessage) override;
    void StartZenGardenTutorial() override;
};
