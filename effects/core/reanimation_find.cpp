/*
 * Searches a tree of attached animations for one of a given type. FindReanimOfType tests the
 * animation it is given, then calls itself on the child that FirstLiveAttachedReanimation finds
 * for each track. Children are resolved from ids through the pools of g_effectSystem on every
 * call, so a stale id is passed over.
 */
#include "effects/core/attachment.h"
#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/core/reanimation_find.h"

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

Reanimation* FindReanimOfType(Reanimation& reanim, int32_t type)
{
    if (reanim.mReanimationType == type)
        return &reanim;
    if (reanim.mTrackInstances == nullptr)
        return nullptr;
    // The search is depth first: a match deep under track 0 wins over a direct child on track 1.
    for (int32_t track = 0; track < reanim.TrackCount(); ++track)
    {
        // Only the first live animation on a track is searched.
        if (Reanimation* child = FirstLiveAttachedReanimation(reanim.mTrackInstances[track].mAttachmentId))
            if (Reanimation* found = FindReanimOfType(*child, type))
                return found;
    }
    return nullptr;
}
