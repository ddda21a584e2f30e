/*
 * Checks that the sample set comes out the same on each build, that writing it to a folder
 * replaces an older set but refuses a folder of unrelated files, and that it holds what the id
 * list asks for. The folder tests write small hand-made sets into temporary folders and compare
 * the tree read back as a map from relative name to bytes, so a missing, extra or changed file
 * fails alike. The archive test mounts the packed bytes from memory and reads them back through
 * the game's own reader. The last two tests give the id list's parser malformed and valid text
 * directly.
 */
#include "tools/sampledata/sample_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "framework/files/pak_file_read.h"
#include "framework/files/pak_interface.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{

// Binary mode keeps line ends and control bytes as they are on disk on every platform. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file under a folder by its relative name.
std::map<std::string, std::string> FolderContents(const std::string& folder)
{
    // The map sorts by name, so the unspecified order of the directory walk does not matter when
    // two folders are compared. generic_string() writes "/" on Windows too, which lets the keys
    // match names such as "images/plant.png". Empty folders leave no entry.
    std::map<std::string, std::string> contents;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
        if (item.is_regular_file())
            contents[std::filesystem::relative(item.path(), folder).generic_string()] = ReadWhole(item.path());
    return contents;
}

TEST(SampleSet, TwoRunsWriteIdenticalBytes)
{
    const std::vector<SampleFile> again = BuildSampleSet(ProjectResourceIds());
    ASSERT_EQ(again.size(), ProjectSampleSet().size());

    TempFolder first, second;
    std::string error;
    ASSERT_TRUE(WriteSampleFolder(first.Path(), ProjectSampleSet(), error)) << error;
    ASSERT_TRUE(WriteSampleFolder(second.Path(), again, error)) << error;
    const std::map<std::string, std::string> firstFiles = FolderContents(first.Path());
    // Without this count, two folders that lack the same file would still compare equal. It also
    // fails if two entries share a name, since the second would overwrite the first.
    ASSERT_EQ(firstFiles.size(), again.size());
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both maps, binary contents
    // included, when they differ.
    EXPECT_TRUE(firstFiles == FolderContents(second.Path()));
    EXPECT_EQ(BuildSamplePak(ProjectSampleSet()), BuildSamplePak(again));
}

// The names beside one another in a folder.
std::set<std::string> Names(const std::string& folder)
{
    // Unlike FolderContents this does not descend and takes folders as well as files, so it shows
    // whatever a write leaves beside the set.
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.insert(item.path().filename().string());
    return names;
}

TEST(SampleSet, ARegeneratedSetHoldsNoFileOfTheOlderOne)
{
    // An older id list made a PNG where the new one makes a JPEG; the image loader would still
    // find the PNG first.
    TempFolder root;
    const std::string folder = root.Join("set");
    std::string error;
    ASSERT_TRUE(WriteSampleFolder(folder, {{"images/plant.png", "old"}, {"properties/resources.xml", "1"}}, error)) << error;
    ASSERT_TRUE(WriteSampleFolder(folder, {{"images/plant.jpg", "new"}, {"properties/resources.xml", "2"}}, error)) << error;
    const std::map<std::string, std::string> expected = {{"images/plant.jpg", "new"}, {"properties/resources.xml", "2"}};
    EXPECT_EQ(FolderContents(folder), expected);
    // Nothing but the set itself may remain in the parent: a working or backup folder left beside
    // it would show up here.
    EXPECT_EQ(Names(root.Path()), std::set<std::string>{"set"});

    // A folder named with a trailing separator is the same folder.
    ASSERT_TRUE(WriteSampleFolder(folder + "/", {{"b.txt", "b"}}, error)) << error;
    EXPECT_EQ(FolderContents(folder), (std::map<std::string, std::string>{{"b.txt", "b"}}));
    EXPECT_EQ(Names(root.Path()), std::set<std::string>{"set"});
}

