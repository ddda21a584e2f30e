/*
 * Draws a zombie with its ice, butter, sled, cord and shadow, in coordinates relative to the
 * zombie's corner. Draw layers the parts from back to front and hands the body to DrawReanim,
 * which sets clip and colours and then picks the special drawing a type needs. DrawBungee calls
 * DrawReanim again for the zombie it carries. The methods are const but still write to two shared
 * things: the graphics context and the colour fields of the body's Reanimation. So colours must be
 * set before each render group, and clips and offsets put back or kept to a copy.
 */
#include <algorithm>
#include <cmath>

#include "effects/core/attachment.h"
#include "effects/core/curves.h"
#include "effects/draw/draw_helpers.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
// While no clip is set the clip height carries this; anything above it clips the body.
constexpr float kClipLimit = -100.0f;
constexpr int32_t kSpotlightFirstChange = 700;
// DancerSpotlightColorIndex takes its result modulo 5, so this list and that divisor must change
// together.
constexpr Tavo::Color kSpotlightColors[] = {
    {250, 250, 160, 255}, {114, 234, 170, 255}, {216, 126, 202, 255}, {90, 110, 140, 255}, {240, 90, 130, 255}};

// The boss phase in which its arm comes down over the bungees' cords.
constexpr int32_t kBossRaisingArmPhase = 84;

// The colours stay in the Reanimation until they are overwritten, so a later render group drawn
// with other colours needs another call first.
void ApplyColors(Reanimation& body, const ZombieBodyColors& colors)
{
    body.mColorOverride = colors.mMain;
    body.mExtraAdditiveColor = colors.mAdditive;
    body.mEnableExtraAdditiveDraw = colors.mAdditiveOn;
}

// Opens the clip to the whole destination rather than to what it was before, so a clip set by a
// caller is lost as well.
void ResetClip(Tavo::Graphics* g)
{
    g->clipRect = Tavo::Rect{0, 0, g->destination->width, g->destination->height};
}

// A clip in the context's coordinates; a negative size clips everything away.
void SetClip(Tavo::Graphics* g, int32_t x, int32_t y, int32_t width, int32_t height)
{
    g->SetClipRect(x, y, std::max(width, 0), std::max(height, 0));
}

bool IsNightForShadows(BackgroundType background)
{
    return background == BACKGROUND_NIGHT || background == BACKGROUND_FOG || background == BACKGROUND_NIGHT_ROOF ||
           background == BACKGROUND_MUSHROOM_GARDEN || background == BACKGROUND_AQUARIUM;
}

// Where the ice block goes for a type: mX from the zombie's corner, mY on top of the body offset
// plus 92, and mScale for both directions.
struct IceBlockPlace
{
    float mX;
    float mY;
    float mScale;
};

IceBlockPlace IceBlockPlaceFor(int32_t type)
{
    switch (type)
    {
    case BALLOON_ZOMBIE:
        return {37, 27, 1};
    case DIGGER_ZOMBIE:
        return {19, 0, 1};
    case POGO_ZOMBIE:
        return {36, 20, 1};
    case BUNGEE_ZOMBIE:
        return {1, -23, 1.2f};
    case CATAPULT_ZOMBIE:
        return {78, 0, 1};
    case GARGANTUAR:
    case REDEYED_GARGANTUAR:
        return {26, -7, 1.6f};
    default:
        return {46, 0, 1};
    }
}

// Borrows the context's colour, colorize flag and draw mode for one image and puts all three back,
// so callers can mix tinted and plain drawing freely.
void DrawTinted(Tavo::Graphics* g, Tavo::Image* image, float x, float y, float scale, const Tavo::Color& color,
                int drawMode = Tavo::DRAWMODE_NORMAL)
{
    const bool colorize = g->colorizeImages;
    const Tavo::Color old = g->color;
    const int mode = g->drawMode;
    g->colorizeImages = true;
    g->color = color;
    g->drawMode = drawMode;
    DrawImageScaled(g, image, x, y, scale, scale);
    g->colorizeImages = colorize;
    g->color = old;
    g->drawMode = mode;
}
} // namespace

