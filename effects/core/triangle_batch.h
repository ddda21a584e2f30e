#pragma once

#include <cstdint>

#include "framework/graphics/color.h"
#include "framework/graphics/image.h"
#include "framework/graphics/rect.h"
#include "framework/util/matrix.h"

namespace Tavo
{
class Graphics;
class MemoryImage;
} // namespace Tavo

inline constexpr int kTriangleBatchSize = 256;

// Textured triangles of one image collected on the drawer's stack and handed to the renderer in one
// call. Vertex colours carry the tint; the image is drawn with white as the call's colour. Normal and
// additive triangles share a batch only on the GL screen; elsewhere a change of mode flushes. A
// batch must be flushed before it goes out of scope.
struct TriangleBatch
{
    Tavo::MemoryImage* mImage = nullptr;
    Tavo::TriVertex mVertices[kTriangleBatchSize][3];
    uint8_t mTriangleDrawModes[kTriangleBatchSize];
    int32_t mCount = 0;
    int32_t mDrawMode = Tavo::DRAWMODE_NORMAL;
    bool mMixed = false;

    // Adds the source rectangle of the image centred on the point the matrix maps (0, 0) to, as two
    // triangles; clipped on the CPU when it crosses a clip other than the whole screen.
    void AddImage(Tavo::Graphics* g, Tavo::MemoryImage* image, const Tavo::Matrix3& matrix, const Tavo::Rect& clip,
                  const Tavo::Color& color, int drawMode, const Tavo::Rect& srcRect);
    // Draws the collected triangles into the context's destination and empties the batch.
    void Flush(Tavo::Graphics* g);

private:
    void Append(Tavo::Graphics* g, const Tavo::TriVertex (&triangle)[3], int drawMode);
};
