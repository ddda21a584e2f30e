/*
 * Tests how a manifest becomes records, groups and error texts, without loading a single resource.
 * A table of manifests is read both from disk and from an archive through one fixture, and each
 * entry pairs the expected error with an optional look at the records. Further tests feed text
 * directly to see where reading stops after an error, how long the first error is kept, and how
 * numbers are read, also under a locale with a decimal comma. The managers are built without an
 * application, since parsing needs none. An error ends with its line number and, for a manifest
 * read from a file, the file name.
 */
#include "framework/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "framework/resources/resource_numbers.h"
#include "tests/support/pak_writer.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

using namespace Tavo;
using namespace TestSupport;

namespace
{

// Used as the file's path on disk, as the entry's name in the archive and in the expected error
// texts, so the three cannot drift apart.
constexpr const char* kManifestName = "properties/resources.xml";

std::string Suffix(int line)
{
    return " on Line " + std::to_string(line) + " in File '" + std::string(kManifestName) + "'";
}

// The cast is unchecked and relies on the image map holding image records alone. An unknown id
// makes at() throw, which fails the test.
const ResourceManager::ImageRes& Image(const ResourceManager& manager, const std::string& id)
{
    return static_cast<const ResourceManager::ImageRes&>(*manager.imageMap.at(id));
}

// Gives the ids in the order in which the group lists its records. The group is found in any
// letter case, and an image and a sound of one name both appear.
std::vector<std::string> GroupIds(const ResourceManager& manager, const std::string& group)
{
    std::vector<std::string> ids;
    for (const ResourceManager::BaseRes* record : manager.groupMap.at(group))
        ids.push_back(record->id);
    return ids;
}

// One manifest with its expected outcome. The error must match in full, line suffix included, and
// the records are looked at even when reading failed, since those read before the error remain.
struct ManifestCase
{
    const char* name;
    std::string text;
    // Empty when the manifest reads without error.
    std::string error;
    // May be null when the error text says enough; the test checks for that before the call.
    std::function<void(const ResourceManager&)> check;
};

// Some entries say it all in their manifest. An empty default folder still adds its slash, so
// x.png becomes /x.png. A grid of 65 by 64 is 4160 cels and is refused, and a frame map of 0,3
// over three cels fails because the valid numbers are 0 to 2. A manifest that simply ends after an
// element counts as read.
std::vector<ManifestCase> ManifestCases()
{
    return {
        {"defaults give folder and id prefix",
         "<ResourceManifest>\n<Resources id=\"Init\">\n"
         "<SetDefaults path=\"images\" idprefix=\"IMAGE_\"/>\n"
         "<Image path=\"Blank.Tile.png\"/>\n<Image id=\"BLANK\" path=\"Blank.Tile.png\"/>\n"
         "</Resources>\n</ResourceManifest>\n",
         "",
         [](const ResourceManager& m) {
             // Without an id the file name serves, less its last extension: Blank.Tile.png gives
             // Blank.Tile, and the prefix goes in front. An explicit id gets the prefix too.
             EXPECT_EQ(Image(m, "IMAGE_Blank.Tile").path, "images/Blank.Tile.png");
             EXPECT_EQ(Image(m, "IMAGE_BLANK").path, "images/Blank.Tile.png");
             EXPECT_EQ(Image(m, "IMAGE_BLANK").group, "Init");
             EXPECT_EQ(GroupIds(m, "Init"), (std::vector<std::string>{"IMAGE_Blank.Tile", "IMAGE_BLANK"}));
         }},
        {"defaults hold across groups and normalise",
         "<ResourceManifest><Resources id=\"A\"><SetDefaults path=\"a\\b/../c/\" idprefix=\"\"/></Resources>"
         "<Resources id=\"B\"><Image path=\"x.png\"/><Sound path=\"s\"/></Resources></ResourceManifest>",
         "",
         [](const ResourceManager& m) {
             // The backslash becomes a slash and b/.. cancels out, which leaves a/c/. The defaults
             // were set in group A but apply in group B as well, to images and sounds alike.
             EXPECT_EQ(m.defaultFolder, "a/c/");
             EXPECT_EQ(m.defaultIdPrefix, "");
             EXPECT_EQ(Image(m, "x").path, "a/c/x.png");
             EXPECT_EQ(m.soundMap.at("s")->path, "a/c/s");
         }},
        {"an empty default folder is the root",
         "<ResourceManifest><Resources id=\"A\"><SetDefaults path=\"\"/><Image path=\"x.png\"/></Resources>"
         "</ResourceManifest>",
         "", [](const ResourceManager& m) { EXPECT_EQ(Image(m, "x").path, "/x.png"); }},
        {"groups of one name in any letter case are one group",
         "<ResourceManifest><Resources id=\"Init\"><Image path=\"a.png\"/></Resources>"
         "<Resources id=\"Other\"><Image path=\"b.png\"/></Resources>"
         "<Resources id=\"INIT\"><Image path=\"c.png\"/></Resources></ResourceManifest>",
         "",
         [](const ResourceManager& m) {
             // Init and INIT share one entry, so the map holds two groups and the records of both
             // elements follow each other in it.
             EXPECT_EQ(m.groupMap.size(), 2u);
             EXPECT_EQ(GroupIds(m, "init"), (std::vector<std::string>{"a", "c"}));
             // The record keeps the spelling of its own element, although it is listed under the
             // entry that Init made.
             EXPECT_EQ(Image(m, "c").group, "INIT");
         }},
        {"an image and a sound share an id, a second image does not",
         "<ResourceManifest>\n<Resources id=\"G\">\n<Image id=\"X\" path=\"one.png\"/>\n<Sound id=\"X\" path=\"s\"/>\n"
         "<Image id=\"X\" path=\"two.png\"/>\n</Resources>\n</ResourceManifest>\n",
         "Resource already defined." + Suffix(5),
         [](const ResourceManager& m) {
             // The second image is refused and the first stays untouched. Images and sounds have
             // separate maps, so the sound X is no duplicate; the group lists X twice, once for
             // each kind.
             EXPECT_EQ(Image(m, "X").path, "one.png");
             EXPECT_EQ(m.soundMap.count("X"), 1u);
             EXPECT_EQ(GroupIds(m, "G"), (std::vector<std::string>{"X", "X"}));
         }},
        {"program-made image and system font",
         "<ResourceManifest><Resources id=\"G\"><Image id=\"P\" path=\"!program\"/>"
         "<Font id=\"F\" path=\"!sys:Sans\" size=\"12\" tags=\"a\"/><Image id=\"Q\" path=\"!other\"/>"
         "</Resources></ResourceManifest>",
         "",
         [](const ResourceManager& m) {
             // The path must be exactly !program to mark the record; another word after the
             // exclamation mark is kept as an ordinary path.
             EXPECT_TRUE(m.imageMap.at("P")->programMade);
             EXPECT_EQ(m.imageMap.at("P")->path, "!program");
             EXPECT_FALSE(m.imageMap.at("Q")->programMade);
             const auto& font = static_cast<const ResourceManager::FontRes&>(*m.fontMap.at("F"));
             // The !sys: prefix is taken off and leaves the font's name as the path. The size has
             // to be positive, and its text stays among the attributes.
             EXPECT_TRUE(font.systemFont);
             EXPECT_EQ(font.path, "Sans");
             EXPECT_EQ(font.attributes.at("size"), "12");
         }},
        {"a system font without a positive size",
         "<ResourceManifest><Resources id=\"G\">\n<Font id=\"F\" path=\"!sys:Sans\" size=\"0\"/>"
         "</Resources></ResourceManifest>",
         "SysFont needs point size" + Suffix(2), nullptr},
        {"ping-pong over three cels",
         "<ResourceManifest><Resources id=\"G\"><Image path=\"p.png\" anim=\"PingPong\" rows=\"3\" cols=\"1\"/>"
         "</Resources></ResourceManifest>",
         "",
         [](const ResourceManager& m) {
             // The way back leaves out both ends, so that no cel shows twice in a row when the
             // animation repeats: 0, 1, 2, 1. This makes four frames out of three cels, and with
             // the default delay of 1 a duration of 4.
             const CelAnimation& a = Image(m, "p").animation;
             EXPECT_EQ(a.type, CEL_ANIM_PINGPONG);
             EXPECT_EQ(a.frameMap, (std::vector<int32_t>{0, 1, 2, 1}));
             EXPECT_EQ(a.celCount, 4);
             EXPECT_EQ(a.frameDelay, 1);
             EXPECT_EQ(a.totalDuration, 4);
         }},
        {"begin and end delays",
         "<ResourceManifest><Resources id=\"G\">"
         "<Image path=\"l.png\" anim=\"loop\" rows=\"4\" framedelay=\"2\" begindelay=\"5\"/>"
         "<Image path=\"o.png\" anim=\"ONCE\" rows=\"4\" enddelay=\"7\"/></Resources></ResourceManifest>",
         "",
         [](const ResourceManager& m) {
             // The begin delay replaces the first frame's delay and is not added to it: 5 + 2 + 2
             // + 2 = 11.
             const CelAnimation& loop = Image(m, "l").animation;
             EXPECT_EQ(loop.type, CEL_ANIM_LOOP);
             EXPECT_EQ(loop.perFrameDelays, (std::vector<int32_t>{5, 2, 2, 2}));
             EXPECT_EQ(loop.totalDuration, 11);
             // The end delay replaces the last one, and the others have the default of 1: 1 + 1 +
             // 1 + 7 = 10.
             const CelAnimation& once = Image(m, "o").animation;
             EXPECT_EQ(once.type, CEL_ANIM_ONCE);
             EXPECT_EQ(once.perFrameDelays, (std::vector<int32_t>{1, 1, 1, 7}));
             EXPECT_EQ(once.totalDuration, 10);
         }},
        {"a frame map sets the cel count, a zero frame delay becomes 1",
         "<ResourceManifest><Resources id=\"G\">"
         "<Image path=\"f.png\" anim=\"loop\" rows=\"1\" cols=\"8\" framemap=\"0,2,4\" framedelay=\"0\"/>"
         "</Resources></ResourceManifest>",
         "",
         [](const ResourceManager& m) {
             // The count follows the three entries of the map and not the eight columns. The delay
             // of 0 is raised to 1, so the duration is 3 * 1 = 3.
             const CelAnimation& a = Image(m, "f").animation;
             EXPECT_EQ(a.celCount, 3);
             EXPECT_EQ(a.frameDelay, 1);
             EXPECT_EQ(a.totalDuration, 3);
         }},
        {"per-frame delays sum without overflow",
         "<ResourceManifest><Resources id=\"G\">"
         "<Image path=\"d.png\" anim=\"loop\" cols=\"3\" perframedelay=\"2000000000,2000000000,99999999999\"/>"
         "</Resources></ResourceManifest>",
         "",
         [](const ResourceManager& m) {
             // The third number is too large for 32 bits and is clamped to 2147483647. The sum,
             // 6147483647, does not fit either and is clamped in the same way instead of wrapping
             // to a wrong duration.
             const CelAnimation& a = Image(m, "d").animation;
             EXPECT_EQ(a.perFrameDelays,
                       (std::vector<int32_t>{2000000000, 2000000000, std::numeric_limits<int32_t>::max()}));
             EXPECT_EQ(a.totalDuration, std::numeric_limits<int32_t>::max());
         }},
        {"image attributes",
         "<ResourceManifest><Resources id=\"G\"><SetDefaults path=\"img\"/>"
         "<Image path=\"a.png\" alphacolor=\"ff00ff\" nobits3d=\"\" a4r4g4b4=\"no\" minsubdivide=\"1\""
         " alphaimage=\"a_.png\" alphagrid=\"g.png\" variant=\"v\" rows=\" 2x\" cols=\"-3\" extra=\"e\"/>"
         "<Image path=\"b.png\" alphacolor=\"zz\" rows=\"x\"/>"
         "</Resources></ResourceManifest>",
         "Invalid cel grid." + Suffix(1),
         [](const ResourceManager& m) {
             // The error of this case comes from the second image, whose rows cannot be read. The
             // first one was complete by then and keeps its values.
             const auto& a = Image(m, "a");
             EXPECT_EQ(a.alphaColor, 0xFF00FFu);
             EXPECT_TRUE(a.purge);
             // The flag is set although the attribute says "no": being present counts, not the
             // value. The empty nobits3d sets purge in the same way.
             EXPECT_TRUE(a.a4r4g4b4);
             EXPECT_FALSE(a.a8r8g8b8);
             EXPECT_TRUE(a.minsubdivide);
             EXPECT_FALSE(a.ddsurface);
             // The default folder goes in front of the alpha and grid paths too, not just the main
             // path.
             EXPECT_EQ(a.alphaImagePath, "img/a_.png");
             EXPECT_EQ(a.alphaGridPath, "img/g.png");
             EXPECT_EQ(a.variant, "v");
             // Leading blanks are skipped and reading stops at the first character that is no
             // digit, so " 2x" gives 2.
             EXPECT_EQ(a.rows, 2);
             EXPECT_EQ(a.cols, -3);
             // An attribute the parser has no use for is still kept as text and can be looked up
             // later.
             EXPECT_EQ(a.attributes.at("extra"), "e");
         }},
        {"an unreadable alpha colour keeps white",
         "<ResourceManifest><Resources id=\"G\"><Image path=\"b.png\" alphacolor=\"zz\"/>"
         "<Image path=\"c.png\" alphacolor=\"0x10\"/></Resources></ResourceManifest>",
         "",
         [](const ResourceManager& m) {
             // A colour that cannot be read is no error and leaves the default. The 0x prefix is
             // accepted, so 0x10 gives 16.
             EXPECT_EQ(Image(m, "b").alphaColor, 0xFFFFFFu);
             EXPECT_EQ(Image(m, "c").alphaColor, 0x10u);
         }},
        {"more cels than a strip holds", "<ResourceManifest><Resources id=\"G\"><Image path=\"b.png\" rows=\"65\" cols=\"64\"/>"
         "</Resources></ResourceManifest>",
         "Invalid cel grid." + Suffix(1), nullptr},
        {"a frame map beyond the cels",
         "<ResourceManifest><Resources id=\"G\"><Image path=\"b.png\" cols=\"3\" anim=\"once\" framemap=\"0,3\"/>"
         "</Resources></ResourceManifest>",
         "Invalid frame map." + Suffix(1), nullptr},
        {"an unknown animation type",
         "<ResourceManifest><Resources id=\"G\"><Image path=\"b.png\" anim=\"bounce\"/></Resources></ResourceManifest>",
         "Invalid animation type." + Suffix(1), nullptr},
        {"sound volume and pan",
         "<ResourceManifest><Resources id=\"G\"><Sound path=\"s1\" volume=\" 0.25x\" pan=\"-40\"/>"
         "<Sound path=\"s2\" volume=\"loud\" pan=\"left\"/></Resources></ResourceManifest>",
         "",
         [](const ResourceManager& m) {
             // Numbers at the start of the text are used and the rest is ignored. The sound id
             // stays at -1, since parsing takes no id from a sound manager.
             const auto& s1 = static_cast<const ResourceManager::SoundRes&>(*m.soundMap.at("s1"));
             EXPECT_EQ(s1.volume, 0.25);
             EXPECT_EQ(s1.pan, -40);
             EXPECT_EQ(s1.soundId, -1);
             // Text without a number leaves the volume at -1 and the pan at 0, and neither makes
             // the manifest fail.
             const auto& s2 = static_cast<const ResourceManager::SoundRes&>(*m.soundMap.at("s2"));
             EXPECT_EQ(s2.volume, -1.0);
             EXPECT_EQ(s2.pan, 0);
         }},
        {"text between an element's tags",
         "<ResourceManifest>\n<Resources id=\"G\">\n<Image path=\"a.png\">x</Image>\n</Resources>\n</ResourceManifest>",
         "Unexpected element found." + Suffix(3), nullptr},
        {"an unknown element in a group",
         "<ResourceManifest>\n<Resources id=\"G\">\n\n<Foo/>\n</Resources>\n</ResourceManifest>",
         "Invalid Section 'Foo'" + Suffix(4), nullptr},
        {"an unknown element in the root",
         "<ResourceManifest>\n<Group id=\"G\"/>\n</ResourceManifest>", "Invalid Section 'Group'" + Suffix(2), nullptr},
        {"text in the root", "<ResourceManifest>\nhello\n</ResourceManifest>",
         "Element Not Expected 'hello'" + Suffix(3), nullptr},
        {"text in a group", "<ResourceManifest><Resources id=\"G\">hello</Resources></ResourceManifest>",
         "Element Not Expected 'hello'" + Suffix(1), nullptr},
        {"a group without a name", "<ResourceManifest>\n<Resources>\n</Resources></ResourceManifest>",
         "No id specified." + Suffix(2), nullptr},
        {"a record without a path",
         "<ResourceManifest><Resources id=\"G\"><Image id=\"A\" path=\"\"/></Resources></ResourceManifest>",
         "No path specified." + Suffix(1), [](const ResourceManager& m) { EXPECT_TRUE(m.imageMap.empty()); }},
        {"a manifest cut off after an element",
         "<ResourceManifest><Resources id=\"G\"><Image path=\"a.png\"/>", "",
         [](const ResourceManager& m) { EXPECT_EQ(GroupIds(m, "G"), std::vector<std::string>{"a"}); }},
        {"another root", "<?xml version=\"1.0\"?>\n<!-- c -->\n<Manifest/>", "Expecting ResourceManifest tag" + Suffix(3),
         nullptr},
        {"an empty manifest", "", "Expecting ResourceManifest tag" + Suffix(1), nullptr},
        {"only a comment", "<!-- nothing -->", "Expecting ResourceManifest tag" + Suffix(1), nullptr},
        {"a broken tag after an error stays with the first error",
         "<ResourceManifest><Resources id=\"G\"><Image path=\"\"/></Resources><<<", "No path specified." + Suffix(1),
         nullptr},
    };
}

// Says where the manifest lies for a run of the table: as a loose file or as an entry in main.pak.
enum class Source
{
    Disk,
    Archive,
};

// Runs the table once for each source. The expected results are the same, so a difference between
// the two ways of reading shows up as a failure in one of them.
class ManifestTest : public ::testing::TestWithParam<Source>
{
protected:
    // Writes the manifest where the parameter says and reads it through pak.
    bool Read(ResourceManager& manager, const std::string& text, ScopedPakInterface& pak)
    {
        // Preparing the file uses expectations, because an assertion cannot be used in a function
        // that returns a value.
        if (GetParam() == Source::Disk)
        {
            EXPECT_TRUE(folder.Write(kManifestName, text));
        }
        else
        {
            EXPECT_TRUE(WritePak(folder.Join("main.pak"), {{kManifestName, text}}));
            // The archive has to be mounted before parsing, since no loose manifest is written in
            // this case.
            EXPECT_TRUE(pak.Get().MountPakFile(folder.Join("main.pak")));
        }
        return manager.ParseManifestFile(kManifestName);
    }

