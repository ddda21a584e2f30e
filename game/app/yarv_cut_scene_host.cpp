/*
 * Carries out the cut-scene's requests on the application it was given. The guide's calls go to
 * the application or straight to the fields of mApp.mGuide; the others reach its music player,
 * dialogs, profile, seed chooser and game start. The host keeps no state besides that reference,
 * so a query answers for the application as it is at that moment. AskUpgradeOffer waits for the
 * player's answer, while ShowGameOverDialog puts its dialog up and returns.
 */
#include "game/app/yarv_cut_scene_host.h"

#include "effects/core/reanimation.h"
#include "framework/util/log.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/music_player.h"
#include "game/app/yarv_app.h"
#include "game/screens/game_over_dialog.h"
#include "game/screens/seed_chooser.h"

namespace
{
constexpr float kGrabRate = 18.0f;
constexpr int kOfferOffsetX = 120;
constexpr int kOfferOffsetY = 130;
} // namespace

void YarvCutSceneHost::GuideEnter()
{
    mApp.GuideEnter();
}

void YarvCutSceneHost::GuideRemove()
{
    mApp.GuideRemove();
}

void YarvCutSceneHost::GuideLeave()
{
    mApp.GuideLeave();
    // Without his animation he cannot walk off, and the message would stay active for ever.
    mApp.mGuide.mMessageIndex = -1;
}

void YarvCutSceneHost::GuideUpdate()
{
    mApp.GuideUpdate();
}

void YarvCutSceneHost::GuideTalkIndex(int32_t index)
{
    mApp.GuideTalkIndex(index);
}

bool YarvCutSceneHost::GuideTalkNextMessage()
{
    return mApp.GuideHasMessage();
}

int32_t YarvCutSceneHost::GetGuideMessageIndex() const
{
    return mApp.mGuide.mMessageIndex;
}

void YarvCutSceneHost::SetGuideMessageIndex(int32_t index)
{
    mApp.mGuide.mMessageIndex = index;
}

bool YarvCutSceneHost::IsGuidePresent() const
{
    return mApp.mGuide.mGuideState != GUIDE_ABSENT;
}

bool YarvCutSceneHost::IsGuideLeaving() const
{
    return mApp.mGuide.mGuideState == GUIDE_LEAVING;
}

void YarvCutSceneHost::GuidePlayGrab()
{
    // With no guide animation to be found the grab is skipped without a word to the caller.
    if (Reanimation* guide = mApp.mGuide.FindGuideReanim())
        guide->PlayAnim("anim_grab", LOOP_ONCE_THEN_HOLD, 0, kGrabRate);
}

void YarvCutSceneHost::GuideDrawMessage(Tavo::Graphics* g)
{
    mApp.GuideDrawMessage(g);
}

void YarvCutSceneHost::EnsureTunePlaying(int32_t tune, int32_t order)
{
    // The interface passes the tune as a plain integer, so it is cast here and has to be a valid
    // MusicTune value. Without a music player the request is dropped.
    if (mApp.mMusicPlayer)
        mApp.mMusicPlayer->StartTune(MusicTune(tune), order);
}

int32_t YarvCutSceneHost::AskUpgradeOffer(int32_t price, const std::string& body)
{
    // The texts are already translated: they are shown as they stand.
    mApp.KillDialogById(DIALOG_GUIDE_MESSAGE);
    // The id was freed just above, so an older guide message cannot share it with this offer. The
    // price, formatted as money, becomes the header.
    YarvDialog* dialog =
        mApp.NewDialog(DIALOG_GUIDE_MESSAGE, true, FormatMoney(price), body, std::string(), Tavo::BUTTONS_YES_NO);
    mApp.AddDialogById(DIALOG_GUIDE_MESSAGE, dialog);
    // The offer takes the focus only when no widget has it; one that is already focused keeps it.
    if (mApp.widgetManager->focusWidget == nullptr)
        mApp.widgetManager->SetFocus(dialog);
    // Shifts the dialog from wherever it was first placed: one at (200, 150) ends up at (320,
    // 280).
    dialog->Move(dialog->x + kOfferOffsetX, dialog->y + kOfferOffsetY);
    return dialog->WaitForResult(true);
}

void YarvCutSceneHost::ShowGameOverDialog(const std::string& message, bool showModeName)
{
    // Unlike the upgrade offer, this dialog takes the focus unconditionally and is not waited for,
    // so the caller carries on while it is up.
    auto* dialog = new GameOverDialog(&mApp.mDialogHost, message, showModeName);
    mApp.AddDialogById(DIALOG_GAME_OVER, dialog);
    mApp.widgetManager->SetFocus(dialog);
}

bool YarvCutSceneHost::SaveProfile()
{
    // Having no current player counts as a failed save: it is logged and reported as false, the
    // same value a caller has to handle from SaveDetails.
    if (mApp.mProfile == nullptr)
    {
        LogFormatted("CutScene: no player to save");
        return false;
    }
    return mApp.mProfile->SaveDetails();
}

void YarvCutSceneHost::SetSoundEffectsMuted(bool muted)
{
    mApp.mSoundEffectsMuted = muted;
}

bool YarvCutSceneHost::HasSeedType(int32_t seedType) const
{
    return mApp.HasSeedType(seedType);
}

SeedChooserView* YarvCutSceneHost::GetSeedChooser() const
{
    return mApp.mSeedChooserScreen;
}

void YarvCutSceneHost::KillSeedChooser()
{
    mApp.KillSeedChooserScreen();
}

bool YarvCutSceneHost::IsGuideReanim(uint32_t reanimId) const
{
    // Id 0 is refused first, because it would otherwise match a guide whose body or blink id is
    // itself 0.
    return reanimId != 0 && (reanimId == mApp.mGuide.mGuideReanimId || reanimId == mApp.mGuide.mBlinkReanimId);
}

void YarvCutSceneHost::StartGame(GameMode mode, bool resume)
{
    mApp.StartGame(mode, resume);
}
