/*
 * Declares the avatar editor's adapter, which takes its host interface directly and not through
 * YarvHostBase, so it offers no sound calls of its own.
 */
#pragma once

#include "game/screens/morbex_widget_host.h"

class GameSelector;
class YarvApp;

// The avatar editor's view of the game application and of the main menu that owns it.
class YarvMorbexHost final : public MorbexWidgetHost
{
public:
    // Stores both references without owning either, so the application and the menu must outlive
    // this host.
    YarvMorbexHost(YarvApp& app, GameSelector& menu) : mApp(app), mMenu(menu) {}

    PlayerProfile* GetProfile() const override;
    void SaveProfile() override;
    std::string GetString(const std::string& key, const std::string& defaultText) const override;
    int DoModalMessage(int dialogId, const std::string& header, const std::string& lines, const std::string& yesLabel,
                       const std::string& noLabel, int buttonMode) override;
    bool IsShuttingDown() const override;
    int32_t GetSlideCounter() const override;
    void StartSlide(int32_t targetX, int32_t targetY) override;
    void FocusMenu() override;

private:
    YarvApp& mApp;
    GameSelector& mMenu;
};
