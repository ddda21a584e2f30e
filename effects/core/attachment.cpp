/*
 * Keeps the lists of effects that follow an owner: it adds and removes entries, ends them or hands
 * them back, and makes room in the attachment pool. Owners and entries hold ids instead of
 * pointers, so each use looks the id up again and copes with an effect that has already gone.
 * Adding an effect finds or allocates the owner's attachment and writes its id back through the
 * reference. Ending or detaching empties the list and marks the attachment dead, while its slot
 * stays in the pool until it is freed.
 */
#include "effects/core/attachment.h"

#include "effects/core/effect_lookup.h"

namespace
{
// Ends the effect an entry names; a stale id ends nothing.
void KillEffect(int32_t kind, uint32_t id)
{
    switch (kind)
    {
    case EFFECT_PARTICLE:
        if (ParticleSystem* system = FindParticleSystemById(id))
            system->Die();
        break;
    case EFFECT_TRAIL:
        if (Trail* trail = FindTrailById(id))
            trail->mDead = true;
        break;
    case EFFECT_REANIM:
        if (Reanimation* reanimation = FindReanimationById(id))
            reanimation->Die();
        break;
    case EFFECT_ATTACHMENT:
        // Comes back here for each entry of the nested attachment, so a whole chain ends in one
        // call.
        if (Attachment* nested = FindAttachmentById(id))
            nested->Die();
        break;
    default:
        break;
    }
}

// Whether the effect an entry names is gone or has ended.
bool EffectEnded(const AttachedEffect& entry)
{
    switch (entry.mEffectType)
    {
    case EFFECT_PARTICLE:
    {
        const ParticleSystem* system = FindParticleSystemById(entry.mEffectId);
        // An ended effect can stay in its pool until it is freed, so a successful lookup alone
        // does not mean it is running.
        return system == nullptr || system->mDead;
    }
    case EFFECT_TRAIL:
    {
        const Trail* trail = FindTrailById(entry.mEffectId);
        return trail == nullptr || trail->mDead;
    }
    case EFFECT_REANIM:
    {
        const Reanimation* reanimation = FindReanimationById(entry.mEffectId);
        return reanimation == nullptr || reanimation->mDead;
    }
    case EFFECT_ATTACHMENT:
    {
        const Attachment* nested = FindAttachmentById(entry.mEffectId);
        return nested == nullptr || nested->mDead;
    }
    default:
        // An entry of an unknown kind counts as ended, so the sweep drops it and it cannot keep
        // its attachment alive.
        return true;
    }
}

// Drops the entries whose effects ended and frees every attachment left dead, so that a nearly full
// pool makes room before a new attachment is taken.
void SweepAttachments(Tavo::IdPool<Attachment>& pool)
{
    // One pass only: an outer attachment visited before the nested one it lists still sees that
    // one alive, and is freed by a later sweep at the earliest.
    for (Attachment& attachment : pool)
    {
        // The index moves on only when the entry stays. If B of A, B, C has ended, C moves to
        // index 1 and is tested there next.
        for (int32_t i = 0; i < attachment.EntryCount();)
        {
            if (EffectEnded(attachment.mEffectArray[i]))
                attachment.RemoveEntry(i);
            else
                ++i;
        }
        if (attachment.EntryCount() == 0)
            attachment.mDead = true;
        if (attachment.mDead)
        {
            attachment.DieOnFree();
            pool.Free(&attachment);
        }
    }
}

Attachment* NewAttachment(uint32_t& attachmentId)
{
    EffectSystem* effects = g_effectSystem;
    if (effects == nullptr || !effects->mAttachmentHolder)
        return nullptr;
    Tavo::IdPool<Attachment>& pool = *effects->mAttachmentHolder;
    // Sweeps once a single free slot is left: with a capacity of 100, at 99 live. This must come
    // before Alloc, because a fresh attachment has no entries yet and the sweep would free it.
    if (pool.LiveCount() + 1 >= pool.Capacity())
        SweepAttachments(pool);
    Attachment* attachment = pool.Alloc();
    // The owner's id changes only on success; after a failure it keeps its old value.
    if (attachment != nullptr)
        attachmentId = pool.IdOf(attachment);
    return attachment;
}
} // namespace

void Attachment::Init()
{
    Tavo::ZeroRecord(*this);
    // Zeroed matrices would collapse every point to the origin, so each offset is set again after
    // the clearing.
    for (AttachedEffect& effect : mEffectArray)
        effect.mOffset = Tavo::Matrix3();
}

int32_t Attachment::EntryCount() const
{
    // Bounds each loop over the array: a count of -3 reads as 0 and one of 20 as 16.
    return mNumEffects < 0 ? 0 : (mNumEffects > kMaxEffectsPerAttachment ? kMaxEffectsPerAttachment : mNumEffects);
}

void Attachment::RemoveEntry(int32_t index)
{
    const int32_t count = EntryCount();
    if (index < 0 || index >= count)
        return;
    // Shifts instead of swapping in the last entry, because the list order is also the drawing
    // order.
    for (int32_t i = index; i + 1 < count; ++i)
        mEffectArray[i] = mEffectArray[i + 1];
    // The vacated last place is wiped, so no second copy of the moved entry's id remains.
    mEffectArray[count - 1] = AttachedEffect{0, 0, Tavo::Matrix3(), false, false};
    mNumEffects = count - 1;
}

void Attachment::Die()
{
    // Emptied before the entries are ended, so that an attachment that lists itself, directly or
    // through others, is ended once instead of without end.
    const int32_t count = EntryCount();
    mNumEffects = 0;
    mDead = true;
    for (int32_t i = 0; i < count; ++i)
    {
        AttachedEffect& entry = mEffectArray[i];
        const uint32_t id = entry.mEffectId;
        entry.mEffectId = 0;
        KillEffect(entry.mEffectType, id);
    }
}

