/*
 * Paints the mode chooser: background, title, trophy counter, then the cards and the tooltip over
 * them. Draw walks mButtons and hands each index to DrawButton, which also uses it as the row of
 * the challenge table, so the two must keep the same order. DrawButton settles whether a card is
 * hidden, locked, unlocking or open, paints its picture, and passes the card's position on to
 * DrawName and DrawRecordOverlay. Those two test the unlock fields again for themselves, so a
 * change to the unlock states has to be made in all three.
 */
#include <string>

#include <fmt/format.h>

#include "effects/core/curves.h"
#include "effects/draw/draw_helpers.h"
#include "effects/text/text_style.h"
#include "effects/text/text_table.h"
#include "effects/text/wrapped_text.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/image.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/utf8.h"
#include "framework/widgets/button_widget.h"
#include "game/data/challenge_table.h"
#include "game/data/resource_globals.h"
#include "game/modes/player_progress.h"
#include "game/player/player_profile.h"
#include "game/screens/challenge_screen.h"
#include "game/screens/challenge_screen_host.h"
#include "game/services/tool_tip.h"

namespace
{
constexpr int kTitleCentreX = 400;
constexpr int kTitleY = 58;
constexpr Tavo::Color kTitleColor{220, 220, 220, 255};
constexpr int kCounterCentreX = 739;
constexpr int kCounterY = 73;
constexpr Tavo::Color kCounterColor{255, 240, 0, 255};
// Indexed by page number, so it needs kNumPages entries in page order. The limbo page's entry is
// never read, as Draw skips the counter there.
constexpr int kPageTotals[] = {10, 20, 0, 18};
constexpr float kTrophyX = 718.0f;
constexpr float kTrophyY = 26.0f;
constexpr float kTrophyScale = 0.5f;
constexpr int kLockedGrey = 92;
constexpr int kThumbnailX = 13;
constexpr int kThumbnailY = 4;
constexpr int kFrameX = -6;
constexpr int kFrameY = -2;
constexpr Tavo::Color kHoverNameColor{250, 40, 40, 255};
constexpr Tavo::Color kNameColor{42, 42, 90, 255};
constexpr int kNameCentreX = 52;
constexpr int kOneLineY = 96;
constexpr int kFirstLineY = 88;
constexpr int kSecondLineY = 102;
constexpr int kDefaultWrapThreshold = 13;
// On the survival page an open card's name breaks at the first space from this code point on.
constexpr int kSurvivalSplit = 7;
constexpr float kLockScale = 0.7f;
constexpr float kLockX = 24.0f;
constexpr float kLockY = 9.0f;
constexpr int kFlagsCentreX = 48;
constexpr int kFlagsY = 48;
constexpr Tavo::Rect kStreakRect{0, 15, 96, 200};
constexpr Tavo::Color kRecordColor{255, 0, 0, 255};
// Updates of the opening lock: the card brightens over the first half, the lock fades over all.
constexpr int32_t kBrightenedAt = 25;

// Centres by half the measured width, in whole pixels: a text 101 wide around 400 starts at 350. A
// missing font draws nothing.
void DrawCentred(Tavo::Graphics* g, Tavo::_Font* font, const std::string& text, int centreX, int y,
                 const Tavo::Color& color)
{
    if (font != nullptr)
        font->DrawString(g, centreX - font->StringWidth(text) / 2, y, text, color);
}

// The text in the outline font in white, then in the bold font in red over it.
void DrawOutlined(Tavo::Graphics* g, const std::string& text, int centreX, int y)
{
    DrawCentred(g, FONT_KELVARBOLD14OUTLINE, text, centreX, y, Tavo::kColorWhite);
    DrawCentred(g, FONT_KELVARBOLD14, text, centreX, y, kRecordColor);
}

// Byte offsets of the code points, up to the first malformed sequence.
std::vector<size_t> CodePointStarts(const std::string& text)
{
    std::vector<size_t> starts;
    size_t position = 0;
    uint32_t codePoint = 0;
    while (true)
    {
        // Utf8Decode moves position past the sequence it reads, so the start has to be kept before
        // the call.
        const size_t start = position;
        if (!Utf8Decode(text.data(), text.size(), position, codePoint))
            break;
        starts.push_back(start);
    }
    return starts;
}
} // namespace

// Counts in code points but cuts at byte offsets, so accented names break in the right place. With
// threshold 13 and splitAt -1, "Wall-nut Bowling" has 16 code points, is searched from 16 / 2 - 1
// = 7, and breaks at the space at 8.
ChallengeNameLines SplitChallengeName(const std::string& name, int threshold, int splitAt)
{
    const std::vector<size_t> starts = CodePointStarts(name);
    const int count = int(starts.size());
    if (count < threshold)
        return {false, name, std::string()};
    const int split = splitAt >= 0 ? splitAt : count / 2 - 1;
    size_t breakAt = std::string::npos;
    // Half of an empty or one-letter name less one is -1, which a threshold of 1 or less lets
    // through to here; the max keeps the index from going negative.
    for (int i = std::max(split, 0); i < count && breakAt == std::string::npos; ++i)
    {
        if (name[starts[size_t(i)]] == ' ')
            breakAt = starts[size_t(i)];
    }
    // Reached when no space follows the split point: "Big Underground" is searched from 6, finds
    // none, and breaks at 3 instead. A byte search is enough, since no multi-byte UTF-8 sequence
    // contains the space byte.
    if (breakAt == std::string::npos)
        breakAt = name.find(' ');
    if (breakAt == std::string::npos)
        return {true, name, std::string()};
    // The space itself is dropped. If it ends the name, the second line is empty, which DrawName
    // allows for.
    return {true, name.substr(0, breakAt), name.substr(breakAt + 1)};
}

