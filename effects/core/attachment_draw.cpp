#include "effects/core/attachment.h"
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
        if (parentHidden && mEffectArray[i].mDontDrawIfParentHidden)
            continue;
        VisitAttachedEffect(mEffectArray[i], EffectHandlers{[&](Reanimation& reanimation) {
                                                                for (int32_t group = 0; group < kAttachedRenderGroups;
                                                                     ++group)
                                                                    reanimation.DrawRenderGroup(g, group);
                                                            },
                                                            [&](Attachment& nested) { nested.Draw(g, parentHidden); },
                                                            [&](auto& effect) { effect.Draw(g); }});
    }
}

void DrawAttachment(uint32_t attachmentId, Tavo::Graphics* g, bool parentHidden)
{
    if (Attachment* attachment = FindAttachmentById(attachmentId))
        attachment->Draw(g, parentHidden);
}
