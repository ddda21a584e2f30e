/*
 * Draws the banner's current message for one frame and changes nothing in it. The style picks a
 * place, band, colour and lowest alpha from a table, and a font; Draw then shows a dark band with
 * text, free text, or the separately animated letters. The board supplies the clock for the
 * breathing, the pan that free text must cancel and the flag count under a house name. With no
 * board, the message still appears, with the clock and the pan taken as 0.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "effects/core/curves.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "effects/draw/draw_helpers.h"
#include "effects/text/text_table.h"
#include "effects/text/wrapped_text.h"
#include "framework/fonts/image_font.h"
#include "framework/graphics/graphics.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/message_banner.h"
#include "game/data/resource_globals.h"

namespace
{
constexpr int32_t kHugeWaveLetters = 98;
// The track of a letter animation that carries its move, turn, scale and fade.
constexpr int32_t kLetterTrack = 2;
constexpr int32_t kBreathTicks = 75;
constexpr int32_t kCentred = 2;
constexpr int32_t kCentredBothWays = 5;

// How a style is drawn: a band (height above 0) or free text whose top is at y.
struct BannerLook
{
    int32_t mY;
    int32_t mBandHeight;
    int32_t mBandOffset;
    Tavo::Color mColor;
    // The bottom of the breathing. 255 switches the breathing off, since Draw runs the curve only
    // for a value below that.
    int32_t mLowestAlpha;
};

constexpr Tavo::Color kAdviceColor{253, 245, 173, 255};

BannerLook LookOf(int32_t style)
{
    switch (style)
    {
    case MESSAGE_STYLE_ADVICE:
    case MESSAGE_STYLE_TUTORIAL_LEVEL1:
        return {400, 110, -4, kAdviceColor, 192};
    case MESSAGE_STYLE_HINT_LONG:
    case MESSAGE_STYLE_HINT_FAST:
    case MESSAGE_STYLE_HINT_STAY:
        return {527, 55, -4, kAdviceColor, 192};
    case MESSAGE_STYLE_BIG_MIDDLE:
    case MESSAGE_STYLE_BIG_MIDDLE_FAST:
        return {300, 110, 0, kAdviceColor, 192};
    case MESSAGE_STYLE_HOUSE_NAME:
        return {550, 0, 0, {255, 255, 255, 255}, 255};
    case MESSAGE_STYLE_HUGE_WAVE:
        return {330, 0, 0, {255, 0, 0, 255}, 255};
    case MESSAGE_STYLE_SLOT_MACHINE:
        return {93, 0, 0, {250, 250, 0, 255}, 64};
    case MESSAGE_STYLE_ZEN_GARDEN_LONG:
        return {514, 55, -4, kAdviceColor, 192};
    default:
        // The tutorial, tall hint, unlock and achievement styles.
        return {476, 100, -4, kAdviceColor, 192};
    }
}

Tavo::_Font* StyleFont(int32_t style)
{
    return style == MESSAGE_STYLE_SLOT_MACHINE ? FONT_GRIMHALL16 : FONT_GRIMHALL28;
}

// Null while there is no host or no running board, so callers must test it.
Board* BannerBoard()
{
    return gBoardHost != nullptr ? gBoardHost->GetCurrentBoard() : nullptr;
}
} // namespace

void MessageBanner::Draw(Tavo::Graphics* g)
{
    if (mCountdown <= 0)
        return;
    const BannerLook look = LookOf(mStyle);
    Tavo::_Font* font = StyleFont(mStyle);
    // Without letter animations (-1) the huge-wave text falls through and is drawn as plain free
    // text.
    if (mStyle == MESSAGE_STYLE_HUGE_WAVE && mLetterAnimation != -1)
    {
        DrawReanimatedText(g, font, look.mColor, float(look.mY));
        return;
    }

    const Board* board = BannerBoard();
    int32_t alpha = 255;
    if (look.mLowestAlpha < 255)
    {
        const int32_t ticks = board != nullptr ? board->mPlayTicks : 0;
        // The double modulo keeps the curve's time within 0..74 even for a negative clock: 160
        // gives 10, and -10 gives 65.
        alpha = CurveAnimateInt(kBreathTicks, 0, ((ticks % kBreathTicks) + kBreathTicks) % kBreathTicks,
                                look.mLowestAlpha, 255, CURVE_BOUNCE_SLOW_MIDDLE);
    }
    // The name fades out over its last 17 updates: at a countdown of 17 the product is 255, at 5
    // it is 75.
    if (mStyle == MESSAGE_STYLE_HOUSE_NAME)
        alpha = std::clamp(15 * mCountdown, 0, 255);
    Tavo::Color color = look.mColor;
    color.alpha = uint8_t(std::clamp(alpha, 0, 255));

    // Free text stays put on the screen while the board pans.
    const int32_t boardX = board != nullptr ? board->x : 0;
    if (look.mBandHeight > 0)
    {
        g->color = Tavo::Color(0, 0, 0, 128);
        g->FillRect(0, look.mY, 800, look.mBandHeight);
        // Without its font (not loaded) the band shows alone.
        if (font != nullptr)
            DrawLiteralTextInRect(g, mText, Tavo::Rect{0, look.mY + look.mBandOffset, 800, look.mBandHeight}, font,
                                  color, kCentredBothWays);
    }
    else if (font != nullptr)
    {
        // The rectangle is 800 wide, so starting it at centre - 400 puts its middle on the centre:
        // 340 gives -60..740.
        const int32_t centre = mStyle == MESSAGE_STYLE_SLOT_MACHINE ? 340 : 400;
        DrawLiteralTextInRect(g, mText, Tavo::Rect{centre - 400 - boardX, look.mY - font->GetAscent(), 800, 600}, font,
                              color, kCentred);
    }

    if (mStyle == MESSAGE_STYLE_HOUSE_NAME && FONT_GRIMHALL16 != nullptr && board != nullptr &&
        IsSurvivalMode(board->Mode()) && board->mChallenge && board->mChallenge->mSurvivalStage > 0)
    {
        // Multiplying before dividing keeps the remainder from being lost early. With 10 waves per
        // flag and 20 per stage, stage 3 gives 20 * 3 / 10 = 6 flags.
        const int32_t perFlag = board->GetNumWavesPerFlag();
        const int32_t flags =
            perFlag > 0 ? board->GetNumWavesPerSurvivalStage() * board->mChallenge->mSurvivalStage / perFlag : 0;
        const std::string count = TranslateWithInt(flags == 1 ? "[ONE_FLAG]" : "[COUNT_FLAGS]", "{COUNT}", flags);
        const std::string line = ReplaceFirstPlaceholder(LookupText("[FLAGS_COMPLETED]"), "{FLAGS}", count);
        // Sharing the name's alpha makes both lines fade together.
        Tavo::Color gold{224, 187, 62, color.alpha};
        DrawLiteralTextInRect(g, line, Tavo::Rect{-boardX, look.mY + 26 - FONT_GRIMHALL16->GetAscent(), 800, 600},
                              FONT_GRIMHALL16, gold, kCentred);
    }
}

void MessageBanner::DrawReanimatedText(Tavo::Graphics* g, Tavo::_Font* font, const Tavo::Color& color, float y)
{
    // Null for another kind of font; the loop then runs without drawing.
    auto* imageFont = dynamic_cast<Tavo::ImageFont*>(font);
    const size_t length = std::strlen(mText);
    const int32_t letters = std::clamp(mLetterCount, 0, kMessageBannerTextSize);
    // mDuration - mCountdown is the time already shown, so this holds until the letters are due to
    // leave.
    const bool flyingIn = mLetterAnimation == kHugeWaveLetters && mDuration - mCountdown < mLetterLeaveTime;
    for (int32_t i = 0; i < letters; ++i)
    {
        Reanimation* letter = FindReanimationById(mLetterIds[i]);
        if (letter == nullptr || letter->mDead || letter->TrackCount() <= kLetterTrack)
            return;
        ReanimKeyframe k;
        letter->GetTrackTransform(kLetterTrack, k);
        const long rounded = std::lround(float(color.alpha) * k.mAlpha);
        const int32_t alpha = int32_t(std::clamp(rounded, 0L, 255L));
        if (alpha == 0)
            return;
        const float letterX = letter->mOverlayMatrix.m[0][2];
        const float letterY = letter->mOverlayMatrix.m[1][2];
        // Flying in, the letters close in from twice their distance to the centre.
        const float x = flyingIn ? letterX * (2.0f - letter->mAnimTime) + k.mX : letterX + k.mX;
        Tavo::Matrix3 matrix = KeyframeMatrix(k);
        matrix.m[0][2] = x;
        // Letters are laid out around a height of 300; subtracting it moves that line to y.
        matrix.m[1][2] = y + letterY - 300.0f + k.mY;
        // A letter owns the bytes from its offset to the next letter's, the last one up to the end
        // of the text. The clamps keep each slice inside mText and never of negative length.
        const size_t start = size_t(std::clamp(mLetterOffsets[i], 0, int32_t(length)));
        const size_t end = i + 1 < letters ? size_t(std::clamp(mLetterOffsets[i + 1], int32_t(start), int32_t(length)))
                                           : length;
        Tavo::Color shown = color;
        shown.alpha = uint8_t(alpha);
        if (imageFont != nullptr)
            DrawStringTransformed(g, imageFont, matrix, std::string_view(mText + start, end - start), shown);
    }
}
