/*
 * Checks the drawing, matrix, colour and ownership helpers at three levels. Most fixture tests
 * draw through a context over a recording image and compare the single call that arrives; others
 * draw into real memory images and read the bits back; the rest check plain results. Recorded
 * calls pile up in the shared mScreen, so each loop clears them before drawing, and a reference
 * from OnlyCall is dead after the next clear.
 */
#include "effects/draw/draw_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "tests/support/recording_image.h"

using TestSupport::RecordingImage;

namespace
{
constexpr uint32_t kRed = 0xFFFF0000;

std::unique_ptr<Tavo::MemoryImage> SolidImage(int width, int height, uint32_t pixel, int columns = 1)
{
    auto image = std::make_unique<Tavo::MemoryImage>();
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), pixel);
    image->SetBits(pixels.data(), width, height, true);
    image->celColumns = columns;
    return image;
}

// Fills the top two rows only. The bottom row stays 0, 0, 1 from the default constructor, which
// the point arithmetic in the MakeScaleRotateMatrix test relies on.
Tavo::Matrix3 Matrix(float m00, float m01, float m02, float m10, float m11, float m12)
{
    Tavo::Matrix3 m;
    m.m[0][0] = m00;
    m.m[0][1] = m01;
    m.m[0][2] = m02;
    m.m[1][0] = m10;
    m.m[1][1] = m11;
    m.m[1][2] = m12;
    return m;
}

// Compares all nine entries with a tolerance, because a quarter turn computed from a float pi/2
// leaves a cosine near -4e-8 instead of 0.
void ExpectMatrixNear(const Tavo::Matrix3& actual, const Tavo::Matrix3& expected)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], 1e-5) << row << "," << column;
}

// A 40 by 10 strip of four 10 by 10 cels, drawn through a context translated by (3, 4).
class DrawHelpersTest : public testing::Test
{
protected:
    // The two axes get different values, so a swap would show. The clip is not the full 800 by 600
    // screen, so the one-pixel growth of a screen-sized clip leaves it alone and tests can compare
    // it unchanged.
    DrawHelpersTest()
    {
        mGraphics.translateX = 3;
        mGraphics.translateY = 4;
        mGraphics.clipRect = {5, 6, 700, 500};
        mGraphics.drawMode = Tavo::DRAWMODE_ADDITIVE;
        mGraphics.linearFilter = false;
    }

    // Uses EXPECT because ASSERT needs a function that returns void.
    const RecordingImage::Call& OnlyCall()
    {
        EXPECT_EQ(mScreen.calls.size(), 1u);
        // The blank entry keeps front() valid when nothing was drawn; the test has already failed
        // on the count.
        if (mScreen.calls.empty())
            mScreen.calls.emplace_back();
        return mScreen.calls.front();
    }

    std::unique_ptr<Tavo::MemoryImage> mStrip = SolidImage(40, 10, kRed, 4);
    RecordingImage mScreen{800, 600};
    // Declared after mScreen because it is built on that image's address.
    Tavo::Graphics mGraphics{&mScreen};
};