void Attachment::Detach()
{
    // Read before the reset below, after which EntryCount() would return 0 and the loop would
    // reach nothing.
    const int32_t count = EntryCount();
    mNumEffects = 0;
    mDead = true;
    for (int32_t i = 0; i < count; ++i)
    {
        AttachedEffect& entry = mEffectArray[i];
        const uint32_t id = entry.mEffectId;
        entry.mEffectId = 0;
        switch (entry.mEffectType)
        {
        case EFFECT_PARTICLE:
            if (ParticleSystem* system = FindParticleSystemById(id))
                system->mAttached = false;
            break;
        case EFFECT_TRAIL:
            if (Trail* trail = FindTrailById(id))
                trail->mAttached = false;
            break;
        case EFFECT_REANIM:
            // For an animation the attached flag is mManualUpdate, the one AttachReanimation sets.
            if (Reanimation* reanimation = FindReanimationById(id))
                reanimation->mManualUpdate = false;
            break;
        default:
            break;
        }
    }
}

AttachedEffect* AddAttachedEffect(uint32_t& attachmentId, EffectKind kind, uint32_t effectId, float x, float y)
{
    Attachment* attachment = FindAttachmentById(attachmentId);
    // A dead attachment can still be found until its slot is freed, and an effect added to it
    // would be lost with it.
    if (attachment == nullptr || attachment->mDead)
        attachment = NewAttachment(attachmentId);
    if (attachment == nullptr || attachment->EntryCount() >= kMaxEffectsPerAttachment)
    {
        // Refused: nothing would ever update or end the effect, whose attached flag keeps the
        // effect system's update away from it.
        KillEffect(kind, effectId);
        return nullptr;
    }
    // The count is also the first free index: with 3 entries this fills index 3 and the count
    // becomes 4. The returned pointer leads into this array, so a later RemoveEntry can put
    // another effect under it.
    AttachedEffect& entry = attachment->mEffectArray[attachment->EntryCount()];
    entry = AttachedEffect{effectId, kind, Tavo::Matrix3(), false, false};
    // The third column of the matrix holds the translation.
    entry.mOffset.m[0][2] = x;
    entry.mOffset.m[1][2] = y;
    attachment->mNumEffects = attachment->EntryCount() + 1;
    return &entry;
}

AttachedEffect* AttachReanimation(uint32_t& attachmentId, Reanimation* reanimation, float x, float y)
{
    if (reanimation == nullptr)
        return nullptr;
    const uint32_t id = reanimation->mPool != nullptr ? reanimation->mPool->IdOf(reanimation) : 0;
    AttachedEffect* entry = AddAttachedEffect(attachmentId, EFFECT_REANIM, id, x, y);
    reanimation->mManualUpdate = true;
    return entry;
}

void KillAttachment(uint32_t& attachmentId)
{
    if (attachmentId == 0)
        return;
    const uint32_t id = attachmentId;
    // Cleared first, so the owner no longer names the attachment while its effects are being
    // ended.
    attachmentId = 0;
    if (Attachment* attachment = FindAttachmentById(id))
        attachment->Die();
}

void DetachAttachment(uint32_t& attachmentId)
{
    if (attachmentId == 0)
        return;
    const uint32_t id = attachmentId;
    attachmentId = 0;
    if (Attachment* attachment = FindAttachmentById(id))
        attachment->Detach();
}

void KillAttachedParticlesOfType(uint32_t& attachmentId, int32_t particleType)
{
    Attachment* attachment = FindAttachmentById(attachmentId);
    if (attachment == nullptr)
        return;
    for (int32_t i = 0; i < attachment->EntryCount();)
    {
        const AttachedEffect& entry = attachment->mEffectArray[i];
        ParticleSystem* system = entry.mEffectType == EFFECT_PARTICLE ? FindParticleSystemById(entry.mEffectId) : nullptr;
        if (system == nullptr || system->mParticleType != particleType)
        {
            ++i;
            continue;
        }
        // The system is ended before its entry is removed; afterwards the reference above shows
        // whichever entry moved into this place.
        system->Die();
        attachment->RemoveEntry(i);
    }
    // Also true for an attachment that was already empty on arrival, whatever type was asked for.
    if (attachment->EntryCount() == 0)
    {
        attachment->mDead = true;
        attachmentId = 0;
    }
}

Reanimation* FindAttachedReanimation(uint32_t attachmentId)
{
    const Attachment* attachment = FindAttachmentById(attachmentId);
    if (attachment == nullptr)
        return nullptr;
    for (int32_t i = 0; i < attachment->EntryCount(); ++i)
    {
        const AttachedEffect& entry = attachment->mEffectArray[i];
        if (entry.mEffectType != EFFECT_REANIM)
            continue;
        // A stale id does not stop the search; the next animation entry is tried.
        if (Reanimation* reanimation = FindReanimationById(entry.mEffectId))
            return reanimation;
    }
    return nullptr;
}

namespace Tavo
{
// The header declares both specialisations, so that code using the pool elsewhere picks these and
// not the general versions.
template <>
void IdPool<Attachment>::ResetSlot(Attachment& record)
{
    record.Init();
}

template <>
void IdPool<Attachment>::ReleaseSlot(Attachment& record)
{
    // Ends whatever is still listed when a slot is released; after Die or Detach the list is empty
    // and this ends nothing.
    record.DieOnFree();
}
} // namespace Tavo
