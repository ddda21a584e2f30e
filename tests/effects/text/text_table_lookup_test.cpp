/*
 * Checks how a text in brackets is swapped for the string stored under its key, and what comes
 * back when there is no such key or the text is not a key at all. Most tests fill the map of a
 * host of their own; the last one uses the application's properties through the default host.
 */
#include "effects/text/text_table.h"

#include <gtest/gtest.h>

#include "framework/app/tavo_app_base.h"
#include "tests/effects/text/text_test_host.h"
#include "tests/support/log_capture.h"

#include <string>
#include <vector>

namespace
{
// The text passed in, what LookupText returns for it, and whether TryLookupText reports a hit.
struct LookupCase
{
    const char* text;
    const char* looked;
    bool found;
};

TEST(LookupText, ResolvesBracketedKeysAndLeavesOtherTextsAlone)
{
    TextTest::StringHost host;
    host.mStrings.SetString("A", "Sun");
    // A trap for "[AB": dropping the first and last byte leaves the key A, so "wrong" would appear
    // if only the bracket were removed.
    host.mStrings.SetString("AB", "wrong");
    // A key needs an opening bracket and at least three bytes. "[]" and "[A" are therefore plain
    // text, while "[]]" is a lookup of the key "]".
    const LookupCase cases[] = {
        {"[A]", "Sun", true},
        {"[AB", "Sun", true}, // the last byte goes whatever it is
        {"[A}", "Sun", true},
        {"[]", "[]", false},
        {"[A", "[A", false},
        {"A]", "A]", false},
        {"plain text", "plain text", false},
        {"", "", false},
        {"[a]", "<Missing a>", false}, // lookups keep the case
        {"[NONE]", "<Missing NONE>", false},
        {"[]]", "<Missing ]>", false},
    };
    for (const LookupCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LookupText(c.text), c.looked);
        // On a miss the output must keep its old value, even for a missing key where LookupText
        // returns the "<Missing ...>" text.
        std::string out = "untouched";
        EXPECT_EQ(TryLookupText(c.text, out), c.found);
        EXPECT_EQ(out, c.found ? c.looked : "untouched");
    }
}

// A missing key is logged once with the text the screen shows, however often it is looked up; a
// found key and a non-key text log nothing.
TEST(LookupText, MissingKeyIsLoggedOnceWithTheShownText)
{
    TextTest::StringHost host;
    host.mStrings.SetString("LOGGED_FOUND", "here");
    TestSupport::LogCapture log;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(LookupText("[LOGGED_MISSING_ONCE]"), "<Missing LOGGED_MISSING_ONCE>");
        LookupText("[LOGGED_FOUND]");
        LookupText("plain text");
    }
    LookupText("[LOGGED_MISSING_OTHER]");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Text key without text: <Missing LOGGED_MISSING_ONCE>",
                                                      "Text key without text: <Missing LOGGED_MISSING_OTHER>"}));
}

TEST(LookupText, MissingTextsStayValidAfterLaterLookupsAndReplacements)
{
    TextTest::StringHost host;
    host.mStrings.SetString("KEY", "first");
    // Held as strings of their own, these must not change with the later lookup or the
    // replacement, while a fresh lookup of KEY sees the new text.
    const std::string one = LookupText("[ONE]");
    const std::string stored = LookupText("[KEY]");
    const std::string two = LookupText("[TWO]");
    host.mStrings.SetString("KEY", "second");
    EXPECT_EQ(one, "<Missing ONE>");
    EXPECT_EQ(two, "<Missing TWO>");
    EXPECT_EQ(stored, "first");
    EXPECT_EQ(LookupText("[KEY]"), "second");
}

TEST(LookupText, TheDefaultHostUsesTheApplicationsStringProperties)
{
    // No test host is installed here, so the application must exist before the parse: its
    // properties receive the entries.
    Tavo::TavoAppBase app;
    ASSERT_TRUE(ParseStringFile("[WHO_ARE_YOU]\nWho are you?\n"));
    EXPECT_EQ(LookupText("[WHO_ARE_YOU]"), "Who are you?");
    // Bare keys with a built-in default read the same map.
    EXPECT_EQ(app.GetString("WHO_ARE_YOU", "WHO ARE YOU?"), "Who are you?");
    // STORE was not in the parsed text, so the default passed in comes back.
    EXPECT_EQ(app.GetString("STORE", "Store"), "Store");
}
} // namespace
