#include "effects/core/attachment.h"
#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"

Reanimation* FirstLiveAttachedReanimation(uint32_t attachmentId)
{
    if (attachmentId == 0 || g_effectSystem == nullptr || !g_effectSystem->mAttachmentHolder ||
        !g_effectSystem->mReanimationHolder)
        return nullptr;
    Attachment* attachment = g_effectSystem->mAttachmentHolder->Find(attachmentId);
    if (attachment == nullptr)
        return nullptr;
    for (int32_t i = 0; i < attachment->EntryCount(); ++i)
    {
        const AttachedEffect& entry = attachment->mEffectArray[i];
        if (entry.mEffectType != EFFECT_REANIM)
            continue;
        Reanimation* reanim = g_effectSystem->mReanimationHolder->Find(entry.mEffectId);
        if (reanim != nullptr && !reanim->mDead)
            return reanim;
    }
    return nullptr;
}

Reanimation* Reanimation::FindReanimOfType(int32_t type)
{
    if (mReanimationType == type)
        return this;
    if (mTrackInstances == nullptr)
        return nullptr;
    for (int32_t track = 0; track < TrackCount(); ++track)
    {
        // Only the first live animation on a track is searched.
        if (Reanimation* child = FirstLiveAttachedReanimation(mTrackInstances[track].mAttachmentId))
            if (Reanimation* found = child->FindReanimOfType(type))
                return found;
    }
    return nullptr;
}
