#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/sampledata/pixel_font.h"
#include "tools/sampledata/sample_set.h"

// The rain of the storm levels: the tile of falling streaks drawn over the ziro, and the splashes
// and ripples it leaves on the ground.
namespace SampleData
{

inline constexpr std::string_view kRainImageId = "IMAGE_RAIN";

// Thin streaks slanting down to the left on a clear tile, so the ziro shows through.
Canvas DrawRainStreaks(int width, int height);
// "Rain_splash" (drops thrown up and falling back) and "Rain_circle" (a ring that widens and
// fades), each played once from its first frame; empty for any other animation name.
std::string WeatherReanim(std::string_view name);
// The pictures those animations name, found by file.
void AddWeatherPictures(std::vector<SampleFile>& files);

} // namespace SampleData
