/*
 * Declares the adapter that lets the cut-scene code work through the CutSceneHost interface
 * instead of the whole application class. YarvApp is only forward-declared, which is enough for a
 * stored reference; the bodies that need its members are in the .cpp.
 */
#pragma once

#include "game/board/cut_scene_host.h"

class YarvApp;

// The cut-scene's view of the game application.
class YarvCutSceneHost final : public CutSceneHost
{
public:
    explicit YarvCutSceneHost(YarvApp& app) : mApp(app) {}

    void GuideEnter() override;
    void GuideRemove() override;
    void GuideLeave() override;
    void GuideUpdate() override;
    void GuideTalkIndex(int32_t index) override;
    bool GuideTalkNextMessage() override;
    int32_t GetGuideMessageIndex() const override;
    void SetGuideMessageIndex(int32_t index) override;
    bool IsGuidePresent() const override;
    bool IsGuideLeaving() const override;
    void GuidePlayGrab() override;
    void GuideDrawMessage(Tavo::Graphics* g) override;
    void EnsureTunePlaying(int32_t tune, int32_t order) override;
    // Returns the dialog's result once the player has answered, so the caller must be able to wait
    // here.
    int32_t AskUpgradeOffer(int32_t price, const std::string& body) override;
    void ShowGameOverDialog(const std::string& message, bool showModeName) override;
    bool SaveProfile() override;
    void SetSoundEffectsMuted(bool muted) override;
    bool HasSeedType(int32_t seedType) const override;
    SeedChooserView* GetSeedChooser() const override;
    void KillSeedChooser() override;
    bool IsGuideReanim(uint32_t reanimId) const override;
    void StartGame(GameMode mode, bool resume) override;

private:
    // Not owned: the application has to outlive this host.
    YarvApp& mApp;
};
