#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>

#include "framework/files/xml_parser.h"
#include "framework/imagelib/image_decoders.h"
#include "tests/tools/sampledata/sample_fixture.h"
#include "tools/sampledata/definition_xml.h"
#include "tools/sampledata/sample_text_backdrops.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{

struct ManifestRecord
{
    std::string element;
    std::string group;
    std::map<std::string, std::string> attributes;
};

// Reads the manifest with the program's XML reader: every record by id, and the groups in order.
bool ReadManifest(std::map<std::string, ManifestRecord>& records, std::vector<std::string>& groups)
{
    const SampleFile* manifest = FindSampleFile(kManifestPath);
    if (manifest == nullptr)
        return false;
    Tavo::XMLParser reader;
    reader.SetSourceText(manifest->data);
    Tavo::XMLElement item;
    std::string group;
    bool sawRoot = false;
    while (reader.NextElement(&item))
    {
        if (item.type != Tavo::XML_ELEMENT_START)
            continue;
        if (item.value == "ResourceManifest")
            sawRoot = true;
        else if (item.value == "Resources")
            groups.push_back(group = item.attributes["id"]);
        else
        {
            const std::string id = item.attributes["id"];
            EXPECT_EQ(records.count(id), 0u) << id << " appears twice";
            records[id] = ManifestRecord{item.value, group, item.attributes};
        }
    }
    EXPECT_FALSE(reader.HasFailed()) << reader.GetErrorText();
    return sawRoot && !reader.HasFailed();
}

const char* ElementOf(ResourceKind kind)
{
    return kind == ResourceKind::kImage ? "Image" : kind == ResourceKind::kSound ? "Sound" : "Font";
}

// The project's resource ids by name. A test reads them with at(): a name missing from the list
// fails that test instead of reading a zero-sized default entry.
const std::map<std::string, ResourceIdEntry>& ResourceIdsByName()
{
    static const std::map<std::string, ResourceIdEntry> byName = [] {
        std::map<std::string, ResourceIdEntry> entries;
        for (const ResourceIdEntry& entry : ProjectResourceIds())
            entries[entry.name] = entry;
        return entries;
    }();
    return byName;
}

TEST(SampleManifest, ListsEveryIdInItsGroup)
{
    std::map<std::string, ManifestRecord> records;
    std::vector<std::string> groups;
    ASSERT_TRUE(ReadManifest(records, groups));
    EXPECT_EQ(records.size(), 879u);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.front(), "Init");
    EXPECT_EQ(groups.back(), "DelayLoad_Morbex");
    for (const ResourceIdEntry& entry : ProjectResourceIds())
    {
        SCOPED_TRACE(entry.name);
        auto found = records.find(entry.name);
        ASSERT_NE(found, records.end());
        EXPECT_EQ(found->second.element, ElementOf(entry.kind));
        EXPECT_EQ(found->second.group, entry.group);
        EXPECT_EQ(found->second.attributes["path"], ManifestPath(entry));
        const std::string rows = entry.rows > 1 ? std::to_string(entry.rows) : "";
        const std::string cols = entry.cols > 1 ? std::to_string(entry.cols) : "";
        EXPECT_EQ(found->second.attributes["rows"], rows);
        EXPECT_EQ(found->second.attributes["cols"], cols);
    }
}

