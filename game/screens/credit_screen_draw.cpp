/*
 * Paints the credits in layers: background pictures behind the animation's windows, then the
 * animation's render groups with effects between them, then particles, fog and the brain. Draw
 * picks the effects from the current part and from frame numbers turned into animation time, so it
 * follows whatever position the update code has set. The text roll is laid out by one function
 * that both measures and draws, which lets the scroll know its own length. Until the resources are
 * loaded it paints black, and that first frame is what lets a normal run begin loading.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "effects/core/curves.h"
#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/text/text_table.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/image.h"
#include "game/board/pool_effect.h"
#include "game/data/resource_globals.h"
#include "game/screens/credit_screen.h"
#include "game/screens/credit_screen_host.h"

namespace
{
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr Tavo::Color kBlack{0, 0, 0, 255};
constexpr Tavo::Color kWhite{255, 255, 255, 255};
constexpr int32_t kRollCentreX = 400;
constexpr int32_t kRoleRightX = 385;
constexpr int32_t kNameLeftX = 415;
constexpr int32_t kRollFirstSection = 3;
constexpr int32_t kRollLastSection = 11;
constexpr int32_t kFadeStart = 50;
constexpr int32_t kFadeEnd = 100;
constexpr int32_t kFogColumns = 14;
constexpr int32_t kFogRows = 7;
constexpr int32_t kFogCels = 8;
constexpr uint32_t kDiscoVertexColour = 0x80FFFFFF;
constexpr int32_t kWarmUpTypes[] = {132, 131, 125, 126, 7};

std::string Translated(std::string_view line)
{
    return LookupText(line);
}

// The line of a text up to the next line feed; moves pos past it. Empty at the end.
std::string_view NextLine(std::string_view text, size_t& pos)
{
    // At the end of the text the result stays empty, so a shorter column simply yields blank lines
    // beside a longer one. An empty line in the middle is also returned empty, but pos moves on; a
    // final line feed adds no extra line.
    if (pos >= text.size())
        return {};
    const size_t end = text.find('\n', pos);
    const std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    return line;
}

bool Near(int32_t y, int32_t spacing)
{
    // One line of margin is kept at both edges so that partly visible lines are drawn: with a
    // spacing of 20, y from -19 to 619 passes.
    return -spacing < y && y < spacing + kScreenHeight;
}

// The track's current keyframe; false when the animation lacks the track (nothing is logged for a
// frame drawn many times a second).
bool TrackNow(const Reanimation& reanim, const char* name, ReanimKeyframe& out)
{
    if (!reanim.HasTrack(name))
        return false;
    reanim.GetTrackTransform(reanim.TrackIndexByName(name), out);
    return true;
}

bool Shown(const ReanimKeyframe& keyframe)
{
    // A frame value of -1 marks a track that is hidden at this moment.
    return keyframe.mFrame != -1.0f;
}

// A background picture seen through the rectangle of the track's current image.
void DrawWindow(Tavo::Graphics* g, const Reanimation& reanim, const char* track, Tavo::Image* image, int32_t dx,
                int32_t dy)
{
    ReanimKeyframe now{};
    if (image == nullptr || !TrackNow(reanim, track, now) || !Shown(now))
        return;
    Tavo::Image* window = now.mImage.GetImage();
    if (window == nullptr)
        return;
    const int32_t x = int32_t(now.mX);
    const int32_t y = int32_t(now.mY);
    // The clip is set on a copy, so the caller's drawing area stays as it was.
    Tavo::Graphics clipped(*g);
    clipped.ClipRect(x, y, window->width - 1, window->height - 1);
    // The offset is relative to the window, so the picture travels along with the window as the
    // track moves.
    clipped.DrawImage(image, x + dx, y + dy);
}

void DrawDisco(Tavo::Graphics* g, float seconds)
{
    Tavo::Image* lights = IMAGE_REANIM_CREDITS_DISCOLIGHTS;
    if (lights == nullptr || g->destination == nullptr)
        return;
    constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;
    for (float centre : {600.0f, 200.0f})
    {
        Tavo::TriVertex c[4];
        for (int k = 0; k < 4; ++k)
        {
            // The corners lie a quarter turn apart on a wide ellipse and turn by one radian per
            // second. At 0 seconds with centre 600 they are (1200, 450), (600, 650), (0, 450) and
            // (600, 250).
            c[k].x = 600.0f * std::cos(seconds + float(k) * kQuarter) + centre;
            c[k].y = 200.0f * std::sin(seconds + float(k) * kQuarter) + 450.0f;
            c[k].color = kDiscoVertexColour;
        }
        // Two triangles sharing the edge from corner 1 to corner 3 make up the four-sided patch,
        // with the whole picture stretched over it.
        const Tavo::TriVertex triangles[2][3] = {
            {{c[0].x, c[0].y, 0, 0, kDiscoVertexColour}, {c[1].x, c[1].y, 1, 0, kDiscoVertexColour},
             {c[3].x, c[3].y, 0, 1, kDiscoVertexColour}},
            {{c[3].x, c[3].y, 0, 1, kDiscoVertexColour}, {c[1].x, c[1].y, 1, 0, kDiscoVertexColour},
             {c[2].x, c[2].y, 1, 1, kDiscoVertexColour}}};
        g->destination->DrawTrianglesTex(lights, triangles, 2, Tavo::Rect{0, 0, kScreenWidth, kScreenHeight}, kWhite,
                                         g->drawMode, 0.0f, 0.0f, g->linearFilter);
    }
}

void DrawAt(Tavo::Graphics* g, Tavo::Image* image, int32_t x, int32_t y)
{
    if (image != nullptr)
        g->DrawImage(image, x, y);
}
} // namespace

int32_t DrawCreditsRoll(Tavo::Graphics* g, int32_t y, bool draw)
{
    Tavo::_Font* title = FONT_GRIMHALL28;
    Tavo::_Font* body = FONT_GRIMHALL16;
    // Without a target this becomes a pure measurement. The value of y advances in the same way
    // whether or not lines are drawn, so both uses agree on the height.
    draw = draw && g != nullptr;
    const int32_t startY = y;
    const int32_t titleSpacing = title != nullptr ? title->GetLineSpacing() : 0;
    const int32_t s = body != nullptr ? body->GetLineSpacing() : 0;

    if (draw && title != nullptr && Near(y, titleSpacing))
    {
        const std::string name = Translated("[CREDITS_GAMENAME]");
        title->DrawString(g, kRollCentreX - title->StringWidth(name) / 2, y, name, kWhite);
    }
    y += titleSpacing + 20;

    for (int32_t n = kRollFirstSection; n <= kRollLastSection; ++n)
    {
        std::string roles;
        // A section number without text is skipped and takes up no space.
        if (!TryLookupText("[CREDITS_ROLES" + std::to_string(n) + "]", roles))
            continue;
        // A leading '^' makes the section a centred heading with no names. A lone '^' draws
        // nothing but still takes the heading's space.
        if (!roles.empty() && roles[0] == '^')
        {
            if (roles.size() > 1 && draw && body != nullptr && Near(y, s))
            {
                const std::string heading = Translated(std::string_view(roles).substr(1));
                body->DrawString(g, kRollCentreX - body->StringWidth(heading) / 2, y, heading, kWhite);
            }
            y += s + 10;
            continue;
        }
        std::string names;
        if (!TryLookupText("[CREDITS_NAMES" + std::to_string(n) + "]", names))
            names.clear();
        size_t rolePos = 0;
        size_t namePos = 0;
        // Rows go on until both columns are used up: two roles beside five names make five rows,
        // followed by a gap of 10.
        while (rolePos < roles.size() || namePos < names.size())
        {
            const std::string_view role = NextLine(roles, rolePos);
            const std::string_view name = NextLine(names, namePos);
            if (draw && body != nullptr && Near(y, s))
            {
                if (!role.empty())
                {
                    const std::string text = Translated(role);
                    // Roles end at 385 and names begin at 415, leaving a gap of 30 around the
                    // screen's centre.
                    body->DrawString(g, kRoleRightX - body->StringWidth(text), y, text, kWhite);
                }
                if (!name.empty())
                    body->DrawString(g, kNameLeftX, y, Translated(name), kWhite);
            }
            y += s;
        }
        y += 10;
    }
    return y - startY;
}

void DrawReanimFrameOnce(Tavo::Graphics* g, int32_t type)
{
    Reanimation reanim;
    reanim.Reset();
    reanim.InitType(0.0f, 0.0f, ReanimType(type));
    reanim.mAnimTime = 0.0f;
    reanim.DrawRenderGroup(g, 0);
    // The animation is a local that is in no pool, so its track states are released by hand.
    reanim.FreeTrackStates();
}

void CreditScreen::DrawOverlay(Tavo::Graphics* g)
{
    if (mCreditsStage != kRollPart)
        return;
    // The black is full up to count 50 and gone at 100; at 75 it is about half of 255.
    const int32_t alpha = CurveAnimateInt(kFadeStart, kFadeEnd, mFinalCounter, 255, 0, CURVE_LINEAR);
    if (alpha <= 0)
        return;
    g->color = Tavo::Color{0, 0, 0, alpha};
    g->FillRect(0, 0, kScreenWidth, kScreenHeight);
}

void CreditScreen::DrawWarmUp(Tavo::Graphics* g)
{
    // These pictures are drawn only to make them ready; Draw fills the screen with black right
    // afterwards, so they are not seen.
    for (Tavo::Image* image : {IMAGE_BACKGROUND1, IMAGE_BACKGROUND2, IMAGE_BACKGROUND3, IMAGE_BACKGROUND4,
                               IMAGE_BACKGROUND5})
        DrawAt(g, image, 0, 0);
    for (int32_t type : kWarmUpTypes)
        DrawReanimFrameOnce(g, type);
}

void CreditScreen::Draw(Tavo::Graphics* g)
{
    g->linearFilter = true;
    g->color = kBlack;
    if (!mPreloaded)
    {
        g->FillRect(0, 0, width, height);
        // This releases Update, which waits for a count other than 0. It is set rather than
        // increased, so it remains 1 however many black frames pass before loading.
        mDrawCount = 1;
        return;
    }
    // After the black frames the count is still 1, so the warm-up runs on the first draw with
    // loaded resources and not again.
    if (mDrawCount++ == 1)
        DrawWarmUp(g);
    g->color = kBlack;
    g->FillRect(0, 0, width, height);

    Reanimation* reanim = MainReanim();
    if (reanim == nullptr)
    {
        if (mCreditsStage == kRollPart)
        {
            // The height is measured first because the scroll repeats after the text and one
            // screen have passed. With a height of 1400 and a count of 1000 the text is at 600 -
            // 300 = 300; after a shift of 2000 it starts again from the bottom edge.
            const int32_t h = DrawCreditsRoll(nullptr, 0, false);
            DrawCreditsRoll(g, kScreenHeight - (int32_t(float(mFinalCounter) * 0.3f) % (h + kScreenHeight)), true);
        }
        return;
    }
    const int32_t keyframes = CreditsKeyframeCount(reanim);
    auto frameTime = [keyframes](float frame) { return CreditsFrameTime(keyframes, frame); };
    const float t = reanim->mAnimTime;
    ReanimKeyframe background{};
    ReanimKeyframe background2{};
    const bool backgroundShown = TrackNow(*reanim, "Background", background) && Shown(background);
    const bool background2Shown = TrackNow(*reanim, "Background2", background2) && Shown(background2);
    // The copy is taken before any clip or shift of g. It later moves with the second background,
    // while g stays in screen coordinates.
    Tavo::Graphics g2(*g);

    if (mCreditsStage == 1 && t < frameTime(125))
    {
        DrawWindow(g, *reanim, "Background2", IMAGE_BACKGROUND1, -400, -300);
        DrawWindow(g, *reanim, "Background3", IMAGE_BACKGROUND1, -400, -300);
        DrawWindow(g, *reanim, "Background4", IMAGE_BACKGROUND2, -400, -300);
    }
    else if (mCreditsStage == 2 && t < frameTime(125))
    {
        DrawWindow(g, *reanim, "Background", IMAGE_BACKGROUND1, -80, -360);
        ReanimKeyframe third{};
        if (TrackNow(*reanim, "Background3", third) && Shown(third) && third.mImage.GetImage() != nullptr)
        {
            Tavo::Image* window = third.mImage.GetImage();
            Tavo::Graphics moved(*g);
            // The shift puts local point (20, 260) at the window's corner, so the background and
            // the pool can share one set of coordinates. With the window at x 100 the shift is 80
            // and the background's left edge falls at -140.
            moved.translateX += float(int32_t(third.mX) - 20);
            moved.translateY += float(int32_t(third.mY) - 260);
            moved.ClipRect(20, 260, window->width - 1, window->height - 1);
            DrawAt(&moved, IMAGE_BACKGROUND3, -220, 0);
            DrawAt(&moved, IMAGE_POOL, 34, 278);
        }
        DrawWindow(g, *reanim, "Background4", IMAGE_BACKGROUND2, -400, -300);
    }
    else if (mCreditsStage == kRollPart)
    {
        const int32_t h = DrawCreditsRoll(nullptr, 0, false);
        DrawCreditsRoll(g, kScreenHeight - (int32_t(float(mFinalCounter) * 0.3f) % (h + kScreenHeight)), true);
    }

    // This group comes after the window pictures and therefore lies over them.
    reanim->DrawRenderGroup(g, 1);

    bool pool = false;
    bool overlay = false;
    bool mask = false;
    bool disco = false;
    bool fogMachine = false;
    bool fogGrid = false;
    if (mCreditsStage == 0)
    {
        pool = (frameTime(203) < t && t < frameTime(268)) || (frameTime(305) < t && t < frameTime(339));
        overlay = frameTime(305) < t && t < frameTime(339);
    }
    else if (mCreditsStage == 1)
    {
        if (frameTime(187) < t && t < frameTime(249))
        {
            pool = true;
            disco = backgroundShown || background2Shown;
        }
        if (frameTime(123) < t && t < frameTime(189) && backgroundShown)
            disco = true;
        if (frameTime(189) < t && t < frameTime(249) && background2Shown)
            disco = fogMachine = fogGrid = true;
    }
    else if (mCreditsStage == 2)
    {
        mask = frameTime(123) < t && t < frameTime(218);
        disco = t > frameTime(217) && backgroundShown;
    }

    if (background2Shown)
    {
        // The added 220 cancels the -220 used for the background 5 mask below, which thus starts
        // exactly at the track's x.
        g2.translateX += background2.mX + 220.0f;
        if (pool)
            if (PoolEffect* effect = mHost.GetPoolEffect())
                effect->Draw(&g2, false);
        if (overlay)
        {
            DrawAt(&g2, IMAGE_BACKGROUND3_GAMEOVER_INTERIOR_OVERLAY, -171, 241);
            reanim->DrawRenderGroup(g, 0);
            // Until the clip is reset below, what is drawn through g is cut off left of x 48; the
            // copy g2 is not affected.
            g->ClipRect(48, 0, kScreenWidth, kScreenHeight);
        }
        else
        {
            reanim->DrawRenderGroup(g, 0);
        }
    }
    else
    {
        // Without the second background g2 has not been shifted, so the overlay and mask would
        // land in the wrong place.
        overlay = false;
        mask = false;
        reanim->DrawRenderGroup(g, 0);
    }

    // Frames passed divided by the rate give seconds: 280 keyframes at time 0.5 and 7 per second
    // are 20. A rate that is not positive is replaced by 1 to avoid dividing by zero.
    if (disco)
        DrawDisco(g, float(keyframes) * t / (reanim->mAnimRate > 0.0f ? reanim->mAnimRate : 1.0f));
    if (fogMachine)
        DrawAt(&g2, IMAGE_REANIM_CREDITS_FOGMACHINE, 600, 200);
    reanim->DrawRenderGroup(g, 2);
    if (overlay)
    {
        // The full screen is restored here, before the last groups and the particles are drawn.
        g->SetClipRect(0, 0, kScreenWidth, kScreenHeight);
        DrawAt(&g2, IMAGE_BACKGROUND3_GAMEOVER_MASK, -172, 234);
    }
    if (mask)
        DrawAt(&g2, IMAGE_BACKGROUND5_GAMEOVER_MASK, -220, 81);
    reanim->DrawRenderGroup(g, 3);

    if (g_effectSystem != nullptr && g_effectSystem->mParticleHolder)
        for (ParticleSystem& system : g_effectSystem->mParticleHolder->mParticleSystemPool)
            if (!system.mDead && !system.mAttached)
                system.Draw(g);

    if (fogGrid && background2Shown)
        DrawFogGrid(&g2, reanim);
    reanim->DrawRenderGroup(g, 3);

    if (mDrawBrain)
        DrawAt(g, IMAGE_BRAIN, int32_t(mBrainPosX), int32_t(mBrainPosY));
}

void CreditScreen::DrawFogGrid(Tavo::Graphics* g, Reanimation* reanim)
{
    Tavo::Image* fog = IMAGE_FOG;
    if (fog == nullptr || reanim->mAnimRate <= 0.0f)
        return;
    const int32_t keyframes = CreditsKeyframeCount(reanim);
    const float from = CreditsFrameTime(keyframes, 189);
    const float to = CreditsFrameTime(keyframes, 249);
    // The fog fades in from frame 189 to 249. If the part is too short for those frames to differ,
    // it is fully opaque.
    const float a = to > from ? std::clamp((reanim->mAnimTime - from) / (to - from), 0.0f, 1.0f) : 1.0f;
    const int32_t alpha = int32_t(255.0f * a);
    // Time is counted in hundredths of a second: 70 frames at 7 per second give 1000.
    const float u = float(keyframes) * reanim->mAnimTime / (reanim->mAnimRate * 0.01f);
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    const int32_t across = std::max(1, fog->celColumns);
    const int32_t down = std::max(1, fog->celRows);
    for (int32_t c = 0; c < kFogColumns; ++c)
    {
        for (int32_t r = 0; r < kFogRows; ++r)
        {
            // The number depends only on the cell's place, so each cell keeps its picture while
            // its colour changes. Column 2, row 3 gives 3 * 19 + 2 = 59, hence cel 3 and a
            // darkening of 19.
            const int32_t n = r * (c + 17) + c;
            const float m = float(n % 20);
            const float wave1 = 8.0f * std::sin(kTwoPi * u / 500.0f + 3.0f * kTwoPi * float(c) / 14.0f);
            // The two waves repeat every 5 and 9 seconds and run three times across the columns
            // and rows. Around the base of 13 the sum stays between 1 and 25.
            const float wave2 = 4.0f * std::sin(kTwoPi * u / 900.0f + 3.0f * kTwoPi * float(r) / 7.0f) + 13.0f + wave1;
            const int32_t cel = n % kFogCels;
            // A cel the picture lacks is left out.
            if (cel >= across * down)
                continue;
            // Red and green are lowered half as much again as blue, which gives a bluish tint.
            // With at most 19 + 25 taken off, they stay above 188 and blue above 210, so no
            // clamping is needed.
            const int32_t rg = int32_t(255.0f - 1.5f * m - 1.5f * wave2);
            const int32_t b = int32_t(255.0f - m - wave2);
            g->color = Tavo::Color{rg, rg, b, alpha};
            g->colorizeImages = true;
            // The cel number is split into column and row of the sheet: in one four cels wide, cel
            // 5 is column 1, row 1.
            g->DrawImageCel(fog, 80 * c - 15, 85 * r + 200, cel % across, cel / across);
            g->colorizeImages = false;
        }
    }
    g->color = kWhite;
}
