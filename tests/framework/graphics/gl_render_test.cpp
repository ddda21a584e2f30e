// Renders through a real OpenGL context (Mesa under Xvfb) and reads the pixels back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/gl_texture_data.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/image_registry.h"
#include "tests/support/scoped_state.h"
#include "tests/support/gl_window.h"
#include "tests/support/platform_required.h"
#include "tests/support/png_writer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_font.h"

using namespace Tavo;

namespace
{

// Members are destroyed in reverse order of declaration, so the interface goes before its window
// and registry, and the saved GL globals are restored last, once nothing uses the context any
// more. Keep that order when adding members.
class MesaGL : public ::testing::Test
{
protected:
    // Can be called again by a test that wants another window, after resetting gl and closing the
    // old window. A fatal assertion leaves only this function, not the test that called it, so
    // such callers have to check the outcome themselves before going on.
    void Open(int width, int height, bool desktopOnly = false)
    {
        if (!window.Open(width, height, desktopOnly))
            TAVO_PLATFORM_MISSING("no OpenGL window can be made here");
        // The logical screen stays 800 by 600 whatever the window size is; the letterbox test
        // depends on the two being separate.
        gl = std::make_unique<GLInterface>(&registry, window.window, 800, 600);
        ASSERT_TRUE(gl->Init());
        gl->UpdateViewport();
    }

    void SetUp() override { Open(800, 600); }

    void TearDown() override
    {
        // The images were built with a raw pointer to the interface, so they are destroyed while
        // it still exists.
        images.clear();
        gl.reset();
    }

    // Fills the image row by row from pattern(x, y). The fixture keeps ownership, so the returned
    // pointer stays valid until TearDown and must not be deleted by the test. A plain function
    // pointer is taken, so a lambda passed here cannot capture anything.
    GLImage* MakeImage(int width, int height, uint32_t (*pattern)(int x, int y))
    {
        auto image = std::make_unique<GLImage>(gl.get());
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[size_t(y * width + x)] = pattern(x, y);
        image->SetBits(pixels.data(), width, height, true);
        images.push_back(std::move(image));
        return images.back().get();
    }

    // Drawing calls only gather vertices, so the batch has to be flushed before the read-back or
    // the last shapes would be absent from the result.
    std::vector<uint32_t> Render()
    {
        GLFlushBatch();
        return window.ReadScreen();
    }

    // Rows run downwards as in drawing coordinates. The stride is the window's width, not the
    // logical 800, so the same lookup works in the 1000 pixel wide window. There is no bounds
    // check; callers keep x and y inside the window.
    uint32_t At(const std::vector<uint32_t>& screen, int x, int y) const
    {
        return screen[size_t(y) * size_t(window.width) + size_t(x)];
    }

    // A real context sets the texture limits and the context kind for the whole process.
    TestSupport::ScopedGLGlobals globals;
    ImageRegistry registry;
    TestSupport::GLWindow window;
    std::unique_ptr<GLInterface> gl;
    std::vector<std::unique_ptr<GLImage>> images;
};

// The shift picks the channel: 24 alpha, 16 red, 8 green, 0 blue. For 0xFFA040, a shift of 8 gives
// 0xA0, which is 160.
int Channel(uint32_t argb, int shift)
{
    return int((argb >> shift) & 0xFF);
}

// Made for 300 by 200 images: red reaches 255 at x = 299 and green at y = 199. A larger image
// would carry one channel into the next. At (256, 10) the channels are 218, 12 and 133, so a
// misplaced pixel shows up as a wrong colour.
uint32_t Gradient(int x, int y)
{
    return 0xFF000000u | uint32_t((x * 255 / 299) << 16) | uint32_t((y * 255 / 199) << 8) | uint32_t((x + y) / 2);
}

// Cells are 8 pixels wide and high. The cell at the origin has an even sum and is dark, and (8, 0)
// starts a light one.
uint32_t Checker(int x, int y)
{
    return ((x / 8 + y / 8) % 2) ? 0xFFFFFFFFu : 0xFF202020u;
}

// Made for 64 by 64 images, whose centre lies between pixels 31 and 32. Alpha falls in a straight
// line from the centre to 0 at a distance of 32: halfway out, at 16, it is 127. The colour bits
// stay set even where alpha is 0.
uint32_t SoftDisc(int x, int y)
{
    float dx = float(x) - 31.5f, dy = float(y) - 31.5f;
    float d = std::sqrt(dx * dx + dy * dy) / 32;
    int alpha = d >= 1 ? 0 : int(255 * (1 - d));
    return uint32_t(alpha) << 24 | 0xFFA040u;
}

} // namespace