// Gives the place in kSpotlightColors for a dancer's age. Before 700 it is 0; at 700 it is 49 % 5
// = 4, at 800 it is 56 % 5 = 1, then 3, 0 and 2. Since 7 and 5 share no factor, all five colours
// come up before one repeats.
int32_t DancerSpotlightColorIndex(int32_t age)
{
    if (age < kSpotlightFirstChange)
        return 0;
    // Two places on in the list every 100 updates.
    return ((age / 100) * 7) % 5;
}

GameScene Zombie::CurrentScene() const
{
    // A zombie without a board counts as being in play, so the tests for the zombies-won scene
    // fail for it.
    return mBoard != nullptr ? mBoard->mHost.GetGameScene() : SCENE_PLAYING;
}

// Returns whether the zombie should be drawn at all, and may narrow the clip on the way. It
// matters only for house zombies in the zombies-won scene: they stay hidden until the cut-scene
// time has passed 1500, about 150 updates, and are then cut to an area that depends on the
// background.
bool Zombie::ClipForZombiesWon(Tavo::Graphics* g) const
{
    if (mFromWave != kZombieFromWaveHouse || mBoard == nullptr || CurrentScene() != SCENE_ZOMBIES_WON)
        return true;
    // The cut-scene's time counts from 0 when the zombies won and grows by 10 each update.
    if (mBoard->mCutScene == nullptr || mBoard->mCutScene->mCutsceneTime <= 1500)
        return false;
    int32_t left = -123;
    int32_t height = 600;
    switch (mBoard->mBackground)
    {
    case BACKGROUND_POOL:
    case BACKGROUND_FOG:
        left = -172;
        break;
    case BACKGROUND_ROOF:
    case BACKGROUND_NIGHT_ROOF:
        // On a roof the area is only 187 high, so whatever lies lower than that on the board is
        // cut off.
        left = -220;
        height = 187;
        break;
    default:
        break;
    }
    // Board coordinates: the context stands at the zombie's corner.
    g->ClipRect(left - mX, -mY, 800, height);
    return true;
}

void Zombie::Draw(Tavo::Graphics* g) const
{
    // DrawBungee paints the zombie it carries through DrawReanim, so a held zombie is left out
    // here.
    if (mHeightState == HEIGHT_HELD_BY_BUNGEE)
        return;
    if (!ClipForZombiesWon(g))
        return;
    const ZombieDrawPosition pos = GetDrawPos();
    const bool iceBlock = mIceTrapCountdown > 0 && !mInPool && mZombieType != BOSS;
    const IceBlockPlace ice = IceBlockPlaceFor(mZombieType);
    // The ice is drawn in two images with the body between them, this one behind and IMAGE_ICETRAP
    // in front, so the zombie looks enclosed. Both must use the same place and scale to line up.
    if (iceBlock)
        DrawImageScaled(g, IMAGE_ICETRAP2, ice.mX, pos.mBodyOffsetY + 92.0f + ice.mY, ice.mScale, ice.mScale);

    // In this mode only the body is hidden; ice, butter and attached effects are still drawn and
    // give the zombie's place away. Display zombies stay visible.
    if (CurrentMode() != GAMEMODE_INVISIGHOUL || mFromWave == kZombieFromWaveDisplay)
        DrawReanim(g, pos, kRenderGroupNormal);

    if (iceBlock)
        DrawImageScaled(g, IMAGE_ICETRAP, ice.mX, pos.mBodyOffsetY + 92.0f + ice.mY, ice.mScale, ice.mScale);
    if (mButterCountdown > 0)
        DrawButter(g, pos);

    if (mAttachmentId != 0)
    {
        // The attached effects live in board coordinates.
        Tavo::Graphics copy(*g);
        // Taking off the zombie's corner turns the context back to board coordinates, while the
        // body offset keeps the effects moving with the body. The copy keeps this shift and the
        // clip below away from the caller's context.
        copy.translateX -= float(mX);
        copy.translateY += -float(mY) + pos.mBodyOffsetY;
        if (pos.mClipHeight > kClipLimit)
            copy.ClipRect(int32_t(float(mX) + pos.mOffsetX - 400.0f), int32_t(float(mY) + pos.mOffsetY - 28.0f), 920,
                          std::max(0, int32_t(120.0f - pos.mClipHeight + 21.0f)));
        DrawAttachment(mAttachmentId, &copy, false);
    }
    ResetClip(g);
}

