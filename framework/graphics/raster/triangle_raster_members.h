#pragma once

// The one scan conversion that every table member runs, and the policies that make the 64 members
// out of it: the texel fetch, the modulator, the skip test and the write of one destination format.
// Included only by the files that instantiate the members.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "framework/graphics/raster/triangle_raster.h"

namespace RasterMembers
{

// ---- 16.16 fixed point. Products that can overflow wrap in unsigned arithmetic: a member must not
// have undefined behaviour whatever slopes a sliver of a triangle makes; the clamps below keep
// what such wrapped values address inside the triangle.

inline int32_t Wrap32(int64_t value)
{
    return int32_t(uint32_t(uint64_t(value)));
}

// (a times b) >> shift, the product in 64 bits; exact whenever the product fits.
inline int64_t MulShift(int64_t a, int64_t b, int shift)
{
    return int64_t(uint64_t(a) * uint64_t(b)) >> shift;
}

// 2^48 / d, truncated toward zero; d is never 0 where it is called.
inline int64_t Reciprocal(int64_t d)
{
    return (int64_t(1) << 48) / d;
}

// The 16.16 change per whole pixel of the distance whose reciprocal is r.
inline int32_t Slope(int64_t delta, int64_t r)
{
    return Wrap32(MulShift(delta, r, 32));
}

// q moved along slope s over the 16.16 distance t.
inline int32_t Step(int32_t q, int32_t s, int64_t t)
{
    return Wrap32(int64_t(q) + MulShift(s, t, 16));
}

inline int32_t Add32(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) + uint32_t(b));
}

inline int64_t Ceil16(int32_t q)
{
    return (int64_t(q) + 0xffff) & ~int64_t(0xffff);
}

inline int32_t CeilToInt(int32_t q)
{
    return int32_t((int64_t(q) + 0xffff) >> 16);
}

// ---- Fetch policies.

// One texel sample: straight colour and texel alpha (nearest), or premultiplied colour and
// filtered coverage (bilinear).
struct Sample
{
    uint32_t red;
    uint32_t green;
    uint32_t blue;
    uint32_t alpha;
    bool missing;
};

struct NearestFetch
{
    static constexpr bool kFiltered = false;

    static Sample Fetch(const RasterTexture& texture, int32_t u, int32_t v)
    {
        // Neither wrapped nor clamped: a column past the width reads on into the next row, and a
        // negative coordinate is a large unsigned one, so outside the texture.
        uint32_t index = (uint32_t(v) >> 16) * uint32_t(texture.width) + (uint32_t(u) >> 16);
        if (index >= uint32_t(texture.pixelCount))
            return Sample{0, 0, 0, 0, true};
        uint32_t texel = texture.bits[index];
        return Sample{(texel >> 16) & 0xFF, (texel >> 8) & 0xFF, texel & 0xFF, texel >> 24, false};
    }
};

struct BilinearFetch
{
    static constexpr bool kFiltered = true;

    static Sample Fetch(const RasterTexture& texture, int32_t u, int32_t v)
    {
        // The base texel is the floor also left of and above the texture; neighbours outside it
        // read as 0, and the right neighbour of a row's last texel is the next row's first.
        uint32_t width = uint32_t(texture.width);
        uint32_t base = uint32_t(v >> 16) * width + uint32_t(u >> 16);
        uint32_t fu = uint32_t(u) & 0xfffe;
        uint32_t fv = uint32_t(v) & 0xfffe;
        uint32_t iu = 0xffff - fu, ju = fu | 1;
        uint32_t iv = 0xffff - fv, jv = fv | 1;
        const uint32_t weights[4] = {(iu * iv) >> 16, (ju * iv) >> 16, (iu * jv) >> 16, (ju * jv) >> 16};
        const uint32_t indices[4] = {base, base + 1, base + width, base + width + 1};
        uint32_t coverage = 0, red = 0, green = 0, blue = 0;
        for (int i = 0; i < 4; ++i)
        {
            if (indices[i] >= uint32_t(texture.pixelCount))
                continue;
            uint32_t texel = texture.bits[indices[i]];
            uint32_t k = (weights[i] * (texel >> 24)) >> 16;
            coverage += k;
            red += ((texel >> 16) & 0xFF) * k;
            green += ((texel >> 8) & 0xFF) * k;
            blue += (texel & 0xFF) * k;
        }
        return Sample{(red >> 8) & 0xFF, (green >> 8) & 0xFF, (blue >> 8) & 0xFF, coverage & 0xFF, false};
    }
};

