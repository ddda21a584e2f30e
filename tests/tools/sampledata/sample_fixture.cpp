#include "tests/tools/sampledata/sample_fixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace TestSupport
{

const std::vector<SampleData::ResourceIdEntry>& ProjectResourceIds()
{
    static const std::vector<SampleData::ResourceIdEntry> ids = [] {
        std::ifstream in(TAVO_RESOURCE_ID_LIST, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<SampleData::ResourceIdEntry> entries;
        std::string error;
        if (!in || !SampleData::ParseResourceIdList(text.str(), entries, error))
            throw std::runtime_error("cannot read the resource id list: " + error);
        return entries;
    }();
    return ids;
}

const std::vector<SampleData::SampleFile>& ProjectSampleSet()
{
    static const std::vector<SampleData::SampleFile> files = SampleData::BuildSampleSet(ProjectResourceIds());
    return files;
}

const SampleData::SampleFile* FindSampleFile(const std::string& name)
{
    const std::vector<SampleData::SampleFile>& files = ProjectSampleSet();
    auto found = std::lower_bound(files.begin(), files.end(), name,
                                  [](const SampleData::SampleFile& file, const std::string& key) { return file.name < key; });
    return found != files.end() && found->name == name ? &*found : nullptr;
}

} // namespace TestSupport
