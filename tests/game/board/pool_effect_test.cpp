#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/graphics/memory_image.h"
#include "game/board/pool_effect.h"
#include "tests/support/log_capture.h"

namespace
{

// Pixel k of a test picture; its lowest byte differs from k's and from its neighbours'.
uint32_t PicturePixel(size_t k)
{
    return 0xFF000000u | uint32_t(k * 0x9E3779B1u & 0x00FFFF00u) | uint32_t((k * 13 + k / 256) & 0xFF);
}

std::unique_ptr<Tavo::MemoryImage> Picture(int width, int height)
{
    auto picture = std::make_unique<Tavo::MemoryImage>();
    picture->Create(width, height);
    uint32_t* bits = picture->GetBits();
    for (size_t k = 0; k < size_t(width) * size_t(height); ++k)
        bits[k] = PicturePixel(k);
    return picture;
}

TEST(PoolEffect, TakesTheLowestByteOfEachOfTheFirst65536Pixels)
{
    // A wider or taller picture gives its first 65536 pixels in memory order.
    for (const auto& [width, height] : {std::pair{256, 256}, std::pair{300, 260}})
    {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        auto picture = Picture(width, height);
        std::unique_ptr<PoolEffect> pool = MakePoolEffect(nullptr, picture.get());
        ASSERT_NE(pool, nullptr);
        for (size_t k : {size_t{0}, size_t{1}, size_t{255}, size_t{256}, size_t{299}, size_t{300}, size_t{65535}})
            EXPECT_EQ(pool->mCausticGrayscale[k], uint8_t(PicturePixel(k) & 0xFF)) << k;
        EXPECT_EQ(pool->mPoolCounter, 0);
        ASSERT_NE(pool->mCausticImage, nullptr);
        EXPECT_EQ(pool->mCausticImage->GetWidth(), 128);
        EXPECT_EQ(pool->mCausticImage->GetHeight(), 64);
        EXPECT_EQ(pool->mCausticImage->GetBits()[128 * 64 - 1], 0xFFFFFFFFu);
    }
}

TEST(PoolEffect, RefusesAMissingOrSmallPictureWithOneLogLine)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        const char* line;
    };
    const Case cases[] = {
        {"none", 0, 0, "Pool caustic picture IMAGE_POOL_CAUSTIC_EFFECT is not loaded"},
        {"16 x 16", 16, 16, "Pool caustic picture IMAGE_POOL_CAUSTIC_EFFECT is 16 x 16, needs 256 x 256"},
        {"one row short", 256, 255, "Pool caustic picture IMAGE_POOL_CAUSTIC_EFFECT is 256 x 255, needs 256 x 256"},
        {"one column short", 255, 256, "Pool caustic picture IMAGE_POOL_CAUSTIC_EFFECT is 255 x 256, needs 256 x 256"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture log;
        auto picture = c.width > 0 ? Picture(c.width, c.height) : nullptr;
        EXPECT_EQ(MakePoolEffect(nullptr, picture.get()), nullptr);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.line});
    }
}

} // namespace
