/*
 * Declares what the store screen may ask of the application: profile, guide, sounds, resources,
 * input and messages. The reference to the application sits in the base template, and no state is
 * added here, so the answers follow the application's current state.
 */
#pragma once

#include "game/app/yarv_host_base.h"
#include "game/screens/store_screen_host.h"

class YarvApp;

// The store's view of the game application.
class YarvStoreHost final : public YarvHostBase<StoreScreenHost>
{
public:
    explicit YarvStoreHost(YarvApp& app) : YarvHostBase(app) {}

    PlayerProfile* GetProfile() const override;
    // False when there is no profile to save, as well as when saving it fails.
    bool SaveProfile() override;
    ZenGarden* GetZenGarden() override;
    bool HasSeedType(int32_t seedType) const override;
    void GrantAchievement(int32_t id, bool show) override;
    int64_t GetCurrentTime() const override;
    int32_t GetGuideState() const override;
    int32_t GetGuideMessageIndex() const override;
    void GuideEnter() override;
    void GuideRemove() override;
    void GuideUpdate() override;
    void GuideTalkIndex(int32_t index) override;
    bool GuideHasMessage() override;
    void GuideStopTalking() override;
    void GuideDrawMessage(Tavo::Graphics* g) override;
    void EnsureReanimLoaded(int32_t reanimType) override;
    bool IsSoundEffectActive(int32_t kind) const override;
    void LoadResourceGroup(const std::string& name) override;
    std::string GetString(const std::string& key, const std::string& defaultText) const override;
    int32_t GetUpdateCount() const override;
    bool IsDemoActive() const override;
    int32_t GetMouseX() const override;
    int32_t GetMouseY() const override;
    void SetCursorSlot(int32_t slot) override;
    // Waits for the player's answer and gives 0 instead of it once the program is closing.
    int32_t WaitForMessage(int32_t dialogId, const std::string& header, const std::string& lines,
                           const std::string& footer, int32_t buttonMode) override;
    bool IsShuttingDown() const override;
    // Call after the purchase is recorded, since the seed bank and the chooser are refreshed at
    // once.
    void UpdateAfterPurchase(bool seedSlotsChanged) override;
};
