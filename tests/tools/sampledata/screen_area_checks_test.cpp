// The screen checks that read where a button answers and what lies over a text, each on records
// made by hand: every row either names the fault it is built for or passes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/memory_image.h"
#include "tests/tools/sampledata/screen_checks.h"
#include "tests/tools/sampledata/screen_record.h"

namespace
{

using TestSupport::ClickableButton;
using TestSupport::DrawnScreen;
using TestSupport::PictureDraw;
using TestSupport::ScreenRecord;
using TestSupport::TextDraw;

// The made-up screen's size. Pictures are clipped to it, so the rows keep their boxes inside 400 x
// 200 and the expected overhangs come out whole.
constexpr int kWidth = 400;
constexpr int kHeight = 200;

// An opaque picture whose first clearColumns columns are clear.
std::unique_ptr<Tavo::MemoryImage> MakePicture(int width, int height, int clearColumns = 0)
{
    auto image = std::make_unique<Tavo::MemoryImage>();
    std::vector<uint32_t> bits(size_t(width) * size_t(height), 0xFF808080u);
    // The x < width bound keeps a clearColumns larger than the picture from running on into the
    // next row; such a picture is simply clear throughout.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < clearColumns && x < width; ++x)
            bits[size_t(y) * size_t(width) + size_t(x)] = 0;
    image->SetBits(bits.data(), width, height, true);
    return image;
}

// Puts a picture unscaled with its top left corner at (x, y). The order also goes into the id, so
// a row with order 2 expects a fault naming IMAGE_PICTURE_2. The draw keeps only a pointer, so the
// image must outlive it.
PictureDraw Placed(int order, const Tavo::MemoryImage& image, int x, int y)
{
    PictureDraw draw;
    draw.order = order;
    draw.image = &image;
    draw.id = "IMAGE_PICTURE_" + std::to_string(order);
    draw.clip = Tavo::Rect{0, 0, kWidth, kHeight};
    draw.placement.source = Tavo::Rect{0, 0, image.width, image.height};
    draw.placement.tx = float(x);
    draw.placement.ty = float(y);
    draw.box = Tavo::Rect{x, y, image.width, image.height}.Intersection(draw.clip);
    return draw;
}

// A text whose characters stand side by side in equal cells across box, every pixel ink.
TextDraw Written(int order, const std::string& text, const Tavo::Rect& box)
{
    return TestSupport::EvenlyInkedText(order, text, box, Tavo::Color{255, 255, 255, 255}, 0xFF000000u, kWidth);
}

// One row of a check's table. Its draws and buttons point at pictures the test body owns, so those
// are declared before the rows.
struct ScreenCase
{
    const char* name;
    std::vector<PictureDraw> pictures;
    std::vector<TextDraw> texts;
    std::vector<ClickableButton> buttons;
    std::vector<Tavo::Rect> dialogs;
    // What the one fault expected says, in order; none when empty.
    std::vector<std::string> fault;
};

// Runs one check on a record built from the row. A row without fault parts must give no fault;
// otherwise there must be exactly one, holding the parts in their order.
void ExpectFaults(const ScreenCase& c, std::vector<std::string> (*check)(const DrawnScreen&))
{
    SCOPED_TRACE(c.name);
    Tavo::MemoryImage screen;
    screen.Create(kWidth, kHeight);
    ScreenRecord record(screen);
    record.pictures = c.pictures;
    record.texts = c.texts;
    const DrawnScreen drawn{c.name, &record, c.buttons, c.dialogs, kWidth};
    const std::vector<std::string> faults = check(drawn);
    if (c.fault.empty())
    {
        EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front());
        return;
    }
    // Leaves the function on any other count, so that faults[0] below exists.
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults.back());
    size_t at = 0;
    for (const std::string& part : c.fault)
    {
        const size_t found = faults[0].find(part, at);
        EXPECT_NE(found, std::string::npos) << "\"" << part << "\" in " << faults[0];
        // The next search starts behind the part just found, which is what enforces the order.
        // After a miss it stays put, so the remaining parts are still tried.
        at = found == std::string::npos ? at : found + part.size();
    }
}

