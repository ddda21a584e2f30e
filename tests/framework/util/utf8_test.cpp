/*
 * Appends single code points to a string and decodes them back, with values at both ends of the
 * one, two, three and four byte forms.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/util/utf8.h"

namespace
{

TEST(Utf8, AppendWritesEachLengthAndDecodesBack)
{
    struct Case
    {
        uint32_t codePoint;
        std::string bytes;
    };
    // The zero row is built by count, since a plain literal would end at the zero byte and give an
    // empty string.
    const Case cases[] = {
        {0x00, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.codePoint);
        // The letter in front shows that bytes are added and not assigned, and it is why decoding
        // starts at 1.
        std::string out = "a";
        Tavo::Utf8Append(out, c.codePoint);
        EXPECT_EQ(out, "a" + c.bytes);
        size_t position = 1;
        uint32_t decoded = 0;
        ASSERT_TRUE(Utf8Decode(out.data(), out.size(), position, decoded));
        EXPECT_EQ(decoded, c.codePoint);
        EXPECT_EQ(position, out.size());
    }
}

} // namespace
