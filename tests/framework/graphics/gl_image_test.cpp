/*
 * Checks the geometry, texture coordinates and draw state that image and shape drawing leave in
 * the batch. The tests reset the batch, draw on the screen image, then read the commands and their
 * vertices. The reset matters because the checks use absolute indexes: Vertex(0) has to be the
 * first vertex of the draw being tested.
 */
#include "framework/graphics/graphics.h"
#include "tests/framework/graphics/gl_fixture.h"

using namespace Tavo;

TEST_F(RecordedGL, DrawImageQueuesOneQuadPerTile)
{
    struct Case
    {
        const char* name;
        int width, height;
        size_t quads;
    };
    const Case cases[] = {{"100 by 100", 100, 100, 1}, {"800 by 600", 800, 600, 40}, {"600 by 600", 600, 600, 100}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto image = MakeImage(c.width, c.height);
        ASSERT_TRUE(gl->EnsureTexture(image.get()));
        // Building the texture and flushing come before the draw, so the frame statistics read at
        // the end cover the queued quads alone.
        gl->FlushFrame();
        GLResetBatch();
        gl->GetScreenImage()->DrawImage(image.get(), 0, 0, Rect{0, 0, c.width, c.height}, kColorWhite, 0, true);
        auto commands = Commands();
        ASSERT_EQ(commands.size(), c.quads);
        // The quads tile the destination exactly.
        long long area = 0;
        for (const GLDrawCommand& command : commands)
        {
            EXPECT_EQ(command.mode, GL_TRIANGLE_STRIP);
            const GLVertex& topLeft = Vertex(command.firstVertex);
            // A quad is a four-vertex strip, so its first and fourth vertices are opposite
            // corners. Their differences give its area: the 100 by 100 case adds up to 10000 from
            // one quad.
            const GLVertex& bottomRight = Vertex(command.firstVertex + 3);
            area += (long long)(bottomRight.x - topLeft.x) * (long long)(bottomRight.y - topLeft.y);
        }
        EXPECT_EQ(area, (long long)c.width * c.height);
        EXPECT_TRUE(image->drawn);
        gl->FlushFrame();
        EXPECT_EQ(size_t(gl->lastFrameStats.drawCalls), c.quads);
        EXPECT_EQ(gl->lastFrameStats.submitsByReason[GLSUBMIT_FRAME_END], 1);
        // The quads share no vertices: 40 quads submit 160.
        EXPECT_EQ(gl->lastFrameStats.verticesSubmitted, int(4 * c.quads));
    }
}

TEST_F(RecordedGL, DrawImagePlacesTextureCoordinatesAndSamplingBounds)
{
    auto image = MakeImage(100, 100);
    ASSERT_TRUE(gl->EnsureTexture(image.get()));
    GLResetBatch();
    gl->GetScreenImage()->DrawImage(image.get(), 10, 20, Rect{0, 0, 100, 100}, Color{255, 0, 0, 128}, 0, false);
    auto commands = Commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(Vertex(0).x, 10);
    EXPECT_FLOAT_EQ(Vertex(0).y, 20);
    EXPECT_FLOAT_EQ(Vertex(3).x, 110);
    EXPECT_FLOAT_EQ(Vertex(3).y, 120);
    // The 100 texels lie in a texture 128 wide, and 100 / 128 is 0.78125.
    EXPECT_FLOAT_EQ(Vertex(3).u, 0.78125f);
    EXPECT_FLOAT_EQ(Vertex(3).v, 0.78125f);
    // Red sits in the low byte and alpha in the high one: 128 becomes 0x80 at the top and 255
    // becomes 0xFF at the bottom.
    EXPECT_EQ(Vertex(0).color, 0x800000FFu);
    const float* bounds = commands[0].state.uvBounds;
    // The bounds lie half a texel inside the image, and half of 1/128 is 1/256. Sampling therefore
    // stops at texel centres, from 0.5 / 128 to 99.5 / 128, and cannot blend in what lies beyond
    // the edge.
    EXPECT_FLOAT_EQ(bounds[0], 1.0f / 256);
    EXPECT_FLOAT_EQ(bounds[1], 1.0f / 256);
    EXPECT_FLOAT_EQ(bounds[2], 0.78125f - 1.0f / 256);
    EXPECT_FLOAT_EQ(bounds[3], 0.78125f - 1.0f / 256);
    EXPECT_EQ(commands[0].state.filter, GL_NEAREST);
    EXPECT_EQ(commands[0].state.useTexture, 1);
}

