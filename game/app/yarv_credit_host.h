/*
 * Gives the credit screen its timing, sound, effects and navigation through an interface backed by
 * the application. The registry of credit screens creates the host on the first showing and reuses
 * it for later ones, so nothing tied to a single screen should be stored here.
 */
#pragma once

#include "game/app/yarv_host_base.h"
#include "game/screens/credit_screen_host.h"

class YarvApp;

// The credit screen's view of the game application.
class YarvCreditHost final : public YarvHostBase<CreditScreenHost>
{
public:
    explicit YarvCreditHost(YarvApp& app) : YarvHostBase(app) {}

    uint32_t GetTicks() override;
    bool IsDemoActive() const override;
    // Call it after slow work such as loading, so the update loop does not replay the lost time.
    void ResetFrameTiming() override;
    double GetMusicVolume() const override;
    void SetMusicVolume(double volume) override;
    void ReleaseSoundEffect(int32_t kind) override;
    void LoadResourceGroup(const std::string& name) override;
    void FreeAllEffects() override;
    ParticleSystem* AddParticleSystem(float x, float y, int32_t renderOrder, int32_t particleType) override;
    PoolEffect* GetPoolEffect() override;
    void SetCursorSlot(int32_t slot) override;
    int32_t DoModalMessage(int32_t dialogId, const std::string& header, const std::string& lines,
                           const std::string& yesLabel, const std::string& noLabel, int32_t buttonMode) override;
    // Compares addresses only and is false once the application is closing.
    bool IsCurrentCreditScreen(const CreditScreen* screen) const override;
    void KillCreditScreen() override;
    void ReturnToMainMenu() override;
    void ShowCreditScreen() override;
};
