/*
 * Stands in for a drawing target: its two overridden draws paint nothing and append to lists that
 * a test reads afterwards. Each list keeps its own draw order, but the order between triangle
 * draws and matrix draws is not recorded.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "framework/graphics/color.h"
#include "framework/graphics/image.h"
#include "framework/graphics/rect.h"
#include "framework/util/matrix.h"

namespace TestSupport
{
// Records the triangle draws a memory image would receive.
class TriangleRecorder : public Tavo::Image
{
public:
    struct Call
    {
        int count;
        int drawMode;
        Tavo::Image* source;
    };

    TriangleRecorder()
    {
        width = 800;
        height = 600;
    }

    void DrawTrianglesTex(Tavo::Image* source, const Tavo::TriVertex (*triangles)[3], int triangleCount,
                          const Tavo::Rect&, const Tavo::Color& color, int drawMode, float, float, bool) override
    {
        // Another colour fails the test, yet the draw is still recorded, since EXPECT_EQ does not
        // return.
        EXPECT_EQ(color, Tavo::kColorWhite);
        // Corners of all calls share one flat list, three per triangle: after calls of 2 and 4
        // triangles, the next call's start at index 18.
        for (int i = 0; i < triangleCount; ++i)
            vertices.insert(vertices.end(), triangles[i], triangles[i] + 3);
        calls.push_back(Call{triangleCount, drawMode, source});
    }

    void DrawImageMatrix(Tavo::Image* source, float, float, const Tavo::Matrix3&, const Tavo::Rect&,
                         const Tavo::Color& color, int drawMode, const Tavo::Rect&, bool) override
    {
        matrixDraws.push_back(MatrixDraw{drawMode, color, source});
    }

    struct MatrixDraw
    {
        int drawMode;
        Tavo::Color color;
        Tavo::Image* source;
    };

    std::vector<Call> calls;
    std::vector<Tavo::TriVertex> vertices;
    std::vector<MatrixDraw> matrixDraws;
};
} // namespace TestSupport
