#pragma once

#include <atomic>
#include <memory>

#include "framework/app/tavo_app.h"
#include "game/app/game_scene.h"
#include "game/app/yarv_effects_host.h"
#include "game/modes/game_mode.h"
#include "game/save/profile_mgr.h"

// The game's application object: the 800 by 600 screen, the product fields and the close handling.
// Its title screen starts the loading thread, so Start does not.
class YarvApp : public Tavo::TavoApp
{
public:
    YarvApp();
    ~YarvApp() override;

    void Init() override;
    void Shutdown() override;
    bool UpdateAppStep(bool* updated = nullptr) override;
    void CloseRequest() override;
    // Remembers the current player as "CurUser" and saves their progress, then the framework's
    // settings. False when anything could not be written.
    bool WriteToRegistry() override;

    // Reads the player list and, when no player is current, makes current the one the settings
    // value "CurUser" names (case ignored), else the first by name; none when the list is empty.
    void LoadPlayerList();

    // What the current player has earned (a new player's answers when there is none).
    bool HasSeedType(int32_t seedType) const;
    int32_t GetUnlockedSeedCount() const;
    bool HasTrophyForMode(int32_t mode) const;
    int32_t CountTrophiesOnPage(int32_t page) const;
    bool HasAllTrophies() const;

    // Set by a close request; the next step shuts the program down.
    std::atomic<bool> stopRequested{false};

    GameMode mGameMode = GAMEMODE_ADVENTURE;
    // Atomic: the loading thread names the scene in its log lines.
    std::atomic<GameScene> mGameScene{SCENE_LOADING};
    std::unique_ptr<ProfileMgr> mProfileMgr;
    // The player who is playing, an entry of mProfileMgr; null when there is none.
    PlayerProfile* mProfile = nullptr;

private:
    YarvEffectsHost mEffectsHost;
};

extern YarvApp* gYarvApp;
