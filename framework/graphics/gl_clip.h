#pragma once

#include <memory>

#include "framework/graphics/gl_batch.h"
#include "framework/graphics/rect.h"

namespace Tavo
{

// Vertices of a polygon in order around its outline; room for 100 inline, then heap storage.
class GLVertexList
{
public:
    static constexpr int kInlineCapacity = 100;

    GLVertexList() = default;
    GLVertexList(const GLVertexList& other);
    GLVertexList& operator=(const GLVertexList& other);

    void PushBack(const GLVertex& vertex);
    // Makes room for exactly capacity vertices when the current room is smaller.
    void Reserve(int capacity);
    void Clear() { mCount = 0; }

    int Size() const { return mCount; }
    GLVertex* Data() { return mStorage; }
    const GLVertex* Data() const { return mStorage; }
    GLVertex& operator[](int i) { return mStorage[i]; }
    const GLVertex& operator[](int i) const { return mStorage[i]; }

private:
    GLVertex mInlineRoom[kInlineCapacity];
    std::unique_ptr<GLVertex[]> mHeap;
    GLVertex* mStorage = mInlineRoom;
    int mCount = 0;
    int mCapacity = kInlineCapacity;
};

// Clipping components: 0 x, 1 y, 2 additive flag, 3 u, 4 v.
enum GLClipComponent : int
{
    GLCLIP_X = 0,
    GLCLIP_Y = 1,
    GLCLIP_ADDITIVE = 2,
    GLCLIP_U = 3,
    GLCLIP_V = 4,
};

GLVertex LerpGLVertex(const GLVertex& a, const GLVertex& b, float t);
void GLClipPolygonAtLeast(int component, float bound, const GLVertexList& input, GLVertexList& output);
void GLClipPolygonBelow(int component, float bound, const GLVertexList& input, GLVertexList& output);
// Clips to the rectangle and queues what remains as a triangle fan with the current draw state.
void GLClipPolygonToRect(const Rect& rect, const GLVertexList& polygon);
void GLClipPolygonToUnitSquare(GLVertexList& polygon);

// Sampling stays at least half a texel inside the drawn part [first, last] of a texture of the
// given size; a part narrower than a texel samples its midpoint.
void GLSamplingBounds(float first, float last, int textureSize, float& low, float& high);

} // namespace Tavo
