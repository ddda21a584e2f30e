// Draws of a source rect at a float position, rotated or stretched, into a memory image's pixels.
// Unlike the plain blits these receive the clip rect and clip themselves.
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/graphics/memory_image.h"
#include "framework/graphics/pixel_ops.h"

namespace Tavo
{

namespace
{

// The columns k of one destination row whose 2 by 2 footprint lies inside the source rect along one
// axis: position p0 at column 0 (16.16), step per column, size of the rect along the axis.
// Narrows first and last; false when the row has no such column.
bool NarrowRowSpan(int64_t p0, int64_t step, int64_t size, bool isU, int64_t& first, int64_t& last)
{
    // The caller runs this for u and then for v on the same first and last, so the result is the
    // overlap of both spans.
    const int64_t one = 65536;
    if (step < 0)
    {
        // A position that starts below zero and keeps falling can never enter the rect.
        if ((p0 >> 16) < 0)
            return false;
        first = std::max(first, ((size * one - 0x27FFF) - p0) / step);
        last = std::min(last, isU ? (0x7FFF - p0) / step : -(p0 / step));
    }
    else if (step > 0)
    {
        if ((p0 >> 16) >= size - 1)
            return false;
        // Starting 3 pixels before a rect of size 10 and moving one pixel per column, first
        // becomes 4 and last 11. Those are positions 1 to 8, and position 8 reads pixels 8 and 9.
        first = std::max<int64_t>(first, std::max<int64_t>(0, (one - p0) / step));
        last = std::min(last, ((size * one - 0x17FFF) - p0) / step);
    }
    else if (p0 < 0 || p0 >= size * one - one)
    {
        return false;
    }
    return first <= last;
}

// Whether the footprint at column k reads only inside the rect; the spans above are derived to
// make this hold, and checking the two ends (positions are linear in k) makes sure of it.
bool FootprintInside(int64_t u, int64_t v, int64_t width, int64_t height)
{
    // The blend reads the pixel at the whole position and the next one to the right and below,
    // hence the + 1. The shift rounds down, so a position just below zero counts as -1 and fails.
    // A rect one pixel wide or high never passes.
    return (u >> 16) >= 0 && (u >> 16) + 1 < width && (v >> 16) >= 0 && (v >> 16) + 1 < height;
}

struct RotatedRow
{
    int64_t u0, v0, du, dv;
};

// The rotated blit's per-pixel work, for one reader form.
template <class Pixels>
void DrawRotatedRows(uint32_t* dest, int destWidth, const Pixels& source, int sourceWidth, const Rect& src,
                     int firstRow, int rowCount, int firstColumn, int lastColumn, double x, double y, double cx,
                     double cy, double angle, const Color& color, bool additive)
{
    // Works backwards from the destination: each pixel of a row is turned back into a source
    // position, which then moves by (du, dv) per column in 16.16 fixed point. The source position
    // is relative to the corner of src.
    const double c = std::cos(angle), s = std::sin(angle);
    const int64_t du = int64_t(c * 65536), dv = int64_t(s * 65536);
    const bool white = color == kColorWhite;
    const Color tint = ClampColor(color);
    const AdditiveFactors add(tint);
    const auto& clamp = kAdditiveClampTable;

    for (int i = 0; i < rowCount; ++i)
    {
        const int destY = firstRow + i;
        const double dy = destY - cy - y;
        const double dx0 = firstColumn - cx - x;
        // Saturating to int keeps far-off positions small enough for the 64-bit products with the
        // column number below.
        const int64_t u0 = int64_t(SaturateToInt((dx0 * c - dy * s + cx) * 65536));
        const int64_t v0 = int64_t(SaturateToInt((dx0 * s + dy * c + cy) * 65536));
        int64_t first = 0, last = lastColumn - firstColumn;
        if (!NarrowRowSpan(u0, du, src.width, true, first, last) ||
            !NarrowRowSpan(v0, dv, src.height, false, first, last))
            continue;
        // Rounding in the divisions can leave an end column just outside, so both ends are moved
        // inwards until they fit. The reads in the loop below have no bounds check of their own
        // and depend on this.
        while (first <= last && !FootprintInside(u0 + first * du, v0 + first * dv, src.width, src.height))
            ++first;
        while (last >= first && !FootprintInside(u0 + last * du, v0 + last * dv, src.width, src.height))
            --last;

        uint32_t* row = dest + size_t(destY) * size_t(destWidth) + size_t(firstColumn);
        int64_t u = u0 + first * du, v = v0 + first * dv;
        for (int64_t k = first; k <= last; ++k, u += du, v += dv)
        {
            size_t index = size_t(src.y + (v >> 16)) * size_t(sourceWidth) + size_t(src.x + (u >> 16));
            const uint32_t texels[4] = {source[index], source[index + 1], source[index + size_t(sourceWidth)],
                                        source[index + size_t(sourceWidth) + 1]};
            // Dropping the lowest bit and setting it again makes fx + ix exactly 65536 while
            // neither exceeds 65535, so their product still fits in 32 bits. A fraction of 0x4000
            // gives fx 16385 and ix 49151.
            uint32_t fx = (uint32_t(u) & 0xFFFE) | 1, fy = (uint32_t(v) & 0xFFFE) | 1;
            uint32_t ix = 0xFFFF - (uint32_t(u) & 0xFFFE), iy = 0xFFFF - (uint32_t(v) & 0xFFFE);
            uint32_t weights[4] = {(ix * iy) >> 16, (fx * iy) >> 16, (ix * fy) >> 16, (fx * fy) >> 16};
            uint32_t total = 0;
            for (int t = 0; t < 4; ++t)
            {
                // Weighting by alpha keeps the colour of transparent texels out of the result. The
                // weights drop from a 16-bit to an 8-bit scale here, so the total stays below 256.
                weights[t] = (weights[t] * Alpha(texels[t])) >> 16;
                total += weights[t];
            }
            // All four texels contribute nothing, so the destination pixel stays as it is.
            if (total == 0)
                continue;
            uint32_t& pixel = row[k];
            uint32_t d = pixel;

            if (additive)
            {
                // The sums are already multiplied by alpha through the weights, so they are added
                // as they are. The destination keeps its alpha.
                uint32_t sums[3] = {0, 0, 0};
                for (int t = 0; t < 4; ++t)
                {
                    sums[0] += Red(texels[t]) * weights[t];
                    sums[1] += Green(texels[t]) * weights[t];
                    sums[2] += Blue(texels[t]) * weights[t];
                }
                uint32_t red = white ? sums[0] >> 8 : (add.red * (sums[0] >> 8)) >> 8;
                uint32_t green = white ? sums[1] >> 8 : (add.green * sums[1]) >> 16;
                uint32_t blue = white ? sums[2] >> 8 : (add.blue * sums[2]) >> 16;
                pixel = MakePixel(Alpha(d), clamp[Red(d) + red], clamp[Green(d) + green], clamp[Blue(d) + blue]);
                continue;
            }

            if (!white)
            {
                // The total is summed afresh because each weight is rounded down separately. Four
                // weights of 63 at tint alpha 255 become 62 each, so the total falls from 252 to
                // 248 and the pixel is blended, not replaced.
                total = 0;
                for (int t = 0; t < 4; ++t)
                {
                    weights[t] = (weights[t] * uint32_t(tint.alpha)) >> 8;
                    total += weights[t];
                }
            }
            uint32_t sums[3] = {0, 0, 0};
            for (int t = 0; t < 4; ++t)
            {
                sums[0] += Red(texels[t]) * weights[t];
                sums[1] += Green(texels[t]) * weights[t];
                sums[2] += Blue(texels[t]) * weights[t];
            }
            uint32_t red = sums[0] >> 8, green = sums[1] >> 8, blue = sums[2] >> 8;
            if (!white)
            {
                // Adding 1 to the tint makes 255 neutral: value * 256 >> 8 gives the value back.
                red = (sums[0] * (uint32_t(tint.red) + 1)) >> 16;
                green = (green * (uint32_t(tint.green) + 1)) >> 8;
                blue = (blue * (uint32_t(tint.blue) + 1)) >> 8;
            }
            // Four opaque texels rarely reach 255, as each product is rounded down: four equal
            // weights give 4 * 63 = 252. Untinted, their total is at least 251, so this limit
            // treats them as opaque and replaces the pixel.
            if (total > 250)
            {
                pixel = MakePixel(255, red & 0xFF, green & 0xFF, blue & 0xFF);
                continue;
            }
            uint32_t destAlpha = Alpha(d);
            uint32_t keep = 256 - total;
            // Alpha is held on a scale up to 256 here and stored less 1. Total 128 over an opaque
            // pixel gives 256 - ((1 * 128) >> 8) = 256, stored as 255; over a transparent one it
            // gives 128, stored as 127.
            uint32_t outAlpha = 256 - (((256 - destAlpha) * keep) >> 8);
            // A tint that weighs every texel to nothing over a transparent pixel has nothing to
            // divide by; the pixel stays.
            if (outAlpha == 0)
                continue;
            auto channel = [&](uint32_t value, uint32_t dc) {
                // The source value already carries its alpha while the destination's does not yet,
                // so only dc is multiplied by destAlpha. Dividing by outAlpha takes the combined
                // alpha out again, because pixels are stored with plain colour.
                return ((value * 256 + ((dc * destAlpha) >> 8) * keep) / outAlpha) & 0xFF;
            };
            pixel = MakePixel(outAlpha - 1, channel(red, Red(d)), channel(green, Green(d)), channel(blue, Blue(d)));
        }
    }
}

// One pass of the separable filter along one axis: adds each input line (a window row or column)
// into the output positions it covers, weights scaled so that full coverage is `full`.
struct FilterTap
{
    // An index into the padded output buffer, one higher than the output pixel it feeds.
    int position;
    int weight;
};

// Where window element i (of count) lands for an output of outputSize elements, shrinking.
void ShrinkTaps(int windowStart, int count, double start, double size, int outputSize, int full, int bufferSize,
                std::vector<std::vector<FilterTap>>& taps)
{
    // The output size of one window element. It is at most 1 because the callers come here only
    // when shrinking, so an element touches no more than two neighbouring outputs.
    const double g = outputSize / size;
    taps.assign(size_t(count), {});
    for (int i = 0; i < count; ++i)
    {
        double h = (windowStart + i - start) * g + 1;
        double low = std::floor(h), high = std::floor(h + g);
        auto add = [&](double position, int weight) {
            // Window elements at the rim can land beyond the padded buffer; that part is dropped.
            if (position >= 0 && position < bufferSize)
                taps[size_t(i)].push_back(FilterTap{int(position), weight});
        };
        if (low == high)
        {
            add(low, int(g * full));
        }
        else
        {
            // An element lying across a boundary is split by the length on each side. Shrinking 3
            // to 2 with full 257, element 1 runs from 1.667 to 2.333 and gives 85 to position 1
            // and 85 to position 2.
            add(low, int((high - h) * full));
            add(high, int((h + g - high) * full));
        }
    }
}

} // namespace

void MemoryImage::DrawImageF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect,
                             const Color& color, int drawMode)
{
    // At angle 0 the source moves one pixel per column and stays on its row, so just the fractions
    // of x and y mix neighbours. With x at 10.25, column 11 reads source position 0.75, mostly
    // texel 1 and a quarter texel 0.
    DrawImageRotated(source, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
}

void MemoryImage::DrawImageRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect,
                                   const Color& color, int drawMode, double angle, float centerX, float centerY)
{
    if (source == nullptr)
        return;
    // The source counts as drawn even when one of the tests below ends the call.
    source->drawn = true;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(angle) || !std::isfinite(centerX) ||
        !std::isfinite(centerY))
        return;

    // Turns the corners of the source rect forward into the destination, the reverse of the
    // mapping in DrawRotatedRows. A change of sign or centre has to be made in both places.
    const float c = std::cos(float(angle)), s = std::sin(float(angle));
    float boxLeft = 10000000.0f, boxTop = 10000000.0f, boxRight = -10000000.0f, boxBottom = -10000000.0f;
    for (int corner = 0; corner < 4; ++corner)
    {
        float px = float((corner & 1) != 0 ? srcRect.width : 0) - centerX;
        float py = float((corner & 2) != 0 ? srcRect.height : 0) - centerY;
        float X = px * c + centerX + py * s + x;
        float Y = py * c + centerY - px * s + y;
        boxLeft = std::min(boxLeft, X);
        boxRight = std::max(boxRight, X);
        boxTop = std::min(boxTop, Y);
        boxBottom = std::max(boxBottom, Y);
    }
    // The rows and columns handed on come from this box cut to the clip and the image, and
    // DrawRotatedRows writes to them without checking again.
    const Rect clip = LimitRect(clipRect, width, height);
    const double left = std::max(double(boxLeft), double(clip.x));
    const double right = std::min(double(clip.x) + clip.width, double(boxRight));
    const double top = std::max(double(boxTop), double(clip.y));
    const double bottom = std::min(double(clip.y) + clip.height, double(boxBottom));
    const double areaWidth = right - left, areaHeight = bottom - top;
    if (!(areaWidth > 0) || !(areaHeight > 0))
        return;
    // Checked ahead of GetBits, so a call that cannot draw leaves this image's cached data alone.
    // The rect must lie wholly inside the source because the row loop relies on it for its reads.
    auto* memory = dynamic_cast<MemoryImage*>(source);
    if (memory == nullptr || !RectInsideImage(srcRect, *memory))
        return;

    uint32_t* dest = GetBits();
    const int firstRow = int(top);
    // A top of 2.5 and a bottom of 5 give a height of 2.5, rounded up to rows 2, 3 and 4.
    const int rowCount = int(std::ceil(areaHeight));
    const int firstColumn = int(left);
    const int lastColumn = firstColumn + int(areaWidth - 1);
    // Each mode other than normal is drawn as additive here, while DrawImage ignores modes it does
    // not know.
    const bool additive = drawMode != DRAWMODE_NORMAL;
    WithSourcePixels(*memory, [&](const auto& pixels) {
        DrawRotatedRows(dest, width, pixels, memory->width, srcRect, firstRow, rowCount, firstColumn, lastColumn, x, y,
                        centerX, centerY, angle, color, additive);
    });
    BitsChanged();
}

