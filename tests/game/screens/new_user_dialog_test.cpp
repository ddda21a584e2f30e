/*
 * Checks the dialog in which a player name is typed, both for a new player and for renaming one.
 * Some tests build it directly to read its settings, while others add it to the application so
 * that keys and text travel through the widget manager to the focused edit field. Typed text is
 * filtered as it arrives, whereas GetCleanName tidies the blanks later, when the name is read. The
 * drawing tests record what is painted and compare the edit box with the field, the prompt and the
 * buttons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/widgets/widget_manager.h"
#include "game/screens/new_user_dialog.h"
#include "game/screens/yarv_edit_widget.h"
#include "tests/game/screens/player_dialog_fixture.h"
#include "tests/support/recording_image.h"

namespace
{

constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
// The accented letter in UTF-8 takes two bytes, so it has to be passed to TextInput as a whole
// string and cannot go through Type, which sends one char at a time.
const std::string kEAcute = "\xC3\xA9";

class NewUserDialogTest : public PlayerDialogFixture
{
protected:
    // Opens the dialog as the application would and gives back the field.
    NewUserDialog* Open(bool rename)
    {
        auto* dialog = new NewUserDialog(&app.mDialogHost, rename);
        // Adding the dialog under its own id lets the tests close it with KillDialogById; no test
        // deletes it directly.
        app.AddDialogById(dialog->id, dialog);
        return dialog;
    }

    void Type(const std::string& text)
    {
        for (char c : text)
            app.widgetManager->KeyChar(c);
    }
};

TEST_F(NewUserDialogTest, MadeAsNewOrRenameDialogWithTheTextsDefaults)
{
    // The two forms differ in id and header and share the prompt and the field's settings. The ids
    // matter beyond this test, because the button numbers are built from them.
    struct Case
    {
        bool rename;
        int id;
        const char* header;
    };
    for (const Case& c : {Case{false, 30, "NEW USER"}, Case{true, 32, "RENAME USER"}})
    {
        SCOPED_TRACE(c.id);
        NewUserDialog dialog(&app.mDialogHost, c.rename);
        EXPECT_EQ(dialog.id, c.id);
        EXPECT_TRUE(dialog.modal);
        EXPECT_EQ(dialog.header, c.header);
        EXPECT_EQ(dialog.lines, "Please enter your name:");
        YarvEditWidget& field = *dialog.mEditWidget;
        EXPECT_EQ(field.id, 0);
        EXPECT_EQ(field.listener, &dialog);
        EXPECT_EQ(field.mOwner, &dialog);
        // Two limits work side by side: at most 12 characters, and at most 220 pixels in the one
        // font used for the width check.
        EXPECT_EQ(field.maxChars, 12);
        EXPECT_EQ(field.blinkDelay, 14);
        ASSERT_EQ(field.widthCheckFonts.size(), 1u);
        EXPECT_EQ(field.widthCheckFonts[0].maxPixels, 220);
        EXPECT_EQ(field.colors[Tavo::EDITCOLOR_TEXT], (Tavo::Color{240, 240, 255, 255}));
        EXPECT_EQ(field.colors[Tavo::EDITCOLOR_HILITE_TEXT], (Tavo::Color{0, 0, 0, 255}));
    }
}

TEST_F(NewUserDialogTest, TextTableEntriesReplaceTheDefaults)
{
    app.SetString("NEW_USER", "Who is new?");
    app.SetString("PLEASE_ENTER_NAME", "Your name:");
    NewUserDialog dialog(&app.mDialogHost, false);
    EXPECT_EQ(dialog.header, "Who is new?");
    EXPECT_EQ(dialog.lines, "Your name:");
}

TEST_F(NewUserDialogTest, TypingInTheFieldIsFilteredCapitalisedAndLimited)
{
    struct Case
    {
        const char* name;
        int advance;
        std::vector<std::string> inputs;
        std::string expected;
    };
    // A letter is capitalised at the start and after a blank, but not after a refused character:
    // "a.b-c!" becomes "Abc". With 20 pixels per character the width limit comes first, since 11
    // letters take exactly 220 and a twelfth would need 240.
    const Case cases[] = {
        {"first letter capitalised", 10, {"bob"}, "Bob"},
        {"accent refused, next letter capitalised", 10, {kEAcute, "mile"}, "Mile"},
        {"digits and blanks accepted", 10, {"1 a2"}, "1 A2"},
        {"punctuation refused", 10, {"a.b-c!"}, "Abc"},
        {"thirteenth character refused", 10, {"abcdefghijklm"}, "Abcdefghijkl"},
        {"wider than 220 pixels refused", 20, {"abcdefghijkl"}, "Abcdefghijk"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        nameFont.advance = c.advance;
        NewUserDialog* dialog = Open(false);
        // Text goes to whichever widget has the focus, so without this the inputs below would not
        // reach the field.
        ASSERT_EQ(app.widgetManager->focusWidget, dialog->mEditWidget.get());
        for (const std::string& input : c.inputs)
            app.widgetManager->TextInput(input);
        EXPECT_EQ(dialog->mEditWidget->text, c.expected);
        app.KillDialogById(dialog->id);
    }
}

TEST_F(NewUserDialogTest, EnterActsAsOkAndEscapeAsCancel)
{
    struct Case
    {
        bool rename;
        int key;
        int button;
    };
    // The button number is 2000 plus the dialog's id for OK and 3000 plus the id for cancel.
    const Case cases[] = {{false, kKeyEnter, 2030}, {false, kKeyEscape, 3030},
                          {true, kKeyEnter, 2032}, {true, kKeyEscape, 3032}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        app.presses.clear();
        NewUserDialog* dialog = Open(c.rename);
        Type("bob");
        app.widgetManager->KeyDown(c.key);
        app.widgetManager->KeyUp(c.key);
        // Key down and key up together must give one press, not two. The text stays "Bob", so
        // neither key is taken as input to the field.
        EXPECT_EQ(app.presses, std::vector<int>{c.button});
        EXPECT_EQ(dialog->mEditWidget->text, "Bob");
        app.KillDialogById(dialog->id);
    }
}

TEST_F(NewUserDialogTest, GetCleanNameJoinsWordsWithOneBlank)
{
    struct Case
    {
        std::string typed;
        std::string clean;
    };
    // Blanks at both ends are dropped and runs between words shrink to one; a name of blanks alone
    // becomes empty. Only the space character counts, so a tab stays where it is.
    const Case cases[] = {
        {"Bob", "Bob"},
        {"  Bob  Smith   ", "Bob Smith"},
        {"   ", ""},
        {"", ""},
        {" a b ", "a b"},
        {"a\tb", "a\tb"},
        {"Anna  ", "Anna"},
    };
    NewUserDialog dialog(&app.mDialogHost, false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE("'" + c.typed + "'");
        // The text is set directly, which bypasses the filter for typed characters and keeps the
        // small letters of " a b ".
        dialog.mEditWidget->text = c.typed;
        EXPECT_EQ(dialog.GetCleanName(), c.clean);
    }
}

TEST_F(NewUserDialogTest, FieldSitsAboveTheButtonsAndLeavesWithTheDialog)
{
    NewUserDialog* dialog = Open(false);
    const YarvEditWidget& field = *dialog->mEditWidget;
    EXPECT_EQ(field.x, dialog->backgroundInsets.left + 12);
    // The 4 pixels are the part of the drawn edit box that reaches below the field, so the box and
    // not just the field must end above the buttons.
    EXPECT_LE(field.y + field.height + 4, dialog->mYesButton->y);
    EXPECT_EQ(field.width, dialog->width - dialog->backgroundInsets.left - dialog->backgroundInsets.right - 24);
    EXPECT_EQ(field.height, 28);
    EXPECT_EQ(field.parent, dialog);

    app.KillDialogById(30);
    // The field is looked at after the kill, so the dialog object has to outlive that call; only
    // its link to the parent is gone.
    EXPECT_EQ(field.parent, nullptr);
}

// The prompt as drawn (the lines font's glyph boxes) and the edit box as drawn: the box lies below
// the prompt and above the buttons. With frame rows tall enough the field keeps its place 155 pixels
// above the bottom edge; in a shorter dialog that place would be over the prompt, so the box starts
// just below it.
TEST_F(NewUserDialogTest, PromptShowsAboveTheEditBox)
{
    struct Case
    {
        const char* name;
        bool rename;
        int rowHeight;
        bool fixedOffset;
    };
    const Case cases[] = {
        {"new player, short rows", false, 20, false},
        {"rename, short rows", true, 20, false},
        {"new player, 32-pixel rows", false, 32, false},
        {"new player, rows taller than the prompt needs", false, 230, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The height of the frame's middle rows decides how tall the dialog becomes, and has to be
        // set before the dialog is opened.
        pieces.Set(IMAGE_DIALOG_CENTERLEFT, 40, c.rowHeight, TestSupport::DialogImages::kCentre);
        NewUserDialog* dialog = Open(c.rename);
        const YarvEditWidget& field = *dialog->mEditWidget;
        TestSupport::RecordingImage target(800, 600);
        Tavo::Graphics onTarget(&target);
        auto* linesFont = static_cast<TestSupport::TestFont*>(dialog->linesFont.get());
        dialog->Draw(&onTarget);

        // Measuring writes through the same font without a destination; the prompt is one line,
        // and the last write is the drawn one.
        ASSERT_FALSE(linesFont->calls.empty());
        const TestSupport::TestFont::DrawCall& prompt = linesFont->calls.back();
        EXPECT_EQ(prompt.text, "Please enter your name:");
        // Text is drawn at its baseline, so the top of the line lies one ascent higher.
        const int promptTop = prompt.y - linesFont->GetAscent();
        const int promptBottom = promptTop + linesFont->GetHeight();

        // The start values are inverted on purpose: if no piece of the box is drawn, the top stays
        // greater than the bottom and the assertion after the loop fails.
        int boxTop = 10000, boxBottom = -10000;
        for (const auto& call : target.calls)
        {
            if (call.source != IMAGE_EDITBOX)
                continue;
            boxTop = std::min(boxTop, call.rect.y);
            boxBottom = std::max(boxBottom, call.rect.y + call.rect.height);
        }
        ASSERT_LT(boxTop, boxBottom);
        EXPECT_GT(promptTop, 0);
        EXPECT_LE(promptBottom, boxTop);
        EXPECT_LE(boxBottom, dialog->mYesButton->y);
        // In the short dialogs the box starts 6 pixels below the prompt. As the box begins 4
        // pixels above the field, the field itself then sits 10 pixels below the prompt.
        if (c.fixedOffset)
            EXPECT_EQ(field.y, dialog->height - 155);
        else
            EXPECT_EQ(boxTop, promptBottom + 6);
        app.KillDialogById(dialog->id);
    }
}

TEST_F(NewUserDialogTest, DrawsTheEditBoxAroundTheField)
{
    NewUserDialog* dialog = Open(false);
    const YarvEditWidget& field = *dialog->mEditWidget;
    TestSupport::RecordingImage target(800, 600);
    Tavo::Graphics onTarget(&target);
    dialog->Draw(&onTarget);

    int left = 10000, top = 10000, right = -10000, bottom = -10000;
    // The box is painted in pieces, so its outline is the union of their rectangles. Drawing
    // straight onto an unshifted target keeps them in the dialog's own coordinates, the same ones
    // the field's position uses.
    for (const auto& call : target.calls)
    {
        if (call.source != IMAGE_EDITBOX)
            continue;
        left = std::min(left, call.rect.x);
        top = std::min(top, call.rect.y);
        right = std::max(right, call.rect.x + call.rect.width);
        bottom = std::max(bottom, call.rect.y + call.rect.height);
    }
    // The box extends 8 pixels past the field at each side and 4 above and below, so a 28 pixel
    // field gets a box 36 pixels high.
    EXPECT_EQ(left, field.x - 8);
    EXPECT_EQ(top, field.y - 4);
    EXPECT_EQ(right, field.x + field.width + 8);
    EXPECT_EQ(bottom, field.y + field.height + 4);
}

TEST_F(NewUserDialogTest, ShowNewUserDialogReplacesTheOpenOneCentred)
{
    for (bool rename : {false, true})
    {
        SCOPED_TRACE(rename);
        NewUserDialog* first = ShowNewUserDialog(&app.mDialogHost, rename);
        NewUserDialog* second = ShowNewUserDialog(&app.mDialogHost, rename);
        EXPECT_NE(first, second);
        EXPECT_EQ(app.GetDialog(rename ? 32 : 30), second);
        EXPECT_EQ(second->x, (800 - second->width) / 2);
        EXPECT_EQ(second->y, (600 - second->height) / 2);
        EXPECT_EQ(app.widgetManager->focusWidget, second->mEditWidget.get());
    }
    // Four dialogs were opened but one of each id remains: a dialog replaces only its own kind,
    // and the new player and rename forms can be open together.
    EXPECT_EQ(app.GetDialogCount(), 2);
}

} // namespace
