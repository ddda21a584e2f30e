/*
 * Builds the dispatch table at compile time, one slot per combination of feature bits and
 * destination row, so that finding a member is a single array index.
 */
#include "framework/graphics/raster/triangle_raster.h"

#include <utility>

namespace
{

// Row is a multiple of 32 and Bits stay within 0 to 15, so the sum equals the OR of the index
// bits: 0x40 + 16 + 3 is entry 83.
template <int Row, int... Bits>
constexpr void FillRow(std::array<RasterTriangleFn, kRasterTableSize>& table, std::integer_sequence<int, Bits...>)
{
    ((table[size_t(Row + RASTER_TEXTURED + Bits)] = &RasterTriangle<Row + RASTER_TEXTURED + Bits>), ...);
}

constexpr std::array<RasterTriangleFn, kRasterTableSize> MakeRasterTable()
{
    // Value-initialised, so the entries without RASTER_TEXTURED, such as 0 to 15, stay null.
    std::array<RasterTriangleFn, kRasterTableSize> table{};
    FillRow<RASTER_ROW_8888>(table, std::make_integer_sequence<int, 16>{});
    // The two 24-bit entries that never blend write exactly what their 32-bit routines write.
    table[RASTER_ROW_888 + RASTER_TEXTURED] = &RasterTriangle<RASTER_TEXTURED>;
    table[RASTER_ROW_888 + RASTER_TEXTURED + RASTER_FILTER] = &RasterTriangle<RASTER_TEXTURED + RASTER_FILTER>;
    // The list starts at 2 because naming members 48 and 49 would need instantiations that no
    // member file provides.
    FillRow<RASTER_ROW_888>(table, std::integer_sequence<int, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15>{});
    FillRow<RASTER_ROW_565>(table, std::make_integer_sequence<int, 16>{});
    FillRow<RASTER_ROW_555>(table, std::make_integer_sequence<int, 16>{});
    return table;
}

constexpr std::array<RasterTriangleFn, kRasterTableSize> kBuiltTable = MakeRasterTable();

} // namespace

constinit std::array<RasterTriangleFn, kRasterTableSize> TriangleRasterTable = MakeRasterTable();

constinit std::atomic<uint8_t> TriangleRasterAbort{0};

void BuildRasterTable()
{
    for (size_t i = 0; i < kBuiltTable.size(); ++i)
        if (kBuiltTable[i] != nullptr)
            TriangleRasterTable[i] = kBuiltTable[i];
}
