#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class YarvApp;
namespace Tavo
{
class Graphics;
class _Font;
struct Color;
}

// How a message of the banner is shown and for how long. 0 is no message.
enum MessageStyle : int32_t
{
    MESSAGE_STYLE_OFF = 0,
    MESSAGE_STYLE_ADVICE = 1,
    MESSAGE_STYLE_TUTORIAL_LEVEL1 = 2,
    MESSAGE_STYLE_TUTORIAL_LEVEL2 = 3,
    MESSAGE_STYLE_TUTORIAL_LATER = 4,
    MESSAGE_STYLE_TUTORIAL_LATER_STAY = 5,
    MESSAGE_STYLE_HINT_LONG = 6,
    MESSAGE_STYLE_HINT_FAST = 7,
    MESSAGE_STYLE_HINT_STAY = 8,
    MESSAGE_STYLE_HINT_TALL_FAST = 9,
    MESSAGE_STYLE_UNLOCK = 10,
    MESSAGE_STYLE_HINT_TALL_LONG = 11,
    MESSAGE_STYLE_BIG_MIDDLE = 12,
    MESSAGE_STYLE_BIG_MIDDLE_FAST = 13,
    MESSAGE_STYLE_HOUSE_NAME = 14,
    MESSAGE_STYLE_HUGE_WAVE = 15,
    MESSAGE_STYLE_SLOT_MACHINE = 16,
    MESSAGE_STYLE_ZEN_GARDEN_LONG = 17,
    MESSAGE_STYLE_ACHIEVEMENT = 18,
};

inline constexpr int kMessageBannerTextSize = 128;
// A countdown this long never runs down: the message stays until it is replaced or cleared.
inline constexpr int32_t kMessageStays = 10000;

// The board's one line of advice, tutorial steps and announcements: a text of up to five lines
// shown for a time in one style. The huge-wave warning's letters are animations that fly in and
// out; a message that arrives while they play waits for them to leave. Plain and in field order.
struct MessageBanner
{
    YarvApp* mApp;
    char mText[kMessageBannerTextSize];
    int32_t mDuration;
    int32_t mCountdown;
    int32_t mStyle;
    uint32_t mLetterIds[kMessageBannerTextSize];
    int32_t mLetterOffsets[kMessageBannerTextSize];
    int32_t mLetterCount;
    int32_t mLetterAnimation;
    int32_t mLetterLeaveTime;
    char mQueuedText[kMessageBannerTextSize];
    int32_t mQueuedStyle;

    // Empty, no letters.
    void Init(YarvApp* app);
    // Shows the message at once unless animated letters are playing; then it waits and the letters
    // are told to leave. A style outside 1..18 changes nothing.
    void SetText(std::string_view text, int32_t style);
    // Ends the message; animated letters are still given the time to leave.
    void ClearText();
    // One board update; nothing while no board runs or the board is paused.
    void Update();
    // Makes one letter animation per character of the text.
    void LayoutReanimText();
    // Kills the letters' animations.
    void ClearReanimations();
    // The message in its style while its countdown runs: a breathing band, free text, or the
    // letters.
    void Draw(Tavo::Graphics* g);
    // The letters at their animations' places, in order, till the first that is gone or unseen.
    void DrawReanimatedText(Tavo::Graphics* g, Tavo::_Font* font, const Tavo::Color& color, float y);

private:
    void Show(std::string_view text, int32_t style);
};

// The text the banner keeps of a message: whole UTF-8 characters up to 127 bytes, at most five
// lines; a malformed sequence ends it where it starts.
std::string CutBannerText(std::string_view text);
// The countdown a style gives its message; 0 outside 1..18.
int32_t MessageStyleDuration(int32_t style);
