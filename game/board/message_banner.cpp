/*
 * Shows one message at a time on the board and counts down how long it stays. SetText either shows
 * a message at once through Show or, while animated letters are still playing, stores it for
 * Update to show when the countdown ends. For the huge wave style, LayoutReanimText gives the
 * characters an animation apiece, which Update drives in and out by comparing the countdown with
 * mLetterLeaveTime. Init must run before the other methods, because they rely on -1 marking a
 * banner without letters.
 */
#include "game/board/message_banner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "effects/text/text_table.h"
#include "framework/graphics/font.h"
#include "framework/util/utf8.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/resource_globals.h"

namespace
{
constexpr size_t kMostBannerBytes = kMessageBannerTextSize - 1;
constexpr int kMostBannerLines = 5;
constexpr ReanimType kHugeWaveLetters = ReanimType(98);
// Updates between the letters' last move in and their leaving, past the text's length.
constexpr int32_t kLetterLeaveExtra = 100;
// Added to the leave time, this allows at most 101 more updates before letters that are being
// hurried start to leave.
constexpr int32_t kLetterQueueGrace = 101;
constexpr float kLetterEnterRate = 60.0f;
constexpr float kLetterLeaveRate = 40.0f;

// clang-format off
constexpr std::array<int32_t, 19> kStyleDurations{
    0, 500, kMessageStays, 500, 500, kMessageStays, 1500, 500, kMessageStays, 500, 500, 1500, 1500, 500, 250, 750,
    750, 1500, 250,
};
// clang-format on

void CopyBannerText(char (&destination)[kMessageBannerTextSize], std::string_view text)
{
    // This cuts by bytes and could split a character, so SetText and Update shorten the text with
    // CutBannerText first.
    const size_t length = std::min(text.size(), kMostBannerBytes);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

Tavo::_Font* LetterFont(int32_t style)
{
    return style == MESSAGE_STYLE_SLOT_MACHINE ? FONT_GRIMHALL16 : FONT_GRIMHALL28;
}

Board* RunningBoard()
{
    return gBoardHost != nullptr ? gBoardHost->GetCurrentBoard() : nullptr;
}
} // namespace

// Keeps whole characters up to the byte limit and at most five lines, stopping before the fifth
// line feed. Text that fails to decode ends at the last good character.
std::string CutBannerText(std::string_view text)
{
    size_t position = 0;
    int lineFeeds = 0;
    while (position < text.size())
    {
        size_t next = position;
        uint32_t codePoint = 0;
        if (!Utf8Decode(text.data(), text.size(), next, codePoint) || next > kMostBannerBytes)
            break;
        if (codePoint == '\n' && ++lineFeeds == kMostBannerLines)
            break;
        position = next;
    }
    return std::string(text.substr(0, position));
}

int32_t MessageStyleDuration(int32_t style)
{
    return style >= 0 && style < int32_t(kStyleDurations.size()) ? kStyleDurations[size_t(style)] : 0;
}

void MessageBanner::Init(YarvApp* app)
{
    // Wipes the letter ids without ending their animations, so this is for a banner that has no
    // living letters.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    mApp = app;
    mLetterAnimation = -1;
    mLetterLeaveTime = kLetterLeaveExtra;
}

void MessageBanner::SetText(std::string_view text, int32_t style)
{
    if (style < MESSAGE_STYLE_ADVICE || style > MESSAGE_STYLE_ACHIEVEMENT)
        return;
    const std::string cut = CutBannerText(text);
    // Without letters, or once the countdown is over, a new message replaces the old one
    // immediately.
    if (mLetterAnimation == -1 || mCountdown < 1)
    {
        Show(cut, style);
        return;
    }
    // The letters still play: the message waits, and the letters are sent on their way out.
    mQueuedStyle = style;
    CopyBannerText(mQueuedText, cut);
    mCountdown = std::min(mCountdown, mLetterLeaveTime + kLetterQueueGrace);
}

// The order matters: old letters end before their ids are reused, and text, style and letter kind
// must be set before LayoutReanimText reads them.
void MessageBanner::Show(std::string_view text, int32_t style)
{
    ClearReanimations();
    CopyBannerText(mText, text);
    mStyle = style;
    mLetterAnimation = -1;
    mCountdown = MessageStyleDuration(style);
    if (style == MESSAGE_STYLE_HUGE_WAVE)
        mLetterAnimation = kHugeWaveLetters;
    if (mLetterAnimation != -1)
        LayoutReanimText();
    mDuration = mCountdown;
}

void MessageBanner::ClearText()
{
    // Plain text vanishes at once, while letters get time to leave. The minimum means a message
    // already closer to its end is not prolonged.
    if (mLetterAnimation == -1)
        mCountdown = 0;
    else
        mCountdown = std::min(mCountdown, mLetterLeaveTime + kLetterQueueGrace);
}

void MessageBanner::Update()
{
    const Board* board = RunningBoard();
    if (board == nullptr || board->mPaused)
        return;

    // The countdown stands still while the board is paused or the message is one that stays.
    if (mCountdown > 0 && mCountdown < kMessageStays)
    {
        --mCountdown;
        if (mCountdown == 0)
        {
            mStyle = MESSAGE_STYLE_OFF;
            if (mQueuedStyle != MESSAGE_STYLE_OFF)
            {
                // The lookup can give a different text from the one stored, so the result is cut
                // again.
                const std::string waiting = CutBannerText(LookupText(mQueuedText));
                Show(waiting, mQueuedStyle);
                mQueuedStyle = MESSAGE_STYLE_OFF;
            }
        }
    }

    const int32_t letters = std::clamp(mLetterCount, 0, kMessageBannerTextSize);
    for (int32_t i = 0; i < letters; ++i)
    {
        Reanimation* letter = FindReanimationById(mLetterIds[i]);
        if (letter == nullptr || letter->mDead)
            continue;
        float rate = kLetterEnterRate;
        // The countdown passes this value once, so the leaving animation is started once. Its rate
        // of 0 is replaced below.
        if (mCountdown == mLetterLeaveTime)
            letter->PlayAnim("anim_leave", LOOP_ONCE_THEN_HOLD, 0, 0.0f);
        if (mCountdown <= mLetterLeaveTime)
        {
            // Each letter leaves a hundredth of an update after the one before it and reaches full
            // speed half an update later.
            const float u = (float(mLetterLeaveTime - mCountdown) * 100.0f - float(i)) / 50.0f;
            rate = u <= 0.0f ? 0.0f : u >= 1.0f ? kLetterLeaveRate : kLetterLeaveRate * u;
        }
        letter->mAnimRate = rate;
        letter->Update();
    }
}

void MessageBanner::LayoutReanimText()
{
    Tavo::_Font* font = LetterFont(mStyle);
    const std::string_view text(mText, std::strlen(mText));
    mLetterLeaveTime = int32_t(text.size()) + kLetterLeaveExtra;

    // Line widths are measured before any letter is placed, because centring needs the whole line.
    // Empty text still yields one entry, so lineWidths[0] exists.
    std::vector<int> lineWidths;
    for (size_t start = 0;;)
    {
        const size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        lineWidths.push_back(font != nullptr ? font->StringWidth(line) : 0);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }

    EffectSystem* effects = g_effectSystem;
    Tavo::IdPool<Reanimation>* pool = effects != nullptr ? effects->mReanimationHolder.get() : nullptr;
    // Lines are centred on x = 0: a width of 200 starts at -100.
    float penX = -float(lineWidths[0]) / 2.0f;
    float penY = 0.0f;
    size_t line = 0;
    size_t position = 0;
    mLetterCount = 0;
    while (position < text.size() && mLetterCount < kMessageBannerTextSize)
    {
        const size_t offset = position;
        uint32_t codePoint = 0;
        if (!Utf8Decode(text.data(), text.size(), position, codePoint))
            break;
        Reanimation* letter = pool != nullptr ? AllocReanimation(pool, penX, penY, 0, ReanimType(mLetterAnimation)) : nullptr;
        if (letter != nullptr)
        {
            // The banner moves and draws its letters; the board's render list leaves them alone.
            letter->mManualUpdate = true;
            letter->PlayAnim("anim_enter", LOOP_ONCE_THEN_HOLD, 0, 0.0f);
        }
        // A letter that could not be created keeps its place with id 0, so ids and text offsets
        // stay in step. Line feeds take an entry too.
        mLetterIds[mLetterCount] = letter != nullptr ? pool->IdOf(letter) : 0;
        mLetterOffsets[mLetterCount] = int32_t(offset);
        ++mLetterCount;
        if (codePoint == '\n')
        {
            ++line;
            penX = line < lineWidths.size() ? -float(lineWidths[line]) / 2.0f : 0.0f;
            penY += font != nullptr ? float(font->GetLineSpacing()) : 0.0f;
        }
        else if (font != nullptr)
        {
            penX += float(font->CharWidth(int(codePoint)));
        }
    }
}

void MessageBanner::ClearReanimations()
{
    // Goes over the whole array, not just mLetterCount entries, and clears the ids so that no
    // letter is ended twice.
    for (uint32_t& id : mLetterIds)
    {
        if (Reanimation* letter = FindReanimationById(id))
            letter->Die();
        id = 0;
    }
    mLetterCount = 0;
}
