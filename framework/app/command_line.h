#pragma once

#include <string>

namespace Tavo
{

// A switch's numeric value: an optional '-', then the longest run of digits. No digits, or a number
// that does not fit a signed 32-bit int, gives 0.
int ParseSwitchNumber(const std::string& value);

} // namespace Tavo
