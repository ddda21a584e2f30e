#pragma once

#include <cstdint>
#include <string>

#include "game/services/game_scene.h"
#include "game/data/game_mode.h"

class Board;
class MusicPlayer;
class PlayerProfile;
class SeedChooserScreen;

// What the seed chooser and the imitater dialog ask of the application: the level's board and the
// player, the pointer and the cursor, the dialogs they open and wait for, and the screens they lead
// to. Main thread only.
class SeedChooserHost
{
public:
    virtual ~SeedChooserHost() = default;

    virtual Board* GetBoard() const = 0;
    // Null when there is no current player.
    virtual PlayerProfile* GetProfile() const = 0;
    virtual GameMode GetGameMode() const = 0;
    virtual GameScene GetGameScene() const = 0;
    // The application's current chooser; null once it was killed. A handler that waited for a
    // nested dialog compares itself with it before touching any member.
    virtual SeedChooserScreen* GetSeedChooser() const = 0;
    virtual bool IsShuttingDown() const = 0;
    virtual bool HasSeedType(int32_t seedType) const = 0;
    virtual int32_t GetUnlockedSeedCount() const = 0;

    // The pointer: the widget manager's last position, whether it is inside the window, and
    // whether the application has the input focus.
    virtual int32_t GetMouseX() const = 0;
    virtual int32_t GetMouseY() const = 0;
    virtual bool IsMouseInWindow() const = 0;
    virtual bool IsActive() const = 0;
    // 0 the arrow, 1 the hand; applied at once.
    virtual void SetCursorSlot(int32_t slot) = 0;

    virtual int32_t GetDialogCount() const = 0;
    virtual bool IsDialogOpen(int32_t dialogId) const = 0;
    virtual void KillDialog(int32_t dialogId) = 0;
    // A modal dialog with the two button labels, run until answered: 1000 yes, 1001 no, 0 closed.
    virtual int32_t DoModalMessage(int32_t dialogId, const std::string& header, const std::string& lines,
                                   const std::string& yesLabel, const std::string& noLabel, int32_t buttonMode) = 0;
    // The imitater dialog over the chooser, centred on it and focused.
    virtual void OpenImitaterDialog(SeedChooserScreen& chooser) = 0;
    // The almanac at a zombie's page (-1 its index page), waited for.
    virtual void DoAlmanacDialog(int32_t zombieType) = 0;
    // The store over the chooser, waited for; true when the player asked for the tree of wisdom.
    virtual bool VisitStore() = 0;
    virtual void DoOptionsDialog() = 0;
    virtual void KillBoard() = 0;
    virtual void StartGame(GameMode mode, bool resume) = 0;

    virtual void PlaySample(int32_t soundId) = 0;
    // Null before the music player is made.
    virtual MusicPlayer* GetMusicPlayer() = 0;
    // An integer of the properties files, or the default.
    virtual int32_t GetInteger(const std::string& key, int32_t defaultValue) const = 0;
};
