// The members for opaque 32-bit destinations (entries 50 to 63): the 32-bit members' colours and
// coverages, laid over the colour bytes only, with 0xFF stored as every written pixel's alpha.
#include "framework/graphics/raster/triangle_raster_members.h"

// Runs the shared scan conversion with Target888 for the entries that modulate, test source alpha
// or do both, so each computes a coverage per pixel. From 240 up the colour is stored whole; below
// that the destination is read and blended.
template void RasterTriangle<50>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<51>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<52>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<53>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
// The draw colour enters twice: a vertex channel of 255 under a draw colour of 128 is first scaled
// to 127.5, then gives a factor of 63.
template void RasterTriangle<54>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<55>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<56>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<57>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
// Texel alpha 200 under tint alpha 128 gives coverage 100, so the destination weighs 155: a
// channel of 200 there contributes (200 * 155) >> 8 = 121.
template void RasterTriangle<58>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<59>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<60>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<61>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<62>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<63>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
