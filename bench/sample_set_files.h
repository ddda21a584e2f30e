#pragma once

// The sample data set built in memory from the resource id list, once per benchmark program.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sampledata/sample_set.h"

namespace BenchSampleSet
{

inline const std::vector<SampleData::ResourceIdEntry>& Ids()
{
    static const std::vector<SampleData::ResourceIdEntry> ids = [] {
        std::ifstream in(TAVO_RESOURCE_ID_LIST, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<SampleData::ResourceIdEntry> entries;
        std::string error;
        if (!SampleData::ParseResourceIdList(text.str(), entries, error))
            std::abort();
        return entries;
    }();
    return ids;
}

inline const std::vector<SampleData::SampleFile>& Files()
{
    static const std::vector<SampleData::SampleFile> files = SampleData::BuildSampleSet(Ids());
    return files;
}

} // namespace BenchSampleSet
