#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/sampledata/sample_set.h"

// The avatar editor's sample pictures, its head animation and its texts.
namespace SampleData
{

// "morbex_zombie_head": the "anim_head_idle" clip, the head's "anim_hair", and for every item of
// every category a track named by its prefix and two-digit number with its "_line" track; empty
// for any other animation name.
std::string MorbexHeadReanim(std::string_view name);
// The items, their colour masks, the head and the blank backdrop drawn as shapes on clear ground,
// so the colours the editor puts on them show.
void AddMorbexPictures(const std::vector<ResourceIdEntry>& ids, std::vector<SampleFile>& files);
// The "[MORBEX_*]" texts of the text table.
std::string MorbexStrings();

} // namespace SampleData
