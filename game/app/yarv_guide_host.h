#pragma once

#include "game/app/guide.h"
#include "game/app/yarv_host_base.h"

class YarvApp;

// The guide's view of the game application.
class YarvGuideHost final : public YarvHostBase<GuideHost>
{
public:
    explicit YarvGuideHost(YarvApp& app) : YarvHostBase(app) {}

    void StopSoundEffect(int32_t kind) override;
    // The level intro (scene 2, where he talks) of a board on the stormy night.
    bool IsStormyNightIntro() const override;
    const PlayerProfile* GetProfile() const override;
    bool IsDialogOpen(int32_t dialogId) const override;
    int32_t GetInteger(const std::string& id, int32_t defaultValue) const override;
    std::string GetString(const std::string& id, const std::string& defaultText) const override;
};
