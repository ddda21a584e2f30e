#pragma once

#include <string>

namespace TestSupport
{

// Points the platform's per-user data folder root (XDG_DATA_HOME) at folder, so that an
// application's Init makes its folder there and not in the real home. SDL reads the environment
// through its own copy, taken once, so both are set.
void SetDataHome(const std::string& folder);

} // namespace TestSupport
