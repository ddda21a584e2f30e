#pragma once

#include <cstdint>

#include "effects/core/effect_system.h"

// The records the effect system holds, by id: null for 0, a stale id, or no effect system. A record
// marked dead is still found until the effect system frees it.
inline ParticleSystem* FindParticleSystemById(uint32_t id)
{
    EffectSystem* effects = g_effectSystem;
    return effects != nullptr && effects->mParticleHolder ? effects->mParticleHolder->mParticleSystemPool.Find(id)
                                                          : nullptr;
}

inline Trail* FindTrailById(uint32_t id)
{
    EffectSystem* effects = g_effectSystem;
    return effects != nullptr && effects->mTrailHolder ? effects->mTrailHolder->Find(id) : nullptr;
}

inline Reanimation* FindReanimationById(uint32_t id)
{
    EffectSystem* effects = g_effectSystem;
    return effects != nullptr && effects->mReanimationHolder ? effects->mReanimationHolder->Find(id) : nullptr;
}

inline Attachment* FindAttachmentById(uint32_t id)
{
    EffectSystem* effects = g_effectSystem;
    return effects != nullptr && effects->mAttachmentHolder ? effects->mAttachmentHolder->Find(id) : nullptr;
}

template <typename... Handlers>
struct EffectHandlers : Handlers...
{
    using Handlers::operator()...;
};
template <typename... Handlers>
EffectHandlers(Handlers...) -> EffectHandlers<Handlers...>;

// Calls the handler with the record an attachment entry names (a ParticleSystem, Trail,
// Reanimation or Attachment); a stale entry or an unknown kind calls nothing. False when nothing
// was found. Handlers for the kinds a caller leaves alone can be one [](auto&) {}.
template <typename Handler>
bool VisitAttachedEffect(const AttachedEffect& entry, Handler&& handle)
{
    switch (entry.mEffectType)
    {
    case EFFECT_PARTICLE:
        if (ParticleSystem* system = FindParticleSystemById(entry.mEffectId))
            return handle(*system), true;
        return false;
    case EFFECT_TRAIL:
        if (Trail* trail = FindTrailById(entry.mEffectId))
            return handle(*trail), true;
        return false;
    case EFFECT_REANIM:
        if (Reanimation* reanimation = FindReanimationById(entry.mEffectId))
            return handle(*reanimation), true;
        return false;
    case EFFECT_ATTACHMENT:
        if (Attachment* nested = FindAttachmentById(entry.mEffectId))
            return handle(*nested), true;
        return false;
    default:
        return false;
    }
}

// Attachments can reach themselves again (an attachment listing itself, an animation carried on its
// own track); every walk through them counts its depth here and stops at the limit instead of
// exhausting the stack. Main thread only.
class AttachmentNesting
{
public:
    static constexpr int kMaxDepth = 32;

    AttachmentNesting() { ++sDepth; }
    ~AttachmentNesting() { --sDepth; }
    AttachmentNesting(const AttachmentNesting&) = delete;
    AttachmentNesting& operator=(const AttachmentNesting&) = delete;

    bool TooDeep() const { return sDepth > kMaxDepth; }

private:
    static inline int sDepth = 0;
};
