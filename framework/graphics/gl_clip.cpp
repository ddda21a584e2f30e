/*
 * Clips polygons against one bound at a time, in screen position or in texture coordinates, and
 * grows the vertex lists this needs. Each pass walks the outline of one list and writes what is
 * left into another, so a full clip swaps two lists back and forth over four passes. Clipping to a
 * rectangle ends by queueing the result in the shared batch, while clipping to the unit square
 * hands the polygon back to its caller.
 */
#include "framework/graphics/gl_clip.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/gl_functions.h"

namespace Tavo
{

GLVertexList::GLVertexList(const GLVertexList& other)
{
    *this = other;
}

GLVertexList& GLVertexList::operator=(const GLVertexList& other)
{
    if (this == &other)
        return *this;
    // With the count at zero, Reserve moves none of the old vertices, which are about to be
    // overwritten.
    mCount = 0;
    Reserve(other.mCount);
    std::copy(other.mStorage, other.mStorage + other.mCount, mStorage);
    mCount = other.mCount;
    return *this;
}

void GLVertexList::Reserve(int wanted)
{
    if (wanted <= mCapacity)
        return;
    auto bigger = std::make_unique<GLVertex[]>(size_t(wanted));
    std::copy(mStorage, mStorage + mCount, bigger.get());
    mHeap = std::move(bigger);
    mStorage = mHeap.get();
    mCapacity = wanted;
}

void GLVertexList::PushBack(const GLVertex& vertex)
{
    // Doubling from the inline room gives 200, 400 and so on, so a long run of appends copies each
    // vertex only a few times.
    if (mCount == mCapacity)
        Reserve(mCapacity * 2);
    mStorage[mCount++] = vertex;
}

namespace
{

float Component(const GLVertex& v, int component)
{
    switch (component)
    {
    case GLCLIP_X:
        return v.x;
    case GLCLIP_Y:
        return v.y;
    case GLCLIP_ADDITIVE:
        return v.additive;
    case GLCLIP_U:
        return v.u;
    default:
        return v.v;
    }
}

// One Sutherland-Hodgman pass. The output is emptied first, so it must not be the same list as the
// input. Starting with the last vertex as previous closes the outline.
template <typename Inside>
void ClipPass(int component, float bound, const GLVertexList& input, GLVertexList& output, Inside inside)
{
    output.Clear();
    int n = input.Size();
    if (n < 2)
        return;
    for (int k = 0; k < n; ++k)
    {
        const GLVertex& previous = input[(k + n - 1) % n];
        const GLVertex& current = input[k];
        float p = Component(previous, component);
        float c = Component(current, component);
        bool previousIn = inside(p);
        bool currentIn = inside(c);
        if (previousIn && currentIn)
            output.PushBack(current);
        else if (previousIn != currentIn)
        {
            // One value is inside and the other is not, so they differ and the division is by a
            // nonzero number. With a bound of 10, p = 4 and c = 16, t is 0.5. The crossing goes in
            // before current to keep the outline's order.
            output.PushBack(LerpGLVertex(previous, current, (bound - p) / (c - p)));
            if (currentIn)
                output.PushBack(current);
        }
    }
}

} // namespace

GLVertex LerpGLVertex(const GLVertex& a, const GLVertex& b, float t)
{
    GLVertex out;
    out.x = a.x + (b.x - a.x) * t;
    out.y = a.y + (b.y - a.y) * t;
    out.u = a.u + (b.u - a.u) * t;
    out.v = a.v + (b.v - a.v) * t;
    // The flag is copied, not blended, so it stays 0 or 1.
    out.additive = a.additive;
    if (a.color == b.color)
        out.color = a.color;
    else
    {
        out.color = 0;
        for (int shift = 0; shift < 32; shift += 8)
        {
            float ca = float((a.color >> shift) & 0xFF);
            float cb = float((b.color >> shift) & 0xFF);
            // Each byte is blended by itself and truncated: halfway from 0 to 255 gives 127.
            out.color |= (uint32_t(int(ca + (cb - ca) * t)) & 0xFF) << shift;
        }
    }
    return out;
}

void GLClipPolygonAtLeast(int component, float bound, const GLVertexList& input, GLVertexList& output)
{
    ClipPass(component, bound, input, output, [bound](float value) { return value >= bound; });
}

void GLClipPolygonBelow(int component, float bound, const GLVertexList& input, GLVertexList& output)
{
    ClipPass(component, bound, input, output, [bound](float value) { return value < bound; });
}

void GLClipPolygonToRect(const Rect& rect, const GLVertexList& polygon)
{
    GLVertexList a(polygon);
    GLVertexList b;
    GLClipPolygonAtLeast(GLCLIP_X, float(rect.x), a, b);
    GLClipPolygonAtLeast(GLCLIP_Y, float(rect.y), b, a);
    GLClipPolygonBelow(GLCLIP_X, float(rect.x + rect.width), a, b);
    // The fourth pass writes to a, so the finished polygon is there.
    GLClipPolygonBelow(GLCLIP_Y, float(rect.y + rect.height), b, a);
    if (a.Size() <= 2)
        return;
    GLOpenRun(GL_TRIANGLE_FAN);
    GLAppendVertices(a.Data(), a.Size());
    GLCloseRun();
}

void GLClipPolygonToUnitSquare(GLVertexList& polygon)
{
    GLVertexList other;
    GLClipPolygonAtLeast(GLCLIP_U, 0, polygon, other);
    GLClipPolygonAtLeast(GLCLIP_V, 0, other, polygon);
    GLClipPolygonBelow(GLCLIP_U, 1, polygon, other);
    GLClipPolygonBelow(GLCLIP_V, 1, other, polygon);
}

void GLSamplingBounds(float first, float last, int textureSize, float& low, float& high)
{
    float middle = (first + last) / 2;
    // For a 64-texel texture half is 0.0078125, so the part 0.25 to 0.5 gives bounds 0.2578125 and
    // 0.4921875.
    float half = 0.5f / float(textureSize);
    low = std::min(middle, first + half);
    high = std::max(middle, last - half);
}

} // namespace Tavo
