#include "framework/util/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tavo;

TEST(AsciiCase, FoldsTheTwentySixLettersAndNoOtherByte)
{
    for (int byte = 0; byte < 256; ++byte)
    {
        SCOPED_TRACE(byte);
        const char c = static_cast<char>(byte);
        const bool upper = byte >= 'A' && byte <= 'Z';
        const bool lower = byte >= 'a' && byte <= 'z';
        EXPECT_EQ(IsAsciiUpper(c), upper);
        EXPECT_EQ(IsAsciiLower(c), lower);
        EXPECT_EQ(AsciiToLower(c), upper ? static_cast<char>(byte + 32) : c);
        EXPECT_EQ(AsciiToUpper(c), lower ? static_cast<char>(byte - 32) : c);
    }
    // UTF-8 bytes stay as they are, so a multi-byte letter is never cut or changed.
    EXPECT_EQ(AsciiLowered("Caf\xC3\x89 @[`{"), "caf\xC3\x89 @[`{");
    EXPECT_EQ(AsciiUppered("caf\xC3\xA9 @[`{"), "CAF\xC3\xA9 @[`{");
    EXPECT_EQ(AsciiLowered(""), "");
}

TEST(AsciiCase, ComparesAsTheLoweredBytesWithAPrefixFirst)
{
    struct Case
    {
        std::string_view a;
        std::string_view b;
        int order;
    };
    const Case cases[] = {
        {"Plant", "plant", 0},        {"", "", 0},
        {"abc", "ABD", -1},           {"ABD", "abc", 1},
        {"anim", "ANIM_walk", -1},    {"ANIM_walk", "anim", 1},
        // '_' lies between the upper and the lower letters: folded to lower case it sorts first.
        {"A_", "AA", -1},             {"Z", "_", 1},
        // Bytes from 0x80 on sort after every ASCII byte, as unsigned values.
        {"\xC3\xA9", "z", 1},         {"z", "\xC3\xA9", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
        const int order = CompareIgnoringCase(c.a, c.b);
        EXPECT_EQ(order < 0 ? -1 : order > 0 ? 1 : 0, c.order);
        EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.order == 0);
    }
}

TEST(AsciiCase, EndsWithIgnoringCaseMatchesWholeSuffixesOnly)
{
    EXPECT_TRUE(EndsWithIgnoringCase("sounds/Splat.WAV", ".wav"));
    EXPECT_TRUE(EndsWithIgnoringCase(".wav", ".WAV"));
    EXPECT_TRUE(EndsWithIgnoringCase("x", ""));
    EXPECT_FALSE(EndsWithIgnoringCase("wav", ".wav"));
    EXPECT_FALSE(EndsWithIgnoringCase("splat.wa", ".wav"));
    EXPECT_TRUE(StartsWithIgnoringCase("Properties/x.xml", "properties/"));
    EXPECT_FALSE(StartsWithIgnoringCase("prop", "properties/"));
}