// Sizes the program relies on: the caustic table is read from all 65,536 pixels, the achievement
// icons are 70 × 70 cels seven to a row, and the trophy has a plain and a golden cel.
TEST(SampleImages, DecodeAtTheirListedSizes)
{
    for (const ResourceIdEntry& entry : ProjectResourceIds())
    {
        if (entry.kind != ResourceKind::kImage)
            continue;
        SCOPED_TRACE(entry.name);
        const std::string stem = ManifestPath(entry);
        const SampleFile* file = FindSampleFile(stem + ".png");
        if (file == nullptr)
            file = FindSampleFile(stem + ".jpg");
        ASSERT_NE(file, nullptr);
        std::unique_ptr<ImageLib::Image> image = DecodeSampleFile(*file);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, entry.width);
        EXPECT_EQ(image->height, entry.height);
        if (const SampleFile* alpha = FindSampleFile("images/_" + FileStem(entry) + ".png"))
        {
            std::unique_ptr<ImageLib::Image> companion = DecodeSampleFile(*alpha);
            ASSERT_NE(companion, nullptr);
            EXPECT_EQ(companion->width, entry.width);
            EXPECT_EQ(companion->height, entry.height);
        }
    }
    const auto entryOf = [](const std::string& name) {
        for (const ResourceIdEntry& entry : ProjectResourceIds())
            if (entry.name == name)
                return entry;
        return ResourceIdEntry{};
    };
    const ResourceIdEntry caustic = entryOf("IMAGE_POOL_CAUSTIC_EFFECT");
    EXPECT_EQ(caustic.width * caustic.height, 65536);
    // The grid items' sheets: five looks of stone and mound in four rows, a fresh and an old crater,
    // three vase looks of back and front.
    for (const char* sheet : {"IMAGE_TOMBSTONES", "IMAGE_TOMBSTONE_MOUNDS"})
    {
        EXPECT_EQ(entryOf(sheet).cols, 5) << sheet;
        EXPECT_EQ(entryOf(sheet).rows, 4) << sheet;
    }
    for (const char* crater : {"IMAGE_CRATER", "IMAGE_CRATER_FADING", "IMAGE_CRATER_ROOF_CENTER",
                               "IMAGE_CRATER_ROOF_LEFT", "IMAGE_CRATER_WATER_DAY", "IMAGE_CRATER_WATER_NIGHT"})
        EXPECT_EQ(entryOf(crater).cols, 2) << crater;
    EXPECT_EQ(entryOf("IMAGE_SCARY_POT").cols, 3);
    EXPECT_EQ(entryOf("IMAGE_SCARY_POT").rows, 2);
    const ResourceIdEntry icons = entryOf("IMAGE_ACHEESEMENTS_ICONS");
    EXPECT_EQ(icons.cols, 7);
    EXPECT_EQ(icons.width / icons.cols, 70);
    EXPECT_EQ(icons.height / icons.rows, 70);
    EXPECT_EQ(entryOf("IMAGE_SUNFLOWER_TROPHY").rows * entryOf("IMAGE_SUNFLOWER_TROPHY").cols, 2);
    // The title fills the screen; the load bar's grass is drawn clipped from x 240 over the dirt.
    EXPECT_EQ(entryOf("IMAGE_TITLESCREEN").width, 800);
    EXPECT_EQ(entryOf("IMAGE_TITLESCREEN").height, 600);
    EXPECT_EQ(entryOf("IMAGE_LOADBAR_DIRT").width, 320);
    EXPECT_GE(entryOf("IMAGE_LOADBAR_GRASS").width, 314);
}

// The main menu hit-tests its tombstones with polygons that reach these sizes and draws level
// numbers as cels of one row of ten digits; the achievements page stacks pictures as wide as the screen.
TEST(SampleImages, MenuPicturesHoldWhatTheMenuReads)
{
    struct Size
    {
        const char* name;
        int width;
        int height;
    };
    const Size tombstones[] = {
        {"IMAGE_REANIM_SELECTORSCREEN_ADVENTURE_BUTTON", 329, 125},
        {"IMAGE_REANIM_SELECTORSCREEN_STARTADVENTURE_BUTTON", 329, 125},
        {"IMAGE_REANIM_SELECTORSCREEN_SURVIVAL_BUTTON", 313, 130},
        {"IMAGE_REANIM_SELECTORSCREEN_CHALLENGES_BUTTON", 282, 121},
        {"IMAGE_REANIM_SELECTORSCREEN_ZOZIRUVORIR_BUTTON", 268, 124},
    };
    const std::map<std::string, ResourceIdEntry>& byName = ResourceIdsByName();
    for (const Size& size : tombstones)
    {
        SCOPED_TRACE(size.name);
        std::string highlight = size.name;
        highlight.replace(highlight.rfind("_BUTTON"), 7, "_HIGHLIGHT");
        for (const std::string& name : {std::string(size.name), highlight})
        {
            ASSERT_EQ(byName.count(name), 1u) << name;
            EXPECT_GE(byName.at(name).width, size.width) << name;
            EXPECT_GE(byName.at(name).height, size.height) << name;
        }
    }
    const ResourceIdEntry& digits = byName.at("IMAGE_SELECTORSCREEN_LEVELNUMBERS");
    EXPECT_EQ(digits.rows, 1);
    EXPECT_EQ(digits.cols, 10);
    for (const char* page : {"IMAGE_SELECTORSCREEN_ACHIEVEMENTS_BG", "IMAGE_ACHEESEMENTS_HOLE_TILE", "IMAGE_ACHEESEMENTS_CHINA",
                             "IMAGE_ACHEESEMENTS_QUILLET", "IMAGE_ACHEESEMENTS_CRYSTARA", "IMAGE_ACHEESEMENTS_FRONDLE",
                             "IMAGE_ACHEESEMENTS_TUMBLET", "IMAGE_ACHEESEMENTS_PIPE", "IMAGE_ACHEESEMENTS_KESTU"})
        EXPECT_EQ(byName.at(page).width, 800) << page;
    EXPECT_EQ(byName.at("IMAGE_ACHEESEMENTS_HOLE_TILE").height,
              byName.at("IMAGE_SELECTORSCREEN_ACHIEVEMENTS_BG").height);
}

