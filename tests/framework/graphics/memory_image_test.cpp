/*
 * Checks an in-memory image that can hold its content as plain ARGB pixels, as a palette with
 * indices, or as premultiplied data in a display's order. Each test fills an image, asks for a
 * form or drops one, then checks which forms remain and what the pixels read back as. GetBits ties
 * the forms together: it rebuilds plain pixels from the form that is left and gives transparent
 * black when none is. Writes empty the file path and raise the change count. Images are made
 * without a registry except where registration itself is tested.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/graphics/gl_texture_data.h"
#include "framework/graphics/image_registry.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/native_display.h"
#include "tests/support/log_capture.h"

using namespace Tavo;

namespace
{

// The last argument commits the pixels at once, so the alpha flags are ready after Fill; the
// vector must hold width * height values.
void Fill(MemoryImage& image, int width, int height, const std::vector<uint32_t>& pixels)
{
    image.SetBits(pixels.data(), width, height, true);
}

NativeDisplay StandardDisplay()
{
    NativeDisplay display;
    display.SetStandardFormat();
    return display;
}

} // namespace

TEST(MemoryImage, NewImageIsEmptyWithOnlyTheGuardWord)
{
    TestSupport::LogCapture log;
    MemoryImage image(nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.celRows, 1);
    EXPECT_EQ(image.celColumns, 1);
    EXPECT_EQ(image.changeCount, 0);
    // With no pixels the guard word sits at index 0, so even an empty image gives a readable
    // array, and nothing is logged.
    const uint32_t* bits = image.GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[0], kPixelGuardWord);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(MemoryImage, EveryPixelArrayEndsWithTheGuardWord)
{
    MemoryImage image(nullptr);
    std::vector<uint32_t> pixels(6, 0xFF112233);
    Fill(image, 3, 2, pixels);
    // 3 by 2 is 6 pixels, so index 6 is the first word after them; the 4 by 5 image below has it
    // at 20, in its native copy too.
    EXPECT_EQ(image.GetBits()[6], kPixelGuardWord);
    image.Create(4, 5);
    EXPECT_EQ(image.GetBits()[20], kPixelGuardWord);
    EXPECT_EQ(image.GetBits()[19], 0u);
    const uint32_t* native = image.GetNativeData(StandardDisplay());
    EXPECT_EQ(native[20], kPixelGuardWord);
}

TEST(MemoryImage, TakeBitsKeepsTheGivenBlockAsThePixels)
{
    MemoryImage image(nullptr);
    image.Create(2, 2);
    ASSERT_TRUE(image.Palettize());
    image.filePath = "images/x";
    const int before = image.changeCount;

    PixelArray block = NewPixelArray(6);
    // Alpha 0x80 makes the commit find partial alpha, and the low digits show each pixel's place.
    for (uint32_t i = 0; i < 6; ++i)
        block[i] = 0x80000000u | i;
    // Read before the move, after which block no longer holds the array.
    const uint32_t* address = block.get();
    image.TakeBits(std::move(block), 3, 2, true);
    EXPECT_EQ(image.pixels.get(), address);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_FALSE(image.palette); // the old palette form would be read as the new content
    EXPECT_EQ(image.changeCount, before + 1);
    EXPECT_EQ(image.filePath, "");
    EXPECT_TRUE(image.hasPartialAlpha); // committed
    const uint32_t* bits = image.GetBits();
    EXPECT_EQ(std::vector<uint32_t>(bits, bits + 7),
              (std::vector<uint32_t>{0x80000000, 0x80000001, 0x80000002, 0x80000003, 0x80000004, 0x80000005,
                                     kPixelGuardWord}));
}

TEST(MemoryImage, SetBitsWithItsOwnArrayChangesNothing)
{
    MemoryImage image(nullptr);
    Fill(image, 2, 2, {1, 2, 3, 4});
    int before = image.changeCount;
    image.SetBits(image.GetBits(), 2, 2, true);
    EXPECT_EQ(image.changeCount, before);
    // Copying the array onto itself must not have freed or cleared it first.
    const uint32_t* bits = image.GetBits();
    EXPECT_EQ(std::vector<uint32_t>(bits, bits + 5), (std::vector<uint32_t>{1, 2, 3, 4, kPixelGuardWord}));
}

TEST(MemoryImage, EveryPixelWriteEmptiesThePathAndRaisesTheCount)
{
    struct Case
    {
        const char* name;
        void (*write)(MemoryImage&);
    };
    const Case cases[] = {
        {"SetBits", [](MemoryImage& m) { std::vector<uint32_t> p(4, 7); m.SetBits(p.data(), 2, 2, false); }},
        {"ClearBits", [](MemoryImage& m) { m.ClearBits(); }},
        {"Create", [](MemoryImage& m) { m.Create(3, 3); }},
        {"BitsChanged", [](MemoryImage& m) { m.BitsChanged(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MemoryImage image(nullptr);
        Fill(image, 2, 2, {1, 2, 3, 4});
        // Set after Fill, because SetBits empties the path itself.
        image.filePath = "images/x.png";
        int before = image.changeCount;
        c.write(image);
        EXPECT_TRUE(image.filePath.empty());
        EXPECT_GT(image.changeCount, before);
    }
}

TEST(MemoryImage, CommitBitsClassifiesAlpha)
{
    struct Case
    {
        std::vector<uint32_t> pixels;
        bool transparency;
        bool partial;
    };
    // Alpha 0 sets transparency, 1 to 254 sets partial and 255 sets neither; the last row holds
    // both ends of the partial range, 0x01 and 0xFE.
    const Case cases[] = {
        {{0xFF000000, 0xFFFFFFFF, 0xFF123456}, false, false},
        {{0xFF000000, 0x00FFFFFF, 0xFF123456}, true, false},
        {{0xFF000000, 0x80FFFFFF, 0xFF123456}, false, true},
        {{0x00000000, 0x01FFFFFF, 0xFEFFFFFF}, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.pixels));
        MemoryImage image(nullptr);
        Fill(image, 3, 1, c.pixels);
        EXPECT_EQ(image.hasTransparency, c.transparency);
        EXPECT_EQ(image.hasPartialAlpha, c.partial);
    }
}

TEST(MemoryImage, ForcedAlphaFlagsSurviveCommitBits)
{
    MemoryImage image(nullptr);
    // Forced before the pixels arrive: alpha 0 and 0x80 would otherwise set both flags when Fill
    // commits, and again in the explicit CommitBits.
    image.SetAlphaFlags(false, false);
    Fill(image, 2, 1, {0x00000000, 0x80000000});
    image.CommitBits();
    EXPECT_FALSE(image.hasTransparency);
    EXPECT_FALSE(image.hasPartialAlpha);
}

// Each byte counts the pixels from its own place to the end of its run, so the mixed row's two
// opaque pixels give 2, 1 although their colours differ. A run also ends with its row: the 2 by 2
// image gives 2, 1, 2, 1 and not 4, 3, 2, 1.
TEST(MemoryImage, AlphaRunLengthsCountToTheEndOfEachRun)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        std::vector<uint32_t> pixels;
        std::vector<uint8_t> expected;
    };
    // A byte holds at most 255. Of 300 pixels the first 46 have 255 or more left (300 - 255 + 1 =
    // 46) and read 255; the other 254 count down to 1.
    std::vector<uint32_t> wide(300, 0xFF000000);
    std::vector<uint8_t> wideExpected(46, 255);
    for (int v = 254; v >= 1; --v)
        wideExpected.push_back(uint8_t(v));
    const Case cases[] = {
        {"mixed row", 5, 1, {0xFF000000, 0xFF111111, 0x80000000, 0x00000000, 0x00FFFFFF}, {2, 1, 1, 2, 1}},
        {"runs stop at row ends", 2, 2, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}, {2, 1, 2, 1}},
        {"one pixel wide", 1, 3, {0xFF000000, 0xFF000000, 0x00000000}, {1, 1, 1}},
        {"300 opaque pixels", 300, 1, wide, wideExpected},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MemoryImage image(nullptr);
        Fill(image, c.width, c.height, c.pixels);
        const uint8_t* runs = image.GetAlphaRunLengths();
        EXPECT_EQ(std::vector<uint8_t>(runs, runs + c.expected.size()), c.expected);
    }
}

TEST(MemoryImage, AdditiveRunLengthsSeparateBlackFromColour)
{
    MemoryImage image(nullptr);
    // Transparent red premultiplies to black, so it adds nothing either.
    Fill(image, 5, 1, {0xFF000000, 0x00FF0000, 0xFF010000, 0xFF000100, 0xFF000000});
    // The runs are those of the premultiplied pixels, black or not black. The two near-black
    // pixels differ in colour yet share a run, which gives 2, 1, 2, 1, 1.
    const uint8_t* runs = image.GetAdditiveRunLengths(StandardDisplay());
    EXPECT_EQ(std::vector<uint8_t>(runs, runs + 5), (std::vector<uint8_t>{2, 1, 2, 1, 1}));
}

TEST(MemoryImage, NativeDataIsPremultipliedInDisplayOrder)
{
    struct Case
    {
        uint32_t argb;
        uint32_t native;
    };
    // Red 255 at alpha 128 is scaled to 128 and moves to the lowest byte, giving 0x80000080. At
    // alpha 255 the channels keep their values and red and blue change places.
    const Case cases[] = {
        {0x80FF0000, 0x80000080},
        {0xFF102030, 0xFF302010},
        {0x00FFFFFF, 0x00000000},
        {0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << std::hex << c.argb);
        MemoryImage image(nullptr);
        Fill(image, 1, 1, {c.argb});
        EXPECT_EQ(image.GetNativeData(StandardDisplay())[0], c.native);
    }
}

TEST(MemoryImage, GetBitsUndoesPremultiplicationWhenOnlyNativeDataIsLeft)
{
    MemoryImage image(nullptr);
    Fill(image, 3, 1, {0xFF102030, 0x80FF0000, 0x00000000});
    // Called only so that the image keeps a native copy, the one form left once pixels is reset.
    image.GetNativeData(StandardDisplay());
    image.pixels.reset();
    const uint32_t* bits = image.GetBits();
    EXPECT_EQ(bits[0], 0xFF102030u);
    EXPECT_EQ(bits[1], 0x80FE0000u); // 128 * 256 / 129: premultiplication loses the low bit
    EXPECT_EQ(bits[2], 0x00000000u);
}

TEST(MemoryImage, PalettizeKeepsUpTo256Colours)
{
    struct Case
    {
        int colours;
        bool succeeds;
    };
    for (Case c : {Case{1, true}, Case{256, true}, Case{257, false}})
    {
        SCOPED_TRACE(c.colours);
        std::vector<uint32_t> pixels;
        // Colours descend so that sorting and first-appearance order differ; the last two differ only
        // in alpha.
        for (int i = 0; i < c.colours; ++i)
            pixels.push_back(i + 1 == c.colours && c.colours > 1 ? 0x7F000000u | uint32_t(c.colours)
                                                                   : 0xFF000000u | uint32_t(c.colours - i));
        // Repeating the first colour adds a pixel but no colour, so 256 colours in 257 pixels
        // still fit. It also lies beside its half-transparent twin: if alpha were ignored, the two
        // would merge and the 257-colour case would wrongly succeed.
        pixels.push_back(pixels[0]);
        MemoryImage image(nullptr);
        Fill(image, int(pixels.size()), 1, pixels);
        EXPECT_EQ(image.Palettize(), c.succeeds);
        EXPECT_EQ(image.palettized, c.succeeds);
        // A refusal must leave the image as it was: pixels kept and no palette half made.
        if (!c.succeeds)
        {
            ASSERT_NE(image.pixels, nullptr);
            EXPECT_EQ(image.palette, nullptr);
            EXPECT_EQ(image.pixels[0], pixels[0]);
            continue;
        }
        EXPECT_EQ(image.pixels, nullptr);
        ASSERT_NE(image.paletteIndices, nullptr);
        // Indices follow first appearance. The first pixel has the largest value, so a palette
        // sorted upwards would not give it 0 when there are more colours.
        EXPECT_EQ(image.paletteIndices[0], 0);
        EXPECT_EQ(image.paletteIndices[pixels.size() - 1], 0);
        if (c.colours > 1)
        {
            EXPECT_EQ(image.paletteIndices[1], 1);
        }

        const uint32_t* rebuilt = image.GetBits();
        EXPECT_EQ(std::vector<uint32_t>(rebuilt, rebuilt + pixels.size()), pixels);
        EXPECT_EQ(image.palette, nullptr);
        // GetBits has dropped the palette; this brings it back without another call of Palettize.
        image.ApplyStorageOptions();
        EXPECT_NE(image.palette, nullptr);
        EXPECT_EQ(image.pixels, nullptr);
    }
}

TEST(MemoryImage, AlphaRunLengthsOfAPaletteImageUseItsPalette)
{
    MemoryImage image(nullptr);
    Fill(image, 4, 1, {0x00000000, 0x00000000, 0xFF00FF00, 0x40000000});
    ASSERT_TRUE(image.Palettize());
    const uint8_t* runs = image.GetAlphaRunLengths();
    EXPECT_EQ(std::vector<uint8_t>(runs, runs + 4), (std::vector<uint8_t>{2, 1, 1, 1}));
}

TEST(MemoryImage, LostContentGivesTransparentBlack)
{
    TestSupport::LogCapture log;
    MemoryImage image(nullptr);
    // Create gives a size but no content in any form, so GetBits has nothing to rebuild from. The
    // path is set afterwards, since Create would empty it.
    image.Create(2, 2);
    image.filePath = "gone.png";
    const uint32_t* bits = image.GetBits();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bits[i], 0u);
    EXPECT_EQ(bits[4], kPixelGuardWord);
    EXPECT_TRUE(log.Contains("failed to recover bits for image 'gone.png'"));
}

TEST(MemoryImage, CreateOnAPaletteImageStartsFromTransparentBlack)
{
    // Two pixels of palette form, re-created much larger: the old indices must not be read.
    MemoryImage image(nullptr);
    Fill(image, 2, 1, {0xFF112233, 0xFF445566});
    ASSERT_TRUE(image.Palettize());
    image.Create(8, 8);
    EXPECT_EQ(image.palette, nullptr);
    EXPECT_EQ(image.paletteIndices, nullptr);
    const uint32_t* bits = image.GetBits();
    EXPECT_EQ(std::vector<uint32_t>(bits, bits + 64), std::vector<uint32_t>(64, 0u));
    EXPECT_EQ(bits[64], kPixelGuardWord);
}

TEST(MemoryImage, PurgeBeforeAnyTextureOnlyRecordsTheWish)
{
    MemoryImage image(nullptr);
    Fill(image, 2, 1, {1, 2});
    // Without texture data the pixels are the only copy, so they must stay and only the flag is
    // set.
    image.PurgeBits();
    EXPECT_TRUE(image.purgeWanted);
    EXPECT_NE(image.pixels, nullptr);
}

TEST(MemoryImage, PurgedPaletteImageNeverReadsItsPaletteCopyAsPixels)
{
    // More pixels than palette entries, so that reading the palette copy as pixels leaves it.
    MemoryImage image(nullptr);
    Fill(image, 20, 20, std::vector<uint32_t>(400, 0xFF00FF00));
    ASSERT_TRUE(image.Palettize());
    image.GetNativeData(StandardDisplay());
    // An empty texture record is enough for PurgeBits to go ahead and free the palette. It has no
    // picture to give back, so only the array's size is checked, through the guard word at 20 *
    // 20.
    image.textureData = std::make_unique<GLTextureData>();
    image.PurgeBits();
    ASSERT_EQ(image.palette, nullptr);
    const uint32_t* bits = image.GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[400], kPixelGuardWord);
}

TEST(MemoryImage, RegistersForItsLifetime)
{
    ImageRegistry registry;
    {
        // The constructor adds the image and the destructor takes it out, so the registry has to
        // outlive it; hence the inner scope.
        MemoryImage image(&registry);
        EXPECT_EQ(registry.memoryImages.count(&image), 1u);
    }
    EXPECT_TRUE(registry.memoryImages.empty());

    // The default constructor takes its registry from this global. It is put back because the
    // local registry ends with the test and would leave a dangling pointer for later ones.
    ImageRegistry* saved = gImageRegistry;
    gImageRegistry = &registry;
    {
        MemoryImage image;
        EXPECT_EQ(image.registry, &registry);
        EXPECT_EQ(registry.memoryImages.size(), 1u);
    }
    gImageRegistry = saved;
    EXPECT_TRUE(registry.memoryImages.empty());
}
