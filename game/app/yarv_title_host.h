#pragma once

#include <cstdint>
#include <vector>

#include "game/screens/title_screen_host.h"

class YarvApp;

// The title screen's view of the game application. It remembers the load bar's pop-up animations,
// so that the hand-over can end them.
class YarvTitleHost final : public TitleScreenHost
{
public:
    explicit YarvTitleHost(YarvApp& app) : mApp(app) {}

    bool IsShuttingDown() const override;
    MusicPlayer* GetMusicPlayer() override;
    void StartLoadingThread() override;
    double GetLoadingThreadProgress() const override;
    // Never after a load that failed: its error is on its way to the main thread, which ends the
    // program instead of handing over.
    bool HasLoadingWorkFinished() const override;
    void LoadingCompleted() override;
    void PlaySample(int64_t soundId) override;
    uint32_t GetMillisecondsSinceStart() const override;
    Reanimation* AllocReanimation(float x, float y, int32_t renderOrder, int32_t reanimType) override;
    void UpdateEffects() override;
    void DrawReanimations(Tavo::Graphics* g) override;

    // Kills the pop-up animations still alive.
    void KillPopUps();

private:
    YarvApp& mApp;
    std::vector<uint32_t> mPopUpIds;
};