void Zombie::DrawButter(Tavo::Graphics* g, const ZombieDrawPosition& pos) const
{
    // This estimate from the draw position is used only when there is no body or it lacks the head
    // track; otherwise the track gives the exact place.
    float x = pos.mOffsetX + float(pos.mHeadX) + 11.0f;
    float y = pos.mOffsetY + float(pos.mHeadY) + pos.mBodyOffsetY + 21.0f;
    if (const Reanimation* body = BodyReanim())
    {
        const char* track = "anim_head1";
        if (mZombieType == CATAPULT_ZOMBIE)
            track = "Zombie_catapult_driver_head";
        else if (mPhase == PHASE_NEWSPAPER_LOST)
            track = "anim_head_look";
        if (body->HasTrack(track))
        {
            const ZombiePoint point = GetTrackPosition(track);
            // The track position is in board coordinates, so the zombie's own position is taken
            // off to get back to the context's.
            x = point.mX - mPosX;
            y = point.mY - mPosY;
        }
    }
    // A common shift from the head point to the image's corner; the cases below add to it for
    // types whose heads differ in size or place.
    x -= 29.0f;
    y -= 36.0f;
    float scale = 1.0f;
    switch (mZombieType)
    {
    case POGO_ZOMBIE:
        y -= 5.0f;
        break;
    case GARGANTUAR:
    case REDEYED_GARGANTUAR:
        x -= 5.0f;
        y -= 15.0f;
        scale = 1.2f;
        break;
    case WALL_NUT_ZOMBIE:
        x -= 6.0f;
        y -= 1.0f;
        break;
    case SQUASH_ZOMBIE:
        x += 6.0f;
        y -= 9.0f;
        break;
    case TALL_NUT_ZOMBIE:
        x -= 24.0f;
        y -= 39.0f;
        break;
    default:
        break;
    }
    DrawImageScaled(g, IMAGE_REANIM_CORNPULT_BUTTER_SPLAT, x, y, scale, scale);
}

