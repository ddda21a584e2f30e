// Draws animations onto the GL screen: the exact GL traffic through the recording stand-in, and the
// pixels of a real context (Mesa under Xvfb) against the software rasteriser's.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/reanim_atlas.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/image_registry.h"
#include "framework/graphics/memory_image.h"
#include "tests/effects/core/reanim_test_definition.h"
#include "tests/framework/graphics/gl_fixture.h"
#include "tests/support/gl_window.h"
#include "tests/support/pattern_image.h"
#include "tests/support/platform_required.h"
#include "tests/support/scoped_state.h"
#include "tests/support/screenshot.h"

namespace
{
using ReanimTest::Frame;
using ReanimTest::TestDefinition;

// Left half one colour, right half another, so that a wrong texture rectangle shows.
std::unique_ptr<Tavo::MemoryImage> HalvesImage(int width, int height, uint32_t left, uint32_t right)
{
    // The split is by whole columns: with width 24, columns 0 to 11 take left and 12 to 23 take
    // right. Passing one colour twice gives a solid image.
    return TestSupport::PatternImage(nullptr, width, height,
                                     [=](int x, int) { return x < width / 2 ? left : right; });
}

// The one angle is handed to Frame twice, so a caller can turn an image but not shear it. The
// keyframe stores the bare pointer, so the image must outlive the definition built from it.
ReanimKeyframe Showing(float x, float y, Tavo::Image* image, float kx = 0, float sx = 1, float sy = 1)
{
    ReanimKeyframe frame = Frame(x, y, 0, kx, kx, sx, sy);
    frame.mImage = image;
    return frame;
}

// Adds nothing to its base; a fixture's name becomes the suite name, so these tests are reported
// under their own.
class ReanimationRecordedGL : public RecordedGL
{
};

TEST_F(ReanimationRecordedGL, AdditiveTrianglesBetweenNormalAtlasTracksGoInOneMixedDraw)
{
    auto red = HalvesImage(8, 8, 0xFFFF0000, 0xFFFF0000);
    auto blue = HalvesImage(6, 6, 0xFF0000FF, 0xFF0000FF);
    for (bool additive : {true, false})
    {
        SCOPED_TRACE(additive);
        // Two images of different sizes and colours share one atlas, so both tracks draw from the
        // same texture and can stay in one batch.
        TestDefinition definition(12, {{"a", {Showing(10, 10, red.get())}}, {"b", {Showing(30, 10, blue.get())}}});
        ReanimImageAtlas* atlas = new ReanimImageAtlas();
        definition.Get()->mReanimAtlas = atlas;
        atlas->Build(*definition.Get());
        Reanimation reanim{};
        reanim.Reset();
        reanim.StartDefinition(0, 0, definition.Get());
        reanim.mEnableExtraAdditiveDraw = additive;
        reanim.mExtraAdditiveColor = Tavo::Color(0, 255, 0, 255);
        // Called right before drawing, so that the single command expected below accounts for this
        // pass alone.
        Tavo::GLResetBatch();
        Tavo::Graphics g(gl->GetScreenImage());
        reanim.Draw(&g);

        const std::vector<Tavo::GLDrawCommand> commands = Commands();
        // Fatal on purpose: commands[0] is read next and would be out of range if nothing was
        // drawn.
        ASSERT_EQ(commands.size(), 1u);
        const Tavo::GLDrawState& state = commands[0].state;
        EXPECT_TRUE(atlas->mMemoryImage->drawn);
        if (additive)
        {
            // Track a, its additive pass, track b, its additive pass: two triangles each.
            EXPECT_EQ(commands[0].vertexCount, 24);
            // With these factors a premultiplied colour blends normally, while the same colour
            // written with alpha 0 simply adds. One blend state can therefore serve both kinds of
            // triangle.
            EXPECT_EQ(state.blendSource, unsigned(Tavo::GL_ONE));
            EXPECT_EQ(state.blendDestination, unsigned(Tavo::GL_ONE_MINUS_SRC_ALPHA));
            EXPECT_EQ(state.mixedBlend, 1);
            // Each quad is two triangles, so triangle / 2 is the quad and odd quads are additive:
            // triangle 5 is in quad 2 and expects 0, triangle 6 is in quad 3 and expects 1. The
            // first vertex of each triangle is the one read.
            for (int triangle = 0; triangle < 8; ++triangle)
                EXPECT_EQ(Vertex(commands[0].firstVertex + triangle * 3).additive, (triangle / 2) % 2 == 1 ? 1.0f : 0.0f)
                    << triangle;
        }
        else
        {
            // Two tracks of two triangles, three vertices each, with no additive quads between
            // them.
            EXPECT_EQ(commands[0].vertexCount, 12);
            EXPECT_EQ(state.blendSource, unsigned(Tavo::GL_SRC_ALPHA));
            EXPECT_EQ(state.mixedBlend, 0);
        }
        // The state is left for plain normal drawing.
        EXPECT_EQ(Tavo::GLCurrentDrawState.blendSource, unsigned(Tavo::GL_SRC_ALPHA));
        EXPECT_EQ(Tavo::GLCurrentDrawState.blendDestination, unsigned(Tavo::GL_ONE_MINUS_SRC_ALPHA));
        EXPECT_EQ(Tavo::GLCurrentDrawState.mixedBlend, 0);
        // The instance lets go of its track states while the definition and its atlas still exist;
        // the atlas goes second.
        reanim.FreeTrackStates();
        FreeReanimAtlas(*definition.Get());
    }
}

// One animation of rotated, scaled and tinted atlas tracks, drawn on a real GL screen and
// into a memory image of the same size.
class ReanimationOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!mWindow.Open(800, 600))
            TAVO_PLATFORM_MISSING("no OpenGL window can be made here");
        mGL = std::make_unique<Tavo::GLInterface>(&mRegistry, mWindow.window, 800, 600);
        // A fatal failure in SetUp makes the framework skip the test body, so the body can rely on
        // a working interface.
        ASSERT_TRUE(mGL->Init());
        mGL->UpdateViewport();
    }

    // Destroys the interface while the window is still open, since the members are destroyed only
    // after TearDown.
    void TearDown() override { mGL.reset(); }

    // Declared first, so it is constructed before the window and the interface and destroyed after
    // both.
    TestSupport::ScopedGLGlobals mGlobals;
    Tavo::ImageRegistry mRegistry;
    TestSupport::GLWindow mWindow;
    std::unique_ptr<Tavo::GLInterface> mGL;
};