TEST_F(RecordedGL, FlatShapesQueueTheirVertices)
{
    GLImage* screen = gl->GetScreenImage();
    GLResetBatch();
    screen->FillRect(Rect{1, 2, 3, 4}, Color{0, 0, 0, 0}, DRAWMODE_ADDITIVE);
    screen->DrawLine(0, 0, 10, 0, kColorWhite, 0);
    const Point twoPoints[2] = {{0, 0}, {5, 5}};
    // Two points enclose no area: the call reports success but queues nothing, which is why five
    // calls give four commands.
    EXPECT_TRUE(screen->FillPolygon(twoPoints, 2, nullptr, kColorWhite, 0, 0, 0));
    const Point triangle[3] = {{0, 0}, {50, 0}, {0, 50}};
    EXPECT_TRUE(screen->FillPolygon(triangle, 3, nullptr, kColorWhite, 0, 10, 10));
    Rect clip{0, 0, 30, 30};
    EXPECT_TRUE(screen->FillPolygon(triangle, 3, &clip, kColorWhite, 0, 10, 10));

    auto commands = Commands();
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].mode, GL_TRIANGLE_STRIP); // alpha 0 still queues: the caller decides
    EXPECT_EQ(commands[0].state.blendDestination, GL_ONE);
    // The rectangle holds a position and a size, so the far corner is (1 + 3, 2 + 4).
    EXPECT_FLOAT_EQ(Vertex(3).x, 4);
    EXPECT_FLOAT_EQ(Vertex(3).y, 6);
    EXPECT_EQ(commands[1].mode, GL_LINE_STRIP);
    EXPECT_EQ(commands[1].vertexCount, 3);
    // Vertices 0 to 3 belong to the rectangle and 4 to 6 to the line, whose end (10, 0) is moved
    // by half a pixel to the pixel centre.
    EXPECT_FLOAT_EQ(Vertex(6).x, 10.5f);
    EXPECT_FLOAT_EQ(Vertex(6).y, 0.5f);
    EXPECT_EQ(commands[2].mode, GL_TRIANGLE_FAN);
    EXPECT_EQ(commands[2].vertexCount, 3);
    EXPECT_FLOAT_EQ(Vertex(commands[2].firstVertex + 1).x, 60);
    EXPECT_EQ(commands[3].mode, GL_TRIANGLE_FAN);
    // The offset puts the corners at (10, 10), (60, 10) and (10, 60). The clip rectangle is
    // applied after that offset, so no vertex may pass 30 on either axis.
    for (int k = 0; k < commands[3].vertexCount; ++k)
    {
        EXPECT_LE(Vertex(commands[3].firstVertex + k).x, 30);
        EXPECT_LE(Vertex(commands[3].firstVertex + k).y, 30);
    }
}

TEST_F(RecordedGL, MirroredDrawPutsColumnZeroAtTheRightEdge)
{
    auto image = MakeImage(50, 20);
    GLResetBatch();
    gl->GetScreenImage()->DrawImageMirror(image.get(), 100, 0, Rect{0, 0, 50, 20}, kColorWhite, 0, false);
    auto commands = Commands();
    ASSERT_EQ(commands.size(), 1u);
    // Strip order: top-left, bottom-left, top-right, bottom-right of the source.
    EXPECT_FLOAT_EQ(Vertex(0).x, 150);
    // Texture coordinates keep the source order and the positions are swapped: u = 0 goes to x =
    // 100 + 50, and the source's right side goes to x = 100.
    EXPECT_FLOAT_EQ(Vertex(0).u, 0);
    EXPECT_FLOAT_EQ(Vertex(2).x, 100);
    EXPECT_FALSE(image->drawn);
}

