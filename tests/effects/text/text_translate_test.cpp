/*
 * Checks how placeholders in translated texts are filled in. The fixture's host holds a small
 * string table, the tests look up bracketed keys such as [AT_START] in it, and the finished
 * strings are compared whole. TranslateWithText also looks its replacement up as a key, while
 * ReplaceFirstPlaceholder inserts it as it stands.
 */
#include <gtest/gtest.h>

#include "effects/text/text_table.h"
#include "tests/effects/text/text_test_host.h"

namespace
{
class TranslateTest : public testing::Test
{
protected:
    TranslateTest()
    {
        mHost.mStrings.SetString("AT_START", "{COUNT} flags");
        mHost.mStrings.SetString("TWICE", "{COUNT} of {COUNT}");
        mHost.mStrings.SetString("PLAIN", "no placeholder");
        mHost.mStrings.SetString("FLAGS_COMPLETED", "{FLAGS} completed");
        mHost.mStrings.SetString("ONE_FLAG", "one flag");
        mHost.mStrings.SetString("HOUSE", "{PLAYER}'s house");
        // Bait: a name [AB] that was looked up as a key would turn into this text.
        mHost.mStrings.SetString("AB", "a key, not a name");
    }

    TextTest::StringHost mHost;
};

TEST_F(TranslateTest, IntReplacesOnlyTheFirstPlaceholder)
{
    struct Case
    {
        const char* key;
        int number;
        const char* expected;
    };
    const Case cases[] = {
        {"[AT_START]", 3, "3 flags"},
        {"[PLAIN]", 3, "no placeholder"},
        {"[TWICE]", -12, "-12 of {COUNT}"},
        {"{COUNT}", 7, "7"}, // a literal is not a key and is translated as it is
        {"{COU", 7, "{COU"}, // shorter than the placeholder
        {"[NONE]", 1, "<Missing NONE>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(TranslateWithInt(c.key, "{COUNT}", c.number), c.expected);
    }
}

TEST_F(TranslateTest, TextTranslatesBothKeys)
{
    EXPECT_EQ(TranslateWithText("[FLAGS_COMPLETED]", "{FLAGS}", "[ONE_FLAG]"), "one flag completed");
    // The inner call gives "2 flags", which has no brackets and so goes in unchanged.
    EXPECT_EQ(TranslateWithText("[FLAGS_COMPLETED]", "{FLAGS}", TranslateWithInt("[AT_START]", "{COUNT}", 2)),
              "2 flags completed");
}

TEST_F(TranslateTest, TwoMissingKeysEachShowTheirOwnName)
{
    // With a shared per-thread buffer the second missing text overwrote the first.
    EXPECT_EQ(TranslateWithText("[GONE_ONE]", "GONE", "[GONE_TWO]"), "<Missing <Missing GONE_TWO>_ONE>");
}

TEST_F(TranslateTest, NamesAreInsertedLiterally)
{
    EXPECT_EQ(ReplaceFirstPlaceholder(LookupText("[HOUSE]"), "{PLAYER}", "[AB]"), "[AB]'s house");
    // An empty placeholder leaves the text alone, although a plain search would find an empty
    // string at position 0.
    EXPECT_EQ(ReplaceFirstPlaceholder("x", "", "y"), "x");
}
} // namespace