TEST_F(MesaGL, ReadBackOf8888TexturesIsExact)
{
    GLImage* image = MakeImage(300, 70, [](int x, int y) {
        // The top byte is a varying alpha, which rules out a format without alpha. The
        // multiplication wraps at 32 bits and the shift by 8 then empties the top byte, so the
        // scrambled colour never disturbs the alpha.
        return uint32_t(((x * 7 + y) & 0xFF) << 24) | uint32_t(x * 13 + y * 31) * 2654435761u >> 8;
    });
    // The copy has to be taken now, because the upload below frees the image's own pixels.
    std::vector<uint32_t> original(image->GetBits(), image->GetBits() + 300 * 70);
    // With the pixels dropped after the upload, the later GetBits call has only the texture to
    // rebuild them from, and it must join several tiles to do so.
    image->purgeWanted = true;
    ASSERT_TRUE(gl->EnsureTexture(image));
    ASSERT_EQ(image->textureData->format, GLTEXFMT_RGBA8888);
    ASSERT_GT(image->textureData->tiles.size(), 1u);
    ASSERT_EQ(image->pixels, nullptr);
    const uint32_t* back = image->GetBits();
    EXPECT_EQ(std::vector<uint32_t>(back, back + 300 * 70), original);
    // The buffer is one element longer than the image. Index 21000 lies just past the last pixel,
    // and its marker value has to be there after a read-back too.
    EXPECT_EQ(back[300 * 70], 0x4BEEFADEu);
}

TEST_F(MesaGL, BlendModesGiveTheExpectedPixels)
{
    GLImage* screen = gl->GetScreenImage();
    screen->FillRect(Rect{0, 0, 800, 600}, Color{0, 0, 255, 255}, DRAWMODE_NORMAL);
    screen->FillRect(Rect{0, 0, 100, 100}, Color{255, 0, 0, 128}, DRAWMODE_NORMAL);
    screen->FillRect(Rect{100, 0, 100, 100}, Color{255, 0, 0, 128}, DRAWMODE_ADDITIVE);

    // Mixed blending, as the effects toolkit's triangle batch sets it: an additive triangle.
    GLCurrentDrawState.blendSource = GL_ONE;
    GLCurrentDrawState.blendDestination = GL_ONE_MINUS_SRC_ALPHA;
    // With these factors the result is source + (1 - source alpha) * destination. Blue can stay at
    // 255 only if the alpha that reaches the blend is 0, and red becomes 128 only if the colour
    // was already multiplied by its alpha of 128.
    GLCurrentDrawState.mixedBlend = 1;
    GLCurrentDrawState.useTexture = 0;
    const uint32_t red = GLPackColor(Color{255, 0, 0, 128});
    // Strip order is top left, bottom left, top right, bottom right, so the two triangles together
    // cover x 200 to 300 and y 0 to 100.
    const GLVertex quad[4] = {{200, 0, 1, red, 0, 0}, {200, 100, 1, red, 0, 0}, {300, 0, 1, red, 0, 0},
                              {300, 100, 1, red, 0, 0}};
    GLOpenRun(GL_TRIANGLE_STRIP);
    GLAppendVertices(quad, 4);
    GLCloseRun();

    auto screenPixels = Render();
    struct Case
    {
        const char* name;
        int x;
        int red, blue;
    };
    // Normal blending at alpha 128 gives red 255 * 128 / 255 = 128 and leaves blue 255 * 127 / 255
    // = 127. Additive blending adds the same 128 of red but does not reduce the blue.
    const Case cases[] = {
        {"normal: source alpha over blue", 50, 128, 127},
        {"additive: red added, blue kept", 150, 128, 255},
        {"mixed additive: red added, blue kept", 250, 128, 255},
        {"untouched", 400, 0, 255},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        uint32_t p = At(screenPixels, c.x, 50);
        EXPECT_NEAR(Channel(p, 16), c.red, 1);
        EXPECT_EQ(Channel(p, 8), 0);
        EXPECT_NEAR(Channel(p, 0), c.blue, 1);
    }
}

