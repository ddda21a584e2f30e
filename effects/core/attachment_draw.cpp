/*
 * Draws what an attachment carries by resolving each entry's id at draw time and passing the
 * effect found to the drawing call for its type. An entry whose effect is gone is skipped but
 * stays listed, since the list is not changed here. Nested attachments recurse through the same
 * method, and the nesting counter shared with the other walks bounds the depth.
 */
#include "effects/core/attachment.h"
#include "effects/core/attachment_effects.h"
#include "effects/core/effect_lookup.h"

namespace
{
// The render groups an attached animation draws; tracks in other groups (-1 among them) are left out.
constexpr int32_t kAttachedRenderGroups = 18;
} // namespace

void Attachment::Draw(Tavo::Graphics* g, bool parentHidden)
{
    AttachmentNesting nesting;
    if (nesting.TooDeep())
        return;
    for (int32_t i = 0; i < EntryCount(); ++i)
    {
        const AttachedEffect& entry = mEffectArray[i];
        // The flag matters only while the parent is hidden. Nested attachments receive the same
        // parentHidden, so their entries decide for themselves.
        if (parentHidden && entry.mDontDrawIfParentHidden)
            continue;
        switch (entry.mEffectType)
        {
        case EFFECT_PARTICLE:
            if (ParticleSystem* system = FindParticleSystemById(entry.mEffectId))
                DrawAttachedParticleSystem(*system, g);
            break;
        case EFFECT_TRAIL:
            if (Trail* trail = FindTrailById(entry.mEffectId))
                DrawAttachedTrail(*trail, g);
            break;
        case EFFECT_REANIM:
            if (Reanimation* reanimation = FindReanimationById(entry.mEffectId))
            {
                // Groups 0 to 17 go in ascending order, one call each.
                for (int32_t group = 0; group < kAttachedRenderGroups; ++group)
                    reanimation->DrawRenderGroup(g, group);
            }
            break;
        case EFFECT_ATTACHMENT:
            if (Attachment* nested = FindAttachmentById(entry.mEffectId))
                nested->Draw(g, parentHidden);
            break;
        default:
            break;
        }
    }
}

void DrawAttachment(uint32_t attachmentId, Tavo::Graphics* g, bool parentHidden)
{
    if (Attachment* attachment = FindAttachmentById(attachmentId))
        attachment->Draw(g, parentHidden);
}
