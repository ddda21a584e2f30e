/*
 * Checks the path helpers in two groups: pure text work (joining, parents, normalising,
 * containment) and calls that touch the disk in a temporary folder. The resource and user data
 * folders are globals that the join test overwrites, so the fixture saves them before each test
 * and puts them back afterwards. The expected values follow POSIX rules, where a backslash is an
 * ordinary character.
 */
#include "framework/util/paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/support/temp_folder.h"

namespace
{

// Restores the two folders that the tests change.
class Paths : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSavedResource = gResourceFolder;
        mSavedUser = gUserDataFolder;
    }
    void TearDown() override
    {
        gResourceFolder = mSavedResource;
        gUserDataFolder = mSavedUser;
    }

private:
    std::string mSavedResource;
    std::string mSavedUser;
};

struct JoinCase
{
    const char* folder;
    const char* path;
    const char* expected;
};

TEST_F(Paths, ResolveJoinsWithOneSeparatorAndKeepsAbsoluteNames)
{
    // An empty folder adds no separator, since "/main.pak" would turn a relative name into an
    // absolute one. An empty path still gets the separator, and ".." is kept as written: joining
    // doesn't normalise.
    const JoinCase cases[] = {
        {"/data", "main.pak", "/data/main.pak"},
        {"/data/", "main.pak", "/data/main.pak"},
        {"", "main.pak", "main.pak"},
        {"/data", "/etc/x", "/etc/x"},
        {"/data", "a/../b", "/data/a/../b"},
        {"/data", "", "/data/"},
        {"rel", "a\\b", "rel/a\\b"},
    };
    for (const JoinCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.folder) + " + " + c.path);
        gResourceFolder = c.folder;
        gUserDataFolder = c.folder;
        EXPECT_EQ(ResolveResourcePath(c.path), c.expected);
        EXPECT_EQ(ResolveUserDataPath(c.path), c.expected);
    }
}

TEST_F(Paths, PathPredicatesAndParents)
{
    struct Case
    {
        const char* path;
        bool absolute;
        const char* parent;
    };
    // The parent is found from the text alone: "a/b/" gives "a/b" because the cut is at the last
    // slash. The root is its own parent, so code that climbs until the parent is empty would not
    // stop there.
    const Case cases[] = {
        {"", false, ""},
        {"a", false, ""},
        {"a/b", false, "a"},
        {"a/b/", false, "a/b"},
        {"/a", true, "/"},
        {"/", true, "/"},
        {"savedata/user1.dat", false, "savedata"},
        {"C:foo", false, ""},
        {"\\server\\x", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute);
        EXPECT_EQ(GetParentPath(c.path), c.parent);
    }
}

TEST_F(Paths, ResolveRelativeNormalises)
{
    struct Case
    {
        const char* path;
        const char* base;
        const char* expected;
    };
    // An absolute path ignores the base. In "../c" the ".." removes the last part of "/a/b", which
    // gives "/a/c".
    const Case cases[] = {
        {"b/./c", "/a", "/a/b/c"},
        {"../c", "/a/b", "/a/c"},
        {"/x//y/../z", "/ignored", "/x/z"},
        {"c", "/a//b/", "/a/b/c"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ResolveRelativePath(c.path, c.base), c.expected);
    }
    const std::string cwd = std::filesystem::current_path().string();
    // An empty base stands for the current folder.
    EXPECT_EQ(ResolveRelativePath("x/./y", ""), cwd + "/x/y");
}

TEST_F(Paths, InsideAFolderMeansUnderItByWholeComponents)
{
    const std::string cwd = std::filesystem::current_path().string();
    struct Case
    {
        std::string path;
        std::string folder;
        bool inside;
    };
    // Both sides are made absolute and normalised before comparing, so "save2/a" matches the
    // current folder plus "/save2/", and "/save/../other/a" counts as "/other/a". "/save2/a"
    // starts with the text "/save" but differs as a component. A folder is inside itself, while an
    // empty path or folder never matches.
    const Case cases[] = {
        {"/save/userdata/game1_0.v4", "/save", true},
        {"/save/userdata/game1_0.v4", "/save/", true},
        {"/save", "/save/", true},
        {"/save2/a", "/save", false},
        {"/save/../other/a", "/save", false},
        {"/res/save/a", "/save", false},
        {"save2/userdata/a", "save2/", true},
        {"save2/userdata/a", "./save2", true},
        {cwd + "/save2/a", "save2", true},
        {"save2/a", cwd + "/save2/", true},
        {"userdata/a", "save2/", false},
        {"/save/a", "", false},
        {"", "/save", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path + " in " + c.folder);
        EXPECT_EQ(IsPathInsideFolder(c.path, c.folder), c.inside);
    }
}

TEST_F(Paths, CreateDirectoriesMakesEveryMissingParent)
{
    TestSupport::TempFolder temp;
    const std::string deep = temp.Join("one/two/three");
    EXPECT_FALSE(PathExists(deep));
    CreateDirectories(deep);
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    CreateDirectories(deep); // existing folders are not an error
    CreateDirectories(temp.Join("four/five/"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.Join("four/five")));
}

TEST_F(Paths, PathExistsAndOpenFileUtf8)
{
    TestSupport::TempFolder temp;
    // The bytes C3 A9 are one non-ASCII letter in UTF-8, so the name tests the encoding too.
    const std::string name = temp.Join("caf\xC3\xA9.txt");
    EXPECT_FALSE(PathExists(name));
    EXPECT_FALSE(PathExists(""));
    // Opening for reading must not create the file, and a null name or mode gives null instead of
    // reaching the C library.
    EXPECT_EQ(OpenFileUtf8(name.c_str(), "rb"), nullptr);
    EXPECT_EQ(OpenFileUtf8(nullptr, "rb"), nullptr);
    EXPECT_EQ(OpenFileUtf8(name.c_str(), nullptr), nullptr);

    FILE* file = OpenFileUtf8(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("x", file);
    std::fclose(file);
    EXPECT_TRUE(PathExists(name));
    // Folders count as existing, not just files.
    EXPECT_TRUE(PathExists(temp.Path()));
}

} // namespace