TEST_F(MesaGL, ImagesLandWherePlacedWithTheirPixels)
{
    GLImage* image = MakeImage(300, 200, Gradient);
    GLImage* screen = gl->GetScreenImage();
    screen->FillRect(Rect{0, 0, 800, 600}, Color{0, 0, 0, 255}, DRAWMODE_NORMAL);
    screen->DrawImage(image, 100, 50, Rect{0, 0, 300, 200}, kColorWhite, DRAWMODE_NORMAL, false);
    auto pixels = Render();
    // Opaque images are stored as 565: compare within its precision.
    for (auto [x, y] : {std::pair{0, 0}, {299, 0}, {255, 10}, {256, 10}, {150, 199}, {299, 199}})
    {
        // Columns 255 and 256 lie on either side of the seam when the image is cut into tiles 256
        // wide; the other points are at or near the outer edges.
        SCOPED_TRACE(::testing::Message() << x << "," << y);
        uint32_t expected = Gradient(x, y), got = At(pixels, 100 + x, 50 + y);
        // Five bits for red and blue give steps of about 8, and six bits for green give steps of
        // about 4. A red of 218 is kept as 27 and comes back as 222.
        EXPECT_NEAR(Channel(got, 16), Channel(expected, 16), 8);
        EXPECT_NEAR(Channel(got, 8), Channel(expected, 8), 4);
        EXPECT_NEAR(Channel(got, 0), Channel(expected, 0), 8);
    }
    // The image covers columns 100 to 399, so these two are its direct neighbours and must show no
    // bleeding from filtering or padding.
    EXPECT_EQ(At(pixels, 99, 50) & 0xFFFFFF, 0u);
    EXPECT_EQ(At(pixels, 400, 50) & 0xFFFFFF, 0u);
}