TEST_F(RecordedGL, DrawImageFTakesTheMatrixPathOnlyWhenClipped)
{
    auto image = MakeImage(100, 100);
    ASSERT_TRUE(gl->EnsureTexture(image.get()));
    GLImage* screen = gl->GetScreenImage();

    GLResetBatch();
    // The image spans 10.5 to 110.5, wholly inside the clip, so it stays a plain quad.
    screen->DrawImageF(image.get(), 10.5f, 10.5f, Rect{0, 0, 100, 100}, Rect{0, 0, 800, 600}, kColorWhite, 0);
    auto inside = Commands();
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].mode, GL_TRIANGLE_STRIP);
    EXPECT_EQ(inside[0].state.filter, GL_LINEAR);
    EXPECT_FLOAT_EQ(Vertex(0).x, 10.5f);

    GLResetBatch();
    // Half of the image lies left of x = 0. Clipping yields a polygon, queued as a fan.
    screen->DrawImageF(image.get(), -50, 0, Rect{0, 0, 100, 100}, Rect{0, 0, 800, 600}, kColorWhite, 0);
    auto clipped = Commands();
    ASSERT_EQ(clipped.size(), 1u);
    EXPECT_EQ(clipped[0].mode, GL_TRIANGLE_FAN);
    for (int k = 0; k < clipped[0].vertexCount; ++k)
        EXPECT_GE(Vertex(clipped[0].firstVertex + k).x, 0);

    GLResetBatch();
    // The image ends at x = -100, so nothing is left to queue.
    screen->DrawImageF(image.get(), -200, 0, Rect{0, 0, 100, 100}, Rect{0, 0, 800, 600}, kColorWhite, 0);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(RecordedGL, StretchedAndRotatedDrawsMapTheSourceRectangle)
{
    auto image = MakeImage(40, 20);
    GLImage* screen = gl->GetScreenImage();

    GLResetBatch();
    screen->DrawImageStretched(image.get(), Rect{10, 10, 80, 60}, Rect{0, 0, 40, 20}, Rect{0, 0, 800, 600},
                               kColorWhite, 0, true);
    auto stretched = Commands();
    ASSERT_EQ(stretched.size(), 1u);
    EXPECT_EQ(stretched[0].state.filter, GL_NEAREST); // fast stretch
    EXPECT_FLOAT_EQ(Vertex(3).x, 90);
    EXPECT_FLOAT_EQ(Vertex(3).y, 70);

    GLResetBatch();
    // A quarter turn about the centre (20, 10): source corner (0, 0) lands at (x + 10, y + 30).
    screen->DrawImageRotated(image.get(), 100, 100, Rect{0, 0, 40, 20}, Rect{0, 0, 800, 600}, kColorWhite, 0,
                             3.14159265358979 / 2, 20, 10);
    auto rotated = Commands();
    ASSERT_EQ(rotated.size(), 1u);
    // The centre is at (120, 110) and the corner starts at (-20, -10) from it. With y pointing
    // down, a positive angle turns it counter-clockwise to (-10, 20), hence (110, 130). The
    // tolerance absorbs rounding in the sine and cosine.
    EXPECT_NEAR(Vertex(0).x, 110, 1e-3);
    EXPECT_NEAR(Vertex(0).y, 130, 1e-3);
}

TEST_F(RecordedGL, AGraphicsOnAGLImageKnowsItsDestinationIsGL)
{
    Graphics g(gl->GetScreenImage());
    EXPECT_TRUE(g.destinationIsGL);
    EXPECT_EQ(g.clipRect, (Rect{0, 0, 800, 600}));
    EXPECT_TRUE(IsGLImage(gl->GetScreenImage()));
    // Sharing the registry with GL images does not make a memory image one of them.
    MemoryImage plain(&registry);
    EXPECT_FALSE(IsGLImage(&plain));
}

TEST_F(RecordedGL, StretchedMirrorFlipsAndScales)
{
    auto image = MakeImage(50, 20);
    GLResetBatch();
    gl->GetScreenImage()->DrawImageStretchedMirror(image.get(), Rect{100, 0, 100, 40}, Rect{0, 0, 50, 20},
                                                   Rect{0, 0, 800, 600}, kColorWhite, 0, false);
    auto commands = Commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(Vertex(0).x, 200); // source column 0 at the right edge
    // Vertex 1 is the bottom-left of the source: mirroring swaps only x, while y scales from 20 to
    // 40.
    EXPECT_FLOAT_EQ(Vertex(1).y, 40);
    EXPECT_FLOAT_EQ(Vertex(2).x, 100);
    EXPECT_EQ(commands[0].state.filter, GL_LINEAR);
    EXPECT_TRUE(image->drawn);
}
