#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/draw/draw_helpers.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "tests/effects/image_font_fixture.h"
#include "tests/effects/text/text_test_host.h"
#include "tests/support/recording_draw_observer.h"
#include "tests/support/recording_image.h"

using TestSupport::RecordingImage;

namespace
{
// Glyphs A, B and c of widths 12, 6 and 8 on a 10 pixel high sheet drawn at point size 12.
const char* const kOneLayer = R"(
CreateLayer Main; LayerSetImage Main glyphs.png; LayerSetPointSize Main 12;
LayerSetImageMap Main ('A' 'B' 'c') ((0 0 12 10) (12 0 6 10) (18 0 8 10));
LayerSetCharWidths Main ('A' 'B' 'c') (12 6 8);
LayerSetKerningPairs Main ('AB') (-3);
LayerSetSpacing Main 1; LayerSetAscent Main 8;
SetDefaultPointSize 12;
)";

Tavo::Matrix3 Translation(float x, float y)
{
    Tavo::Matrix3 m;
    m.m[0][2] = x;
    m.m[1][2] = y;
    return m;
}

// Where a glyph was drawn: the centre its matrix puts the source rectangle on, and its size.
struct Drawn
{
    float centreX;
    float centreY;
    int width;
    int height;
};

class DrawStringTransformedTest : public testing::Test
{
protected:
    DrawStringTransformedTest() { mFonts.AddSheet("glyphs.png", EffectsTest::WhiteSheet({12, 6, 8}, 10)); }

    std::vector<Drawn> Draw(Tavo::ImageFont* font, const std::string& text, const Tavo::Matrix3& matrix)
    {
        mScreen.calls.clear();
        DrawStringTransformed(&mGraphics, font, matrix, text, mInk);
        std::vector<Drawn> drawn;
        for (const RecordingImage::Call& call : mScreen.calls)
        {
            EXPECT_EQ(call.op, "DrawImageMatrix");
            EXPECT_FLOAT_EQ(call.matrix.m[0][0], 1);
            drawn.push_back({call.matrix.m[0][2], call.matrix.m[1][2], call.srcRect.width, call.srcRect.height});
        }
        return drawn;
    }

    Tavo::Color mInk{100, 200, 50, 255};
    EffectsTest::ImageFonts mFonts;
    RecordingImage mScreen{800, 600};
    Tavo::Graphics mGraphics{&mScreen};
};

TEST_F(DrawStringTransformedTest, GlyphsFollowThePenAtEverySize)
{
    struct Case
    {
        const char* name;
        int pointSize;
        double scale;
    };
    const Case cases[] = {{"native", 12, 1.0}, {"double", 24, 1.0}, {"half", 12, 0.5}, {"twenty twelfths", 20, 1.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int layers : {1, 2})
        {
            SCOPED_TRACE(layers);
            const char* shadow = layers == 2 ? "CreateLayerFrom Shadow Main; LayerSetOffset Shadow (1 2);" : "";
            Tavo::ImageFont* font = mFonts.Make(std::string(kOneLayer) + shadow);
            font->SetPointSize(c.pointSize);
            font->SetScale(c.scale);

            // Written out independently: the layer factor in double precision, multiplied first.
            const double f = c.scale * c.pointSize / 12;
            auto k = [&](int v) { return int(std::trunc(double(v) * (c.scale * c.pointSize) / 12)); };
            // The spacing of 1 is not scaled with the kerning of -3.
            const int advanceA = k(12) + int(std::trunc(-3 * f + 1));
            const int advanceB = k(6) + 1;
            const int pens[] = {0, advanceA, advanceA + advanceB};
            const int widths[] = {12, 6, 8};

            // Both layers have the same orders, so the glyphs go in text order, each character's
            // layers in turn.
            std::vector<Drawn> expected;
            for (int i = 0; i < 3; ++i)
                for (int layer = 0; layer < layers; ++layer)
                {
                    const int offsetX = layer == 0 ? 0 : 1, offsetY = layer == 0 ? 0 : 2;
                    const int x = pens[i] + int(std::floor(offsetX * f));
                    const int y = -int(std::floor((8 - offsetY) * f));
                    expected.push_back({float(300 + x + k(widths[i]) / 2.0), float(200 + y + k(10) / 2.0),
                                        k(widths[i]), k(10)});
                }
            const std::vector<Drawn> drawn = Draw(font, "ABc", Translation(300, 200));
            ASSERT_EQ(drawn.size(), expected.size());
            for (size_t i = 0; i < drawn.size(); ++i)
            {
                SCOPED_TRACE(i);
                EXPECT_FLOAT_EQ(drawn[i].centreX, expected[i].centreX);
                EXPECT_FLOAT_EQ(drawn[i].centreY, expected[i].centreY);
                EXPECT_EQ(drawn[i].width, expected[i].width);
                EXPECT_EQ(drawn[i].height, expected[i].height);
            }
        }
    }
}

