/*
 * Pins down the text helpers with tables: ASCII-only case folding, trimming of Unicode white
 * space, whole-text number parsing and decoding of one UTF-8 sequence at a time. The loops put
 * their row into SCOPED_TRACE, so a failure tells which row broke. Malformed bytes count as text
 * when trimming and as a failure when decoding. Number parsing must not depend on the C locale,
 * which is shared by the whole process, so the test that changes it restores it through a scoped
 * object.
 */
#include "framework/util/strings.h"
#include "framework/util/utf8.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace
{

TEST(Strings, StringToUpperTouchesAsciiLettersOnly)
{
    EXPECT_EQ(StringToUpper("images/Plant_01.png"), "IMAGES/PLANT_01.PNG");
    // The two bytes of the accented letter must pass through unchanged, since altering either one
    // would give another character or malformed text.
    EXPECT_EQ(StringToUpper("caf\xC3\xA9"), "CAF\xC3\xA9");
    EXPECT_EQ(StringToUpper(""), "");
}

TEST(Strings, TrimWhitespaceRemovesAsciiAndUnicodeSpaces)
{
    struct Case
    {
        const char* name;
        std::string input;
        std::string expected;
    };
    // Trimming takes whole sequences, and a byte that does not decode stops it on that side. In
    // "\x80 a " the first byte therefore protects the space after it, while the last space still
    // goes. A cut-off E3 80 at the end stays, although it begins like the ideographic space. The
    // zero byte row passes a length of 4, because a string built from the bare literal would end
    // at the zero.
    const Case cases[] = {
        {"ascii both ends", " \t\r\nab c\v\f ", "ab c"},
        {"ideographic space", "\xE3\x80\x80x\xE3\x80\x80", "x"},
        {"no-break space", "\xC2\xA0x y\xC2\xA0", "x y"},
        {"next line and separators", "\xC2\x85\xE2\x80\xA8x\xE2\x80\xA9\xE2\x80\xAF", "x"},
        {"en quad to hair space", "\xE2\x80\x80\xE2\x80\x8Ax", "x"},
        {"zero width space is text", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},
        {"only white space", " \xE3\x80\x80\t", ""},
        {"empty", "", ""},
        {"lone continuation byte kept", "\x80 a ", "\x80 a"},
        {"truncated sequence at the end kept", " a\xE3\x80", "a\xE3\x80"},
        {"malformed after a space at the end", "a \xC2", "a \xC2"},
        {"inner spaces kept", "a \xE3\x80\x80 b", "a \xE3\x80\x80 b"},
        {"embedded zero byte", std::string(" \0a ", 4), std::string("\0a", 2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrimWhitespace(c.input), c.expected);
    }
}

TEST(Strings, StringToIntParsesWholeTextsInBaseZero)
{
    struct Case
    {
        const char* text;
        bool ok;
        int value;
    };
    // The prefix picks the base: 0x means 16 and a leading 0 means 8, so "010" is 8 and "08" fails
    // on its second digit. White space may lead but not follow. Values outside the range of int
    // are refused, not clamped. The lowest int is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit an int.
    const Case cases[] = {
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"010", true, 8},
        {" 7", true, 7},
        {"-42", true, -42},
        {"+5", true, 5},
        {"-0x10", true, -16},
        {"0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
        {"0x80000000", false, 0},
        {"12ab", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"7 ", false, 0},
        {"0x", false, 0},
        {"08", false, 0},
        {"--1", false, 0},
        {"+-1", false, 0},
        {"1.5", false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // This start value is in no row, so the check after the call proves that a failed parse
        // writes 0 and does not leave the variable alone.
        int value = 12345;
        EXPECT_EQ(StringToInt(c.text, &value), c.ok);
        EXPECT_EQ(value, c.value);
    }
    // A null destination is reported as a failure even though the text is valid.
    EXPECT_FALSE(StringToInt("1", nullptr));
}

// Puts the C locale back on destruction, also when the test returns early.
class ScopedCLocale
{
public:
    ScopedCLocale()
    {
        // With a null name setlocale only asks for the current locale. The text it returns may be
        // overwritten by a later setlocale call, so it is copied into a string.
        const char* previous = std::setlocale(LC_ALL, nullptr);
        mSaved = previous ? previous : "C";
    }
    ~ScopedCLocale() { std::setlocale(LC_ALL, mSaved.c_str()); }
    // A copy would put the locale back a second time when it is destroyed, so copying is ruled
    // out.
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    std::string mSaved;
};

// Only a locale whose decimal mark is a comma can show a parser that follows the C locale; under
// "C" or "C.UTF-8" the checks below would pass whatever the parser does, so the test says it was
// skipped instead.
TEST(Strings, NumbersIgnoreACommaDecimalLocale)
{
    // Must come before the loop, because it saves whichever locale is active when it is built.
    ScopedCLocale restore;
    bool commaLocale = false;
    // Systems spell locale names differently. For a name that is not installed setlocale returns
    // null and changes nothing, so the loop can go on to the next.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
    {
        if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',')
        {
            commaLocale = true;
            break;
        }
    }
    if (!commaLocale)
        GTEST_SKIP() << "no locale with a comma decimal mark is installed";
    int value = 0;
    EXPECT_TRUE(StringToInt("1234", &value));
    EXPECT_EQ(value, 1234);
    // German uses the dot to group thousands, so a parser that followed the locale might read this
    // as 1234.
    EXPECT_FALSE(StringToInt("1.234", &value));
    double decimal = 0;
    EXPECT_TRUE(Tavo::StringToDouble("1.5", decimal));
    EXPECT_EQ(decimal, 1.5);
    EXPECT_FALSE(Tavo::StringToDouble("1,5", decimal));
}

TEST(Utf8, DecodesOneSequenceOrChangesNothing)
{
    struct Case
    {
        const char* name;
        std::string text;
        size_t start;
        bool ok;
        uint32_t codePoint;
        size_t end;
    };
    // The decoder checks the shape of a sequence, not whether its value is allowed: overlong
    // forms, surrogates and values above 0x10FFFF pass. For E2 82 AC the payload bits 2, 02 and 2C
    // join to 0x20AC, and a start at 1 ends at 4. A start beyond the end, such as 5 in a text of
    // one byte, fails and stays at 5.
    const Case cases[] = {
        {"ascii", "a", 0, true, 'a', 1},
        {"two bytes", "\xC3\xA9", 0, true, 0xE9, 2},
        {"three bytes mid text", "x\xE2\x82\xAC", 1, true, 0x20AC, 4},
        {"four bytes", "\xF0\x9F\x98\x80", 0, true, 0x1F600, 4},
        {"overlong accepted", "\xC0\x80", 0, true, 0, 2},
        {"surrogate accepted", "\xED\xA0\x80", 0, true, 0xD800, 3},
        {"at the end", "a", 1, false, 0, 1},
        {"past the end", "a", 5, false, 0, 5},
        {"lone continuation", "\x80", 0, false, 0, 0},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", 0, false, 0, 0},
        {"does not fit", "\xE2\x82", 0, false, 0, 0},
        {"bad continuation", "\xE2\x28\xA1", 0, false, 0, 0},
        {"two-byte lead before ascii", "\xC3\x41", 0, false, 0, 0},
        {"four bytes cut short", "\xF0\x9F\x98", 0, false, 0, 0},
        {"lead 0xFF", "\xFF\x80", 0, false, 0, 0},
        {"above 0x10FFFF accepted", "\xF7\xBF\xBF\xBF", 0, true, 0x1FFFFF, 4},
        {"overlong three bytes accepted", "\xE0\x81\x81", 0, true, 0x41, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        size_t position = c.start;
        // A failed decode writes nothing.
        constexpr uint32_t kUntouched = 0xDEADBEEF;
        uint32_t codePoint = kUntouched;
        EXPECT_EQ(Utf8Decode(c.text.data(), c.text.size(), position, codePoint), c.ok);
        EXPECT_EQ(codePoint, c.ok ? c.codePoint : kUntouched);
        EXPECT_EQ(position, c.ok ? c.end : c.start);
    }
}

} // namespace

TEST(Strings, CaseFreeComparisonFoldsAsciiLettersOnly)
{
    struct Case
    {
        std::string_view a;
        std::string_view b;
        bool equal;
        bool prefix;
    };
    // The second text is the prefix looked for in the first: "anim_walk" starts with "ANIM", but
    // "anim" does not start with "anim_walk". The pairs "[" and "{", and bytes 89 and A9, differ
    // by 0x20 just as upper and lower case letters do, so folding by that bit without a check for
    // letters would wrongly make them equal.
    const Case cases[] = {
        {"Anim_Walk", "anim_walk", true, true}, {"anim_walk", "ANIM", false, true}, {"anim", "anim_walk", false, false},
        {"", "", true, true},                   {"\xC3\x89", "\xC3\xA9", false, false}, {"a[", "A{", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
        EXPECT_EQ(Tavo::EqualsIgnoringCase(c.a, c.b), c.equal);
        EXPECT_EQ(Tavo::StartsWithIgnoringCase(c.a, c.b), c.prefix);
    }
}
