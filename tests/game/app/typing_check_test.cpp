#include "game/app/typing_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Feeds the keys of a text (letters as their upper-case key codes, a blank as the space key) and
// returns the positions at which the detector fired.
std::vector<size_t> FiresAt(TypingCheck& check, const std::vector<int32_t>& keys)
{
    std::vector<size_t> fired;
    for (size_t i = 0; i < keys.size(); ++i)
        if (check.Check(keys[i]))
            fired.push_back(i);
    return fired;
}

std::vector<int32_t> Keys(const std::string& text)
{
    std::vector<int32_t> keys;
    for (char c : text)
        keys.push_back(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return keys;
}

TEST(TypingCheck, FiresAtTheLastKeyOfThePhrase)
{
    struct Case
    {
        const char* phrase;
        std::vector<int32_t> keys;
        std::vector<size_t> firesAt;
    };
    const Case cases[] = {
        {"glomph", Keys("xxqglomph"), {8}},
        {"glomph", Keys("glomphglomph"), {5, 11}},
        {"glomph", Keys("glomp"), {}},
        // The keys of one match never count toward the next.
        {"abab", Keys("ababab"), {3}},
        {"abab", Keys("abababab"), {3, 7}},
        // Upper and lower case in the phrase give the same codes.
        {"GLomPH", Keys("glomph"), {5}},
        {"glimmer pox", Keys("glimmer pox"), {10}},
        {"glimmer pox", Keys("glimmerpox"), {}},
        // Brackets, backslash, caret, underscore and grave accent give their code + 128.
        {"[\\]^_`", {219, 220, 221, 222, 223, 224}, {5}},
        {"a1:@", {'A', '1', ':', '@'}, {3}},
        // Characters without a key give 0.
        {"a!", {'A', 0}, {1}},
        // Only the low 8 bits are compared.
        {"a", {'A' + 256}, {0}},
        {"", Keys("anything"), {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.phrase);
        TypingCheck check(c.phrase);
        EXPECT_EQ(FiresAt(check, c.keys), c.firesAt);
    }
}

TEST(TypingCheck, KeyCodesWithoutCharactersAreAddedAsTheyAre)
{
    TypingCheck check;
    for (int32_t key : {38, 38, 40, 40})
        check.AddKeyCode(key);
    check.AddKey('b');
    EXPECT_EQ(FiresAt(check, {38, 38, 38, 40, 40, 'B'}), std::vector<size_t>{5});
    // A key code of 256 or more is compared by its low 8 bits.
    EXPECT_EQ(FiresAt(check, {38 + 512, 38, 40, 40 + 256, 'B'}), std::vector<size_t>{4});
}

} // namespace