TEST_F(DrawStringTransformedTest, TwentyTwelfthsGlyphsAreAsWideAsMeasured)
{
    // A single-precision layer factor drew a 12 wide glyph at 20/12 as 19 while it measured 20.
    Tavo::ImageFont* font = mFonts.Make(kOneLayer);
    font->SetPointSize(20);
    const std::vector<Drawn> drawn = Draw(font, "AA", Tavo::Matrix3());
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].width, font->CharWidth('A'));
    EXPECT_FLOAT_EQ(drawn[1].centreX - drawn[0].centreX, float(font->CharWidth('A') + 1));
}

TEST_F(DrawStringTransformedTest, AHigherBaseOrderIsDrawnAfterEveryLowerOne)
{
    struct Case
    {
        const char* name;
        const char* extra;
        std::vector<int> xs; // glyph x of each draw, in draw order
    };
    // Layer Top sits 100 pixels right of Main, so the draws tell the layers apart.
    const Case cases[] = {
        {"same order: text order", "", {0, 100, 10, 110, 17, 117}},
        {"top above", "LayerSetBaseOrder Top 1;", {0, 10, 17, 100, 110, 117}},
        {"top below", "LayerSetBaseOrder Top -1;", {100, 110, 117, 0, 10, 17}},
        {"a glyph order lifts one glyph", "LayerSetCharOrders Main ('A') (5);", {100, 10, 110, 17, 117, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tavo::ImageFont* font =
            mFonts.Make(std::string(kOneLayer) + "CreateLayerFrom Top Main; LayerSetOffset Top (100 0);" + c.extra);
        std::vector<int> xs;
        for (const Drawn& d : Draw(font, "ABc", Tavo::Matrix3()))
            xs.push_back(int(d.centreX - d.width / 2.0f));
        EXPECT_EQ(xs, c.xs);
    }
}

TEST_F(DrawStringTransformedTest, ThePenTakesTheLargestAdvanceEvenBackwards)
{
    // A kerning of -20 after A's 12 and the spacing of 1: every layer's advance is -7.
    Tavo::ImageFont* font =
        mFonts.Make(std::string(kOneLayer) + "LayerSetKerningPairs Main ('AB') (-20); CreateLayerFrom Top Main;");
    const std::vector<Drawn> drawn = Draw(font, "AB", Tavo::Matrix3());
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_FLOAT_EQ(drawn[2].centreX, -7 + 3);
    EXPECT_FLOAT_EQ(drawn[3].centreX, -7 + 3);

    // The font's own drawing never moves its pen back.
    std::vector<Tavo::Rect> rects;
    int width = 0;
    font->DrawStringEx(&mGraphics, 0, 0, "AB", mInk, &rects, &width);
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[2].x, 0);
    EXPECT_EQ(width, 6);
}

// Where the two ways of placing glyphs agree (no scaled kerning or spacing, no scaled negative
// offsets, a later layer above every earlier one), the font's own drawing and the drawing through
// a translation put every glyph in the same place, in the same order, in the same colour.
TEST_F(DrawStringTransformedTest, BothDrawingsPlaceGlyphsAlikeWhereTheirRulesAgree)
{
    struct Case
    {
        const char* name;
        const char* extra;
        int pointSize;
    };
    const Case cases[] = {
        {"native size with kerning and spacing", "", 12},
        {"a character order", "LayerSetCharOrders Main ('B') (3);", 12},
        {"double size without kerning",
         "LayerSetKerningPairs Main ('AB') (0); LayerSetKerningPairs Top ('AB') (0);"
         "LayerSetSpacing Main 0; LayerSetSpacing Top 0;",
         24},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tavo::ImageFont* font = mFonts.Make(std::string(kOneLayer) +
                                            "CreateLayerFrom Top Main; LayerSetOffset Top (2 1); LayerSetBaseOrder Top 1;"
                                            "LayerSetColorMult Top 0x80FF0000; LayerSetDrawMode Top 1;" +
                                            c.extra);
        font->SetPointSize(c.pointSize);

        mScreen.calls.clear();
        font->DrawString(&mGraphics, 300, 200, "ABcAB", mInk);
        const std::vector<RecordingImage::Call> own = mScreen.calls;
        mScreen.calls.clear();
        DrawStringTransformed(&mGraphics, font, Translation(300, 200), "ABcAB", mInk);
        const std::vector<RecordingImage::Call> transformed = mScreen.calls;

        ASSERT_EQ(own.size(), 10u);
        ASSERT_EQ(transformed.size(), own.size());
        for (size_t i = 0; i < own.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(own[i].op, "DrawImage");
            const RecordingImage::Call& t = transformed[i];
            EXPECT_FLOAT_EQ(t.matrix.m[0][2] - float(t.srcRect.width) / 2, float(own[i].rect.x));
            EXPECT_FLOAT_EQ(t.matrix.m[1][2] - float(t.srcRect.height) / 2, float(own[i].rect.y));
            EXPECT_EQ(t.srcRect, own[i].srcRect);
            EXPECT_EQ(t.source, own[i].source);
            EXPECT_EQ(t.color, own[i].color);
            EXPECT_EQ(t.drawMode, own[i].drawMode);
        }
    }
}

TEST_F(DrawStringTransformedTest, TextEndsAtABrokenSequenceAndUnknownCharactersAddNothing)
{
    Tavo::ImageFont* font = mFonts.Make(kOneLayer);
    const size_t known = font->fontData->layers.front().chars.size();
    struct Case
    {
        const char* text;
        std::vector<float> centres;
    };
    const Case cases[] = {
        {"AB", {6, 13}},
        {"AB\xE3\x81", {6, 13}},     // cut in the middle of a sequence
        {"A\xC3" "B", {6}},           // a bad continuation ends the text
        {"AxB", {6, 16}},             // x has no glyph: no draw, no advance; A has no kerning with x
        {"", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<float> centres;
        for (const Drawn& d : Draw(font, c.text, Tavo::Matrix3()))
            centres.push_back(d.centreX);
        EXPECT_EQ(centres, c.centres);
    }
    EXPECT_EQ(font->fontData->layers.front().chars.size(), known);
}

TEST_F(DrawStringTransformedTest, KeysAreLookedUpAndLayersTintTheColour)
{
    TextTest::StringHost host;
    host.mStrings.SetString("WORD", "cA");
    Tavo::ImageFont* font = mFonts.Make(std::string(kOneLayer) +
                                        "CreateLayerFrom Shadow Main; LayerSetColorMult Shadow 0x80FF0000;"
                                        "LayerSetColorAdd Shadow (0 0 0.5 0); LayerSetDrawMode Shadow 1;");
    mGraphics.drawMode = 0;
    mScreen.calls.clear();
    DrawStringTransformed(&mGraphics, font, Tavo::Matrix3(), "[WORD]", mInk);
    ASSERT_EQ(mScreen.calls.size(), 4u);
    EXPECT_EQ(mScreen.calls[0].srcRect.width, 8);
    EXPECT_EQ(mScreen.calls[0].color, mInk);
    EXPECT_EQ(mScreen.calls[0].drawMode, 0);
    // The context's clip, the whole screen here, widened off the GL screen.
    EXPECT_EQ(mScreen.calls[0].clipRect, (Tavo::Rect{0, 0, 801, 601}));
    // Red 255 × 100 / 255, green and blue multiplied by 0, blue plus 127, alpha 128 × 255 / 255.
    for (size_t shadow : {1u, 3u})
    {
        EXPECT_EQ(mScreen.calls[shadow].color, Tavo::Color(100, 0, 127, 128));
        EXPECT_EQ(mScreen.calls[shadow].drawMode, 1);
    }
    EXPECT_EQ(mScreen.calls[2].color, mInk);
    EXPECT_EQ(mScreen.calls[2].srcRect.width, 12);
}

TEST_F(DrawStringTransformedTest, AFontWithoutDataDrawsNothing)
{
    Tavo::ImageFont* font = mFonts.Make(kOneLayer);
    font->fontData->loaded = false;
    EXPECT_TRUE(Draw(font, "ABc", Tavo::Matrix3()).empty());
    DrawStringTransformed(&mGraphics, nullptr, Tavo::Matrix3(), "A", mInk);
    EXPECT_TRUE(mScreen.calls.empty());
}

TEST(DrawStringTransformedPixels, AnUnrotatedTextCoversWhatTheFontsOwnDrawingCovers)
{
    EffectsTest::ImageFonts fonts;
    fonts.AddSheet("glyphs.png", EffectsTest::WhiteSheet({12, 6, 8}, 10));
    Tavo::ImageFont* font = fonts.Make(kOneLayer);
    const Tavo::Color ink{200, 100, 50, 255};
    Tavo::MemoryImage own, transformed;
    own.Create(80, 40);
    transformed.Create(80, 40);
    Tavo::Graphics ownGraphics(&own), transformedGraphics(&transformed);
    ownGraphics.linearFilter = transformedGraphics.linearFilter = false;

    // Matrix draws hand the renderer offsets of -0.5, to which the software rasteriser adds its own
    // half pixel: in a memory image they land one pixel up and left, so the matrix moves by (11, 21).
    font->DrawString(&ownGraphics, 10, 20, "ABcA", ink);
    DrawStringTransformed(&transformedGraphics, font, Translation(11, 21), "ABcA", ink);

    // The blit and the matrix draw round a tinted channel each their own way, so a channel may
    // differ by one.
    const uint32_t* expected = own.GetBits();
    const uint32_t* actual = transformed.GetBits();
    int inked = 0;
    for (int i = 0; i < 80 * 40; ++i)
    {
        for (int shift : {0, 8, 16, 24})
            ASSERT_NEAR(int((actual[i] >> shift) & 0xFF), int((expected[i] >> shift) & 0xFF), 1)
                << "pixel " << i % 80 << "," << i / 80;
        inked += (expected[i] >> 24) == 0xFF ? 1 : 0;
    }
    // Columns 0-15 (B kerned into A's last two), 17-24 and 26-37, ten rows each.
    EXPECT_EQ(inked, (16 + 8 + 12) * 10);
}
} // namespace

// A check over a whole screen tells a text's glyphs from what lies under them by the observer's
// two calls: transformed texts (a greeting on a turning sign, an animation's words, a banner's
// letters) lay their glyphs out themselves and must make both calls around them too.
TEST_F(DrawStringTransformedTest, TellsTheObserverOfATextBeforeItsFirstGlyphAndAfterItsLast)
{
    struct Case
    {
        const char* name;
        const char* extra;
        size_t glyphDraws;
    };
    const Case cases[] = {
        {"one layer", "", 3},
        {"two layers", "CreateLayerFrom Shadow Main; LayerSetOffset Shadow (1 2);", 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tavo::ImageFont* font = mFonts.Make(std::string(kOneLayer) + c.extra);
        TestSupport::RecordingDrawObserver observer;
        observer.drawCalls = [this] { return mScreen.calls.size(); };
        mGraphics.observer = &observer;
        const std::vector<Drawn> drawn = Draw(font, "ABc", Translation(300, 200));
        mGraphics.observer = nullptr;
        EXPECT_EQ(observer.lines, (std::vector<std::string>{"begin 'ABc' at 300,200 colour 100,200,50", "end"}));
        EXPECT_EQ(observer.drawsAtBegin, (std::vector<size_t>{0}));
        EXPECT_EQ(observer.drawsAtEnd, (std::vector<size_t>{c.glyphDraws}));
        EXPECT_EQ(drawn.size(), c.glyphDraws);
    }
}
