#pragma once

#include "tools/sampledata/pixel_font.h"
#include "tools/sampledata/resource_id_list.h"

namespace SampleData
{

// The store's scene drawn as pictures rather than labelled placeholders, so that a screenshot of the
// store reads as one: the yard by day and by night, the guide's car with its hatch open or shut and
// the price tags under the items. Draws into the canvas (of the entry's size) and returns true for
// those ids; false, canvas untouched, for any other.
bool DrawStorePicture(const ResourceIdEntry& entry, Canvas& canvas);

} // namespace SampleData