TEST_F(DrawHelpersTest, ScaledHelpersPlaceTheMatrixOriginAtTheScaledCentre)
{
    // The 10 by 10 grid cel at scale 2 by 3 measures 20 by 30, so keeping its corner at (103, 54)
    // puts its centre at (113, 69). The cel scaled about its centre moves by half its unscaled
    // size instead, to (108, 59).
    struct Case
    {
        const char* name;
        // Lets each row call a helper with its own parameters; the generic lambdas get their
        // argument types from this signature.
        std::function<void(Tavo::Graphics*, Tavo::Image*)> draw;
        Tavo::Rect source;
        Tavo::Matrix3 matrix;
    };
    // Origins: point + translation + half the scaled size (corner kept) or half the size (centre kept).
    const Case cases[] = {
        {"cel about its centre", [](auto g, auto i) { DrawImageCelScaledF(g, i, 100, 50, 2, 2, 3); },
         {20, 0, 10, 10}, Matrix(2, 0, 100 + 3 + 5, 0, 3, 50 + 4 + 5)},
        {"grid cel about its corner", [](auto g, auto i) { DrawImageCelGridScaled(g, i, 100, 50, 1, 0, 2, 3); },
         {10, 0, 10, 10}, Matrix(2, 0, 100 + 3 + 10, 0, 3, 50 + 4 + 15)},
        {"image about its corner", [](auto g, auto i) { DrawImageScaled(g, i, 100, 50, 2, 0.5f); },
         {0, 0, 40, 10}, Matrix(2, 0, 100 + 3 + 40, 0, 0.5f, 50 + 4 + 2.5f)},
        {"image about its centre", [](auto g, auto i) { DrawImageCentredScaled(g, i, 100, 50, 2, 0.5f); },
         {0, 0, 40, 10}, Matrix(2, 0, 100 + 3 + 20, 0, 0.5f, 50 + 4 + 5)},
        {"mirrored about its centre", [](auto g, auto i) { DrawImageCentredScaled(g, i, 100, 50, -1, 1); },
         {0, 0, 40, 10}, Matrix(-1, 0, 100 + 3 + 20, 0, 1, 50 + 4 + 5)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mScreen.calls.clear();
        c.draw(&mGraphics, mStrip.get());
        const RecordingImage::Call& call = OnlyCall();
        EXPECT_EQ(call.op, "DrawImageMatrix");
        EXPECT_EQ(call.srcRect, c.source);
        ExpectMatrixNear(call.matrix, c.matrix);
        EXPECT_EQ(call.x1, -0.5);
        EXPECT_EQ(call.y1, -0.5);
        EXPECT_EQ(call.clipRect, mGraphics.clipRect);
        EXPECT_EQ(call.color, Tavo::kColorWhite);
        EXPECT_EQ(call.drawMode, Tavo::DRAWMODE_ADDITIVE);
        EXPECT_FALSE(call.flag);
    }
}

// At scale one, keeping the corner and keeping the centre give the same place, so all five helpers
// must end in the same plain draw: 10.5 + 3 = 13.5 and 20.25 + 4 = 24.25. These values are exact
// in binary, so plain equality works.
TEST_F(DrawHelpersTest, ScaleOneDrawsAtTheFloatPositionWithoutAMatrix)
{
    const std::function<void(Tavo::Graphics*, Tavo::Image*)> draws[] = {
        [](auto g, auto i) { DrawImageCelF(g, i, 10.5f, 20.25f, 3); },
        [](auto g, auto i) { DrawImageCelScaledF(g, i, 10.5f, 20.25f, 3, 1, 1); },
        [](auto g, auto i) { DrawImageCelGridScaled(g, i, 10.5f, 20.25f, 3, 0, 1, 1); },
        [](auto g, auto i) { DrawImageScaled(g, i, 10.5f, 20.25f, 1, 1); },
        [](auto g, auto i) { DrawImageCentredScaled(g, i, 10.5f, 20.25f, 1, 1); },
    };
    for (size_t i = 0; i < std::size(draws); ++i)
    {
        SCOPED_TRACE(i);
        mScreen.calls.clear();
        draws[i](&mGraphics, mStrip.get());
        const RecordingImage::Call& call = OnlyCall();
        EXPECT_EQ(call.op, "DrawImageF");
        EXPECT_EQ(call.x1, 13.5);
        EXPECT_EQ(call.y1, 24.25);
        // The first three helpers pick cel 3, which starts at x 30; the last two take the whole
        // strip.
        EXPECT_EQ(call.srcRect, (i < 3 ? Tavo::Rect{30, 0, 10, 10} : Tavo::Rect{0, 0, 40, 10}));
        EXPECT_EQ(call.clipRect, mGraphics.clipRect);
    }
}

// The scaled size becomes whole pixels: 10 × 1.25 = 12.5 gives 13, -12.5 gives -13 and 10 × 0.04 =
// 0.4 gives 0. A height of 0 still produces a call rather than being dropped.
TEST_F(DrawHelpersTest, CelsAreStretchedWithSizesRoundedHalfAwayFromZero)
{
    struct Case
    {
        float scaleX;
        float scaleY;
        Tavo::Rect dest;
    };
    const Case cases[] = {
        {1, 1, {13, 24, 10, 10}},
        {1.25f, 1.35f, {13, 24, 13, 14}},
        {-1, 1, {13, 24, -10, 10}}, // mirrored: extends left of x
        {-1.25f, 0.04f, {13, 24, -13, 0}},
    };
    // With colourising on, the call carries the context's colour, so a distinctive one is set to
    // show that it got through.
    mGraphics.colorizeImages = true;
    mGraphics.color = {10, 20, 30, 40};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scaleX);
        mScreen.calls.clear();
        DrawImageCel(&mGraphics, mStrip.get(), 10, 20, 2, 0, c.scaleX, c.scaleY);
        const RecordingImage::Call& call = OnlyCall();
        EXPECT_EQ(call.op, "DrawImageStretched");
        EXPECT_EQ(call.rect, c.dest);
        EXPECT_EQ(call.srcRect, (Tavo::Rect{20, 0, 10, 10}));
        EXPECT_EQ(call.color, mGraphics.color);
    }
}

