#include "effects/core/attachment.h"

#include "effects/core/effect_system.h"

void Attachment::Init()
{
    Tavo::ZeroRecord(*this);
    for (AttachedEffect& effect : mEffectArray)
        effect.mOffset = Tavo::Matrix3();
}

void Attachment::Die()
{
    // Emptied before the entries are ended, so that an attachment that lists itself, directly or
    // through others, is ended once instead of without end.
    const int32_t count = mNumEffects < 0 ? 0 : (mNumEffects > kMaxEffectsPerAttachment ? kMaxEffectsPerAttachment : mNumEffects);
    mNumEffects = 0;
    mDead = true;
    EffectSystem* effects = g_effectSystem;
    for (int32_t i = 0; i < count; ++i)
    {
        AttachedEffect& entry = mEffectArray[i];
        const uint32_t id = entry.mEffectId;
        entry.mEffectId = 0;
        if (effects == nullptr)
            continue;
        switch (entry.mEffectType)
        {
        case EFFECT_PARTICLE:
            if (ParticleSystem* system = effects->mParticleHolder ? effects->mParticleHolder->mParticleSystemPool.Find(id) : nullptr)
                system->Die();
            break;
        case EFFECT_TRAIL:
            if (Trail* trail = effects->mTrailHolder ? effects->mTrailHolder->Find(id) : nullptr)
                trail->mDead = true;
            break;
        case EFFECT_REANIM:
            if (Reanimation* reanimation = effects->mReanimationHolder ? effects->mReanimationHolder->Find(id) : nullptr)
                reanimation->Die();
            break;
        case EFFECT_ATTACHMENT:
            if (Attachment* nested = effects->mAttachmentHolder ? effects->mAttachmentHolder->Find(id) : nullptr)
                nested->Die();
            break;
        default:
            break;
        }
    }
}

void KillAttachment(uint32_t& attachmentId)
{
    if (attachmentId == 0)
        return;
    const uint32_t id = attachmentId;
    attachmentId = 0;
    if (g_effectSystem == nullptr || !g_effectSystem->mAttachmentHolder)
        return;
    if (Attachment* attachment = g_effectSystem->mAttachmentHolder->Find(id))
        attachment->Die();
}

namespace Tavo
{
template <>
void IdPool<Attachment>::ResetSlot(Attachment& record)
{
    record.Init();
}

template <>
void IdPool<Attachment>::ReleaseSlot(Attachment& record)
{
    record.DieOnFree();
}
} // namespace Tavo