// Draws one render group of the body plus whatever belongs to its type, shield and arms. Draw
// calls it for the zombie itself and DrawBungee for a carried one. The fade is 255 * countdown /
// 10, so 5 updates before the end alpha is 127; a negative countdown means the zombie is not being
// removed and gives 255.
void Zombie::DrawReanim(Tavo::Graphics* g, const ZombieDrawPosition& pos, int32_t renderGroup) const
{
    Reanimation* body = BodyReanim();
    if (body == nullptr)
        return;
    // A larger clip height leaves a shorter visible strip: 0 gives 120 + 71 = 191 pixels and 50
    // gives 141. The top edge stays put, so the body disappears from the bottom up.
    if (pos.mClipHeight > kClipLimit)
        SetClip(g, int32_t(pos.mOffsetX - 200.0f), int32_t(pos.mOffsetY + pos.mBodyOffsetY - 78.0f), 520,
                int32_t(120.0f - pos.mClipHeight + 71.0f));

    // A removed zombie fades out over its last 10 updates.
    const uint8_t alpha = mRemoveCountdown >= 0 ? uint8_t(std::clamp(mRemoveCountdown * 255 / 10, 0, 255)) : 255;
    const ZombieBodyColors colors = GetBodyColors(alpha);
    ApplyColors(*body, colors);

    switch (mZombieType)
    {
    // The sled is offered twice, before and after the body, and DrawBobsled decides which pass, if
    // either, draws its parts.
    case ZOMBIE_BOBSLED_TEAM:
        DrawBobsled(g, pos, true);
        body->DrawRenderGroup(g, renderGroup);
        DrawBobsled(g, pos, false);
        break;
    case BUNGEE_ZOMBIE:
        // DrawBungee draws the body's groups itself, because the cord and the load have to go
        // between them; renderGroup is not used for this type.
        DrawBungee(g);
        break;
    case DANCING_ZOMBIE:
        // In the remaining phases the dancer stands between two tinted images, one drawn before
        // the body and one over it. Both use the same colour, picked from mAge.
        if (mPhase != PHASE_NORMAL && mPhase != PHASE_DYING && mPhase != PHASE_DANCER_MOONWALK &&
            mPhase != PHASE_DANCER_POINTING && CurrentScene() != SCENE_ZOMBIES_WON)
        {
            const Tavo::Color& light = kSpotlightColors[DancerSpotlightColorIndex(mAge)];
            DrawTinted(g, IMAGE_SPOTLIGHT2, -30.0f, 60.0f, 4.0f, light);
            body->DrawRenderGroup(g, kRenderGroupNormal);
            DrawTinted(g, IMAGE_SPOTLIGHT, -30.0f, -480.0f, 4.0f, light);
            break;
        }
        body->DrawRenderGroup(g, renderGroup);
        break;
    default:
        body->DrawRenderGroup(g, renderGroup);
        break;
    }

    if (mShieldType != SHIELDTYPE_NONE)
    {
        // The shield starts from plain white and takes over only alpha, so being hypnotized or
        // chilled colours the body and not the shield.
        ZombieBodyColors shield{{255, 255, 255, alpha}, {0, 0, 0, 255}, false};
        if (mPhase == PHASE_BURNT)
            shield.mMain = Tavo::Color(0, 0, 0, alpha);
        else if (mShieldFlashCountdown > 0)
        {
            // A flash countdown of 12 gives a shade of 120; from 26 upward it is held at 255.
            const uint8_t shade = uint8_t(std::clamp(10 * mShieldFlashCountdown, 0, 255));
            shield = {{shade, shade, shade, alpha}, {255, 255, 255, 255}, true};
        }
        ApplyColors(*body, shield);
        // The shield shakes on its own after a hit: 3 pixels at 12, less each update.
        const float shake = mShieldShakeCountdown > 0 ? float(mShieldShakeCountdown / 4) : 0.0f;
        // The shift is a whole number because the countdown is divided as an integer: 11 gives 2
        // and 3 gives 0. It is taken off again straight after the shield, so arms and body do not
        // shake.
        g->translateX += shake;
        body->DrawRenderGroup(g, kRenderGroupShield);
        g->translateX -= shake;
        // With these three the arms are drawn after the shield so that they lie in front of it.
        // The body's colours go back on first, as the shield's are still set.
        if (mShieldType == SHIELDTYPE_DOOR || mShieldType == SHIELDTYPE_NEWSPAPER || mShieldType == SHIELDTYPE_LADDER)
        {
            ApplyColors(*body, colors);
            body->DrawRenderGroup(g, kRenderGroupArms);
        }
    }
    if (mMorbexHeadReanimId != 0)
        body->DrawRenderGroup(g, kRenderGroupArms);
    ResetClip(g);
}

// Adds a grey to the additive colour that shrinks with the countdown. A chilled zombie at (75, 75,
// 255) with 10 updates left gets 100 on each channel and becomes (175, 175, 255).
Tavo::Color Zombie::HitFlashed(Tavo::Color additive, bool wasOn) const
{
    // If additive drawing was off, the stored colour was not showing, so the flash starts from
    // black.
    if (!wasOn)
        additive = Tavo::Color(0, 0, 0, 255);
    const int32_t add = 10 * mHitFlashCountdown;
    additive.red = uint8_t(std::clamp(int32_t(additive.red) + add, 0, 255));
    additive.green = uint8_t(std::clamp(int32_t(additive.green) + add, 0, 255));
    additive.blue = uint8_t(std::clamp(int32_t(additive.blue) + add, 0, 255));
    additive.alpha = 255;
    return additive;
}

