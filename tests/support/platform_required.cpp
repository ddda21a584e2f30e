/*
 * Compares the whole variable with "1", so unset, empty or "true" gives false.
 */
#include "tests/support/platform_required.h"

#include <cstdlib>
#include <cstring>

namespace TestSupport
{

bool PlatformRequired()
{
    const char* value = std::getenv("TAVO_REQUIRE_PLATFORM");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

} // namespace TestSupport
