/*
 * Checks the frame that the game's dialogs share: its size, buttons, keys, drawing and the
 * animation widget it carries. The fixture supplies piece images of known size and an application
 * that records answers instead of acting on them, so the expected numbers can be worked out by
 * hand. Construction translates the texts, makes the buttons and sizes the frame; a test that
 * later changes something affecting the size calls CalcSize again. An answer reaches the
 * application as 2000 or 3000 plus the dialog id. A killed dialog leaves its manager at once but
 * is deleted when the delete list is processed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/core/reanimation.h"
#include "framework/graphics/graphics.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/screens/yarv_dialog.h"
#include "tests/game/screens/dialog_images.h"
#include "tests/support/recording_image.h"

namespace
{

constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;
// Letter keys have the codes of the capital letters: 'N' is 78, 'Y' is 89 and 'A' is 65.
constexpr int kKeyN = 78;
constexpr int kKeyY = 89;
constexpr int kKeyA = 65;

// The application with its answers to dialog buttons and its samples recorded.
class DialogTestApp : public YarvApp
{
public:
    // Neither override calls the base class, so an answer has no further effect and a test can
    // send several to the same dialog.
    void ButtonDepress(int buttonId) override { codes.push_back(buttonId); }
    void PlaySample(int soundId) override { samples.push_back(soundId); }

    std::vector<int> codes;
    std::vector<int> samples;
};

class YarvDialogTest : public testing::Test
{
protected:
    YarvDialogTest()
    {
        app.widgetManager->width = 800;
        app.widgetManager->height = 600;
    }

    // The caller owns the result. A test that gives it to the application must release it first,
    // or it would be deleted twice.
    std::unique_ptr<YarvDialog> Make(int mode, const std::string& header = "HEADER", const std::string& lines = "",
                                     const std::string& footer = "", int dialogId = 48)
    {
        return std::make_unique<YarvDialog>(&app.mDialogHost, dialogId, true, header, lines, footer, mode);
    }

    // Declared before the application, so the images exist before it is built and are destroyed
    // after it.
    TestSupport::DialogImages pieces;
    DialogTestApp app;
};

// Widths are 90 for the two corners plus 30 for each middle column; heights are 45 + 44 + 46 = 135
// plus 20 for each row. Eight header letters of 10 pixels and insets of 82 need 162, which rounds
// up to 90 + 3 * 30 = 180. Extra room of 100 needs 182 and ends at 210.
TEST_F(YarvDialogTest, CalcSize_GrowsInWholeMiddleTilesAndWholeRows)
{
    struct Case
    {
        const char* name;
        const char* header;
        const char* lines;
        bool tallBottom;
        // The extra room is added to what the contents need before the rounding, so it can yield
        // more pixels than were asked for.
        int extraWidth;
        int extraHeight;
        int width;
        int height;
    };
    const Case cases[] = {
        // Insets 36 + 46 and 35 + 36; the smallest frame is 40 + 30 + 50 wide, 44 + 45 + 46 high.
        {"empty is the smallest frame in width, one row more in height", "", "", false, 0, 0, 120, 155},
        {"extra room rounds up to tiles", "", "", false, 100, 50, 210, 195},
        {"header widens by whole middle tiles", "ABCDEFGH", "", false, 0, 0, 180, 175},
        {"a body adds one middle tile", "ABCDEFGH", "one two\nthree", false, 0, 0, 210, 235},
        {"a body is wrapped at the widened width", "", "aaaa bbbb cccc", false, 0, 0, 150, 215},
        {"tall bottom raises the smallest height", "", "", true, 0, 0, 120, 159},
        {"tall bottom rounds from its own base", "ABCDEFGH", "", true, 0, 0, 180, 179},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto dialog = Make(Tavo::BUTTONS_NONE, c.header, c.lines);
        // A position other than zero shows that sizing leaves the dialog where it is.
        dialog->Move(7, 9);
        // The constructor has already sized the dialog with the plain bottom, so the flag takes
        // effect with the next CalcSize. The taller pieces add 4 pixels: 155 becomes 159, and 175
        // becomes 179.
        dialog->mTallBottom = c.tallBottom;
        dialog->CalcSize(c.extraWidth, c.extraHeight);
        EXPECT_EQ(dialog->width, c.width);
        EXPECT_EQ(dialog->height, c.height);
        EXPECT_EQ(dialog->x, 7);
        EXPECT_EQ(dialog->y, 9);
    }
}

// The tile sizes serve as divisors and steps, so a piece of size zero has to be left out of the
// rounding and the tiling. The width is then the bare need, 36 + 46 + 80 = 162, where whole tiles
// would have made it larger.
TEST_F(YarvDialogTest, CalcSize_PiecesWithoutSizeGiveNoTilesAndNoRounding)
{
    // Set before the dialog is made, because the constructor already measures the pieces.
    pieces.Set(IMAGE_DIALOG_TOPMIDDLE, 0, 0);
    pieces.Set(IMAGE_DIALOG_CENTERLEFT, 0, 0);
    auto dialog = Make(Tavo::BUTTONS_YES_NO, "ABCDEFGH", "x");
    EXPECT_EQ(dialog->width, 162);
    EXPECT_EQ(dialog->height, 215);

    TestSupport::RecordingImage target(800, 600);
    Tavo::Graphics onTarget(&target);
    dialog->Draw(&onTarget);
    int corners = 0;
    for (const auto& call : target.calls)
        if (call.source == IMAGE_DIALOG_TOPLEFT || call.source == IMAGE_DIALOG_BOTTOMRIGHT)
            ++corners;
    // Reaching this line shows that drawing ended, and the two opposite corners were each drawn
    // once.
    EXPECT_EQ(corners, 2);
}

// The yes button also serves as the ok button and as the single footer button, so the ids stay the
// same while the labels change. The footer mode takes its label from the footer text; a mode
// without buttons, or an unknown one, leaves both pointers null.
TEST_F(YarvDialogTest, ButtonsFollowTheModeWithLabelsFromKeysOrDefaults)
{
    struct Case
    {
        const char* name;
        int mode;
        bool withKeys;
        const char* yes;
        const char* no;
    };
    const Case cases[] = {
        {"none", Tavo::BUTTONS_NONE, false, nullptr, nullptr},
        {"yes and no", Tavo::BUTTONS_YES_NO, false, "Yes", "No"},
        {"ok and cancel", Tavo::BUTTONS_OK_CANCEL, false, "Ok", "Cancel"},
        {"footer", Tavo::BUTTONS_FOOTER, false, "Go on", nullptr},
        {"unknown mode", 7, false, nullptr, nullptr},
        {"yes and no from keys", Tavo::BUTTONS_YES_NO, true, "Aye", "Nay"},
        {"ok and cancel from keys", Tavo::BUTTONS_OK_CANCEL, true, "Fine", "Back"},
        {"footer from a key", Tavo::BUTTONS_FOOTER, true, "Onward", nullptr},
    };
    bool keysSet = false;
    // The cases without keys come first: the keys stay set once they are.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The strings go in once, before the first case that needs them. Setting them earlier
        // would replace the default labels that the first five cases expect.
        if (c.withKeys && !keysSet)
        {
            // An entry may itself be a key, which the button translates once more.
            app.SetString("BUTTON_YES", "Aye");
            app.SetString("BUTTON_NO", "[NAY]");
            app.SetString("NAY", "Nay");
            app.SetString("BUTTON_OK", "Fine");
            app.SetString("BUTTON_CANCEL", "Back");
            app.SetString("GO", "Onward");
            keysSet = true;
        }
        YarvDialog dialog(&app.mDialogHost, 48, true, "H", "", c.withKeys ? "[GO]" : "Go on", c.mode);
        // A null label in the table stands for a button that must not exist. The assertion stops
        // the test before a missing button is dereferenced.
        ASSERT_EQ(dialog.mYesButton != nullptr, c.yes != nullptr);
        ASSERT_EQ(dialog.mNoButton != nullptr, c.no != nullptr);
        if (c.yes)
        {
            EXPECT_EQ(dialog.mYesButton->label, c.yes);
            EXPECT_EQ(dialog.mYesButton->id, Tavo::DIALOGBUTTON_YES);
        }
        if (c.no)
        {
            EXPECT_EQ(dialog.mNoButton->label, c.no);
            EXPECT_EQ(dialog.mNoButton->id, Tavo::DIALOGBUTTON_NO);
        }
        // The base dialog makes none of its own.
        EXPECT_EQ(dialog.yesButton, nullptr);
        EXPECT_EQ(dialog.noButton, nullptr);
    }
}

TEST_F(YarvDialogTest, ConstructorTranslatesTextsAndSetsTheGameLook)
{
    // The entries must be there before the dialog is made, since the texts are translated in the
    // constructor.
    app.SetString("TITLE", "The Title");
    app.SetString("BODY", "The body");
    auto dialog = Make(Tavo::BUTTONS_NONE, "[TITLE]", "[BODY]");
    EXPECT_EQ(dialog->header, "The Title");
    EXPECT_EQ(dialog->lines, "The body");
    const Tavo::Color gold{224, 187, 98, 255};
    EXPECT_EQ(dialog->colors[Tavo::DIALOGCOLOR_HEADER], gold);
    EXPECT_EQ(dialog->colors[Tavo::DIALOGCOLOR_LINES], gold);
    EXPECT_EQ(dialog->contentInsets.left, 36);
    EXPECT_EQ(dialog->contentInsets.top, 35);
    EXPECT_EQ(dialog->contentInsets.right, 46);
    EXPECT_EQ(dialog->contentInsets.bottom, 36);
    ASSERT_NE(dialog->headerFont, nullptr);
    // The header font is 10 pixels a letter and the body font 6; the expected sizes in the other
    // tests rest on these widths.
    EXPECT_EQ(dialog->headerFont->StringWidth("AB"), 20);
    ASSERT_NE(dialog->linesFont, nullptr);
    EXPECT_EQ(dialog->linesFont->StringWidth("AB"), 12);
    // Copies: the dialog's fonts are its own.
    EXPECT_NE(dialog->headerFont.get(), &pieces.headerFont);
    ASSERT_NE(dialog->mReanimationWidget, nullptr);
    EXPECT_EQ(dialog->mReanimationWidget->mOwnerDialog, dialog.get());
    // The value -1 means that no delay is running, so the buttons work from the start.
    EXPECT_EQ(dialog->mButtonDelay, -1);
}

// Button widths are two caps, 26 together, plus whole middle pieces of 10. At 180 wide each button
// gets two pieces, 26 + 20 = 46. The pair runs from 31 to 137, which leaves 106 - 92 = 14 pixels
// between them. The top edge is 175 - 36 - 30 + 2 = 111.
TEST_F(YarvDialogTest, ButtonsAreLaidOutAlongTheBottomEdge)
{
    // 180 by 175: inner width 98, caps 26, middle pieces 10, buttons 30 high.
    auto both = Make(Tavo::BUTTONS_YES_NO, "ABCDEFGH");
    ASSERT_EQ(both->width, 180);
    ASSERT_EQ(both->height, 175);
    EXPECT_EQ(both->mYesButton->GetRect(), (Tavo::Rect{31, 111, 46, 30}));
    EXPECT_EQ(both->mNoButton->GetRect(), (Tavo::Rect{91, 111, 46, 30}));

    // Alone, inner width 126: caps and 10 middle pieces, centred in the 8 pixels more.
    auto alone = Make(Tavo::BUTTONS_FOOTER, "H", "", "OK");
    // Resizing by hand gives an inner width of 208 - 36 - 46 = 126 and lays the button out again
    // without a call to CalcSize.
    alone->Resize(0, 0, 208, 175);
    EXPECT_EQ(alone->mYesButton->GetRect(), (Tavo::Rect{35, 111, 126, 30}));

    both->mTallBottom = true;
    both->CalcSize(0, 0);
    // With the tall bottom the buttons sit 7 pixels below the inset line instead of 2.
    EXPECT_EQ(both->mYesButton->y, both->height - 36 - 30 + 7);
}

// Enter, space and Y mean yes; escape and N mean no where there is a no button. With a single
// button escape gives its answer too, while N does nothing. Without buttons enter still answers
// yes and escape is ignored. The almanac's id switches these keys off whatever the mode.
TEST_F(YarvDialogTest, KeysAnswerByModeAndTheAlmanacIgnoresThem)
{
    const int yes = 2000 + 48;
    const int no = 3000 + 48;
    struct Case
    {
        const char* name;
        int mode;
        int dialogId;
        int key;
        int expectedCode; // 0: no answer
    };
    const Case cases[] = {
        {"enter without buttons", Tavo::BUTTONS_NONE, 48, kKeyEnter, yes},
        {"escape without buttons", Tavo::BUTTONS_NONE, 48, kKeyEscape, 0},
        {"n without buttons", Tavo::BUTTONS_NONE, 48, kKeyN, 0},
        {"space in yes and no", Tavo::BUTTONS_YES_NO, 48, kKeySpace, yes},
        {"y in yes and no", Tavo::BUTTONS_YES_NO, 48, kKeyY, yes},
        {"escape in yes and no", Tavo::BUTTONS_YES_NO, 48, kKeyEscape, no},
        {"n in ok and cancel", Tavo::BUTTONS_OK_CANCEL, 48, kKeyN, no},
        {"enter in ok and cancel", Tavo::BUTTONS_OK_CANCEL, 48, kKeyEnter, yes},
        {"escape with one button", Tavo::BUTTONS_FOOTER, 48, kKeyEscape, yes},
        {"n with one button", Tavo::BUTTONS_FOOTER, 48, kKeyN, 0},
        {"other key", Tavo::BUTTONS_YES_NO, 48, kKeyA, 0},
        {"almanac ignores enter", Tavo::BUTTONS_YES_NO, DIALOG_ALMANAC, kKeyEnter, 0},
        {"almanac ignores escape", Tavo::BUTTONS_YES_NO, DIALOG_ALMANAC, kKeyEscape, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.codes.clear();
        auto dialog = Make(c.mode, "H", "", "OK", c.dialogId);
        dialog->KeyDown(c.key);
        // An ignored key must leave the result untouched as well as send no code, since a caller
        // could read either.
        if (c.expectedCode == 0)
        {
            EXPECT_TRUE(app.codes.empty());
            EXPECT_EQ(dialog->result, Tavo::Dialog::kNoResult);
        }
        else
        {
            EXPECT_EQ(app.codes, std::vector<int>{c.expectedCode});
            EXPECT_EQ(dialog->result, c.expectedCode == yes ? 1000 : 1001);
        }
    }
}

// A delay of 30 refuses clicks through thirty updates and lifts on the thirty-first. The keyboard
// does not pass through the disabled buttons, so it can answer during the wait.
TEST_F(YarvDialogTest, ButtonDelayRefusesClicksButNotKeys)
{
    auto dialog = Make(Tavo::BUTTONS_YES_NO);
    dialog->DisableButtonsFor(30);
    EXPECT_TRUE(dialog->mYesButton->disabled);
    EXPECT_TRUE(dialog->mNoButton->disabled);
    for (int update = 1; update <= 30; ++update)
    {
        dialog->Update();
        // Called directly, without the mouse, so the refusal has to come from the dialog itself
        // and not merely from the disabled button.
        dialog->ButtonDepress(Tavo::DIALOGBUTTON_NO);
    }
    EXPECT_TRUE(app.codes.empty());
    EXPECT_EQ(dialog->result, Tavo::Dialog::kNoResult);
    EXPECT_TRUE(dialog->mYesButton->disabled);

    // The delay is still in force here, yet the answer goes out as 2000 + 48.
    dialog->KeyDown(kKeyEnter);
    EXPECT_EQ(app.codes, std::vector<int>{2048});

    dialog->Update();
    EXPECT_FALSE(dialog->mYesButton->disabled);
    EXPECT_FALSE(dialog->mNoButton->disabled);
    dialog->ButtonDepress(Tavo::DIALOGBUTTON_NO);
    EXPECT_EQ(app.codes, (std::vector<int>{2048, 3048}));
    // A later answer replaces the earlier one: the key had set yes, and the click now sets no.
    EXPECT_EQ(dialog->result, Tavo::DIALOGBUTTON_NO);
}

TEST_F(YarvDialogTest, OnlyTheTwoButtonIdsAnswerAndAPressPlaysTheGraveSound)
{
    // Two different values, so the recorded samples tell the sound of a button press from the
    // dialog's own sound.
    SOUND_GRAVEBUTTON = 62;
    SOUND_BUTTONCLICK = 6;
    auto dialog = Make(Tavo::BUTTONS_YES_NO);
    // Pressing down plays the sound and sends nothing; the answer goes out on release, in
    // ButtonDepress.
    dialog->ButtonPress(Tavo::DIALOGBUTTON_YES);
    EXPECT_EQ(app.samples, std::vector<int>{62});
    EXPECT_TRUE(app.codes.empty());
    // Ids other than the two answers are dropped: 0 is a plain button id and 1002 lies just past
    // yes at 1000 and no at 1001.
    dialog->ButtonDepress(0);
    dialog->ButtonDepress(1002);
    EXPECT_TRUE(app.codes.empty());
    dialog->ButtonDepress(Tavo::DIALOGBUTTON_YES);
    EXPECT_EQ(app.codes, std::vector<int>{2048});
    dialog->PlayDialogSound();
    EXPECT_EQ(app.samples, (std::vector<int>{62, 6}));
}

// The frame starts 45 pixels down, leaving room for the header plate. Across, 40 + 4 * 30 + 50 =
// 210; down, 45 + 44 + 5 * 20 + 46 = 235. Each piece must begin where the one before it ends, so a
// wrong step shows up as a gap or an overlap in the positions.
TEST_F(YarvDialogTest, DrawTilesTheFrameAndPlacesTheTexts)
{
    // 210 by 235: four middle columns, five centre rows.
    auto dialog = Make(Tavo::BUTTONS_NONE, "ABCDEFGH", "one two\nthree");
    ASSERT_EQ(dialog->width, 210);
    ASSERT_EQ(dialog->height, 235);
    auto* headerFont = static_cast<TestSupport::TestFont*>(dialog->headerFont.get());
    auto* linesFont = static_cast<TestSupport::TestFont*>(dialog->linesFont.get());
    // Measuring writes without a destination; only the drawing counts here.
    headerFont->calls.clear();
    linesFont->calls.clear();
    TestSupport::RecordingImage target(800, 600);
    Tavo::Graphics g(&target);
    dialog->Draw(&g);

    // Lists the top left corners at which one piece was drawn, in drawing order, so the
    // comparisons below check the order as well.
    auto positions = [&](Tavo::Image* piece) {
        std::vector<std::pair<int, int>> at;
        for (const auto& call : target.calls)
            if (call.source == piece)
                at.emplace_back(call.rect.x, call.rect.y);
        return at;
    };
    using Spots = std::vector<std::pair<int, int>>;
    EXPECT_EQ(positions(IMAGE_DIALOG_TOPLEFT), (Spots{{0, 45}}));
    EXPECT_EQ(positions(IMAGE_DIALOG_TOPMIDDLE), (Spots{{40, 45}, {70, 45}, {100, 45}, {130, 45}}));
    EXPECT_EQ(positions(IMAGE_DIALOG_TOPRIGHT), (Spots{{160, 45}}));
    EXPECT_EQ(positions(IMAGE_DIALOG_CENTERLEFT), (Spots{{0, 89}, {0, 109}, {0, 129}, {0, 149}, {0, 169}}));
    // Four columns in each of five rows.
    EXPECT_EQ(positions(IMAGE_DIALOG_CENTERMIDDLE).size(), 20u);
    EXPECT_EQ(positions(IMAGE_DIALOG_BOTTOMLEFT), (Spots{{0, 189}}));
    EXPECT_EQ(positions(IMAGE_DIALOG_BOTTOMRIGHT), (Spots{{160, 189}}));
    EXPECT_TRUE(positions(IMAGE_DIALOG_BIGBOTTOMLEFT).empty());
    EXPECT_EQ(positions(IMAGE_DIALOG_HEADER), (Spots{{20, 0}}));

    ASSERT_EQ(headerFont->calls.size(), 1u);
    // Baseline 35 + 45 - 3 + 20; centred in 210.
    EXPECT_EQ(headerFont->calls[0].x, 65);
    EXPECT_EQ(headerFont->calls[0].y, 97);
    EXPECT_EQ(headerFont->calls[0].color, (Tavo::Color{224, 187, 98, 255}));

    // Centring measures the body first, through the same font.
    ASSERT_EQ(linesFont->calls.size(), 4u);
    // Drops the two measuring calls, one for each line of text, so that index 0 is the first line
    // really drawn.
    linesFont->calls.erase(linesFont->calls.begin(), linesFont->calls.begin() + 2);
    // Body top 97 + 10 - 20 + 26 = 113; centring moves it by (235 - 36 - 24 - 113 - 55 - 26) / 2,
    // truncated toward zero: 9 up. The first baseline is the font's ascent below the top.
    EXPECT_EQ(linesFont->calls[0].text, "one two");
    EXPECT_EQ(linesFont->calls[0].y, 113 - 9 + 8);
    EXPECT_EQ(linesFont->calls[1].text, "three");
    // The second line lies 14 pixels further down, the line spacing of the body font.
    EXPECT_EQ(linesFont->calls[1].y, 113 - 9 + 8 + 14);
}

// With centring off, the body starts at its top of 113, and the first baseline is the ascent of 8
// below it. No measuring pass is needed either, so one line of text makes a single call.
TEST_F(YarvDialogTest, TallBottomDrawsTheTallPiecesAndUncentredBodyStaysUnderTheHeader)
{
    auto dialog = Make(Tavo::BUTTONS_NONE, "ABCDEFGH", "one");
    dialog->mTallBottom = true;
    dialog->mCenterLines = false;
    dialog->CalcSize(0, 0);
    auto* linesFont = static_cast<TestSupport::TestFont*>(dialog->linesFont.get());
    linesFont->calls.clear();
    TestSupport::RecordingImage target(800, 600);
    Tavo::Graphics g(&target);
    dialog->Draw(&g);
    int tall = 0;
    int plain = 0;
    for (const auto& call : target.calls)
    {
        tall += call.source == IMAGE_DIALOG_BIGBOTTOMMIDDLE;
        plain += call.source == IMAGE_DIALOG_BOTTOMMIDDLE;
    }
    // The corners take 40 + 50 = 90 pixels and the 30 pixel middle pieces fill the rest: a dialog
    // 210 wide has four.
    EXPECT_EQ(tall, (dialog->width - 90) / 30);
    EXPECT_EQ(plain, 0);
    ASSERT_EQ(linesFont->calls.size(), 1u);
    EXPECT_EQ(linesFont->calls[0].y, 113 + 8);
}

// The flag covers the texts as well as the frame, so neither an image nor a header letter is
// drawn.
TEST_F(YarvDialogTest, WithoutTheFrameFlagNothingIsDrawn)
{
    auto dialog = Make(Tavo::BUTTONS_YES_NO, "ABCDEFGH", "body");
    dialog->mDrawFrame = false;
    TestSupport::RecordingImage target(800, 600);
    Tavo::Graphics g(&target);
    dialog->Draw(&g);
    EXPECT_TRUE(target.calls.empty());
    EXPECT_TRUE(static_cast<TestSupport::TestFont*>(dialog->headerFont.get())->calls.empty());
}

// The child widgets are made with the dialog but join it when it enters the manager, and they are
// taken out again when it is killed.
TEST_F(YarvDialogTest, ChildrenJoinTheDialogInTheManagerAndLeaveWithIt)
{
    auto* dialog = Make(Tavo::BUTTONS_YES_NO).release();
    app.AddDialogById(48, dialog);
    // The order counts in this comparison: the animation comes first, ahead of the buttons.
    std::vector<Tavo::Widget*> expected{dialog->mReanimationWidget.get(), dialog->mYesButton.get(),
                                        dialog->mNoButton.get()};
    EXPECT_EQ(std::vector<Tavo::Widget*>(dialog->children.begin(), dialog->children.end()), expected);
    EXPECT_FALSE(dialog->mReanimationWidget->mouseVisible);
    EXPECT_FALSE(dialog->mReanimationWidget->clip);

    app.KillDialogById(48);
    // Reading the dialog after the kill works because deletion waits for the call below.
    EXPECT_TRUE(dialog->children.empty());
    app.ProcessSafeDeleteList();
}

// Two events could each free the animation: the dialog leaving the manager and its later deletion.
// Leaving must free it and clear the pointer, so that the deletion finds nothing left to free.
TEST_F(YarvDialogTest, AnimationIsFreedOnceWhenTheDialogLeavesAndIsDeletedLater)
{
    Tavo::IdPool<Reanimation> pool;
    pool.Init(4, "reanims");
    Reanimation* figure = pool.Alloc();
    // The record needs its pool so that the widget can return it to the right place.
    figure->mPool = &pool;

    auto* dialog = Make(Tavo::BUTTONS_NONE).release();
    dialog->mReanimationWidget->mReanimation = figure;
    dialog->mReanimationWidget->mPosX = 72.5f;
    dialog->mReanimationWidget->mPosY = 42.0f;
    dialog->mReanimationWidget->Resize(0, 0, 10, 10);
    dialog->CalcSize(0, 0);
    // The x of 72.5 is cut to 72, and the y is 42 plus the 45 pixels by which the frame sits lower
    // than the dialog's top.
    EXPECT_EQ(dialog->mReanimationWidget->GetRect(), (Tavo::Rect{72, 87, 10, 10}));

    app.AddDialogById(48, dialog);
    app.KillDialogById(48);
    EXPECT_EQ(pool.LiveCount(), 0u);
    EXPECT_EQ(dialog->mReanimationWidget->mReanimation, nullptr);

    // The freed slot is handed out again; deleting the dialog must leave the new owner's record.
    Reanimation* other = pool.Alloc();
    ASSERT_EQ(other, figure);
    // Has to run before the test ends, while the pool still exists. A second release would drop
    // the live count to zero.
    app.ProcessSafeDeleteList();
    EXPECT_EQ(pool.LiveCount(), 1u);
}

// This dialog was not added to a manager, so nothing is freed on leaving and the destructor has to
// do it. The inner scope ends the dialog while the pool is still there to be counted.
TEST_F(YarvDialogTest, DeletingADialogThatNeverJoinedFreesItsAnimation)
{
    Tavo::IdPool<Reanimation> pool;
    pool.Init(2, "reanims");
    Reanimation* figure = pool.Alloc();
    figure->mPool = &pool;
    {
        auto dialog = Make(Tavo::BUTTONS_YES_NO);
        dialog->mReanimationWidget->mReanimation = figure;
    }
    EXPECT_EQ(pool.LiveCount(), 0u);
}

} // namespace

namespace
{

// Paints real pixels, where the other drawing tests record calls, and so also catches a piece that
// is drawn in place but covered by another.
TEST_F(YarvDialogTest, PaintedDialogShowsFrameHeaderTextAndButtonsInPlace)
{
    auto dialog = Make(Tavo::BUTTONS_YES_NO, "ABCDEFGH", "one two\nthree");
    ASSERT_EQ(dialog->width, 210);
    ASSERT_EQ(dialog->height, 235);
    // Boxes in place of letters give a solid area to sample, so the result does not depend on the
    // shape of a glyph.
    static_cast<TestSupport::TestFont*>(dialog->headerFont.get())->drawBoxes = true;
    auto screen = TestSupport::PatternImage(nullptr, 260, 260, [](int, int) { return 0xFF000000u; });
    Tavo::Graphics g(screen.get());
    dialog->Draw(&g);
    // The dialog's own Draw does not paint its children; here there is no manager to do it, so the
    // test draws each button itself.
    for (Tavo::Widget* button : {static_cast<Tavo::Widget*>(dialog->mYesButton.get()),
                                 static_cast<Tavo::Widget*>(dialog->mNoButton.get())})
    {
        // A copy for each button, so the shift for the first does not carry over to the second.
        Tavo::Graphics onButton(g);
        onButton.translateX += static_cast<float>(button->x);
        onButton.translateY += static_cast<float>(button->y);
        button->Draw(&onButton);
    }

    const uint32_t* bits = screen->GetBits();
    // Rows are 260 pixels long, the width of the image and not of the dialog.
    auto at = [&](int px, int py) { return bits[py * 260 + px]; };
    using Pieces = TestSupport::DialogImages;
    struct Spot
    {
        const char* what;
        int x;
        int y;
        uint32_t color;
    };
    // Each point lies well inside its piece or just outside the frame, which ends at 210 across
    // and 235 down. The buttons start at 235 - 36 - 30 + 2 = 171, so a y of 180 is nine rows into
    // them. The header colour 0xFFE0BB62 is the gold of 224, 187, 98.
    const Spot spots[] = {
        {"above the frame beside the plate", 5, 10, 0xFF000000u},
        {"header plate", 100, 10, Pieces::kHeader},
        {"top row", 5, 50, Pieces::kTop},
        {"top right corner", 205, 50, Pieces::kTop},
        {"centre rows", 100, 150, Pieces::kCentre},
        {"bottom row", 100, 230, Pieces::kBottom},
        {"right of the frame", 215, 100, 0xFF000000u},
        {"below the frame", 100, 240, 0xFF000000u},
        // Baseline 97, ascent 20, the first character's box from x 66.
        {"header text", 70, 90, 0xFFE0BB62u},
        {"yes button", 40, 180, Pieces::kButton},
        {"no button", 160, 180, Pieces::kButton},
        {"between the buttons", 98, 180, Pieces::kCentre},
    };
    for (const Spot& spot : spots)
    {
        SCOPED_TRACE(spot.what);
        // Allows each channel to be off by 2, which leaves room for rounding in the blending.
        EXPECT_TRUE(TestSupport::ChannelsWithin(at(spot.x, spot.y), spot.color, 2))
            << std::hex << at(spot.x, spot.y);
    }
}

} // namespace
