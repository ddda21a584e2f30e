// Each check of the screen check run on hand-made records, one row with the fault it was built for
// and one without: a check that can no longer fail would let every screen pass.
#include "tests/tools/sampledata/screen_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "tests/support/test_font.h"
#include "tests/tools/sampledata/screen_record.h"

namespace
{

using TestSupport::ClickableButton;
using TestSupport::DrawnScreen;
using TestSupport::PictureDraw;
using TestSupport::ScreenRecord;
using TestSupport::TextDraw;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A record built by hand on a black screen: pictures and texts placed where a row wants them.
class HandMadeScreen
{
public:
    HandMadeScreen()
    {
        const std::vector<uint32_t> black(size_t(kWidth) * kHeight, 0xFF000000u);
        mScreen.SetBits(black.data(), kWidth, kHeight, true);
        record = std::make_unique<ScreenRecord>(mScreen);
    }

    // A picture of one colour; with a label, a generator's placeholder: its id in thin black
    // strokes (five one-pixel bars) across its middle.
    const Tavo::Image* Picture(const Tavo::Rect& box, uint32_t fill, bool label = false, const std::string& id = "")
    {
        std::vector<uint32_t> bits(size_t(box.width) * size_t(box.height), fill);
        if (label)
            for (int bar = 0; bar < 5; ++bar)
                for (int y = box.height / 2 - 3; y < box.height / 2 + 3; ++y)
                    bits[size_t(y) * size_t(box.width) + size_t(4 + bar * 3)] = 0xFF000000u;
        mImages.push_back(std::make_unique<Tavo::MemoryImage>());
        mImages.back()->SetBits(bits.data(), box.width, box.height, true);
        PictureDraw draw;
        draw.order = mOrder++;
        draw.image = mImages.back().get();
        draw.id = id.empty() ? "IMAGE_" + std::to_string(mImages.size()) : id;
        draw.box = box;
        draw.clip = Tavo::Rect{0, 0, kWidth, kHeight};
        draw.placement.source = Tavo::Rect{0, 0, box.width, box.height};
        draw.placement.tx = float(box.x);
        draw.placement.ty = float(box.y);
        record->pictures.push_back(draw);
        return draw.image;
    }

    // A text whose characters each fill an equal part of box with ink, on a ground of one colour.
    void Text(const std::string& text, const Tavo::Rect& box, Tavo::Color color, uint32_t ground)
    {
        record->texts.push_back(TestSupport::EvenlyInkedText(mOrder++, text, box, color, ground, kWidth));
    }

    DrawnScreen Drawn() { return DrawnScreen{"hand-made", record.get(), buttons, dialogs, kWidth}; }