void ChallengeScreen::Draw(Tavo::Graphics* g)
{
    g->linearFilter = true;
    if (IMAGE_CHALLENGE_BACKGROUND != nullptr)
        g->DrawImage(IMAGE_CHALLENGE_BACKGROUND, 0, 0);
    const char* title = mPage == CHALLENGE_PAGE_SURVIVAL ? "[PICK_AREA]"
                        : mPage == CHALLENGE_PAGE_PUZZLE ? "[SPOOKY_POTS]"
                                                         : "[PICK_CHALLENGE]";
    DrawCentred(g, FONT_GRIMHALL28, LookupText(title), kTitleCentreX, kTitleY, kTitleColor);
    // The range test guards the index into kPageTotals.
    if (mPage != CHALLENGE_PAGE_LIMBO && mPage >= 0 && mPage < kNumPages)
        DrawCentred(g, FONT_DERADAVOZIRIDIZ15, fmt::format("{}/{}", TrophiesOnPage(mPage), kPageTotals[mPage]),
                    kCounterCentreX, kCounterY, kCounterColor);
    if (IMAGE_TROPHY != nullptr)
        DrawImageScaled(g, IMAGE_TROPHY, kTrophyX, kTrophyY, kTrophyScale, kTrophyScale);
    for (size_t k = 0; k < mButtons.size(); ++k)
        DrawButton(g, int32_t(k));
    mToolTip->Draw(g);
}

void ChallengeScreen::DrawButton(Tavo::Graphics* g, int32_t rowIndex)
{
    const Tavo::ButtonWidget& button = *mButtons[size_t(rowIndex)];
    if (!button.visible)
        return;
    const ChallengeDefinition& row = ChallengeTable[size_t(rowIndex)];
    int x = button.x;
    int y = button.y;
    // A pressed card shifts by one pixel each way; the name and overlay get the shifted position,
    // so the whole card moves together.
    if (button.IsButtonDown())
    {
        ++x;
        ++y;
    }
    // A need of exactly 1 goes on below and is drawn as a locked card.
    if (ShownTrophiesNeeded(rowIndex) > 1)
    {
        if (IMAGE_CHALLENGE_BLANK != nullptr)
            g->DrawImage(IMAGE_CHALLENGE_BLANK, x, y);
        return;
    }

    const bool unlocking = mUnlockState != UNLOCK_OFF && rowIndex == mUnlockChallengeIndex;
    const bool shaking = unlocking && mUnlockState == UNLOCK_SHAKING;
    int grey = 255;
    // While the lock shakes the card stays as dark as a locked one, whether or not its button is
    // disabled.
    if (button.disabled || shaking)
        grey = kLockedGrey;
    else if (unlocking)
        grey = CurveAnimateInt(0, kOpenUpdates - kBrightenedAt, kOpenUpdates - mUnlockStateCounter, kLockedGrey, 255,
                               CURVE_LINEAR);
    // At full brightness the tint is left off altogether.
    if (grey != 255)
    {
        g->colorizeImages = true;
        g->color = Tavo::Color{grey, grey, grey, 255};
    }
    Tavo::Image* sheet =
        row.mPage == CHALLENGE_PAGE_SURVIVAL ? IMAGE_SURVIVAL_THUMBNAILS : IMAGE_CHALLENGE_THUMBNAILS;
    if (sheet != nullptr)
    {
        // At least one column, so a sheet reporting none cannot cause a division by zero. With 5
        // columns, icon 7 is column 2, row 1.
        const int columns = std::max(1, sheet->celColumns);
        const int index = row.mChallengeIconIndex;
        g->DrawImageCel(sheet, x + kThumbnailX, y + kThumbnailY, index % columns, index / columns);
    }
    // Ends the tint before the frame is drawn, so that only the thumbnail is darkened.
    g->colorizeImages = false;

    // A card playing its unlock animation does not react to the pointer.
    const bool hovered = button.isOver && !unlocking;
    Tavo::Image* frame = hovered ? IMAGE_CHALLENGE_WINDOW : IMAGE_CHALLENGE_WINDOW_HIGHLIGHT;
    if (frame != nullptr)
        g->DrawImage(frame, x + kFrameX, y + kFrameY);
    DrawName(g, rowIndex, x, y, hovered ? kHoverNameColor : kNameColor);
    DrawRecordOverlay(g, rowIndex, x, y);
}

