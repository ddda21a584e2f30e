#pragma once

#include <cstdint>

#include "framework/util/id_pool.h"
#include "framework/util/matrix.h"

enum EffectKind : int32_t
{
    EFFECT_PARTICLE = 0,
    EFFECT_TRAIL = 1,
    EFFECT_REANIM = 2,
    EFFECT_ATTACHMENT = 3,
};

struct AttachedEffect
{
    uint32_t mEffectId;
    int32_t mEffectType;
    Tavo::Matrix3 mOffset;
    bool mDontDrawIfParentHidden;
    bool mDontPropagateColor;
};

inline constexpr int kMaxEffectsPerAttachment = 16;

// The effects that follow one owner.
struct Attachment
{
    AttachedEffect mEffectArray[kMaxEffectsPerAttachment];
    int32_t mNumEffects;
    bool mDead;

    // 16 entries with identity offsets, none in use, not dead (the pool's slot initialiser).
    void Init();
    // Ends every listed effect, then empties the list and marks the attachment dead.
    void Die();
    // The same, when the slot is freed or reused.
    void DieOnFree() { Die(); }
};
static_assert(sizeof(AttachedEffect) == 48);
static_assert(sizeof(Attachment) == 776);

// Ends the effects of the attachment the id names (a stale id ends nothing) and clears the id.
void KillAttachment(uint32_t& attachmentId);

namespace Tavo
{
template <>
void IdPool<Attachment>::ResetSlot(Attachment& record);
template <>
void IdPool<Attachment>::ReleaseSlot(Attachment& record);
} // namespace Tavo
