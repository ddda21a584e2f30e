/*
 * Lets the challenge screen read the profile, input and settings and start a game without using
 * the application class directly. It adds no state to what the base class keeps.
 */
#pragma once

#include "game/app/yarv_host_base.h"
#include "game/screens/challenge_screen_host.h"

class YarvApp;

// The challenge screen's view of the game application.
class YarvChallengeHost : public YarvHostBase<ChallengeScreenHost>
{
public:
    // The application is passed on to the base, whose mApp the overrides use.
    explicit YarvChallengeHost(YarvApp& app) : YarvHostBase(app) {}

    PlayerProfile* GetProfile() const override;
    uint32_t GetUpdateCount() const override;
    bool IsPointerInActiveWindow() const override;
    int32_t GetMouseX() const override;
    int32_t GetMouseY() const override;
    int32_t GetInteger(const std::string& id, int32_t defaultValue) const override;
    std::string GetString(const std::string& id, const std::string& defaultText) const override;
    void LoadResourceGroup(const std::string& name) override;
    void KillChallengeScreen() override;
    void ReturnToMainMenu() override;
    void StartGame(GameMode mode, bool resume) override;
};
