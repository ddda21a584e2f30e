#include "effects/core/effect_system.h"

EffectSystem* g_effectSystem = nullptr;

EffectSystem::~EffectSystem()
{
    Release();
    if (g_effectSystem == this)
        g_effectSystem = nullptr;
}

void EffectSystem::Init()
{
    g_effectSystem = this;
    Release();
    mParticleHolder = std::make_unique<ParticlePools>();
    mTrailHolder = std::make_unique<Tavo::IdPool<Trail>>();
    mReanimationHolder = std::make_unique<Tavo::IdPool<Reanimation>>();
    mAttachmentHolder = std::make_unique<Tavo::IdPool<Attachment>>();
    mParticleHolder->Init();
    mTrailHolder->Init(kCapacity, "trails");
    mReanimationHolder->Init(kCapacity, "reanims");
    mAttachmentHolder->Init(kCapacity, "attachments");
}

void EffectSystem::FreeAll()
{
    if (mParticleHolder)
        mParticleHolder->Empty();
    if (mTrailHolder)
        mTrailHolder->FreeAll();
    if (mReanimationHolder)
    {
        for (uint32_t i = 0; i < mReanimationHolder->HighWater(); ++i)
        {
            if (!mReanimationHolder->IsLiveSlot(i))
                continue;
            Reanimation* reanimation = mReanimationHolder->RecordAt(i);
            reanimation->FreeTrackStates();
            mReanimationHolder->Free(reanimation);
        }
        mReanimationHolder->FreeAll();
    }
    if (mAttachmentHolder)
    {
        for (Attachment& attachment : *mAttachmentHolder)
        {
            attachment.DieOnFree();
            mAttachmentHolder->Free(&attachment);
        }
        mAttachmentHolder->FreeAll();
    }
}

void EffectSystem::Release()
{
    // Every record is ended while all four pools still exist, since ending one effect may reach
    // into another pool; only then does the storage go.
    FreeAll();
    mParticleHolder.reset();
    mTrailHolder.reset();
    mReanimationHolder.reset();
    mAttachmentHolder.reset();
}
