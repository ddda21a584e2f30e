/*
 * Advances the effects an attachment carries and moves them with their owner. UpdateAttachment
 * resolves the owner's id, lets Update advance the entries and drop those whose effect is gone,
 * then places what is left. SetMatrix places by a full transform and SetPosition by a point alone;
 * both combine it with the entry's offset first. Nested attachments are walked recursively under
 * one shared depth counter.
 */
#include <algorithm>
#include <cmath>

#include "effects/core/attachment.h"
#include "effects/core/attachment_effects.h"
#include "effects/core/effect_definitions.h"
#include "effects/core/effect_lookup.h"

namespace
{
constexpr int32_t kDefaultTrailMaxPoints = 2;
constexpr float kDefaultTrailMinPointDistance = 1.0f;

Tavo::Matrix3 Multiply(const Tavo::Matrix3& a, const Tavo::Matrix3& b)
{
    return a.Multiply(b);
}

// A trail carried by a moving owner draws its path: a point where the owner is now, unless it has
// barely moved; the oldest point goes when the trail is full.
void AddTrailPoint(Trail& trail, float x, float y)
{
    const TrailDefinition* definition = trail.mDefinition;
    // Held between 2 and kMaxTrailPoints, so a definition asking for 0 or 1 still keeps both ends
    // of a segment.
    const int32_t maxPoints =
        std::clamp(definition != nullptr ? definition->mMaxPoints : kDefaultTrailMaxPoints, 2, kMaxTrailPoints);
    const float minDistance = definition != nullptr ? definition->mMinPointDistance : kDefaultTrailMinPointDistance;
    int32_t count = std::clamp(trail.mNumTrailPoints, 0, kMaxTrailPoints);
    if (count > 0)
    {
        const TrailPoint& last = trail.mTrailPoints[count - 1];
        // Written as a negated comparison so that a NaN distance also returns here; a plain "less
        // than" would let a NaN point into the trail.
        if (!(std::hypot(x - last.mX, y - last.mY) >= minDistance))
            return;
    }
    if (count >= maxPoints)
    {
        // Keeps the newest maxPoints - 1 points and shifts them to the front. With count 5 and
        // maxPoints 4, points 2, 3 and 4 move to 0, 1 and 2, count becomes 3 and the new point
        // goes to index 3. A count already above the limit is cut down the same way.
        std::copy(trail.mTrailPoints + count - maxPoints + 1, trail.mTrailPoints + count, trail.mTrailPoints);
        count = maxPoints - 1;
    }
    trail.mTrailPoints[count] = TrailPoint{x, y};
    trail.mNumTrailPoints = count + 1;
}
} // namespace

void Attachment::Update()
{
    AttachmentNesting nesting;
    if (nesting.TooDeep())
        return;
    // The index advances only past an entry that stays. After a removal the same index is looked
    // at again, against a freshly read count.
    for (int32_t i = 0; i < EntryCount();)
    {
        const AttachedEffect& entry = mEffectArray[i];
        bool listed = false;
        switch (entry.mEffectType)
        {
        case EFFECT_PARTICLE:
            if (ParticleSystem* system = FindParticleSystemById(entry.mEffectId); system != nullptr && !system->mDead)
            {
                system->Update();
                listed = true;
            }
            break;
        case EFFECT_TRAIL:
            if (Trail* trail = FindTrailById(entry.mEffectId); trail != nullptr && !trail->mDead)
            {
                trail->Age();
                listed = true;
            }
            break;
        case EFFECT_REANIM:
            if (Reanimation* reanimation = FindReanimationById(entry.mEffectId);
                reanimation != nullptr && !reanimation->mDead)
            {
                reanimation->Update();
                listed = true;
            }
            break;
        case EFFECT_ATTACHMENT:
            // Unlike the other types, a nested attachment is not tested for mDead: it stays listed
            // for as long as its id resolves.
            if (Attachment* nested = FindAttachmentById(entry.mEffectId))
            {
                nested->Update();
                listed = true;
            }
            break;
        // An unknown type leaves listed false, so its entry is removed.
        default:
            break;
        }
        // An effect that died in its own update stays listed until the next one.
        if (listed)
            ++i;
        else
            RemoveEntry(i);
    }
    if (EntryCount() == 0)
        mDead = true;
}

