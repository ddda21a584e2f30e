#include "tests/tools/sampledata/sample_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "effects/text/text_table.h"
#include "framework/resources/resource_manager.h"
#include "framework/util/paths.h"

namespace TestSupport
{

const std::vector<SampleData::ResourceIdEntry>& ProjectResourceIds()
{
    static const std::vector<SampleData::ResourceIdEntry> ids = [] {
        std::vector<SampleData::ResourceIdEntry> entries;
        std::string error;
        if (!SampleData::ReadResourceIdListFile(TAVO_RESOURCE_ID_LIST, entries, error))
            throw std::runtime_error("cannot read the resource id list: " + error);
        return entries;
    }();
    return ids;
}

const std::vector<std::pair<std::string, std::string>>& GameSources()
{
    static const std::vector<std::pair<std::string, std::string>> sources = [] {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(TAVO_GAME_SOURCE_DIR))
        {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        std::vector<std::pair<std::string, std::string>> read;
        for (const std::filesystem::path& path : files)
        {
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            read.emplace_back(std::filesystem::relative(path, TAVO_GAME_SOURCE_DIR).string(), text.str());
        }
        return read;
    }();
    return sources;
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

::testing::AssertionResult SampleFilesOnDisk::Write(std::initializer_list<const char*> names) const
{
    for (const char* name : names)
    {
        const SampleData::SampleFile* file = FindSampleFile(name);
        if (file == nullptr)
            return ::testing::AssertionFailure() << "the set has no " << name;
        if (!folder.Write(name, file->data))
            return ::testing::AssertionFailure() << "cannot write " << name;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SampleFilesOnDisk::LoadStrings() const
{
    if (::testing::AssertionResult written = Write({SampleData::kStringsPath}); !written)
        return written;
    if (!LoadStringTable("Properties/YarvStrings.txt"))
        return ::testing::AssertionFailure() << "the text table does not load";
    return ::testing::AssertionSuccess();
}

void SampleOnDisk::SetUp()
{
    std::string error;
    ASSERT_TRUE(SampleData::WriteSampleFolder(resources.Path(), ProjectSampleSet(), error)) << error;
    gResourceFolder = resources.Path() + "/";
    gUserDataFolder = user.Path() + "/";
    ASSERT_TRUE(app->resourceManager->ParseManifestFile(SampleData::kManifestPath))
        << app->resourceManager->GetErrorText();
}

} // namespace TestSupport
