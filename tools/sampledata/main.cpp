// Writes the sample data set: sampledata <resource id list> <output folder> [--pak]
// With --pak the folder gets the same files packed into "main.pak" instead of loose files.
#include <cstdio>
#include <string>

#include "tools/sampledata/sample_set.h"

int main(int argc, char** argv)
{
    const bool pak = argc == 4 && std::string(argv[3]) == "--pak";
    if (argc != 3 && !pak)
    {
        std::fprintf(stderr, "usage: %s <resource id list> <output folder> [--pak]\n", argv[0]);
        return 2;
    }
    std::vector<SampleData::ResourceIdEntry> ids;
    std::string error;
    if (!SampleData::ReadResourceIdListFile(argv[1], ids, error))
    {
        std::fprintf(stderr, "sampledata: %s\n", error.c_str());
        return 1;
    }
    std::vector<SampleData::SampleFile> files = SampleData::BuildSampleSet(ids);
    if (pak)
        files = {{"main.pak", SampleData::BuildSamplePak(files)}};
    if (!SampleData::WriteSampleFolder(argv[2], files, error))
    {
        std::fprintf(stderr, "sampledata: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
