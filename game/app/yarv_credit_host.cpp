/*
 * Carries the credit screen's requests to the application: timing, music volume, effects, modal
 * messages and the way back to the menu. The screen itself is tracked by the credit registry, not
 * by an application field, so the calls that check, show or kill it go through the global credit
 * functions.
 */
#include "game/app/yarv_credit_host.h"

#include "effects/core/effect_system.h"
#include "framework/resources/resource_manager.h"
#include "game/services/music_player.h"
#include "game/app/yarv_app.h"
#include "game/app/yarv_credit_screens.h"
#include "game/board/pool_effect.h"

uint32_t YarvCreditHost::GetTicks()
{
    return mApp.clock->GetTicks();
}

bool YarvCreditHost::IsDemoActive() const
{
    // Playback counts as well as recording.
    return mApp.demoRecording || mApp.demoPlaying;
}

void YarvCreditHost::ResetFrameTiming()
{
    // As the application does after a load: the update loop owes no time for it.
    mApp.lastTick = mApp.clock->GetTicks();
    // Cleared along with the last tick, or time already owed would still be made up.
    mApp.timeOwed = 0.0;
}

double YarvCreditHost::GetMusicVolume() const
{
    return mApp.GetMusicVolume();
}

void YarvCreditHost::SetMusicVolume(double volume)
{
    mApp.SetMusicVolume(volume);
}

void YarvCreditHost::ReleaseSoundEffect(int32_t kind)
{
    mApp.StopSoundEffect(kind);
}

void YarvCreditHost::LoadResourceGroup(const std::string& name)
{
    if (mApp.resourceManager)
        Tavo::LoadResourceGroupTimed(mApp.resourceManager.get(), name);
}

void YarvCreditHost::FreeAllEffects()
{
    if (mApp.mEffectSystem)
        mApp.mEffectSystem->FreeAll();
}

ParticleSystem* YarvCreditHost::AddParticleSystem(float x, float y, int32_t renderOrder, int32_t particleType)
{
    return mApp.AddParticleSystem(x, y, renderOrder, particleType);
}

PoolEffect* YarvCreditHost::GetPoolEffect()
{
    return mApp.mPoolEffect.get();
}

void YarvCreditHost::SetCursorSlot(int32_t slot)
{
    mApp.SetCursor(slot);
    mApp.EnforceCursor();
}

int32_t YarvCreditHost::DoModalMessage(int32_t dialogId, const std::string& header, const std::string& lines,
                                       const std::string& yesLabel, const std::string& noLabel, int32_t buttonMode)
{
    return mApp.DoModalMessage(dialogId, header, lines, yesLabel, noLabel, buttonMode);
}

bool YarvCreditHost::IsCurrentCreditScreen(const CreditScreen* screen) const
{
    // A killed screen fails this test, because the registry clears its pointer before the widget
    // is deleted.
    return !mApp.shutdownFlag && !mApp.mCloseRequested && GetCreditScreen(mApp) == screen;
}

// Only the screen goes; the registry entry keeps its host, which can serve a later screen.
void YarvCreditHost::KillCreditScreen()
{
    ::KillCreditScreen(mApp);
}

void YarvCreditHost::ReturnToMainMenu()
{
    mApp.ReturnToMainMenu();
}

// Replaces the screen that is showing, even when that screen made the call, as the old one goes
// through the deferred delete list.
void YarvCreditHost::ShowCreditScreen()
{
    ::ShowCreditScreen(mApp);
}