// The dialog frame is laid out as a grid of pieces: every row of pieces shares a height, every
// column a width; the stone button's three pieces share a height, and its pressed pieces match them.
TEST(SampleImages, DialogAndButtonPiecesTile)
{
    const std::map<std::string, ResourceIdEntry>& byName = ResourceIdsByName();
    const std::string rows[] = {"TOP", "CENTER", "BOTTOM", "BIGBOTTOM"};
    const std::string columns[] = {"LEFT", "MIDDLE", "RIGHT"};
    for (const std::string& row : rows)
    {
        for (const std::string& column : columns)
        {
            const std::string name = "IMAGE_DIALOG_" + row + column;
            SCOPED_TRACE(name);
            ASSERT_EQ(byName.count(name), 1u);
            EXPECT_EQ(byName.at(name).height, byName.at("IMAGE_DIALOG_" + row + "LEFT").height);
            EXPECT_EQ(byName.at(name).width, byName.at("IMAGE_DIALOG_TOP" + column).width);
        }
    }
    for (const std::string& column : columns)
    {
        const std::string name = "IMAGE_BUTTON_" + column;
        const std::string pressed = "IMAGE_BUTTON_DOWN_" + column;
        SCOPED_TRACE(name);
        ASSERT_EQ(byName.count(name) + byName.count(pressed), 2u);
        EXPECT_EQ(byName.at(name).height, byName.at("IMAGE_BUTTON_LEFT").height);
        EXPECT_EQ(byName.at(pressed).width, byName.at(name).width);
        EXPECT_EQ(byName.at(pressed).height, byName.at(name).height);
    }
    EXPECT_EQ(byName.count("IMAGE_DIALOG_HEADER"), 1u);
}

// The achievements page draws at fixed places on the 800 x 600 screen and hit-tests rectangles made
// from its pictures' sizes: each of the twenty awards has a cel in the icon sheet, the back
// button's highlight marks the back button's rectangle (120, 35, 130, 80) from (128, 55), and the
// rock and its button faces, drawn at (700, 450), stay on the screen and give the button's hit
// rectangle (710, 470, rock width - 25, rock height - 50) a size.
TEST(SampleImages, AchievementsPagePicturesHoldWhatThePageReads)
{
    const std::map<std::string, ResourceIdEntry>& byName = ResourceIdsByName();
    const ResourceIdEntry& icons = byName.at("IMAGE_ACHEESEMENTS_ICONS");
    EXPECT_GE(icons.rows * icons.cols, 20);
    EXPECT_EQ(icons.height / icons.rows, 70);

    const ResourceIdEntry& back = byName.at("IMAGE_ACHEESEMENTS_BACK_HIGHLIGHT");
    EXPECT_LE(128 + back.width, 120 + 130);
    EXPECT_LE(55 + back.height, 35 + 80);
    EXPECT_GE(back.width, 130 / 2);

    const ResourceIdEntry& rock = byName.at("IMAGE_ACHEESEMENTS_MORE_ROCK");
    EXPECT_GT(rock.width - 25, 40);
    EXPECT_GT(rock.height - 50, 40);
    for (const char* face : {"IMAGE_ACHEESEMENTS_MORE_ROCK", "IMAGE_ACHEESEMENTS_MORE_BUTTON",
                             "IMAGE_ACHEESEMENTS_MORE_BUTTON_HIGHLIGHT", "IMAGE_ACHEESEMENTS_TOP_BUTTON",
                             "IMAGE_ACHEESEMENTS_TOP_BUTTON_HIGHLIGHT"})
    {
        SCOPED_TRACE(face);
        ASSERT_EQ(byName.count(face), 1u);
        EXPECT_LE(700 + byName.at(face).width, 800);
        EXPECT_LE(450 + byName.at(face).height, 600);
        // The face covers the hit rectangle, so the player sees where to click.
        EXPECT_GE(700 + byName.at(face).width, 710 + rock.width - 25);
        EXPECT_GE(450 + byName.at(face).height, 470 + rock.height - 50);
    }
}