TEST(SampleSet, AFailedGenerationLeavesTheOlderSetWhole)
{
    TempFolder root;
    const std::string folder = root.Join("set");
    const std::vector<SampleFile> older = {{"images/plant.png", "old"}, {"properties/resources.xml", "1"}};
    std::string error;
    ASSERT_TRUE(WriteSampleFolder(folder, older, error)) << error;
    // "x" is written as a file, so the folder "x" cannot be made for the file after it.
    EXPECT_FALSE(WriteSampleFolder(folder, {{"properties/resources.xml", "2"}, {"x", "file"}, {"x/y", "under a file"}}, error));
    EXPECT_NE(error.find("x"), std::string::npos) << error;
    const std::map<std::string, std::string> expected = {{"images/plant.png", "old"}, {"properties/resources.xml", "1"}};
    // The failing set's resources.xml comes before the clash at "x/y", so a writer working
    // straight in the folder would already have turned "1" into "2" by the time it failed.
    EXPECT_EQ(FolderContents(folder), expected);
    EXPECT_EQ(Names(root.Path()), std::set<std::string>{"set"});
}

TEST(SampleSet, AFolderHoldingOtherFilesIsNeverReplaced)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("notes/todo.txt", "mine"));
    std::string error;
    EXPECT_FALSE(WriteSampleFolder(folder.Path(), {{"properties/resources.xml", "<x/>"}}, error));
    EXPECT_NE(error.find("other files"), std::string::npos) << error;
    EXPECT_EQ(FolderContents(folder.Path()), (std::map<std::string, std::string>{{"notes/todo.txt", "mine"}}));

    // Empty folders are no files: the build makes the folder of its output before the generator runs.
    TempFolder bare;
    std::filesystem::create_directories(bare.Join("properties"));
    ASSERT_TRUE(WriteSampleFolder(bare.Path(), {{"a.txt", "a"}}, error)) << error;
    EXPECT_EQ(FolderContents(bare.Path()), (std::map<std::string, std::string>{{"a.txt", "a"}}));

    // A packed set is an earlier set too.
    TempFolder packed;
    ASSERT_TRUE(packed.Write("main.pak", "old"));
    ASSERT_TRUE(WriteSampleFolder(packed.Path(), {{"main.pak", "new"}}, error)) << error;
    EXPECT_EQ(FolderContents(packed.Path()), (std::map<std::string, std::string>{{"main.pak", "new"}}));
}

TEST(SampleSet, ArchiveHoldsEveryFileWithTimeZero)
{
    PakInterface pak;
    const std::string bytes = BuildSamplePak(ProjectSampleSet());
    ASSERT_TRUE(pak.MountPakBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), "main.pak"));
    for (const SampleFile& file : ProjectSampleSet())
    {
        SCOPED_TRACE(file.name);
        // FindRecord gets the normalised path, while ReadPakFile below takes the name as the set
        // spells it, so both ways of reaching a file are tried.
        const PakRecord* record = pak.FindRecord(NormalisePakPath(file.name));
        ASSERT_NE(record, nullptr);
        // A real write time here would change the archive's bytes from run to run, and
        // TwoRunsWriteIdenticalBytes compares those bytes.
        EXPECT_EQ(record->fileTime, 0u);
        std::vector<uint8_t> read;
        ASSERT_EQ(Tavo::ReadPakFile(pak, file.name, read), Tavo::FileReadResult::kOk);
        EXPECT_TRUE(std::string(read.begin(), read.end()) == file.data);
    }
}

