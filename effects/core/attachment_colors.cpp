/*
 * Passes colours and scale from an attachment down to the effects it lists. Each of the three
 * methods walks the entries, looks up each effect by id, skips those that are gone, writes
 * override fields on emitters and animations, and calls itself on nested attachments. Trails have
 * no case here and keep their look. Since attachments can list each other in a circle, every
 * method first takes an AttachmentNesting and returns when it reports too great a depth.
 */
#include "effects/core/attachment.h"
#include "effects/core/effect_lookup.h"

namespace
{
bool HasEmptyName(const ParticleEmitter& emitter)
{
    const EmitterDefinition* definition = emitter.mDefinition;
    // A missing definition, a null name and an empty string all count as unnamed.
    return definition == nullptr || definition->mName == nullptr || definition->mName[0] == '\0';
}
} // namespace

void Attachment::SetColor(const Tavo::Color& color)
{
    // A local that lives until the method returns, so it spans the nested calls made in the loop.
    AttachmentNesting nesting;
    if (nesting.TooDeep())
        return;
    for (int32_t i = 0; i < EntryCount(); ++i)
    {
        // The entry's mDontPropagateColor flag is not consulted here; only PropagateReanimColors
        // honours it.
        const AttachedEffect& entry = mEffectArray[i];
        switch (entry.mEffectType)
        {
        case EFFECT_PARTICLE:
            if (ParticleSystem* system = FindParticleSystemById(entry.mEffectId))
            {
                // Named emitters keep the colour their definition gives them.
                ForEachEmitter(*system, [&](ParticleEmitter& emitter) {
                    if (HasEmptyName(emitter))
                        emitter.mColorOverride = color;
                });
            }
            break;
        case EFFECT_REANIM:
            if (Reanimation* reanimation = FindReanimationById(entry.mEffectId))
                reanimation->mColorOverride = color;
            break;
        case EFFECT_ATTACHMENT:
            if (Attachment* nested = FindAttachmentById(entry.mEffectId))
                nested->SetColor(color);
            break;
        default:
            break;
        }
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
        const AttachedEffect& entry = mEffectArray[i];
        // Skips the entry whole: for a nested attachment, everything listed below it keeps its
        // colours too.
        if (entry.mDontPropagateColor)
            continue;
        switch (entry.mEffectType)
        {
        case EFFECT_PARTICLE:
            if (ParticleSystem* system = FindParticleSystemById(entry.mEffectId))
            {
                // Unlike SetColor this reaches named emitters as well. They take the colour and
                // the additive switch, but neither the additive colour nor the overlay.
                ForEachEmitter(*system, [&](ParticleEmitter& emitter) {
                    emitter.mColorOverride = color;
                    emitter.mExtraAdditiveDrawOverride = enableAdditive;
                });
            }
            break;
        case EFFECT_REANIM:
            if (Reanimation* reanimation = FindReanimationById(entry.mEffectId))
            {
                reanimation->mColorOverride = color;
                reanimation->mExtraAdditiveColor = additiveColor;
                reanimation->mEnableExtraAdditiveDraw = enableAdditive;
                reanimation->mOverlayColor = overlayColor;
                reanimation->mOverlayEnabled = enableOverlay;
                // Comes after the five fields are stored, so that the animation passes on the new
                // values and not the previous ones.
                reanimation->PropagateColors();
            }
            break;
        case EFFECT_ATTACHMENT:
            if (Attachment* nested = FindAttachmentById(entry.mEffectId))
                nested->PropagateReanimColors(color, enableAdditive, additiveColor, enableOverlay, overlayColor);
            break;
        default:
            break;
        }
    }
}

void Attachment::SetScale(float scale)
{
    AttachmentNesting nesting;
    if (nesting.TooDeep())
        return;
    for (int32_t i = 0; i < EntryCount(); ++i)
    {
        const AttachedEffect& entry = mEffectArray[i];
        switch (entry.mEffectType)
        {
        case EFFECT_PARTICLE:
            if (ParticleSystem* system = FindParticleSystemById(entry.mEffectId))
                ForEachEmitter(*system, [&](ParticleEmitter& emitter) { emitter.mScaleOverride = scale; });
            break;
        case EFFECT_REANIM:
            if (Reanimation* reanimation = FindReanimationById(entry.mEffectId))
            {
                // Assigned, not multiplied: calling with 2 twice leaves a scale of 2, not 4. The
                // matrix's other elements stay as they were.
                reanimation->mOverlayMatrix.m[0][0] = scale;
                reanimation->mOverlayMatrix.m[1][1] = scale;
            }
            break;
        case EFFECT_ATTACHMENT:
            if (Attachment* nested = FindAttachmentById(entry.mEffectId))
                nested->SetScale(scale);
            break;
        default:
            break;
        }
    }
}
