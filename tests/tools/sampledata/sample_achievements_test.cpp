#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "game/screens/achievements_widget.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

// The achievements page shows its back highlight only under the pointer; the rest of the time its
// background shows the way back there: a sign inside the page's back rectangle that stands out from
// the page's fill (3 to 1 at least, as a control must).
TEST(SampleAchievements, TheWayBackShowsWithoutThePointerOverIt)
{
    const Tavo::Rect back{kAchievementsBackX, kAchievementsBackY, kAchievementsBackWidth, kAchievementsBackHeight};
    EXPECT_TRUE(gAchievementsBackRect.Contains(back.x, back.y));
    EXPECT_TRUE(gAchievementsBackRect.Contains(back.Right() - 1, back.Bottom() - 1));
    const ResourceIdEntry* entry = FindSampleId(kAchievementsBackgroundId);
    ASSERT_NE(entry, nullptr);
    const std::unique_ptr<ImageLib::Image> image = DecodeSampleFile(ManifestPath(*entry) + ".jpg");
    ASSERT_NE(image, nullptr);
    const auto pixel = [&](int x, int y) { return PixelAt(*image, x, y) & 0xFFFFFF; };
    const uint32_t fill = pixel(400, 300);
    // Inside the sign's frame, clear of its word.
    for (const auto& [x, y] : {std::pair{back.x + 6, back.y + 6}, std::pair{back.Right() - 7, back.Bottom() - 7},
                               std::pair{back.x + 6, back.Bottom() - 7}})
    {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_GE(ContrastRatio(pixel(x, y), fill), 3.0);
    }
}
