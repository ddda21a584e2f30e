// The members for 16-bit 5-5-5 destinations (entries 112 to 127); bit 15 of every written pixel is 0.
#include "framework/graphics/raster/triangle_raster_members.h"

// Generates this row's routines by explicit instantiation: the table takes their addresses from a
// declaration alone, so linking fails if one of these lines goes. Each runs DrawTriangle with
// Target555, which steps rows by pitchBytes / 2 pixels and packs five bits per channel, so that
// white becomes 0x7FFF.
template void RasterTriangle<112>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<113>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
// Without source alpha the tint alone sets the coverage: alpha 128 gives (128 * 255) >> 8 = 127,
// and the destination keeps (255 - 127) >> 3 = 16 thirty-seconds.
template void RasterTriangle<114>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<115>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<116>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<117>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
// The draw colour enters once in this row: a vertex channel of 255 under a draw colour of 128
// gives a factor of 127.
template void RasterTriangle<118>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<119>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<120>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<121>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<122>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<123>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<124>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<125>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<126>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<127>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
