#pragma once

// Helpers shared by the zombie's source files; not for other code.

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "game/data/background_type.h"
#include "framework/util/log.h"

// Sound-effect kinds of the application's table that zombies play.
inline constexpr int32_t kSfxZomboni = 16;
inline constexpr int32_t kSfxJackInTheBox = 14;
inline constexpr int32_t kSfxPoolEnter = 19;
inline constexpr int32_t kSfxDigger = 33;
inline constexpr int32_t kSfxDolphinAppears = 51;
inline constexpr int32_t kSfxPoolLeave = 52;
inline constexpr int32_t kSfxBalloonInflate = 60;
inline constexpr int32_t kSfxGraveRumble = 79;
inline constexpr int32_t kSfxDirtRise = 80;
inline constexpr int32_t kSfxDancer = 100;

// The hidden modes the zombies read: the player types a phrase to turn each on.
inline constexpr int kHiddenModeFacialHair = 0;
inline constexpr int kHiddenModeSunglasses = 2;
inline constexpr int kHiddenModeDance = 4;
// The application's switch for the groans with the extra voices.
inline constexpr int kHiddenModeGroan = 6;

// The zombie body's facial-hair track; the tracks whose names begin with it belong to it.
inline constexpr const char* kFacialHairTrack = "Zombie_mustache";

// An animation of the effect system that is not dead; null otherwise.
inline Reanimation* FindLiveReanimation(uint32_t id)
{
    Reanimation* reanim = FindReanimationById(id);
    return reanim != nullptr && !reanim->mDead ? reanim : nullptr;
}

// The id of an animation of the effect system's pool; 0 for null.
inline uint32_t ReanimIdInPool(const Reanimation* reanim)
{
    EffectSystem* effects = g_effectSystem;
    return reanim != nullptr && effects != nullptr && effects->mReanimationHolder
               ? effects->mReanimationHolder->IdOf(reanim)
               : 0;
}

inline bool IsOneOf(int32_t value, std::initializer_list<int32_t> values)
{
    for (int32_t candidate : values)
    {
        if (candidate == value)
            return true;
    }
    return false;
}

// The kinds that wear a plant for a head (26 to 31).
inline bool IsPlantHeaded(int32_t zombieType)
{
    return zombieType >= 26 && zombieType <= 31;
}

// Hides the first body track of exactly that name (case counts); nothing when there is none.
inline void HideTrackNamed(Reanimation* reanim, const char* name)
{
    if (reanim == nullptr || reanim->mTrackInstances == nullptr || reanim->mDefinition == nullptr)
        return;
    for (int32_t i = 0; i < reanim->TrackCount(); ++i)
    {
        const char* track = reanim->mDefinition->mTracks.mItems[i].mName;
        if (track != nullptr && std::strcmp(track, name) == 0)
        {
            reanim->mTrackInstances[i].mRenderGroup = -1;
            return;
        }
    }
}

// The roof's two backdrops (day and night).
inline bool IsRoofBackground(int32_t background)
{
    return background == BACKGROUND_ROOF || background == BACKGROUND_NIGHT_ROOF;
}