// Picks the colours by rank: burnt first, then the nearly beaten boss, and both return at once and
// so never flash. Next come hypnotized, chilled or frozen, and the weak aquarium zombie, of which
// only the first match counts. A hypnotized zombie that is also chilled is therefore purple, not
// blue. The hit flash is added on top of that choice.
ZombieBodyColors Zombie::GetBodyColors(uint8_t alpha) const
{
    ZombieBodyColors result{{255, 255, 255, alpha}, {0, 0, 0, alpha}, false};
    const bool cold = IsChilled() || mIceTrapCountdown > 0;
    if (mPhase == PHASE_BURNT)
    {
        result.mMain = Tavo::Color(0, 0, 0, alpha);
        return result;
    }
    if (mZombieType == BOSS && mBodyHealth < mBodyMaxHealth / 10 && mPhase != PHASE_DYING)
    {
        // The nearly beaten machine pulses.
        const int32_t updates = mBoard != nullptr ? mBoard->mUpdates : 0;
        // The second modulo keeps the tick in 0 to 39 even for a negative update count: -1 becomes
        // 39.
        const int32_t tick = ((updates % 40) + 40) % 40;
        const uint8_t v = uint8_t(CurveAnimateInt(0, 39, tick, 155, 255, CURVE_BOUNCE));
        // When cold, red and green pulse only between 65 and 75 while blue keeps the full pulse,
        // so the boss throbs in blue.
        const uint8_t w = cold ? uint8_t(CurveAnimateInt(0, 39, tick, 65, 75, CURVE_BOUNCE)) : v;
        result.mMain = Tavo::Color(w, w, v, alpha);
        return result;
    }
    if (mHypnotized)
        result = {{128, 64, 192, alpha}, {128, 64, 192, alpha}, true};
    else if (cold)
        result = {{75, 75, 255, alpha}, {75, 75, 255, alpha}, true};
    else if (mHeightState == HEIGHT_AQUARIUM && mBodyHealth < 100)
        result = {{100, 150, 25, alpha}, {100, 150, 25, alpha}, true};
    // Sled riders are left out because DrawBobsled shows the hit on the sled instead.
    if (mHitFlashCountdown > 0 && !IsBobsledTeamMember())
    {
        result.mAdditive = HitFlashed(result.mAdditive, result.mAdditiveOn);
        result.mAdditiveOn = true;
    }
    return result;
}

