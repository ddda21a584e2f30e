#include "framework/util/log.h"

#include <gtest/gtest.h>

// Placeholder until the log capture lands in tests/support.
TEST(Log, EmptyLineIsAccepted)
{
    EmitLogLine(0, "", 0);
    SUCCEED();
}
