#include <algorithm>
#include <cmath>

#include "effects/core/effect_definitions.h"
#include "effects/core/particle_math.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/triangle_batch.h"
#include "effects/draw/draw_helpers.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/image.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/screen_size.h"
#include "framework/util/matrix.h"

namespace
{
using Tavo::kScreenHeight;
using Tavo::kScreenWidth;

// Rounded half away from zero into the int range; NaN as 0.
int RoundToInt(float value)
{
    return TrackValueToInt(std::round(value));
}

Tavo::Image* EmitterImage(const ParticleEmitter& emitter)
{
    if (emitter.mImageOverride != nullptr)
        return emitter.mImageOverride;
    return emitter.mDefinition != nullptr ? emitter.mDefinition->mImage : nullptr;
}

// A transform that reaches past any screen (or holds no number) has nothing sensible to draw and
// would overflow the rasteriser's integer coordinates.
bool DrawableMatrix(const Tavo::Matrix3& matrix)
{
    constexpr float kLimit = 1.0e6f;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            if (!(std::fabs(matrix.m[row][column]) <= kLimit))
                return false;
    return true;
}

float Blend(float from, float to, float h)
{
    return from + (to - from) * h;
}
} // namespace

bool Particle::GetRenderParams(ParticleRenderParams& params) const
{
    const ParticleEmitter& emitter = *mEmitter;
    const EmitterDefinition& definition = *emitter.mDefinition;
    const float systemTime = emitter.mSystemTime;
    const float time = mTime;
    const float* e = emitter.mTrackInterp;
    const float* p = mParticleInterp;
    const Tavo::Color& tint = emitter.mColorOverride;

    const float brightness =
        definition.mSystemBrightness.Evaluate(systemTime, e[9]) * definition.mParticleBrightness.Evaluate(time, p[4]);
    params.mRed = definition.mSystemRed.Evaluate(systemTime, e[5]) * definition.mParticleRed.Evaluate(time, p[0]) *
                  static_cast<float>(tint.red) * brightness;
    params.mGreen = definition.mSystemGreen.Evaluate(systemTime, e[6]) *
                    definition.mParticleGreen.Evaluate(time, p[1]) * static_cast<float>(tint.green) * brightness;
    params.mBlue = definition.mSystemBlue.Evaluate(systemTime, e[7]) * definition.mParticleBlue.Evaluate(time, p[2]) *
                   static_cast<float>(tint.blue) * brightness;
    params.mAlpha = definition.mSystemAlpha.Evaluate(systemTime, e[8]) *
                    definition.mParticleAlpha.Evaluate(time, p[3]) * static_cast<float>(tint.alpha) * brightness;
    params.mScale = definition.mParticleScale.Evaluate(time, p[7]) * emitter.mScaleOverride;
    params.mStretch = definition.mParticleStretch.Evaluate(time, p[8]);
    params.mRotation = mSpinAngle;
    params.mPosX = mPosX;
    params.mPosY = mPosY;

    // The colour components are compared with 1, not 255, so a white emitter counts as tinted: a
    // faded particle's colour then always blends.
    params.mRedIsSet = definition.mSystemRed.IsSet() || definition.mParticleRed.IsSet() || tint.red != 1;
    params.mGreenIsSet = definition.mSystemGreen.IsSet() || definition.mParticleGreen.IsSet() || tint.green != 1;
    params.mBlueIsSet = definition.mSystemBlue.IsSet() || definition.mParticleBlue.IsSet() || tint.blue != 1;
    params.mAlphaIsSet = definition.mSystemAlpha.IsSet() || definition.mParticleAlpha.IsSet() || tint.alpha != 1;
    params.mScaleIsSet = definition.mParticleScale.IsSet() || emitter.mScaleOverride != 1.0f;
    params.mStretchIsSet = definition.mParticleStretch.IsSet();
    params.mRotationIsSet = definition.mParticleSpinSpeed.IsSet() || definition.mParticleSpinAngle.IsSet() ||
                            HasFlag(definition.mParticleFlags, ParticleFlag::RandomLaunchSpin) ||
                            HasFlag(definition.mParticleFlags, ParticleFlag::AlignLaunchSpin);
    params.mPositionIsSet = definition.mParticleFields.mCount > 0 || definition.mEmitterRadius.IsSet() ||
                            definition.mEmitterOffsetX.IsSet() || definition.mEmitterOffsetY.IsSet() ||
                            definition.mEmitterBoxX.IsSet() || definition.mEmitterBoxY.IsSet();

    const Particle* partner = emitter.FindParticle(mCrossFadeParticleId);
    if (partner == nullptr || partner->mEmitter == nullptr || partner->mEmitter->mDefinition == nullptr)
        return true;
    ParticleRenderParams from{};
    partner->GetRenderParams(from);
    // A replacement that outlives the fade keeps its own values instead of running past them.
    const float h = std::clamp(LifeFraction(mAge, partner->mCrossFadeDuration), 0.0f, 1.0f);
    auto blend = [h](bool fromSet, bool toSet, float fromValue, float& value) {
        if (fromSet)
            value = toSet ? Blend(fromValue, value, h) : fromValue;
    };
    blend(from.mRedIsSet, params.mRedIsSet, from.mRed, params.mRed);
    blend(from.mGreenIsSet, params.mGreenIsSet, from.mGreen, params.mGreen);
    blend(from.mBlueIsSet, params.mBlueIsSet, from.mBlue, params.mBlue);
    blend(from.mAlphaIsSet, params.mAlphaIsSet, from.mAlpha, params.mAlpha);
    blend(from.mScaleIsSet, params.mScaleIsSet, from.mScale, params.mScale);
    blend(from.mStretchIsSet, params.mStretchIsSet, from.mStretch, params.mStretch);
    blend(from.mRotationIsSet, params.mRotationIsSet, from.mRotation, params.mRotation);
    blend(from.mPositionIsSet, params.mPositionIsSet, from.mPosX, params.mPosX);
    blend(from.mPositionIsSet, params.mPositionIsSet, from.mPosY, params.mPosY);
    params.mRedIsSet |= from.mRedIsSet;
    params.mGreenIsSet |= from.mGreenIsSet;
    params.mBlueIsSet |= from.mBlueIsSet;
    params.mAlphaIsSet |= from.mAlphaIsSet;
    params.mScaleIsSet |= from.mScaleIsSet;
    params.mStretchIsSet |= from.mStretchIsSet;
    params.mRotationIsSet |= from.mRotationIsSet;
    params.mPositionIsSet |= from.mPositionIsSet;
    return true;
}

