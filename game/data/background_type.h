#pragma once

#include <cstdint>

// The board's backdrop. 6 to 9 are the zen garden's and the tree of wisdom's.
enum BackgroundType : int32_t
{
    BACKGROUND_DAY = 0,
    BACKGROUND_NIGHT = 1,
    BACKGROUND_POOL = 2,
    BACKGROUND_FOG = 3,
    BACKGROUND_ROOF = 4,
    BACKGROUND_NIGHT_ROOF = 5,
    BACKGROUND_MUSHROOM_GARDEN = 6,
    BACKGROUND_GREENHOUSE = 7,
    BACKGROUND_AQUARIUM = 8,
    BACKGROUND_TREE_OF_WISDOM = 9,
};