// Draws the sled shared by the team. It runs twice for each member, before and after the body, and
// the phase decides which member draws which part in which pass, so the sled is not painted once
// per rider. Position, damage and hit flash come from the front zombie, whoever does the drawing.
void Zombie::DrawBobsled(Tavo::Graphics* g, const ZombieDrawPosition& pos, bool behindPass) const
{
    const Zombie* front = this;
    bool drawInside = false;
    bool drawShell = false;
    // A street zombie has no team to share the work with: it draws the inside behind itself and
    // the shell in front, and so sits in the sled.
    if (mFromWave == kZombieFromWaveStreet)
    {
        drawInside = behindPass;
        drawShell = !behindPass;
    }
    else
    {
        const int32_t member = GetBobsledPosition();
        if (member == -1)
            return;
        // Followers find the front zombie through mPartnerId. If it cannot be found nothing is
        // drawn, as the code further down reads its fields.
        if (member > 0)
            front = mBoard != nullptr ? mBoard->ZombieFromId(mPartnerId) : nullptr;
        if (front == nullptr)
            return;
        const Reanimation* body = BodyReanim();
        const float time = body != nullptr ? body->mAnimTime : 0.0f;
        switch (mPhase)
        {
        case PHASE_BURNT:
        case PHASE_BOBSLED_SLIDING:
            drawInside = drawShell = member == 2 && behindPass;
            break;
        case PHASE_BOBSLED_JUMPING_OFF:
            if (time < 0.5f)
                drawInside = drawShell = member == 2 && behindPass;
            else
            {
                // From halfway through the jump the two parts are split: member 3 draws the inside
                // behind its body and member 0 the shell in front of its own.
                drawInside = member == 3 && behindPass;
                drawShell = member == 0 && !behindPass;
            }
            break;
        case PHASE_BOBSLED_CRASHED:
            drawInside = drawShell = member == 0 && !behindPass;
            break;
        default:
            return;
        }
    }
    if (!drawInside && !drawShell)
        return;

    // The context stands at the drawing member, so the distance to the front zombie is added to
    // place the sled the same whichever member draws it.
    float x = front->mPosX - mPosX + pos.mOffsetX - 76.0f;
    float y = 15.0f;
    Tavo::Image* shell = IMAGE_ZOMBIE_BOBSLED1;
    // The shell shows the helm's damage in thirds. With a maximum of 300, health below 100 gives
    // the worst image and below 200 the middle one.
    if (front->mHelmMaxHealth > 0 && front->mHelmHealth < front->mHelmMaxHealth / 3)
        shell = IMAGE_ZOMBIE_BOBSLED3;
    else if (front->mHelmMaxHealth > 0 && front->mHelmHealth < front->mHelmMaxHealth * 2 / 3)
        shell = IMAGE_ZOMBIE_BOBSLED2;
    uint8_t alpha = 255;
    if (mPhase == PHASE_BOBSLED_CRASHED)
    {
        // The empty sled slides on, rises a little and fades over its last 30 updates.
        const int32_t t = mPhaseCountdown;
        const float u = float(t - 150) / -150.0f;
        // The phase countdown runs from 150 down to 0, so u goes from 0 to 1. The ease holds the
        // slide back, quickly at first: halfway, at 75, u is 0.5 and 37.5 of the full 50 pixels
        // are already taken off.
        const float ease = u <= 0.0f ? 0.0f : u >= 1.0f ? 50.0f : (2.0f * u - u * u) * 50.0f;
        x += float(150 - t) * mSpeed * 0.5f - ease;
        y = 15.0f + std::clamp(float(t - 150) / -75.0f, 0.0f, 1.0f) * 5.0f + 5.0f;
        alpha = uint8_t(CurveAnimateInt(30, 0, t, 255, 0, CURVE_LINEAR));
        shell = IMAGE_ZOMBIE_BOBSLED4;
        // The crashed image stands for the whole sled, so no inside is drawn under it.
        drawInside = false;
    }
    const Tavo::Color tint = mPhase == PHASE_BURNT ? Tavo::Color(0, 0, 0, alpha) : Tavo::Color(255, 255, 255, alpha);
    const int32_t flash = front->mHitFlashCountdown;
    const uint8_t shade = uint8_t(std::clamp(10 * flash, 0, 255));
    Tavo::Image* inside = drawInside ? IMAGE_ZOMBIE_BOBSLED_INSIDE : nullptr;
    // The inside comes first so that the shell covers it when both are wanted; a part not wanted
    // is null and skipped.
    for (Tavo::Image* image : {inside, drawShell ? shell : nullptr})
    {
        if (image == nullptr)
            continue;
        DrawTinted(g, image, x, y, 1.0f, tint);
        // The flash is a second, additive copy in grey on top of the normal one, so it brightens
        // the image and fades with the countdown: 5 updates left give a shade of 50.
        if (flash > 0)
            DrawTinted(g, image, x, y, 1.0f, Tavo::Color(shade, shade, shade, 255), Tavo::DRAWMODE_ADDITIVE);
    }
}

// The order makes the picture: cord, body, then the carried zombie or grabbed plant, and last the
// group that must lie over the load. DrawReanim has already set the clip and colours for the
// bungee's own groups.
void Zombie::DrawBungee(Tavo::Graphics* g) const
{
    Reanimation* body = BodyReanim();
    DrawBungeeCord(g);
    if (body != nullptr)
        body->DrawRenderGroup(g, kRenderGroupNormal);
    if (const Zombie* carried = mBoard != nullptr && mPartnerId != 0 ? mBoard->ZombieFromId(mPartnerId) : nullptr)
    {
        Tavo::Graphics copy(*g);
        // Moves from the bungee's place to the carried zombie's and lifts it by the bungee's
        // altitude, so the two travel together. DrawReanim is called because Draw skips held
        // zombies. Its clip reset reaches only this copy.
        copy.translateX += carried->mPosX - mPosX;
        copy.translateY -= mAltitude;
        carried->DrawReanim(&copy, carried->GetDrawPos(), kRenderGroupNormal);
    }
    const Plant* plant = mBoard != nullptr && mGrabbedPlantId != 0 ? mBoard->mPlants.Find(mGrabbedPlantId) : nullptr;
    if (plant != nullptr && !plant->mDead)
    {
        // The plant goes up as the bungee does: at an altitude of 100 it is drawn 70 pixels
        // higher. Spike plants get 34 more while rising, and those in columns 0 to 4 of a roof sit
        // 10 lower.
        float drop = 30.0f - mAltitude;
        if (mPhase == PHASE_BUNGEE_RISING && (plant->mSeedType == SPIKEWEED || plant->mSeedType == SPIKEROCK))
            drop -= 34.0f;
        if (IsRoofBackground(mBoard->mBackground) && plant->mColumn <= 4)
            drop += 10.0f;
        Tavo::Graphics copy(*g);
        copy.translateY += drop;
        plant->Draw(&copy);
    }
    if (body != nullptr)
        body->DrawRenderGroup(g, kRenderGroupOverShield);
}