TEST_F(ReanimationOnScreen, TheScreenMatchesTheMemoryImageInsideTheQuads)
{
    auto a = HalvesImage(40, 30, 0xFFE04020, 0xFF20C040);
    auto b = HalvesImage(24, 24, 0xFF3060F0, 0xFFF0F0F0);
    auto c = HalvesImage(50, 16, 0xFFA0A000, 0xFF8020A0);
    // Track b starts inside track a, so their draw order shows in the result. Track d reuses a's
    // image with its own turn, scale and tint.
    TestDefinition definition(12, {{"a", {Showing(100, 100, a.get())}},
                                   {"b", {Showing(120, 110, b.get(), 30)}},
                                   {"c", {Showing(300, 200, c.get(), 0, 2, 3)}},
                                   {"d", {Showing(500, 300, a.get(), -45, 1.5f, 1.5f)}}});
    definition.Get()->mReanimAtlas = new ReanimImageAtlas();
    definition.Get()->mReanimAtlas->Build(*definition.Get());
    Reanimation reanim{};
    reanim.Reset();
    reanim.StartDefinition(20, 10, definition.Get());
    // Alpha 200 lets track a show through b where they overlap, so blending is compared as well as
    // plain copying.
    reanim.mTrackInstances[1].mTrackColor = Tavo::Color(255, 128, 255, 200);
    reanim.mTrackInstances[3].mTrackColor = Tavo::Color(200, 255, 255, 255);
    // No additive pass: the software rasteriser draws every mode as normal blending.

    Tavo::MemoryImage memory(nullptr);
    std::vector<uint32_t> black(800 * 600, 0xFF000000);
    memory.SetBits(black.data(), 800, 600, true);
    // The casts give both list entries one type, without which the loop could not deduce its list.
    for (Tavo::Image* destination : {static_cast<Tavo::Image*>(mGL->GetScreenImage()), static_cast<Tavo::Image*>(&memory)})
    {
        Tavo::Graphics g(destination);
        // Nearest sampling keeps each half of an image one flat colour, which the
        // uniform-neighbourhood test below depends on.
        g.linearFilter = false;
        g.color = Tavo::kColorBlack;
        g.FillRect(0, 0, 800, 600);
        reanim.Draw(&g);
    }
    // Triangles may still be queued, so they must be sent before the framebuffer is read.
    Tavo::GLFlushBatch();
    TestSupport::Screenshot shot;
    ASSERT_TRUE(TestSupport::ReadFramebuffer(800, 600, shot));
    const std::string path = testing::TempDir() + "reanimation_on_screen.png";
    EXPECT_TRUE(TestSupport::SavePng(path, shot));
    std::printf("screenshot: %s\n", path.c_str());

    // Pixels whose 5 × 5 neighbourhood in the memory image is one colour lie inside a quad, away
    // from its edges where the two rasterisers may round differently.
    const uint32_t* bits = memory.GetBits();
    TestSupport::Screenshot drawn{800, 600, std::vector<uint8_t>(800 * 600 * 4)};
    for (size_t i = 0; i < 800 * 600; ++i)
    {
        // Unpacks ARGB words into RGBA bytes: 0xFFE04020 becomes E0, 40, 20, FF.
        drawn.rgba[i * 4] = uint8_t(bits[i] >> 16);
        drawn.rgba[i * 4 + 1] = uint8_t(bits[i] >> 8);
        drawn.rgba[i * 4 + 2] = uint8_t(bits[i]);
        drawn.rgba[i * 4 + 3] = 255;
    }
    EXPECT_TRUE(TestSupport::SavePng(testing::TempDir() + "reanimation_in_memory.png", drawn));
    int compared = 0;
    int worst = 0;
    std::string firstMismatch;
    // The two-pixel margin keeps the 5 × 5 neighbourhood inside the image: y = 597 reads down to
    // row 599.
    for (int y = 2; y < 598; ++y)
    {
        for (int x = 2; x < 798; ++x)
        {
            const uint32_t expected = bits[y * 800 + x];
            // Black is the background; counting it would let the minimum pixel count pass with no
            // quad drawn.
            if ((expected & 0xFFFFFF) == 0)
                continue;
            bool uniform = true;
            for (int dy = -2; dy <= 2 && uniform; ++dy)
                for (int dx = -2; dx <= 2 && uniform; ++dx)
                    uniform = bits[(y + dy) * 800 + x + dx] == expected;
            if (!uniform)
                continue;
            // The shift drops the low alpha byte, leaving red, green and blue at the same bit
            // positions as in expected.
            const uint32_t actual = shot.At(x, y) >> 8;
            for (int shift : {0, 8, 16})
            {
                const int difference = std::abs(int((expected >> shift) & 0xFF) - int((actual >> shift) & 0xFF));
                // Keeps the first pixel in scan order that exceeds the tolerance, not the worst
                // one.
                if (difference > worst && firstMismatch.empty() && difference > 3)
                    firstMismatch = std::to_string(x) + "," + std::to_string(y);
                worst = std::max(worst, difference);
            }
            ++compared;
        }
    }
    EXPECT_LE(worst, 3) << "first at " << firstMismatch;
    // Guards against a comparison that skipped nearly everything. The quads cover roughly 1200 +
    // 576 + 4800 + 2700 = 9276 pixels before overlap and edge margins are taken off.
    EXPECT_GT(compared, 5000);
    std::printf("compared %d pixels, largest difference %d\n", compared, worst);
    reanim.FreeTrackStates();
    FreeReanimAtlas(*definition.Get());
}

} // namespace
