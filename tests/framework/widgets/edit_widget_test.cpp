/*
 * Runs the edit field through key, text, clipboard, mouse and focus input, and compares its text,
 * cursor and anchor afterwards. Most editing rules are rows of a table: each row is a list of
 * steps that Play sends to the manager, which passes them to the focused field. The single tests
 * cover what a row cannot express, such as host calls, size limits, click positions and the caret.
 * All of them depend on the field having the focus and a font, which the fixture's SetUp arranges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/widgets/edit_widget.h"
#include "tests/framework/widgets/control_fixture.h"
#include "tests/support/test_font.h"

using TestSupport::TestFont;

namespace
{

// One step of an edit script: 'k' key down and up, 'h' hold a key, 'c' KeyChar,
// 't' TextInput, 's' SetText without resetting the scroll, 'p' put text on the clipboard.
struct Step
{
    // Play switches on this letter; key is read for 'k', 'h' and 'c', and text for the other
    // kinds.
    char kind;
    int key = 0;
    std::string text;
};

struct EditOutcome
{
    std::string text;
    // Cursor and anchor are byte offsets into the text. An anchor of -1 means nothing is selected;
    // otherwise the selection runs between the two, and the cursor may be on either side.
    int cursor;
    int anchor;
};

struct EditScript
{
    const char* name;
    std::vector<Step> steps;
    EditOutcome expected;
};

constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kBackspace = 8;
constexpr int kDelete = 46;
constexpr int kHome = 36;
constexpr int kEnd = 35;
constexpr int kShift = 16;
constexpr int kControl = 17;

Step Key(int key)
{
    return Step{'k', key, {}};
}
// No step releases a held key, so a modifier stays down for the rest of the script.
Step Hold(int key)
{
    return Step{'h', key, {}};
}
Step Char(char c)
{
    // Going through unsigned char keeps a high byte such as '\xE9' positive (233) in the int; Play
    // casts it back to char.
    return Step{'c', static_cast<unsigned char>(c), {}};
}
Step Type(std::string text)
{
    return Step{'t', 0, std::move(text)};
}
Step SetText(std::string text)
{
    return Step{'s', 0, std::move(text)};
}
Step Clip(std::string text)
{
    return Step{'p', 0, std::move(text)};
}

// A field at (100, 100), 200 by 24, with a font 10 pixels a character and the keyboard focus.
class EditTest : public ControlFixture
{
protected:
    // Focusing the field makes the host record text input calls, so the list is cleared last and
    // each test sees just its own.
    void SetUp() override
    {
        edit.SetFont(&font);
        edit.Resize(100, 100, 200, 24);
        manager.AddWidget(&edit);
        manager.SetFocus(&edit);
        host.calls.clear();
    }

    void Play(const std::vector<Step>& steps)
    {
        for (const Step& step : steps)
        {
            switch (step.kind)
            {
            case 'k':
                manager.KeyDown(step.key);
                manager.KeyUp(step.key);
                break;
            case 'h': manager.KeyDown(step.key); break;
            case 'c': manager.KeyChar(static_cast<char>(step.key)); break;
            case 't': manager.TextInput(step.text); break;
            // This goes straight to the field, whereas the key and text steps take the manager's
            // route to whatever has the focus.
            case 's': edit.SetText(step.text, false); break;
            case 'p': host.clipboard = step.text; break;
            }
        }
    }

    // The font is declared before the field so that it is destroyed after it, since the field is
    // given its address.
    TestFont font{10, 8, 12};
    Tavo::EditWidget edit{3, &listener};
};

class EditScriptTest : public EditTest, public ::testing::WithParamInterface<EditScript>
{
};

TEST_P(EditScriptTest, EditWidget_EditsAsScripted)
{
    Play(GetParam().steps);
    EXPECT_EQ(edit.text, GetParam().expected.text);
    EXPECT_EQ(edit.cursor, GetParam().expected.cursor);
    EXPECT_EQ(edit.anchor, GetParam().expected.anchor);
}

// One character of two UTF-8 bytes, so stepping over it moves the cursor by 2.
const std::string kEAcute = "\xC3\xA9";

// The expected values are text, cursor and anchor. KeyChar codes stand for control combinations: 3
// copies, 22 pastes, 24 cuts and 26 undoes. In the three-byte row the cursor goes from 0 to 1 and
// then to 4, while in the malformed row each step moves a single byte, ending at 2. Undo swaps
// with the state before it: after typing "abc" and two backspaces the text is "a", the first undo
// gives "" and the second gives "a" again.
INSTANTIATE_TEST_SUITE_P(
    Table, EditScriptTest,
    ::testing::Values(
        EditScript{"SetTextSelectsAll", {SetText("abc")}, {"abc", 3, 0}},
        EditScript{"TypingReplacesTheSelection", {SetText("abc"), Char('x')}, {"x", 1, -1}},
        EditScript{"EmptySetTextSelectsNothing", {SetText(""), Char('x')}, {"x", 1, -1}},
        EditScript{"ControlLeftByWords", {SetText("ab cd"), Key(kEnd), Hold(kControl), Key(kLeft)}, {"ab cd", 3, -1}},
        EditScript{"ControlLeftTwice",
                   {SetText("ab cd"), Key(kEnd), Hold(kControl), Key(kLeft), Key(kLeft)},
                   {"ab cd", 0, -1}},
        EditScript{"ControlRight", {SetText("ab cd"), Key(kHome), Hold(kControl), Key(kRight)}, {"ab cd", 3, -1}},
        EditScript{"LeftOverTwoByteCharacter", {SetText(kEAcute), Key(kEnd), Key(kLeft)}, {kEAcute, 0, -1}},
        EditScript{"RightOverThreeByteCharacter",
                   {SetText("a\xE2\x82\xAC" "b"), Key(kHome), Key(kRight), Key(kRight)},
                   {"a\xE2\x82\xAC" "b", 4, -1}},
        EditScript{"RightOverMalformedSequenceByteByByte",
                   {SetText("a\xE2\x82" "b"), Key(kHome), Key(kRight), Key(kRight)},
                   {"a\xE2\x82" "b", 2, -1}},
        EditScript{"BackspaceRemovesTwoByteCharacter", {SetText(kEAcute + "b"), Key(kHome), Key(kRight),
                                                         Key(kBackspace)},
                   {"b", 0, -1}},
        EditScript{"ShiftSelects", {SetText("abcd"), Key(kEnd), Hold(kShift), Key(kLeft), Key(kLeft)}, {"abcd", 2, 4}},
        EditScript{"LeftCollapsesTheSelection", {SetText("abcd"), Key(kLeft)}, {"abcd", 0, -1}},
        EditScript{"TypingThenBackspacesIsOneUndoStep",
                   {Type("a"), Type("b"), Type("c"), Key(kBackspace), Key(kBackspace), Char(26)},
                   {"", 0, -1}},
        EditScript{"SecondUndoBringsBackTheA",
                   {Type("a"), Type("b"), Type("c"), Key(kBackspace), Key(kBackspace), Char(26), Char(26)},
                   {"a", 1, -1}},
        EditScript{"RepeatedDeleteIsOneUndoStep",
                   {SetText("abcd"), Key(kHome), Key(kDelete), Key(kDelete), Char(26)},
                   {"abcd", 0, -1}},
        EditScript{"PasteStopsAtTheLineBreak", {Clip("one\ntwo"), Char(22)}, {"one", 3, -1}},
        EditScript{"ControlCharacterKeepsTheSelection", {SetText("abc"), Char(1)}, {"abc", 3, 0}},
        EditScript{"HighByteThroughKeyCharIsNotInserted", {Char('\xE9')}, {"", 0, -1}},
        EditScript{"LetterKeysAndZAreIgnored", {SetText("ab"), Key('A'), Key('Z')}, {"ab", 2, 0}},
        EditScript{"MalformedInputIsDropped", {Type("a\xC3" "b\xFF" "c")}, {"abc", 3, -1}},
        EditScript{"CutThenUndo", {SetText("abc"), Char(24), Char(26)}, {"abc", 3, 0}}),
    [](const ::testing::TestParamInfo<EditScript>& info) { return std::string(info.param.name); });

TEST_F(EditTest, EditWidget_ClipboardGoesThroughTheHostButNotDuringDemoPlayback)
{
    // SetText leaves everything selected and copying keeps that selection, so the cut that follows
    // has the same five characters to take.
    Play({SetText("hello"), Char(3)});
    EXPECT_EQ(host.clipboard, "hello");
    Play({Char(24)});
    EXPECT_EQ(edit.text, "");
    std::vector<std::string> clipboardCalls;
    // The host list also holds calls that have nothing to do with the clipboard, so just the
    // matching ones are compared.
    for (const std::string& call : host.calls)
        if (call.find("Clipboard") != std::string::npos)
            clipboardCalls.push_back(call);
    EXPECT_EQ(clipboardCalls, (std::vector<std::string>{"SetClipboardText(hello)", "SetClipboardText(hello)"}));

    host.calls.clear();
    host.playingDemo = true;
    host.clipboard = "outside";
    Play({Char(22), SetText("mine"), Char(3)});
    EXPECT_EQ(edit.text, "mine");
    EXPECT_EQ(host.clipboard, "outside");
    // The text alone would not show whether the paste went through, because SetText replaced it
    // afterwards; the call list does.
    for (const std::string& call : host.calls)
        EXPECT_EQ(call.find("Clipboard"), std::string::npos) << call;
}

TEST_F(EditTest, EditWidget_LimitsCharactersAndPixels)
{
    edit.maxChars = 12;
    // The paste of 20 characters is cut to the first 12 rather than refused as a whole.
    Play({Clip("abcdefghijklmnopqrst"), Char(22)});
    EXPECT_EQ(edit.text, "abcdefghijkl");
    EXPECT_EQ(edit.cursor, 12);

    // A width-check entry of 220 pixels keeps 22 characters of 10 pixels.
    edit.maxChars = -1;
    edit.SetText("", true);
    TestFont wide(10, 8, 12);
    edit.AddWidthCheckFont(&wide, 220);
    Play({Type(std::string(30, 'w'))});
    EXPECT_EQ(edit.text, std::string(22, 'w'));

    // An entry whose limit is -1 uses maxPixels, and does nothing while that is -1.
    edit.SetFont(&font, &wide);
    edit.SetText("", true);
    Play({Type(std::string(30, 'w'))});
    EXPECT_EQ(edit.text.size(), 30u);
}

TEST_F(EditTest, EditWidget_AllowCharFiltersTypedAndPastedCharacters)
{
    // The listener turns down digits one at a time: "a1b2" leaves "ab", and the pasted "3c" adds
    // only the "c".
    listener.refused = U"0123456789";
    Play({Type("a1b2"), Clip("3c"), Char(22)});
    EXPECT_EQ(edit.text, "abc");
}

TEST_F(EditTest, EditWidget_EnterReportsTheText)
{
    Play({Type("name"), Key(13)});
    EXPECT_EQ(log.entries, (std::vector<std::string>{"EditWidgetText(3,name)"}));
}

TEST_F(EditTest, EditWidget_DoubleClickSelectsAWordAndTheReleaseMovesIt)
{
    edit.SetText("ab cd", true);
    // Local x 45 is in the c; the widget stands at x 100.
    manager.MouseDown(145, 110, 2);
    EXPECT_EQ(edit.anchor, 3);
    EXPECT_EQ(edit.cursor, 5);
    // The release selects again at its own position, so the selection goes from "cd" (3 to 5) to
    // "ab" (0 to 2).
    manager.MouseUp(115, 110, 2);
    EXPECT_EQ(edit.anchor, 0);
    EXPECT_EQ(edit.cursor, 2);

    // The right half of the last character is past every word.
    manager.MouseDown(155, 110, 2);
    manager.MouseUp(155, 110, 2);
    EXPECT_EQ(edit.cursor, 5);
    EXPECT_FALSE(edit.HasSelection());
}

TEST_F(EditTest, EditWidget_ClickLeftOfTheFirstVisibleCharacterGoesToTheStart)
{
    // Forty characters of 10 pixels need 400 in a field of 200, so the field scrolls to keep the
    // cursor at the end visible.
    edit.SetText(std::string(40, 'x'), false);
    ASSERT_GT(edit.firstVisible, 0);
    manager.MouseDown(101, 110, 1);
    manager.MouseUp(101, 110, 1);
    EXPECT_EQ(edit.cursor, 0);
    EXPECT_EQ(edit.firstVisible, 0);
}

TEST_F(EditTest, EditWidget_FocusStartsTextInputAtTheCaretInWindowPixels)
{
    // Giving up the focus first checks the stop call by itself and makes the later SetFocus a real
    // gain of focus.
    manager.SetFocus(nullptr);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"StopTextInput"}));
    host.calls.clear();
    // Letterboxed: the 800 by 600 screen fills 1440 by 1080 window pixels from x 240.
    manager.mouseSourceRect = {240, 0, 1440, 1080};
    // The products are truncated, not rounded: 427.2 becomes 427, 190.8 becomes 190 and 21.6
    // becomes 21.
    manager.SetFocus(&edit);
    // Logical (104, 106): x 104 * 1440 / 800 + 240, y 106 * 1080 / 600, one pixel wide, 12 * 1.8 high.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SetTextInputArea(427,190,1,21,0)", "StartTextInput"}));
}

TEST_F(EditTest, EditWidget_CaretBlinksWhileFocused)
{
    EXPECT_TRUE(edit.caretShown);
    for (int i = 0; i < 41; ++i)
        manager.UpdateFrame();
    EXPECT_FALSE(edit.caretShown);
    // Typing brings the caret back at once and restarts the count, so it does not vanish in the
    // middle of input.
    Play({Type("a")});
    EXPECT_TRUE(edit.caretShown);
    EXPECT_EQ(edit.blinkCounter, 0);
}

// Built on ControlFixture because EditTest's SetUp would give the field a font. Typed text is
// dropped without one, and drawing must neither fail nor pick up a font by itself.
TEST_F(ControlFixture, EditWidget_WithoutAnyFontInsertsAndDrawsNothing)
{
    Tavo::EditWidget edit(1, nullptr);
    edit.Resize(0, 0, 100, 20);
    manager.AddWidget(&edit);
    manager.SetFocus(&edit);
    manager.TextInput("abc");
    EXPECT_EQ(edit.text, "");
    Tavo::Graphics g;
    edit.Draw(&g);
    EXPECT_EQ(edit.font, nullptr);
}

} // namespace
