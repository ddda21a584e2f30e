// A coverage fill on the screen image, drawn through a real OpenGL context (Mesa under Xvfb) and
// read back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/image_registry.h"
#include "tests/support/scoped_state.h"
#include "tests/support/gl_window.h"

using namespace Tavo;

TEST(GLCoverageFill, CoverageSpansShowOnTheScreen)
{
    TestSupport::ScopedGLGlobals globals;
    ImageRegistry registry;
    TestSupport::GLWindow window;
    // Never skipped: a run without a display must fail, not pass.
    ASSERT_TRUE(window.Open(800, 600)) << "no OpenGL window can be made here (run under Xvfb)";
    auto gl = std::make_unique<GLInterface>(&registry, window.window, 800, 600);
    ASSERT_TRUE(gl->Init());
    gl->UpdateViewport();
    GLImage* screen = gl->GetScreenImage();
    screen->FillRect(Rect{0, 0, 800, 600}, kColorBlack, DRAWMODE_NORMAL);

    // Two rows of eight pixels at (100, 200): full coverage, nothing, then a ramp. The spans
    // beside them reach far outside the screen and the block and draw nothing, however far.
    std::vector<uint8_t> coverage = {255, 255, 255, 255, 0, 0, 0, 0, 0, 36, 72, 109, 145, 182, 218, 255};
    ScanSpan spans[] = {{-2000000000, -2000000000, 8}, {200, 96, 12},      {201, 100, 8},
                        {201, 2000000000, 2000000000}, {2000000000, 100, 8}, {200, -2000000000, 8}};
    screen->FillScanLinesWithCoverage(spans, 6, Color{255, 255, 255, 255}, DRAWMODE_NORMAL, coverage.data(), 100, 200,
                                      8, 2);
    GLFlushBatch();
    std::vector<uint32_t> pixels = window.ReadScreen();
    auto at = [&](int x, int y) { return pixels[size_t(y) * size_t(window.width) + size_t(x)]; };
    auto level = [&](int x, int y) { return int(at(x, y) & 0xFF); };

    for (int x = 100; x < 104; ++x)
        EXPECT_GE(level(x, 200), 250) << x;
    for (int x = 104; x < 108; ++x)
        EXPECT_EQ(level(x, 200), 0) << x;
    EXPECT_EQ(level(100, 201), 0);
    for (int x = 101; x < 108; ++x)
        EXPECT_GT(level(x, 201), level(x - 1, 201)) << x;
    EXPECT_EQ(level(99, 200), 0);
    EXPECT_EQ(level(108, 200), 0);
    EXPECT_EQ(level(100, 199), 0);
    EXPECT_EQ(level(100, 202), 0);
    gl.reset();
}