    // Has to stand before the resource folder, which takes its path on construction.
    TempFolder folder;
    ScopedResourceFolder resources{folder.Path()};
};

TEST_P(ManifestTest, ParseManifestFile_ReadsRecordsAndReportsTheFirstError)
{
    for (const ManifestCase& c : ManifestCases())
    {
        SCOPED_TRACE(c.name);
        // Manager and archive access are new for each case. An archive mounted for an earlier case
        // would otherwise answer for the same name, and the first error of one case would hide the
        // next.
        ResourceManager manager(nullptr);
        ScopedPakInterface pak;
        // Reading has to succeed exactly when the case expects no error.
        EXPECT_EQ(Read(manager, c.text, pak), c.error.empty());
        EXPECT_EQ(manager.GetErrorText(), c.error);
        // The reader belongs to one parse, so the pointer is null again whether the parse
        // succeeded or failed.
        EXPECT_EQ(manager.manifestReader, nullptr);
        if (c.check)
            c.check(manager);
    }
}

// The names of the two runs end in 0 for the disk and 1 for the archive, after the order given
// here.
INSTANTIATE_TEST_SUITE_P(DiskAndArchive, ManifestTest, ::testing::Values(Source::Disk, Source::Archive));

TEST(Manifest, ParseManifestFile_MissingFileHasNoSuffix)
{
    TempFolder folder;
    ScopedResourceFolder resources(folder.Path());
    ScopedPakInterface pak;
    ResourceManager manager(nullptr);
    EXPECT_FALSE(manager.ParseManifestFile(kManifestName));
    // No reader stands in any file at this point, so there is no line to name and the text ends
    // with the path.
    EXPECT_EQ(manager.GetErrorText(), "Resource file not found: properties/resources.xml");
    EXPECT_EQ(manager.manifestReader, nullptr);
}

// The order of reading: an unexpected root is recorded and the groups after it are still read, a
// reader that failed reads nothing more, a group is found or made before its name is checked, and
// an error inside the groups stops the reading where it was found.
TEST(Manifest, ParseManifestText_ReadsOnInTheOrderOfItsSteps)
{
    // Text without a file gives errors that end in the line number alone, so the texts here are
    // spelled out instead of using Suffix.
    struct Case
    {
        const char* name;
        const char* text;
        // Empty means that the wording is not compared, not that reading succeeds: every case here
        // has to fail.
        std::string error;
        // Group name to the ids it holds after reading; a group absent here must not exist.
        std::map<std::string, std::vector<std::string>> groups;
    };
    // The empty group name stands for an element without an id. It appears with no records because
    // the entry is made before the name is checked, and the error then stops the reading ahead of
    // the image inside.
    const Case cases[] = {
        {"another root, then a group", "<Manifest>\n<Resources id=\"G\"><Image path=\"a.png\"/></Resources>\n</Manifest>",
         "Expecting ResourceManifest tag on Line 1", {{"G", {"a"}}}},
        {"a group as the root is no group",
         "<Resources id=\"G\"><Image path=\"a.png\"/></Resources>", "Expecting ResourceManifest tag on Line 1", {}},
        {"another root, then a group without a name", "<Manifest><Resources><Image path=\"a.png\"/></Resources></Manifest>",
         "Expecting ResourceManifest tag on Line 1", {{"", {}}}},
        {"a broken root reads nothing more", "<Manifest\n<Resources id=\"G\"><Image path=\"a.png\"/></Resources>", "", {}},
        {"a group without an id is made before the error",
         "<ResourceManifest><Resources id=\"A\"><Image path=\"a.png\"/></Resources>\n<Resources>"
         "<Image path=\"b.png\"/></Resources></ResourceManifest>",
         "No id specified. on Line 2", {{"A", {"a"}}, {"", {}}}},
        {"a group with an empty id is made before the error",
         "<ResourceManifest><Resources id=\"\"><Image path=\"b.png\"/></Resources></ResourceManifest>",
         "No id specified. on Line 1", {{"", {}}}},
        {"an error inside a group stops the reading",
         "<ResourceManifest><Resources id=\"A\"><Foo/></Resources><Resources id=\"B\"><Image path=\"b.png\"/>"
         "</Resources></ResourceManifest>",
         "Invalid Section 'Foo' on Line 1", {{"A", {}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResourceManager manager(nullptr);
        EXPECT_FALSE(manager.ParseManifestText(c.text));
        if (!c.error.empty())
        {
            EXPECT_EQ(manager.GetErrorText(), c.error);
        }
        EXPECT_EQ(manager.manifestReader, nullptr);
        std::map<std::string, std::vector<std::string>> groups;
        // Copied into a plain map of ids, so the whole set of groups can be compared at once; one
        // group too many fails as well as one too few.
        for (const auto& [name, records] : manager.groupMap)
            groups[name] = GroupIds(manager, name);
        EXPECT_EQ(groups, c.groups);
    }
}

TEST(Manifest, Fail_KeepsTheFirstErrorUntilAGroupLoadClearsIt)
{
    ResourceManager manager(nullptr);
    // Returns false, so a caller can report an error and pass on its own failure in one statement.
    EXPECT_FALSE(manager.Fail("first"));
    EXPECT_FALSE(manager.Fail("second"));
    EXPECT_EQ(manager.GetErrorText(), "first");
    // Parsing does not clear the error either: the wrong root would have had a text of its own,
    // yet the older one stays.
    EXPECT_FALSE(manager.ParseManifestText("<Other/>"));
    EXPECT_EQ(manager.GetErrorText(), "first");
    // Beginning a group load is what resets the error state, even for a group that does not exist.
    manager.BeginGroupLoad("G");
    EXPECT_FALSE(manager.HadError());
    EXPECT_EQ(manager.GetErrorText(), "");
}

TEST(ManifestNumbers, ReadTheSameUnderACommaLocale)
{
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale (scripts/setup makes it)";
    ResourceManager manager(nullptr);
    const bool read = manager.ParseManifestText(
        "<ResourceManifest><Resources id=\"G\"><Sound path=\"s\" volume=\"0.5\"/></Resources></ResourceManifest>");
    // Restored before the first assertion, which may leave the test and would otherwise keep the
    // comma locale for the tests that follow.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(read);
    // A reader that followed the locale would stop at the point and give 0. The value 0.5 is exact
    // in binary, so a plain comparison is enough.
    EXPECT_EQ(static_cast<const ResourceManager::SoundRes&>(*manager.soundMap.at("s")).volume, 0.5);
}

TEST(ManifestNumbers, ParseIntList_ReadsEveryCommaItem)
{
    struct Case
    {
        const char* text;
        std::vector<int32_t> expected;
    };
    // An item without a number gives 0 instead of being dropped, so the list is one longer than
    // the number of commas; even empty text gives one item. Values beyond 32 bits are clamped at
    // both ends.
    const Case cases[] = {
        {"3,,5", {3, 0, 5}},
        {"3,", {3, 0}},
        {"", {0}},
        {" 7, -2 ,x9", {7, -2, 0}},
        {"99999999999,-99999999999", {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The 42 has to disappear, which shows that the list is replaced and not added to.
        std::vector<int32_t> list{42};
        ParseIntList(c.text, list);
        EXPECT_EQ(list, c.expected);
    }
}

TEST(ManifestNumbers, ScanHexInt_ReadsAsPercentXAndClamps)
{
    struct Case
    {
        const char* text;
        bool read;
        uint32_t value;
    };
    // Reading stops at the first character that is no hex digit, so FFg gives 0xFF. A bare 0x
    // counts as read with the value 0, -1 wraps to 0xFFFFFFFF, and twelve digits are clamped to
    // the same number instead of losing their upper part.
    const Case cases[] = {
        {"ff00ff", true, 0xFF00FF}, {" 0X1a", true, 0x1A},  {"0x", true, 0},
        {"zz", false, 7},           {"", false, 7},          {"123456789abc", true, 0xFFFFFFFF},
        {"-1", true, 0xFFFFFFFF},   {"FFg", true, 0xFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Starts at 7 so that a failed read can be seen to leave the caller's value alone, as the
        // record's default colour needs.
        uint32_t value = 7;
        EXPECT_EQ(ScanHexInt(c.text, value), c.read);
        EXPECT_EQ(value, c.value);
    }
}

} // namespace