// The strip has columns 0 to 3 and a single row, so column 4, column -1 and row 1 all lie outside,
// and no call may reach the screen for them. DrawImageScaled also accepts a null image and draws
// nothing.
TEST_F(DrawHelpersTest, CelsOutsideTheGridDrawNothing)
{
    DrawImageCel(&mGraphics, mStrip.get(), 0, 0, 4, 0, 1, 1);
    DrawImageCelF(&mGraphics, mStrip.get(), 0, 0, -1);
    DrawImageCelScaledF(&mGraphics, mStrip.get(), 0, 0, 4, 2, 2);
    DrawImageCelGridScaled(&mGraphics, mStrip.get(), 0, 0, 0, 1, 2, 2);
    DrawImageScaled(&mGraphics, nullptr, 0, 0, 2, 2);
    EXPECT_TRUE(mScreen.calls.empty());
}

// The growth is tied to a clip equal to the 800 by 600 screen: one row less, or a left edge of 1,
// and it passes through unchanged.
TEST_F(DrawHelpersTest, OffTheGLScreenAScreenSizedClipGrowsByAPixel)
{
    const Tavo::Rect clips[][2] = {
        {{0, 0, 800, 600}, {0, 0, 801, 601}},
        {{0, 0, 800, 599}, {0, 0, 800, 599}},
        {{1, 0, 800, 600}, {1, 0, 800, 600}},
    };
    for (const auto& clip : clips)
    {
        mScreen.calls.clear();
        DrawImageMatrix(&mGraphics, mStrip.get(), Tavo::Matrix3(), clip[0], {1, 2, 3, 4}, 0, {0, 0, 10, 10});
        EXPECT_EQ(OnlyCall().clipRect, clip[1]);
        EXPECT_EQ(OnlyCall().color, Tavo::Color(1, 2, 3, 4));
    }
}

// The pixels are red, clear and blue from top to bottom. Sanding gives the clear one the mean
// colour of the other two and keeps its alpha at 0: 255 / 2 truncates to 127 in red and in blue,
// hence 0x007F007F.
TEST(DrawImageMatrix, SandsAMarkedImageBeforeItsFirstDrawOnly)
{
    auto image = SolidImage(1, 3, kRed);
    uint32_t* bits = image->GetBits();
    bits[1] = 0;
    bits[2] = 0xFF0000FF;
    image->BitsChanged();
    // Assigned rather than added, so a value of 0 after the draw means that this mark was taken
    // off.
    image->storageFlags = Tavo::IMAGEFLAG_SANDING;
    Tavo::MemoryImage screen;
    screen.Create(20, 20);
    Tavo::Graphics g(&screen);
    Tavo::Matrix3 at;
    at.m[0][2] = 10;
    at.m[1][2] = 10;

    DrawImageMatrix(&g, image.get(), at, g.clipRect, Tavo::kColorWhite, 0, {0, 0, 1, 3});
    EXPECT_EQ(image->GetBits()[1], 0x007F007Fu);
    EXPECT_EQ(image->storageFlags, 0u);
    EXPECT_TRUE(image->drawn);

    // Cleared again by hand, so a second sanding would bring 0x007F007F back. With the flag gone,
    // the 0 must survive the draw.
    image->GetBits()[1] = 0;
    image->BitsChanged();
    DrawImageMatrix(&g, image.get(), at, g.clipRect, Tavo::kColorWhite, 0, {0, 0, 1, 3});
    EXPECT_EQ(image->GetBits()[1], 0u);
}

