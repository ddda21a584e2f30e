/*
 * Multiplies coins by ten in 64 bits, so large counts cannot overflow, and adds commas from five
 * digits up.
 */
#include "game/player/money_text.h"

#include <fmt/format.h>

std::string FormatMoney(int32_t coins)
{
    const int64_t value = static_cast<int64_t>(coins) * 10;
    if (value > 999999)
        return fmt::format("${},{:03d},{:03d}", value / 1000000, (value % 1000000) / 1000, value % 1000);
    if (value > 9999)
        return fmt::format("${},{:03d}", value / 1000, value % 1000);
    return fmt::format("${}", value);
}