void MemoryImage::DrawImageStretched(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                                     const Color& color, int, bool fastStretch)
{
    if (source == nullptr)
        return;
    source->drawn = true;
    const Rect shown = LimitRect(destRect, width, height).Intersection(LimitRect(clipRect, width, height));
    // The source window shrinks in proportion to the visible part. Stretching 50 source columns
    // from 0 onto x -10 with width 100 shows 90 columns from 0, so sx is 5 and sw is 45. An empty
    // destRect divides by zero in floating point, and the tests below then return before any
    // conversion to int.
    const double scaleX = double(srcRect.width) / destRect.width;
    const double scaleY = double(srcRect.height) / destRect.height;
    const double sx = (shown.x - destRect.x) * scaleX + srcRect.x;
    const double sy = (shown.y - destRect.y) * scaleY + srcRect.y;
    const double sw = (double(shown.width) - destRect.width) * scaleX + srcRect.width;
    const double sh = (double(shown.height) - destRect.height) * scaleY + srcRect.height;
    if (!(sw > 0) || !(sh > 0) || shown.IsEmpty())
        return;
    auto* memory = dynamic_cast<MemoryImage*>(source);
    // A source that is not a memory image goes on as null, and neither stretch draws anything for
    // it.
    if (memory != nullptr && !RectInsideImage(srcRect, *memory))
        return;
    if (!fastStretch)
    {
        ResampleStretched(memory, shown, sx, sy, sw, sh);
        return;
    }

    uint32_t* dest = GetBits();
    // The fast stretch draws only untinted; the mode is not consulted.
    if (memory != nullptr && color == kColorWhite)
    {
        const uint32_t* bits = memory->GetBits();
        const double stepX = sw / shown.width, stepY = sh / shown.height;
        const int lastColumn = srcRect.x + srcRect.width - 1, lastRow = srcRect.y + srcRect.height - 1;
        double sourceY = sy;
        for (int row = 0; row < shown.height; ++row, sourceY += stepY)
        {
            // The position is built up by repeated addition and can drift past the end, so it is
            // held to the source rect.
            const int from = std::clamp(SaturateToInt(sourceY), srcRect.y, lastRow);
            const uint32_t* line = bits + size_t(from) * size_t(memory->width);
            uint32_t* to = dest + size_t(shown.y + row) * size_t(width) + size_t(shown.x);
            double sourceX = sx;
            for (int column = 0; column < shown.width; ++column, sourceX += stepX)
                to[column] =
                    BlendPixelOver(to[column], line[std::clamp(SaturateToInt(sourceX), srcRect.x, lastColumn)]);
        }
    }
    BitsChanged();
}

