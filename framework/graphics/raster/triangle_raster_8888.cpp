// The sixteen members for 32-bit destinations whose alpha byte carries each pixel's opacity (entries
// 16 to 31); entries 48 and 49 of the 24-bit row share the routines of 16 and 17.
#include "framework/graphics/raster/triangle_raster_members.h"

// Runs the shared scan conversion with Target8888, which keeps the destination's alpha up to date
// as it blends. The first two entries have neither a modulator nor a skip test, so they overwrite
// every covered pixel with alpha 0xFF, and a nearest sample outside the texture is written as
// opaque black.
template void RasterTriangle<16>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<17>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<18>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<19>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<20>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<21>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<22>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<23>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
// Texel alpha 128 over destination alpha 128 gives the divisor 256 - 64 = 192 and a stored alpha
// of 191. A source channel of 200 over 100 becomes (100 * 256 + 50 * 128) / 192 = 166.
template void RasterTriangle<24>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<25>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<26>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<27>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<28>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<29>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<30>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
// The skip test sees the sample before modulation: filtered coverage 100 passes it, and a
// modulator alpha of 4 then lowers the coverage to 1, which still blends.
template void RasterTriangle<31>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
