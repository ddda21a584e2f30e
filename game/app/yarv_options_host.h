/*
 * Declares the options dialog's adapter to the application. Settings are exposed as getter and
 * setter pairs, while leaving, restarting and the credits are single calls that hide their steps
 * from the dialog. The application reference and the sound calls come from YarvHostBase.
 */
#pragma once

#include "game/app/yarv_host_base.h"
#include "game/screens/options_dialog_host.h"

class YarvApp;

// The options dialog's view of the game application.
class YarvOptionsHost : public YarvHostBase<OptionsDialogHost>
{
public:
    explicit YarvOptionsHost(YarvApp& app) : YarvHostBase(app) {}

    Board* GetBoard() const override;
    PlayerProfile* GetProfile() const override;
    GameMode GetGameMode() const override;
    GameScene GetGameScene() const override;
    // Null when the options dialog is not open, so check it before use.
    NewOptionsDialog* GetOptionsDialog() const override;
    bool IsShuttingDown() const override;
    bool IsWindowed() const override;
    double GetMusicVolume() const override;
    void SetMusicVolume(double volume) override;
    double GetSfxVolume() const override;
    void SetSfxVolume(double volume) override;
    // Separate from SetMusicVolume, which does not make this call itself in this class.
    void ApplyMusicVolumeToSoundEffects() override;
    int32_t GetInteger(const std::string& id, int32_t defaultValue) const override;
    double GetDouble(const std::string& id, double defaultValue) const override;
    std::string GetString(const std::string& id, const std::string& defaultText) const override;
    void CheckTypedPhrases(int32_t key) override;
    void CloseOptionsDialog() override;
    void DoAlmanacDialog() override;
    void ShowCredits() override;
    void DoLeaveGameDialog() override;
    void QuitToMainMenu() override;
    // Pair it with RestartLevel: this one waits for the answer, the other does the work without
    // asking.
    int AskRestart(const std::string& header, const std::string& lines) override;
    void RestartLevel() override;
};
