/*
 * Runs font descriptions and strip-font widths files through FontData and compares what it leaves
 * behind: layers, glyph records, character map, defines and the exact text of error boxes. A
 * FontResources object supplies the application, a folder of test images and the recorded boxes,
 * and Attach ties a FontData to it before a description runs. Images named by a description go
 * through that application's cache, so several tests also follow its entries and their counts.
 * Error texts and oversized defines are driven by parameter tables, while the strip-font tests
 * work on files in a temporary folder or archive with their own pak interface and resource folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/tavo_app_base.h"
#include "framework/fonts/font_data.h"
#include "framework/graphics/memory_image.h"
#include "tests/support/app_fakes.h"
#include "tests/support/font_builder.h"
#include "tests/support/pak_writer.h"
#include "tests/support/png_writer.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

using namespace Tavo;
using namespace TestSupport;

namespace
{

// Expected start of a recorded box: the title, a bar, then the font's error prefix with the
// description's path. The report adds the message, the line and the command text directly after
// it.
const char* const kPrefix = "FATAL ERROR|Font Descriptor Error in fonts/f.txt\r\n";

// Members are destroyed in reverse order, so data gives up its cached images while the application
// inside resources still exists. Keep data declared after resources.
class FontDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        resources.Attach(data);
        // The three glyphs sit side by side at x 0, 10 and 16, which is where the rectangles
        // expected below come from.
        sheet = MakeGlyphSheet({10, 6, 8}, 10); // 24 by 10
        resources.AddSheet("fonts/glyphs.png", sheet);
    }

    std::vector<std::string> Boxes() { return resources.Boxes(); }

    FontResources resources;
    GlyphSheet sheet;
    FontData data;
};

// One description and the boxes it must raise, in order. An empty reports list also means that the
// run must succeed, because the test derives the expected return value from it.
struct ErrorCase
{
    const char* name;
    const char* text;
    std::vector<std::string> reports; // message, line and command after the prefix
};

// Commands are split by semicolons, lines count from 1, and a command spanning lines is reported
// at the line where it starts, with later lines losing their indent. Layer names ignore case, so A
// collides with a. Rectangles are judged against the 24 by 10 sheet: 0 0 24 10 just fits, 0 0 25
// 10 does not. In the int range case 1 + 2147483647 does not fit an int, so a bounds test that
// adds in int could wrap and let the rectangle through.
const ErrorCase kErrorCases[] = {
    {"unknown command", "Bogus 1", {"Unknown Command on Line 1:\r\n\r\nBogus 1"}},
    {"quoted command name", "'CreateLayer' a", {"Unknown Command on Line 1:\r\n\r\n'CreateLayer' a"}},
    {"parameter count", "CreateLayer", {"Invalid Number of Parameters on Line 1:\r\n\r\nCreateLayer"}},
    {"layer name in use", "CreateLayer a;\nCreateLayer A",
     {"Layer Already Exists on Line 2:\r\n\r\nCreateLayer A"}},
    {"undefined layer reports twice", "LayerSetAscent nope 3",
     {"Undefined Layer on Line 1:\r\n\r\nLayerSetAscent nope 3",
      "Invalid Paramater Type on Line 1:\r\n\r\nLayerSetAscent nope 3"}},
    {"negative point size", "SetDefaultPointSize -1",
     {"Invalid Paramater Type on Line 1:\r\n\r\nSetDefaultPointSize -1"}},
    {"negative layer point size", "CreateLayer a; LayerSetPointSize a -12",
     {"Invalid Paramater Type on Line 1:\r\n\r\nLayerSetPointSize a -12"}},
    {"integer parameters do not resolve defines", "Define P 12; SetDefaultPointSize P",
     {"Invalid Paramater Type on Line 1:\r\n\r\nSetDefaultPointSize P"}},
    {"parallel lists of different lengths", "SetCharMap ('a' 'b') ('c')",
     {"List Size Mismatch on Line 1:\r\n\r\nSetCharMap ('a' 'b') ('c')"}},
    {"type fault wins over a length fault", "CreateLayer a; LayerSetCharWidths a ('x' 'y') (1 0x 3)",
     {"Invalid Paramater Type on Line 1:\r\n\r\nLayerSetCharWidths a ('x' 'y') (1 0x 3)"}},
    {"draw mode -1", "CreateLayer a; LayerSetDrawMode a -1",
     {"Invalid Paramater Type on Line 1:\r\n\r\nLayerSetDrawMode a -1"}},
    {"draw mode 2", "CreateLayer a; LayerSetDrawMode a 2",
     {"Invalid Paramater Type on Line 1:\r\n\r\nLayerSetDrawMode a 2"}},
    {"image map without image", "CreateLayer a; LayerSetImageMap a ('x') ((0 0 1 1))",
     {"Layer image not set on Line 1:\r\n\r\nLayerSetImageMap a ('x') ((0 0 1 1))"}},
    {"rectangle one pixel past the right edge",
     "CreateLayer a; LayerSetImage a glyphs.png; LayerSetImageMap a ('x') ((0 0 25 10))",
     {"Image rectangle out of bounds 0 0 25 10 - 24 10 on Line 1:\r\n\r\nLayerSetImageMap a ('x') ((0 0 25 10))"}},
    {"rectangle of negative width",
     "CreateLayer a; LayerSetImage a glyphs.png; LayerSetImageMap a ('x') ((4 0 -2 10))",
     {"Image rectangle out of bounds 4 0 -2 10 - 24 10 on Line 1:\r\n\r\nLayerSetImageMap a ('x') ((4 0 -2 10))"}},
    {"rectangle whose sum passes the int range",
     "CreateLayer a; LayerSetImage a glyphs.png; LayerSetImageMap a ('x') ((1 0 2147483647 10))",
     {"Image rectangle out of bounds 1 0 2147483647 10 - 24 10 on Line 1:\r\n\r\n"
      "LayerSetImageMap a ('x') ((1 0 2147483647 10))"}},
    {"absolute image name", "CreateLayer a; LayerSetImage a '/etc/glyphs.png'",
     {"Failed to Load Image on Line 1:\r\n\r\nLayerSetImage a '/etc/glyphs.png'"}},
    {"image name escaping the resource folder", "CreateLayer a; LayerSetImage a '../../glyphs.png'",
     {"Failed to Load Image on Line 1:\r\n\r\nLayerSetImage a '../../glyphs.png'"}},
    {"missing image", "CreateLayer a; LayerSetImage a other.png",
     {"Failed to Load Image on Line 1:\r\n\r\nLayerSetImage a other.png"}},
    {"define name that reads as a number", "Define -x 2", {"Invalid Paramater Type on Line 1:\r\n\r\nDefine -x 2"}},
    {"define of an unknown name in a list", "Define x (1 y)",
     {"Unable to Dereference \"y\" on Line 1:\r\n\r\nDefine x (1 y)"}},
    {"multi-byte character order", "CreateLayer a; LayerSetCharOrders a ('a' '\xC3\xA9') (1 2)",
     {"Invalid Paramater Type on Line 1:\r\n\r\nLayerSetCharOrders a ('a' '\xC3\xA9') (1 2)"}},
    {"parser errors carry the line and command", "CreateLayer a;\n\nLayerSetAscent a\n  (1",
     {"Unterminated List on Line 3:\r\n\r\nLayerSetAscent a\n(1"}},
    {"a valid description reports nothing",
     "CreateLayer a; LayerSetImage a glyphs.png; LayerSetImageMap a ('x') ((0 0 24 10)); LayerSetExInfo a 1 (2)",
     {}},
};

class FontDataErrors : public testing::TestWithParam<ErrorCase>
{
};

// Each case builds its own resources and font, so layers, defines and boxes from one description
// cannot influence the next.
TEST_P(FontDataErrors, ReportsTheExactTextLineAndCommand)
{
    const ErrorCase& c = GetParam();
    FontResources resources;
    // The sheet is present in every case, so the image failures in the table come from the name
    // that was asked for and not from an empty folder.
    resources.AddSheet("fonts/glyphs.png", MakeGlyphSheet({10, 6, 8}, 10));
    FontData data;
    resources.Attach(data);

    EXPECT_EQ(data.RunDescriptorText(c.text), c.reports.empty());
    std::vector<std::string> expected;
    for (const std::string& report : c.reports)
        expected.push_back(kPrefix + report);
    // Comparing the whole vectors checks the number and order of the boxes too, which matters for
    // the undefined layer: the lookup and the command each report it.
    EXPECT_EQ(resources.Boxes(), expected);
    EXPECT_EQ(data.error, ""); // the font reports instead of keeping the text
}

// Test names may hold only letters, digits and underscores, and the case names contain spaces, so
// the index makes the name.
INSTANTIATE_TEST_SUITE_P(FontData, FontDataErrors, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return "Case" + std::to_string(info.index); });

// Runs one long description and then checks its effects. Several commands repeat or overwrite
// earlier ones on purpose, and names are written in mixed case to show that lookups ignore it.
TEST_F(FontDataTest, CommandsBuildLayersRecordsKerningAndMaps)
{
    // CreateHorzSpanRectList cuts the span 0 0 24 10 by the widths 10, 6 and 8, giving x 0, 10 and
    // 16 at full height. Shadow is copied after Main is complete, so it starts with Main's records
    // and changes only its own offset.
    const char* description = R"(# a test font
Define Widths (10 6 8);
CreateHorzSpanRectList Rects (0 0 24 10) Widths;
Define Glyphs ('A' 'B' "c");
SetDefaultPointSize 12;
SetCharMap ('a' 'x') ('A' 'c');
SetCharMap ('a') ('B');
CreateLayer Main;
LayerSetImage main glyphs.png;
LayerSetImageMap Main Glyphs Rects;
LayerSetCharWidths Main Glyphs Widths;
LayerSetCharOffsets Main ('A' 'c') ((1 -2) (0 3));
LayerSetKerningPairs Main ('AB' "Bc") (-2 1);
LayerSetKerningPairs Main ('AB') (-3);
LayerSetCharOrders Main ('c') (-4);
LayerSetAscent Main 8; LayerSetAscentPadding main 1; LayerSetLineSpacingOffset main 2;
LayerSetHeight Main 0; LayerSetSpacing Main 1; LayerSetBaseOrder Main 3;
LayerSetOffset Main (2 -1); LayerSetPointSize Main 12; LayerPointRange Main 6 -1;
LayerSetColorMult Main 0x80102030; LayerSetColorAdd Main (1 0.5 0 2);
LayerSetDrawMode Main 1;
LayerRequireTags Main ('bold');
layerexcludetags Main ('Small');
CreateLayerFrom Shadow Main;
LayerSetOffset Shadow (3 3);
)";
    resources.AddFile("fonts/f.txt", description);
    // A failed load prints the first box, which names the line and command to look at.
    ASSERT_TRUE(data.LoadDescriptor("fonts/f.txt")) << (Boxes().empty() ? "" : Boxes()[0]);
    EXPECT_TRUE(Boxes().empty());

    EXPECT_EQ(data.defaultPointSize, 12);
    // The first mapping of a character stays: 'a' was mapped to 'A' and the later command that
    // maps it to 'B' changes nothing. Kerning pairs below behave the other way round.
    EXPECT_EQ(data.charMap, (std::map<uint32_t, uint32_t>{{'a', 'A'}, {'x', 'c'}}));
    ASSERT_EQ(data.layers.size(), 2u);
    const FontLayer& main = data.layers.front();
    // The key is the upper-case name and the value points at the element in layers, so that
    // element must keep its address when Shadow is added.
    EXPECT_EQ(data.layerNames.at("MAIN"), &main);
    // The sheet came from the application's image cache, found beside the description.
    ASSERT_EQ(resources.app->sharedImages.size(), 1u);
    SharedImage* cached = resources.app->sharedImages.begin()->second.get();
    // The path in the key is the description's folder joined with the image name, in upper case.
    EXPECT_EQ(resources.app->sharedImages.begin()->first, (std::pair<std::string, std::string>{"FONTS/GLYPHS.PNG", ""}));
    EXPECT_EQ(main.image.shared, cached);
    ASSERT_NE(main.image.GetImage(), nullptr);
    EXPECT_EQ(main.image.GetImage()->GetWidth(), 24);
    // New to the cache, so it was turned into its palette form.
    EXPECT_NE(main.image.GetImage()->palette, nullptr);
    EXPECT_EQ(main.GetCharData('A').imageRect, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(main.GetCharData('B').imageRect, (Rect{10, 0, 6, 10}));
    EXPECT_EQ(main.GetCharData('c').imageRect, (Rect{16, 0, 8, 10}));
    EXPECT_EQ(main.GetCharData('B').width, 6);
    EXPECT_EQ(main.GetCharData('A').offsetX, 1);
    EXPECT_EQ(main.GetCharData('A').offsetY, -2);
    // The later entry for a pair replaces the earlier one; a text of three characters is skipped.
    EXPECT_EQ(main.GetCharData('A').kerningOffsets, (std::map<uint32_t, int>{{'B', -3}}));
    // A pair is stored in the record of its first character and keyed by the second, so "Bc" ends
    // up under 'B'.
    EXPECT_EQ(main.GetCharData('B').kerningOffsets, (std::map<uint32_t, int>{{'c', 1}}));
    EXPECT_EQ(main.GetCharData('c').order, -4);
    // Heights and offsets known when the map was set: none yet.
    EXPECT_EQ(main.defaultHeight, 10);
    EXPECT_EQ(main.ascent, 8);
    EXPECT_EQ(main.ascentPadding, 1);
    EXPECT_EQ(main.lineSpacingOffset, 2);
    EXPECT_EQ(main.spacing, 1);
    EXPECT_EQ(main.baseOrder, 3);
    EXPECT_EQ(main.offsetX, 2);
    EXPECT_EQ(main.offsetY, -1);
    EXPECT_EQ(main.pointSize, 12);
    EXPECT_EQ(main.minPointSize, 6);
    EXPECT_EQ(main.maxPointSize, -1);
    // The number is read as alpha, red, green, blue from the top byte down, so 0x80 becomes the
    // alpha.
    EXPECT_EQ(main.colorMult, (Color{0x10, 0x20, 0x30, 0x80}));
    // Fractions are scaled by 255 and cut off, not rounded: 0.5 gives 127.5 and so 127. The 2
    // would give 510 and is held at 255.
    EXPECT_EQ(main.colorAdd, (Color{255, 127, 0, 255})); // channels clamped, not refused
    EXPECT_EQ(main.drawMode, 1);
    // Tags are stored in upper case, whatever case the description uses.
    EXPECT_EQ(main.requiredTags, std::vector<std::string>{"BOLD"});
    EXPECT_EQ(main.excludedTags, std::vector<std::string>{"SMALL"});

    const FontLayer& shadow = data.layers.back();
    EXPECT_EQ(data.layerNames.at("SHADOW"), &shadow);
    // The copied layer holds a count of its own on the same entry.
    EXPECT_EQ(shadow.image.shared, cached);
    // One count for Main and one for Shadow. The plain pointer held by this test adds none.
    EXPECT_EQ(cached->refCount.load(), 2);
    EXPECT_EQ(shadow.GetCharData('B').imageRect, (Rect{10, 0, 6, 10}));
    EXPECT_EQ(shadow.offsetX, 3);
    EXPECT_EQ(main.offsetX, 2);

    // Index 11 is x 11 in the top row, inside the second glyph, which covers x 10 to 15. Asking
    // for the bits must still give full colours although the image has a palette.
    EXPECT_EQ(main.image.GetImage()->GetBits()[11], GlyphColor(1));
    // Defines stay for the font's GetDefine.
    EXPECT_EQ(DescParser::DataElementToString(*data.FindDefine("rects")),
              "((0, 0, 10, 10), (10, 0, 6, 10), (16, 0, 8, 10))");
}

// Two fonts load the same sheet and are destroyed one by one, which is why they are held by
// pointers. The entry's count must follow them, and the purge flag may rise only when the last
// user goes.
TEST_F(FontDataTest, LayerImagesAreHeldByTheCacheUntilTheLastFontDataGoes)
{
    const char* description = "CreateLayer a; LayerSetImage a glyphs.png; LayerSetImageMap a ('x') ((0 0 24 10))";
    auto first = std::make_unique<FontData>();
    auto second = std::make_unique<FontData>();
    resources.Attach(*first);
    resources.Attach(*second);
    ASSERT_TRUE(first->RunDescriptorText(description));
    ASSERT_TRUE(second->RunDescriptorText(description));
    ASSERT_EQ(resources.app->sharedImages.size(), 1u);
    SharedImage* cached = resources.app->sharedImages.begin()->second.get();
    EXPECT_EQ(cached->refCount.load(), 2);
    // The same image object serves both fonts, so the second load did not decode the file again.
    EXPECT_EQ(second->layers.front().image.GetImage(), first->layers.front().image.GetImage());

    first.reset();
    EXPECT_EQ(cached->refCount.load(), 1);
    EXPECT_FALSE(resources.app->sharedImagesNeedPurge.load());
    second.reset();
    // Losing the last user only raises the flag. The entry stays in the map until the purge, after
    // which the cached pointer must not be used.
    EXPECT_TRUE(resources.app->sharedImagesNeedPurge.load());
    resources.app->PurgeSharedImages();
    EXPECT_TRUE(resources.app->sharedImages.empty());
}

TEST_F(FontDataTest, ImageNamesOutsideTheFolderAreRefusedEvenWhenTheFileExists)
{
    const std::string png = EncodeArgbPng(sheet.width, sheet.height, sheet.pixels);
    // From data/fonts two steps up lead to this file, so the climbing names point at a picture
    // that exists and could be decoded. Their refusal therefore comes from the path alone.
    ASSERT_TRUE(resources.folder.Write("outside.png", png));
    resources.AddFile("fonts/broken.png", "not a picture");
    // Climbing with slashes, climbing with backslashes, an absolute path to a sheet that would
    // load by its plain name, and a file in the right folder that is no picture. All four give the
    // same report.
    const std::vector<std::string> names = {
        "'../../outside.png'",
        "'..\\\\..\\\\outside.png'",
        "'" + resources.folder.Join("data/fonts/glyphs.png") + "'",
        "broken.png",
    };
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        FontData font;
        resources.Attach(font);
        const std::string command = "LayerSetImage a " + name;
        EXPECT_FALSE(font.RunDescriptorText("CreateLayer a;\n" + command));
        // An assertion, because back() on an empty vector is undefined.
        ASSERT_FALSE(Boxes().empty());
        // Two character pointers cannot be added, so one side has to be made a std::string first.
        EXPECT_EQ(Boxes().back(), kPrefix + std::string("Failed to Load Image on Line 2:\r\n\r\n") + command);
        EXPECT_EQ(font.layers.front().image.GetImage(), nullptr);
    }
    // Only the file inside the folder was asked of the cache.
    ASSERT_EQ(resources.app->sharedImages.size(), 1u);
    EXPECT_EQ(resources.app->sharedImages.begin()->first.first, "FONTS/BROKEN.PNG");

    // Without an application there is no cache to load from: the command fails without a report.
    const size_t reports = Boxes().size();
    // This font was never attached, so it has no application and nowhere to show a box. Only the
    // return value tells of the failure, and the box count must stand still.
    FontData alone;
    EXPECT_FALSE(alone.RunDescriptorText("CreateLayer a; LayerSetImage a glyphs.png"));
    EXPECT_EQ(Boxes().size(), reports);
}

TEST_F(FontDataTest, ADescriptionOutsideTheResourceFolderFindsImagesOnlyInItsOwnFolder)
{
    ASSERT_TRUE(resources.folder.Write("elsewhere/sheet.png", EncodeArgbPng(sheet.width, sheet.height, sheet.pixels)));
    FontData font;
    // The second argument stands for the description's own path, here in a folder beside the
    // resource folder.
    resources.Attach(font, resources.folder.Join("elsewhere/f.txt"));
    ASSERT_TRUE(font.RunDescriptorText("CreateLayer a; LayerSetImage a sheet.png"));
    ASSERT_NE(font.layers.front().image.GetImage(), nullptr);
    EXPECT_EQ(font.layers.front().image.GetImage()->GetHeight(), 10);
    // The target exists and lies in the resource folder, but the name has to climb out of the
    // description's folder to reach it, and that alone refuses it.
    EXPECT_FALSE(font.RunDescriptorText("CreateLayer b; LayerSetImage b '../data/fonts/glyphs.png'"));
}

TEST_F(FontDataTest, NestingPastTheLimitIsReportedWithItsCommand)
{
    // One level more than the limit. The brackets are balanced, so depth is the only thing to
    // report and not an unterminated list.
    const std::string command = "Define x " + std::string(kMaxListNesting + 1, '(') + "1" +
                                std::string(kMaxListNesting + 1, ')');
    EXPECT_FALSE(data.RunDescriptorText(command));
    EXPECT_EQ(Boxes(), std::vector<std::string>{kPrefix + std::string("List Nesting Too Deep on Line 1:\r\n\r\n") +
                                                command});
}

// Each use of a defined name copies its value, so a few short lines that repeat the name before
// them would expand to millions of elements. The copy that passes the bound fails its command with
// the line and command text; whatever ran before it keeps its effect.
struct BombCase
{
    const char* name;
    // Commands without their semicolons. The test ends each with a semicolon and a line break, so
    // element i runs as line i + 1.
    std::vector<std::string> lines;
};

// Each level multiplies the one before by ten: a0 holds 10 numbers, a1 100, a4 100,000, and a7
// would hold 100,000,000 if it were fully expanded.
std::vector<std::string> NestingBomb()
{
    // Ten of the define before on every line: ten million elements from under 300 bytes.
    std::vector<std::string> lines = {"Define a0 (1 2 3 4 5 6 7 8 9 0)"};
    for (int level = 1; level <= 7; ++level)
    {
        std::string line = "Define a" + std::to_string(level) + " (";
        for (int i = 0; i < 10; ++i)
            line += " a" + std::to_string(level - 1);
        lines.push_back(line + ")");
    }
    return lines;
}

std::vector<std::string> RepeatedUse()
{
    // Ten thousand elements, then copied whole by one short line after another.
    std::vector<std::string> lines = NestingBomb();
    // Keeps a0 to a4, so the copies below repeat the largest define that is left.
    lines.resize(5);
    // The copies are equal in size, so if the first fits, a later one can pass the bound only
    // through a total kept across commands.
    for (int copy = 0; copy < 120; ++copy)
        lines.push_back("Define c" + std::to_string(copy) + " (a4)");
    return lines;
}

// Here the growth comes from elements a command creates and not from copying a define. Each short
// line makes 5,000 rectangles of four numbers, so that path has to count against the bound too.
std::vector<std::string> RepeatedRectangleLists()
{
    // A rectangle list from a long list of widths, made again and again under new names.
    std::string widths = "Define w (";
    for (int i = 0; i < 5000; ++i)
        widths += " 1";
    std::vector<std::string> lines = {widths + ")"};
    for (int copy = 0; copy < 120; ++copy)
        lines.push_back("CreateHorzSpanRectList r" + std::to_string(copy) + " (0 0 1 1) w");
    return lines;
}

class DefineBombs : public testing::TestWithParam<BombCase>
{
};

// The size of the bound is not written down here. The test reads the line number from the report
// and then checks that the quoted command and the define before it agree with that number, so the
// bound can change without editing the test.
TEST_P(DefineBombs, TheCommandThatPassesTheBoundFailsWithItsLine)
{
    const BombCase& c = GetParam();
    FontResources resources;
    FontData data;
    resources.Attach(data);
    std::string text;
    for (const std::string& line : c.lines)
        text += line + ";\n";

    EXPECT_FALSE(data.RunDescriptorText(text));
    const std::vector<std::string> boxes = resources.Boxes();
    // Copies after the failing one would be over the bound as well, so a single box shows that the
    // run ends there.
    ASSERT_EQ(boxes.size(), 1u);
    const std::string head = kPrefix + std::string("Expanded Size Too Large on Line ");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    ASSERT_EQ(boxes[0].rfind(head, 0), 0u) << boxes[0];
    // The conversion reads the digits and stops at the colon after them.
    const size_t line = std::stoul(boxes[0].substr(head.size()));
    // The lower limit keeps lines[line - 2] below inside the vector, and the upper one does the
    // same for lines[line - 1].
    ASSERT_GE(line, 2u);
    ASSERT_LE(line, c.lines.size());
    EXPECT_EQ(boxes[0].substr(head.size()), std::to_string(line) + ":\r\n\r\n" + c.lines[line - 1]);
    // Every line before the failing one ran.
    const std::string before = c.lines[line - 2];
    // Takes the second word of the command: in "Define a3 ( ..." the spaces are at 6 and 9, so two
    // characters from position 7 give "a3".
    const std::string name = before.substr(before.find(' ') + 1, before.find(' ', before.find(' ') + 1) - before.find(' ') - 1);
    EXPECT_NE(data.FindDefine(name), nullptr) << name;
}

INSTANTIATE_TEST_SUITE_P(FontData, DefineBombs,
                         testing::Values(BombCase{"nesting", NestingBomb()}, BombCase{"repeated use", RepeatedUse()},
                                         BombCase{"repeated rectangle lists", RepeatedRectangleLists()}),
                         [](const testing::TestParamInfo<BombCase>& info) {
                             std::string name = info.param.name;
                             // Spaces are not allowed in test names, so "repeated use" becomes
                             // "repeateduse".
                             std::erase(name, ' ');
                             return name;
                         });

TEST_F(FontDataTest, ImageMapSetsDefaultHeightFromTheOffsetsKnownThen)
{
    // The default height is the largest offset plus height among the mapped characters: 'x' gives
    // 4 + 6 and 'y' 0 + 10, so both reach 10. The offset 9 set afterwards would make 'y' 19, but
    // the map command has already run.
    ASSERT_TRUE(data.RunDescriptorText("CreateLayer a; LayerSetImage a glyphs.png;"
                                       "LayerSetCharOffsets a ('x') ((0 4));"
                                       "LayerSetImageMap a ('x' 'y') ((0 0 10 6) (10 0 6 10));"
                                       "LayerSetCharOffsets a ('y') ((0 9))"));
    EXPECT_EQ(data.layers.front().defaultHeight, 10);
    // Here the offset decides: 5 + 6 is 11, more than the rectangle's own height of 6.
    ASSERT_TRUE(data.RunDescriptorText("CreateLayer b; LayerSetImage b glyphs.png;"
                                       "LayerSetCharOffsets b ('x') ((0 5));"
                                       "LayerSetImageMap b ('x') ((0 0 10 6))"));
    EXPECT_EQ(data.layers.back().defaultHeight, 11);
}

TEST_F(FontDataTest, CharactersThatAreNotOneCharacterAddressCodeZero)
{
    // 'xy' is two characters and a lone 0xC3 is an unfinished UTF-8 sequence, so both write to
    // code 0 and the later width 4 replaces 3. The complete sequence C3 A9 decodes to 0xE9.
    ASSERT_TRUE(data.RunDescriptorText("CreateLayer a; LayerSetCharWidths a ('xy' '\xC3' '\xC3\xA9') (3 4 5)"));
    const FontLayer& layer = data.layers.front();
    EXPECT_EQ(layer.GetCharData(0).width, 4);
    EXPECT_EQ(layer.GetCharData(0xE9).width, 5);
}

TEST_F(FontDataTest, PartlyFittingListsApplyTheEntriesThatFit)
{
    // 'bb' does not fit, so its pair is skipped and the command fails, yet the pairs before and
    // after it are kept.
    EXPECT_FALSE(data.RunDescriptorText("SetCharMap ('a' 'bb' 'c') ('x' 'y' 'z')"));
    EXPECT_EQ(data.charMap, (std::map<uint32_t, uint32_t>{{'a', 'x'}, {'c', 'z'}}));
    // A byte from 0x80 up is read as a signed byte.
    data.charMap.clear();
    EXPECT_TRUE(data.RunDescriptorText("SetCharMap ('\x80') ('a')"));
    // 0x80 as a signed byte is -128, which widens to 0xFFFFFF80. Map lookups for such characters
    // have to use that code, not 0x80.
    EXPECT_EQ(data.charMap, (std::map<uint32_t, uint32_t>{{0xFFFFFF80u, 'a'}}));
}

TEST_F(FontDataTest, ColoursFromNumbersAndFractions)
{
    struct Case
    {
        const char* text;
        bool ok;
        Color color;
    };
    // A number whose top byte is zero counts as opaque, so 0 is solid black, while 0x80FF0000
    // keeps its alpha of 128. In lists 0.25 gives 63.75 and so 63, and values outside 0 to 1 are
    // clamped. A list needs four channels, and a number must fit 32 bits.
    const Case cases[] = {
        {"0", true, Color{0, 0, 0, 255}},
        {"0xFF8000", true, Color{255, 128, 0, 255}},
        {"0x80FF0000", true, Color{255, 0, 0, 128}},
        {"-1", true, Color{255, 255, 255, 255}},
        {"(1 0.5 0 0)", true, Color{255, 127, 0, 0}},
        {"(2 -1 0.25 1)", true, Color{255, 0, 63, 255}},
        {"(1 1 1)", false, Color{}},
        {"x", false, Color{}},
        {"0x100000000", false, Color{}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ListDataElement list;
        ASSERT_TRUE(data.ParseList(c.text, list, false));
        // The start value differs from each expected colour, so a conversion that reports success
        // without writing would show.
        Color color{1, 2, 3, 4};
        EXPECT_EQ(data.DataToColor(*list.elements.at(0), color), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(color, c.color);
        }
    }
}

TEST(FontDataFiles, DescriptionsReadThroughTheApplicationAndFailToOpenClearly)
{
    TempFolder folder;
    ScopedPakInterface pak;
    ScopedResourceFolder resources(folder.Path());
    {
        std::ofstream out(folder.Join("f.txt"), std::ios::binary);
        // The UTF-8 byte order mark must be dropped, or it would become part of the first
        // command's name. The enclosing block closes the stream, so the text is on disk before it
        // is loaded.
        out << "\xEF\xBB\xBF" << "SetDefaultPointSize 9;";
    }
    TavoAppBase app;
    auto presenter = std::make_unique<RecordingPresenter>();
    // Kept before the move, because the application owns the presenter from then on and the boxes
    // are still to be read.
    RecordingPresenter* boxes = presenter.get();
    app.messagePresenter = std::move(presenter);
    FontData data;
    data.app = &app;
    data.errorPrefix = "P\r\n";
    EXPECT_TRUE(data.LoadDescriptor("f.txt"));
    EXPECT_EQ(data.defaultPointSize, 9);
    EXPECT_FALSE(data.LoadDescriptor("missing.txt"));
    // No command has run yet, so the report has the prefix and the message but no line or command.
    EXPECT_EQ(boxes->Boxes(), std::vector<std::string>{"FATAL ERROR|P\r\nFailed to open file"});

    // Without an application the whole-file read is used and the parser keeps the text.
    FontData alone;
    EXPECT_TRUE(alone.LoadDescriptor("f.txt"));
    EXPECT_EQ(alone.defaultPointSize, 9);
}

TEST(FontDataFiles, StripFontLoadsWithItsWidthsFileFromAnArchive)
{
    TempFolder folder;
    ScopedPakInterface pak;
    ScopedResourceFolder resources(folder.Path());
    // The file gives the space width 5 and the ascent 9, then glyph and width pairs. Line breaks
    // and blanks separate them alike.
    ASSERT_TRUE(WritePak(folder.Join("main.pak"), {{"fonts/strip.txt", "5 9\na 3 b 4\nC 2 \x80 1"}}));
    ASSERT_TRUE(pak.Get().MountPakFile(folder.Join("main.pak")));

    // One block per pair in file order, so the running sum of widths gives x 0, 3, 7 and 9.
    GlyphSheet sheet = MakeGlyphSheet({3, 4, 2, 1}, 12);
    // Declared before the font, because the layer only points at this image and the image has to
    // outlive it.
    MemoryImage image(nullptr);
    image.SetBits(sheet.pixels.data(), sheet.width, sheet.height, true);
    FontData data;
    ASSERT_TRUE(data.LoadLegacy(&image, "fonts/strip.txt"));
    EXPECT_TRUE(data.loaded);
    EXPECT_EQ(data.sourcePath, "fonts/strip.txt");
    ASSERT_EQ(data.layers.size(), 1u);
    const FontLayer& layer = data.layers.front();
    EXPECT_EQ(data.layerNames.at(""), &layer);
    EXPECT_EQ(layer.image.GetImage(), &image);
    EXPECT_FALSE(layer.image.ownsUnshared); // the strip stays its owner's
    EXPECT_EQ(layer.ascent, 9);
    // Taken from the height of the strip, as the widths file does not give one.
    EXPECT_EQ(layer.defaultHeight, 12);
    EXPECT_EQ(layer.GetCharData(' ').width, 5);
    EXPECT_EQ(layer.GetCharData('a').imageRect, (Rect{0, 0, 3, 12}));
    EXPECT_EQ(layer.GetCharData('b').imageRect, (Rect{3, 0, 4, 12}));
    EXPECT_EQ(layer.GetCharData('C').imageRect, (Rect{7, 0, 2, 12}));
    // Bytes from 0x80 up become signed codes here too, the same as in SetCharMap.
    EXPECT_EQ(layer.GetCharData(0xFFFFFF80u).imageRect, (Rect{9, 0, 1, 12}));
    EXPECT_EQ(layer.GetCharData('C').width, 2);
    // A letter drawn in only one case is also reached from the other: 'A' leads to 'a' and 'c' to
    // 'C'. 'D' gets no entry because the strip has neither form.
    EXPECT_EQ(data.charMap.at('A'), uint32_t('a'));
    EXPECT_EQ(data.charMap.at('B'), uint32_t('b'));
    EXPECT_EQ(data.charMap.at('c'), uint32_t('C'));
    EXPECT_EQ(data.charMap.count('D'), 0u);

    // A loaded font does not load again; a missing or short widths file fails.
    EXPECT_FALSE(data.LoadLegacy(&image, "fonts/strip.txt"));
    FontData missing;
    EXPECT_FALSE(missing.LoadLegacy(&image, "fonts/none.txt"));
    // The text ends after the space width, and without an ascent the load fails.
    ASSERT_TRUE(WritePak(folder.Join("short.pak"), {{"fonts/short.txt", "5"}}));
    ASSERT_TRUE(pak.Get().MountPakFile(folder.Join("short.pak")));
    FontData shortFile;
    EXPECT_FALSE(shortFile.LoadLegacy(&image, "fonts/short.txt"));
    EXPECT_FALSE(shortFile.loaded);
}

// Widths files are read as the C library's "%d%d" and then " %1s%d" pairs read them.
TEST(FontDataFiles, StripWidthsFilesReadLikeTheirFormat)
{
    // The expected column and width of a glyph in the strip. The height is that of the image.
    struct Glyph
    {
        uint32_t code;
        int x;
        int width;
    };
    struct Case
    {
        const char* name;
        std::string text;
        bool ok;
        int ascent;
        std::vector<Glyph> glyphs;
    };
    // In "12 3 a" the glyph is '1' with width 2, then '3' finds no number and the list ends. A
    // repeated glyph takes the next free column: after 3 and 4 the second 'a' starts at 7. A
    // missing width only ends the list, but a negative or too large number fails the whole load.
    // The zero byte case passes an explicit length, since the text would otherwise stop at that
    // byte.
    const Case cases[] = {
        {"blanks of every kind and signs", "\t5\n\n9\r\na\t3\vb\f+4", true, 9, {{'a', 0, 3}, {'b', 3, 4}}},
        {"a digit is a glyph", "5 9 12 3 a", true, 9, {{'1', 0, 2}}},
        {"a glyph without a width ends the list", "5 9 a 3 b", true, 9, {{'a', 0, 3}}},
        {"a glyph followed by text ends the list", "5 9 a 3 bx 4", true, 9, {{'a', 0, 3}}},
        {"a zero byte ends the text", std::string("5 9 a 3\0b 4", 12), true, 9, {{'a', 0, 3}}},
        {"a glyph given again is moved", "5 9 a 3 b 4 a 2", true, 9, {{'a', 7, 2}, {'b', 3, 4}}},
        {"a sign alone is no number", "5 9 a + 3", true, 9, {}},
        {"a negative ascent", "5 -2", true, -2, {}},
        {"one number", "5", false, 0, {}},
        {"no numbers", "x 9", false, 0, {}},
        {"a negative width", "5 9 a -1", false, 0, {}},
        {"a width past the int range", "5 9 a 99999999999", false, 0, {}},
        {"an ascent past the int range", "5 99999999999 a 1", false, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ScopedPakInterface pak;
        ScopedResourceFolder resources(folder.Path());
        ASSERT_TRUE(folder.Write("strip.txt", c.text));
        MemoryImage image(nullptr);
        // At least as wide as the glyphs of each case together, so the load results depend on the
        // text alone.
        image.Create(40, 12);
        FontData data;
        ASSERT_EQ(data.LoadLegacy(&image, "strip.txt"), c.ok);
        if (!c.ok)
            continue;
        const FontLayer& layer = data.layers.front();
        EXPECT_EQ(layer.GetCharData(' ').width, 5);
        EXPECT_EQ(layer.ascent, c.ascent);
        size_t records = 1; // the space
        for (const Glyph& glyph : c.glyphs)
        {
            SCOPED_TRACE(char(glyph.code));
            EXPECT_EQ(layer.GetCharData(glyph.code).imageRect, (Rect{glyph.x, 0, glyph.width, 12}));
            EXPECT_EQ(layer.GetCharData(glyph.code).width, glyph.width);
            records += glyph.code == ' ' ? 0 : 1;
        }
        // The capital and small letter of each glyph may be looked at by the case mapping.
        size_t found = 0;
        // Counts records that carry a width, plus the space, so empty ones made by a mere lookup
        // are ignored. A glyph read beyond the expected end of the list would raise the count.
        for (const auto& [code, record] : layer.chars)
            found += record.width != 0 || code == ' ' ? 1 : 0;
        EXPECT_EQ(found, records);
    }
}

} // namespace
