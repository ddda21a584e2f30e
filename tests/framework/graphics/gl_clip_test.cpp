/*
 * Checks the geometry that is worked out before vertices are queued: mixing two vertices, cutting
 * polygons at a bound, and splitting textured draws at tile borders and clip rectangles. The first
 * tests call the clipping functions directly on vertex lists. The RecordedGL tests upload an
 * image, draw through its textureData and inspect the queued commands and vertices without
 * flushing. They reset the batch before drawing, so that the commands they read belong to the draw
 * under test.
 */
#include <cmath>

#include "framework/graphics/gl_clip.h"
#include "tests/framework/graphics/gl_fixture.h"

using namespace Tavo;

namespace
{

// Keeps the order given, which matters because neighbours in the list form the edges and the last
// vertex joins the first.
GLVertexList Polygon(std::initializer_list<GLVertex> vertices)
{
    GLVertexList list;
    for (const GLVertex& v : vertices)
        list.PushBack(v);
    return list;
}

} // namespace

TEST(GLClip, LerpTruncatesInterpolatedColourBytes)
{
    GLVertex a{0, 0, 1, 0xFF0000FF, 0, 0};
    GLVertex b{10, 20, 0, 0xFF000000, 1, 2};
    GLVertex m = LerpGLVertex(a, b, 0.5f);
    // Halfway between 255 and 0 is 127.5, which is cut to 127 and not rounded to 128.
    EXPECT_EQ(m.color & 0xFF, 127u);
    EXPECT_EQ(m.color >> 24, 0xFFu);
    EXPECT_FLOAT_EQ(m.x, 5);
    EXPECT_FLOAT_EQ(m.v, 1);
    EXPECT_EQ(m.additive, 1); // taken from the first vertex
}

TEST(GLClip, PassesKeepTheInsideOfEachBound)
{
    // A square 0..10 cut at x >= 4 and then y < 5.
    GLVertexList square = Polygon({{0, 0, 0, 0, 0, 0}, {0, 10, 0, 0, 0, 0}, {10, 10, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0}});
    GLVertexList right;
    // The passes are chained, the output of one being the input of the next. The first leaves
    // (4,10), (10,10), (10,0), (4,0) and the second lowers the two upper y values to 5, so each
    // result has 4 corners.
    GLClipPolygonAtLeast(GLCLIP_X, 4, square, right);
    ASSERT_EQ(right.Size(), 4);
    for (int i = 0; i < right.Size(); ++i)
        EXPECT_GE(right[i].x, 4);
    GLVertexList top;
    GLClipPolygonBelow(GLCLIP_Y, 5, right, top);
    ASSERT_EQ(top.Size(), 4);
    // The bound itself is allowed here because the vertices made by a cut lie exactly on it.
    for (int i = 0; i < top.Size(); ++i)
        EXPECT_LE(top[i].y, 5);

    // One vertex has no area, so nothing comes out even though it lies inside the bound. The list
    // still held 4 vertices, so the pass also has to clear its output.
    GLVertexList single = Polygon({{0, 0, 0, 0, 0, 0}});
    GLClipPolygonAtLeast(GLCLIP_X, -1, single, top);
    EXPECT_EQ(top.Size(), 0);
}

TEST(GLClip, APolygonLargerThanTheInlineRoomStillClips)
{
    GLVertexList circle;
    for (int i = 0; i < 150; ++i)
    {
        float a = float(i) * 6.2831853f / 150;
        circle.PushBack(GLVertex{50 + 40 * std::cos(a), 50 + 40 * std::sin(a), 0, 0xFFFFFFFF, 0, 0});
    }
    ASSERT_EQ(circle.Size(), 150);
    GLVertexList half;
    GLClipPolygonAtLeast(GLCLIP_X, 50, circle, half);
    // 75 of the 150 points lie right of the centre, and the two cuts add one each.
    EXPECT_GT(half.Size(), 70);
    for (int i = 0; i < half.Size(); ++i)
        EXPECT_GE(half[i].x, 50 - 1e-4);
    // The tolerance above allows for float rounding at the cuts. A copy must keep the full size
    // whatever storage the list uses.
    GLVertexList copy(half);
    EXPECT_EQ(copy.Size(), half.Size());
}