// ---- Modulator policies: the factor M = (alpha, red, green, blue) each texel is multiplied by.

struct Modulation
{
    uint32_t alpha;
    uint32_t red;
    uint32_t green;
    uint32_t blue;
};

// The accumulators of the vertex colours, clamped where they are read: slopes truncated to 16.16
// can carry an accumulator a little past the vertex values, which must not wrap to a huge factor.
inline uint32_t VertexChannel(int32_t accumulator)
{
    return uint32_t(std::clamp(accumulator, 0, 0xFFFFFF));
}

struct NoModulator
{
    static constexpr bool kModulates = false;
    static constexpr bool kVertexColors = false;
    static constexpr bool kPreScaled = false;
};

struct TintModulator
{
    static constexpr bool kModulates = true;
    static constexpr bool kVertexColors = false;
    static constexpr bool kPreScaled = false;

    static Modulation Get(const RasterColor& color, const int32_t*)
    {
        return Modulation{uint32_t(color.a), uint32_t(color.r), uint32_t(color.g), uint32_t(color.b)};
    }
};

struct VertexModulator
{
    static constexpr bool kModulates = true;
    static constexpr bool kVertexColors = true;
    static constexpr bool kPreScaled = false;

    static Modulation Get(const RasterColor&, const int32_t* channels)
    {
        return Modulation{VertexChannel(channels[0]) >> 16, VertexChannel(channels[1]) >> 16,
                          VertexChannel(channels[2]) >> 16, VertexChannel(channels[3]) >> 16};
    }
};

// Tint and vertex colours together. PreScaled: the member first scales its copies of the vertex
// colours by the draw colour, so the colour enters twice (the 32- and 24-bit rows); otherwise once
// (the 16-bit rows).
template <bool PreScaled>
struct TintVertexModulator
{
    static constexpr bool kModulates = true;
    static constexpr bool kVertexColors = true;
    static constexpr bool kPreScaled = PreScaled;

    static Modulation Get(const RasterColor& color, const int32_t* channels)
    {
        return Modulation{(VertexChannel(channels[0]) * uint32_t(color.a)) >> 24,
                          (VertexChannel(channels[1]) * uint32_t(color.r)) >> 24,
                          (VertexChannel(channels[2]) * uint32_t(color.g)) >> 24,
                          (VertexChannel(channels[3]) * uint32_t(color.b)) >> 24};
    }
};

// ---- Skip policies: whether a pixel inside the triangle is left untouched.

struct NeverSkip
{
    static constexpr bool kSourceAlpha = false;
    static bool Skip(const Sample&) { return false; }
};

// Source-alpha members: a missing texel, or a texel alpha (or filtered coverage) of 8 or less,
// leaves the pixel; the test looks at the sample before any modulation.
struct SkipFaint
{
    static constexpr bool kSourceAlpha = true;
    static bool Skip(const Sample& sample) { return sample.missing || sample.alpha <= 8; }
};

// ---- Write policies, one per destination format. Opaque stores the colour; Blend lays a colour
// of coverage 0..239 over the pixel, the colour straight or already multiplied by its coverage.

inline constexpr uint32_t kOpaqueCoverage = 240;

struct Target8888
{
    using Pixel = uint32_t;

    static void Opaque(Pixel* pixel, uint32_t red, uint32_t green, uint32_t blue)
    {
        *pixel = 0xFF000000u | (red << 16) | (green << 8) | blue;
    }

    template <bool Premultiplied>
    static void Blend(Pixel* pixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t coverage)
    {
        uint32_t d = *pixel;
        uint32_t destAlpha = d >> 24;
        uint32_t divisor = 256 - (((256 - destAlpha) * (256 - coverage)) >> 8);
        // Nothing over nothing: no coverage on a transparent pixel leaves it as it is.
        if (divisor == 0)
            return;
        auto blend = [&](auto divide) {
            auto channel = [&](uint32_t source, uint32_t dest) {
                uint32_t weighted = Premultiplied ? source : (source * coverage) >> 8;
                uint32_t n = weighted * 256 + ((dest * destAlpha) >> 8) * (256 - coverage);
                return divide(n) & 0xFF;
            };
            *pixel = ((divisor - 1) << 24) | (channel(red, (d >> 16) & 0xFF) << 16) |
                     (channel(green, (d >> 8) & 0xFF) << 8) | channel(blue, d & 0xFF);
        };
        // An opaque destination divides by 256 exactly: a shift gives the same quotient.
        if (divisor == 256)
            blend([](uint32_t n) { return n >> 8; });
        else
            blend([divisor](uint32_t n) { return n / divisor; });
    }
};

