/*
 * Puts a GameButton under scripted pointer moves and recorded drawing to check its hit test, press
 * and fade state, two looks and the helpers that replace a held button. The fixture adds a board
 * to the widget manager and ties the button to it by mParent alone, so the cases call IsMouseOver,
 * Update and Draw themselves once a script has moved the pointer. Draw takes the press from the
 * flags Update leaves but asks the pointer for the hover, so the drawing cases set up both. Tables
 * share one button and one manager, so the loops reset what an earlier case changed.
 */
#include "game/services/game_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/data/resource_globals.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tests/game/screens/button_draw_log.h"
#include "tests/support/pointer_script.h"
#include "tests/support/recording_image.h"
#include "tests/support/test_font.h"

using ButtonTest::ImageDraws;
using TestSupport::RecordingImage;
using TestSupport::TestFont;

namespace
{

// Where the keyboard focus lies while a case runs; with a dialog open it decides whether the
// button may react to the pointer.
enum class Focus
{
    // OpenDialog sets no focus for this value, so the board keeps the focus the case gave it
    // beforehand.
    Parent,
    Dialog,
    None,
};

// The board is at (50, 40) in the manager; the button at (100, 200) in the board, 80 by 30, so at
// (150, 240) to (230, 270) on the screen.
class GameButtonTest : public ::testing::Test
{
protected:
    GameButtonTest()
    {
        Tavo::WidgetManager& manager = *app.widgetManager;
        manager.width = 800;
        manager.height = 600;
        // Equal source and destination rectangles leave pointer positions unscaled, so the numbers
        // in a script are screen pixels.
        manager.mouseDestRect = {0, 0, 800, 600};
        manager.mouseSourceRect = {0, 0, 800, 600};
        board.Resize(50, 40, 700, 500);
        manager.AddWidget(&board);
        manager.SetFocus(&board);
        // The button is not added to the manager; this link is what gives it the board's offset
        // and the focus holder it compares with.
        button.mParent = &board;
        button.mX = 100;
        button.mY = 200;
        button.mWidth = 80;
        button.mHeight = 30;
    }
    // The board is destroyed before app, being declared after it, so the manager has to let go of
    // it first or it would keep a pointer to a dead widget.
    ~GameButtonTest() override { app.widgetManager->RemoveWidget(&board); }

    // An event is a kind, a position and, for presses and releases, a button: 'm' moves, 'd'
    // presses and 'u' releases, with 3 for the middle button and -1 for the right one.
    void Run(const std::vector<TestSupport::PointerEvent>& events)
    {
        TestSupport::RunPointerScript(*app.widgetManager, events);
    }

    // A dialog in the top-left corner, away from the button, with the focus where the case puts it.
    void OpenDialog(Focus focus)
    {
        // The id 9 is the one the loops pass to KillDialogById at the end of a case.
        auto* dialog = new Tavo::Dialog(9, false, "", "", "", Tavo::BUTTONS_NONE);
        dialog->Resize(0, 0, 100, 100);
        app.AddDialog(dialog);
        if (focus == Focus::Dialog)
            app.widgetManager->SetFocus(dialog);
        else if (focus == Focus::None)
            app.widgetManager->SetFocus(nullptr);
    }