// Filters in two passes: each window row is first resized across into integer sums, then those
// rows are combined downwards and blended onto the destination. Each axis chooses separately
// between averaging when shrinking and interpolating when enlarging.
void MemoryImage::ResampleStretched(MemoryImage* source, const Rect& destRect, double sx, double sy, double sw,
                                    double sh)
{
    uint32_t* dest = GetBits();
    if (source == nullptr || !std::isfinite(sx) || !std::isfinite(sy) || !(sw > 0) || !(sh > 0) || !std::isfinite(sw) ||
        !std::isfinite(sh))
        return;
    const Rect out = LimitRect(destRect, width, height);
    if (out.IsEmpty())
        return;

    // The source window: whole pixels around the source rect, cut to the source image.
    const double windowX = std::floor(sx), windowY = std::floor(sy);
    // Counts each pixel the window touches: sx 2.5 with sw 3 starts at column 2 and takes ceil(0.5
    // + 3) = 4 columns, 2 to 5.
    const double windowColumns = std::ceil(sx - windowX + sw), windowRows = std::ceil(sy - windowY + sh);
    const int x0 = int(std::clamp(windowX, 0.0, double(source->width)));
    const int y0 = int(std::clamp(windowY, 0.0, double(source->height)));
    const int columns = int(std::clamp(windowX + windowColumns, 0.0, double(source->width))) - x0;
    const int rows = int(std::clamp(windowY + windowRows, 0.0, double(source->height))) - y0;
    if (columns <= 0 || rows <= 0)
        return;

    // The spare positions take what falls beside the output: index 0 before it and up to three
    // after it. The final loop reads only 1 to out.width, so they need no special handling.
    const int bufferWidth = out.width + 4;
    const int bufferHeight = out.height + 4;
    constexpr int kChannels = 4; // blue, green, red, alpha

    // Horizontal pass: one line of bufferWidth sums per window row; column j + 1 is output j.
    std::vector<int> horizontal(size_t(rows) * size_t(bufferWidth) * kChannels, 0);
    std::vector<std::vector<FilterTap>> columnTaps;
    // Equal sizes count as shrinking, which gives each column one tap of full weight when the
    // window starts on a whole pixel.
    const bool shrinkX = sw >= out.width;
    if (shrinkX)
        ShrinkTaps(x0, columns, sx, sw, out.width, 257, bufferWidth, columnTaps);
    // Spreads the samples so that the first falls on the window's first pixel and the last on its
    // last: 2 pixels onto 5 gives steps of 0.25. A single output column is handled apart to avoid
    // dividing by zero.
    const double stepX = out.width == 1 ? sw / out.width : (sw - 1) / (out.width - 1);

    WithSourcePixels(*source, [&](const auto& pixels) {
        for (int r = 0; r < rows; ++r)
        {
            int* line = &horizontal[size_t(r) * size_t(bufferWidth) * kChannels];
            const size_t sourceRow = size_t(y0 + r) * size_t(source->width);
            auto add = [&](int position, uint32_t texel, int weight) {
                int* sums = line + size_t(position) * kChannels;
                sums[0] += int(Blue(texel)) * weight;
                sums[1] += int(Green(texel)) * weight;
                sums[2] += int(Red(texel)) * weight;
                sums[3] += int(Alpha(texel)) * weight;
            };
            if (shrinkX)
            {
                for (int i = 0; i < columns; ++i)
                    for (const FilterTap& tap : columnTaps[size_t(i)])
                        add(tap.position, pixels[sourceRow + size_t(x0 + i)], tap.weight);
                continue;
            }
            for (int i = 1; i <= out.width + 2; ++i)
            {
                double t = (i - 1) * stepX + sx;
                double whole = std::floor(t);
                // At t 2.25 column 2 gets 192 and column 3 the remaining 65. Taking the second
                // weight as a remainder keeps the sum at exactly 257.
                int weight = int((1 - (t - whole)) * 257);
                // The window's last column stands in for the columns past it.
                int texel = std::clamp(SaturateToInt(whole), x0, x0 + columns - 1);
                int next = std::min(texel + 1, x0 + columns - 1);
                add(i, pixels[sourceRow + size_t(texel)], weight);
                add(i, pixels[sourceRow + size_t(next)], 257 - weight);
            }
        }
    });

    // Vertical pass into bufferHeight lines; line r + 1 is output row r.
    std::vector<int> sums(size_t(bufferHeight) * size_t(bufferWidth) * kChannels, 0);
    auto addLine = [&](int position, int windowRow, int weight) {
        const int* from = &horizontal[size_t(windowRow) * size_t(bufferWidth) * kChannels];
        int* to = &sums[size_t(position) * size_t(bufferWidth) * kChannels];
        for (size_t k = 0; k < size_t(bufferWidth) * kChannels; ++k)
            to[k] += from[k] * weight;
    };
    if (sh >= out.height)
    {
        std::vector<std::vector<FilterTap>> rowTaps;
        ShrinkTaps(y0, rows, sy, sh, out.height, 256, bufferHeight, rowTaps);
        for (int i = 0; i < rows; ++i)
            for (const FilterTap& tap : rowTaps[size_t(i)])
                addLine(tap.position, i, tap.weight);
    }
    else
    {
        const double stepY = out.height == 1 ? sh / out.height : (sh - 1) / (out.height - 1);
        for (int i = 1; i <= out.height; ++i)
        {
            // Measured from the top of the window, not of the image, because the horizontal pass
            // stored only the window's rows.
            double t = (sy - windowY) + (i - 1) * stepY;
            double whole = std::floor(t);
            int weight = int((1 - (t - whole)) * 256);
            // The window's last row stands in for the row past it.
            int row = std::clamp(SaturateToInt(whole), 0, rows - 1);
            addLine(i, row, weight);
            addLine(i, std::min(row + 1, rows - 1), 256 - weight);
        }
    }

    // A full-coverage sum is channel * 257 * 256, so >> 16 gives the channel.
    for (int r = 0; r < out.height; ++r)
    {
        uint32_t* to = dest + size_t(out.y + r) * size_t(width) + size_t(out.x);
        const int* line = &sums[size_t(r + 1) * size_t(bufferWidth) * kChannels];
        for (int c = 0; c < out.width; ++c)
        {
            const int* sum = line + size_t(c + 1) * kChannels;
            auto channel = [&](int k) { return uint32_t(std::clamp(sum[k] >> 16, 0, 255)); };
            // The colour sums were not weighted by alpha, unlike those in DrawRotatedRows, so
            // blend applies the source's share m itself. If outAlpha is 255 and the source alpha
            // 128, m is 128, and 100 over 50 gives 50 + 25 = 75.
            uint32_t sourceAlpha = channel(3);
            if (sourceAlpha == 0)
                continue;
            uint32_t d = to[c];
            uint32_t outAlpha = CombinedAlpha(Alpha(d), sourceAlpha);
            uint32_t m = (sourceAlpha * 255) / outAlpha;
            auto blend = [&](uint32_t value, uint32_t dc) { return ((m * value) >> 8) + ((dc * (256 - m)) >> 8); };
            to[c] =
                MakePixel(outAlpha, blend(channel(2), Red(d)), blend(channel(1), Green(d)), blend(channel(0), Blue(d)));
        }
    }
    BitsChanged();
}

} // namespace Tavo
