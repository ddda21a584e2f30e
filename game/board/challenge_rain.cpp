#include <cmath>

#include "effects/core/curves.h"
#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/reanim_definitions.h"
#include "effects/draw/draw_helpers.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/board/cut_scene.h"
#include "game/data/resource_globals.h"

namespace
{
constexpr int32_t kRainCircleReanim = 115;
constexpr int32_t kRainSplashReanim = 116;
constexpr int32_t kSplashRenderOrder = 200000;
constexpr int32_t kTile = 100;
constexpr float kBigTileScale = 1.5f;

// Where on the ziro one kind of splash lands, how strongly it shows and how large it is.
struct SplashKind
{
    int32_t mType;
    float mTop;
    float mHeight;
    int32_t mLeastAlpha;
    float mScaleRange;
};
constexpr SplashKind kBurst[] = {
    {kRainSplashReanim, 90.0f, 150.0f, 100, 0.5f},
    {kRainCircleReanim, 290.0f, 120.0f, 50, 0.4f},
    {kRainSplashReanim, 450.0f, 130.0f, 100, 0.5f},
};
constexpr float kSplashLeft = 40.0f;
constexpr float kSplashWidth = 700.0f;
constexpr float kLeastScale = 0.7f;

// Nothing weather-borne shows in the intro until its resources are in.
bool IntroStillLoading(const Board& board, GameScene scene)
{
    return scene == SCENE_LEVEL_INTRO && !board.mCutScene->mPreloaded;
}
} // namespace

void Challenge::UpdateRain()
{
    if (mBoard == nullptr)
        return;
    --mRainCounter;
    if (mRainCounter >= 0 || IntroStillLoading(*mBoard, mHost.GetGameScene()))
        return;
    EffectSystem* effects = g_effectSystem;
    for (const SplashKind& kind : kBurst)
    {
        // Every draw is taken even when the pool refuses the splash, so recordings stay in step.
        const float x = kSplashLeft + RandomFloat(kSplashWidth);
        const float y = kind.mTop + RandomFloat(kind.mHeight);
        const int32_t alpha = kind.mLeastAlpha + int32_t(gRandom.NextRange(101));
        const float scale = kLeastScale + RandomFloat(kind.mScaleRange);
        if (effects == nullptr || !effects->mReanimationHolder)
            continue;
        EnsureReanimDefinitionLoaded(ReanimType(kind.mType), true);
        Reanimation* splash =
            AllocReanimation(effects->mReanimationHolder.get(), x, y, kSplashRenderOrder, ReanimType(kind.mType));
        if (splash == nullptr)
            continue;
        splash->mColorOverride = Tavo::Color(255, 255, 255, alpha);
        splash->mOverlayMatrix.m[0][0] = scale;
        splash->mOverlayMatrix.m[1][1] = scale;
    }
    mRainCounter = 10 + int32_t(gRandom.NextRange(11));
}

void Challenge::DrawRain(Tavo::Graphics* g)
{
    if (mBoard == nullptr || IntroStillLoading(*mBoard, mHost.GetGameScene()))
        return;
    const int32_t n = mBoard->mUpdates;
    // The rain stays on the screen while the board pans in the intro.
    const int32_t dx = -(mBoard->x / kTile) * kTile;

    const int32_t ox = CurveAnimateInt(0, 100, n % 100, 0, -100, CURVE_LINEAR);
    const int32_t oy = CurveAnimateInt(0, 20, n % 20, -100, 0, CURVE_LINEAR);
    for (int32_t i = 900; i >= 100; i -= kTile)
    {
        for (int32_t k = 700; k >= 100; k -= kTile)
            g->DrawImage(IMAGE_RAIN, dx + ox + i, oy + k);
    }

    // A nearer layer of larger drops, falling a little slower.
    const float u = float(n % 161) / 161.0f;
    const float v = float(n % 33) / 33.0f;
    const int32_t hx = int32_t(std::lround(-100.0f * u));
    const int32_t vy = int32_t(std::lround(100.0f * v - 100.0f));
    for (int32_t x = 0; x <= 800; x += kTile)
    {
        for (int32_t y = 0; y <= 600; y += kTile)
            DrawImageScaled(g, IMAGE_RAIN, float(x + hx) * kBigTileScale + float(dx), float(y + vy) * kBigTileScale,
                            kBigTileScale, kBigTileScale);
    }
}