TEST(ScreenAreaChecks, ButtonFacesAndCaptionsLieWhereTheButtonAnswers)
{
    // The credits' button: 190 wide at 100, its face drawn 2 left and 8 down of its corner.
    const auto wide = MakePicture(212, 65);
    // Drawn at 98, its two clear columns fall on 98 and 99, so what shows starts at the button's
    // left edge, 100.
    const auto fitting = MakePicture(190, 65, 2);
    const auto flush = MakePicture(188, 65);
    // Left out of the button's picture list below, so its overhang on all sides is no fault.
    const auto other = MakePicture(260, 90);
    const Tavo::Rect rect{100, 50, 190, 73};
    const ClickableButton credits{rect, "Roll the credits", 100, {wide.get(), fitting.get(), flush.get()}};
    // Has no face pictures, so the caption rows test the text alone.
    const ClickableButton faceless{rect, "Roll the credits", 100, {}};
    // The button spans x 100 to 290 and y 50 to 123. The wide face at 98 ends at 310: 2 over on
    // the left, 20 on the right. The flush face at y 60 ends at 125, 2 too low. The caption at 155
    // ends at 299, 9 too far.
    const ScreenCase cases[] = {
        {"a face as wide as the part it answers on", {Placed(0, *flush, 102, 58)}, {}, {credits}, {}, {}},
        {"a face wider than its button",
         {Placed(0, *wide, 98, 58)},
         {},
         {credits},
         {},
         {"check 6: the face IMAGE_PICTURE_0", "of the button \"Roll the credits\"", "left 2, right 20 px"}},
        {"a face whose overhang is clear", {Placed(0, *fitting, 98, 58)}, {}, {credits}, {}, {}},
        {"a face below its button",
         {Placed(0, *flush, 102, 60)},
         {},
         {credits},
         {},
         {"check 6: the face", "bottom 2 px"}},
        {"a picture not of the button, wider", {Placed(0, *other, 80, 40)}, {}, {credits}, {}, {}},
        {"a caption within", {}, {Written(1, "Roll the credits", Tavo::Rect{140, 80, 144, 16})}, {faceless}, {}, {}},
        {"a caption past the button's end",
         {},
         {Written(1, "Roll the credits", Tavo::Rect{155, 80, 144, 16})},
         {faceless},
         {},
         {"check 6: the caption \"Roll the credits\" at [155,80 144x16]", "right 9 px"}},
        {"another text past the button's end", {}, {Written(1, "Coming soon", Tavo::Rect{240, 80, 110, 16})},
         {faceless}, {}, {}},
    };
    for (const ScreenCase& c : cases)
        ExpectFaults(c, TestSupport::CheckButtonsAnswerWhereTheyShow);
}

TEST(ScreenAreaChecks, NoLaterPictureCoversPartOfAText)
{
    // "Coming" in six cells of 10 x 12 at (100, 40); a picture drawn after it over its "g".
    const auto item = MakePicture(40, 60);
    // Placed at 144, its 16 clear columns end at 160, exactly where the "g" ends.
    const auto clearEdge = MakePicture(40, 60, 16);
    const auto panel = MakePicture(300, 100);
    const Tavo::Rect box{100, 40, 60, 12};
    // The "g" fills x 150 to 160, so an item at 150 hides all 10 x 12 = 120 of its pixels. The
    // panel covers every letter and passes, since only a partly covered text counts. The two
    // button rows share one rectangle, but the captioned button passes and the one with an empty
    // caption does not. In the last row the text starts outside the dialog and runs 10 pixels
    // under it.
    const ScreenCase cases[] = {
        {"a picture under the text", {Placed(0, *item, 145, 20)}, {Written(1, "Coming", box)}, {}, {}, {}},
        {"the next slot's item over its last letter",
         {Placed(2, *item, 150, 20)},
         {Written(1, "Coming", box)},
         {},
         {},
         {"check 7: the letter \"g\" of \"Coming\"", "loses 120 of its 120 ink pixels under IMAGE_PICTURE_2",
          "drawn after it"}},
        {"a later picture's clear edge over the letter", {Placed(2, *clearEdge, 144, 20)}, {Written(1, "Coming", box)},
         {}, {}, {}},
        {"a dialog's picture over the whole text", {Placed(2, *panel, 50, 20)}, {Written(1, "Coming", box)}, {}, {},
         {}},
        {"a captioned button standing over a text that scrolls",
         {Placed(2, *item, 150, 20)},
         {Written(1, "Coming", box)},
         {ClickableButton{Tavo::Rect{150, 20, 40, 60}, "Main Menu", 1, {}}},
         {},
         {}},
        {"an item over a letter, in a slot that answers clicks",
         {Placed(2, *item, 150, 20)},
         {Written(1, "Coming", box)},
         {ClickableButton{Tavo::Rect{150, 20, 40, 60}, "", 20, {}}},
         {},
         {"check 7: the letter \"g\""}},
        {"a text reaching under a dialog drawn over it",
         {Placed(2, *item, 150, 20)},
         {Written(1, "Coming", box)},
         {},
         {Tavo::Rect{150, 20, 200, 150}},
         {}},
    };
    for (const ScreenCase& c : cases)
        ExpectFaults(c, TestSupport::CheckTextsUncovered);
}

} // namespace
