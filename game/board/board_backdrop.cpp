/*
 * Paints the lawn behind the game pieces, along with ice trails and fog, and thins the fog around
 * plants. The backdrop is layered from back to front: the picture or rolling sod, the game-over
 * overlay, the pool, the tutorial pulse, and then the challenge's own drawing. Fog density is
 * shared state: clearing lowers it cell by cell, and drawing uses it as opacity. Tinting is a
 * setting on the graphics object, so the code either switches it off afterwards or works on a
 * copy.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/core/curves.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/image.h"
#include "framework/graphics/screen_size.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/pool_effect.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"

namespace
{
constexpr int32_t kScreenRight = Tavo::kScreenWidth;
constexpr int32_t kBackdropX = -220;
constexpr int32_t kSodRowX = 19;
constexpr int32_t kSodRowY = 265;
constexpr int32_t kSodThreeRowsX = 15;
constexpr int32_t kSodThreeRowsY = 149;
// The strip is cut from the full background at 232 and drawn at 12, which is 232 plus the
// backdrop's offset of -220. The rolled-out grass therefore lines up with the complete picture;
// change these values together.
constexpr int32_t kFullSodSourceX = 232;
constexpr int32_t kFullSodWidth = 773;
constexpr int32_t kFullSodX = 12;
constexpr int32_t kFogCels = 8;

// Backgrounds without a picture give null, and the caller then draws no base image.
Tavo::MemoryImage* BackgroundImage(BackgroundType background)
{
    switch (background)
    {
    case BACKGROUND_DAY:
        return IMAGE_BACKGROUND1;
    case BACKGROUND_NIGHT:
        return IMAGE_BACKGROUND2;
    case BACKGROUND_POOL:
        return IMAGE_BACKGROUND3;
    case BACKGROUND_FOG:
        return IMAGE_BACKGROUND4;
    case BACKGROUND_ROOF:
        return IMAGE_BACKGROUND5;
    case BACKGROUND_NIGHT_ROOF:
        return IMAGE_BACKGROUND6BOSS;
    case BACKGROUND_MUSHROOM_GARDEN:
        return IMAGE_BACKGROUND_MUSHROOMGARDEN;
    case BACKGROUND_GREENHOUSE:
        return IMAGE_BACKGROUND_GREENHOUSE;
    case BACKGROUND_AQUARIUM:
        return IMAGE_AQUARIUM1;
    default:
        return nullptr;
    }
}

// A missing image measures 0, which lets callers skip the drawing through their ordinary size
// checks.
int ImageW(const Tavo::Image* image)
{
    return image != nullptr ? image->width : 0;
}

int ImageH(const Tavo::Image* image)
{
    return image != nullptr ? image->height : 0;
}

// The left part of an image, as far as the roll has come (0 to 1000).
void DrawRolledOut(Tavo::Graphics* g, Tavo::Image* image, int x, int y, int32_t roll)
{
    if (image == nullptr)
        return;
    // The source is cropped and not squeezed, so the grass stays still while its right edge
    // advances. At a roll of 500, half the width shows.
    const int shown = CurveAnimateInt(0, 1000, roll, 0, image->width, CURVE_LINEAR);
    if (shown > 0)
        g->DrawImageSrc(image, x, y, Tavo::Rect{0, 0, shown, image->height});
}
} // namespace

// A triangle wave of 75 ticks: brightness is 255 at phase 0, falls to 55 at phase 37 and is back
// at 255 at phase 74.
int32_t TutorialPulse(int32_t playTicks)
{
    // The second modulo keeps the phase in range for negative ticks, so -1 becomes 74.
    const int32_t phase = ((playTicks % 75) + 75) % 75;
    return std::clamp(55 + std::abs(37 - phase) * 200 / 37, 0, 255);
}

void Board::DrawBackdrop(Tavo::Graphics* g)
{
    const bool firstPlay = Mode() == GAMEMODE_ADVENTURE && IsFirstPlayThrough();
    // The early levels draw the sod already laid and then roll the next piece over it, driven by
    // the interface slide from 0 to 1000. The order matters, since the new piece covers the old
    // one.
    if (firstPlay && mLevel == 1)
    {
        g->DrawImage(IMAGE_BACKGROUND1UNSODDED, kBackdropX, 0);
        DrawRolledOut(g, IMAGE_SOD1ROW, kSodRowX, kSodRowY, mInterfaceSlide);
    }
    else if ((firstPlay && (mLevel == 2 || mLevel == 3)) || Mode() == GAMEMODE_UNSODDED)
    {
        g->DrawImage(IMAGE_BACKGROUND1UNSODDED, kBackdropX, 0);
        g->DrawImage(IMAGE_SOD1ROW, kSodRowX, kSodRowY);
        DrawRolledOut(g, IMAGE_SOD3ROW, kSodThreeRowsX, kSodThreeRowsY, mInterfaceSlide);
    }
    else if (firstPlay && mLevel == 4)
    {
        g->DrawImage(IMAGE_BACKGROUND1UNSODDED, kBackdropX, 0);
        g->DrawImage(IMAGE_SOD3ROW, kSodThreeRowsX, kSodThreeRowsY);
        const int shown = CurveAnimateInt(0, 1000, mInterfaceSlide, 0, kFullSodWidth, CURVE_LINEAR);
        Tavo::MemoryImage* ziro = IMAGE_BACKGROUND1;
        // A picture narrower than the roll shows what it has.
        const int width = std::min(shown, ImageW(ziro) - kFullSodSourceX);
        if (width > 0)
            g->DrawImageSrc(ziro, kFullSodX, 0, Tavo::Rect{kFullSodSourceX, 0, width, ImageH(ziro)});
    }
    else if (Tavo::MemoryImage* picture = BackgroundImage(mBackground))
    {
        // Garden pictures start at the left edge of the screen, while lawn pictures are shifted
        // left by 220.
        const bool garden = mBackground == BACKGROUND_MUSHROOM_GARDEN || mBackground == BACKGROUND_GREENHOUSE ||
                            mBackground == BACKGROUND_AQUARIUM;
        g->DrawImage(picture, garden ? 0 : kBackdropX, 0);
    }

    if (mHost.GetGameScene() == SCENE_ZOMBIES_WON)
    {
        switch (mBackground)
        {
        case BACKGROUND_DAY:
            g->DrawImage(IMAGE_BACKGROUND1_GAMEOVER_INTERIOR_OVERLAY, -126, 225);
            break;
        case BACKGROUND_NIGHT:
            g->DrawImage(IMAGE_BACKGROUND2_GAMEOVER_INTERIOR_OVERLAY, -125, 196);
            break;
        case BACKGROUND_POOL:
            g->DrawImage(IMAGE_BACKGROUND3_GAMEOVER_INTERIOR_OVERLAY, -171, 241);
            break;
        case BACKGROUND_FOG:
            g->DrawImage(IMAGE_BACKGROUND4_GAMEOVER_INTERIOR_OVERLAY, -172, 246);
            break;
        default:
            break;
        }
    }
    if (mBackground == BACKGROUND_POOL || mBackground == BACKGROUND_FOG)
    {
        if (PoolEffect* pool = mHost.GetPoolEffect())
            pool->Draw(g, mBackground == BACKGROUND_FOG);
    }
    if (mTutorialState == TUTORIAL_LEVEL_1_PLANT_PEASHOOTER)
    {
        // The tint goes on a copy, so the drawing that follows with the original is not coloured
        // by the pulse.
        Tavo::Graphics pulse(*g);
        const int32_t v = TutorialPulse(mPlayTicks);
        pulse.colorizeImages = true;
        pulse.color = Tavo::Color(v, v, v, 255);
        pulse.DrawImage(IMAGE_SOD1ROW, kSodRowX, kSodRowY);
    }
    mChallenge->DrawBackdrop(g);
    if (mHost.GetGameScene() == SCENE_LEVEL_INTRO && StageHasGraveStones())
        g->DrawImage(IMAGE_NIGHT_GRAVE_GRAPHIC, 1092, 40);
}

void Board::DrawIce(Tavo::Graphics* g, int32_t row)
{
    if (row < 0 || row >= kMaxGridSizeY)
        return;
    const int32_t y = GridToPixelY(8, row) + 20;
    // Ice is opaque until its last ten counts and then fades: a countdown of 5 gives an alpha of
    // 127.
    const int32_t alpha = std::clamp(mIceCountdown[row] * 255 / 10, 0, 255);
    if (alpha < 255)
    {
        g->colorizeImages = true;
        g->color = Tavo::Color(255, 255, 255, alpha);
    }
    Tavo::MemoryImage* ice = IMAGE_ICE;
    const int iceWidth = ImageW(ice);
    const int iceHeight = ImageH(ice);
    // The strip begins 13 pixels in from the ice edge, and the cap drawn at the edge afterwards
    // covers the join.
    const int32_t start = mIceX[row] + 13;
    // A strip 0 wide or high has nothing to tile.
    if (iceWidth > 0 && iceHeight > 0 && start < kScreenRight)
    {
        // The odd-sized tile goes first and shows the right end of the image, so the full tiles
        // after it end exactly at the screen's edge. With 250 pixels to fill and a tile 100 wide,
        // it draws 50, 100 and 100.
        const int32_t rest = (kScreenRight - start) % iceWidth;
        int32_t tileWidth = rest == 0 ? iceWidth : rest;
        int32_t x = start;
        while (x < kScreenRight)
        {
            // Tiles are never scaled, so a plain blit of the part is the stretched draw at its own
            // size, and it keeps the fade's tint on every renderer.
            g->DrawImageSrc(ice, x, y, Tavo::Rect{iceWidth - tileWidth, 0, tileWidth, iceHeight});
            x += tileWidth;
            tileWidth = iceWidth;
        }
    }
    // The cap is drawn before tinting is switched off, so it fades together with the strip.
    g->DrawImage(IMAGE_ICE_CAP, mIceX[row], y);
    g->colorizeImages = false;
}

void Board::DrawFog(Tavo::Graphics* g)
{
    // The two waves below repeat every 900 and 500 ticks. As 4500 is a multiple of both, the wrap
    // causes no visible jump and keeps the float small enough to stay precise.
    const float phase = float(mPlayTicks % 4500) * std::numbers::pi_v<float> * 2.0f;
    g->colorizeImages = true;
    for (int32_t col = 0; col < kMaxGridSizeX; ++col)
    {
        for (int32_t row = 0; row < kMaxFogRows; ++row)
        {
            const int32_t density = mFogDensity[col][row];
            if (density == 0)
                continue;
            // The modulo reuses the looks of the first rows if there are more fog rows than grid
            // rows.
            const int32_t look = mCellLook[col][row % kMaxGridSizeY];
            const int32_t cel = look % kFogCels;
            const float rowAngle = float(double(row) * 6.0 * std::numbers::pi / 7.0);
            const float colAngle = float(double(col) * 6.0 * std::numbers::pi / 9.0);
            // The wave stays between 1 and 25, so the shade drifts gently around its middle value
            // of 13.
            const float wave = 13.0f + 4.0f * std::sin(rowAngle + phase / 900.0f) +
                               8.0f * std::sin(colAngle + phase / 500.0f);
            // Red and green lose half as much again as blue, which turns darker fog bluish. With a
            // look of 0 and a wave of 13, the colour is 235, 235, 242.
            const int red = int(255.0 - 1.5 * look - 1.5 * double(wave));
            const int blue = int(255.0 - double(look) - double(wave));
            g->color = Tavo::Color(red, red, blue, std::clamp(density, 0, 255));
            const int x = int(float(80 * col) + mFogOffset - 15.0f);
            const int y = 85 * row + 20;
            g->DrawImageCel(IMAGE_FOG, x, y, cel, 0);
            // The last column is drawn twice, so the fog reaches past the right edge.
            if (col == kMaxGridSizeX - 1)
                g->DrawImageCel(IMAGE_FOG, x + 80, y, cel, 0);
        }
    }
    g->colorizeImages = false;
}

// Each call takes away one step of density, so fog clears gradually over repeated calls.
void Board::ClearFogAroundPlant(const Plant& plant, int32_t radius)
{
    // The step depends on the blow countdown: 6 when it is not running, 40 from 2000 up and 2 in
    // between. A density of 255 takes 43 calls at 6 but 7 calls at 40.
    int32_t amount = 2;
    if (mFogBlowCountdown <= 0)
        amount = 6;
    else if (mFogBlowCountdown >= 2000)
        amount = 40;
    // Blown fog is drawn to the right of its stored column, so the offset is rounded to whole
    // columns, one per 100 pixels. With a shift of 2, a plant in column 5 thins the fog stored
    // around column 3.
    const int32_t shift = int32_t((mFogOffset + 50.0f) / 100.0f);
    const int32_t firstCol = std::max(plant.mColumn - radius - shift, LeftFogColumn());
    const int32_t lastCol = std::min(plant.mColumn + radius - shift, kMaxGridSizeX - 1);
    const int32_t firstRow = std::max(plant.mRow - radius, 0);
    const int32_t lastRow = std::min(plant.mRow + radius, kMaxFogRows - 1);
    for (int32_t col = firstCol; col <= lastCol; ++col)
    {
        for (int32_t row = firstRow; row <= lastRow; ++row)
        {
            const int32_t dx = std::abs(col + shift - plant.mColumn);
            const int32_t dy = std::abs(row - plant.mRow);
            // Radius 4 clears a block seven wide and five high without its four corners, where dx
            // is 3 and dy is 2. Other radii clear a diamond, so radius 1 covers the plant's cell
            // and its four neighbours.
            const bool thinned = radius == 4 ? dx <= 3 && dy <= 2 && dx + dy != 5 : dx + dy <= radius;
            if (thinned)
                mFogDensity[col][row] = std::max(mFogDensity[col][row] - amount, 0);
        }
    }
}