    // Declared first, so the resource globals are zeroed before the application and the button are
    // made and put back after both are gone.
    TestSupport::ScopedResourceGlobals globals;
    YarvApp app;
    Tavo::Widget board;
    // Has to come after app: the constructor is given just the id and finds the application
    // itself, as the first test checks.
    GameButton button{7};
};

TEST_F(GameButtonTest, Constructor_SetsTheDefaults)
{
    EXPECT_EQ(button.mApp, &app);
    EXPECT_EQ(button.mId, 7);
    const GameButton fresh(3);
    EXPECT_EQ(fresh.mParent, nullptr);
    EXPECT_EQ(fresh.mWidth, 0);
    EXPECT_FALSE(fresh.mIsOver || fresh.mIsDown || fresh.mDisabled || fresh.mInverted || fresh.mHidden);
    EXPECT_FALSE(fresh.mDrawStoneButton);
    EXPECT_EQ(fresh.mFont, nullptr);
    // Entry 0 colours the label at rest and entry 1 under the pointer or when drawn pressed. Both
    // start black, so a hover does not change the label's colour until one of them is set.
    const std::array<Tavo::Color, 6> colors = {Tavo::Color{0, 0, 0, 255},       Tavo::Color{0, 0, 0, 255},
                                               Tavo::Color{0, 0, 0, 255},       Tavo::Color{255, 255, 255, 255},
                                               Tavo::Color{132, 132, 132, 255}, Tavo::Color{212, 212, 212, 255}};
    EXPECT_EQ(fresh.mColors, colors);
}

// The lookup happens when the label is set, so mLabel already holds the translated text; a label
// without brackets is kept as given.
TEST_F(GameButtonTest, SetLabel_TranslatesTheKey)
{
    ASSERT_TRUE(ParseStringFile("[CONTINUE_BUTTON]\nGo on\n"));
    button.SetLabel("[CONTINUE_BUTTON]");
    EXPECT_EQ(button.mLabel, "Go on");
    button.SetLabel("plain");
    EXPECT_EQ(button.mLabel, "plain");
}

// One pointer position, in screen pixels, with the conditions that may block a hit.
struct OverCase
{
    const char* name;
    int pointerX;
    int pointerY;
    bool withParent;
    bool hidden;
    bool disabled;
    bool dialog;
    Focus focus;
    bool expected;
};

// The rectangle includes its left and top edges but not its right and bottom ones: with the
// board's offset, x runs from 50 + 100 = 150 to 229 and y from 240 to 269. While a dialog is open
// the button's parent must also hold the focus; without a dialog the focus does not matter.
TEST_F(GameButtonTest, IsMouseOver_HitsTheRectangleInTheParentsCoordinatesUnlessBlocked)
{
    const OverCase cases[] = {
        {"TopLeftCorner", 150, 240, true, false, false, false, Focus::Parent, true},
        {"BottomRightPixel", 229, 269, true, false, false, false, Focus::Parent, true},
        {"RightEdgeIsOutside", 230, 250, true, false, false, false, Focus::Parent, false},
        {"BottomEdgeIsOutside", 200, 270, true, false, false, false, Focus::Parent, false},
        {"LeftOfIt", 149, 250, true, false, false, false, Focus::Parent, false},
        {"ParentOffsetApplies", 100, 200, true, false, false, false, Focus::Parent, false},
        {"WithoutParentScreenCoordinates", 100, 200, false, false, false, false, Focus::Parent, true},
        {"Hidden", 160, 250, true, true, false, false, Focus::Parent, false},
        {"Disabled", 160, 250, true, false, true, false, Focus::Parent, false},
        {"DialogOpenParentFocused", 160, 250, true, false, false, true, Focus::Parent, true},
        {"DialogOpenDialogFocused", 160, 250, true, false, false, true, Focus::Dialog, false},
        {"DialogOpenNoFocus", 160, 250, true, false, false, true, Focus::None, false},
        {"NoDialogNoFocus", 160, 250, true, false, false, false, Focus::None, true},
        // No parent is no focus holder.
        {"DialogOpenWithoutParent", 100, 200, false, false, false, true, Focus::None, false},
    };
    for (const OverCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        button.mParent = c.withParent ? &board : nullptr;
        button.mHidden = c.hidden;
        button.mDisabled = c.disabled;
        // An earlier case may have cleared the focus or given it to a dialog, so it goes back to
        // the board before this case changes it.
        app.widgetManager->SetFocus(&board);
        if (c.dialog)
            OpenDialog(c.focus);
        else if (c.focus == Focus::None)
            app.widgetManager->SetFocus(nullptr);
        Run({{'m', c.pointerX, c.pointerY}});
        EXPECT_EQ(button.IsMouseOver(), c.expected);
        // Cases that opened no dialog come here too; there is then none with this id to close.
        app.KillDialogById(9);
    }
}

TEST_F(GameButtonTest, IsMouseOver_IsFalseWithoutAnApplication)
{
    // The pointer is put on the button first, so the false results below come from the missing
    // application and not from the position.
    Run({{'m', 160, 250}});
    button.mApp = nullptr;
    EXPECT_FALSE(button.IsMouseOver());
    button.Update();
    EXPECT_FALSE(button.mIsOver);
    EXPECT_FALSE(button.mIsDown);
}

struct PressCase
{
    const char* name;
    // Run in order before a single Update; over and down are the flags expected after it.
    std::vector<TestSupport::PointerEvent> events;
    bool dialogTakesFocus;
    bool over;
    bool down;
};

// The press is read from the buttons the manager holds down, not from where they went down, so a
// press at (400, 400) counts once the pointer reaches the button, and mIsDown stays set when a
// held pointer leaves it. A dialog with the focus clears both flags.
TEST_F(GameButtonTest, Update_TakesThePressFromTheHeldButtonsWhereverTheyWerePressed)
{
    const PressCase cases[] = {
        {"HeldOutsideMovedOnto", {{'d', 400, 400, 1}, {'m', 160, 250}}, false, true, true},
        {"HeldOnIt", {{'m', 160, 250}, {'d', 160, 250, 1}}, false, true, true},
        {"MiddleButton", {{'d', 400, 400, 3}, {'m', 160, 250}}, false, true, true},
        {"RightButtonIsNoPress", {{'d', 400, 400, -1}, {'m', 160, 250}}, false, true, false},
        {"HeldAndMovedAway", {{'d', 160, 250, 1}, {'m', 400, 400}}, false, false, true},
        {"Released", {{'d', 160, 250, 1}, {'u', 160, 250, 1}}, false, true, false},
        // A dialog with the focus hides the button from the pointer, even under it.
        {"DialogHasTheFocus", {{'d', 400, 400, 1}, {'m', 160, 250}}, true, false, false},
    };
    for (const PressCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.widgetManager->SetFocus(&board);
        if (c.dialogTakesFocus)
            OpenDialog(Focus::Dialog);
        Run(c.events);
        button.Update();
        EXPECT_EQ(button.mIsOver, c.over);
        EXPECT_EQ(button.mIsDown, c.down);
        // Held buttons are kept by the manager and would last into the next case, so all three
        // that the table uses are released here.
        Run({{'u', 400, 400, 1}, {'u', 400, 400, 3}, {'u', 400, 400, -1}});
        app.KillDialogById(9);
    }
}

struct FadeCase
{
    const char* name;
    // Added to mOverAlpha at each update while the pointer is over the button, up to 1; zero means
    // no fade in.
    double fadeIn;
    // Taken off at each update while the pointer is away and nothing is held. Zero keeps the
    // strength as it is, and a negative speed drops it to 0 in one update.
    double fadeOut;
    double startAlpha;
    bool pointerOver;
    bool held;
    std::vector<double> alphas; // after each update
};

// Both ends are clamped. With a fade-out speed of 0.4, 1.0 goes to 0.6 and 0.2, and the next step,
// which would give -0.2, stops at 0. A button held elsewhere freezes the strength, so a drag that
// started on the button does not fade it.
TEST_F(GameButtonTest, Update_FadesTheOverImageByItsSpeeds)
{
    const FadeCase cases[] = {
        {"FadeInReachesFullInFourSteps", 0.25, 0.0, 0.0, true, false, {0.25, 0.5, 0.75, 1.0, 1.0}},
        {"NoFadeInSpeedNoFadeIn", 0.0, 0.0, 0.0, true, false, {0.0, 0.0}},
        {"FadeInWhilePressed", 0.5, 0.0, 0.0, true, true, {0.5, 1.0}},
        {"NegativeFadeOutDropsAtOnce", 0.25, -1.0, 1.0, false, false, {0.0}},
        {"FadeOutStepsToZero", 0.0, 0.4, 1.0, false, false, {0.6, 0.2, 0.0, 0.0}},
        {"NoFadeOutSpeedKeepsIt", 0.0, 0.0, 0.5, false, false, {0.5, 0.5}},
        // Held away from the button: neither fades.
        {"HeldElsewhereKeepsIt", 0.25, -1.0, 0.5, false, true, {0.5, 0.5}},
    };
    for (const FadeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        button.mOverAlphaFadeInSpeed = c.fadeIn;
        button.mOverAlphaSpeed = c.fadeOut;
        button.mOverAlpha = c.startAlpha;
        // 160 is inside the button's columns and 400 right of them; y 250 lies within its rows
        // either way.
        const int x = c.pointerOver ? 160 : 400;
        Run({{'m', x, 250}});
        if (c.held)
            Run({{'d', x, 250, 1}});
        for (double alpha : c.alphas)
        {
            button.Update();
            // Repeated subtraction of 0.4 is not exact in binary, hence the small tolerance.
            EXPECT_NEAR(button.mOverAlpha, alpha, 1e-9);
        }
        Run({{'u', x, 250, 1}});
    }
}

// Images of the image look, each its own size so that a cel cut from the sheet shows.
class GameButtonDrawTest : public GameButtonTest
{
protected:
    GameButtonDrawTest()
    {
        // Ties image addresses to the short names used in the expected draws, so a case can say "O
        // 100,200" for the over image drawn at that point.
        names = {{normal.get(), "N"}, {over.get(), "O"},     {down.get(), "D"},
                 {disabled.get(), "X"}, {overlay.get(), "L"}, {sheet.get(), "SHEET"}};
        button.mButtonImage = normal.get();
        button.mOverImage = over.get();
        button.mDownImage = down.get();
        button.mDisabledImage = disabled.get();
        button.mLabel = "Go";
        // Ten pixels a character, ascent 12, height 16: the label "Go" is 20 wide, which the
        // expected label positions below build on.
        button.mFont.reset(new TestFont(10, 12, 16));
    }

