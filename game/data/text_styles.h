#pragma once

#include "effects/text/text_style.h"

// The game's inline text styles, one row per tag; SetUpYarvProcess registers them as gTextFormatTable.
inline constexpr int kYarvTextStyleCount = 12;
extern TextStyle gYarvTextStyles[kYarvTextStyleCount];
