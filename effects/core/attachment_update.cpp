#include "effects/core/attachment.h"
#include "effects/core/effect_definitions.h"
#include "effects/core/effect_lookup.h"

namespace
{
Tavo::Matrix3 Multiply(const Tavo::Matrix3& a, const Tavo::Matrix3& b)
{
    return a.Multiply(b);
}
} // namespace

void Attachment::Update()
{
    AttachmentNesting nesting;
    if (nesting.TooDeep())
        return;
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
            if (Attachment* nested = FindAttachmentById(entry.mEffectId))
            {
                nested->Update();
                listed = true;
            }
            break;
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
        const Tavo::Matrix3 placed = Multiply(matrix, entry.mOffset);
        const float x = placed.m[0][2];
        const float y = placed.m[1][2];
        switch (entry.mEffectType)
        {
        case EFFECT_PARTICLE:
            if (ParticleSystem* system = FindParticleSystemById(entry.mEffectId))
                system->SetPosition(x, y);
            break;
        case EFFECT_TRAIL:
            if (Trail* trail = FindTrailById(entry.mEffectId))
            {
                trail->mPosX = x;
                trail->mPosY = y;
            }
            break;
        case EFFECT_REANIM:
            if (Reanimation* reanimation = FindReanimationById(entry.mEffectId))
                reanimation->mOverlayMatrix = placed;
            break;
        case EFFECT_ATTACHMENT:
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
        const float placedX = offset.m[0][0] * x + offset.m[0][1] * y + offset.m[0][2];
        const float placedY = offset.m[1][0] * x + offset.m[1][1] * y + offset.m[1][2];
        switch (entry.mEffectType)
        {
        case EFFECT_PARTICLE:
            if (ParticleSystem* system = FindParticleSystemById(entry.mEffectId))
                system->SetPosition(placedX, placedY);
            break;
        case EFFECT_TRAIL:
            if (Trail* trail = FindTrailById(entry.mEffectId))
                trail->AddPoint(placedX, placedY);
            break;
        case EFFECT_REANIM:
            if (Reanimation* reanimation = FindReanimationById(entry.mEffectId))
            {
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
