#include "tests/support/app_fakes.h"

namespace TestSupport
{

void FakeClock::DelayNS(uint64_t nanoseconds)
{
    const uint64_t ms = nanoseconds / 1000000;
    sleepsMs.push_back(ms);
    now += static_cast<uint32_t>(ms);
}

} // namespace TestSupport
