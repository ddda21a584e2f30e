#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "framework/imagelib/image_decoders.h"
#include "game/screens/achievements_widget.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{
double Luminance(uint32_t rgb)
{
    const auto linear = [](uint32_t channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

double Contrast(uint32_t a, uint32_t b)
{
    const double la = Luminance(a) + 0.05;
    const double lb = Luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}
} // namespace

// The achievements page shows its back highlight only under the pointer; the rest of the time its
// background shows the way back there: a sign inside the page's back rectangle that stands out from
// the page's fill (3 to 1 at least, as a control must).
TEST(SampleAchievements, TheWayBackShowsWithoutThePointerOverIt)
{
    const Tavo::Rect back{kAchievementsBackX, kAchievementsBackY, kAchievementsBackWidth, kAchievementsBackHeight};
    EXPECT_TRUE(gAchievementsBackRect.Contains(back.x, back.y));
    EXPECT_TRUE(gAchievementsBackRect.Contains(back.Right() - 1, back.Bottom() - 1));
    const SampleFile* file = nullptr;
    for (const ResourceIdEntry& entry : ProjectResourceIds())
        if (entry.name == kAchievementsBackgroundId)
            file = FindSampleFile(ManifestPath(entry) + ".jpg");
    ASSERT_NE(file, nullptr);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file->data.data()), file->data.size());
    std::string error;
    const std::unique_ptr<ImageLib::Image> image = ImageLib::DecodeJPEGImage(bytes, error);
    ASSERT_NE(image, nullptr) << error;
    const auto pixel = [&](int x, int y) { return image->pixels[size_t(y) * size_t(image->width) + size_t(x)] & 0xFFFFFF; };
    const uint32_t fill = pixel(400, 300);
    // Inside the sign's frame, clear of its word.
    for (const auto& [x, y] : {std::pair{back.x + 6, back.y + 6}, std::pair{back.Right() - 7, back.Bottom() - 7},
                               std::pair{back.x + 6, back.Bottom() - 7}})
    {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_GE(Contrast(pixel(x, y), fill), 3.0);
    }
}