TEST(SampleSet, EveryResourceHasItsFiles)
{
    // Ids of the images that have a second PNG whose stem starts with an underscore. An image
    // without one is no failure in the loop; only their number is checked after it.
    std::set<std::string> alphaCompanions;
    for (const ResourceIdEntry& entry : ProjectResourceIds())
    {
        SCOPED_TRACE(entry.name);
        const std::string path = ManifestPath(entry);
        switch (entry.kind)
        {
        // Comparing the two null tests acts as an exclusive or: with both files present it is
        // false against false, with neither true against true, and either way the check fails.
        case ResourceKind::kImage:
            // Exactly one colour file, so the loader never picks between two.
            EXPECT_NE(FindSampleFile(path + ".png") == nullptr, FindSampleFile(path + ".jpg") == nullptr);
            if (FindSampleFile("images/_" + FileStem(entry) + ".png") != nullptr)
                alphaCompanions.insert(entry.name);
            break;
        case ResourceKind::kSound:
            EXPECT_NE(FindSampleFile(path + ".wav"), nullptr);
            break;
        case ResourceKind::kFont:
            // A font's manifest path is looked up as it stands, where images and sounds get an
            // extension added. A PNG of the same stem must lie in fonts/ as well.
            EXPECT_NE(FindSampleFile(path), nullptr);
            EXPECT_NE(FindSampleFile("fonts/" + FileStem(entry) + ".png"), nullptr);
            break;
        }
    }
    EXPECT_GT(alphaCompanions.size(), 10u);
    // The loop above goes by the id list alone; these fixed paths are asked for by name.
    for (const char* name : {kPartnerPath, kManifestPath, kMainSongPath, kCreditsSongPath})
        EXPECT_NE(FindSampleFile(name), nullptr) << name;
}

TEST(SampleSet, SoundsAreDistinctTones)
{
    // Holds whole file contents, so two sounds with the same bytes collapse into one entry and the
    // final count falls short.
    std::set<std::string> seen;
    int sounds = 0;
    for (const ResourceIdEntry& entry : ProjectResourceIds())
    {
        if (entry.kind != ResourceKind::kSound)
            continue;
        ++sounds;
        const SampleFile* file = FindSampleFile(ManifestPath(entry) + ".wav");
        ASSERT_NE(file, nullptr) << entry.name;
        // A plain PCM WAV header takes 44 bytes, so a file must be longer than that to hold any
        // samples.
        ASSERT_GT(file->data.size(), 44u);
        EXPECT_EQ(file->data.substr(0, 4), "RIFF");
        seen.insert(file->data);
    }
    // The fixed number must change with the id list's sounds. Without it an empty list would pass,
    // as the next check would compare 0 with 0.
    EXPECT_EQ(sounds, 168);
    EXPECT_EQ(int(seen.size()), sounds);
}

TEST(ResourceIdList, RefusesMalformedLines)
{
    struct Case
    {
        const char* text;
        const char* errorStart;
    };
    const Case cases[] = {
        {"0 IMAGE_A image Init 0\n", "line 1:"},
        {"# comment\n0 IMAGE_A image Init 0 10 10 1 1\n2 SOUND_B sound Init 1\n", "line 3:"},
        {"0 SOUND_B noise Init 0\n", "line 1:"},
        {"0 SOUND_B sound Init 0 4\n", "line 1:"},
        {"0 IMAGE_A image Init 0 10 10 3 1\n", "line 1:"},
        {"0 IMAGE_A image Init 0 0 10 1 1\n", "line 1:"},
        {"0 IMAGE_A image Init x 10 10 1 1\n", "line 1:"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<ResourceIdEntry> entries;
        std::string error;
        EXPECT_FALSE(ParseResourceIdList(c.text, entries, error));
        // rfind with position 0 can match only at the very start, so the message has to begin with
        // the line number.
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
    }
}

TEST(ResourceIdList, ReadsSizesAndGrids)
{
    std::vector<ResourceIdEntry> entries;
    std::string error;
    // The grid is given rows first: "490 140 2 7" is 2 rows of 7 columns, cels of 70 by 70. The
    // font's line ends at the fetch position, and the comment and the blank line make no entries.
    ASSERT_TRUE(ParseResourceIdList("# a comment\n\n0 IMAGE_A image Init 2 490 140 2 7\n1 FONT_B font Fonts 0\n",
                                    entries, error))
        << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "IMAGE_A");
    EXPECT_EQ(entries[0].fetchPosition, 2);
    EXPECT_EQ(entries[0].width, 490);
    EXPECT_EQ(entries[0].height, 140);
    EXPECT_EQ(entries[0].rows, 2);
    EXPECT_EQ(entries[0].cols, 7);
    EXPECT_EQ(entries[1].kind, ResourceKind::kFont);
    EXPECT_EQ(entries[1].group, "Fonts");
}

} // namespace
