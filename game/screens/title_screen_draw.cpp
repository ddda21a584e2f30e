/*
 * Paints the title screen from the state and counters that Update maintains: black with fading
 * logos first, then the title picture with the load bar. The counters run down, so a high value
 * means the start of a state. Drawing changes one thing that Update depends on: the first Draw in
 * the start state sets mDrawnYet, without which neither music nor loading begins.
 */
#include <cmath>
#include <numbers>

#include "effects/core/curves.h"
#include "effects/draw/draw_helpers.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/log.h"
#include "game/data/resource_globals.h"
#include "game/services/image_size.h"
#include "game/screens/title_screen.h"

namespace
{
// Updates over which a logo fades in and out.
constexpr int32_t kLogoFadeUpdates = 50;
constexpr int32_t kLogoCrossFadeUpdates = 35;
// Where the turf roll's cap sits against the bar, and how far it travels per pixel of bar.
constexpr float kRollTravel = 0.94f;
// A fixed screen position, unlike the grass image, which is drawn at the link's x.
constexpr int kGrassClipX = 240;

} // namespace

void TitleScreen::DrawLogo(Tavo::Graphics* g, Tavo::Image* image, int alpha)
{
    // A missing logo image is skipped, which leaves the black background.
    if (image == nullptr)
        return;
    g->colorizeImages = true;
    g->color = Tavo::Color{255, 255, 255, alpha};
    g->DrawImage(image, (width - image->GetWidth()) / 2, (height - image->GetHeight()) / 2);
    g->colorizeImages = false;
}

void TitleScreen::Draw(Tavo::Graphics* g)
{
    const bool filtered = g->linearFilter;
    g->linearFilter = true;
    // The loading thread may raise the flag at any moment, so it is read once per frame; the black
    // fill and the picture below then always agree.
    const bool loadBarShown = mTitleState == TITLESTATE_SCREEN && mLoaderScreenIsLoaded.load();
    if (!loadBarShown)
    {
        g->color = Tavo::kColorBlack;
        g->FillRect(0, 0, width, height);
    }

    const int32_t length = mTitleStateDuration;
    const int32_t timer = mTitleStateCounter;
    switch (mTitleState)
    {
    case TITLESTATE_START:
        if (!mDrawnYet)
        {
            LogFormatted("First Draw Time: {} ms", mHost->GetMillisecondsSinceStart());
            mDrawnYet = true;
        }
        break;
    case TITLESTATE_MAKER_LOGO:
    {
        int alpha = 255;
        if (timer > length - kLogoFadeUpdates)
            alpha = CurveAnimateInt(length, length - kLogoFadeUpdates, timer, 0, 255, CURVE_LINEAR);
        else if (!mDisplayPartnerLogo)
            alpha = CurveAnimateInt(kLogoFadeUpdates, 0, timer, 255, 0, CURVE_LINEAR);
        DrawLogo(g, IMAGE_MOLVANE_LOGO, alpha);
        break;
    }
    case TITLESTATE_PARTNER_LOGO:
        if (timer > length - kLogoCrossFadeUpdates)
        {
            // The two alphas always add up to 255: at counter 200 only the maker's logo shows, at
            // 165 only the partner's.
            const int a = CurveAnimateInt(length, length - kLogoCrossFadeUpdates, timer, 0, 255, CURVE_LINEAR);
            DrawLogo(g, IMAGE_MOLVANE_LOGO, 255 - a);
            DrawLogo(g, IMAGE_PARTNER_LOGO, a);
        }
        else
        {
            DrawLogo(g, IMAGE_PARTNER_LOGO,
                     CurveAnimateInt(kLogoCrossFadeUpdates, 0, timer, 255, 0, CURVE_LINEAR));
        }
        break;
    case TITLESTATE_SCREEN:
        if (loadBarShown)
        {
            g->DrawImage(IMAGE_TITLESCREEN, 0, 0);
            // The graphics can arrive between an update and a draw. Until UpdateLoadBar has placed
            // the link, its position is not usable for the bar.
            if (!mNeedToInit)
                DrawLoadBar(g);
        }
        break;
    }
    g->linearFilter = filtered;
}

void TitleScreen::DrawLoadBar(Tavo::Graphics* g)
{
    const int32_t timer = mTitleStateCounter;
    if (IMAGE_KOL_LOGO != nullptr)
    {
        const int logoY = timer > 60 ? CurveAnimateInt(100, 60, timer, -150, 10, CURVE_EASE_IN)
                                     : CurveAnimateInt(60, 50, timer, 10, 15, CURVE_BOUNCE);
        g->DrawImage(IMAGE_KOL_LOGO, width / 2 - IMAGE_KOL_LOGO->GetWidth() / 2, logoY);
    }

    const int linkX = mStartButton->x;
    const int linkY = mStartButton->y;
    g->DrawImage(IMAGE_LOADBAR_DIRT, linkX, linkY + 1);
    if (mCurBarWidth >= mTotalBarWidth)
    {
        g->DrawImage(IMAGE_LOADBAR_GRASS, linkX, linkY - 17);
        // Drawn off the screen: the shadow's texture is ready before the first level needs it.
        if (mLoadingThreadComplete)
            g->DrawImage(IMAGE_PLANTSHADOW, 1000, 0);
    }
    else
    {
        // The clip is set on a copy, so the roll and the pop-ups drawn through g are not cut off
        // at the bar's end.
        Tavo::Graphics grass(*g);
        grass.ClipRect(kGrassClipX, linkY - 17, static_cast<int>(mCurBarWidth), ImageHeight(IMAGE_LOADBAR_GRASS));
        grass.DrawImage(IMAGE_LOADBAR_GRASS, linkX, linkY - 17);

        if (IMAGE_REANIM_SODROLLCAP != nullptr)
        {
            // The roll shrinks to half size as the turf is used up: at 157 of 314 pixels the scale
            // is 0.75.
            const float scale = 1.0f - 0.5f * (mCurBarWidth / mTotalBarWidth);
            // One full turn per 180 pixels of travel, which is about 191 pixels of bar.
            const float angle = -(kRollTravel * mCurBarWidth) / 180.0f * 2.0f * std::numbers::pi_v<float>;
            Tavo::Matrix3 roll;
            roll.m[0][0] = scale * std::cos(angle);
            roll.m[0][1] = scale * std::sin(angle);
            roll.m[0][2] = static_cast<float>(linkX) + 11.0f + kRollTravel * mCurBarWidth;
            roll.m[1][0] = -scale * std::sin(angle);
            roll.m[1][1] = scale * std::cos(angle);
            // A point 35 scaled pixels below the origin stays at linkY + 15 whatever the scale, so
            // the shrinking roll keeps resting on the same level.
            roll.m[1][2] = static_cast<float>(linkY) - 20.0f + 35.0f - 35.0f * scale;
            const Tavo::Rect source{0, 0, IMAGE_REANIM_SODROLLCAP->GetWidth(), IMAGE_REANIM_SODROLLCAP->GetHeight()};
            DrawImageMatrix(g, IMAGE_REANIM_SODROLLCAP, roll, g->clipRect, Tavo::kColorWhite, Tavo::DRAWMODE_NORMAL,
                            source);
        }
    }
    // Drawn last, so the pop-ups appear in front of the bar.
    mHost->DrawReanimations(g);
}
