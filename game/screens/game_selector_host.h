#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/data/game_mode.h"

class AchievementsWidgetHost;
class EffectSystem;
class GameDialogHost;
class GameSelector;
class MorbexWidgetHost;
class MusicPlayer;
class PlayerProfile;
class YarvDialog;
class ZenGarden;
struct ParticleSystem;
struct Reanimation;
namespace Tavo
{
class Widget;
}

// What the main menu asks of the application: its effects, sounds and tune, the player and what
// they earned, the dialogs it opens, the screens and games its buttons lead to, and the hosts of
// the dialogs and pages it makes.
class GameSelectorHost
{
public:
    virtual ~GameSelectorHost() = default;

    // The hosts of the dialogs, the achievements page and the avatar editor the menu makes.
    virtual GameDialogHost* GetDialogHost() = 0;
    virtual AchievementsWidgetHost* GetAchievementsHost() = 0;
    virtual std::unique_ptr<MorbexWidgetHost> MakeMorbexHost(GameSelector& menu) = 0;

    // The window's height, which the pages below and above the menu are placed by.
    virtual int32_t GetAppHeight() const = 0;
    // Loads the resource group, logging the time it took.
    virtual void LoadResourceGroup(const std::string& name) = 0;
    // Null before the loading made it.
    virtual EffectSystem* GetEffectSystem() = 0;
    virtual Reanimation* FindReanimation(uint32_t id) const = 0;
    virtual void KillReanimation(uint32_t id) = 0;
    // Null when the pools are full or the type is unknown (both logged).
    virtual ParticleSystem* AddParticleSystem(float x, float y, int32_t renderOrder, int32_t particleType) = 0;
    // Null when no song was loaded.
    virtual MusicPlayer* GetMusicPlayer() = 0;
    virtual void PlaySample(int soundId) = 0;
    virtual void PlaySoundEffect(int32_t kind) = 0;

    // The current player; null when there is none.
    virtual PlayerProfile* GetProfile() const = 0;
    virtual GameMode GetGameMode() const = 0;
    virtual void GrantAchievement(int32_t id, bool show) = 0;
    virtual int32_t CountTrophiesOnPage(int32_t page) const = 0;
    virtual bool HasAllTrophies() const = 0;
    virtual bool HasAllPlants() const = 0;
    // Null before the loading made it.
    virtual ZenGarden* GetZenGarden() = 0;
    // The phrase a key completed, -1 for none.
    virtual int32_t CheckTypingChecks(int32_t key) = 0;
    virtual void ToggleHiddenMode(int32_t index) = 0;
    virtual bool AreCheatKeysEnabled() const = 0;
    virtual bool FileExists(const std::string& path) = 0;
    // Draws the screen at once, before a long step.
    virtual void Redraw() = 0;
    // Loads the animations the current player needs soon.
    virtual void PreloadReanimations() = 0;

    virtual bool IsDialogOpen(int dialogId) const = 0;
    virtual YarvDialog* DoDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                                 const std::string& footer, int buttonMode) = 0;
    // Runs the main loop until the modal dialog is answered; the button id, 0 when closed.
    virtual int DoModalMessage(int dialogId, const std::string& header, const std::string& lines,
                               const std::string& yesLabel, const std::string& noLabel, int buttonMode) = 0;
    virtual void AddDialogById(int dialogId, YarvDialog* dialog) = 0;
    virtual bool KillDialogById(int dialogId) = 0;
    virtual void SetFocus(Tavo::Widget* widget) = 0;
    virtual void DoOptionsDialog(bool fromMenu) = 0;
    // The almanac, waited for while the main loop runs.
    virtual void RunAlmanacDialog() = 0;
    // The store, waited for while the main loop runs; true when the player chose the tree of wisdom.
    virtual bool WaitForStore(int32_t nextLevelMessage, bool backToGame) = 0;

    // The program is closing: nothing more may start.
    virtual bool IsClosing() const = 0;
    // The menu the application shows now; null when none.
    virtual const GameSelector* GetGameSelector() const = 0;
    // Queues the menu for deletion: the caller reads nothing of it afterwards.
    virtual void KillGameSelector() = 0;
    virtual void ShowChallengeScreen(int32_t page) = 0;
    virtual void ShowAwardScreen(int32_t awardKind, bool showAchievements) = 0;
    virtual void StartGame(GameMode mode, bool resume) = 0;

protected:
    GameSelectorHost() = default;
    GameSelectorHost(const GameSelectorHost&) = default;
    GameSelectorHost& operator=(const GameSelectorHost&) = default;
};
