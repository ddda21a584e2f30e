#include "effects/core/attachment.h"
#include "effects/core/effect_lookup.h"

void Attachment::SetColor(const Tavo::Color& color)
{
    AttachmentNesting nesting;
    if (nesting.TooDeep())
        return;
    for (int32_t i = 0; i < EntryCount(); ++i)
    {
        // Unnamed emitters only: named ones keep the colour their definition gives them.
        VisitAttachedEffect(mEffectArray[i], EffectHandlers{[&](ParticleSystem& system) { system.SetColor(color); },
                                                            [](Trail&) {},
                                                            [&](Reanimation& reanimation) {
                                                                reanimation.mColorOverride = color;
                                                            },
                                                            [&](Attachment& nested) { nested.SetColor(color); }});
    }
}

void Attachment::PropagateReanimColors(const Tavo::Color& color, bool enableAdditive, const Tavo::Color& additiveColor,
                                       bool enableOverlay, const Tavo::Color& overlayColor)
{
    AttachmentNesting nesting;
    if (nesting.TooDeep())
        return;
    for (int32_t i = 0; i < EntryCount(); ++i)
    {
        if (mEffectArray[i].mDontPropagateColor)
            continue;
        VisitAttachedEffect(mEffectArray[i],
                            EffectHandlers{[&](ParticleSystem& system) { system.PropagateColor(color, enableAdditive); },
                                           [](Trail&) {},
                                           [&](Reanimation& reanimation) {
                                               reanimation.mColorOverride = color;
                                               reanimation.mExtraAdditiveColor = additiveColor;
                                               reanimation.mEnableExtraAdditiveDraw = enableAdditive;
                                               reanimation.mOverlayColor = overlayColor;
                                               reanimation.mOverlayEnabled = enableOverlay;
                                               reanimation.PropagateColors();
                                           },
                                           [&](Attachment& nested) {
                                               nested.PropagateReanimColors(color, enableAdditive, additiveColor,
                                                                            enableOverlay, overlayColor);
                                           }});
    }
}

void Attachment::SetScale(float scale)
{
    AttachmentNesting nesting;
    if (nesting.TooDeep())
        return;
    for (int32_t i = 0; i < EntryCount(); ++i)
    {
        VisitAttachedEffect(mEffectArray[i], EffectHandlers{[&](ParticleSystem& system) { system.SetScale(scale); },
                                                            [](Trail&) {},
                                                            [&](Reanimation& reanimation) {
                                                                reanimation.mOverlayMatrix.m[0][0] = scale;
                                                                reanimation.mOverlayMatrix.m[1][1] = scale;
                                                            },
                                                            [&](Attachment& nested) { nested.SetScale(scale); }});
    }
}