// Tiles the cord image upward from the bungee's body until it passes the top of the screen, so the
// cord has no fixed length.
void Zombie::DrawBungeeCord(Tavo::Graphics* g) const
{
    Tavo::MemoryImage* cord = IMAGE_BUNGEECORD;
    if (cord == nullptr || mScale <= 0.0f)
        return;
    const float tileHeight = float(cord->GetCelHeight()) * mScale;
    // A tile under a pixel high would never climb past the screen's top.
    if (!(tileHeight >= 1.0f))
        return;
    const float x = 39.0f - 4.0f / mScale;
    float top = mPosY - float(mY);
    // The top of the cord follows the body's track when there is one, so it stays attached while
    // the animation moves.
    if (const Reanimation* body = BodyReanim(); body != nullptr && body->HasTrack("Zombie_bungi_body"))
        top = GetTrackPosition("Zombie_bungi_body").mY - mPosY;

    bool clipped = false;
    if (mBoard != nullptr && !IsDisplay() && IsFinalBossLevel(mBoard->Mode(), mBoard->mLevel))
    {
        // The cords of the columns behind the boss pass behind its arm.
        const Zombie* boss = mBoard->GetBossZombie();
        if (boss != nullptr && mTargetColumn > boss->mTargetColumn)
        {
            float clipY = 55.0f;
            const Reanimation* bossBody = boss->BodyReanim();
            // While the arm moves, the edge slides from 55 to 0 during the first fifth of the
            // animation: mAnimTime 0.1 gives 10 of 20 steps, about halfway. After that it stays at
            // 0.
            if (boss->mPhase == kBossRaisingArmPhase && bossBody != nullptr)
                clipY = float(CurveAnimateInt(0, 20, std::clamp(int32_t(bossBody->mAnimTime * 100.0f), 0, 20), 55, 0,
                                              CURVE_LINEAR));
            // The board's edge is changed to the zombie's coordinates. The rectangle is far larger
            // than the screen to the sides and below, so only its top edge cuts the cord.
            g->ClipRect(-mX - 800, int32_t(clipY) - mY, 2400, 1800);
            clipped = true;
        }
    }
    // This is the screen's top in the zombie's coordinates. With translateY 200, tiles of 50 and
    // top at 20, tiles go at -30, -80, -130, -180 and -230; the next would end at -230, above the
    // screen's top at -200, and the loop stops.
    const float screenTop = -g->translateY;
    for (float y = top - tileHeight; y + tileHeight > screenTop; y -= tileHeight)
        DrawImageScaled(g, cord, x, y, mScale, mScale);
    // Reset only when a clip was set here, because it would also drop the one DrawReanim may have
    // set for the body.
    if (clipped)
        ResetClip(g);
}

