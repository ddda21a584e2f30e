/*
 * Dresses a zombie as a Morbex avatar. The body's own head and hair are put out of sight, a
 * separate head animation is attached to the head track, and on it one item for each category is
 * shown in the record's colour. The head is made once and found again by its id, so a later call
 * dresses the same head anew. An item shows only if its value is in range and the head has a track
 * of the resulting name.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

#include <fmt/format.h>

#include "effects/core/attachment.h"
#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/matrix.h"
#include "game/data/morbex_items.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
constexpr ReanimType kMorbexHeadReanim = ReanimType(143);
// In radians, as std::cos and std::sin take it: about 11.5 degrees.
constexpr float kHeadTilt = 0.2f;
constexpr float kHeadOffsetX = -20.0f;
constexpr float kHeadOffsetY = -1.0f;

// The head's item tracks: each category's tracks are the prefix and a two-digit number.
struct MorbexHeadLayer
{
    const char* mPrefix;
    // Index of the item's value in the record's mFields; mColorWord is the same for its colour.
    int32_t mItemWord;
    int32_t mColorWord;
    // Number of items in the category: valid values run from 0 to one less, so 0 to 13 for hats.
    int32_t mItems;
    int32_t mCategory;
};

// clang-format off
constexpr MorbexHeadLayer kHeadLayers[] = {
    {"hats_", MORBEX_WORD_HAT_ITEM, MORBEX_WORD_HAT_COLOR, 14, MORBEX_CATEGORY_HATS},
    {"hair_", MORBEX_WORD_HAIR_ITEM, MORBEX_WORD_HAIR_COLOR, 16, MORBEX_CATEGORY_HAIR},
    {"tidBits_", MORBEX_WORD_TIDBIT_ITEM, MORBEX_WORD_TIDBIT_COLOR, 14, MORBEX_CATEGORY_TIDBITS},
    {"eyeWear_", MORBEX_WORD_EYEWEAR_ITEM, MORBEX_WORD_EYEWEAR_COLOR, 16, MORBEX_CATEGORY_EYEWEAR},
    {"accessories_", MORBEX_WORD_ACCESSORY_ITEM, MORBEX_WORD_ACCESSORY_COLOR, 15, MORBEX_CATEGORY_ACCESSORY},
    {"facialHair_", MORBEX_WORD_FACIAL_HAIR_ITEM, MORBEX_WORD_FACIAL_HAIR_COLOR, 25, MORBEX_CATEGORY_FACIAL_HAIR},
};

// The head's accessory tracks are numbered in another order than the editor's rows.
constexpr int32_t kAccessoryTrackNumbers[15] = {0, 1, 2, 3, 4, 14, 5, 6, 12, 7, 9, 10, 11, 13, 8};
// clang-format on

// The track number of an item value of the layer.
int32_t HeadTrackNumber(const MorbexHeadLayer& layer, int32_t item)
{
    // Accessory 5 is track 14 and accessory 14 is track 8. The table is read without a check, so
    // the caller must have made sure the item is in range.
    if (layer.mCategory == MORBEX_CATEGORY_ACCESSORY)
        return kAccessoryTrackNumbers[item];
    // Facial hair above 16 drops one number for each full page of cells up to the item, by
    // whole-number division; up to 16 the item is the track number.
    if (layer.mCategory == MORBEX_CATEGORY_FACIAL_HAIR && item > 16)
        return item - item / kMorbexCellsPerPage;
    return item;
}

// The first track of the name (letter case counts when exact is set), or -1.
int32_t FindTrack(const Reanimation& reanim, const char* name, bool exact)
{
    if (reanim.mTrackInstances == nullptr || reanim.mDefinition == nullptr)
        return -1;
    for (int32_t i = 0; i < reanim.TrackCount(); ++i)
    {
        const char* track = reanim.mDefinition->mTracks.mItems[i].mName;
        if (track != nullptr && (exact ? std::strcmp(track, name) == 0 : strcasecmp(track, name) == 0))
            return i;
    }
    return -1;
}
} // namespace

void Zombie::ApplyMorbexLook(const MorbexRecord& avatar)
{
    if (Reanimation* body = BodyReanim())
    {
        const int32_t headTrack = FindTrack(*body, "anim_head1", true);
        if (headTrack >= 0)
        {
            // The body's head track is blanked instead of hidden, because the new head is attached
            // to it and follows it.
            body->mTrackInstances[headTrack].mImageOverride = IMAGE_BLANK;
            body->mTrackInstances[headTrack].mRenderGroup = kRenderGroupArms;
        }
        SetTrackRenderGroupByPrefix(*body, "anim_head2", -1);
        SetTrackRenderGroupByPrefix(*body, "anim_hair", -1);
        body->mFrameBasePose = 0;

        EffectSystem* effects = g_effectSystem;
        // A head that is still alive is kept; another one is made only when there is none, so
        // repeated calls do not stack heads.
        if (FindLiveReanimation(mMorbexHeadReanimId) == nullptr && headTrack >= 0 && effects != nullptr &&
            effects->mReanimationHolder)
        {
            Reanimation* head = AllocReanimation(effects->mReanimationHolder.get(), 0.0f, 0.0f, 0, kMorbexHeadReanim);
            if (head != nullptr)
            {
                head->mAnimRate = 15.0f;
                head->mLoopType = LOOP_REPEAT;
                head->mAnimTime = 0.0f;
                head->PlayAnimRange("anim_head_idle");
                if (AttachedEffect* entry = AttachReanimToTrack(head, body, "anim_head1"))
                {
                    Tavo::Matrix3 offset;
                    // The upper 2x2 part turns the head by the tilt, and the third column shifts
                    // it by the two offsets.
                    offset.m[0][0] = std::cos(kHeadTilt);
                    offset.m[0][1] = std::sin(kHeadTilt);
                    offset.m[0][2] = kHeadOffsetX;
                    offset.m[1][0] = -std::sin(kHeadTilt);
                    offset.m[1][1] = std::cos(kHeadTilt);
                    offset.m[1][2] = kHeadOffsetY;
                    entry->mOffset = offset;
                    // The id is stored only after the head is attached. If that fails the head is
                    // ended below and the id stays as it was, so the next call tries again.
                    mMorbexHeadReanimId = ReanimIdInPool(head);
                }
                else
                {
                    head->Die();
                }
            }
        }
    }

    Reanimation* head = FindLiveReanimation(mMorbexHeadReanimId);
    if (head == nullptr)
        return;
    HideTrackNamed(head, "anim_hair");
    // The items of an earlier look are cleared first; otherwise a changed record would show its
    // old hat together with the new one.
    for (const MorbexHeadLayer& layer : kHeadLayers)
        SetTrackRenderGroupByPrefix(*head, layer.mPrefix, -1);

    for (const MorbexHeadLayer& layer : kHeadLayers)
    {
        const int32_t item = avatar.mFields[layer.mItemWord];
        // The same bounds as the record's decoding: a value from a damaged file leaves the layer hidden.
        if (item < 0 || item >= layer.mItems)
            continue;
        // Hat 3 gives "hats_03", and accessory 5 gives "accessories_14" through the table.
        const std::string name = fmt::format("{}{:02d}", layer.mPrefix, HeadTrackNumber(layer, item));
        const MorbexItemDef* def = GetMorbexItemDef(layer.mCategory, item);
        // Without a definition the item is still shown, in group 0.
        const int32_t group = def != nullptr ? def->mDrawOrder : 0;
        const int32_t track = FindTrack(*head, name.c_str(), false);
        if (track < 0)
            continue;
        head->mTrackInstances[track].mRenderGroup = group;
        head->mTrackInstances[track].mTrackColor = MorbexColorOf(avatar.mFields[layer.mColorWord]);
        // An item may have a companion track such as "hats_03_line". It goes one group above the
        // item and does not take the item's colour.
        const int32_t line = FindTrack(*head, (name + "_line").c_str(), false);
        if (line >= 0)
            head->mTrackInstances[line].mRenderGroup = group + 1;
    }
}
