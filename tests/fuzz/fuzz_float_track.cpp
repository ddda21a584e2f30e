// Parses arbitrary bytes as a float-track text and evaluates what it accepts across times and
// random numbers, edge values included.
#include <cmath>
#include <limits>
#include <string_view>

#include "effects/core/float_track.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FloatTrack track{};
    if (!ParseFloatTrack(std::string_view(reinterpret_cast<const char*>(data), size), track))
        return 0;
    if (track.mNodeCount < 1 || track.mNodes == nullptr)
        __builtin_trap();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float times[] = {-1.0f, 0.0f, 0.2f, 0.5f, 0.999f, 1.0f, 2.0f, nan};
    const float randoms[] = {0.0f, 0.5f, 1.0f};
    for (float t : times)
        for (float r : randoms)
            (void)track.Evaluate(t, r);
    (void)track.IsSet();
    FreeFloatTrack(track);
    return 0;
}
