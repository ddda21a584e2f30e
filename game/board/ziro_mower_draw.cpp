/*
 * Draws a mower as a shadow followed by either its animation or a still picture. It reads the
 * position, altitude and states that the update code keeps and changes none of them. A moving or
 * squished mower uses the animation, a waiting or rolling-in one the cached picture.
 */
#include <cstdint>

#include "effects/core/reanimation.h"
#include "effects/draw/draw_helpers.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/image.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/ziro_mower.h"
#include "game/data/resource_globals.h"

namespace
{
// The still picture of the image cache for a mower at rest.
constexpr int32_t kCachedMowerTricked = 3;

// Picks the second shadow image for these backgrounds; the rest use the first.
bool IsNightBackground(BackgroundType background)
{
    return background == BACKGROUND_NIGHT || background == BACKGROUND_FOG || background == BACKGROUND_NIGHT_ROOF ||
           background == BACKGROUND_MUSHROOM_GARDEN || background == BACKGROUND_AQUARIUM;
}
} // namespace

void ZiroMower::Draw(Tavo::Graphics* g) const
{
    if (!mVisible || mBoard == nullptr)
        return;
    // The shadow is left out in every pool state except LAND.
    const bool underWater = mPoolState == MOWER_POOL_DIVING || mPoolState == MOWER_POOL_WATER ||
                            mPoolState == MOWER_POOL_SURFACING;
    if (!underWater && mState != MOWER_SQUISHED)
    {
        float shadowX = mPosX - 7.0f;
        float shadowY = mPosY - mAltitude + 47.0f;
        float shadowScaleY = 1.0f;
        if (mKind == MOWER_POOL)
        {
            shadowX -= 17.0f;
            shadowY -= 8.0f;
        }
        else if (mKind == MOWER_ROOF)
        {
            shadowX -= 9.0f;
            shadowY -= 36.0f;
            shadowScaleY = 1.2f;
            // Cancels the lift above, so the roof kind's shadow sits 11 below mPosY at rest and 47
            // below it when driving.
            if (mState == MOWER_TRIGGERED)
                shadowY += 36.0f;
        }
        Tavo::Image* shadow = IsNightBackground(mBoard->mBackground) ? IMAGE_PLANTSHADOW2 : IMAGE_PLANTSHADOW;
        DrawImageCelScaledF(g, shadow, shadowX, shadowY, 0, 1.0f, shadowScaleY);
    }

    // The shift and clipping below go into a copy, so the caller's graphics keep their own.
    // Subtracting a negative altitude moves the drawing down.
    Tavo::Graphics copy(*g);
    copy.translateX += mPosX + 6.0f;
    copy.translateY += mPosY - mAltitude;
    const bool triggered = mState == MOWER_TRIGGERED;
    if (mKind == MOWER_POOL)
    {
        copy.translateX += triggered ? -10.0f : 0.0f;
        copy.translateY += triggered ? -7.0f : -33.0f;
    }
    else if (mKind == MOWER_ROOF)
    {
        copy.translateX += triggered ? -10.0f : 0.0f;
        copy.translateY += triggered ? -4.0f : -40.0f;
    }
    if (mPoolState == MOWER_POOL_DIVING || mPoolState == MOWER_POOL_SURFACING)
    {
        // The part below the water line is cut off; a negative height leaves nothing.
        const int32_t tx = int32_t(copy.translateX);
        const int32_t ty = int32_t(copy.translateY);
        // Shrinks as the mower sinks, which keeps the cut at one screen height. With base y B,
        // altitude 0 gives B - 50 + 132 = B + 82, and -28 gives B + 28 - 50 + 104 = B + 82.
        const int32_t height = int32_t(mAltitude + 132.0f);
        const Tavo::Rect bounds{0, 0, copy.destination->width, copy.destination->height};
        copy.clipRect = height > 0 ? Tavo::Rect{tx - 50, ty - 50, 150, height}.Intersection(bounds) : Tavo::Rect{};
        if (copy.clipRect.IsEmpty())
            copy.clipRect = Tavo::Rect{};
    }

    if (triggered || mState == MOWER_SQUISHED)
    {
        // Without an animation nothing is drawn here, with no fallback to the picture.
        if (Reanimation* reanim = GetReanimation())
            reanim->DrawRenderGroup(&copy, 0);
        return;
    }
    // The kinds 0 to 2 serve directly as picture indices, and 3 is the tricked look.
    int32_t index = mKind;
    if (mKind == MOWER_ZIRO && mBoard->mHiddenModes[kHiddenModeTrickMowers])
        index = kCachedMowerTricked;
    if (Tavo::Image* picture = mBoard->mHost.GetMowerImage(index))
        DrawImageScaled(&copy, picture, -20.0f, 19.0f, copy.scaleX, copy.scaleY);
}