void ParticleEmitter::Draw(Tavo::Graphics* g)
{
    if (mDefinition == nullptr || HasFlag(mDefinition->mParticleFlags, ParticleFlag::SoftwareOnly))
        return;
    TriangleBatch batch;
    for (IdListNode* node = mParticleList.mHead; node != nullptr; node = node->mNext)
        if (Particle* particle = FindParticle(node->mId))
            DrawParticle(g, particle, batch);
    batch.Flush(g);
}

void ParticleEmitter::DrawParticle(Tavo::Graphics* g, Particle* particle, TriangleBatch& batch)
{
    if (particle->mCrossFadeDuration > 0)
        return;
    ParticleRenderParams params{};
    particle->GetRenderParams(params);
    const Tavo::Color color(ClampColorComponent(params.mRed), ClampColorComponent(params.mGreen),
                            ClampColorComponent(params.mBlue), ClampColorComponent(params.mAlpha));
    if (color.alpha < 1)
        return;
    params.mPosX += g->translateX;
    params.mPosY += g->translateY;
    if (EmitterImage(*this) != nullptr)
    {
        DrawParticleImage(g, particle, color, params, batch);
        return;
    }
    // An emitter without an image draws its particles with the image of the particle they replace.
    Particle* partner = FindParticle(particle->mCrossFadeParticleId);
    if (partner != nullptr && partner->mEmitter != nullptr && partner->mEmitter->mDefinition != nullptr &&
        EmitterImage(*partner->mEmitter) != nullptr)
        DrawParticleImage(g, partner, color, params, batch);
}