TEST_F(MesaGL, RotatedMultiTileImageMatchesItsSingleTileRender)
{
    GLImage* tiled = MakeImage(300, 200, Gradient);
    GLImage* whole = MakeImage(300, 200, Gradient);
    // The flags are set before the first draw, since that is when the texture is made. Both images
    // ask for 8888 so that rounding to 16 bits cannot add to the differences being measured.
    whole->storageFlags = IMAGEFLAG_MINIMIZE_SUBDIVISION | IMAGEFLAG_USE_8888;
    tiled->storageFlags = IMAGEFLAG_USE_8888;
    Matrix3 transform;
    const float angle = 0.5f, scale = 1.4f;
    transform.m[0][0] = scale * std::cos(angle);
    transform.m[0][1] = scale * std::sin(angle);
    transform.m[1][0] = -scale * std::sin(angle);
    transform.m[1][1] = scale * std::cos(angle);

    auto render = [&](GLImage* image) {
        GLImage* screen = gl->GetScreenImage();
        // The black fill wipes the previous render, and it also lets covered() below tell image
        // from background.
        screen->FillRect(Rect{0, 0, 800, 600}, Color{0, 0, 0, 255}, DRAWMODE_NORMAL);
        screen->DrawImageMatrix(image, 400, 300, transform, Rect{0, 0, 800, 600}, kColorWhite, DRAWMODE_NORMAL,
                                Rect{0, 0, 300, 200}, true);
        return Render();
    };
    auto a = render(tiled);
    // The tile count can only be checked after a draw. Without more than one tile here and exactly
    // one below, the comparison would prove nothing about seams.
    ASSERT_GT(tiled->textureData->tiles.size(), 1u);
    auto b = render(whole);
    ASSERT_EQ(whole->textureData->tiles.size(), 1u);

    // The outline is cut into other vertices in the tiled render, so edge pixels may be rasterised
    // differently; inside the image only filtering along tile borders may differ, and only a little.
    auto covered = [&](const std::vector<uint32_t>& p, int x, int y) {
        // A pixel counts as inside when none of its 3 by 3 neighbourhood is pure black. This reads
        // one pixel in every direction, which is why the loops below skip the outermost rows and
        // columns.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((At(p, x + dx, y + dy) & 0xFFFFFF) == 0)
                    return false;
        return true;
    };
    int worst = 0, inside = 0, differing = 0, edgeDifferences = 0;
    for (int y = 1; y < 599; ++y)
        for (int x = 1; x < 799; ++x)
        {
            uint32_t pa = At(a, x, y), pb = At(b, x, y);
            int d = 0;
            for (int shift : {0, 8, 16})
                d = std::max(d, std::abs(Channel(pa, shift) - Channel(pb, shift)));
            if (!covered(a, x, y) || !covered(b, x, y))
            {
                edgeDifferences += d > 2 ? 1 : 0;
                continue;
            }
            ++inside;
            worst = std::max(worst, d);
            differing += d > 2 ? 1 : 0;
        }
    // Scaling by 1.4 turns 300 by 200 into about 117600 pixels. The lower bound keeps the test
    // from passing when little or nothing was drawn.
    EXPECT_GT(inside, 100000);
    EXPECT_LE(worst, 8);
    EXPECT_LT(differing, 200);
    EXPECT_LT(edgeDifferences, 100);
}

