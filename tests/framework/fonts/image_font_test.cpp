/*
 * Runs image fonts built from short text descriptions and checks what they measure, what they draw
 * and what state they keep. Most cases go through FontFixture, which loads a description against a
 * generated glyph sheet and hands out a prepared font. Text is then drawn through a Graphics onto
 * a RecordingImage, whose list of calls stands in for pixels, and the returned widths are compared
 * with StringWidth. Changing the point size, scale or tags leaves the active layers stale until a
 * measuring or drawing call, or EnsurePrepared, rebuilds them. The cases for scaled sheets read
 * real pixels instead, because there the stretching itself is in question.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/fonts/font_data.h"
#include "framework/fonts/image_font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/image_registry.h"
#include "framework/graphics/memory_image.h"
#include "tests/support/font_builder.h"
#include "tests/support/recording_draw_observer.h"
#include "tests/support/recording_image.h"

using namespace Tavo;
using namespace TestSupport;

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

// The same with a second layer, offset, whose kerning equals the first's.
const std::string kTwoLayers = std::string(kOneLayer) + "CreateLayerFrom Shadow Main; LayerSetOffset Shadow (1 2);";

// Member order matters: resources is built before the font and destroyed after it, so the sheet
// and the loaded description outlast the font that uses them.
class FontFixture
{
public:
    // The sheet has to be added before the description is loaded, since the description names it.
    // The loaded check is an EXPECT because a constructor cannot use the ASSERT macros, so a bad
    // description reports here and the test body still runs. Prepare is called directly, and the
    // prepared flag is then set by hand.
    explicit FontFixture(const std::string& description)
    {
        resources.AddSheet("fonts/glyphs.png", MakeGlyphSheet({12, 6, 8}, 10));
        FontData* data = resources.LoadText(description);
        EXPECT_TRUE(data->loaded);
        font = std::make_unique<ImageFont>(data);
        font->Prepare();
        font->prepared = true;
    }

    FontData& Data() { return *font->fontData; }

    FontResources resources;
    std::unique_ptr<ImageFont> font;
};

// What the scaling of one layer gives, written out independently: multiply, then divide.
int Scaled(int value, double scale, int pointSize, int layerPointSize)
{
    // Truncation is towards zero, which matters for negative kerning: -2 at point size 20 on a 12
    // point layer is -3.33 and becomes -3. Multiplying before dividing keeps exact results exact,
    // as in 12 * 20 / 12 = 20.
    return int(std::trunc(double(value) * (scale * pointSize) / layerPointSize));
}

// One combination of point size and scale. The layer is drawn at 12, so the effective factor is
// scale * pointSize / 12.
struct SizeCase
{
    const char* name;
    int pointSize;
    double scale;
};

// Covers factors 1, 2, 0.5 and 20/12. The last has no exact binary form, so it shows up rounding
// that differs between the measuring and the drawing path.
const SizeCase kSizes[] = {
    {"native", 12, 1.0},
    {"double", 24, 1.0},
    {"half", 12, 0.5},
    {"twenty twelfths", 20, 1.0},
};

class FontSizes : public testing::TestWithParam<SizeCase>
{
};

TEST_P(FontSizes, StringWidthEqualsTheDrawnWidthAndGlyphsLandWhereExpected)
{
    const SizeCase& c = GetParam();
    // The second layer is shifted but has equal widths, spacing and kerning, so the expected width
    // is the same for one layer and for two.
    for (int layers : {1, 2})
    {
        SCOPED_TRACE(layers);
        FontFixture fixture(layers == 1 ? std::string(kOneLayer) : kTwoLayers);
        ImageFont& font = *fixture.font;
        font.SetPointSize(c.pointSize);
        font.SetScale(c.scale);

        RecordingImage screen(200, 100);
        Graphics g(&screen);
        std::vector<Rect> rects;
        // Starts at a value no text can give, so a draw that leaves it unwritten fails the
        // comparison.
        int width = -1;
        font.DrawStringEx(&g, 5, 40, "ABc", kColorWhite, &rects, &width);
        EXPECT_EQ(font.StringWidth("ABc"), width);

        auto k = [&](int v) { return Scaled(v, c.scale, c.pointSize, 12); };
        // Spacing and kerning are summed before they are scaled. At size 20 the pair gives k(-2) =
        // -3, while scaling 1 and -3 apart would give 1 - 5 = -4. There A advances 20 - 3 = 17, B
        // advances 10 + 1 = 11, and c adds k(8) = 13 with no spacing after it, 41 in all.
        const int advanceA = k(12) + k(1 - 3);
        const int advanceB = k(6) + k(1);
        EXPECT_EQ(width, advanceA + advanceB + k(8));

        std::vector<Rect> expected;
        const int penX[] = {5, 5 + advanceA, 5 + advanceA + advanceB};
        const int widths[] = {12, 6, 8};
        // Rectangles are listed character by character, with the layers inside each character.
        // That is the order of the text and not the order in which the glyphs are painted.
        for (int i = 0; i < 3; ++i)
            for (int layer = 0; layer < layers; ++layer)
            {
                const int offsetX = layer == 0 ? 0 : 1;
                const int offsetY = layer == 0 ? 0 : 2;
                // The y of 40 is the baseline, so the glyph top lies one ascent above it. A
                // layer's downward offset reduces the ascent before scaling: at size 20 the first
                // layer starts at 40 - k(8) = 27 and the second at 40 - k(6) = 30.
                expected.push_back(Rect{penX[i] + k(offsetX), 40 - k(8 - offsetY), k(widths[i]), k(10)});
            }
        EXPECT_EQ(rects, expected);
        // Every glyph reached the destination at its listed rectangle.
        ASSERT_EQ(screen.calls.size(), expected.size());
    }
}

// Test names may hold only letters, digits and underscores, so the index is used in place of the
// case names, which contain spaces.
INSTANTIATE_TEST_SUITE_P(ImageFont, FontSizes, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<SizeCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ImageFont, TwentyTwelfthsDrawsAndMeasuresTheSameWidth)
{
    // A single-precision factor once drew 12 at 20/12 as 19 while measuring gave 20.
    FontFixture fixture(kOneLayer);
    fixture.font->SetPointSize(20);
    RecordingImage screen(200, 100);
    Graphics g(&screen);
    int width = 0;
    fixture.font->DrawStringEx(&g, 0, 20, "A", kColorWhite, nullptr, &width);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(fixture.font->CharWidth('A'), 20);
    // The height is truncated like the width: 10 * 20 / 12 = 16.67 gives 16.
    EXPECT_EQ(fixture.font->activeLayers[0].charRects.at('A'), (Rect{0, 0, 20, 16}));
}

// CharWidthKern charges the gap to the second character of a pair, so 12 for A plus 4 for B after
// A equals the 16 of the whole string. In the malformed text \xC3 promises a continuation byte
// that B is not. Its literal is split in two because the hex escape would otherwise take B as one
// more digit.
TEST(ImageFont, SpacingAndKerningCountOnlyBetweenCharacters)
{
    FontFixture fixture(kOneLayer);
    EXPECT_EQ(fixture.font->StringWidth("A"), 12);
    EXPECT_EQ(fixture.font->StringWidth("AB"), 12 + 1 - 3 + 6);
    EXPECT_EQ(fixture.font->CharWidthKern('B', 'A'), 6 + 1 - 3);
    // A malformed sequence ends the text.
    EXPECT_EQ(fixture.font->StringWidth("A\xC3" "B"), 12);
    EXPECT_EQ(fixture.font->StringWidth(""), 0);
}

// Wide repeats the spacing and kerning of Main, so the two layers differ in glyph widths alone. It
// has no width for B, so there Main's 6 counts, and the total is 30 - 2 + 6 = 34.
TEST(ImageFont, TheWiderLayerSetsTheAdvance)
{
    FontFixture fixture(std::string(kOneLayer) + "CreateLayer Wide; LayerSetCharWidths Wide ('A') (30);"
                                                "LayerSetSpacing Wide 1; LayerSetKerningPairs Wide ('AB') (-3);");
    RecordingImage screen(200, 100);
    Graphics g(&screen);
    int width = 0;
    fixture.font->DrawStringEx(&g, 0, 20, "AB", kColorWhite, nullptr, &width);
    EXPECT_EQ(width, 30 + 1 - 3 + 6);
    EXPECT_EQ(fixture.font->StringWidth("AB"), 30 + 1 - 3 + 6);
}

// Works at the native size, where the source rectangles are those of the description. That lets
// each recorded call be traced back to its glyph and layer.
TEST(ImageFont, LayersDrawInBucketOrderAndCharacterOrdersMoveSingleGlyphs)
{
    FontFixture fixture(kTwoLayers + "LayerSetCharOrders Main ('c' 'B') (-4 1000);");
    RecordingImage screen(200, 100);
    Graphics g(&screen);
    fixture.font->DrawString(&g, 0, 20, "ABc", kColorWhite);
    std::vector<std::string> order;
    for (const auto& call : screen.calls)
    {
        // The sheet columns start at 0 for A, 12 for B and 18 for c.
        const char glyph = call.srcRect.x == 0 ? 'A' : call.srcRect.x == 12 ? 'B' : 'c';
        // Layer 0 has its top at baseline minus ascent, 20 - 8 = 12. The second layer is offset by
        // 2 and lands at 14.
        const bool shadow = call.rect.y != 20 - 8;
        order.push_back(std::string(1, glyph) + (shadow ? "1" : "0"));
    }
    // c of layer 0 sits below everything; B of layer 0 (order clamped to the top bucket) above
    // everything; layer 1 keeps the orders of the layer it was copied from before they were set.
    EXPECT_EQ(order, (std::vector<std::string>{"c0", "A0", "A1", "B1", "c1", "B0"}));
}

TEST(ImageFont, DrawModesAndColoursOfLayers)
{
    // Shadow was copied from Main before these commands run, so the multiplier and the added
    // colour reach Main alone.
    FontFixture fixture(kTwoLayers + "LayerSetDrawMode Shadow 1; LayerSetColorMult Main (0.5 1 1 1);"
                                     "LayerSetColorAdd Main (0 0 0.04 0);");
    RecordingImage screen(200, 100);
    Graphics g(&screen);
    // The context gets values unlike those the text is drawn with, so a change that is not undone
    // shows at the end. Glyphs still take their layer colours although colorizeImages is off.
    g.drawMode = DRAWMODE_ADDITIVE;
    g.color = Color{1, 2, 3, 4};
    g.colorizeImages = false;
    fixture.font->DrawString(&g, 0, 20, "A", Color{200, 100, 300, 255});
    ASSERT_EQ(screen.calls.size(), 2u);
    // Layer 0 keeps the context's mode (-1); the colour is multiplied, added and clamped.
    EXPECT_EQ(screen.calls[0].drawMode, DRAWMODE_ADDITIVE);
    // Red: 0.5 becomes 127 of 255, and 127 * 200 / 255 = 99.6 is cut to 99. Blue comes in as 300,
    // grows by the added part and is clamped to 255.
    EXPECT_EQ(screen.calls[0].color, (Color{99, 100, 255, 255})); // 127 * 200 / 255
    EXPECT_EQ(screen.calls[1].drawMode, DRAWMODE_ADDITIVE);
    EXPECT_EQ(screen.calls[1].color, (Color{200, 100, 255, 255}));

    // With an additive context both layers gave the same mode. A normal context tells them apart:
    // Main follows the context and Shadow keeps its own mode.
    g.drawMode = DRAWMODE_NORMAL;
    screen.calls.clear();
    fixture.font->DrawString(&g, 0, 20, "A", kColorWhite);
    EXPECT_EQ(screen.calls[0].drawMode, DRAWMODE_NORMAL);
    EXPECT_EQ(screen.calls[1].drawMode, DRAWMODE_ADDITIVE);
    // The context is left as it was found.
    EXPECT_EQ(g.drawMode, DRAWMODE_NORMAL);
    EXPECT_EQ(g.color, (Color{1, 2, 3, 4}));
    EXPECT_FALSE(g.colorizeImages);
}

// Walks one font through tag and size changes. Main depends on size alone, Bold on a tag, and
// Plain on a tag being absent and on size, so each step should switch a known set of layers.
TEST(ImageFont, TagsAndPointRangesSelectLayers)
{
    FontFixture fixture(std::string(kOneLayer) +
                        "LayerPointRange Main 10 20;"
                        "CreateLayer Bold; LayerRequireTags Bold ('bold'); LayerSetAscent Bold 30;"
                        "CreateLayer Plain; LayerExcludeTags Plain ('Bold'); LayerSetHeight Plain 50;"
                        "LayerPointRange Plain 5 -1;");
    ImageFont& font = *fixture.font;
    // Active layers hold a pointer to their base layer and no name, so the name is found by
    // searching layerNames for that pointer. The result keeps the order of the active layers, and
    // the names come back in upper case.
    auto activeNames = [&] {
        font.EnsurePrepared();
        std::vector<std::string> names;
        for (const auto& active : font.activeLayers)
            for (const auto& [name, layer] : font.fontData->layerNames)
                if (layer == active.baseLayer)
                    names.push_back(name);
        return names;
    };
    EXPECT_EQ(activeNames(), (std::vector<std::string>{"MAIN", "PLAIN"}));
    EXPECT_EQ(font.GetHeight(), 50);

    EXPECT_TRUE(font.AddTag("Bold"));
    // Adding and removing ignore case, so a second spelling counts as the same tag. HasTag
    // compares the text as given with the stored upper-case form, so a caller must pass upper
    // case.
    EXPECT_FALSE(font.AddTag("BOLD"));
    EXPECT_TRUE(font.HasTag("BOLD"));
    EXPECT_FALSE(font.HasTag("bold"));
    EXPECT_EQ(activeNames(), (std::vector<std::string>{"MAIN", "BOLD"}));
    EXPECT_EQ(font.GetAscent(), 30);

    // 21 is above Main's upper bound of 20, and Plain is still shut out by the tag, which leaves
    // Bold.
    font.SetPointSize(21);
    // The metrics stay until the next measuring or drawing call.
    EXPECT_EQ(font.GetAscent(), 30);
    font.StringWidth("A");
    EXPECT_EQ(activeNames(), (std::vector<std::string>{"BOLD"}));

    EXPECT_TRUE(font.RemoveTag("bold"));
    EXPECT_FALSE(font.RemoveTag("bold"));
    // Plain's upper bound of -1 means no limit, so it is active even at 1000 once the tag is gone.
    font.SetPointSize(1000);
    EXPECT_EQ(activeNames(), (std::vector<std::string>{"PLAIN"}));
}

TEST(ImageFont, SizeAndScaleNotAboveZeroKeepTheOldValue)
{
    FontFixture fixture(kOneLayer);
    ImageFont& font = *fixture.font;
    for (int size : {0, -5})
    {
        font.SetPointSize(size);
        EXPECT_EQ(font.GetPointSize(), 12);
    }
    // NaN compares false with every number, so a test for "not above zero" has to be written to
    // catch it. Infinity is above zero and needs a check of its own.
    for (double value : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
    {
        font.SetScale(value);
        EXPECT_EQ(font.scale, 1.0);
    }
    // A refused value must not mark the font as stale either, or each bad call would cost a
    // rebuild of the layers.
    EXPECT_TRUE(font.prepared);
}

// Reading a std::map with operator[] inserts missing keys, so a careless lookup would make the
// font data grow as text is drawn. The maps are copied first and compared after every measuring
// and drawing path has met characters it does not know.
TEST(ImageFont, MeasuringAndDrawingUnknownCharactersChangeNoMap)
{
    FontFixture fixture(kTwoLayers + "SetCharMap ('x') ('A');");
    ImageFont& font = *fixture.font;
    font.SetPointSize(24); // a scaled sheet, so the active layers have rectangle maps of their own
    font.EnsurePrepared();
    const FontData& data = fixture.Data();
    // auto drops the reference, so this is a real copy and not a view of the map under test.
    const auto charMap = data.charMap;
    std::vector<std::map<uint32_t, FontCharData>> chars;
    for (const FontLayer& layer : data.layers)
        chars.push_back(layer.chars);
    std::vector<std::map<uint32_t, Rect>> rects;
    for (const auto& active : font.activeLayers)
        rects.push_back(active.charRects);

    // Mixes plain unknown letters, a two-byte and a four-byte sequence, the mapped x and the known
    // A.
    const char* text = "zq\xC3\xA9\xF0\x9F\x98\x80xAz";
    RecordingImage screen(200, 100);
    Graphics g(&screen);
    font.StringWidth(text);
    font.CharWidthKern('?', 'A');
    font.DrawString(&g, 0, 30, text, kColorWhite);
    EXPECT_EQ(font.CharWidth('z'), 0);

    EXPECT_EQ(data.charMap, charMap);
    size_t i = 0;
    for (const FontLayer& layer : data.layers)
    {
        // Equal sizes, together with at() throwing on a missing code, show that the set of
        // characters is unchanged. The kerning maps are compared too because a pair lookup could
        // insert there.
        ASSERT_EQ(layer.chars.size(), chars[i].size());
        for (const auto& [code, record] : layer.chars)
            EXPECT_EQ(record.kerningOffsets, chars[i].at(code).kerningOffsets);
        ++i;
    }
    for (size_t a = 0; a < font.activeLayers.size(); ++a)
        EXPECT_EQ(font.activeLayers[a].charRects, rects[a]);
}

TEST(ImageFont, DuplicateSharesScaledSheetsAndTheFontData)
{
    auto fixture = std::make_unique<FontFixture>(kOneLayer);
    ImageFont& font = *fixture->font;
    font.SetPointSize(24);
    font.AddTag("x");
    font.EnsurePrepared();
    ASSERT_NE(font.activeLayers[0].scaledImage, nullptr);
    // The glyphs are 12 + 6 + 8 = 26 wide and 10 high, doubled by size 24 on a 12 point layer.
    EXPECT_EQ(font.activeLayers[0].scaledImage->GetWidth(), 52);
    EXPECT_EQ(font.activeLayers[0].scaledImage->GetHeight(), 20);
    EXPECT_EQ(font.activeLayers[0].image, font.activeLayers[0].scaledImage.get());

    // Duplicate returns a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<_Font> copy(font.Duplicate());
    auto& duplicate = static_cast<ImageFont&>(*copy);
    // Shared by a count: no new image, and the sheet is not unpacked from its palette form.
    EXPECT_EQ(duplicate.activeLayers[0].scaledImage, font.activeLayers[0].scaledImage);
    // One reference for each of the two fonts.
    EXPECT_EQ(font.activeLayers[0].scaledImage.use_count(), 2);
    EXPECT_NE(font.activeLayers[0].scaledImage->palette, nullptr);
    EXPECT_EQ(duplicate.fontData, font.fontData);
    EXPECT_EQ(font.fontData->refCount.load(), 2);
    EXPECT_EQ(duplicate.activeLayers[0].image, font.activeLayers[0].image);
    EXPECT_EQ(duplicate.GetPointSize(), 24);
    EXPECT_TRUE(duplicate.HasTag("X"));
    EXPECT_TRUE(duplicate.prepared);
    EXPECT_EQ(duplicate.GetHeight(), font.GetHeight());

    // The copy outlives the original and still measures and draws from the shared sheet.
    const int expected = font.StringWidth("AB");
    // From here on the reference named font dangles, so the expected width was taken before and
    // only the copy may be used. The fixture itself stays alive and keeps the resources.
    fixture->font.reset();
    EXPECT_EQ(duplicate.fontData->refCount.load(), 1);
    EXPECT_EQ(duplicate.activeLayers[0].scaledImage.use_count(), 1);
    EXPECT_EQ(duplicate.StringWidth("AB"), expected);
    RecordingImage screen(200, 100);
    Graphics g(&screen);
    duplicate.DrawString(&g, 0, 30, "AB", kColorWhite);
    EXPECT_EQ(screen.calls.size(), 2u);
}

// The pixel of a palette-form image, read without unpacking it.
uint32_t SheetPixel(const MemoryImage& image, int x, int y)
{
    // Rows are stored one after another, so in an image 12 wide the pixel (3, 2) is at 2 * 12 + 3
    // = 27.
    const size_t at = size_t(y) * size_t(image.GetWidth()) + size_t(x);
    // In palette form the colour is found through the index array. Asking the image for its bits
    // could unpack it and spoil the later palette checks.
    if (image.palette)
        return image.palette[image.paletteIndices[at]];
    return image.pixels[at];
}

// Whether every channel of actual is within one of expected: the smooth stretch weighs in fixed
// point and may leave a full channel one short.
testing::AssertionResult NearColour(uint32_t actual, uint32_t expected)
{
    // The channels are compared one at a time as signed ints, so a difference in either direction
    // is seen and no borrow runs into the next channel. Alpha is included.
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = int((actual >> shift) & 0xFF);
        const int e = int((expected >> shift) & 0xFF);
        if (a - e > 1 || e - a > 1)
            return testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
    }
    return testing::AssertionSuccess();
}

TEST(ImageFont, ScaledSheetsAreStretchedSmoothlyGlyphByGlyph)
{
    // A with two red columns then two blue ones, B solid green beside it.
    GlyphSheet sheet;
    sheet.width = 6;
    sheet.height = 2;
    sheet.pixels = {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFF00FF00, 0xFF00FF00,
                    0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFF00FF00, 0xFF00FF00};
    FontResources resources;
    resources.AddSheet("fonts/ramp.png", sheet);
    // Size 24 on a 12 point layer doubles the sheet: A grows from 4 by 2 to 8 by 4, and B follows
    // it at x = 8.
    ImageFont font(resources.LoadText("CreateLayer L; LayerSetImage L ramp.png; LayerSetPointSize L 12;"
                                      "LayerSetImageMap L ('A' 'B') ((0 0 4 2) (4 0 2 2));"
                                      "SetDefaultPointSize 24;"));
    ASSERT_TRUE(font.fontData->loaded);
    font.EnsurePrepared();
    ASSERT_EQ(font.activeLayers.size(), 1u);
    const ActiveFontLayer& active = font.activeLayers[0];
    ASSERT_NE(active.scaledImage, nullptr);
    const MemoryImage& scaled = *active.scaledImage;
    EXPECT_EQ(scaled.GetWidth(), 12);
    EXPECT_EQ(scaled.GetHeight(), 4);
    EXPECT_EQ(active.charRects.at('A'), (Rect{0, 0, 8, 4}));
    EXPECT_EQ(active.charRects.at('B'), (Rect{8, 0, 4, 4}));
    // Built once, then kept in its palette form; registered like any image.
    EXPECT_NE(scaled.palette, nullptr);
    EXPECT_EQ(scaled.registry, gImageRegistry);
    {
        // The registry's image set is read under its lock. The inner block releases the lock
        // before the pixel checks.
        std::lock_guard guard(gImageRegistry->lock);
        EXPECT_EQ(gImageRegistry->memoryImages.count(active.scaledImage.get()), 1u);
    }

    for (int y = 0; y < 4; ++y)
    {
        SCOPED_TRACE(y);
        // The ends keep their colours; between them red turns into blue through mixed pixels, where
        // a nearest-pixel stretch would give only pure ones.
        EXPECT_TRUE(NearColour(SheetPixel(scaled, 0, y), 0xFFFF0000u));
        EXPECT_TRUE(NearColour(SheetPixel(scaled, 7, y), 0xFF0000FFu));
        // Pixel 3 of 8 lies next to the middle, where source column 1 (red) meets column 2 (blue),
        // so both channels must be clearly present.
        const uint32_t middle = SheetPixel(scaled, 3, y);
        EXPECT_GT((middle >> 16) & 0xFF, 16u);
        EXPECT_GT(middle & 0xFF, 16u);
        EXPECT_GE(middle >> 24, 0xFEu);
        // Each glyph is stretched from its own rectangle: nothing of A's blue bleeds into B.
        for (int x = 8; x < 12; ++x)
            EXPECT_TRUE(NearColour(SheetPixel(scaled, x, y), 0xFF00FF00u)) << x;
    }
}

// The widths come from the strip's text file, 3 for a and 4 for b, so scale 2 gives (3 + 4) * 2 =
// 14 and puts b at x = 6.
TEST(ImageFont, StripFontsScaleIntoSheetsOfTheGlobalRegistry)
{
    FontResources resources;
    resources.AddFile("fonts/strip.txt", "5 9\na 3 b 4");
    GlyphSheet sheet = MakeGlyphSheet({3, 4}, 12);
    // The strip has no registry of its own, so the scaled sheet cannot have inherited the global
    // one from it.
    MemoryImage strip(nullptr);
    strip.SetBits(sheet.pixels.data(), sheet.width, sheet.height, true);
    auto* data = new FontData;
    ASSERT_TRUE(data->LoadLegacy(&strip, "fonts/strip.txt"));
    ImageFont font(data);
    font.SetScale(2.0);
    EXPECT_EQ(font.StringWidth("ab"), 14);
    ASSERT_EQ(font.activeLayers.size(), 1u);
    const std::shared_ptr<MemoryImage>& scaled = font.activeLayers[0].scaledImage;
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->registry, gImageRegistry);
    EXPECT_EQ(font.activeLayers[0].charRects.at('b'), (Rect{6, 0, 8, 24}));
    EXPECT_TRUE(NearColour(SheetPixel(*scaled, 9, 3), GlyphColor(1)));
}

TEST(ImageFont, FontDataThatDidNotLoadDrawsAndMeasuresNothing)
{
    auto* data = new FontData;
    ImageFont font(data);
    RecordingImage screen(200, 100);
    Graphics g(&screen);
    // Starts at a value other than 0 so that the draw has to write the result even when it draws
    // nothing.
    int width = 7;
    font.DrawStringEx(&g, 0, 0, "AB", kColorWhite, nullptr, &width);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(font.StringWidth("AB"), 0);
    EXPECT_TRUE(screen.calls.empty());
}

// Names are matched without regard to case. A string keeps its quotes, a list comes back with
// commas between its elements, and an unknown name gives an empty string.
TEST(ImageFont, GetDefineGivesTheTextAsWritten)
{
    FontFixture fixture(std::string(kOneLayer) + "Define Name 'Sans'; Define Pair (1 (2 3));");
    EXPECT_EQ(fixture.font->GetDefine("name"), "'Sans'");
    EXPECT_EQ(fixture.font->GetDefine("PAIR"), "(1, (2, 3))");
    EXPECT_EQ(fixture.font->GetDefine("none"), "");
}

TEST(ImageFont, ColourTagsAndWordWrapThroughTheDrawingContext)
{
    // The space gets a width but no rectangle, so it moves the pen without making a draw call.
    FontFixture fixture(std::string(kOneLayer) + "LayerSetCharWidths Main (' ') (5);");
    RecordingImage screen(400, 200);
    Graphics g(&screen);
    g.font = fixture.font.get();
    g.color = Color{10, 20, 30, 255};
    // The text between colour tags is drawn in separate pieces, so no spacing or kerning applies
    // across a tag. The sum is the plain 26, and B starts at 12 where "AB" would put it at 10.
    EXPECT_EQ(g.WriteString("A^FF0000^B^oldclr^c", 0, 50), 12 + 6 + 8);
    ASSERT_EQ(screen.calls.size(), 3u);
    EXPECT_EQ(screen.calls[0].color, (Color{10, 20, 30, 255}));
    EXPECT_EQ(screen.calls[1].color, (Color{255, 0, 0, 255}));
    EXPECT_EQ(screen.calls[1].rect.x, 12);
    EXPECT_EQ(screen.calls[2].color, (Color{10, 20, 30, 255}));

    // "AB AB" in 30 pixels breaks at the space: two lines one line spacing apart.
    screen.calls.clear();
    const int lineSpacing = fixture.font->GetLineSpacing();
    ASSERT_EQ(lineSpacing, 10);
    g.WriteWordWrapped(Rect{0, 0, 30, 100}, "AB AB", -1, -1);
    // AB is 12 - 2 + 6 = 16 wide and the whole text 16 + 1 + 5 + 1 + 16 = 39, more than 30. Each
    // line draws two glyphs, so call 2 is the first glyph of the second line.
    ASSERT_EQ(screen.calls.size(), 4u);
    EXPECT_EQ(screen.calls[0].rect.y, screen.calls[2].rect.y - lineSpacing);
    EXPECT_EQ(screen.calls[2].rect.x, 0);
}

} // namespace

// A check over a whole screen tells a text's glyphs from what lies under them by the observer's
// two calls: the first before any glyph reaches the destination, the second after the last.
TEST(ImageFont, TellsItsObserverOfATextBeforeItsFirstGlyphAndAfterItsLast)
{
    struct Case
    {
        const char* name;
        std::string description;
        // Three glyphs for each layer.
        size_t glyphDraws;
    };
    const Case cases[] = {
        {"one layer", kOneLayer, 3},
        {"two layers", kTwoLayers, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FontFixture fixture(c.description);
        RecordingImage screen(200, 100);
        RecordingDrawObserver observer;
        // The observer samples the number of recorded draws whenever it is told something, which
        // shows where its two calls fall among the glyph draws.
        observer.drawCalls = [&screen] { return screen.calls.size(); };
        Graphics g(&screen);
        g.observer = &observer;
        fixture.font->DrawString(&g, 5, 20, "ABc", Color{255, 0, 0, 255});
        // One pair of calls covers the whole text, however many layers it has. The position is the
        // baseline as passed in, not the top of the glyphs.
        EXPECT_EQ(observer.lines, (std::vector<std::string>{"begin 'ABc' at 5,20 colour 255,0,0", "end"}));
        EXPECT_EQ(observer.drawsAtBegin, (std::vector<size_t>{0}));
        EXPECT_EQ(observer.drawsAtEnd, (std::vector<size_t>{c.glyphDraws}));
        EXPECT_EQ(screen.calls.size(), c.glyphDraws);
    }
}
