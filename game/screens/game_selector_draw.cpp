/*
 * Paints the main menu in two passes. Draw lays down the selector animation's back group, the
 * clouds and its front group, then the greeting on the wooden sign. DrawOverlay runs above the
 * buttons and adds the level number, garden hint, rising hand, grass, flowers, trophy and tooltip.
 * Both look animations up by id on each call and skip what is gone. Many positions come from the
 * selector's tracks, so those parts move with the scene.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "effects/core/effect_system.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/draw/draw_helpers.h"
#include "framework/graphics/memory_image.h"
#include "framework/fonts/image_font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/image.h"
#include "framework/graphics/screen_size.h"
#include "game/screens/game_selector_host.h"
#include "game/services/dialog_id.h"
#include "game/data/resource_globals.h"
#include "game/screens/game_selector.h"
#include "game/screens/new_yarv_button.h"
#include "game/services/tool_tip.h"
#include "game/board/zen_garden.h"
#include "game/player/player_profile.h"

namespace
{
constexpr Tavo::Color kGreetingColor{255, 245, 200, 255};
constexpr float kGreetingCentreX = 170.5f;
constexpr float kGreetingBaselineY = 102.5f;
constexpr int kHandClipBottom = 560;
constexpr int kMaxArea = 6;

// HasTrack is asked first because a missing name would be looked up as track 0; without the track
// the caller gets a default keyframe.
ReanimKeyframe TrackTransform(const Reanimation& reanim, const char* trackName)
{
    ReanimKeyframe transform{};
    if (reanim.HasTrack(trackName))
        reanim.GetTrackTransform(reanim.TrackIndexByName(trackName), transform);
    return transform;
}

void DrawButtonImageAt(Tavo::Graphics* g, const NewYarvButton& button, float fractionX, float fractionY)
{
    g->DrawImageF(button.buttonImage, float(button.x + button.mButtonOffsetX) + fractionX,
                  float(button.y + button.mButtonOffsetY) + fractionY);
}
} // namespace

void GameSelector::Draw(Tavo::Graphics* g)
{
    // The store and the almanac cover the whole screen.
    if (mHost.IsDialogOpen(DIALOG_STORE) || mHost.IsDialogOpen(DIALOG_ALMANAC))
        return;
    g->linearFilter = true;

    Reanimation* selector = FindSelectorReanim();
    if (selector != nullptr)
        selector->DrawRenderGroup(g, 1);
    // Clouds go between the selector's group 1 and group 0, so the front scenery covers them as
    // they cross. They are drawn even when the selector animation is gone.
    for (uint32_t id : mCloudReanimIds)
    {
        if (Reanimation* cloud = mHost.FindReanimation(id))
            cloud->DrawRenderGroup(g, 0);
    }
    if (selector == nullptr)
        return;
    selector->DrawRenderGroup(g, 0);

    if (mSelectorState == SELECTOR_OPEN)
    {
        // The buttons are not drawn yet; their pictures follow the sliding background smoothly.
        const ReanimKeyframe right = TrackTransform(*selector, "SelectorScreen_BG_Right");
        // Buttons sit on whole pixels, so the part cut off by PlaceButtonAtTrack is added back.
        // With the track at 80.25, Options is placed at int(80.25 + 494) = 574 and its picture
        // gets the missing 0.25.
        const float fractionX = std::fmod(right.mX, 1.0f);
        const float fractionY = std::fmod(right.mY, 1.0f);
        for (const NewYarvButton* button : {mOptionsButton.get(), mQuitButton.get(), mHelpButton.get()})
            DrawButtonImageAt(g, *button, fractionX, fractionY);
    }

    const PlayerProfile* profile = mHost.GetProfile();
    // The name waits for its sign: during the opening, and while a new player is still being
    // named, no greeting is drawn.
    if (profile == nullptr || profile->mName.empty() || mSelectorState == SELECTOR_OPEN ||
        mSelectorState == SELECTOR_NEW_USER || !selector->HasTrack("woodsign1"))
        return;
    auto* font = dynamic_cast<Tavo::ImageFont*>(FONT_FENWABEX16);
    if (font == nullptr)
        return;
    const std::string greeting = profile->mName + "!";
    // Half the width is cut to whole pixels: a greeting 61 wide starts 30 left of 170.5, at 140.5.
    // The menu's own x is added so the text follows a slide.
    const float textX = kGreetingCentreX - float(int(float(font->StringWidth(greeting)) * 0.5f)) + float(x);
    const float textY = kGreetingBaselineY + float(y);
    Tavo::Matrix3 sign;
    selector->GetTrackWorldMatrix(selector->TrackIndexByName("woodsign1"), sign);
    Tavo::Matrix3 place;
    place.m[0][2] = textX;
    place.m[1][2] = textY;
    DrawStringTransformed(g, font, sign.Multiply(place), greeting, kGreetingColor);
}

void GameSelector::DrawLevelNumber(Tavo::Graphics* g, const Reanimation& selector)
{
    const ReanimKeyframe right = TrackTransform(selector, "SelectorScreen_BG_Right");
    float baseX = right.mX;
    float baseY = right.mY;
    if (mAdventureButton->isOver && mAdventureButton->isDown)
    {
        baseX += 1.0f;
        baseY += 1.0f;
    }
    const int32_t level = mLevel;
    // An area holds ten levels: level 10 gives area 1 and sub 10, level 11 gives area 2 and sub 1.
    // Past level 60 the area stays 6, so level 61 gives sub 11, for which no second number is
    // drawn.
    int32_t area = (level - 1) / 10 + 1;
    area = area < 1 ? 1 : area > kMaxArea ? kMaxArea : area;
    const int32_t sub = level - 10 * (area - 1);

    Tavo::Image* digits = IMAGE_SELECTORSCREEN_LEVELNUMBERS;
    g->PushState();
    Tavo::GraphicsStateGuard guard(g);
    g->colorizeImages = true;
    // The digits borrow the adventure button's colour, which Update switches between dark and
    // white during the launch countdown, so both blink together.
    g->color = mAdventureButton->colors[Tavo::BUTTONCOLOR_BKG];
    // Cels outside the sheet (a level below 1 gives a negative one) are not drawn.
    const auto drawCel = [&](float cx, float cy, int cel) { g->DrawImageCel(digits, int(cx), int(cy), cel, 0); };

    // Some digits are nudged by a pixel: level 13 draws its 1 one pixel lower and its 3 one pixel
    // further left.
    drawCel(baseX + 486.0f - (area == 4 ? 1.0f : 0.0f), baseY + 47.0f + (area == 1 ? 1.0f : 0.0f), area);
    if (sub < 10)
    {
        drawCel(baseX + 509.0f - (sub == 3 ? 1.0f : 0.0f), baseY + 50.0f, sub);
    }
    else if (sub == 10)
    {
        drawCel(baseX + 509.0f, baseY + 50.0f, 1);
        drawCel(baseX + 518.0f, baseY + 51.0f, 0);
    }
}

void GameSelector::DrawOverlay(Tavo::Graphics* g)
{
    if (mHost.GetProfile() == nullptr)
        return;
    g->linearFilter = true;
    Reanimation* selector = FindSelectorReanim();
    if (selector != nullptr && !mShowStartButton)
        DrawLevelNumber(g, *selector);

    DrawGardenHint(g);

    if (Reanimation* hand = mHost.FindReanimation(mHandReanimId))
    {
        g->PushState();
        Tavo::GraphicsStateGuard guard(g);
        // Cuts the hand off below 560, except its rock tracks, which ClickedAdventure marked to
        // ignore the clip.
        g->ClipRect(0, 0, Tavo::kScreenWidth, kHandClipBottom);
        hand->DrawRenderGroup(g, 0);
    }

    if (Reanimation* grass = mHost.FindReanimation(mLeafReanimId))
        grass->DrawRenderGroup(g, 0);
    for (uint32_t id : mFlowerReanimIds)
    {
        if (Reanimation* flower = mHost.FindReanimation(id))
            flower->DrawRenderGroup(g, 0);
    }

    if (selector != nullptr)
    {
        const ReanimKeyframe left = TrackTransform(*selector, "SelectorScreen_BG_Left");
        if (mHasTrophy)
        {
            // Cel 1 goes with the gold tooltip of UpdateTrophyToolTip, cel 0 with the silver one.
            g->DrawImageCel(IMAGE_SUNFLOWER_TROPHY, int(left.mX + 12.0f), int(left.mY + 345.0f),
                            mHost.HasAllTrophies() ? 1 : 0, 0);
            if (ParticleSystem* sparkle = FindTrophySparkle())
                sparkle->Draw(g);
        }
    }

    mToolTip->Draw(g);
}

void GameSelector::DrawGardenHint(Tavo::Graphics* g) const
{
    const PlayerProfile* profile = mHost.GetProfile();
    const ZenGarden* garden = mHost.GetZenGarden();
    if (profile == nullptr || garden == nullptr || !mZenGardenButton || !mZenGardenButton->visible)
        return;
    // The count is capped so the index stays within the stored plants; zero draws nothing.
    const int32_t count = std::min(profile->mNumPottedPlants, PlayerProfile::kMaxPottedPlants);
    for (int32_t i = 0; i < count; ++i)
    {
        if (garden->GetPlantsNeed(profile->mPottedPlants[i]) != PLANTNEED_WATER)
            continue;
        // One thirsty plant is enough, so the loop ends after the first bubble.
        g->DrawImage(IMAGE_PLANTSPEECHBUBBLE, mZenGardenButton->x + 106, mZenGardenButton->y + 36);
        g->DrawImage(IMAGE_WATERDROP, mZenGardenButton->x + 123, mZenGardenButton->y + 45);
        return;
    }
}
