/*
 * Keeps a short ribbon of points and draws it as a textured strip whose width and alpha vary along
 * its length and over its life. AddPoint fills the point array oldest first, Age moves the life
 * clock that Draw turns into a time fraction, and GetPointNormal gives Draw the sideways direction
 * at each point. Draw changes nothing in the trail, so ageing and adding points can run at a
 * different pace from drawing. A trail needs a definition, an image and at least two points before
 * anything shows.
 */
#include "effects/core/trail.h"

#include <algorithm>
#include <cmath>

#include "effects/core/effect_definitions.h"
#include "effects/core/particle_math.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/image.h"

namespace
{
// Each pair of neighbouring points gives two triangles, so 20 points need 2 * 19 = 38.
constexpr int kMaxTrailTriangles = 2 * (kMaxTrailPoints - 1);

// Every reader of the stored count goes through this clamp, so a count out of range cannot index
// past the point array.
int32_t PointCount(const Trail& trail)
{
    return std::clamp(trail.mNumTrailPoints, 0, kMaxTrailPoints);
}

// Packs alpha in the top byte, then red, green and blue. The colour's own alpha is ignored here,
// because Draw has already multiplied it into the alpha argument.
uint32_t VertexColor(const Tavo::Color& color, float alpha)
{
    const auto a = static_cast<uint32_t>(ClampColorComponent(alpha));
    return a << 24 | static_cast<uint32_t>(color.red & 0xFF) << 16 | static_cast<uint32_t>(color.green & 0xFF) << 8 |
           static_cast<uint32_t>(color.blue & 0xFF);
}
} // namespace

void Trail::Init()
{
    Tavo::ZeroRecord(*this);
    // Has to follow the zeroing: Draw multiplies by the override's alpha, so a zeroed colour would
    // leave the trail invisible.
    mColorOverride = Tavo::kColorWhite;
}

void Trail::Age()
{
    // The age grows before the test: with a duration of 3, the third call restarts or kills the
    // trail. A restart resets only the age; the points stay.
    ++mTrailAge;
    if (mTrailAge < mTrailDuration)
        return;
    if (mDefinition != nullptr && HasFlag(mDefinition->mTrailFlags, TrailFlag::Loops))
        mTrailAge = 0;
    else
        mDead = true;
}

void Trail::AddPoint(float x, float y)
{
    if (mDefinition == nullptr)
        return;
    int32_t count = PointCount(*this);
    if (count > 0)
    {
        const float dx = x - mTrailPoints[count - 1].mX;
        const float dy = y - mTrailPoints[count - 1].mY;
        // A point exactly at the minimum distance is accepted. A nearer one returns before the
        // drop below, so a full trail keeps its oldest point.
        if (std::sqrt(dx * dx + dy * dy) < mDefinition->mMinPointDistance)
            return;
    }
    const int32_t capacity = std::clamp(mDefinition->mMaxPoints, 2, kMaxTrailPoints);
    if (count >= capacity)
    {
        // Normally drops one point, but more if the count exceeds the definition's limit: 20
        // points with a capacity of 8 drop 13, keep 7 and make the new one the eighth.
        const int32_t drop = count - capacity + 1;
        std::copy(mTrailPoints + drop, mTrailPoints + count, mTrailPoints);
        count -= drop;
    }
    mTrailPoints[count] = TrailPoint{x, y};
    mNumTrailPoints = count + 1;
}

bool Trail::GetPointNormal(int32_t index, TrailPoint& normal) const
{
    const int32_t count = PointCount(*this);
    if (count < 2 || index < 0 || index >= count)
        return false;
    const TrailPoint* p = mTrailPoints;
    float nx = 0;
    float ny = 0;
    if (index == 0)
    {
        nx = -(p[1].mY - p[0].mY);
        ny = p[1].mX - p[0].mX;
    }
    else if (index == count - 1)
    {
        nx = -(p[index].mY - p[index - 1].mY);
        ny = p[index].mX - p[index - 1].mX;
    }
    else
    {
        // An inner point sums the unit vectors towards its two neighbours, which points into the
        // bend. For (0,0), (10,0), (10,10) the middle gives (0,1) + (-1,0), normalised to about
        // (-0.71, 0.71). On a straight run the two cancel.
        float ax = p[index + 1].mX - p[index].mX;
        float ay = p[index + 1].mY - p[index].mY;
        float bx = p[index - 1].mX - p[index].mX;
        float by = p[index - 1].mY - p[index].mY;
        const float aLength = std::sqrt(ax * ax + ay * ay);
        const float bLength = std::sqrt(bx * bx + by * by);
        if (aLength != 0)
        {
            ax /= aLength;
            ay /= aLength;
        }
        if (bLength != 0)
        {
            bx /= bLength;
            by /= bLength;
        }
        nx = ax + bx;
        ny = ay + by;
    }
    const float length = std::sqrt(nx * nx + ny * ny);
    // Written as a negated comparison so that a NaN length also fails.
    if (!(length >= kFloatEpsilon))
        return false;
    normal = TrailPoint{nx / length, ny / length};
    return true;
}

