/*
 * Draws an animation track by track, with the effects attached to each track on top of it.
 * DrawRenderGroup works out the frame position once and hands each track of the group to
 * DrawTrack, which mixes the colour, decides what the track shows and builds its matrix. Atlas
 * images collect in a TriangleBatch while other content is drawn at once, so the batch has to be
 * flushed before such content and before attachments, or the layering would change.
 */
#include <cmath>

#include "effects/core/attachment.h"
#include "effects/core/reanim_atlas.h"
#include "effects/core/reanimation.h"
#include "effects/core/triangle_batch.h"
#include "effects/draw/draw_helpers.h"
#include "effects/draw/filtered_images.h"
#include "framework/fonts/image_font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/screen_size.h"
#include "framework/util/strings.h"

namespace
{
constexpr Tavo::Rect kScreenClip = Tavo::kScreenRect;
constexpr int kSilhouetteFilter = 2;

int ClampChannel(long value)
{
    return value < 0 ? 0 : value > 255 ? 255 : int(value);
}

// The colour of an extra pass: its own colour, faded with the track.
Tavo::Color PassColor(bool enabled, const Tavo::Color& color, int trackAlpha)
{
    if (!enabled)
        return Tavo::kColorBlack;
    Tavo::Color pass = color;
    // The division truncates: a track alpha of 128 with a colour alpha of 128 gives 16384 / 255 =
    // 64.
    pass.alpha = ClampChannel(long(trackAlpha) * color.alpha / 255);
    return pass;
}

Tavo::Matrix3 Translation(float x, float y)
{
    Tavo::Matrix3 matrix;
    matrix.m[0][2] = x;
    matrix.m[1][2] = y;
    return matrix;
}

// What a track resolves to at the current frame. Only Atlas goes through the batch.
enum class TrackContent
{
    Atlas,
    Image,
    Text,
    FullScreen,
};
} // namespace

// Tracks in groups other than 0 are left out and need a DrawRenderGroup call of their own.
void Reanimation::Draw(Tavo::Graphics* g)
{
    DrawRenderGroup(g, 0);
}

void Reanimation::DrawRenderGroup(Tavo::Graphics* g, int32_t group)
{
    if (mDead || TrackCount() == 0 || mTrackInstances == nullptr)
        return;
    TriangleBatch batch;
    ReanimFramePos position;
    GetFramePos(position);
    const int32_t tracks = TrackCount();
    for (int32_t i = 0; i < tracks; ++i)
    {
        // Skipping a track also skips the effects attached to it.
        if (mTrackInstances[i].mRenderGroup != group)
            continue;
        const bool drawn = DrawTrack(g, i, batch, position);
        // The attached effects go on top of their track; those that hide with it are skipped
        // when the track drew nothing.
        if (mTrackInstances[i].mAttachmentId != 0)
        {
            batch.Flush(g);
            DrawAttachment(mTrackInstances[i].mAttachmentId, g, !drawn);
        }
    }
    batch.Flush(g);
}