// An opaque destination: its alpha byte is never read and every written pixel gets 0xFF. Nothing is
// divided; the destination weighs 255 - coverage.
struct Target888
{
    using Pixel = uint32_t;

    static void Opaque(Pixel* pixel, uint32_t red, uint32_t green, uint32_t blue)
    {
        Target8888::Opaque(pixel, red, green, blue);
    }

    template <bool Premultiplied>
    static void Blend(Pixel* pixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t coverage)
    {
        uint32_t d = *pixel;
        uint32_t keep = 255 - coverage;
        // Red and blue in one product, green in another; no byte exceeds 254, so nothing carries.
        uint32_t sourceRB = (red << 16) | blue;
        uint32_t sourceG = green << 8;
        if constexpr (!Premultiplied)
        {
            sourceRB = ((sourceRB * coverage) >> 8) & 0x00FF00FF;
            sourceG = ((sourceG * coverage) >> 8) & 0x0000FF00;
        }
        uint32_t destRB = (((d & 0x00FF00FF) * keep) >> 8) & 0x00FF00FF;
        uint32_t destG = (((d & 0x0000FF00) * keep) >> 8) & 0x0000FF00;
        *pixel = 0xFF000000u | (sourceRB + destRB) | (sourceG + destG);
    }
};

// 16-bit destinations: pack the colour, and below the opaque threshold add the destination faded to
// (255 - coverage) / 8 thirty-seconds as a 16-bit sum.
template <int RedShift, int GreenBits, int GreenShift>
struct Target16
{
    using Pixel = uint16_t;

    static uint32_t Pack(uint32_t red, uint32_t green, uint32_t blue)
    {
        return ((red >> 3) << RedShift) | ((green >> (8 - GreenBits)) << GreenShift) | (blue >> 3);
    }

    static uint32_t Fade(uint32_t d, uint32_t coverage)
    {
        constexpr uint32_t kGreenMask = (1u << GreenBits) - 1;
        uint32_t k = (255 - coverage) >> 3;
        uint32_t red = ((((d >> RedShift) & 31) * k) >> 5) << RedShift;
        uint32_t green = ((((d >> GreenShift) & kGreenMask) * k) >> 5) << GreenShift;
        uint32_t blue = ((d & 31) * k) >> 5;
        return red | green | blue;
    }

    static void Opaque(Pixel* pixel, uint32_t red, uint32_t green, uint32_t blue)
    {
        *pixel = Pixel(Pack(red, green, blue));
    }

    template <bool Premultiplied>
    static void Blend(Pixel* pixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t coverage)
    {
        if constexpr (!Premultiplied)
        {
            red = ((red * coverage) >> 8) & 0xFF;
            green = ((green * coverage) >> 8) & 0xFF;
            blue = ((blue * coverage) >> 8) & 0xFF;
        }
        *pixel = Pixel(Pack(red, green, blue) + Fade(*pixel, coverage));
    }
};

using Target565 = Target16<11, 6, 5>;
using Target555 = Target16<10, 5, 5>;

// ---- The scan conversion.

