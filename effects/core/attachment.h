#pragma once

#include <cstdint>

#include "framework/graphics/color.h"
#include "framework/util/id_pool.h"
#include "framework/util/matrix.h"

namespace Tavo
{
class Graphics;
}

struct Reanimation;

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

// The effects that follow one owner. The owner keeps the attachment's id, updates it once per
// update with its position, draws it and kills it; the effects listed advance only through it.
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
    // The entries in use, 0..16 whatever the count field holds.
    int32_t EntryCount() const;
    // Removes one entry; the later ones move up a place.
    void RemoveEntry(int32_t index);

    // Hands every listed effect back to the effect system's own update, then empties the list and
    // marks the attachment dead. The effects go on.
    void Detach();

    // Advances every listed effect one update. Entries whose effect is gone or dead are dropped
    // first; an effect that dies in its own update stays listed until the next. An attachment
    // left with no entry is marked dead.
    void Update();
    // Places every entry by matrix x its offset.
    void SetMatrix(const Tavo::Matrix3& matrix);
    // Places every entry at its offset applied to the point; trails gain a point there.
    void SetPosition(float x, float y);
    // Draws the entries in list order; those flagged to hide with their owner are skipped when
    // the owner is hidden.
    void Draw(Tavo::Graphics* g, bool parentHidden);

    // Unnamed emitters and animations take the colour; nested attachments pass it on.
    void SetColor(const Tavo::Color& color);
    // Colours and passes of an animation, handed to every entry not flagged to keep its own.
    void PropagateReanimColors(const Tavo::Color& color, bool enableAdditive, const Tavo::Color& additiveColor,
                               bool enableOverlay, const Tavo::Color& overlayColor);
    // Animations: the diagonal of their overlay matrix; emitters: their scale.
    void SetScale(float scale);
};
static_assert(sizeof(AttachedEffect) == 48);
static_assert(sizeof(Attachment) == 776);

// Lists an effect in the attachment the id names, making a new attachment (and storing its id)
// when the id is 0, stale or names a dead one. The offset is a translation by (x, y). Null when
// the attachment already lists 16 effects or the pool has no room even after dropping every
// attachment whose effects all ended: the effect is then killed, since nothing would ever update
// or end it. The caller sets the effect's attached flag.
AttachedEffect* AddAttachedEffect(uint32_t& attachmentId, EffectKind kind, uint32_t effectId, float x, float y);
// Lists the animation and sets its attached flag.
AttachedEffect* AttachReanimation(uint32_t& attachmentId, Reanimation* reanimation, float x, float y);

// The owner's per-update call: advances the attachment and places what is left at (x, y). A stale
// id is cleared; an emptied attachment keeps its owner's id until the effect system frees it.
void UpdateAttachment(uint32_t& attachmentId, float x, float y);
void DrawAttachment(uint32_t attachmentId, Tavo::Graphics* g, bool parentHidden);
// Ends the effects of the attachment the id names (a stale id ends nothing) and clears the id. The
// attachment waits for the effect system's deferred frees like any dead effect.
void KillAttachment(uint32_t& attachmentId);
// Clears the id and hands the listed effects back to the effect system; they go on.
void DetachAttachment(uint32_t& attachmentId);
// Ends and unlists every particle system of the attachment playing that particle type; an
// attachment emptied so is marked dead and the id cleared. A stale id is left as it is.
void KillAttachedParticlesOfType(uint32_t& attachmentId, int32_t particleType);
// The first listed animation still in its pool, dead or not; null when there is none.
Reanimation* FindAttachedReanimation(uint32_t attachmentId);

namespace Tavo
{
template <>
void IdPool<Attachment>::ResetSlot(Attachment& record);
template <>
void IdPool<Attachment>::ReleaseSlot(Attachment& record);
} // namespace Tavo
