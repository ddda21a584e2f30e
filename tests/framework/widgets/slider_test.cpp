#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/widgets/slider.h"
#include "tests/framework/widgets/control_fixture.h"
#include "tests/support/recording_image.h"

using TestSupport::RecordingImage;

namespace
{

// A horizontal slider at (100, 100), 200 by 20, with a thumb 20 pixels wide.
class SliderTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        slider.Resize(100, 100, 200, 20);
        manager.AddWidget(&slider);
    }
    RecordingImage track{30, 10};
    RecordingImage thumb{20, 20};
    Tavo::Slider slider{&track, &thumb, 6, &listener};
};

TEST_F(SliderTest, Slider_SetValueClampsWithoutTellingTheListener)
{
    const double cases[][2] = {{1.5, 1.0}, {-0.2, 0.0}, {0.3, 0.3}, {std::nan(""), 0.0}};
    for (const auto& cs : cases)
    {
        slider.SetValue(cs[0]);
        EXPECT_EQ(slider.value, cs[1]);
    }
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(SliderTest, Slider_ThumbIsGrabbedAndDragged)
{
    slider.SetValue(0.5);
    // The thumb starts at 90: a press at 95 grabs it with offset 5.
    Run({{'d', 195, 110, 1}});
    EXPECT_TRUE(slider.dragging);
    EXPECT_EQ(slider.grabOffset.x, 5);
    // (185 - 5) / 180 = 1, then beyond the end nothing changes.
    Run({{'m', 285, 110}, {'m', 295, 110}, {'u', 295, 110, 1}});
    EXPECT_EQ(log.entries, (std::vector<std::string>{"SliderVal(6,1)", "SliderVal(6,1)"}));
    EXPECT_FALSE(slider.dragging);
}

TEST_F(SliderTest, Slider_PressOnTheTrackMovesTheValueThere)
{
    Run({{'d', 150, 110, -1}});
    EXPECT_DOUBLE_EQ(slider.value, 0.25);
    EXPECT_TRUE(log.entries.empty());
    Run({{'u', 150, 110, -1}});
    EXPECT_EQ(log.entries, (std::vector<std::string>{"SliderVal(6,0.25)"}));
}

TEST_F(SliderTest, Slider_WithoutThumbOrTravelTakesNoInputAndReportsZero)
{
    slider.thumbImage = nullptr;
    Run({{'d', 150, 110, 1}, {'m', 200, 110}, {'u', 200, 110, 1}});
    EXPECT_EQ(slider.value, 0.0);
    EXPECT_TRUE(log.entries.empty());

    // A track no longer than the thumb: a drag reports 0 rather than dividing by zero.
    slider.thumbImage = &thumb;
    slider.Resize(100, 100, 20, 20);
    slider.SetValue(0.5);
    Run({{'d', 105, 110, 1}, {'m', 115, 110}, {'u', 115, 110, 1}});
    EXPECT_EQ(log.entries, (std::vector<std::string>{"SliderVal(6,0)", "SliderVal(6,0)"}));
}

TEST(SliderDraw, Slider_TrackCapsAndClippedMiddle)
{
    RecordingImage track(30, 10);
    RecordingImage thumb(20, 20);
    Tavo::Slider slider(&track, &thumb, 1, nullptr);
    slider.Resize(0, 0, 100, 20);
    RecordingImage screen(200, 200);
    Tavo::Graphics g(&screen);
    slider.Draw(&g);
    std::vector<int> xs;
    for (const RecordingImage::Call& call : screen.calls)
        xs.push_back(call.rect.x);
    // Start cap, middles at 10 .. 80, end cap, thumb at value 0.
    EXPECT_EQ(xs, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 0}));

    // Under three pixels along the axis the track has no parts and only the thumb is drawn.
    RecordingImage thin(2, 10);
    slider.trackImage = &thin;
    screen.calls.clear();
    slider.Draw(&g);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].source, &thumb);
}

} // namespace
