#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/sampledata/sample_set.h"

// The portal mode's gates and the zombie-side puzzles' words.
namespace SampleData
{

// "Portal_Circle" and "Portal_Square": a gate that grows open ("anim_appear"), throbs
// ("anim_pulse") and shrinks away ("anim_dissapear"); empty for any other animation name.
std::string PortalReanim(std::string_view name);
// The pictures those animations name, found by file.
void AddPortalPictures(std::vector<SampleFile>& files);
// The advice of the zombie-side puzzles and the portal mode for the text table.
std::string PuzzleStrings();

} // namespace SampleData
