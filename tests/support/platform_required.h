#pragma once

#include <gtest/gtest.h>

namespace TestSupport
{

// True when the environment says a display and an audio device must be there (scripts/test sets
// TAVO_REQUIRE_PLATFORM=1, so CI never passes a pixel, window or audio test by skipping it).
bool PlatformRequired();

} // namespace TestSupport

// Ends a test that cannot find the display or device it needs: a skip when the test program is run
// by hand, a failure under scripts/test.
#define TAVO_PLATFORM_MISSING(what)                                                                    \
    do                                                                                                 \
    {                                                                                                  \
        if (TestSupport::PlatformRequired())                                                           \
            FAIL() << what << " (required under scripts/test)";                                        \
        else                                                                                           \
            GTEST_SKIP() << what;                                                                      \
    } while (0)
