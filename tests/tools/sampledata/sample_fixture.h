#pragma once

#include <string>
#include <vector>

#include "tools/sampledata/sample_set.h"

namespace TestSupport
{

// The project's resource id list, read once per test program.
const std::vector<SampleData::ResourceIdEntry>& ProjectResourceIds();
// The sample set built from it, built once per test program.
const std::vector<SampleData::SampleFile>& ProjectSampleSet();
// The file of that name in the set, or null.
const SampleData::SampleFile* FindSampleFile(const std::string& name);

} // namespace TestSupport
