// Fills, clears, coverage spans and lines drawn in software into a memory image's pixels.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/graphics/line_clip.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/pixel_ops.h"

namespace Tavo
{

namespace
{

// NaN and infinity have to be stopped before the integer conversions in WalkLine and
// PlotLineAntiAliased. A single bad coordinate drops the whole line.
bool AllFinite(double a, double b, double c, double d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// The rect that draws an axis-aligned line, or false when the line is not axis-aligned.
bool AxisAlignedRect(double x1, double y1, double x2, double y2, Rect& rect)
{
    // The comparison is exact, so a line from y 3.0 to 3.1 is left to the line walkers. A single
    // point, with both ends equal, is caught here and becomes a 1 by 1 rect.
    if (y1 == y2)
    {
        int left = SaturateToInt(std::min(x1, x2));
        int right = SaturateToInt(std::max(x1, x2));
        // Both end pixels belong to the line: x from 2 to 5 gives a width of 4. The difference is
        // taken in 64 bits because the two ends can lie further apart than an int can hold.
        rect = Rect{left, SaturateToInt(y1), int(std::min<int64_t>(int64_t(right) - left + 1, 1 << 30)), 1};
        return true;
    }
    if (x1 == x2)
    {
        int top = SaturateToInt(std::min(y1, y2));
        int bottom = SaturateToInt(std::max(y1, y2));
        rect = Rect{SaturateToInt(x1), top, 1, int(std::min<int64_t>(int64_t(bottom) - top + 1, 1 << 30))};
        return true;
    }
    return false;
}

// Draws an axis-aligned line as a FillRect; false when the line is not axis-aligned.
bool FillAxisAlignedLine(MemoryImage& image, double x1, double y1, double x2, double y2, const Color& color,
                         int drawMode)
{
    Rect rect;
    if (!AxisAlignedRect(x1, y1, x2, y2, rect))
        return false;
    image.FillRect(rect, color, drawMode);
    return true;
}

// Walks a line along its major axis with Bresenham's error term, from the end with the smaller
// major coordinate, and hands each pixel inside the image to plot.
template <class Plot>
void WalkLine(double x1, double y1, double x2, double y2, int width, int height, Plot&& plot)
{
    // Cutting the line to the image first bounds the walk by the image's size.
    if (!ClipLineAxis(x1, y1, x2, y2, 0, width) || !ClipLineAxis(y1, x1, y2, x2, 0, height))
        return;
    // From here p is the major and q the minor coordinate, so one loop serves both orientations. A
    // line at exactly 45 degrees counts as y-major.
    bool xMajor = std::abs(x2 - x1) > std::abs(y2 - y1);
    double p0 = xMajor ? x1 : y1, q0 = xMajor ? y1 : x1;
    double p1 = xMajor ? x2 : y2, q1 = xMajor ? y2 : x2;
    if (p1 < p0)
    {
        std::swap(p0, p1);
        std::swap(q0, q1);
    }
    const double major = p1 - p0;
    const double minor = std::abs(q1 - q0);
    const int direction = q1 < q0 ? -1 : 1;
    const double minorLow = std::min(q0, q1), minorHigh = std::max(q0, q1);

    int p = int(p0);
    int q = int(q0);
    // The last term carries in the start point's minor fraction. From (0,0) to (4,2), major is 4
    // and minor 2, so the error starts at 0 and alternates between 0 and 4. A minor step follows
    // each 4, which plots (0,0), (1,0), (2,1), (3,1) and (4,2).
    double error = 2 * minor - major + (q0 - double(q)) * 2 * minor;
    for (; p <= p1; ++p)
    {
        int x = xMajor ? p : q, y = xMajor ? q : p;
        // The cut was made in doubles, so each pixel is tested again before it becomes an array
        // offset. The plot callbacks index the pixels with it unchecked.
        if (x >= 0 && x < width && y >= 0 && y < height)
            plot(size_t(y) * size_t(width) + size_t(x));
        if (error >= 1)
        {
            // A diagonal step that would leave the endpoints' bounding box ends the line.
            if (q + direction < minorLow || q + direction > minorHigh)
                break;
            q += direction;
            error += 2 * (minor - major);
        }
        else
        {
            error += 2 * minor;
        }
    }
}

} // namespace

// At alpha 255 the packed colour replaces the pixel, alpha included; at a lower alpha each pixel
// is read and blended. BitsChanged follows the writes so that data derived from the old pixels is
// dropped, and it runs even when the limited rect is empty.
void MemoryImage::FillRect(const Rect& rect, const Color& color, int)
{
    uint32_t* bits = GetBits();
    Color c = ClampColor(color);
    uint32_t packed = c.ToInt();
    Rect area = LimitRect(rect, width, height);
    for (int row = 0; row < area.height; ++row)
    {
        uint32_t* pixel = bits + size_t(area.y + row) * size_t(width) + size_t(area.x);
        if (c.alpha == 255)
            std::fill(pixel, pixel + area.width, packed);
        else
            for (int i = 0; i < area.width; ++i)
                pixel[i] = BlendColorOver(pixel[i], packed, uint32_t(c.alpha));
    }
    BitsChanged();
}

// Stores transparent black over the old pixels without blending.
void MemoryImage::ClearRect(const Rect& rect)
{
    uint32_t* bits = GetBits();
    Rect area = LimitRect(rect, width, height);
    for (int row = 0; row < area.height; ++row)
    {
        uint32_t* pixel = bits + size_t(area.y + row) * size_t(width) + size_t(area.x);
        std::fill(pixel, pixel + area.width, 0u);
    }
    BitsChanged();
}

// The coverage block holds one byte per pixel, coverageWidth bytes to a row, with its first byte
// at image position (coverageX, coverageY). A null span list or block draws nothing, but
// BitsChanged still runs.
void MemoryImage::FillScanLinesWithCoverage(ScanSpan* spans, int spanCount, const Color& color, int,
                                            const uint8_t* coverage, int coverageX, int coverageY, int coverageWidth,
                                            int coverageHeight)
{
    uint32_t* bits = GetBits();
    Color c = ClampColor(color);
    uint32_t packed = c.ToInt();
    for (int i = 0; spans != nullptr && coverage != nullptr && i < spanCount; ++i)
    {
        const ScanSpan& span = spans[i];
        int64_t coverageRow = int64_t(span.y) - coverageY;
        if (span.y < 0 || span.y >= height || coverageRow < 0 || coverageRow >= coverageHeight)
            continue;
        // Pixels outside the image or outside the coverage block are left; the rest keep their
        // own coverage byte.
        int64_t first = std::max<int64_t>({0, span.x, int64_t(coverageX)});
        // A negative span width counts as zero. In an image 100 wide, a span at x 5 of width 10
        // over a block at coverageX 8 of width 4 gives first 8 and end 12, so pixels 8 to 11 are
        // drawn.
        int64_t end = std::min<int64_t>(
            {int64_t(span.x) + std::max(span.width, 0), int64_t(width), int64_t(coverageX) + coverageWidth});
        uint32_t* row = bits + size_t(span.y) * size_t(width);
        const uint8_t* coverageLine = coverage + size_t(coverageRow) * size_t(coverageWidth);
        for (int64_t x = first; x < end; ++x)
        {
            // Adding 1 lets full coverage keep the colour's alpha: (255 + 1) * 128 >> 8 is 128.
            // Coverage 0 gives 0 even at alpha 255, and such pixels are skipped.
            uint32_t alpha = ((uint32_t(coverageLine[x - coverageX]) + 1) * uint32_t(c.alpha)) >> 8;
            if (alpha != 0)
                row[x] = BlendColorOver(row[x], packed, alpha);
        }
    }
    BitsChanged();
}

void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    // The finite test has to come first, since the axis-aligned test converts the coordinates to
    // int. FillRect reports the change itself, so returning here is enough.
    if (!AllFinite(x1, y1, x2, y2) || FillAxisAlignedLine(*this, x1, y1, x2, y2, color, drawMode))
        return;
    if (drawMode == DRAWMODE_NORMAL)
        PlotLineNormal(x1, y1, x2, y2, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        PlotLineAdditive(x1, y1, x2, y2, color);
}

// An axis-aligned line gets no soft edge: one at y 2.5 fills the single row 2 at full strength.
void MemoryImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (!AllFinite(x1, y1, x2, y2) || FillAxisAlignedLine(*this, x1, y1, x2, y2, color, drawMode))
        return;
    PlotLineAntiAliased(x1, y1, x2, y2, color);
}

void MemoryImage::PlotLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* bits = GetBits();
    if (AllFinite(x1, y1, x2, y2))
    {
        Color c = ClampColor(color);
        uint32_t alpha = uint32_t(c.alpha);
        // 255 maps to 254 in the opaque colour: (c * 255 + 127) >> 8.
        auto opaque = [](uint32_t channel) { return (channel * 255 + 127) >> 8; };
        // The colour is multiplied by its alpha once, ahead of the walk. Channel 200 at alpha 128
        // gives 100.
        auto scaled = [&](int channel) { return opaque((uint32_t(channel) * alpha + 128) >> 8); };
        uint32_t red = scaled(c.red), green = scaled(c.green), blue = scaled(c.blue);
        if (alpha == 255)
        {
            uint32_t pixel =
                MakePixel(255, opaque(uint32_t(c.red)), opaque(uint32_t(c.green)), opaque(uint32_t(c.blue)));
            WalkLine(x1, y1, x2, y2, width, height, [&](size_t i) { bits[i] = pixel; });
        }
        else
        {
            // The destination's share, to which the scaled colour is added. For 200 at alpha 128
            // it is 100, so 200 drawn over 200 stays 200. The two roundings together cannot carry
            // a sum past 255.
            auto fade = [&](uint32_t d) { return (d * (256 - alpha) + 127) >> 8; };
            WalkLine(x1, y1, x2, y2, width, height, [&](size_t i) {
                uint32_t d = bits[i];
                bits[i] = MakePixel(255, fade(Red(d)) + red, fade(Green(d)) + green, fade(Blue(d)) + blue);
            });
        }
    }
    BitsChanged();
}

