/*
 * Answers the effects toolkit through the global application pointer, giving false to its
 * yes-or-no questions while that pointer is null.
 */
#include "game/app/yarv_effects_host.h"

#include "game/app/app_state_text.h"
#include "game/app/yarv_app.h"

std::string YarvEffectsHost::GetAppStateString() const
{
    // The leading :: is needed: without it the name would find this member and recurse.
    return ::GetAppStateString();
}

bool YarvEffectsHost::HasUsedCheats() const
{
    const YarvApp* app = gYarvApp;
    if (app == nullptr)
        return false;
    if (!app->IsMainThread())
        return app->LoadingPlayerUsedCheats();
    return app->mProfile && app->mProfile->mHasUsedCheatKeys != 0;
}

bool YarvEffectsHost::IsLoadingStopped() const
{
    const YarvApp* app = gYarvApp;
    return app && app->shutdownRequest.load();
}