// Finds image, centre and scale for the shadow: first defaults from pool, background and walking
// direction, then changes by type, then a correction for zombies off the ground. It honours the
// same zombies-won rule as Draw, so a hidden zombie casts no shadow.
void Zombie::DrawShadow(Tavo::Graphics* g) const
{
    if (CurrentMode() == GAMEMODE_FISHCRYPT)
        return;
    if (!ClipForZombiesWon(g))
        return;
    const ZombieDrawPosition pos = GetDrawPos();
    const float s = mScale;
    // Allows for the zombie's size: at scale 1 nothing is added, at 0.5 the shadow moves 10 pixels
    // left.
    const float bigX = pos.mOffsetX + 20.0f * s - 20.0f;
    float baseY = pos.mBodyOffsetY + pos.mOffsetY;
    Tavo::Image* image = IMAGE_PLANTSHADOW;
    if (mInPool)
    {
        image = IMAGE_WHITEWATER_SHADOW;
        baseY += 67.0f;
    }
    else
    {
        // Display zombies keep the ordinary shadow even on a night background.
        if (!IsDisplay() && mBoard != nullptr && IsNightForShadows(mBoard->mBackground))
            image = IMAGE_PLANTSHADOW2;
        baseY += 92.0f;
    }
    // The shadow's centre depends on which way the zombie walks, so most cases below hold one
    // offset for each direction.
    const bool back = IsWalkingBackwards();
    const float defaultX = BodyReanim() != nullptr ? (back ? bigX + 11.0f : bigX + 23.0f)
                                                   : (back ? bigX - 2.0f : bigX + 35.0f);
    float x = defaultX;
    float y = baseY;
    float scale = s;
    switch (mZombieType)
    {
    case POLE_VAULTING_ZOMBIE:
        x = back ? bigX - 5.0f : bigX + 36.0f;
        y = baseY + 11.0f;
        break;
    case NEWSPAPER_ZOMBIE:
        x = back ? bigX + 5.0f : bigX + 29.0f;
        y = baseY + 4.0f;
        break;
    case FOOTBALL_ZOMBIE:
        x = back ? bigX - 11.0f * s : bigX + 21.0f * s + 20.0f;
        y = baseY + 16.0f;
        break;
    case SNORKEL_ZOMBIE:
        x = back ? bigX - 2.0f : bigX + 35.0f;
        y = baseY + 5.0f;
        break;
    case ZOMBIE_BOBSLED_TEAM:
        x = back ? bigX + 13.0f : bigX + 20.0f;
        y = baseY + 13.0f;
        break;
    case DOLPHIN_RIDER_ZOMBIE:
        x = back ? bigX + 15.0f : bigX + 19.0f;
        y = baseY + 11.0f;
        break;
    case DIGGER_ZOMBIE:
        x = back ? bigX + 14.0f : bigX + 17.0f;
        y = baseY + 5.0f;
        break;
    case ZOMBIE_YETI:
        x = back ? bigX + 20.0f : bigX + 3.0f;
        y = baseY + 20.0f;
        break;
    case GARGANTUAR:
    case REDEYED_GARGANTUAR:
        x = bigX + 27.0f;
        y = baseY + 7.0f;
        scale = 1.5f * s;
        break;
    case IMP:
        x = back ? bigX + 13.0f : bigX + 25.0f;
        y = baseY + 7.0f;
        scale = 0.6f * s;
        break;
    case BALLOON_ZOMBIE:
        y = baseY + 13.0f;
        break;
    case BUNGEE_ZOMBIE:
    {
        x = defaultX - 12.0f;
        // The shadow grows as the bungee comes down: 0.1 at altitude 2000, 0.8 at 1050 and 1.5
        // from 100 downward. The clamp holds it there outside that range, and the zombie's own
        // scale plays no part.
        const float t = float(int32_t(mAltitude) - 2000) / -1900.0f;
        scale = std::clamp(0.1f + 1.4f * t, 0.1f, 1.5f);
        break;
    }
    default:
        break;
    }
    // The pogo test is a range, so it depends on the numeric order of the phases from
    // PHASE_POGO_BOUNCING to 28.
    const bool onGround = mHeightState == HEIGHT_CLIMBING_LADDER || mHeightState == HEIGHT_FALLING ||
                          mPhase == PHASE_IMP_FLYING || mZombieType == BUNGEE_ZOMBIE ||
                          (mPhase >= PHASE_POGO_BOUNCING && mPhase <= 28) || mPhase == PHASE_BALLOON_FLYING ||
                          mPhase == PHASE_BALLOON_POPPING;
    if (onGround)
    {
        // The base height follows the body, so the altitude is added back to leave the shadow on
        // the ground: a zombie 50 up has it drawn 50 lower. On high ground it is raised by 30 to
        // meet the higher surface.
        y += mAltitude;
        if (mOnHighGround)
            y -= 30.0f;
    }
    DrawImageCentredScaled(g, image, x, y, scale, scale);
}
