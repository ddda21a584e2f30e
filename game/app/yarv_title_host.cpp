/*
 * Runs the title screen's side of loading: it starts the loading thread, reports its progress and
 * hands over when the work is done. It also creates the pop-up animations in the shared effect
 * system and keeps their ids, so that KillPopUps can end exactly those.
 */
#include "game/app/yarv_title_host.h"

#include "effects/core/effect_system.h"
#include "effects/definitions/reanim_definitions.h"
#include "game/services/music_player.h"
#include "game/app/yarv_app.h"

bool YarvTitleHost::IsShuttingDown() const
{
    // A mere close request does not count here, unlike in the seed chooser's and store's hosts.
    return mApp.shutdownFlag;
}

MusicPlayer* YarvTitleHost::GetMusicPlayer()
{
    return mApp.mMusicPlayer.get();
}

void YarvTitleHost::StartLoadingThread()
{
    mApp.StartLoadingThread();
}

double YarvTitleHost::GetLoadingThreadProgress() const
{
    return mApp.GetLoadingThreadProgress();
}

bool YarvTitleHost::HasLoadingWorkFinished() const
{
    // The end of loading as the main thread handled it, not when the thread happened to end: a
    // replay then sees it at the update the recording saw it.
    return !mApp.LoadingFailed() && mApp.loadingCompleted;
}

void YarvTitleHost::LoadingCompleted()
{
    mApp.LoadingCompleted();
}

void YarvTitleHost::PlaySample(int64_t soundId)
{
    // The id is narrowed to int, so it must fit in one.
    mApp.PlaySample(static_cast<int>(soundId));
}

uint32_t YarvTitleHost::GetMillisecondsSinceStart() const
{
    return mApp.clock->GetTicks() - mApp.startTicks;
}

Reanimation* YarvTitleHost::AllocReanimation(float x, float y, int32_t renderOrder, int32_t reanimType)
{
    if (!mApp.mEffectSystem)
        return nullptr;
    Tavo::IdPool<Reanimation>* pool = mApp.mEffectSystem->mReanimationHolder.get();
    Reanimation* reanimation = ::AllocReanimation(pool, x, y, renderOrder, ReanimType(reanimType));
    // The id is kept rather than the pointer, because the animation may end and its record be
    // reused before KillPopUps runs. A failed allocation leaves nothing to remember.
    if (reanimation != nullptr)
        mPopUpIds.push_back(pool->IdOf(reanimation));
    return reanimation;
}

void YarvTitleHost::UpdateEffects()
{
    if (mApp.mEffectSystem)
        mApp.mEffectSystem->Update();
}

void YarvTitleHost::DrawReanimations(Tavo::Graphics* g)
{
    if (!mApp.mEffectSystem)
        return;
    // Walks the whole pool, so live animations not created through this host are drawn too, but
    // only their render group 0.
    for (Reanimation& reanimation : *mApp.mEffectSystem->mReanimationHolder)
    {
        if (!reanimation.mDead)
            reanimation.DrawRenderGroup(g, 0);
    }
}

void YarvTitleHost::KillPopUps()
{
    for (uint32_t id : mPopUpIds)
        mApp.KillReanimation(id);
    // Forgetting the ids makes a second call do nothing.
    mPopUpIds.clear();
}
