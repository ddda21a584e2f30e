#include "effects/core/attachment.h"
#include "effects/core/effect_lookup.h"

void Attachment::Update()
{
    AttachmentNesting nesting;
    if (nesting.TooDeep())
        return;
    for (int32_t i = 0; i < EntryCount();)
    {
        bool listed = false;
        VisitAttachedEffect(mEffectArray[i], EffectHandlers{[&](Attachment& nested) {
                                                                nested.Update();
                                                                listed = true;
                                                            },
                                                            [&](Trail& trail) {
                                                                listed = !trail.mDead;
                                                                if (listed)
                                                                    trail.Age();
                                                            },
                                                            [&](auto& effect) {
                                                                listed = !effect.mDead;
                                                                if (listed)
                                                                    effect.Update();
                                                            }});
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
        const Tavo::Matrix3 placed = matrix.Multiply(mEffectArray[i].mOffset);
        const float x = placed.m[0][2];
        const float y = placed.m[1][2];
        VisitAttachedEffect(mEffectArray[i], EffectHandlers{[&](ParticleSystem& system) { system.SetPosition(x, y); },
                                                            [&](Trail& trail) {
                                                                trail.mPosX = x;
                                                                trail.mPosY = y;
                                                            },
                                                            [&](Reanimation& reanimation) {
                                                                reanimation.mOverlayMatrix = placed;
                                                            },
                                                            [&](Attachment& nested) { nested.SetMatrix(placed); }});
    }
}

void Attachment::SetPosition(float x, float y)
{
    AttachmentNesting nesting;
    if (nesting.TooDeep())
        return;
    for (int32_t i = 0; i < EntryCount(); ++i)
    {
        const Tavo::Matrix3& offset = mEffectArray[i].mOffset;
        const float placedX = offset.m[0][0] * x + offset.m[0][1] * y + offset.m[0][2];
        const float placedY = offset.m[1][0] * x + offset.m[1][1] * y + offset.m[1][2];
        VisitAttachedEffect(mEffectArray[i],
                            EffectHandlers{[&](ParticleSystem& system) { system.SetPosition(placedX, placedY); },
                                           [&](Trail& trail) { trail.AddPoint(placedX, placedY); },
                                           [&](Reanimation& reanimation) {
                                               reanimation.mOverlayMatrix.m[0][2] = placedX;
                                               reanimation.mOverlayMatrix.m[1][2] = placedY;
                                           },
                                           [&](Attachment& nested) { nested.SetPosition(placedX, placedY); }});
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
