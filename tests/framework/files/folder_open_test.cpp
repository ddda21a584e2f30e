#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "framework/files/pak_interface.h"
#include "tests/support/temp_folder.h"

using TestSupport::TempFolder;

namespace
{
std::string ReadAll(FILE* file)
{
    std::string bytes;
    char buffer[64];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    std::fclose(file);
    return bytes;
}

// Sets a folder's modification time an hour or more back, so that its listing counts as settled
// and is kept between lookups.
void AgeFolder(const std::string& path, int hours)
{
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(hours));
}

struct FolderAge
{
    const char* label;
    bool aged;
};

const FolderAge kFolderAges[] = {{"folder just written", false}, {"folder settled long ago", true}};

// A folder holding one file, its folder's time set back when the case asks for it.
::testing::AssertionResult WriteFolder(const TempFolder& folder, const FolderAge& age, const std::string& file)
{
    if (!folder.Write(file, "x"))
        return ::testing::AssertionFailure() << "cannot write " << file;
    if (age.aged)
        AgeFolder(folder.Join(std::filesystem::path(file).parent_path().string()), 1);
    return ::testing::AssertionSuccess();
}
} // namespace

// Names differing only in letter case are found through the folder's listing; the listing must
// follow the folder when entries are made or removed after a lookup.
TEST(FolderOpen, CaseFreeLookupSeesEntriesMadeAndRemovedAfterEarlierLookups)
{
    for (const FolderAge& age : kFolderAges)
    {
        SCOPED_TRACE(age.label);
        TempFolder folder;
        ASSERT_TRUE(WriteFolder(folder, age, "Data/Present.txt"));

        EXPECT_TRUE(DataPathExistsInFolder(folder.Path(), "data/PRESENT.TXT"));
        EXPECT_FALSE(DataPathExistsInFolder(folder.Path(), "data/LATER.TXT"));
        EXPECT_EQ(OpenFileInFolder(folder.Path(), "DATA/later.txt", "rb"), nullptr);

        ASSERT_TRUE(folder.Write("Data/Later.txt", "later"));
        EXPECT_TRUE(DataPathExistsInFolder(folder.Path(), "data/LATER.TXT"));
        FILE* file = OpenFileInFolder(folder.Path(), "DATA/later.txt", "rb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(ReadAll(file), "later");

        if (age.aged)
            AgeFolder(folder.Join("Data"), 2);
        EXPECT_TRUE(DataPathExistsInFolder(folder.Path(), "data/present.TXT"));
        std::filesystem::remove(folder.Join("Data/Present.txt"));
        EXPECT_FALSE(DataPathExistsInFolder(folder.Path(), "data/present.TXT"));
        EXPECT_EQ(OpenFileInFolder(folder.Path(), "data/present.TXT", "rb"), nullptr);
    }
}

// A folder on the way that appears after a miss is walked into as well.
TEST(FolderOpen, CaseFreeLookupSeesFoldersMadeAfterAMiss)
{
    for (const FolderAge& age : kFolderAges)
    {
        SCOPED_TRACE(age.label);
        TempFolder folder;
        ASSERT_TRUE(WriteFolder(folder, age, "Top/file.txt"));

        EXPECT_FALSE(DataPathExistsInFolder(folder.Path(), "top/SUB/Deep.txt"));
        ASSERT_TRUE(folder.Write("Top/Sub/deep.TXT", "deep"));
        FILE* file = OpenFileInFolder(folder.Path(), "top/SUB/Deep.txt", "rb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(ReadAll(file), "deep");
    }
}

// The main thread and the loading thread look names up at once while files are still being made;
// every lookup answers as the folder stood at some moment during it.
TEST(FolderOpen, ConcurrentLookupsWhileFilesAreMade)
{
    TempFolder folder;
    constexpr int kFiles = 40;
    ASSERT_TRUE(folder.Write("Shared/Always.txt", "always"));
    AgeFolder(folder.Join("Shared"), 1);

    std::atomic<bool> stop{false};
    std::atomic<int> alwaysMissed{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
    {
        readers.emplace_back([&] {
            while (!stop.load())
            {
                if (!DataPathExistsInFolder(folder.Path(), "shared/ALWAYS.TXT"))
                    ++alwaysMissed;
                for (int i = 0; i < kFiles; i += 7)
                    DataPathExistsInFolder(folder.Path(), "SHARED/file" + std::to_string(i) + ".TXT");
            }
        });
    }
    // No early return while the readers run: joining them comes first.
    for (int i = 0; i < kFiles; ++i)
        EXPECT_TRUE(folder.Write("Shared/File" + std::to_string(i) + ".txt", "x")) << i;
    stop = true;
    for (std::thread& reader : readers)
        reader.join();

    EXPECT_EQ(alwaysMissed.load(), 0);
    for (int i = 0; i < kFiles; ++i)
        EXPECT_TRUE(DataPathExistsInFolder(folder.Path(), "shared/FILE" + std::to_string(i) + ".TXT")) << i;
}
