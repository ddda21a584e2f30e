#include "game/data/text_styles.h"

// Writable: the almanac's zombie page rewrites the alpha and spacing of the METAL rows.
TextStyle gYarvTextStyles[kYarvTextStyleCount] = {
    {"NORMAL", nullptr, {40, 50, 90, 255}, 0, 0},
    {"FLAVOR", nullptr, {143, 67, 27, 255}, 0, kTextStyleLineFeedIsSpace},
    {"KEYWORD", nullptr, {143, 67, 27, 255}, 0, 0},
    {"NOCTURNAL", nullptr, {136, 50, 170, 255}, 0, 0},
    {"AQUATIC", nullptr, {11, 161, 219, 255}, 0, 0},
    {"STAT", nullptr, {204, 36, 29, 255}, 0, 0},
    {"METAL", nullptr, {204, 36, 29, 255}, 0, kTextStyleMetal},
    {"KEYMETAL", nullptr, {143, 67, 27, 255}, 0, kTextStyleMetal},
    {"SHORTLINE", nullptr, {0, 0, 0, 0}, -9, 0},
    {"EXTRASHORTLINE", nullptr, {0, 0, 0, 0}, -14, 0},
    {"CREDITS1", nullptr, {0, 0, 0, 0}, 3, 0},
    {"CREDITS2", nullptr, {0, 0, 0, 0}, 2, 0},
};