    // The cast holds as long as mFont is a TestFont, which is so for the one set above and for the
    // copy Draw makes of a TestFont. Where mFont may be null, check it before calling this.
    TestFont& Font() { return *static_cast<TestFont*>(button.mFont.get()); }

    std::unique_ptr<Tavo::MemoryImage> normal = ButtonTest::SizedImage(80, 30);
    std::unique_ptr<Tavo::MemoryImage> over = ButtonTest::SizedImage(80, 31);
    std::unique_ptr<Tavo::MemoryImage> down = ButtonTest::SizedImage(80, 32);
    std::unique_ptr<Tavo::MemoryImage> disabled = ButtonTest::SizedImage(80, 33);
    std::unique_ptr<Tavo::MemoryImage> overlay = ButtonTest::SizedImage(80, 30);
    // Two cels of 80 by 30 side by side, one at x 0 and one at x 80.
    std::unique_ptr<Tavo::MemoryImage> sheet = ButtonTest::SizedImage(160, 30);
    ButtonTest::ImageNames names;
};

struct ImageLookCase
{
    const char* name;
    bool pointerOver;
    bool down; // the held and over flags, as Update leaves them
    bool disabled;
    bool inverted;
    double overAlpha;
    // The bits kN, kO, kD and kX say which of the normal, over, down and disabled images the
    // button has; the others are null, which tests the fallbacks.
    int images; // ImageBits
    bool overlay;
    std::vector<std::string> draws;
    // Index into mColors.
    int labelColor;
    // Pixels the label moves both right and down when the button is drawn pressed.
    int labelShift;
};

using namespace ButtonTest::ImageBits;

// A pressed button uses its down image in place; without one it takes the over image, then the
// normal one, moved by (1, 1) to show the press. Inverting swaps pressed and unpressed, and a
// disabled button ignores the pointer. While fading, the over image goes on top of the normal one
// with the strength as alpha: 0.5 * 255 = 127.5, cut to 127. Without any image the label is still
// drawn.
TEST_F(GameButtonDrawTest, Draw_ImageLookPicksTheImageOfTheState)
{
    const ImageLookCase cases[] = {
        {"Rest", false, false, false, false, 0.0, kAll, true, {"N 100,200"}, 0, 0},
        {"OverWithOverlay", true, false, false, false, 0.0, kAll, true, {"O 100,200", "L 100,200 add"}, 1, 0},
        {"OverWithoutOverImage", true, false, false, false, 0.0, kN, false, {"N 100,200"}, 1, 0},
        {"Pressed", true, true, false, false, 0.0, kAll, false, {"D 100,200"}, 1, 1},
        {"PressedWithoutDown", true, true, false, false, 0.0, kN | kO, false, {"O 101,201"}, 1, 1},
        {"PressedOnlyNormal", true, true, false, false, 0.0, kN, false, {"N 101,201"}, 1, 1},
        {"DisabledUnderThePointer", true, false, true, false, 0.0, kAll, true, {"X 100,200"}, 0, 0},
        {"DisabledWithoutItsImage", false, false, true, false, 0.0, kN | kO, false, {"N 100,200"}, 0, 0},
        {"HalfFaded", false, false, false, false, 0.5, kAll, false, {"N 100,200", "O 100,200 tint 255,255,255,127"}, 0, 0},
        // Full strength is plain white.
        {"FullyFadedIn", false, false, false, false, 1.0, kAll, false, {"O 100,200"}, 0, 0},
        {"FadingWithoutNormal", false, false, false, false, 0.5, kO, false, {"O 100,200 tint 255,255,255,127"}, 0, 0},
        {"InvertedAtRest", false, false, false, true, 0.0, kAll, false, {"D 100,200"}, 1, 1},
        {"InvertedPressed", true, true, false, true, 0.0, kAll, false, {"O 100,200"}, 1, 0},
        {"NoImages", true, false, false, false, 0.0, 0, false, {}, 1, 0},
    };
    for (const ImageLookCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        button.mButtonImage = (c.images & kN) != 0 ? normal.get() : nullptr;
        button.mOverImage = (c.images & kO) != 0 ? over.get() : nullptr;
        button.mDownImage = (c.images & kD) != 0 ? down.get() : nullptr;
        button.mDisabledImage = (c.images & kX) != 0 ? disabled.get() : nullptr;
        button.mOverOverlayImage = c.overlay ? overlay.get() : nullptr;
        button.mDisabled = c.disabled;
        button.mInverted = c.inverted;
        button.mOverAlpha = c.overAlpha;
        // This flag is false in the plain hover cases, which still expect the over image, so the
        // hover in Draw comes from the pointer position set below.
        button.mIsOver = c.down;
        button.mIsDown = c.down;
        // The defaults of these two entries are both black, so they are made different to show
        // which one the label used.
        button.mColors[0] = Tavo::Color{10, 20, 30, 255};
        button.mColors[1] = Tavo::Color{40, 50, 60, 255};
        Font().calls.clear();
        Run({{'m', c.pointerOver ? 160 : 400, 250}});

        RecordingImage target(800, 600);
        Tavo::Graphics g(&target);
        button.Draw(&g);
        EXPECT_EQ(ImageDraws(target, names), c.draws);
        ASSERT_EQ(Font().calls.size(), 1u);
        // (80 - 20) / 2 and (30 + 12 - 2 - 1) / 2, in the button's own coordinates.
        EXPECT_EQ(Font().calls[0].x, 30 + c.labelShift);
        EXPECT_EQ(Font().calls[0].y, 19 + c.labelShift);
        EXPECT_EQ(Font().calls[0].color, button.mColors[c.labelColor]);
        // The label is drawn in the button's own coordinates and some images are tinted or added,
        // so Draw has to put translation, tint and draw mode back for whatever the caller draws
        // next.
        EXPECT_EQ(g.translateX, 0.0f);
        EXPECT_EQ(g.translateY, 0.0f);
        EXPECT_FALSE(g.colorizeImages);
        EXPECT_EQ(g.drawMode, Tavo::DRAWMODE_NORMAL);
    }
}

TEST_F(GameButtonDrawTest, Draw_CelsAreCutFromTheNormalImageAndOffsetsMoveTheImages)
{
    button.mButtonImage = sheet.get();
    button.mNormalRect = {0, 0, 80, 30};
    button.mOverRect = {80, 0, 80, 30};
    // With no over or down image, the hover look has to come from mOverRect on the sheet.
    button.mOverImage = nullptr;
    button.mDownImage = nullptr;
    button.mOverOverlayImage = overlay.get();
    button.mButtonOffsetX = 5;
    button.mButtonOffsetY = -3;
    struct Case
    {
        const char* name;
        bool pointerOver;
        bool down;
        std::vector<std::string> draws;
    };
    // The offset gives (100 + 5, 200 - 3) = (105, 197). No down cel is set, so the pressed look
    // takes the over cel one pixel right and down at (106, 198), while the overlay stays at (105,
    // 197).
    const Case cases[] = {
        {"Rest", false, false, {"SHEET 105,197 cel 0,0,80,30"}},
        // The overlay is cut by the normal cel too.
        {"Over", true, false, {"SHEET 105,197 cel 80,0,80,30", "L 105,197 add"}},
        {"PressedWithoutDownCel", true, true, {"SHEET 106,198 cel 80,0,80,30", "L 105,197 add"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        button.mIsOver = c.down;
        button.mIsDown = c.down;
        Run({{'m', c.pointerOver ? 160 : 400, 250}});
        RecordingImage target(800, 600);
        Tavo::Graphics g(&target);
        button.Draw(&g);
        EXPECT_EQ(ImageDraws(target, names), c.draws);
    }
}

// The free width is 80 - 20 = 60: justify 0 takes half of it, 30 + 3 = 33, and 1 takes all, 60 + 3
// = 63. Other values, such as 2 and -1, start at the left edge and leave the offset of 3. The
// height is the centred 19 plus 4.
TEST_F(GameButtonDrawTest, Draw_JustifiesTheLabelAndAddsItsOffset)
{
    struct Case
    {
        int justify;
        int expectedX;
    };
    // Label 20 wide in an 80-wide button, offset (3, 4).
    const Case cases[] = {{0, 33}, {1, 63}, {2, 3}, {-1, 3}};
    button.mTextOffsetX = 3;
    button.mTextOffsetY = 4;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.justify);
        button.mLabelJustify = c.justify;
        Font().calls.clear();
        RecordingImage target(800, 600);
        Tavo::Graphics g(&target);
        button.Draw(&g);
        ASSERT_EQ(Font().calls.size(), 1u);
        EXPECT_EQ(Font().calls[0].x, c.expectedX);
        EXPECT_EQ(Font().calls[0].y, 23);
    }
}

// A button with a label but no font gets its own copy of FONT_TIKO129 while drawing. An empty
// label needs none, and while the global is null mFont stays null and Draw goes on without a
// label.
TEST_F(GameButtonDrawTest, Draw_CopiesTheBodyFontForALabelOnFirstUse)
{
    TestFont body(6, 9, 12);
    FONT_TIKO129 = &body;
    struct Case
    {
        const char* name;
        const char* label;
        bool bodyFontLoaded;
        bool expectFont;
    };
    const Case cases[] = {
        {"Label", "Go", true, true},
        {"EmptyLabel", "", true, false},
        {"FontNotLoaded", "Go", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FONT_TIKO129 = c.bodyFontLoaded ? &body : nullptr;
        // Dropping the font from the case before makes each draw a first use again.
        button.mFont.reset();
        button.mLabel = c.label;
        RecordingImage target(800, 600);
        Tavo::Graphics g(&target);
        button.Draw(&g);
        // An assert rather than an expect, because the lines below read through mFont.
        ASSERT_EQ(button.mFont != nullptr, c.expectFont);
        if (c.expectFont)
        {
            EXPECT_NE(button.mFont.get(), &body);
            EXPECT_EQ(static_cast<TestFont*>(button.mFont.get())->advance, 6);
            // Centred with the copy: (80 - 12) / 2.
            EXPECT_EQ(Font().calls.at(0).x, 34);
        }
        // The shared font records no draw: the label is either drawn with the copy or not at all.
        EXPECT_TRUE(body.calls.empty());
    }
}

TEST_F(GameButtonDrawTest, Draw_HiddenDrawsNothing)
{
    button.mHidden = true;
    button.mDrawStoneButton = false;
    RecordingImage target(800, 600);
    Tavo::Graphics g(&target);
    button.Draw(&g);
    // Being hidden has to win over the stone look as well; the target is not cleared in between,
    // so one check at the end covers both draws.
    button.mDrawStoneButton = true;
    button.Draw(&g);
    EXPECT_TRUE(target.calls.empty());
    EXPECT_TRUE(Font().calls.empty());
}

struct StoneCase
{
    const char* name;
    bool pointerOver;
    bool down;
    bool inverted;
    std::vector<std::string> draws;
    // True when the label is expected in the bright font, which follows the pointer and not the
    // press.
    bool bright;
    int labelX;
    int labelY;
};

// The stone look at (100, 200), 66 wide: caps 12 and 14, two middles of 20.
TEST_F(GameButtonTest, Draw_StoneLookMovesThePressedLookDownAndRight)
{
    ButtonTest::StonePieces pieces;
    TestFont plain(10, 12, 16);
    // Narrower than the plain font, so "Okay" is 28 wide here and 40 there. The expected label x
    // is 114 with both, so the text does not jump when the pointer brings in the bright font.
    TestFont bright(7, 12, 16);
    FONT_DERADAVOZIRIDIZ18GREENINSET = &plain;
    FONT_DERADAVOZIRIDIZ18BRIGHTGREENINSET = &bright;
    button.mDrawStoneButton = true;
    // Exactly 12 + 20 + 20 + 14, so the pieces meet without a gap or a cut: the middles start at
    // 112 and 132 and the right cap at 152.
    button.mWidth = 66;
    button.mHeight = 33;
    button.mLabel = "Okay";
    const StoneCase cases[] = {
        {"Rest", false, false, false, {"LEFT 100,200", "MIDDLE 112,200", "MIDDLE 132,200", "RIGHT 152,200"}, false, 114, 217},
        {"Over", true, false, false, {"LEFT 100,200", "MIDDLE 112,200", "MIDDLE 132,200", "RIGHT 152,200"}, true, 114, 217},
        {"Pressed", true, true, false,
         {"DOWN_LEFT 101,201", "DOWN_MIDDLE 113,201", "DOWN_MIDDLE 133,201", "DOWN_RIGHT 153,201"}, true, 115, 218},
        {"InvertedAtRest", false, false, true,
         {"DOWN_LEFT 101,201", "DOWN_MIDDLE 113,201", "DOWN_MIDDLE 133,201", "DOWN_RIGHT 153,201"}, false, 115, 218},
        {"InvertedPressed", true, true, true, {"LEFT 100,200", "MIDDLE 112,200", "MIDDLE 132,200", "RIGHT 152,200"}, true, 114, 217},
    };
    for (const StoneCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        button.mIsOver = c.down;
        button.mIsDown = c.down;
        button.mInverted = c.inverted;
        plain.calls.clear();
        bright.calls.clear();
        Run({{'m', c.pointerOver ? 160 : 400, 250}});
        RecordingImage target(800, 600);
        Tavo::Graphics g(&target);
        button.Draw(&g);
        EXPECT_EQ(ImageDraws(target, pieces.names), c.draws);
        const TestFont& used = c.bright ? bright : plain;
        ASSERT_EQ(used.calls.size(), 1u);
        // The other font must stay unused, or the label would be drawn twice.
        EXPECT_EQ((c.bright ? plain : bright).calls.size(), 0u);
        EXPECT_EQ(used.calls[0].x, c.labelX);
        EXPECT_EQ(used.calls[0].y, c.labelY);
        // The label is white although entries 0 and 1 of mColors are black here: in this look the
        // font marks the hover, not the colour.
        EXPECT_EQ(used.calls[0].color, Tavo::kColorWhite);
    }
}

TEST(GameButtonOwnership, ResetAndDeleteReplaceTheHeldButton)
{
    std::unique_ptr<GameButton> held = std::make_unique<GameButton>(1);
    ResetGameButton(held, std::make_unique<GameButton>(2));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->mId, 2);
    DeleteGameButton(held);
    EXPECT_EQ(held, nullptr);
    // A second delete finds the pointer already null and has to leave it so.
    DeleteGameButton(held);
    EXPECT_EQ(held, nullptr);
}

} // namespace
