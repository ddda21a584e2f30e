#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Recognises one fixed sequence of key presses in the stream of keys: fed every key, it answers
// true at the key that completes the sequence. Keys are compared by the low 8 bits of their codes.
class TypingCheck
{
public:
    // Each character of the phrase is added with AddKey; an empty phrase never fires.
    explicit TypingCheck(std::string_view phrase = {});

    // Appends the key code of a character: letters of either case give the upper-case letter, the
    // codes 48 to 90 themselves, 91 to 96 their code + 128, a blank the space key, anything else 0.
    void AddKey(char character);
    // Appends a key code as it is, for keys without a character.
    void AddKeyCode(int32_t keyCode);
    // Feeds one key press; true when it completes the phrase. A match empties the window of recent
    // keys, so the keys of one match never count toward the next.
    bool Check(int32_t keyCode);

private:
    std::string mPhrase;
    std::string mRecentKeys;
};