// The name field's box is drawn as nine pieces cut from thirds of the picture around a field 28
// high, so 36 pixels with its margins: the two corner rows must fit into that height.
TEST(SampleImages, EditBoxCutsIntoNinePiecesThatFitTheNameField)
{
    const std::map<std::string, ResourceIdEntry>& byName = ResourceIdsByName();
    ASSERT_EQ(byName.count("IMAGE_EDITBOX"), 1u) << "no IMAGE_EDITBOX";
    const ResourceIdEntry& entry = byName.at("IMAGE_EDITBOX");
    EXPECT_EQ(entry.rows * entry.cols, 1);
    EXPECT_LE(2 * (entry.height / 3), 28 + 8);
    EXPECT_GE(entry.width, 3);
    EXPECT_GE(entry.height, 3);
}

// Screenshots find a crater by its earth: each cel shows it in its middle on clear ground, in a
// colour whose least channel lies far below a third of its greatest, where the placeholders' fills
// (and so their frames, their letters blended in and any mix of them) keep theirs above it.
TEST(SampleImages, CraterCelsShowEarthNoPlaceholderShows)
{
    const auto channel = [](uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFF); };
    const int least = std::min({channel(kCraterHoleColour, 0), channel(kCraterHoleColour, 8), channel(kCraterHoleColour, 16)});
    const int greatest = std::max({channel(kCraterHoleColour, 0), channel(kCraterHoleColour, 8), channel(kCraterHoleColour, 16)});
    // A screenshot's tolerance of 24 each way stays clear of a third.
    EXPECT_LT(3 * (least + 24), greatest - 24);
    const auto entry = std::find_if(ProjectResourceIds().begin(), ProjectResourceIds().end(),
                                    [](const ResourceIdEntry& e) { return e.name == kCraterImageId; });
    ASSERT_NE(entry, ProjectResourceIds().end());
    const SampleFile* file = FindSampleFile(ManifestPath(*entry) + ".png");
    ASSERT_NE(file, nullptr);
    std::unique_ptr<ImageLib::Image> image = DecodeSampleFile(*file);
    ASSERT_NE(image, nullptr);
    const int celWidth = entry->width / entry->cols;
    const int celHeight = entry->height / entry->rows;
    for (int cel = 0; cel < entry->rows * entry->cols; ++cel)
    {
        SCOPED_TRACE(cel);
        const int left = cel % entry->cols * celWidth;
        const int top = cel / entry->cols * celHeight;
        const auto at = [&](int x, int y) { return image->pixels[size_t(y) * size_t(image->width) + size_t(x)]; };
        EXPECT_EQ(at(left + celWidth / 2, top + celHeight / 2), kCraterHoleColour);
        EXPECT_EQ(at(left, top) >> 24, 0u) << "the cel's corner is clear";
    }
}

TEST(SampleImages, NeighbouringIdsHaveDistinctColours)
{
    uint32_t previous = 0;
    for (const ResourceIdEntry& entry : ProjectResourceIds())
    {
        if (entry.kind != ResourceKind::kImage || entry.width >= 800)
            continue;
        const SampleFile* file = FindSampleFile(ManifestPath(entry) + ".png");
        // Pictures drawn for their screen (the award's notes and trophies, the rain's see-through
        // streaks, the garden's need bubble and icons, the clear blank, the check boxes' clear
        // rim, the dialogs' and stone buttons' pieces that tile into one face, the faces clear
        // outside their buttons) are no placeholders.
        if (file == nullptr || file->data != PlaceholderPng(entry) || entry.name == "IMAGE_RAIN" ||
            entry.name == kBlankImageId || IsGardenNeedPicture(entry.name) || IsOptionsCheckBox(entry.name) ||
            IsShiftedFace(entry.name) || DrawTextBackdrop(entry))
            continue;
        std::unique_ptr<ImageLib::Image> image = DecodeSampleFile(*file);
        ASSERT_NE(image, nullptr) << entry.name;
        // The middle of the right edge's inside: flat fill, no border and no text.
        const uint32_t fill = image->pixels[size_t(entry.height / 2) * size_t(entry.width) + size_t(entry.width - 3)];
        EXPECT_NE(fill, previous) << entry.name;
        EXPECT_EQ(fill >> 24, 0xFFu) << entry.name;
        previous = fill;
    }
}

} // namespace