template <class Fetch, class Modulator, class Skipper, class Target>
void DrawTriangle(const RasterVertex* vertices, uint32_t* pixels, uint32_t pitchBytes, const RasterTexture* texture,
                  const RasterColor* color)
{
    using Pixel = typename Target::Pixel;
    // Interpolated per vertex: u, v, then alpha, red, green, blue with vertex colours.
    constexpr int kCount = Modulator::kVertexColors ? 6 : 2;
    constexpr bool kBlends = Modulator::kModulates || Skipper::kSourceAlpha;

    if (TriangleRasterAbort.load(std::memory_order_relaxed) != 0)
        return;

    struct Corner
    {
        int32_t x;
        int32_t y;
        int32_t q[kCount];
    };
    Corner corners[3];
    for (int i = 0; i < 3; ++i)
    {
        const RasterVertex& in = vertices[i];
        Corner& c = corners[i];
        c.x = in.x;
        c.y = in.y;
        c.q[0] = in.u;
        c.q[1] = in.v;
        if constexpr (Modulator::kVertexColors)
        {
            const int32_t channels[4] = {in.a, in.r, in.g, in.b};
            const int32_t drawColor[4] = {color->a, color->r, color->g, color->b};
            for (int k = 0; k < 4; ++k)
                c.q[2 + k] = Modulator::kPreScaled ? int32_t((uint32_t(channels[k]) * uint32_t(drawColor[k])) >> 8)
                                                   : channels[k];
        }
    }

    // Stable order by y: of two equal ys the earlier record ranks as the upper.
    const Corner* top = &corners[0];
    const Corner* mid = &corners[1];
    const Corner* bottom = &corners[2];
    if (mid->y < top->y)
        std::swap(top, mid);
    if (bottom->y < mid->y)
    {
        std::swap(mid, bottom);
        if (mid->y < top->y)
            std::swap(top, mid);
    }

    const int32_t topRow = CeilToInt(top->y);
    const int32_t midRow = CeilToInt(mid->y);
    const int32_t bottomRow = CeilToInt(bottom->y);
    if (topRow == bottomRow)
        return;

    // Long edge, top to bottom.
    const int64_t rLong = Reciprocal(int64_t(bottom->y) - top->y);
    const int32_t slopeLongX = Slope(int64_t(bottom->x) - top->x, rLong);
    int32_t slopeLong[kCount];
    for (int k = 0; k < kCount; ++k)
        slopeLong[k] = Slope(int64_t(bottom->q[k]) - top->q[k], rLong);

    const int64_t midDistance = int64_t(mid->y) - top->y;
    const int32_t xAtMid = Step(top->x, slopeLongX, midDistance);
    if (mid->x == xAtMid)
        return;
    const bool longEdgeLeft = xAtMid < mid->x;

    // Per-pixel gradients, constant over the triangle.
    const int64_t rWidth = Reciprocal(int64_t(mid->x) - xAtMid);
    int32_t gradient[kCount];
    for (int k = 0; k < kCount; ++k)
        gradient[k] = Slope(int64_t(mid->q[k]) - top->q[k] - MulShift(slopeLong[k], midDistance, 16), rWidth);

    // Spans are clamped to the columns of the triangle's vertices: a wrapped slope of a very flat
    // edge must not carry a span outside the triangle, and valid slopes only drift by fractions of
    // a pixel toward smaller x, which the floor of the leftmost vertex absorbs.
    const int64_t firstColumn = std::min({top->x, mid->x, bottom->x}) >> 16;
    const int64_t endColumn = CeilToInt(std::max({top->x, mid->x, bottom->x}));

    const size_t rowStride = pitchBytes / sizeof(Pixel);
    Pixel* const base = reinterpret_cast<Pixel*>(pixels);
    const RasterTexture& tex = *texture;
    const RasterColor& tint = *color;

    const int64_t preStep = Ceil16(top->y) - top->y;
    int32_t xLong = Step(top->x, slopeLongX, preStep);
    int32_t qLong[kCount];
    for (int k = 0; k < kCount; ++k)
        qLong[k] = Step(top->q[k], slopeLong[k], preStep);

    auto drawSpan = [&](int32_t row, int32_t xShort) {
        int64_t xStart, count;
        if (longEdgeLeft)
        {
            xStart = Ceil16(xLong);
            count = (int64_t(xShort) + 0xffff - xStart) >> 16;
        }
        else
        {
            xStart = Ceil16(xShort);
            count = (int64_t(xLong) + 0xffff - xStart) >> 16;
        }
        if (count <= 0)
            return;
        int64_t first = xStart >> 16;
        int64_t end = std::min(first + count, endColumn);

        int32_t q[kCount];
        for (int k = 0; k < kCount; ++k)
            q[k] = Step(qLong[k], gradient[k], xStart - int64_t(xLong));
        if constexpr (Fetch::kFiltered)
        {
            q[0] = Add32(q[0], -0x8000);
            q[1] = Add32(q[1], -0x8000);
        }
        if (first < firstColumn)
        {
            for (int k = 0; k < kCount; ++k)
                q[k] = Add32(q[k], int32_t(uint32_t(gradient[k]) * uint32_t(firstColumn - first)));
            first = firstColumn;
        }
        if (end <= first)
            return;

        auto advance = [&] {
            for (int k = 0; k < kCount; ++k)
                q[k] = Add32(q[k], gradient[k]);
        };
        Pixel* pixel = base + size_t(row) * rowStride + size_t(first);
        for (int64_t n = end - first; n > 0; --n, ++pixel, advance())
        {
            Sample sample = Fetch::Fetch(tex, q[0], q[1]);
            if (Skipper::Skip(sample))
                continue;

            uint32_t red = sample.red, green = sample.green, blue = sample.blue;
            if constexpr (!kBlends)
            {
                Target::Opaque(pixel, red, green, blue);
            }
            else
            {
                uint32_t coverage = sample.alpha;
                if constexpr (Modulator::kModulates)
                {
                    Modulation m = Modulator::Get(tint, q + 2);
                    red = ((red * m.red) >> 8) & 0xFF;
                    green = ((green * m.green) >> 8) & 0xFF;
                    blue = ((blue * m.blue) >> 8) & 0xFF;
                    if constexpr (Fetch::kFiltered)
                    {
                        red = ((red * m.alpha) >> 8) & 0xFF;
                        green = ((green * m.alpha) >> 8) & 0xFF;
                        blue = ((blue * m.alpha) >> 8) & 0xFF;
                    }
                    coverage = (Skipper::kSourceAlpha ? (sample.alpha * m.alpha) >> 8 : (m.alpha * 255) >> 8) & 0xFF;
                }
                if (coverage >= kOpaqueCoverage)
                    Target::Opaque(pixel, red, green, blue);
                else
                    Target::template Blend<Fetch::kFiltered>(pixel, red, green, blue, coverage);
            }
        }
    };

    // Rows from first to end along the short edge; the long edge and its values carry on from
    // where the previous half left them.
    auto walkRows = [&](int32_t first, int32_t end, int32_t xShort, int32_t slopeShort) {
        for (int32_t row = first; row < end; ++row)
        {
            drawSpan(row, xShort);
            xShort = Add32(xShort, slopeShort);
            xLong = Add32(xLong, slopeLongX);
            for (int k = 0; k < kCount; ++k)
                qLong[k] = Add32(qLong[k], slopeLong[k]);
        }
    };
    if (midRow != topRow)
    {
        const int32_t slopeShort = Slope(int64_t(mid->x) - top->x, Reciprocal(midDistance));
        walkRows(topRow, midRow, Step(top->x, slopeShort, preStep), slopeShort);
    }
    if (bottomRow != midRow)
    {
        const int32_t slopeShort = Slope(int64_t(bottom->x) - mid->x, Reciprocal(int64_t(bottom->y) - mid->y));
        walkRows(midRow, bottomRow, Step(mid->x, slopeShort, Ceil16(mid->y) - mid->y), slopeShort);
    }
}