void ChallengeScreen::DrawName(Tavo::Graphics* g, int32_t rowIndex, int x, int y, const Tavo::Color& color)
{
    const Tavo::ButtonWidget& button = *mButtons[size_t(rowIndex)];
    const ChallengeDefinition& row = ChallengeTable[size_t(rowIndex)];
    const bool shaking = mUnlockState == UNLOCK_SHAKING && rowIndex == mUnlockChallengeIndex;
    // The real name first appears when the state moves from shaking to opening. At the default
    // threshold the question mark stays on one line.
    const std::string name = button.disabled || shaking ? std::string("?") : LookupText(row.mChallengeName);
    const int threshold = mHost.GetInteger("CHALLENGE_SCREEN_BUTTON_AUTO_WRAP_NUM", kDefaultWrapThreshold);
    const bool survivalOpen = row.mPage == CHALLENGE_PAGE_SURVIVAL && !button.disabled;
    // The fixed start does not move with the name's length, where half of a 30-letter name would
    // begin the search at 14.
    const ChallengeNameLines lines = SplitChallengeName(name, threshold, survivalOpen ? kSurvivalSplit : -1);
    const int centreX = x + kNameCentreX;
    if (!lines.twoLines)
    {
        DrawCentred(g, FONT_FENWABEX12, lines.first, centreX, y + kOneLineY, color);
        return;
    }
    DrawCentred(g, FONT_FENWABEX12, lines.first, centreX, y + kFirstLineY, color);
    if (!lines.second.empty())
        DrawCentred(g, FONT_FENWABEX12, lines.second, centreX, y + kSecondLineY, color);
}

// Draws at most one kind of overlay, in order of precedence: the unlock animation, then the
// player's record, then the lock of a disabled card.
void ChallengeScreen::DrawRecordOverlay(Tavo::Graphics* g, int32_t rowIndex, int x, int y)
{
    const Tavo::ButtonWidget& button = *mButtons[size_t(rowIndex)];
    // Records are stored by mode, not by table row, so the row has to be translated first.
    const int32_t mode = ChallengeTable[size_t(rowIndex)].mChallengeMode;
    if (mUnlockState != UNLOCK_OFF && rowIndex == mUnlockChallengeIndex)
    {
        Tavo::Image* lock = mUnlockState == UNLOCK_SHAKING ? IMAGE_LOCK : IMAGE_LOCK_OPEN;
        if (mUnlockState == UNLOCK_OPENING)
        {
            // Runs from opaque to clear as the counter falls from 25 to 0: at 25 the curve's time
            // is 0 and alpha 255, at 0 the time is 25 and alpha 0.
            const int alpha =
                CurveAnimateInt(0, kBrightenedAt, kBrightenedAt - mUnlockStateCounter, 255, 0, CURVE_LINEAR);
            g->colorizeImages = true;
            g->color = Tavo::Color{255, 255, 255, alpha};
        }
        if (lock != nullptr)
            DrawImageScaled(g, lock, float(x) + kLockX + mLockShakeX, float(y) + kLockY + mLockShakeY, kLockScale,
                            kLockScale);
        // Without this reset the fading alpha would carry over to images drawn later.
        g->colorizeImages = false;
        return;
    }
    const PlayerProfile* profile = mHost.GetProfile();
    // Without a player the record counts as 0, so a nonzero record also means that profile is not
    // null in the branches below.
    const int32_t record = profile != nullptr ? profile->mChallengeRecords[mode] : 0;
    if (record != 0)
    {
        if (HasTrophyForMode(profile, mode))
        {
            if (IMAGE_MINIGAME_TROPHY != nullptr)
                g->DrawImage(IMAGE_MINIGAME_TROPHY, x + kFrameX, y + kFrameY);
        }
        else if (mode == GAMEMODE_SPOOKY_POTS_ENDLESS || mode == GAMEMODE_I_ZOMBIE_ENDLESS)
        {
            const std::string flags =
                record == 1 ? LookupText("[ONE_FLAG]") : TranslateWithInt("[COUNT_FLAGS]", "{COUNT}", record);
            DrawOutlined(g, flags, x + kFlagsCentreX, y + kFlagsY);
        }
        else if (IsSurvivalEndlessMode(mode))
        {
            const std::string streak = TranslateWithInt("[LONGEST_STREAK]", "{STREAK}", record);
            const Tavo::Rect rect{x + kStreakRect.x, y + kStreakRect.y, kStreakRect.width, kStreakRect.height};
            DrawLiteralTextInRect(g, streak, rect, FONT_KELVARBOLD14OUTLINE, Tavo::kColorWhite, TEXT_JUSTIFY_CENTRE);
            DrawLiteralTextInRect(g, streak, rect, FONT_KELVARBOLD14, kRecordColor, TEXT_JUSTIFY_CENTRE);
        }
        // Leaves even when no branch matched: a mode with a record but no trophy shows nothing,
        // and a card with a record never gets the lock.
        return;
    }
    // Same place and scale as the animated lock without its shake offsets, so the lock does not
    // jump when the shaking starts.
    if (button.disabled && IMAGE_LOCK != nullptr)
        DrawImageScaled(g, IMAGE_LOCK, float(x) + kLockX, float(y) + kLockY, kLockScale, kLockScale);
}
