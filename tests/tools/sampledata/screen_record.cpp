/*
 * Notes what is drawn on a memory image as it is drawn, so that a check can later ask which
 * picture covers a pixel and what lay under a text. Calls that draw a picture are reduced to one
 * affine placement and a clipped box, noted, and then painted on the target. Between TextBegins
 * and TextEnds such pictures are gathered as glyphs instead, and TextEnds joins them into one text
 * with its ink and the pixels it was painted over. One counter numbers pictures, fills and texts
 * alike, so their orders compare across the lists until Clear restarts it.
 */
#include "tests/tools/sampledata/screen_record.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/resources/resource_manager.h"

namespace TestSupport
{

namespace
{

Tavo::Rect Limit(const Tavo::Rect& rect, int width, int height)
{
    return rect.Intersection(Tavo::Rect{0, 0, width, height});
}

// The box on the screen of a placed source, within the clip.
Tavo::Rect PlacedBox(const PicturePlacement& p, const Tavo::Rect& clip)
{
    // All four corners are placed because a turn or a mirror can make any of them the leftmost or
    // the topmost; the extremes start inside out so that the first corner replaces them.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (int corner = 0; corner < 4; ++corner)
    {
        const float u = (corner & 1) != 0 ? float(p.source.width) : 0.0f;
        const float v = (corner & 2) != 0 ? float(p.source.height) : 0.0f;
        const float x = p.a * u + p.b * v + p.tx;
        const float y = p.c * u + p.d * v + p.ty;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    // Rounded outwards, so a pixel touched in part counts: a source 10 wide placed at 2.5 spans
    // 2.5 to 12.5 and gives x = 2 and a width of 13 - 2 = 11.
    const Tavo::Rect box{int(std::floor(left)), int(std::floor(top)), int(std::ceil(right) - std::floor(left)),
                         int(std::ceil(bottom) - std::floor(top))};
    return box.Intersection(clip);
}

// Sets the source and the shift alone; the scale and turn terms keep the placement's defaults,
// which have to be the identity for an unscaled draw.
PicturePlacement Translated(const Tavo::Rect& srcRect, float x, float y)
{
    PicturePlacement p;
    p.source = srcRect;
    p.tx = x;
    p.ty = y;
    return p;
}

// A mirrored placement runs leftwards from the right edge. With a source 20 wide on a destination
// at x = 100, 40 wide, a = -2 and tx = 140, so source column 0 lands at 140 and column 20 at 100.
// An empty source gets scale 0 rather than a division by zero.
PicturePlacement Stretched(const Tavo::Rect& destRect, const Tavo::Rect& srcRect, bool mirror)
{
    PicturePlacement p;
    p.source = srcRect;
    const float scaleX = srcRect.width > 0 ? float(destRect.width) / float(srcRect.width) : 0.0f;
    p.a = mirror ? -scaleX : scaleX;
    p.d = srcRect.height > 0 ? float(destRect.height) / float(srcRect.height) : 0.0f;
    p.tx = mirror ? float(destRect.x + destRect.width) : float(destRect.x);
    p.ty = float(destRect.y);
    return p;
}

} // namespace

// Inverts the placement to find the source pixel shown at a screen pixel. It fails for triangles,
// which have no single mapping, for a placement flattened to no area, whose determinant is near
// zero, and outside the clipped box.
bool PictureDraw::SourceAt(int x, int y, int& u, int& v) const
{
    const PicturePlacement& p = placement;
    const float det = p.a * p.d - p.b * p.c;
    if (!p.mapped || std::fabs(det) < 1e-6f || !box.Contains(x, y))
        return false;
    // The pixel's centre is mapped, not its corner. In the mirrored case of a = -2 and tx = 140, x
    // = 100 gives dx = -39.5 and fu = 19.75, hence column 19, the last of 20.
    const float dx = float(x) + 0.5f - p.tx;
    const float dy = float(y) + 0.5f - p.ty;
    const float fu = (p.d * dx - p.b * dy) / det;
    const float fv = (-p.c * dx + p.a * dy) / det;
    // Tested before the cast to int, which rounds towards zero and would turn -0.3 into a valid
    // column 0.
    if (fu < 0 || fv < 0 || fu >= float(p.source.width) || fv >= float(p.source.height))
        return false;
    u = p.source.x + int(fu);
    v = p.source.y + int(fv);
    return true;
}

// Half alpha or more counts as opaque. A picture without a mapping counts as opaque over its whole
// box, while a mapped one that is no memory image has no pixels to read and is opaque nowhere.
bool PictureDraw::OpaqueAt(int x, int y) const
{
    auto* memory = dynamic_cast<const Tavo::MemoryImage*>(image);
    if (!placement.mapped)
        return box.Contains(x, y);
    int u = 0, v = 0;
    // The source rectangle may reach past the image, so the found pixel is held against the
    // image's own size before its bits are read.
    if (memory == nullptr || !SourceAt(x, y, u, v) || u >= memory->width || v >= memory->height)
        return false;
    const uint32_t pixel = const_cast<Tavo::MemoryImage*>(memory)->GetBits()[size_t(v) * size_t(memory->width) + size_t(u)];
    return (pixel >> 24) >= 128;
}

// The size is read once here, and pixel indexes and the copy made in TextBegins are computed from
// it, so the target has to keep its size while the record is in use.
ScreenRecord::ScreenRecord(Tavo::MemoryImage& target) : mTarget(target)
{
    width = target.width;
    height = target.height;
}

// Leaves the target's pixels and a text in progress as they are, so it belongs outside a
// TextBegins and TextEnds pair. Orders restart at 0 and cannot be compared with those of entries
// copied out earlier.
void ScreenRecord::Clear()
{
    pictures.clear();
    texts.clear();
    lineBreaks.clear();
    fills.clear();
    mOrder = 0;
}

void ScreenRecord::Picture(Tavo::Image* source, const PicturePlacement& placement, const Tavo::Rect& clip,
                           const Tavo::Color& tint)
{
    if (source == nullptr)
        return;
    PictureDraw draw;
    // The number is used up even if the picture turns out to lie wholly outside its clip, so
    // orders rise in drawing sequence but may have gaps.
    draw.order = mOrder++;
    draw.image = source;
    draw.clip = Limit(clip, width, height);
    draw.placement = placement;
    draw.tint = tint;
    draw.box = PlacedBox(placement, draw.clip);
    if (draw.box.width <= 0 || draw.box.height <= 0)
        return;
    // A glyph is kept apart from the pictures, so that the checks do not take a letter for a
    // picture lying over something.
    if (mInText)
    {
        mGlyphs.push_back(draw);
        return;
    }
    Tavo::FindImageResourceId(source, draw.id);
    pictures.push_back(std::move(draw));
}

// Painted without an entry of its own, as are the lines, outlines, scan lines and cleared
// rectangles below. A text drawn later still sees the result, because TextBegins copies the
// target's pixels.
bool ScreenRecord::FillPolygon(const Tavo::Point* points, int count, const Tavo::Rect* clipRect,
                               const Tavo::Color& color, int drawMode, int offsetX, int offsetY)
{
    return mTarget.FillPolygon(points, count, clipRect, color, drawMode, offsetX, offsetY);
}

void ScreenRecord::FillRect(const Tavo::Rect& rect, const Tavo::Color& color, int drawMode)
{
    const Tavo::Rect box = Limit(rect, width, height);
    // A fill under half alpha lets what is below show through and is not noted as a cover. The
    // noted box is clipped to the screen, while the target receives the rectangle as given.
    if (!mInText && color.alpha >= 128 && box.width > 0 && box.height > 0)
        fills.push_back(FillDraw{mOrder++, box, color});
    mTarget.FillRect(rect, color, drawMode);
}

void ScreenRecord::DrawRect(const Tavo::Rect& rect, const Tavo::Color& color, int drawMode)
{
    mTarget.DrawRect(rect, color, drawMode);
}

void ScreenRecord::ClearRect(const Tavo::Rect& rect)
{
    mTarget.ClearRect(rect);
}

void ScreenRecord::DrawLine(double x1, double y1, double x2, double y2, const Tavo::Color& color, int drawMode)
{
    mTarget.DrawLine(x1, y1, x2, y2, color, drawMode);
}

void ScreenRecord::DrawLineAA(double x1, double y1, double x2, double y2, const Tavo::Color& color, int drawMode)
{
    mTarget.DrawLineAA(x1, y1, x2, y2, color, drawMode);
}

void ScreenRecord::FillScanLines(const Tavo::ScanSpan* spans, int spanCount, const Tavo::Color& color, int drawMode)
{
    mTarget.FillScanLines(spans, spanCount, color, drawMode);
}

void ScreenRecord::FillScanLinesWithCoverage(Tavo::ScanSpan* spans, int spanCount, const Tavo::Color& color,
                                             int drawMode, const uint8_t* coverage, int coverageX, int coverageY,
                                             int coverageWidth, int coverageHeight)
{
    mTarget.FillScanLinesWithCoverage(spans, spanCount, color, drawMode, coverage, coverageX, coverageY,
                                      coverageWidth, coverageHeight);
}

void ScreenRecord::DrawImage(Tavo::Image* source, int x, int y, const Tavo::Rect& srcRect, const Tavo::Color& color,
                             int drawMode, bool filtering)
{
    // This call brings no clip, so the whole screen stands in for it.
    Picture(source, Translated(srcRect, float(x), float(y)), Tavo::Rect{0, 0, width, height}, color);
    mTarget.DrawImage(source, x, y, srcRect, color, drawMode, filtering);
}

void ScreenRecord::DrawImageF(Tavo::Image* source, float x, float y, const Tavo::Rect& srcRect,
                              const Tavo::Rect& clipRect, const Tavo::Color& color, int drawMode)
{
    Picture(source, Translated(srcRect, x, y), clipRect, color);
    mTarget.DrawImageF(source, x, y, srcRect, clipRect, color, drawMode);
}

void ScreenRecord::DrawImageRotated(Tavo::Image* source, float x, float y, const Tavo::Rect& srcRect,
                                    const Tavo::Rect& clipRect, const Tavo::Color& color, int drawMode, double angle,
                                    float centerX, float centerY)
{
    // As the memory image turns it: X = (u - cx) cos + (v - cy) sin + cx + x, Y = (v - cy) cos - (u - cx) sin + cy + y.
    const float c = std::cos(float(angle)), s = std::sin(float(angle));
    PicturePlacement p;
    p.source = srcRect;
    // These are the factors of u and v in the formula above; tx and ty gather its constant terms.
    // At angle 0 they come to x and y. At a quarter turn about the centre of a 10 x 10 source they
    // come to x and y + 10, so the source's top left corner lands at the bottom left.
    p.a = c, p.b = s, p.c = -s, p.d = c;
    p.tx = x + centerX - c * centerX - s * centerY;
    p.ty = y + centerY + s * centerX - c * centerY;
    Picture(source, p, clipRect, color);
    mTarget.DrawImageRotated(source, x, y, srcRect, clipRect, color, drawMode, angle, centerX, centerY);
}

void ScreenRecord::DrawImageStretched(Tavo::Image* source, const Tavo::Rect& destRect, const Tavo::Rect& srcRect,
                                      const Tavo::Rect& clipRect, const Tavo::Color& color, int drawMode,
                                      bool fastStretch)
{
    Picture(source, Stretched(destRect, srcRect, false), clipRect, color);
    // The memory image stretches without regard to the draw mode, while the game's screen adds
    // light for an additive stretch (the greenhouse's glass over the whole garden): drawn normally,
    // the glass would hide the ground the player sees through it.
    auto* memory = dynamic_cast<Tavo::MemoryImage*>(source);
    // Anything but an additive stretch of a memory image onto a real area goes to the target. Past
    // this test the destination's width and height are above zero, which the divisions in the
    // loops need.
    if (drawMode != Tavo::DRAWMODE_ADDITIVE || memory == nullptr || destRect.width <= 0 || destRect.height <= 0)
    {
        mTarget.DrawImageStretched(source, destRect, srcRect, clipRect, color, drawMode, fastStretch);
        return;
    }
    // Only the visible part is walked, but source positions are still measured from destRect's own
    // corner, so clipping cuts the picture without shifting or rescaling it.
    const Tavo::Rect shown = Limit(destRect.Intersection(clipRect), mTarget.GetWidth(), mTarget.GetHeight());
    const Tavo::Rect inside = Limit(srcRect, memory->GetWidth(), memory->GetHeight());
    if (shown.IsEmpty() || inside.IsEmpty())
        return;
    // Set by hand, since on this path the source is never passed to the target's own drawing.
    source->drawn = true;
    const uint32_t* from = memory->GetBits();
    uint32_t* to = mTarget.GetBits();
    // Adds light to one colour channel and stops at 255, since a larger sum would spill into the
    // neighbouring channel: 192 + 128 = 320 becomes 255.
    const auto add = [](uint32_t dest, uint32_t light, int shift) {
        const uint32_t sum = ((dest >> shift) & 0xFFu) + light;
        return std::min<uint32_t>(sum, 0xFFu) << shift;
    };
    for (int y = shown.y; y < shown.y + shown.height; ++y)
    {
        // Multiplying before dividing keeps the integer scaling from collapsing to 0: row 39 of a
        // destination 40 high over a source 20 high is 39 * 20 / 40 = 19. The clamp keeps the row
        // within the image when srcRect reaches past it.
        const int v = std::clamp(srcRect.y + (y - destRect.y) * srcRect.height / destRect.height, inside.y,
                                 inside.y + inside.height - 1);
        for (int x = shown.x; x < shown.x + shown.width; ++x)
        {
            const int u = std::clamp(srcRect.x + (x - destRect.x) * srcRect.width / destRect.width, inside.x,
                                     inside.x + inside.width - 1);
            const uint32_t pixel = from[size_t(v) * size_t(memory->GetWidth()) + size_t(u)];
            // The picture's alpha and the tint's alpha weaken the light together, as does the
            // tint's colour for each channel. A red of 255 at alpha 128 under an opaque white tint
            // adds 128.
            const uint32_t alpha = (pixel >> 24) * uint32_t(color.alpha) / 255u;
            uint32_t& dest = to[size_t(y) * size_t(mTarget.GetWidth()) + size_t(x)];
            const uint32_t red = ((pixel >> 16) & 0xFFu) * uint32_t(color.red) / 255u * alpha / 255u;
            const uint32_t green = ((pixel >> 8) & 0xFFu) * uint32_t(color.green) / 255u * alpha / 255u;
            const uint32_t blue = (pixel & 0xFFu) * uint32_t(color.blue) / 255u * alpha / 255u;
            // The target's own alpha is kept; only its colours gain light.
            dest = (dest & 0xFF000000u) | add(dest, red, 16) | add(dest, green, 8) | add(dest, blue, 0);
        }
    }
    // The pixels were written straight into the target's buffer, so it has to be told of the
    // change.
    mTarget.BitsChanged();
}

void ScreenRecord::DrawImageMatrix(Tavo::Image* source, float x, float y, const Tavo::Matrix3& matrix,
                                   const Tavo::Rect& clipRect, const Tavo::Color& color, int drawMode,
                                   const Tavo::Rect& srcRect, bool filtering)
{
    // The matrix turns the source about its centre; the memory image shifts the result half a pixel.
    const auto& m = matrix.m;
    PicturePlacement p;
    p.source = srcRect;
    p.a = m[0][0], p.b = m[0][1], p.c = m[1][0], p.d = m[1][1];
    const float halfW = float(srcRect.width) / 2, halfH = float(srcRect.height) / 2;
    // Half the source's size is taken off because placements count from the source's corner and
    // the matrix from its centre. An identity matrix at x = 100 with a source 20 wide gives tx =
    // 100 - 0.5 - 10 = 89.5.
    p.tx = m[0][2] + x - 0.5f - p.a * halfW - p.b * halfH;
    p.ty = m[1][2] + y - 0.5f - p.c * halfW - p.d * halfH;
    Picture(source, p, clipRect, color);
    mTarget.DrawImageMatrix(source, x, y, matrix, clipRect, color, drawMode, srcRect, filtering);
}

void ScreenRecord::DrawTrianglesTex(Tavo::Image* source, const Tavo::TriVertex (*triangles)[3], int triangleCount,
                                    const Tavo::Rect& clipRect, const Tavo::Color& color, int drawMode,
                                    float offsetX, float offsetY, bool filtering)
{
    if (source != nullptr && triangleCount > 0)
    {
        // Triangles may each map the source differently, so they are noted together as one
        // unmapped picture filling the rectangle around all their corners. OpaqueAt then answers
        // for that whole rectangle, including gaps between triangles.
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (int t = 0; t < triangleCount; ++t)
        {
            for (const Tavo::TriVertex& vertex : triangles[t])
            {
                left = std::min(left, vertex.x + offsetX), right = std::max(right, vertex.x + offsetX);
                top = std::min(top, vertex.y + offsetY), bottom = std::max(bottom, vertex.y + offsetY);
            }
        }
        PicturePlacement p;
        p.mapped = false;
        p.source = Tavo::Rect{0, 0, int(right - left), int(bottom - top)};
        p.tx = left;
        p.ty = top;
        Picture(source, p, clipRect, color);
    }
    mTarget.DrawTrianglesTex(source, triangles, triangleCount, clipRect, color, drawMode, offsetX, offsetY,
                             filtering);
}

void ScreenRecord::DrawImageMirror(Tavo::Image* source, int x, int y, const Tavo::Rect& srcRect,
                                   const Tavo::Color& color, int drawMode, bool filtering)
{
    // A destination of the source's own size gives a scale of 1, so this placement flips without
    // stretching.
    Picture(source, Stretched(Tavo::Rect{x, y, srcRect.width, srcRect.height}, srcRect, true),
            Tavo::Rect{0, 0, width, height}, color);
    mTarget.DrawImageMirror(source, x, y, srcRect, color, drawMode, filtering);
}

void ScreenRecord::DrawImageStretchedMirror(Tavo::Image* source, const Tavo::Rect& destRect,
                                            const Tavo::Rect& srcRect, const Tavo::Rect& clipRect,
                                            const Tavo::Color& color, int drawMode, bool fastStretch)
{
    Picture(source, Stretched(destRect, srcRect, true), clipRect, color);
    mTarget.DrawImageStretchedMirror(source, destRect, srcRect, clipRect, color, drawMode, fastStretch);
}

// Starts gathering glyphs; the pictures drawn from here to TextEnds belong to this text.
void ScreenRecord::TextBegins(const Tavo::Graphics&, const Tavo::_Font& font, std::string_view text, int, int,
                              const Tavo::Color& color)
{
    mInText = true;
    mGlyphs.clear();
    mText = TextDraw();
    mText.text = std::string(text);
    mText.color = color;
    mText.fontHeight = font.GetHeight();
    Tavo::FindFontResourceId(&font, mText.fontId);
    const uint32_t* bits = mTarget.GetBits();
    // The whole screen is copied because the text's extent is not known until its glyphs are
    // drawn, and by then they have painted over what lay below.
    mBefore.assign(bits, bits + size_t(width) * size_t(height));
}

void ScreenRecord::TextEnds(const Tavo::Graphics&)
{
    mInText = false;
    // Taken after the glyphs have used their numbers, so a text's order is higher than those of
    // all its glyphs.
    mText.order = mOrder++;
    // Marks each inked pixel once, however many glyphs or font layers overlap there, and finds the
    // tight box around the ink.
    std::vector<bool> covered(size_t(width) * size_t(height), false);
    int left = width, top = height, right = 0, bottom = 0;
    for (const PictureDraw& glyph : mGlyphs)
    {
        for (int y = glyph.box.y; y < glyph.box.Bottom(); ++y)
        {
            for (int x = glyph.box.x; x < glyph.box.Right(); ++x)
            {
                if (!glyph.OpaqueAt(x, y))
                    continue;
                covered[size_t(y) * size_t(width) + size_t(x)] = true;
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
        }
    }
    // No opaque pixel was found, as with a text of spaces or one off the screen, and the text
    // leaves no entry.
    if (right <= left)
        return;
    mText.box = Tavo::Rect{left, top, right - left, bottom - top};
    // A text drawn again where it stands, nothing drawn over it meanwhile (an animation's words,
    // drawn once more to brighten them), reads on what lay under its first drawing, not on itself.
    // An edit field's marked letters are no such drawing: their highlight comes between.
    const TextDraw* first = nullptr;
    // Searched from the latest entry back. A third drawing finds the second, whose stored pixels
    // were already taken from the first, so the original ground is carried along.
    for (auto it = texts.rbegin(); it != texts.rend() && first == nullptr; ++it)
        if (it->text == mText.text && it->fontId == mText.fontId && it->box.x == left && it->box.y == top &&
            it->box.width == right - left && it->box.height == bottom - top)
            first = &*it;
    // True for something noted after the earlier drawing that overlaps this text. The earlier
    // drawing itself does not count, as its order is not above its own.
    const auto drawnOver = [&](const Tavo::Rect& box, int order) {
        const Tavo::Rect on = box.Intersection(mText.box);
        return first != nullptr && order > first->order && on.width > 0 && on.height > 0;
    };
    if (std::any_of(pictures.begin(), pictures.end(), [&](const PictureDraw& d) { return drawnOver(d.box, d.order); }) ||
        std::any_of(fills.begin(), fills.end(), [&](const FillDraw& d) { return drawnOver(d.box, d.order); }) ||
        std::any_of(texts.begin(), texts.end(), [&](const TextDraw& d) { return drawnOver(d.box, d.order); }))
        first = nullptr;
    // Maps a pixel's index to what lay there before the earlier drawing. It stays empty if there
    // is none, and the loop below then falls back on the copy from TextBegins.
    std::map<int, uint32_t> firstBefore;
    if (first != nullptr)
        for (size_t i = 0; i < first->glyphPixels.size(); ++i)
            firstBefore[first->glyphPixels[i]] = first->pixelsBefore[i];
    // Fills glyphPixels and pixelsBefore in step, row by row, so the same index in both speaks of
    // the same pixel.
    for (int y = top; y < bottom; ++y)
    {
        for (int x = left; x < right; ++x)
        {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            if (!covered[at])
                continue;
            const auto earlier = firstBefore.find(int(at));
            mText.glyphPixels.push_back(int(at));
            mText.pixelsBefore.push_back(earlier != firstBefore.end() ? earlier->second : mBefore[at]);
        }
    }
    // The way back from a screen pixel to its place in glyphPixels, which the glyphs' ink refers
    // to. Each opaque glyph pixel was marked as covered, so the lookups below find an entry.
    std::map<int, size_t> indexOf;
    for (size_t i = 0; i < mText.glyphPixels.size(); ++i)
        indexOf[mText.glyphPixels[i]] = i;
    // Splits the text into UTF-8 characters: a byte of the form 10xxxxxx continues the one before,
    // so C3 A9 becomes one character. Spaces are left out, as they are taken to have no glyph to
    // name.
    std::vector<std::string> characters;
    for (size_t i = 0; i < mText.text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(mText.text[i]);
        if ((c & 0xC0) == 0x80 && !characters.empty())
            characters.back() += char(c);
        else if (c != ' ')
            characters.emplace_back(1, char(c));
    }
    size_t firstLayer = 0;
    for (const PictureDraw& glyph : mGlyphs)
    {
        TextDraw::Glyph ink;
        ink.box = glyph.box;
        // A font may draw a text in several layers, each from its own image. Glyphs from the first
        // glyph's image take the characters in drawing order, so "a b" names two of them; glyphs
        // from other images keep an empty character.
        if (glyph.image == mGlyphs.front().image && firstLayer < characters.size())
            ink.character = characters[firstLayer++];
        for (int y = glyph.box.y; y < glyph.box.Bottom(); ++y)
            for (int x = glyph.box.x; x < glyph.box.Right(); ++x)
                if (glyph.OpaqueAt(x, y))
                    ink.ink.push_back(indexOf[y * width + x]);
        // A glyph without ink is dropped only after it has taken its character, so the names of
        // those after it stay in step.
        if (!ink.ink.empty())
            mText.glyphs.push_back(std::move(ink));
    }
    // Done last, because first points into texts and growing the list could move its entries.
    texts.push_back(std::move(mText));
}

// The text from lineEnd up to nextStart is what the break swallows: 6 and 7 in "Coming soon" drop
// the space, while 3 and 3 drop nothing and split the word. The text is copied, as a view does not
// keep its characters alive.
void ScreenRecord::LineBroken(std::string_view text, size_t lineEnd, size_t nextStart)
{
    lineBreaks.push_back(LineBreakRecord{std::string(text), lineEnd, nextStart});
}

// Builds a text entry without drawing, for records made by hand. screenWidth has to be the width
// the record's pixel indexes are counted with.
TextDraw EvenlyInkedText(int order, const std::string& text, const Tavo::Rect& box, const Tavo::Color& color,
                         uint32_t ground, int screenWidth)
{
    TextDraw draw;
    draw.order = order;
    draw.text = text;
    draw.color = color;
    draw.box = box;
    // Each byte counts as one character, spaces included, and gets an equal whole number of
    // columns. Three characters in a box 50 wide get 16 each, leaving the last 2 columns without
    // ink. An empty text gets no glyphs and avoids a division by zero.
    const int cell = text.empty() ? 0 : box.width / int(text.size());
    for (size_t c = 0; c < text.size(); ++c)
    {
        TextDraw::Glyph glyph;
        glyph.character = std::string(1, text[c]);
        glyph.box = Tavo::Rect{box.x + int(c) * cell, box.y, cell, box.height};
        for (int y = glyph.box.y; y < glyph.box.Bottom(); ++y)
        {
            for (int x = glyph.box.x; x < glyph.box.Right(); ++x)
            {
                // The index is taken before the pixel is added, so it names that very pixel.
                // Pixels run character by character here, not row by row across the text as in
                // TextEnds.
                glyph.ink.push_back(draw.glyphPixels.size());
                draw.glyphPixels.push_back(y * screenWidth + x);
                draw.pixelsBefore.push_back(ground);
            }
        }
        draw.glyphs.push_back(std::move(glyph));
    }
    return draw;
}

} // namespace TestSupport
