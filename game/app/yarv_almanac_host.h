/*
 * Implements the almanac's host interface on YarvApp, which keeps it through a pointer to that
 * interface. YarvApp names this class a friend because CloseAlmanac calls its private
 * ResetFrameTiming.
 */
#pragma once

#include "game/app/yarv_host_base.h"
#include "game/screens/almanac_dialog_host.h"

// A declaration has to do here, since yarv_app.h itself includes this header.
class YarvApp;

// The almanac's view of the game application.
class YarvAlmanacHost : public YarvHostBase<AlmanacDialogHost>
{
public:
    explicit YarvAlmanacHost(YarvApp& app) : YarvHostBase(app) {}

    PlayerProfile* GetProfile() const override;
    bool HasSeedType(int32_t seedType) const override;
    bool IsBoardPaused() const override;
    PoolEffect* GetPoolEffect() override;
    ReanimImageCache* GetReanimImageCache() override;
    int32_t GetMouseX() const override;
    int32_t GetMouseY() const override;
    void SetCursorSlot(int32_t slot) override;
    std::string GetString(const std::string& key, const std::string& defaultText) const override;
    void LoadResourceGroup(const std::string& name) override;
    void CloseAlmanac() override;
};
