#pragma once

// The writers belong to the library that the sample data generator shares with the tests.
#include "tools/writers/png_writer.h"

namespace TestSupport
{
using namespace Writers;
} // namespace TestSupport
