#pragma once

#include <cstdint>

#include "framework/graphics/color.h"
#include "framework/util/id_pool.h"

namespace Tavo
{
class Graphics;
} // namespace Tavo

struct TrailDefinition;

struct TrailPoint
{
    float mX;
    float mY;
};

inline constexpr int kMaxTrailPoints = 20;

// A ribbon through up to 20 points, oldest first; its position is added to every point.
struct Trail
{
    TrailPoint mTrailPoints[kMaxTrailPoints];
    int32_t mNumTrailPoints;
    bool mDead;
    // Carried by saved games; nothing else reads it.
    int32_t mReserved;
    int32_t mTrailAge;
    int32_t mTrailDuration;
    TrailDefinition* mDefinition;
    Tavo::IdPool<Trail>* mPool;
    float mTrailInterp[4];
    float mPosX;
    float mPosY;
    // Set while an attachment carries the trail: the effect system's update does not age it.
    bool mAttached;
    Tavo::Color mColorOverride;

    // The pool's slot initialiser: no points, no definition, white.
    void Init();
    // One update: the age grows, and at the duration the trail starts again (looping definition)
    // or dies.
    void Age();
    // Appends a point when the trail has none or it lies at least the definition's
    // "MinPointDistance" from the last one; a full trail ("MaxPoints" clamped to 2..20) drops its
    // oldest point first. A trail without a definition takes no points.
    void AddPoint(float x, float y);
    // The unit normal of the strip at the point; false when none can be formed (a straight run,
    // coinciding points).
    bool GetPointNormal(int32_t index, TrailPoint& normal) const;
    // The strip through the points, in one triangle call on the destination.
    void Draw(Tavo::Graphics* g) const;
};
static_assert(sizeof(Trail) == 248);

namespace Tavo
{
template <>
void IdPool<Trail>::ResetSlot(Trail& record);
} // namespace Tavo