    std::unique_ptr<ScreenRecord> record;
    std::vector<ClickableButton> buttons;
    std::vector<Tavo::Rect> dialogs;

private:
    Tavo::MemoryImage mScreen;
    std::vector<std::unique_ptr<Tavo::MemoryImage>> mImages;
    int mOrder = 0;
};

const Tavo::Color kWhite{255, 255, 255, 255};
// A placeholder's fill light enough that the generator writes its id in black.
constexpr uint32_t kOchre = 0xFFC08040u;

struct Case
{
    const char* name;
    std::function<void(HandMadeScreen&)> build;
    std::function<std::vector<std::string>(const DrawnScreen&)> check;
    // A part of the one fault the check must give; empty where it must give none.
    std::string fault;
};

std::vector<std::string> WithinCell(const DrawnScreen& screen)
{
    return TestSupport::CheckWithinCell(screen.name, "a shot", screen.record->pictures, 80, 100);
}

// A button at 100,100 of 120 x 40, drawn as one picture of its own.
void Button(HandMadeScreen& s, const std::string& label)
{
    const Tavo::Image* face = s.Picture(Tavo::Rect{100, 100, 120, 40}, 0xFF2050A0u);
    s.buttons.push_back(ClickableButton{Tavo::Rect{100, 100, 120, 40}, label, 7, {face}});
}

TEST(ScreenChecks, EachCheckFindsTheFaultItWasBuiltForAndNoOther)
{
    const Case cases[] = {
        // 1. No id label under a text.
        {"a label under a text",
         [](HandMadeScreen& s) {
             s.Picture(Tavo::Rect{100, 100, 60, 30}, kOchre, true, "IMAGE_PACKET");
             s.Text("100", Tavo::Rect{104, 108, 24, 12}, kWhite, 0xFF000000u);
         },
         TestSupport::CheckNoLabelUnderText, "check 1: the id label of IMAGE_PACKET at [100,100 60x30]"},
        {"a text on a picture without a label",
         [](HandMadeScreen& s) {
             s.Picture(Tavo::Rect{100, 100, 60, 30}, kOchre, false, "IMAGE_PACKET");
             s.Text("100", Tavo::Rect{104, 108, 24, 12}, kWhite, 0xFF000000u);
         },
         TestSupport::CheckNoLabelUnderText, ""},
        {"a label beside a text, of a picture hidden under the text's ground",
         [](HandMadeScreen& s) {
             s.Picture(Tavo::Rect{100, 100, 60, 40}, kOchre, true, "IMAGE_CLOUD");
             s.Picture(Tavo::Rect{100, 100, 60, 16}, 0xFF302010u, false, "IMAGE_SIGN");
             s.Text("Sample!", Tavo::Rect{104, 102, 28, 12}, kWhite, 0xFF302010u);
         },
         TestSupport::CheckNoLabelUnderText, ""},
        // 2. Texts at 3:1 or more.
        {"a 2:1 text",
         [](HandMadeScreen& s) { s.Text("Welcome", Tavo::Rect{10, 10, 70, 12}, kWhite, 0xFFAAAAAAu); },
         TestSupport::CheckTextContrast, "check 2: the text \"Welcome\" at [10,10 70x12] stands at 2.32:1"},
        {"a text at 3:1 or more",
         [](HandMadeScreen& s) { s.Text("Welcome", Tavo::Rect{10, 10, 70, 12}, kWhite, 0xFF555555u); },
         TestSupport::CheckTextContrast, ""},
        // 3. Breaks between words, captions on their buttons' pictures.
        {"a break inside a word",
         [](HandMadeScreen& s) { s.record->lineBreaks.push_back({"Coming soon", 3, 3}); },
         TestSupport::CheckBreaksAndCaptions,
         "check 3: the text \"Coming soon\" breaks inside a word: \"Com|ing soon\""},
        {"a break between words",
         [](HandMadeScreen& s) { s.record->lineBreaks.push_back({"Coming soon", 6, 7}); },
         TestSupport::CheckBreaksAndCaptions, ""},
        {"a caption off its button's pictures",
         [](HandMadeScreen& s) {
             Button(s, "Roll the credits");
             s.Text("Roll the credits", Tavo::Rect{96, 110, 128, 14}, kWhite, 0xFF2050A0u);
         },
         TestSupport::CheckBreaksAndCaptions, "check 3: the caption \"Roll the credits\" at [96,110 128x14] runs off"},
        {"a caption on its button's pictures",
         [](HandMadeScreen& s) {
             Button(s, "Roll");
             s.Text("Roll", Tavo::Rect{140, 110, 40, 14}, kWhite, 0xFF2050A0u);
         },
         TestSupport::CheckBreaksAndCaptions, ""},
        // Rows for the caption past where its button answers (its pictures wider than the button)
        // and for a picture drawn later over a text's ink belong here once those checks exist.

        // 4. A board's thing within a cell.
        {"a shot wider than a cell",
         [](HandMadeScreen& s) { s.Picture(Tavo::Rect{300, 200, 96, 64}, kOchre, false, "IMAGE_PEA"); },
         WithinCell, "check 4: a shot draws IMAGE_PEA at [300,200 96x64] as 96 x 64"},
        {"a shot within a cell",
         [](HandMadeScreen& s) { s.Picture(Tavo::Rect{300, 200, 28, 28}, kOchre, false, "IMAGE_PEA"); },
         WithinCell, ""},
        // 5. Buttons show and stay uncovered.
        {"a picture over a button",
         [](HandMadeScreen& s) {
             Button(s, "");
             s.Picture(Tavo::Rect{90, 90, 100, 60}, 0xFF30A030u, false, "IMAGE_GRASS");
         },
         TestSupport::CheckButtonsShowAndUncovered,
         "check 5: IMAGE_GRASS at [90,90 100x60] covers 75% of the button #7"},
        {"a picture beside a button",
         [](HandMadeScreen& s) {
             Button(s, "");
             s.Picture(Tavo::Rect{230, 90, 100, 60}, 0xFF30A030u, false, "IMAGE_GRASS");
         },
         TestSupport::CheckButtonsShowAndUncovered, ""},
        {"a button that shows nothing",
         [](HandMadeScreen& s) { s.buttons.push_back(ClickableButton{Tavo::Rect{400, 400, 50, 20}, "", 9, {}}); },
         TestSupport::CheckButtonsShowAndUncovered, "check 5: the button #9 at [400,400 50x20] shows no picture"},
        {"a painted spot on a flat background",
         [](HandMadeScreen& s) {
             s.Picture(Tavo::Rect{0, 0, 800, 600}, kOchre, false, "IMAGE_BACKGROUND");
             s.buttons.push_back(ClickableButton{Tavo::Rect{20, 500, 100, 40}, "", 11, {}, true});
         },
         TestSupport::CheckButtonsShowAndUncovered, "check 5: the button #11 at [20,500 100x40] shows nothing"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HandMadeScreen screen;
        c.build(screen);
        const std::vector<std::string> faults = c.check(screen.Drawn());
        if (c.fault.empty())
        {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? std::string("no fault") : faults.back());
        EXPECT_NE(faults.front().find("hand-made: " + c.fault), std::string::npos) << faults.front();
    }
}

// A text drawn again where it stands (an animation's words brightened by a second drawing) reads
// on what lay under its first drawing; one drawn again over something drawn in between (an edit
// field's marked letters over their highlight) reads on that.
TEST(ScreenRecord, ATextDrawnAgainWhereItStandsReadsOnWhatLayUnderItsFirstDrawing)
{
    struct Case
    {
        const char* name;
        bool highlightBetween;
        uint32_t secondGround;
    };
    constexpr uint32_t kGround = 0xFF203040u;
    constexpr uint32_t kHighlight = 0xFFFFFFFFu;
    const Case cases[] = {
        {"drawn twice", false, kGround},
        {"over a highlight drawn between", true, kHighlight},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tavo::MemoryImage screen;
        const std::vector<uint32_t> ground(size_t(kWidth) * kHeight, kGround);
        screen.SetBits(ground.data(), kWidth, kHeight, true);
        ScreenRecord record(screen);
        Tavo::MemoryImage glyph;
        const std::vector<uint32_t> ink(4 * 6, 0xFFF0E0A0u);
        glyph.SetBits(ink.data(), 4, 6, true);
        TestSupport::TestFont font;
        Tavo::Graphics g(&record);
        const auto write = [&] {
            record.TextBegins(g, font, "A", 10, 16, Tavo::Color{240, 224, 160, 255});
            record.DrawImage(&glyph, 10, 10, Tavo::Rect{0, 0, 4, 6}, Tavo::Color{255, 255, 255, 255}, 0, false);
            record.TextEnds(g);
        };
        write();
        if (c.highlightBetween)
            record.FillRect(Tavo::Rect{8, 8, 8, 10}, Tavo::Color{255, 255, 255, 255}, 0);
        write();
        ASSERT_EQ(record.texts.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(i);
            const TextDraw& text = record.texts[i];
            EXPECT_EQ(text.box.x, 10);
            EXPECT_EQ(text.box.width, 4);
            ASSERT_EQ(text.pixelsBefore.size(), 24u);
            const uint32_t expected = i == 0 ? kGround : c.secondGround;
            EXPECT_EQ(std::count(text.pixelsBefore.begin(), text.pixelsBefore.end(), expected), 24);
        }
    }
}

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
