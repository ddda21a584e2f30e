#pragma once

#include <array>
#include <cstdint>

#include "game/data/plant_definitions.h"

// The pictures of the picture levels: 6 rows of 9 columns, each cell the seed type asked for or
// SEED_NONE.
inline constexpr int32_t kPictureColumns = 9;
inline constexpr int32_t kPictureRows = 6;

using Picture = std::array<int32_t, kPictureColumns * kPictureRows>;

namespace Pictures
{
constexpr int32_t o = SEED_NONE;
constexpr int32_t W = WALL_NUT;
constexpr int32_t S = STARFRUIT;
constexpr int32_t U = UMBRELLA_LEAF;

// Row by row, each row left to right.
constexpr Picture kWallNutRing = {
    o, o, o, o, W, W, W, o, o, //
    o, o, o, W, o, o, o, W, o, //
    o, o, o, W, o, o, o, W, o, //
    o, o, o, W, o, o, o, W, o, //
    o, o, o, o, W, W, W, o, o, //
    o, o, o, o, o, o, o, o, o, //
};
constexpr Picture kStar = {
    o, o, o, S, o, o, o, o, o, //
    o, o, o, S, S, o, o, o, o, //
    o, S, S, S, S, S, S, o, o, //
    o, o, o, S, S, S, o, o, o, //
    o, o, o, S, o, o, S, o, o, //
    o, o, o, o, o, o, o, o, o, //
};
constexpr Picture kFlower = {
    o, o, S, S, S, o, o, o, o, //
    o, S, W, W, W, S, o, o, o, //
    o, o, S, S, S, o, o, o, o, //
    o, o, o, U, o, o, o, o, o, //
    o, o, U, U, U, o, o, o, o, //
    o, o, o, o, o, o, o, o, o, //
};

} // namespace Pictures
