/*
 * Checks the pass that gives fully transparent pixels a colour taken from the opaque pixels around
 * them while their alpha stays 0. Small images are built in memory from pixel lists, sanded in
 * place and read back through their bits. One test goes through the storage flag that asks for the
 * pass, and the last one installs a host with a made-up clock so that a slow pass can be had
 * without waiting.
 */
#include "effects/draw/image_sanding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/core/effects_host.h"
#include "framework/graphics/memory_image.h"
#include "tests/support/log_capture.h"

namespace
{
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kClear = 0x00000000;

// A counter that moves on by a fixed step each time it is read, at 1000 ticks a second.
class SteppingHost : public EffectsHost
{
public:
    // Installing happens in the constructor and the destructor resets the global pointer to null,
    // so the object has to live across the timed call and two of them must not overlap. Copying is
    // deleted because a dying copy would reset the host under the original.
    explicit SteppingHost(uint64_t step) : mStep(step) { SetEffectsHost(this); }
    ~SteppingHost() override { SetEffectsHost(nullptr); }
    SteppingHost(const SteppingHost&) = delete;
    SteppingHost& operator=(const SteppingHost&) = delete;

    std::string GetAppStateString() const override { return "GAMEMODE_ADVENTURE, SCENE_PLAYING"; }
    uint64_t GetCounter() const override
    {
        // The value before the step is returned, so two reads in a row differ by exactly one step:
        // with a step of 21 they give 0 and 21, which is 21 ms at 1000 ticks a second.
        const uint64_t now = mNow;
        mNow += mStep;
        return now;
    }
    uint64_t GetCounterFrequency() const override { return 1000; }

private:
    uint64_t mStep;
    mutable uint64_t mNow = 0;
};

std::unique_ptr<Tavo::MemoryImage> MakeImage(int width, int height, const std::vector<uint32_t>& pixels)
{
    // Only the pointer is passed on, so the list must hold width * height values, row by row.
    auto image = std::make_unique<Tavo::MemoryImage>();
    image->SetBits(pixels.data(), width, height, true);
    return image;
}

TEST(SandImage, TransparentPixelsTakeTheMeanOfTheOpaqueOnesAboveAndBelow)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> pixels; // 3 by 3; the centre is the pixel looked at
        uint32_t centre;
    };
    // Only the rows above and below count, diagonals included, and each channel is averaged with
    // the fraction dropped. Red over blue gives 255 / 2 = 127 (0x7F) in both channels. In the last
    // case the blues add up to 16, and 16 / 6 gives 2; the red pixels at the sides would show in
    // the red channel if they were counted.
    const Case cases[] = {
        {"red above, blue below", {kClear, kRed, kClear, kClear, kClear, kClear, kClear, kBlue, kClear}, 0x007F007F},
        {"left only", {kClear, kClear, kClear, kRed, kClear, kClear, kClear, kClear, kClear}, 0},
        {"right only", {kClear, kClear, kClear, kClear, kClear, kBlue, kClear, kClear, kClear}, 0},
        {"diagonals count", {0xFF102030, kClear, kClear, kClear, kClear, kClear, kClear, kClear, 0xFF305070},
         0x00203850},
        {"alpha 1 is opaque", {kClear, 0x01FF0000, kClear, kClear, kClear, kClear, kClear, kClear, kClear},
         0x00FF0000},
        {"six neighbours, truncated",
         {0xFF000005, 0xFF000005, 0xFF000006, kRed, kClear, kRed, 0xFF000000, 0xFF000000, 0xFF000000}, 0x00000002},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto image = MakeImage(3, 3, c.pixels);
        // Asked before the pass runs, while the centre is still clear; the whole-image pass must
        // then store the same value at index 4, which is row 1, column 1.
        EXPECT_EQ(SandedPixelColor(image.get(), 1, 1), c.centre);
        SandImage(image.get());
        EXPECT_EQ(image->GetBits()[4], c.centre);
    }
}

TEST(SandImage, KeepsOpaquePixelsAndNeverFeedsSandedOnesOn)
{
    // Column 0 top to bottom: red, clear, clear. The middle one takes red; the bottom one sees only
    // the sanded middle (alpha 0) and stays black.
    auto image = MakeImage(1, 3, {0x01FF0000, kClear, kClear});
    SandImage(image.get());
    const uint32_t* bits = image->GetBits();
    // Alpha 1 already counts as opaque, so this pixel keeps both its colour and its faint alpha.
    EXPECT_EQ(bits[0], 0x01FF0000u);
    EXPECT_EQ(bits[1], 0x00FF0000u);
    EXPECT_EQ(bits[2], 0u);
}

TEST(SandImage, CountsAChangeAndEmptiesThePathOnlyWhenSomethingIsTransparent)
{
    auto opaque = MakeImage(2, 1, {kRed, kBlue});
    opaque->filePath = "images/opaque";
    const int before = opaque->changeCount;
    SandImage(opaque.get());
    EXPECT_EQ(opaque->changeCount, before);
    EXPECT_EQ(opaque->filePath, "images/opaque");

    // With a single row there is nothing above or below, so the clear pixel stays 0. The change is
    // counted and the path emptied all the same: having a transparent pixel decides it, not a
    // changed value.
    auto holed = MakeImage(2, 1, {kRed, kClear});
    holed->filePath = "images/holed";
    const int holedBefore = holed->changeCount;
    SandImage(holed.get());
    EXPECT_EQ(holed->changeCount, holedBefore + 1);
    EXPECT_EQ(holed->filePath, "");
}

TEST(SandImageIfMarked, SandsOnceAndClearsOnlyItsMark)
{
    auto image = MakeImage(1, 3, {kRed, kClear, kBlue});
    SandImageIfMarked(image.get());
    EXPECT_EQ(image->GetBits()[1], 0u) << "an unmarked image is left alone";

    // A second flag is set beside the mark to show that only the sanding bit is removed.
    image->storageFlags = Tavo::IMAGEFLAG_SANDING | Tavo::IMAGEFLAG_USE_8888;
    SandImageIfMarked(image.get());
    EXPECT_EQ(image->GetBits()[1], 0x007F007Fu);
    EXPECT_EQ(image->storageFlags, uint32_t(Tavo::IMAGEFLAG_USE_8888));
    SandImageIfMarked(nullptr);
}

TEST(SandImage, APassOverTwentyMillisecondsIsLoggedWithThePathItHad)
{
    struct Case
    {
        uint64_t milliseconds;
        std::vector<std::string> log;
    };
    // The limit is strict: 20 ms logs nothing and 21 ms logs one line.
    const Case cases[] = {
        {20, {}},
        {21, {"LOADING:Long sanding 'images/slow' 21 ms on GAMEMODE_ADVENTURE, SCENE_PLAYING"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.milliseconds);
        SteppingHost host(c.milliseconds);
        TestSupport::LogCapture log;
        auto image = MakeImage(1, 2, {kRed, kClear});
        image->filePath = "images/slow";
        SandImage(image.get());
        // The pass also empties the path, so the logged name has to be the one from before that.
        EXPECT_EQ(log.Texts(), c.log);
        EXPECT_EQ(image->filePath, "");
    }
}
} // namespace