// The channel sums can exceed 255 and are looked up in the clamp table, not stored directly. The
// pixel's alpha becomes 255, whereas BlitAdditive keeps the destination's.
void MemoryImage::PlotLineAdditive(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* bits = GetBits();
    if (AllFinite(x1, y1, x2, y2))
    {
        const AdditiveFactors k(ClampColor(color));
        WalkLine(x1, y1, x2, y2, width, height, [&](size_t i) {
            uint32_t d = bits[i];
            bits[i] = MakePixel(255, kAdditiveClampTable[Red(d) + k.red], kAdditiveClampTable[Green(d) + k.green],
                                kAdditiveClampTable[Blue(d) + k.blue]);
        });
    }
    BitsChanged();
}

void MemoryImage::PlotLineAntiAliased(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* bits = GetBits();
    if (!AllFinite(x1, y1, x2, y2) || !ClipLineAxis(x1, y1, x2, y2, 0, width) ||
        !ClipLineAxis(y1, x1, y2, x2, 0, height))
    {
        BitsChanged();
        return;
    }
    // With the ends ordered by y, the y distance is never negative, and only x needs a direction
    // sign.
    if (y2 < y1)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    Color c = ClampColor(color);
    uint32_t packed = c.ToInt();
    auto blend = [&](int x, int y, uint32_t coverage) {
        // The second pixel of a pair lies one step beyond the line and can fall outside the image
        // even though the line was cut to it.
        if (x < 0 || x >= width || y < 0 || y >= height)
            return;
        uint32_t alpha = c.alpha == 255 ? coverage : ((uint32_t(c.alpha) + 1) * coverage) >> 8;
        uint32_t& pixel = bits[size_t(y) * size_t(width) + size_t(x)];
        pixel = BlendColorOver(pixel, packed, alpha);
    };

    const int startX = int(x1), startY = int(y1), endX = int(x2), endY = int(y2);
    const bool xMajor = std::abs(endX - startX) > endY - startY;
    const int steps = xMajor ? std::abs(endX - startX) : endY - startY;
    const int majorDirection = xMajor ? (endX < startX ? -1 : 1) : 1;
    const int minorDirection = xMajor ? 1 : (endX < startX ? -1 : 1);
    const int majorStart = xMajor ? startX : startY;
    const int minorStart = xMajor ? startY : startX;
    const int minorDistance = xMajor ? endY - startY : std::abs(endX - startX);

    // The minor coordinate as a 16.16 distance travelled in its own direction, starting at the
    // start point's fraction; the pixel on the line takes 255 - f, the next one on takes f.
    double startFraction = xMajor ? y1 - startY : (minorDirection > 0 ? x1 - startX : startX - x1);
    // Scaling by 65535 keeps a fraction of 1.0 below one whole pixel. For an x-major line starting
    // at y 3.5 this is 32767, so f is 127: row 3 gets coverage 128 and row 4 gets 127.
    int64_t travelled = int64_t(std::clamp(startFraction, 0.0, 1.0) * 65535.0);
    // A minor distance of 3 over 8 steps gives 24576, which is 0.375 of a pixel per step. When
    // both ends share a pixel there are no steps, the division is avoided, and just the end pixel
    // below is drawn.
    const int64_t slope = steps > 0 ? (int64_t(minorDistance) << 16) / steps : 0;
    auto fraction = [&] { return uint32_t((travelled >> 8) & 0xFF); };
    for (int i = 0; i < steps; ++i)
    {
        int major = majorStart + i * majorDirection;
        int minor = minorStart + int(travelled >> 16) * minorDirection;
        uint32_t f = fraction();
        if (xMajor)
        {
            blend(major, minor, 255 - f);
            blend(major, minor + minorDirection, f);
        }
        else
        {
            blend(minor, major, 255 - f);
            blend(minor + minorDirection, major, f);
        }
        travelled += slope;
    }
    // The loop stops one short of the end, so the end pixel is blended once, without a neighbour.
    blend(endX, endY, 255 - fraction());
    BitsChanged();
}

} // namespace Tavo
