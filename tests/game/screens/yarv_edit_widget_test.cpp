/*
 * Checks a single-line name field by sending it keys, characters and text input through the widget
 * manager, so that focus decides what reaches it. SetUp gives every test a focused, empty field,
 * and Play replays typed events by either of the two input routes. The results are read from the
 * field's text, its mCapitalise flag, the manager's focus widget and the shared call log. The log
 * also shows what went on to the owner, because the owner and the listener write to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/screens/yarv_edit_widget.h"
#include "tests/framework/widgets/control_fixture.h"
#include "tests/support/test_font.h"

namespace
{

constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyShift = 16;
constexpr int kKeyEscape = 27;
// The two UTF-8 bytes of U+00E9. Neither is an ASCII letter, so neither may use up the pending
// capital.
const std::string kEAcute = "\xC3\xA9";

// One typed event: a character (KeyChar) or a piece of text input.
struct Typed
{
    // True sends the text one byte at a time through KeyChar; false hands the whole string over in
    // a single TextInput call.
    bool isChar;
    std::string text;
};

Typed Chars(std::string text)
{
    return Typed{true, std::move(text)};
}

Typed Text(std::string text)
{
    return Typed{false, std::move(text)};
}

struct TypingCase
{
    const char* name;
    std::vector<Typed> typed;
    std::string expected;
    // Expected mCapitalise after the typing: true means no letter has been typed yet, so the next
    // one would still be raised.
    bool capitaliseAfter;
};

// A name field at (100, 100), 300 by 28, with the focus, held by a recording dialog stand-in;
// a font 10 pixels a character that draws every code point.
class YarvEditWidgetTest : public ControlFixture
{
protected:
    // The log is cleared last, so calls caused by adding widgets and setting the focus do not
    // count in a test.
    void SetUp() override
    {
        owner.Resize(0, 0, 800, 600);
        manager.AddWidget(&owner);
        edit = MakeEditWidget(0, &listener, &owner);
        edit->SetFont(&font);
        edit->Resize(100, 100, 300, 28);
        manager.AddWidget(edit.get());
        manager.SetFocus(edit.get());
        log.Clear();
    }

    // Members of this class are destroyed before those of its base, so both widgets leave the
    // manager while they still exist.
    void TearDown() override
    {
        manager.RemoveWidget(edit.get());
        manager.RemoveWidget(&owner);
    }

    void Play(const std::vector<Typed>& typed)
    {
        for (const Typed& t : typed)
        {
            if (!t.isChar)
            {
                manager.TextInput(t.text);
                continue;
            }
            for (char c : t.text)
                manager.KeyChar(c);
        }
    }

    TestSupport::TestFont font{10, 8, 12};
    TestSupport::RecordingWidget owner{"owner", &log};
    std::unique_ptr<YarvEditWidget> edit;
};

TEST_F(YarvEditWidgetTest, MadeWithIdListenerOwnerAndCapitalising)
{
    EXPECT_EQ(edit->id, 0);
    EXPECT_EQ(edit->listener, &listener);
    EXPECT_EQ(edit->mOwner, &owner);
    EXPECT_TRUE(edit->mCapitalise);
    EXPECT_EQ(edit->text, "");
}

TEST_F(YarvEditWidgetTest, UpperCasesTheFirstAsciiLetterTyped)
{
    // In "1st" the digit leaves the flag set, the s becomes S and clears it, and the t stays as
    // typed. The flag is shared by both input routes: in the "1", "x", "y" case the x arriving as
    // text input takes the capital and the y arriving as a character stays small.
    const TypingCase cases[] = {
        {"letters", {Chars("bob")}, "Bob", false},
        {"after a digit", {Chars("1st")}, "1St", false},
        {"an upper-case letter clears it", {Chars("BoB")}, "BoB", false},
        {"digits and blanks leave it set", {Chars("1 2")}, "1 2", true},
        {"text input after an accented letter", {Text(kEAcute), Text("mile")}, kEAcute + "Mile", false},
        {"multi-byte bytes passed over in one input", {Text(kEAcute + "lan")}, kEAcute + "Lan", false},
        {"only the first letter of a text input", {Text("bob smith")}, "Bob smith", false},
        {"characters then text input", {Chars("1"), Text("x"), Chars("y")}, "1Xy", false},
        {"text input then characters", {Text("a"), Chars("b")}, "Ab", false},
    };
    for (const TypingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one field, so both the text and the flag are put back before each of
        // them.
        edit->SetText("");
        edit->mCapitalise = true;
        Play(c.typed);
        EXPECT_EQ(edit->text, c.expected);
        EXPECT_EQ(edit->mCapitalise, c.capitaliseAfter);
    }
}

TEST_F(YarvEditWidgetTest, RefusedAccentKeepsTheCapitalForTheNextLetter)
{
    // A name field refuses every character that is not an ASCII letter, digit or blank.
    listener.refused.push_back(U'\u00E9');
    // The refused character arrives first and leaves the flag alone, so the m that follows is
    // still raised.
    Play({Text(kEAcute), Text("mile")});
    EXPECT_EQ(edit->text, "Mile");
}

TEST_F(YarvEditWidgetTest, LetterKeysTypeNothingAsKeys)
{
    // Letters enter the text as characters only. Their key events must neither insert anything,
    // use up the capital, nor be passed on to the owner.
    for (int key = 'A'; key <= 'Z'; ++key)
    {
        manager.KeyDown(key);
        manager.KeyUp(key);
    }
    EXPECT_EQ(edit->text, "");
    EXPECT_TRUE(edit->mCapitalise);
    EXPECT_TRUE(log.Filtered({"owner."}).empty());
}

TEST_F(YarvEditWidgetTest, EnterReportsTheText)
{
    Play({Chars("bob")});
    manager.KeyDown(kKeyEnter);
    // The report carries the widget id 0 and the text as capitalised, not as typed.
    EXPECT_EQ(log.Filtered({"EditWidgetText"}), std::vector<std::string>{"EditWidgetText(0,Bob)"});
}

TEST_F(YarvEditWidgetTest, EscapeReachesTheOwnerOnce)
{
    Play({Chars("bob")});
    manager.KeyDown(kKeyEscape);
    EXPECT_EQ(log.Filtered({"owner.KeyDown"}), std::vector<std::string>{"owner.KeyDown(27)"});
    EXPECT_EQ(edit->text, "Bob");
}

TEST_F(YarvEditWidgetTest, EscapeWithoutOwnerOnlyLeavesTheText)
{
    // With no owner to pass the key to, Escape has to be harmless and must not clear the text.
    edit->mOwner = nullptr;
    Play({Chars("bob")});
    manager.KeyDown(kKeyEscape);
    EXPECT_EQ(edit->text, "Bob");
    EXPECT_TRUE(log.Filtered({"owner."}).empty());
}

TEST_F(YarvEditWidgetTest, TabMovesTheFocusForwardAndShiftTabBack)
{
    TestSupport::RecordingWidget next{"next", &log, {100, 200, 50, 20}};
    TestSupport::RecordingWidget previous{"previous", &log, {100, 300, 50, 20}};
    manager.AddWidget(&next);
    manager.AddWidget(&previous);
    edit->tabNext = &next;
    edit->tabPrev = &previous;

    manager.KeyDown(kKeyTab);
    manager.KeyUp(kKeyTab);
    EXPECT_EQ(manager.focusWidget, &next);

    manager.SetFocus(edit.get());
    // Shift has to be down before Tab arrives, since the direction is chosen when the Tab key goes
    // down.
    manager.KeyDown(kKeyShift);
    manager.KeyDown(kKeyTab);
    manager.KeyUp(kKeyTab);
    manager.KeyUp(kKeyShift);
    EXPECT_EQ(manager.focusWidget, &previous);

    // Without a widget to go to the focus stays.
    manager.SetFocus(edit.get());
    edit->tabNext = nullptr;
    manager.KeyDown(kKeyTab);
    EXPECT_EQ(manager.focusWidget, edit.get());
    EXPECT_TRUE(log.Filtered({"owner.KeyDown"}).empty());

    // Both widgets are locals that end with this function, before TearDown runs, so they are
    // removed here.
    manager.RemoveWidget(&next);
    manager.RemoveWidget(&previous);
}

} // namespace