// False means that nothing was drawn: the track is hidden, fully transparent or has no content.
// DrawRenderGroup uses this to decide which attached effects to hide.
bool Reanimation::DrawTrack(Tavo::Graphics* g, int32_t track, TriangleBatch& batch, const ReanimFramePos& position)
{
    if (track < 0 || track >= TrackCount() || mTrackInstances == nullptr)
        return false;
    ReanimKeyframe transform;
    GetTrackTransform(track, transform, &position);
    // The frame is rounded first, so -0.4 still counts as shown while -0.5 is hidden.
    if (std::round(transform.mFrame) < 0.0f)
        return false;
    const ReanimTrackState& state = mTrackInstances[track];

    Tavo::Color color = state.mTrackColor;
    if (!state.mIgnoreColorOverride)
        MultiplyColors(color, color, mColorOverride);
    if (g->colorizeImages)
        MultiplyColors(color, color, g->color);
    color.alpha = ClampChannel(std::lround(float(color.alpha) * transform.mAlpha));
    // The extra passes are faded by this same alpha, so at zero they would show nothing either.
    if (color.alpha == 0)
        return false;
    const Tavo::Color additive = PassColor(mEnableExtraAdditiveDraw, mExtraAdditiveColor, color.alpha);
    const Tavo::Color overlay = PassColor(mOverlayEnabled, mOverlayColor, color.alpha);
    const Tavo::Rect clip = state.mIgnoreClipRect ? kScreenClip : g->clipRect;

    ReanimImageAtlas* atlas = mDefinition->mReanimAtlas;
    const ReanimAtlasImage* slot = atlas != nullptr ? atlas->FindSlot(transform.mImage) : nullptr;
    Tavo::Image* keyframeImage = transform.mImage.GetImage();
    Tavo::Image* image = state.mImageOverride != nullptr ? state.mImageOverride : keyframeImage;
    auto* font = dynamic_cast<Tavo::ImageFont*>(transform.mFont);
    const char* text = transform.mText != nullptr ? transform.mText : "";
    TrackContent content = TrackContent::Image;
    float pivotX = 0;
    float pivotY = 0;
    if (slot != nullptr)
    {
        // The slot belongs to the keyframe's image, so an override in its place is drawn outside
        // the batch but keeps the pivot of the picture it replaces. The branch below prefers the
        // keyframe's image for the size in the same way.
        content = state.mImageOverride != nullptr ? TrackContent::Image : TrackContent::Atlas;
        pivotX = float(slot->mWidth) / 2;
        pivotY = float(slot->mHeight) / 2;
    }
    else if (image != nullptr)
    {
        const Tavo::Image* sized = keyframeImage != nullptr ? keyframeImage : image;
        pivotX = float(sized->GetCelWidth()) / 2;
        pivotY = float(sized->GetCelHeight()) / 2;
    }
    else if (font != nullptr && text[0] != '\0')
    {
        content = TrackContent::Text;
        // Half the width to the left centres the text on the track: a width of 60 gives -30.
        pivotX = -float(font->StringWidth(text)) / 2;
        pivotY = float(font->GetAscent());
    }
    else if (Tavo::EqualsIgnoringCase(mDefinition->mTracks.mItems[track].mName != nullptr
                                          ? mDefinition->mTracks.mItems[track].mName
                                          : "",
                                      "fullscreen"))
    {
        content = TrackContent::FullScreen;
    }
    else
    {
        return false;
    }

    // Tracks drawn outside the batch must not overtake the atlas tracks before them.
    if (atlas != nullptr && content != TrackContent::Atlas)
        batch.Flush(g);

    // The pivot is the innermost factor, so it is scaled and skewed with the keyframe: 20 for a 40
    // wide image becomes 40 at scale 2.
    Tavo::Matrix3 matrix = mOverlayMatrix.Multiply(KeyframeMatrix(transform).Multiply(Translation(pivotX, pivotY)));
    // Added after the product, so the shake and the graphics offset are not scaled or turned by
    // the track.
    matrix.m[0][2] += g->translateX + state.mShakeX;
    matrix.m[1][2] += g->translateY + state.mShakeY;

    switch (content)
    {
    case TrackContent::Atlas:
    {
        Tavo::MemoryImage* atlasImage = GetFilteredImage(atlas->mMemoryImage.get(), mFilterEffect);
        const Tavo::Rect source{slot->mX, slot->mY, slot->mWidth, slot->mHeight};
        batch.AddImage(g, atlasImage, matrix, clip, color, g->drawMode, source);
        if (mEnableExtraAdditiveDraw && !state.mIgnoreExtraAdditiveColor)
            batch.AddImage(g, atlasImage, matrix, clip, additive, Tavo::DRAWMODE_ADDITIVE, source);
        if (mOverlayEnabled)
            batch.AddImage(g, GetFilteredImage(atlasImage, kSilhouetteFilter), matrix, clip, overlay,
                           Tavo::DRAWMODE_NORMAL, source);
        break;
    }
    case TrackContent::Image:
    {
        image = GetFilteredImage(image, mFilterEffect);
        const int columns = image->celColumns > 0 ? image->celColumns : 1;
        // A NaN passes the hidden test above and an infinity has no remainder, so both are
        // replaced by 0 before the conversion to int. Frame 7 on a strip of 3 columns shows column
        // 1.
        const double rounded = std::isfinite(transform.mFrame) ? std::round(double(transform.mFrame)) : 0.0;
        // The column wraps at the strip's end; a huge frame value must not loop.
        const int column = int(std::fmod(rounded, double(columns)));
        const int celWidth = image->GetCelWidth();
        const Tavo::Rect source{celWidth * column, 0, celWidth, image->GetCelHeight()};
        DrawImageMatrix(g, image, matrix, clip, color, g->drawMode, source);
        if (mEnableExtraAdditiveDraw)
            DrawImageMatrix(g, image, matrix, clip, additive, Tavo::DRAWMODE_ADDITIVE, source);
        if (mOverlayEnabled)
            DrawImageMatrix(g, GetFilteredImage(image, kSilhouetteFilter), matrix, clip, overlay,
                            Tavo::DRAWMODE_NORMAL, source);
        break;
    }
    case TrackContent::Text:
        DrawStringTransformed(g, font, matrix, text, color);
        if (mEnableExtraAdditiveDraw)
        {
            const int drawMode = g->drawMode;
            // DrawStringTransformed takes no draw mode as an argument, so the mode is switched on
            // the graphics object and must be put back for whatever is drawn next.
            g->drawMode = Tavo::DRAWMODE_ADDITIVE;
            DrawStringTransformed(g, font, matrix, text, additive);
            g->drawMode = drawMode;
        }
        break;
    case TrackContent::FullScreen:
    {
        const Tavo::Color previous = g->color;
        g->color = color;
        // The matrix is not used here. Negating the translation cancels the one held by g, so the
        // fill starts at the screen's corner.
        g->FillRect(int(-g->translateX), int(-g->translateY), Tavo::kScreenWidth, Tavo::kScreenHeight);
        g->color = previous;
        break;
    }
    }
    return true;
}