TEST_F(RecordedGL, TrianglesAreCutAtTileBorders)
{
    // The limit has to be in place before EnsureTexture, which divides the image into tiles.
    TileLimits limits(256);
    auto image = MakeImage(512, 64); // two 256 by 64 tiles: u in strides runs 0..2
    ASSERT_TRUE(gl->EnsureTexture(image.get()));
    struct Case
    {
        const char* name;
        float u[3];
        int fans;
    };
    // u is over the whole image, so the border between the tiles is at 0.5. A triangle that just
    // touches it must not leave an empty fan in the second tile.
    const Case cases[] = {
        {"inside the first tile", {0.1f, 0.4f, 0.1f}, 1},
        {"across the border", {0.25f, 0.75f, 0.25f}, 2},
        {"highest u exactly at the border", {0.0f, 0.5f, 0.0f}, 1},
        {"inside the second tile", {0.6f, 0.9f, 0.6f}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GLResetBatch();
        TriVertex triangle[1][3] = {{{0, 0, c.u[0], 0.1f, 0}, {100, 0, c.u[1], 0.1f, 0}, {0, 50, c.u[2], 0.9f, 0}}};
        image->textureData->DrawTriangles(triangle, 1, 0xFFFFFFFF, 0, 0, true, nullptr);
        auto commands = Commands();
        ASSERT_EQ(int(commands.size()), c.fans);
        for (const GLDrawCommand& command : commands)
        {
            EXPECT_EQ(command.mode, GL_TRIANGLE_FAN);
            for (int k = 0; k < command.vertexCount; ++k)
            {
                const GLVertex& v = Vertex(command.firstVertex + k);
                // u is relative to the tile that is drawn, so 0.6 of the image becomes 0.2 in the
                // second tile. The small slack covers rounding at the cuts.
                EXPECT_GE(v.u, -1e-5f);
                EXPECT_LE(v.u, 1 + 1e-5f);
            }
        }
        if (c.fans == 2)
        {
            // The two pieces meet at screen x 50, where u crosses 0.5.
            auto maxX = [&](const GLDrawCommand& command) {
                float m = -1e9f;
                for (int k = 0; k < command.vertexCount; ++k)
                    m = std::max(m, Vertex(command.firstVertex + k).x);
                return m;
            };
            auto minX = [&](const GLDrawCommand& command) {
                float m = 1e9f;
                for (int k = 0; k < command.vertexCount; ++k)
                    m = std::min(m, Vertex(command.firstVertex + k).x);
                return m;
            };
            // u runs from 0.25 to 0.75 over 100 pixels and reaches 0.5 at x = 50. A gap or overlap
            // there would show as a seam.
            EXPECT_NEAR(maxX(commands[0]), 50, 1e-3);
            EXPECT_NEAR(minX(commands[1]), 50, 1e-3);
            EXPECT_NE(commands[0].state.texture, commands[1].state.texture);
        }
    }
}

TEST_F(RecordedGL, MatrixDrawsUseStripsInsideTheClipAndFansAcrossIt)
{
    auto image = MakeImage(100, 60);
    ASSERT_TRUE(gl->EnsureTexture(image.get()));
    struct Case
    {
        const char* name;
        float angle;
        Rect clip;
        int mode;     // expected primitive, 0 when nothing is queued
        // Each of the four clip sides can add at most one vertex to the quad's four, hence 8.
        int maxCount; // most vertices of the command
    };
    const Case cases[] = {
        {"inside", 0.3f, {0, 0, 800, 600}, GL_TRIANGLE_STRIP, 4},
        {"one corner outside", 0.3f, {350, 240, 200, 200}, GL_TRIANGLE_FAN, 8},
        {"missed entirely", 0.3f, {0, 0, 50, 50}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GLResetBatch();
        Matrix3 rotation;
        rotation.m[0][0] = std::cos(c.angle);
        rotation.m[0][1] = std::sin(c.angle);
        rotation.m[1][0] = -std::sin(c.angle);
        rotation.m[1][1] = std::cos(c.angle);
        image->textureData->DrawMatrix(rotation, Rect{0, 0, 100, 60}, 0xFFFFFFFF, &c.clip, 400, 300, true);
        auto commands = Commands();
        if (c.mode == 0)
        {
            EXPECT_TRUE(commands.empty());
            continue;
        }
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].mode, c.mode);
        EXPECT_LE(commands[0].vertexCount, c.maxCount);
        EXPECT_GE(commands[0].vertexCount, 3);
    }
}

TEST_F(RecordedGL, CentredIdentityMatrixDrawCoversItsRectangleAroundTheOffset)
{
    auto image = MakeImage(100, 60);
    ASSERT_TRUE(gl->EnsureTexture(image.get()));
    GLResetBatch();
    // With the last argument true the offset is the centre, so the quad spans 400 - 50 to 400 + 50
    // and 300 - 30 to 300 + 30.
    image->textureData->DrawMatrix(Matrix3{}, Rect{0, 0, 100, 60}, 0xFFFFFFFF, nullptr, 400, 300, true);
    auto commands = Commands();
    ASSERT_EQ(commands.size(), 1u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // The batch was reset, so the strip's four vertices are numbers 0 to 3.
    for (int k = 0; k < 4; ++k)
    {
        minX = std::min(minX, Vertex(k).x);
        maxX = std::max(maxX, Vertex(k).x);
        minY = std::min(minY, Vertex(k).y);
        maxY = std::max(maxY, Vertex(k).y);
    }
    EXPECT_FLOAT_EQ(minX, 350);
    EXPECT_FLOAT_EQ(maxX, 450);
    EXPECT_FLOAT_EQ(minY, 270);
    EXPECT_FLOAT_EQ(maxY, 330);
}

TEST_F(RecordedGL, MatrixDrawsRefuseSourceRectanglesOutsideTheImage)
{
    auto image = MakeImage(100, 60);
    ASSERT_TRUE(gl->EnsureTexture(image.get()));
    GLResetBatch();
    // The rectangles start left of the image, end at 95 + 10 = 105 of 100, and end at 55 + 10 = 65
    // of 60. Such a draw is refused whole and not trimmed to the part inside.
    for (const Rect& src : {Rect{-1, 0, 10, 10}, Rect{95, 0, 10, 10}, Rect{0, 55, 10, 10}})
        image->textureData->DrawMatrix(Matrix3{}, src, 0xFFFFFFFF, nullptr, 0, 0, false);
    EXPECT_TRUE(Commands().empty());
}
