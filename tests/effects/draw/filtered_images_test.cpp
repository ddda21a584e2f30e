#include "effects/draw/filtered_images.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "framework/graphics/memory_image.h"

namespace
{
std::unique_ptr<Tavo::MemoryImage> MakeImage(int width, int height, const std::vector<uint32_t>& pixels)
{
    auto image = std::make_unique<Tavo::MemoryImage>();
    image->SetBits(pixels.data(), width, height, true);
    return image;
}

class FilteredImagesTest : public ::testing::Test
{
protected:
    void TearDown() override { FreeFilteredImages(); }
};

TEST_F(FilteredImagesTest, FiltersRecolourEachPixelAndKeepItsAlpha)
{
    constexpr uint32_t kGrey = 0xFF808080;
    constexpr uint32_t kRed = 0xFFFF0000;
    constexpr uint32_t kHalfRed = 0x80FF0000;
    auto image = MakeImage(3, 1, {kGrey, kRed, kHalfRed});
    struct Case
    {
        int filter;
        uint32_t grey;
        uint32_t red;
        uint32_t halfRedRgbMask;
    };
    // The copy is drawn through the normal blend, whose opaque pixels lose a level (128 -> 127,
    // 255 -> 254). Grey has no saturation: only its lightness moves (0.498 x 1.8 = 0.896, x 1.2 =
    // 0.598). Red sits at hue 1.0, in the last sextant: lightness 0.896 and saturation 0.2 give
    // (0.917, 0.876, 0.876).
    const Case cases[] = {
        {0, 0xFFE4E4E4, 0xFFE9DFDF, 0},
        {1, 0xFF989898, 0, 0},
        {2, 0xFFFFFFFF, 0xFFFFFFFF, 0x80FFFFFF},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.filter);
        Tavo::MemoryImage* copy = GetFilteredImage(image.get(), test.filter);
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, image.get());
        ASSERT_EQ(copy->width, 3);
        ASSERT_EQ(copy->height, 1);
        const uint32_t* bits = copy->GetBits();
        EXPECT_EQ(bits[0], test.grey);
        if (test.red != 0)
        {
            EXPECT_EQ(bits[1], test.red);
        }
        // Half-transparent pixels keep their alpha whatever happens to their colour.
        EXPECT_EQ(bits[2] >> 24, 0x80u);
        if (test.halfRedRgbMask != 0)
        {
            EXPECT_EQ(bits[2], test.halfRedRgbMask);
        }
    }
}

TEST_F(FilteredImagesTest, TransparentPixelsAreSandedBeforeTheFilter)
{
    // A clear pixel between red above and blue below takes their mean (127, 0, 127) and stays
    // clear; the silhouette then whitens it like every other pixel.
    auto image = MakeImage(1, 3, {0xFFFF0000, 0x00000000, 0xFF0000FF});
    Tavo::MemoryImage* pale = GetFilteredImage(image.get(), 0);
    EXPECT_EQ(pale->GetBits()[1] >> 24, 0u);
    EXPECT_NE(pale->GetBits()[1] & 0x00FFFFFF, 0u);
    EXPECT_EQ(GetFilteredImage(image.get(), 2)->GetBits()[1], 0x00FFFFFFu);
}

TEST_F(FilteredImagesTest, CopiesAreCachedPerImageAndFilterAndKeepTheCelGrid)
{
    auto image = MakeImage(4, 2, std::vector<uint32_t>(8, 0xFF336699));
    image->celColumns = 2;
    image->celRows = 2;
    Tavo::MemoryImage* first = GetFilteredImage(image.get(), 1);
    EXPECT_EQ(GetFilteredImage(image.get(), 1), first);
    EXPECT_NE(GetFilteredImage(image.get(), 0), first);
    EXPECT_EQ(first->celColumns, 2);
    EXPECT_EQ(first->celRows, 2);

    // Through the base class the same copy comes back.
    Tavo::Image* asBase = image.get();
    EXPECT_EQ(GetFilteredImage(asBase, 1), first);
}

TEST_F(FilteredImagesTest, AnIndexOutsideTheFiltersGivesThePlainImage)
{
    auto image = MakeImage(1, 1, {0xFF102030});
    for (int filter : {-1, 3, 99, -2147483647 - 1})
    {
        SCOPED_TRACE(filter);
        EXPECT_EQ(GetFilteredImage(image.get(), filter), image.get());
    }
    EXPECT_EQ(GetFilteredImage(static_cast<Tavo::MemoryImage*>(nullptr), 0), nullptr);
    EXPECT_EQ(image->GetBits()[0], 0xFF102030u);
}

TEST_F(FilteredImagesTest, ADeletedImageTakesItsCopiesAlongSoItsAddressStartsAfresh)
{
    // Two images made one after the other at the same address: the second must not be handed the
    // first one's copies.
    alignas(Tavo::MemoryImage) unsigned char storage[sizeof(Tavo::MemoryImage)];
    const uint32_t red = 0xFFFF0000;
    const uint32_t blue = 0xFF0000FF;

    auto* first = new (storage) Tavo::MemoryImage();
    first->SetBits(&red, 1, 1, true);
    EXPECT_EQ(GetFilteredImage(first, 0)->GetBits()[0], 0xFFE9DFDFu);
    first->~MemoryImage();

    auto* second = new (storage) Tavo::MemoryImage();
    second->SetBits(&blue, 1, 1, true);
    const uint32_t paleBlue = GetFilteredImage(second, 0)->GetBits()[0];
    EXPECT_NE(paleBlue, 0xFFE9DFDFu);
    EXPECT_GT(paleBlue & 0xFF, (paleBlue >> 16) & 0xFF);
    second->~MemoryImage();
}
} // namespace
