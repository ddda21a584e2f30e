/*
 * Supplies the guide with the application's sound effects, profile, texts and dialog state, read
 * afresh at each call.
 */
#include "game/app/yarv_guide_host.h"

#include "game/services/sound_effects.h"
#include "game/app/yarv_app.h"
#include "game/board/board.h"
#include "game/modes/mode_rules.h"

void YarvGuideHost::StopSoundEffect(int32_t kind)
{
    if (mApp.mSoundEffects)
        FindActiveSoundEffect(*mApp.mSoundEffects, kind);
}

bool YarvGuideHost::IsStormyNightIntro() const
{
    // The scene and the board are tested first, since the level is read through the board pointer.
    return mApp.mGameScene.load() == SCENE_LEVEL_INTRO && mApp.mBoard != nullptr &&
           IsStormyNightLevel(mApp.mGameMode, mApp.mBoard->mLevel);
}

const PlayerProfile* YarvGuideHost::GetProfile() const
{
    return mApp.mProfile;
}

bool YarvGuideHost::IsDialogOpen(int32_t dialogId) const
{
    // Looks the id up directly in the dialog map; count is 0 or 1 for a map with unique keys.
    return mApp.dialogMap.count(dialogId) != 0;
}

int32_t YarvGuideHost::GetInteger(const std::string& id, int32_t defaultValue) const
{
    return mApp.GetInteger(id, defaultValue);
}

std::string YarvGuideHost::GetString(const std::string& id, const std::string& defaultText) const
{
    return mApp.GetString(id, defaultText);
}
