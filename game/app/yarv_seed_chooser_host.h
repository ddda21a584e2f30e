/*
 * Declares the interface through which the seed chooser reaches the application, so that the
 * screen need not know the application class. The base template holds the reference to the
 * application, and the class adds no state of its own.
 */
#pragma once

#include "game/app/yarv_host_base.h"
#include "game/screens/seed_chooser_host.h"

class YarvApp;

// The seed chooser's view of the game application.
class YarvSeedChooserHost : public YarvHostBase<SeedChooserHost>
{
public:
    explicit YarvSeedChooserHost(YarvApp& app) : YarvHostBase(app) {}

    Board* GetBoard() const override;
    PlayerProfile* GetProfile() const override;
    GameMode GetGameMode() const override;
    GameScene GetGameScene() const override;
    SeedChooserScreen* GetSeedChooser() const override;
    // Also true once a close has been requested, so check it after a call that waited for the
    // player.
    bool IsShuttingDown() const override;
    bool HasSeedType(int32_t seedType) const override;
    int32_t GetUnlockedSeedCount() const override;
    int32_t GetMouseX() const override;
    int32_t GetMouseY() const override;
    bool IsMouseInWindow() const override;
    bool IsActive() const override;
    void SetCursorSlot(int32_t slot) override;
    int32_t GetDialogCount() const override;
    bool IsDialogOpen(int32_t dialogId) const override;
    void KillDialog(int32_t dialogId) override;
    int32_t DoModalMessage(int32_t dialogId, const std::string& header, const std::string& lines,
                           const std::string& yesLabel, const std::string& noLabel, int32_t buttonMode) override;
    // Returns while the dialog is still open, unlike the almanac and store calls below.
    void OpenImitaterDialog(SeedChooserScreen& chooser) override;
    // The almanac opens over the chooser at the zombie's page and returns when it closes.
    void DoAlmanacDialog(int32_t zombieType) override;
    // Waits until the store is closed; true means the player chose to go to the tree and no
    // shutdown has begun.
    bool VisitStore() override;
    void DoOptionsDialog() override;
    void KillBoard() override;
    void StartGame(GameMode mode, bool resume) override;
    int32_t GetInteger(const std::string& key, int32_t defaultValue) const override;
};
