#include "effects/core/effect_system.h"

void EffectSystem::Update()
{
    if (!mParticleHolder)
        return;
    for (ParticleSystem& system : mParticleHolder->mParticleSystemPool)
        if (!system.mAttached)
            system.Update();
    for (Trail& trail : *mTrailHolder)
        if (!trail.mAttached)
            trail.Age();
    for (Reanimation& reanimation : *mReanimationHolder)
        if (!reanimation.mManualUpdate)
            reanimation.Update();
}

void EffectSystem::ProcessDeletes()
{
    if (!mParticleHolder)
        return;
    Tavo::IdPool<ParticleSystem>& systems = mParticleHolder->mParticleSystemPool;
    for (uint32_t i = 0; i < systems.HighWater(); ++i)
    {
        if (!systems.IsLiveSlot(i) || !systems.RecordAt(i)->mDead)
            continue;
        mParticleHolder->ResetSystemSlot(i);
        systems.Free(systems.RecordAt(i));
    }
    for (Trail& trail : *mTrailHolder)
        if (trail.mDead)
            mTrailHolder->Free(&trail);
    for (Reanimation& reanimation : *mReanimationHolder)
    {
        if (!reanimation.mDead)
            continue;
        reanimation.FreeTrackStates();
        mReanimationHolder->Free(&reanimation);
    }
    for (Attachment& attachment : *mAttachmentHolder)
    {
        if (!attachment.mDead)
            continue;
        attachment.DieOnFree();
        mAttachmentHolder->Free(&attachment);
    }
}