void DrawParticleImage(Tavo::Graphics* g, Particle* particle, const Tavo::Color& color,
                       const ParticleRenderParams& params, TriangleBatch& batch)
{
    const ParticleEmitter& emitter = *particle->mEmitter;
    const EmitterDefinition& definition = *emitter.mDefinition;
    Tavo::Image* image = EmitterImage(emitter);
    if (image == nullptr)
        return;

    const int columns = std::max(image->celColumns, 1);
    const int rows = std::max(image->celRows, 1);
    const int celWidth = image->GetWidth() / columns;
    const int celHeight = image->GetHeight() / rows;
    const int frames = std::max(definition.mImageFrames, 1);

    int frame = particle->mImageFrame;
    if (emitter.mFrameOverride != -1)
        frame = emitter.mFrameOverride;
    else if (definition.mAnimationRate.IsSet())
        frame = std::clamp(TrackValueToInt(static_cast<float>(frames) * particle->mAnimTime), 0, frames - 1);
    else if (definition.mAnimated != 0)
        frame = std::clamp(TrackValueToInt(static_cast<float>(frames) * particle->mTime), 0, frames - 1);
    // The cel stays inside the image whatever the definition or an override asks for.
    const int column = std::clamp(static_cast<int64_t>(frame) + definition.mImageCol, int64_t{0},
                                  static_cast<int64_t>(columns - 1));
    const int row = std::clamp(definition.mImageRow, 0, rows - 1);

    const float time = particle->mTime;
    const float* p = particle->mParticleInterp;
    const float clipTop = definition.mClipTop.Evaluate(time, p[11]);
    const float clipBottom = definition.mClipBottom.Evaluate(time, p[12]);
    const float clipLeft = definition.mClipLeft.Evaluate(time, p[13]);
    const float clipRight = definition.mClipRight.Evaluate(time, p[14]);
    const float cw = static_cast<float>(celWidth);
    const float ch = static_cast<float>(celHeight);
    // Wide, so that wild clip values cannot overflow; the rectangle is then held inside the image.
    const int64_t sourceX = int64_t{column} * celWidth + RoundToInt(cw * clipLeft);
    const int64_t sourceY = int64_t{row} * celHeight + RoundToInt(ch * clipTop);
    const int64_t sourceRight = sourceX + celWidth - RoundToInt((clipRight + clipLeft) * cw);
    const int64_t sourceBottom = sourceY + celHeight - RoundToInt((clipBottom + clipTop) * ch);
    const int64_t left = std::clamp<int64_t>(sourceX, 0, image->GetWidth());
    const int64_t top = std::clamp<int64_t>(sourceY, 0, image->GetHeight());
    const Tavo::Rect source{static_cast<int>(left), static_cast<int>(top),
                            static_cast<int>(std::clamp<int64_t>(sourceRight, left, image->GetWidth()) - left),
                            static_cast<int>(std::clamp<int64_t>(sourceBottom, top, image->GetHeight()) - top)};
    float x = params.mPosX + cw * clipLeft;
    float y = params.mPosY + ch * clipTop;
    if (HasFlag(definition.mParticleFlags, ParticleFlag::AlignToPixel))
    {
        x = std::round(x);
        y = std::round(y);
    }

    if (HasFlag(definition.mParticleFlags, ParticleFlag::FullScreen))
    {
        // The particles collected before this one must not end on top of the fill.
        batch.Flush(g);
        const Tavo::Color previous = g->color;
        g->color = color;
        g->FillRect(RoundToInt(-g->translateX), RoundToInt(-g->translateY), kScreenWidth, kScreenHeight);
        g->color = previous;
        return;
    }
    if (source.width <= 0 || source.height <= 0)
        return;

    const float s = params.mScale;
    const float stretch = params.mStretch;
    const float c = std::cos(params.mRotation);
    const float sn = std::sin(params.mRotation);
    Tavo::Matrix3 matrix;
    matrix.m[0][0] = s * c;
    matrix.m[0][1] = s * stretch * sn;
    matrix.m[0][2] = x;
    matrix.m[1][0] = -s * sn;
    matrix.m[1][1] = s * stretch * c;
    matrix.m[1][2] = y;
    if (!DrawableMatrix(matrix))
        return;
    const int drawMode =
        HasFlag(definition.mParticleFlags, ParticleFlag::Additive) ? Tavo::DRAWMODE_ADDITIVE : g->drawMode;
    auto* memory = dynamic_cast<Tavo::MemoryImage*>(image);
    if (memory == nullptr)
    {
        // Only memory images can be batched; anything else is drawn on its own, in order.
        batch.Flush(g);
        DrawImageMatrix(g, image, matrix, g->clipRect, color, drawMode, source);
        if (emitter.mExtraAdditiveDrawOverride)
            DrawImageMatrix(g, image, matrix, g->clipRect, color, Tavo::DRAWMODE_ADDITIVE, source);
        return;
    }
    batch.AddImage(g, memory, matrix, g->clipRect, color, drawMode, source);
    if (emitter.mExtraAdditiveDrawOverride)
        batch.AddImage(g, memory, matrix, g->clipRect, color, Tavo::DRAWMODE_ADDITIVE, source);
}
