// The members for 16-bit 5-6-5 destinations (entries 80 to 95). No drawing path of the program picks
// them; they complete the table.
#include "framework/graphics/raster/triangle_raster_members.h"

// Runs the shared scan conversion with Target565, whose green has six bits against five for red
// and blue: green 255 packs to 63, red 255 to 31. The entry number is 64 + 16 plus the feature
// bits, and that number alone selects the fetch, modulator and skip policies.
template void RasterTriangle<80>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
// Nothing blends here, so the filtered colour, already weighted by texel alpha, is stored as it is
// and fully transparent texels come out black.
template void RasterTriangle<81>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<82>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<83>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
// The draw colour is copied even though only the vertex colours modulate, so color must point to a
// valid RasterColor here too.
template void RasterTriangle<84>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<85>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<86>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<87>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<88>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<89>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<90>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<91>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<92>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<93>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<94>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
template void RasterTriangle<95>(const RasterVertex*, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*);
