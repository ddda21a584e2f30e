// The screen checks on hand-made records, so that each stays able to fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/memory_image.h"
#include "tests/tools/sampledata/screen_checks.h"
#include "tests/tools/sampledata/screen_record.h"

namespace
{

using TestSupport::PictureDraw;
using TestSupport::TextDraw;

const Tavo::Color kWhite(255, 255, 255, 255);
const Tavo::Color kGrey(128, 128, 128, 255);

PictureDraw Face(int order, const Tavo::Rect& box, const Tavo::Color& tint)
{
    PictureDraw picture;
    picture.order = order;
    picture.box = box;
    picture.clip = box;
    picture.tint = tint;
    return picture;
}

// A black cost on a dark grey at 1.7:1, drawn after the pictures.
TextDraw DarkCost()
{
    TextDraw text;
    text.order = 10;
    text.text = "50";
    text.color = Tavo::Color(0, 0, 0, 255);
    text.box = Tavo::Rect{20, 50, 12, 8};
    for (int y = 50; y < 58; ++y)
        for (int x = 20; x < 32; x += 2)
            text.glyphPixels.push_back(y * 800 + x), text.pixelsBefore.push_back(0xFF353633u);
    return text;
}

// A text on a control greyed as it cannot be used is exempt from the contrast rule; the same text on
// a face drawn untinted, or with an untinted picture reaching under it, still fails.
TEST(ScreenChecks, TextContrastExemptsOnlyTextsOnGreyedControls)
{
    struct Case
    {
        const char* name;
        std::vector<PictureDraw> pictures;
        bool fault;
    };
    const Tavo::Rect packet{0, 0, 50, 70};
    const Case cases[] = {
        {"active packet", {Face(1, packet, kWhite)}, true},
        {"greyed packet", {Face(1, packet, kGrey)}, false},
        {"greyed packet with a greyed plant over the cost", {Face(1, packet, kGrey), Face(2, {10, 30, 30, 25}, kGrey)},
         false},
        {"greyed packet with an untinted picture over the cost",
         {Face(1, packet, kGrey), Face(2, {10, 30, 30, 25}, kWhite)},
         true},
        {"greyed picture holding only part of the text", {Face(1, {0, 0, 25, 70}, kGrey)}, true},
        {"greyed backdrop drawn after the text", {Face(11, packet, kGrey)}, true},
        {"no picture under the text", {}, true},
    };
    Tavo::MemoryImage screen;
    screen.Create(800, 600);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::ScreenRecord record(screen);
        record.pictures = c.pictures;
        record.texts.push_back(DarkCost());
        TestSupport::DrawnScreen drawn;
        drawn.name = "hand_made";
        drawn.record = &record;
        const std::vector<std::string> faults = TestSupport::CheckTextContrast(drawn);
        EXPECT_EQ(!faults.empty(), c.fault) << (faults.empty() ? std::string("no fault") : faults.front());
    }
}

} // namespace