// ---- The policies of a table entry, read from its bits.

template <int Entry>
struct EntryPolicies
{
    static constexpr int kBits = Entry & 0x1F;
    static constexpr int kRow = Entry & 0x60;
    static constexpr bool kTint = (kBits & RASTER_TINT) != 0;
    static constexpr bool kVertex = (kBits & RASTER_VERTEX_COLORS) != 0;

    using Fetch = std::conditional_t<(kBits & RASTER_FILTER) != 0, BilinearFetch, NearestFetch>;
    using Modulator = std::conditional_t<
        kTint && kVertex, TintVertexModulator<(kRow == RASTER_ROW_8888 || kRow == RASTER_ROW_888)>,
        std::conditional_t<kTint, TintModulator, std::conditional_t<kVertex, VertexModulator, NoModulator>>>;
    using Skipper = std::conditional_t<(kBits & RASTER_SOURCE_ALPHA) != 0, SkipFaint, NeverSkip>;
    using Target =
        std::conditional_t<kRow == RASTER_ROW_8888, Target8888,
                           std::conditional_t<kRow == RASTER_ROW_888, Target888,
                                              std::conditional_t<kRow == RASTER_ROW_565, Target565, Target555>>>;
};

} // namespace RasterMembers

template <int Entry>
void RasterTriangle(const RasterVertex* vertices, uint32_t* pixels, uint32_t pitchBytes, const RasterTexture* texture,
                    const RasterColor* color)
{
    static_assert((Entry & RASTER_TEXTURED) != 0, "only textured entries have members");
    using Policies = RasterMembers::EntryPolicies<Entry>;
    RasterMembers::DrawTriangle<typename Policies::Fetch, typename Policies::Modulator, typename Policies::Skipper,
                                typename Policies::Target>(vertices, pixels, pitchBytes, texture, color);
}
