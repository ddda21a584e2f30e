#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "effects/definitions/reanim_definitions.h"
#include "framework/imagelib/image_decoders.h"
#include "framework/util/ascii_case.h"
#include "game/data/plant_definitions.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{
constexpr int kWallnutReanim = 5;
constexpr int kGardenSproutReanim = 106;

// The pictures the tracks of an animation name ("<i>IMAGE_...</i>"), in file order.
std::vector<std::string> PicturesOf(const std::string& xml)
{
    std::vector<std::string> pictures;
    for (size_t at = xml.find("<i>"); at != std::string::npos; at = xml.find("<i>", at + 3))
    {
        const size_t end = xml.find("</i>", at);
        if (end == std::string::npos)
            break;
        pictures.push_back(xml.substr(at + 3, end - at - 3));
    }
    return pictures;
}

// The animation's name as its pictures spell it: "reanim/WallNut.reanim" gives "WALLNUT".
std::string StemOf(const std::string& fileName)
{
    const std::string name = fileName.substr(fileName.find('/') + 1);
    return Tavo::AsciiUppered(name.substr(0, name.rfind('.')));
}

// Whether the set holds the picture: an id of the manifest or a file that the animation finds by name.
bool SetHoldsPicture(const std::string& id)
{
    const std::vector<ResourceIdEntry>& ids = ProjectResourceIds();
    if (std::any_of(ids.begin(), ids.end(), [&](const ResourceIdEntry& entry) { return entry.name == id; }))
        return true;
    return FindSampleFile("reanim/" + id.substr(std::string("IMAGE_REANIM_").size()) + ".png") != nullptr;
}
} // namespace

// Every plant and the garden's sprout show pictures named for their own animation, never a
// zombie's, and every picture they name is in the set.
TEST(SampleOwnPictures, PlantsAndTheSproutShowPicturesNamedForThem)
{
    std::set<int> types;
    for (const PlantDefinition& plant : gPlantDefs)
        types.insert(plant.mReanimType);
    types.insert(kGardenSproutReanim);
    for (int type : types)
    {
        const std::string fileName = gReanimFileTable[type].mFileName;
        SCOPED_TRACE(fileName);
        const SampleFile* file = FindSampleFile(fileName);
        ASSERT_NE(file, nullptr);
        const std::vector<std::string> pictures = PicturesOf(file->data);
        ASSERT_FALSE(pictures.empty());
        const std::string stem = StemOf(fileName);
        EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(),
                                [&](const std::string& id) { return id.find(stem) != std::string::npos; }))
            << stem;
        for (const std::string& id : pictures)
        {
            EXPECT_EQ(id.find("ZOMBIE"), std::string::npos) << id;
            EXPECT_TRUE(SetHoldsPicture(id)) << id;
        }
    }
}

// The nuts' and the pumpkin's damage pictures are put on a track by the game once the plant is hurt:
// no track shows one from the start, and the wall-nut shows its body.
TEST(SampleOwnPictures, DamagePicturesWaitForTheirStage)
{
    for (const PlantDefinition& plant : gPlantDefs)
    {
        const std::string fileName = gReanimFileTable[plant.mReanimType].mFileName;
        SCOPED_TRACE(fileName);
        const SampleFile* file = FindSampleFile(fileName);
        ASSERT_NE(file, nullptr);
        for (const std::string& id : PicturesOf(file->data))
        {
            EXPECT_EQ(id.find("CRACKED"), std::string::npos) << id;
            EXPECT_EQ(id.find("DAMAGE"), std::string::npos) << id;
        }
    }
    const SampleFile* wallnut = FindSampleFile(gReanimFileTable[kWallnutReanim].mFileName);
    ASSERT_NE(wallnut, nullptr);
    EXPECT_EQ(PicturesOf(wallnut->data), std::vector<std::string>{"IMAGE_REANIM_WALLNUT_BODY"});
}

// The blank picture draws nothing: every pixel is clear.
TEST(SampleOwnPictures, BlankPictureIsClear)
{
    const std::unique_ptr<ImageLib::Image> blank = DecodeSampleFile("images/image_blank.png");
    ASSERT_NE(blank, nullptr);
    ASSERT_GT(blank->width * blank->height, 0);
    for (int i = 0; i < blank->width * blank->height; ++i)
        ASSERT_EQ(blank->pixels[size_t(i)] >> 24, 0u) << "pixel " << i;
}

namespace
{
// The middle pixel of the first picture an animation's tracks name: its own file or the manifest's.
uint32_t FirstPictureColour(int reanimType)
{
    const SampleFile* file = FindSampleFile(gReanimFileTable[reanimType].mFileName);
    if (file == nullptr)
        return 0;
    const std::vector<std::string> pictures = PicturesOf(file->data);
    if (pictures.empty())
        return 0;
    const std::string& id = pictures.front();
    std::unique_ptr<ImageLib::Image> image =
        DecodeSampleFile("reanim/" + id.substr(std::string("IMAGE_REANIM_").size()) + ".png");
    if (image == nullptr)
        image = DecodeSampleFile("images/" + Tavo::AsciiLowered(id) + ".png");
    if (image == nullptr)
        return 0;
    return image->pixels[size_t(image->height / 2) * size_t(image->width) + size_t(image->width / 2)];
}
} // namespace

// The match-three grid mixes these plants and the upgrades that replace them; a run tells them
// apart by colour within 24 a channel, so every two differ by more than twice that in a channel.
TEST(SampleOwnPictures, MatchThreePlantsDifferClearlyInColour)
{
    constexpr int kGap = 48;
    const int seeds[] = {PEASHOOTER, SNOW_PEA, REPEATER, TALL_NUT, FUME_SHROOM,
                         PUFF_SHROOM, STARFRUIT, MAGNET_SHROOM, WALL_NUT};
    std::vector<std::pair<int, uint32_t>> colours;
    for (int seed : seeds)
    {
        const uint32_t colour = FirstPictureColour(gPlantDefs[size_t(seed)].mReanimType);
        ASSERT_NE(colour >> 24, 0u) << gPlantDefs[size_t(seed)].mPlantName;
        colours.emplace_back(seed, colour);
    }
    for (size_t i = 0; i < colours.size(); ++i)
    {
        for (size_t j = i + 1; j < colours.size(); ++j)
        {
            SCOPED_TRACE(std::string(gPlantDefs[size_t(colours[i].first)].mPlantName) + " and " +
                         gPlantDefs[size_t(colours[j].first)].mPlantName);
            int gap = 0;
            for (int shift : {0, 8, 16})
                gap = std::max(gap, std::abs(int((colours[i].second >> shift) & 0xFF) -
                                             int((colours[j].second >> shift) & 0xFF)));
            EXPECT_GT(gap, kGap);
        }
    }
}
