/*
 * Matches key presses against a fixed phrase, both held as strings of one byte per key. Check
 * slides a window of recent keys, never longer than the phrase, and compares the two.
 */
#include "game/app/typing_check.h"

#include "framework/util/ascii_case.h"

namespace
{
constexpr int kSpaceKey = 32;
constexpr int kBracketKeyOffset = 128;

char LowByte(int32_t keyCode)
{
    return static_cast<char>(static_cast<uint32_t>(keyCode) & 0xFF);
}
} // namespace

TypingCheck::TypingCheck(std::string_view phrase)
{
    for (char character : phrase)
        AddKey(character);
}

void TypingCheck::AddKey(char character)
{
    // Through unsigned char, so that bytes above 127 do not turn negative.
    const int code = static_cast<unsigned char>(Tavo::AsciiToUpper(character));
    int keyCode = 0;
    if (code >= '0' && code <= 'Z')
        keyCode = code;
    else if (code >= '[' && code <= '`')
        keyCode = code + kBracketKeyOffset;
    else if (code == ' ')
        keyCode = kSpaceKey;
    AddKeyCode(keyCode);
}

void TypingCheck::AddKeyCode(int32_t keyCode)
{
    mPhrase.push_back(LowByte(keyCode));
}

bool TypingCheck::Check(int32_t keyCode)
{
    mRecentKeys.push_back(LowByte(keyCode));
    if (mPhrase.empty())
    {
        // Nothing can ever match: keep no keys.
        mRecentKeys.clear();
        return false;
    }
    // For the phrase "ABC" the keys A, B, A, B, C leave "BAB", then "ABC", which matches.
    if (mRecentKeys.size() > mPhrase.size())
        mRecentKeys.erase(0, mRecentKeys.size() - mPhrase.size());
    if (mRecentKeys != mPhrase)
        return false;
    mRecentKeys.clear();
    return true;
}
