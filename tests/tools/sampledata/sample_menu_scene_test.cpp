#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "effects/core/effect_definitions.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/graphics/image.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{
class SampleMenuScene : public SampleOnDisk
{
};

constexpr int kSelectorScreen = 103;
// The menu draws its grass instance moved this far left and up from the background's right half.
constexpr float kGrassShiftX = 71.0f;
constexpr float kGrassShiftY = 41.0f;

// A sign's picture as the menu draws it with the background's right half at rest at 0,0: at the
// place the menu gives the button plus the button's picture offset.
struct Sign
{
    const char* image;
    int x;
    int y;
};
constexpr Sign kSigns[] = {
    {"IMAGE_SELECTORSCREEN_OPTIONS1", 494, 434 + 15}, {"IMAGE_SELECTORSCREEN_HELP1", 576, 458 + 30},
    {"IMAGE_SELECTORSCREEN_QUIT1", 644 + 5, 469 + 5}, {"IMAGE_SELECTORSCREEN_STORE", 334, 441},
    {"IMAGE_SELECTORSCREEN_ALMANAC", 256, 387},
};

struct Box
{
    float left;
    float top;
    float right;
    float bottom;
};

float OverlapArea(const Box& a, const Box& b)
{
    const float width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const float height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0.0f;
}
} // namespace

// The grass, its leaves and the flowers the menu draws over its buttons leave every sign in sight:
// on no frame they show does their picture overlap a sign's. The grass once covered most of Help.
TEST_F(SampleMenuScene, GrassLeavesAndFlowersLeaveTheSignsInSight)
{
    InitReanimDefinitions();
    EnsureReanimDefinitionLoaded(ReanimType(kSelectorScreen), true);
    const ReanimDefinition& scene = g_reanimDefinitions[kSelectorScreen];
    int checked = 0;
    for (const ReanimTrack& track : std::span(scene.mTracks.mItems, size_t(scene.mTracks.mCount)))
    {
        const std::string_view name = track.mName != nullptr ? track.mName : "";
        const bool grass = name == "grass" || name.starts_with("leaf");
        if (!grass && !(name.starts_with("flower")))
            continue;
        SCOPED_TRACE(std::string(name));
        const std::span<const ReanimKeyframe> frames(track.mTransforms.mItems, size_t(track.mTransforms.mCount));
        const Tavo::Image* image = nullptr;
        for (const ReanimKeyframe& key : frames)
            if (image == nullptr)
                image = key.mImage.GetImage();
        ASSERT_NE(image, nullptr);
        for (size_t frame = 0; frame < frames.size(); ++frame)
        {
            const ReanimKeyframe& key = frames[frame];
            if (key.mFrame < 0.0f)
                continue;
            ++checked;
            const float x = key.mX - (grass ? kGrassShiftX : 0.0f);
            const float y = key.mY - (grass ? kGrassShiftY : 0.0f);
            // The flowers open from six tenths of their size to their whole size.
            const Box drawn{x, y, x + float(image->GetWidth()), y + float(image->GetHeight())};
            for (const Sign& sign : kSigns)
            {
                const ResourceIdEntry* entry = FindSampleId(sign.image);
                ASSERT_NE(entry, nullptr);
                const Box signBox{float(sign.x), float(sign.y), float(sign.x + entry->width),
                                  float(sign.y + entry->height)};
                EXPECT_EQ(OverlapArea(drawn, signBox), 0.0f) << sign.image << " on frame " << frame << " at " << x
                                                             << "," << y;
            }
        }
    }
    EXPECT_GT(checked, 0);
    FreeReanimDefinitions();
}