// The pixels of the destination that the red image covered, as a rectangle.
Tavo::Rect RedBounds(Tavo::MemoryImage& screen)
{
    // Starts as an inside-out rectangle, so the first match sets all four edges, and right stays
    // -1 if nothing matches.
    int left = screen.width, top = screen.height, right = -1, bottom = -1;
    const uint32_t* bits = screen.GetBits();
    // A full red channel counts whatever the other channels hold, so the background must not
    // contain full red.
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if ((bits[size_t(y) * size_t(screen.width) + size_t(x)] & 0x00FF0000) == 0x00FF0000)
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    // The edges are inclusive: 24 to 31 is 31 - 24 + 1 = 8 wide.
    return right < 0 ? Tavo::Rect{} : Tavo::Rect{left, top, right - left + 1, bottom - top + 1};
}

TEST(DrawHelpersPixels, ScaleTwoKeepsTheCornerOrTheCentre)
{
    // In the centred case the centre stays at (25 + 2, 36 + 2) = (27, 38), the 8 by 8 result
    // starts 4 before it at (23, 34), and the one-pixel shift gives (22, 33).
    struct Case
    {
        const char* name;
        std::function<void(Tavo::Graphics*, Tavo::Image*)> draw;
        Tavo::Rect covered;
    };
    // A 4 by 4 image (two 2 by 4 cels for the cel helpers) at (20, 30) in a context moved by (5, 6):
    // unscaled it would cover (25, 36) to (28, 39). The matrix draws hand the renderer offsets of
    // -0.5, to which the software rasteriser adds its own half pixel, so in a memory image every
    // matrix draw lands one pixel up and left.
    const Case cases[] = {
        {"scaled keeps the corner", [](auto g, auto i) { DrawImageScaled(g, i, 20, 30, 2, 2); }, {24, 35, 8, 8}},
        {"centred keeps the centre", [](auto g, auto i) { DrawImageCentredScaled(g, i, 20, 30, 2, 2); },
         {22, 33, 8, 8}},
        {"grid cel keeps the corner", [](auto g, auto i) { DrawImageCelGridScaled(g, i, 20, 30, 1, 0, 2, 2); },
         {24, 35, 4, 8}},
        {"strip cel keeps the centre", [](auto g, auto i) { DrawImageCelScaledF(g, i, 20, 30, 1, 2, 2); },
         {23, 33, 4, 8}},
        {"halved keeps the corner", [](auto g, auto i) { DrawImageScaled(g, i, 20, 30, 0.5f, 0.5f); },
         {24, 35, 2, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto image = SolidImage(4, 4, kRed, 2);
        Tavo::MemoryImage screen;
        screen.Create(64, 64);
        Tavo::Graphics g(&screen);
        g.color = Tavo::kColorBlack;
        g.FillRect(0, 0, 64, 64);
        // Set after the fill, so the black covers the whole screen before the context moves.
        g.translateX = 5;
        g.translateY = 6;
        // Filtering could blend the edges, and RedBounds counts only full red.
        g.linearFilter = false;
        c.draw(&g, image.get());
        EXPECT_EQ(RedBounds(screen), c.covered);
    }
}

// The arguments after the matrix are position, angle and scale. Scaling comes before rotation: in
// the quarter turn the x axis, stretched by 2, ends up along -y, and the y axis, stretched by 3,
// along x.
TEST(MakeScaleRotateMatrix, ScalesRotatesAndTranslates)
{
    Tavo::Matrix3 m;
    MakeScaleRotateMatrix(m, 10, 20, 0, 2, 3);
    ExpectMatrixNear(m, Matrix(2, 0, 10, 0, 3, 20));
    MakeScaleRotateMatrix(m, -1, 4, float(M_PI / 2), 2, 3);
    ExpectMatrixNear(m, Matrix(0, 3, -1, -2, 0, 4));
    // (1, 0) goes up the screen for a quarter turn.
    Tavo::Matrix3 point = Matrix(1, 0, 1, 0, 1, 0);
    // The point sits in the last column of an otherwise identity matrix, so the product's last
    // column is where it lands: (3 × 0 - 1, -2 × 1 + 4) = (-1, 2).
    Tavo::Matrix3 moved;
    MultiplyMatrix3(moved, m, point);
    EXPECT_NEAR(moved.m[0][2], -1, 1e-5);
    EXPECT_NEAR(moved.m[1][2], 2, 1e-5);
}

// Using a as output and operand catches a product computed in place: with a[0][0] already 30, the
// next entry would be 30 × 8 + 2 × 5 + 3 × 2 = 256 instead of 24. Small whole numbers are exact in
// float, so equality is enough.
TEST(MultiplyMatrix3, IsTheOrdinaryProductAndMayOverwriteAnOperand)
{
    Tavo::Matrix3 a = Matrix(1, 2, 3, 4, 5, 6);
    a.m[2][0] = 7;
    a.m[2][1] = 8;
    a.m[2][2] = 9;
    Tavo::Matrix3 b = Matrix(9, 8, 7, 6, 5, 4);
    b.m[2][0] = 3;
    b.m[2][1] = 2;
    b.m[2][2] = 1;
    MultiplyMatrix3(a, a, b);
    const float expected[3][3] = {{30, 24, 18}, {84, 69, 54}, {138, 114, 90}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(a.m[row][column], expected[row][column]);
}

// A channel is the product divided by 255, truncated, then clamped to 0 to 255: 128 × 128 / 255 =
// 64.25 gives 64. The factors are not clamped first: 10 × 300 / 255 gives 11, where 300 cut to 255
// would give 10.
TEST(MultiplyColors, MultipliesEachChannelAndClamps)
{
    Tavo::Color out;
    MultiplyColors(out, {255, 128, 10, 255}, {255, 128, 300, 0});
    EXPECT_EQ(out, Tavo::Color(255, 64, 11, 0));
    MultiplyColors(out, {-5, 400, 400, 255}, {255, 255, 400, 255});
    EXPECT_EQ(out, Tavo::Color(0, 255, 255, 255));
}

TEST(DestroyNamedOwnedPair, DeletesTheObjectThroughItsBaseAndReleasesTheName)
{
    struct Base
    {
        // Virtual because the pair holds a Base pointer, and deleting a Counted through it would
        // otherwise be undefined.
        virtual ~Base() = default;
    };
    struct Counted : Base
    {
        explicit Counted(int& count) : mCount(count) {}
        ~Counted() override { ++mCount; }
        // Refers to the test's counter, which must outlive the object because the destructor
        // writes to it.
        int& mCount;
    };
    int destroyed = 0;
    std::pair<std::string, Base*> pair{"a name long enough to live on the heap", new Counted(destroyed)};
    // The pair still runs its own destructor at the end of the test, so the call must leave a
    // valid string behind.
    DestroyNamedOwnedPair(pair);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pair.second, nullptr);
    EXPECT_TRUE(pair.first.empty());
    // A null object is allowed, and the name is released all the same.
    std::pair<std::string, Base*> empty{"x", nullptr};
    DestroyNamedOwnedPair(empty);
    EXPECT_TRUE(empty.first.empty());
}
} // namespace