void Trail::Draw(Tavo::Graphics* g) const
{
    const int32_t count = PointCount(*this);
    if (mDead || count < 2 || mDefinition == nullptr || g == nullptr || g->destination == nullptr)
        return;
    const TrailDefinition& definition = *mDefinition;
    const float time = LifeFraction(mTrailAge, mTrailDuration);
    Tavo::TriVertex triangles[kMaxTrailTriangles][3];
    int triangleCount = 0;
    bool haveNormal = false;
    TrailPoint normal{};
    const float last = static_cast<float>(count - 1);
    for (int32_t i = 0; i < count - 1; ++i)
    {
        // Segments are skipped until a first normal can be formed; from then on one is always
        // carried along.
        if (!haveNormal)
        {
            if (!GetPointNormal(i, normal))
                continue;
            haveNormal = true;
        }
        TrailPoint nextNormal{};
        // On a straight run no normal can be formed, so the previous one continues and the strip
        // keeps its direction.
        if (!GetPointNormal(i + 1, nextNormal))
            nextNormal = normal;
        // Runs from 1 at the oldest point to 0 at the newest, and serves both as the curve
        // position and as the texture's u.
        const float ui = 1 - static_cast<float>(i) / last;
        const float uj = 1 - static_cast<float>(i + 1) / last;
        const float widthOverTime = definition.mWidthOverTime.Evaluate(time, mTrailInterp[1]);
        const float alphaOverTime = definition.mAlphaOverTime.Evaluate(time, mTrailInterp[3]);
        const float wi = definition.mWidthOverLength.Evaluate(ui, mTrailInterp[0]) * widthOverTime;
        const float wj = definition.mWidthOverLength.Evaluate(uj, mTrailInterp[0]) * widthOverTime;
        const float alpha = static_cast<float>(mColorOverride.alpha);
        const uint32_t ci =
            VertexColor(mColorOverride, definition.mAlphaOverLength.Evaluate(ui, mTrailInterp[2]) * alphaOverTime * alpha);
        const uint32_t cj =
            VertexColor(mColorOverride, definition.mAlphaOverLength.Evaluate(uj, mTrailInterp[2]) * alphaOverTime * alpha);
        const float ax = mPosX + mTrailPoints[i].mX;
        const float ay = mPosY + mTrailPoints[i].mY;
        const float bx = mPosX + mTrailPoints[i + 1].mX;
        const float by = mPosY + mTrailPoints[i + 1].mY;
        // The width is applied to both sides of the point, so the strip is twice as wide as the
        // curves' product.
        const Tavo::TriVertex aOut{ax + normal.mX * wi, ay + normal.mY * wi, ui, 1, ci};
        const Tavo::TriVertex aIn{ax - normal.mX * wi, ay - normal.mY * wi, ui, 0, ci};
        const Tavo::TriVertex bOut{bx + nextNormal.mX * wj, by + nextNormal.mY * wj, uj, 1, cj};
        const Tavo::TriVertex bIn{bx - nextNormal.mX * wj, by - nextNormal.mY * wj, uj, 0, cj};
        triangles[triangleCount][0] = aOut;
        triangles[triangleCount][1] = aIn;
        triangles[triangleCount][2] = bOut;
        ++triangleCount;
        triangles[triangleCount][0] = bOut;
        triangles[triangleCount][1] = aIn;
        triangles[triangleCount][2] = bIn;
        ++triangleCount;
        // The next segment starts with the normal this one ended with, so their shared edge has
        // the same corners and no gap opens.
        normal = nextNormal;
    }
    if (triangleCount == 0 || definition.mImage == nullptr)
        return;
    // Coordinates past any screen (or no number at all) would overflow the rasteriser.
    for (int i = 0; i < triangleCount; ++i)
        for (const Tavo::TriVertex& vertex : triangles[i])
            if (!(std::fabs(vertex.x) <= 1.0e6f && std::fabs(vertex.y) <= 1.0e6f))
                return;
    g->destination->DrawTrianglesTex(definition.mImage, triangles, triangleCount, g->clipRect, g->ImageTint(),
                                     g->drawMode, g->translateX, g->translateY, g->linearFilter);
}

namespace Tavo
{
template <>
void IdPool<Trail>::ResetSlot(Trail& record)
{
    record.Init();
}
} // namespace Tavo