TEST_F(MesaGL, OutputIsLetterboxedInAWideWindow)
{
    // The interface goes first, while the context it made its objects in is still open. No images
    // may exist at this point, since they point to it.
    gl.reset();
    window.Close();
    Open(1000, 600);
    if (IsSkipped())
        return;
    // At height 600 the 4:3 picture is 800 wide, which leaves (1000 - 800) / 2 = 100 pixels for
    // the bar on each side.
    EXPECT_EQ(gl->viewport, (Rect{100, 0, 800, 600}));
    gl->GetScreenImage()->FillRect(Rect{0, 0, 800, 600}, Color{255, 255, 255, 255}, DRAWMODE_NORMAL);
    gGL.ClearColor(0, 0, 0, 1);
    auto pixels = Render();
    EXPECT_EQ(At(pixels, 50, 300) & 0xFFFFFF, 0u);
    EXPECT_EQ(At(pixels, 150, 300) & 0xFFFFFF, 0xFFFFFFu);
    // Column 899 is the last one of the picture, 100 + 800 - 1.
    EXPECT_EQ(At(pixels, 899, 300) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(At(pixels, 950, 300) & 0xFFFFFF, 0u);
}

TEST_F(MesaGL, SceneScreenshotIsWritten)
{
    GLImage* background = MakeImage(300, 200, Gradient);
    GLImage* checker = MakeImage(64, 64, Checker);
    GLImage* sprite = MakeImage(64, 64, SoftDisc);
    TestSupport::TestFont font(10, 10, 14, 2);
    font.drawBoxes = true;

    Graphics g(gl->GetScreenImage());
    g.color = Color{30, 40, 60, 255};
    g.FillRect(0, 0, 800, 600);
    g.DrawImageSized(background, 0, 0, 800, 600);
    g.DrawImage(checker, 40, 40);
    g.DrawImageBox(Rect{0, 0, 64, 64}, Rect{140, 40, 200, 120}, checker);
    gl->GetScreenImage()->DrawImageRotated(checker, 420, 60, Rect{0, 0, 64, 64}, g.clipRect, kColorWhite,
                                           DRAWMODE_NORMAL, 0.6, 32, 32);
    g.drawMode = DRAWMODE_ADDITIVE;
    g.DrawImage(sprite, 560, 60);
    // This sprite's centre lands near (621, 111), next to the pixel sampled at the end. The
    // gradient alone is redder at x = 700 than at 620, about 223 against 198, so that check passes
    // only if the sprite really adds light.
    g.DrawImage(sprite, 590, 80);
    // The mode stays in force until changed. Drawn additively, the black box below would add
    // nothing and be invisible.
    g.drawMode = DRAWMODE_NORMAL;

    g.font = &font;
    g.color = Color{0, 0, 0, 160};
    g.FillRect(40, 260, 320, 140);
    g.color = Color{255, 255, 255, 255};
    g.WriteWordWrapped(Rect{50, 270, 300, 120}, "Word wrapped text ^FF4040^in colour^oldclr^ inside a box", -1, -1);
    g.color = Color{255, 255, 0, 255};
    g.DrawRect(40, 260, 320, 140);
    g.DrawLine(400, 300, 760, 560);

    auto pixels = Render();
    // A folder of this run's own: every build tree's tests run at once and share the temporary folder.
    TestSupport::TempFolder folder;
    const std::string path = folder.Join("graphics_scene.png");
    ASSERT_TRUE(TestSupport::WritePng(path, 800, 600, pixels));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::ifstream written(path, std::ios::binary);
    char signature[8] = {};
    written.read(signature, sizeof(signature));
    // The length is passed so the comparison covers exactly eight bytes. A hex escape takes in as
    // many hex digits as follow it, and \x89 ends properly only because P is not one.
    EXPECT_EQ(std::string(signature, sizeof(signature)), std::string("\x89PNG\r\n\x1a\n", 8));

    // The checker image's top-left cell is dark, the next one light.
    EXPECT_LT(Channel(At(pixels, 44, 44), 16), 64);
    // The checker starts at x = 40: pixel 44 is 4 into the first cell with red 32, and pixel 52 is
    // 12 in, in the second cell with red 255.
    EXPECT_GT(Channel(At(pixels, 52, 44), 16), 200);
    // The additive sprites brighten the background where they overlap.
    EXPECT_GT(Channel(At(pixels, 620, 110), 16), Channel(At(pixels, 700, 110), 16));
}

TEST_F(MesaGL, ADesktopContextRunsTheSameShader)
{
    gl.reset();
    window.Close();
    Open(800, 600, true);
    if (IsSkipped())
        return;
    // Makes sure the window really got the desktop kind of context; otherwise the test would only
    // repeat what the others cover.
    ASSERT_TRUE(window.desktop);
    GLImage* image = MakeImage(16, 16, [](int, int) { return 0x80FF0000u; });
    GLImage* screen = gl->GetScreenImage();
    screen->FillRect(Rect{0, 0, 800, 600}, Color{0, 0, 255, 255}, DRAWMODE_NORMAL);
    screen->DrawImage(image, 10, 10, Rect{0, 0, 16, 16}, kColorWhite, DRAWMODE_NORMAL, false);
    auto pixels = Render();
    uint32_t p = At(pixels, 15, 15);
    // Red at alpha 0x80 over opaque blue gives 128 red and 127 blue, this time through a texture
    // and not a plain fill.
    EXPECT_NEAR(Channel(p, 16), 128, 1);
    EXPECT_NEAR(Channel(p, 0), 127, 1);
}