void Attachment::SetMatrix(const Tavo::Matrix3& matrix)
{
    AttachmentNesting nesting;
    if (nesting.TooDeep())
        return;
    for (int32_t i = 0; i < EntryCount(); ++i)
    {
        const AttachedEffect& entry = mEffectArray[i];
        // The translation is read from the third column. An owner matrix moving by (100, 50) and
        // an offset moving by (10, -5) place the effect at (110, 45).
        const Tavo::Matrix3 placed = Multiply(matrix, entry.mOffset);
        const float x = placed.m[0][2];
        const float y = placed.m[1][2];
        switch (entry.mEffectType)
        {
        case EFFECT_PARTICLE:
            if (ParticleSystem* system = FindParticleSystemById(entry.mEffectId))
                PlaceAttachedParticleSystem(*system, x, y);
            break;
        case EFFECT_TRAIL:
            if (Trail* trail = FindTrailById(entry.mEffectId))
            {
                // Only records the position; points are added to the trail by SetPosition.
                trail->mPosX = x;
                trail->mPosY = y;
            }
            break;
        case EFFECT_REANIM:
            if (Reanimation* reanimation = FindReanimationById(entry.mEffectId))
                reanimation->mOverlayMatrix = placed;
            break;
        case EFFECT_ATTACHMENT:
            // The placed matrix becomes the nested attachment's owner matrix, so offsets add up
            // level by level.
            if (Attachment* nested = FindAttachmentById(entry.mEffectId))
                nested->SetMatrix(placed);
            break;
        default:
            break;
        }
    }
}

void Attachment::SetPosition(float x, float y)
{
    AttachmentNesting nesting;
    if (nesting.TooDeep())
        return;
    for (int32_t i = 0; i < EntryCount(); ++i)
    {
        const AttachedEffect& entry = mEffectArray[i];
        const Tavo::Matrix3& offset = entry.mOffset;
        // The offset matrix is applied to the owner's point, so its scale acts on the position
        // too. For owner (100, 50) and translation (10, -5), a plain offset gives (110, 45), while
        // one that also scales by 2 gives (210, 95).
        const float placedX = offset.m[0][0] * x + offset.m[0][1] * y + offset.m[0][2];
        const float placedY = offset.m[1][0] * x + offset.m[1][1] * y + offset.m[1][2];
        switch (entry.mEffectType)
        {
        case EFFECT_PARTICLE:
            if (ParticleSystem* system = FindParticleSystemById(entry.mEffectId))
                PlaceAttachedParticleSystem(*system, placedX, placedY);
            break;
        case EFFECT_TRAIL:
            if (Trail* trail = FindTrailById(entry.mEffectId))
                AddTrailPoint(*trail, placedX, placedY);
            break;
        case EFFECT_REANIM:
            if (Reanimation* reanimation = FindReanimationById(entry.mEffectId))
            {
                // Only the translation is replaced; scale and rotation set earlier, for instance
                // by SetMatrix, remain.
                reanimation->mOverlayMatrix.m[0][2] = placedX;
                reanimation->mOverlayMatrix.m[1][2] = placedY;
            }
            break;
        case EFFECT_ATTACHMENT:
            if (Attachment* nested = FindAttachmentById(entry.mEffectId))
                nested->SetPosition(placedX, placedY);
            break;
        default:
            break;
        }
    }
}

// The id is taken by reference because an id that no longer resolves is reset to 0, which ends
// further lookups for that owner.
void UpdateAttachment(uint32_t& attachmentId, float x, float y)
{
    if (attachmentId == 0)
        return;
    Attachment* attachment = FindAttachmentById(attachmentId);
    if (attachment == nullptr)
    {
        attachmentId = 0;
        return;
    }
    attachment->Update();
    // An emptied attachment is dead but keeps its owner's id until the effect system frees it.
    if (attachment->EntryCount() > 0)
        attachment->SetPosition(x, y);
}
