#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/sampledata/sample_set.h"

namespace SampleData
{

// The mini-games' animations (the slot machine's handle, pulled and let go); empty for any other
// animation name.
std::string MiniGameReanim(std::string_view name);
// Their pictures, found by file.
void AddMiniGamePictures(std::vector<SampleFile>& files);
// The match-three and slot machine texts for the text table.
std::string MiniGameStrings();

} // namespace SampleData
