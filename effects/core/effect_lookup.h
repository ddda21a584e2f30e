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

// The emitters of a particle system that are still in their pool, in list order.
template <typename Visit>
void ForEachEmitter(ParticleSystem& system, Visit visit)
{
    if (system.mHolder == nullptr)
        return;
    for (IdListNode* node = system.mEmitterList.mHead; node != nullptr; node = node->mNext)
        if (ParticleEmitter* emitter = system.mHolder->mEmitterPool.Find(node->mId))
            visit(*emitter);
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
