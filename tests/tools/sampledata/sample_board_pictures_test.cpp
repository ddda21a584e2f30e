#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{
// A lawn cell; the pool's and the roof's rows are lower.
constexpr double kCellWidth = 80.0;
constexpr double kCellHeight = 85.0;

std::string GameSource(const std::string& path)
{
    for (const auto& [name, source] : GameSources())
        if (name == path)
            return source;
    return "";
}

// A picture the board draws and the largest scale it draws it at.
struct DrawnPicture
{
    std::string image;
    double scale;
};

// The shots' pictures and scales, read from the projectile draw's own table, so that no shot is
// missed ("{&IMAGE_PROJECTILEPEA, 1.0f}").
std::vector<DrawnPicture> ShotPictures()
{
    static const std::regex kLook(R"re(\{&(IMAGE_\w+),\s*([0-9.]+)f\})re");
    const std::string source = GameSource("board/projectile_draw.cpp");
    std::vector<DrawnPicture> shots;
    for (auto m = std::sregex_iterator(source.begin(), source.end(), kLook); m != std::sregex_iterator(); ++m)
        shots.push_back({(*m)[1].str(), std::stod((*m)[2].str())});
    return shots;
}

// The pictures a zombie's parts take as particles, read from the game's table of that name
// ("{IMP, &IMAGE_ZOMBIEIMPHEAD}"), each at the scale given.
std::vector<DrawnPicture> DroppedParts(const std::string& tableName, double scale)
{
    const std::regex table(tableName + R"re(\[\] = \{([^;]*)\};)re");
    static const std::regex kRow(R"re(\{\w+,\s*&(IMAGE_\w+)\})re");
    const std::string source = GameSource("units/zombie_parts.cpp");
    std::smatch found;
    std::vector<DrawnPicture> parts;
    if (!std::regex_search(source, found, table))
        return parts;
    const std::string rows = found[1].str();
    for (auto m = std::sregex_iterator(rows.begin(), rows.end(), kRow); m != std::sregex_iterator(); ++m)
        parts.push_back({(*m)[1].str(), scale});
    return parts;
}

// Each picture, turned any way at its scale, stays within a cell: its diagonal is no longer than
// a cell is wide.
void ExpectTurnsWithinACell(const std::vector<DrawnPicture>& pictures)
{
    for (const DrawnPicture& picture : pictures)
    {
        SCOPED_TRACE(picture.image);
        const ResourceIdEntry* entry = FindSampleId(picture.image);
        ASSERT_NE(entry, nullptr);
        const double celWidth = entry->width / entry->cols;
        const double celHeight = entry->height / entry->rows;
        EXPECT_LE(std::hypot(celWidth, celHeight) * picture.scale, kCellWidth)
            << celWidth << "x" << celHeight << " at " << picture.scale;
    }
}

// The largest scale a particle file gives its particles ("<ParticleScale>[0.4 0.6]</ParticleScale>"
// or one number); 1 where it gives none, 0 where the file is missing.
double LargestParticleScale(const std::string& fileName)
{
    static const std::regex kScale(R"re(<ParticleScale>\s*\[?\s*([0-9.]+)(?:\s+([0-9.]+))?)re");
    const SampleFile* file = FindSampleFile(fileName);
    if (file == nullptr)
        return 0.0;
    std::smatch found;
    if (!std::regex_search(file->data, found, kScale))
        return 1.0;
    const double first = std::stod(found[1].str());
    return found[2].matched ? std::max(first, std::stod(found[2].str())) : first;
}
} // namespace

// Every shot the board draws (a pea, a lobbed cabbage, a spinning star, the cob) fits a cell at
// its drawn scale whichever way it turns: its diagonal is no longer than a cell is wide. The list's
// default size (96 by 64) made a pea cover a cell and a half.
TEST(SampleBoardPictures, ShotsFitACellWhicheverWayTheyTurn)
{
    const std::vector<DrawnPicture> shots = ShotPictures();
    ASSERT_GE(shots.size(), 10u);
    ExpectTurnsWithinACell(shots);
}

// The board's small effects stand within a cell at the largest scale the game draws them: the ice
// under a frozen zombie (a gargantuar's at 1.6), the butter on a zombie's head (a gargantuar's at
// 1.2), the hammer's pow and a broken vase's chunks (particles shown at their own size), and every
// head a zombie drops.
TEST(SampleBoardPictures, SmallEffectsFitACell)
{
    std::vector<DrawnPicture> effects = {
        {"IMAGE_ICETRAP", 1.6},    {"IMAGE_ICETRAP2", 1.6},    {"IMAGE_REANIM_CORNPULT_BUTTER_SPLAT", 1.2},
        {"IMAGE_STAR_SPLATS", 1.0}, {"IMAGE_VASE_CHUNKS", 1.0},
    };
    const std::vector<DrawnPicture> heads = DroppedParts("kHeadImages", 1.0);
    ASSERT_GE(heads.size(), 5u);
    effects.insert(effects.end(), heads.begin(), heads.end());
    for (const DrawnPicture& effect : effects)
    {
        SCOPED_TRACE(effect.image);
        const ResourceIdEntry* entry = FindSampleId(effect.image);
        ASSERT_NE(entry, nullptr);
        EXPECT_LE(entry->width / entry->cols * effect.scale, kCellWidth);
        EXPECT_LE(entry->height / entry->rows * effect.scale, kCellHeight);
    }
}

// A dropped arm spins as it falls and shows the zombie's own arm (the outer arm of the pole vaulter,
// the dolphin rider, the balloon, pogo and ladder zombies, a dancer's hand, ...): at the arm
// particle's largest scale, its diagonal is no longer than a cell is wide, for the plain drop and
// the mower's. At full size the outer arm (96 by 64) turned over a cell and a half.
TEST(SampleBoardPictures, DroppedArmsTurnWithinACell)
{
    for (const char* particle : {"particles/ZombieArm.xml", "particles/MoweredZombieArm.xml"})
    {
        SCOPED_TRACE(particle);
        const double scale = LargestParticleScale(particle);
        ASSERT_GT(scale, 0.0) << "the set has no " << particle;
        const std::vector<DrawnPicture> arms = DroppedParts("kArmImages", scale);
        ASSERT_GE(arms.size(), 10u);
        ExpectTurnsWithinACell(arms);
    }
}

// The dancing zombie's spotlights, drawn four times as large in the light's colour, are light on
// the lawn: white, translucent everywhere, clear at the picture's corners and fading softly (no
// step of more than 16 in alpha between neighbours), never an opaque block over the lawn.
TEST(SampleBoardPictures, TheDancersSpotlightsAreSoftTranslucentLight)
{
    for (const char* id : {"IMAGE_SPOTLIGHT", "IMAGE_SPOTLIGHT2"})
    {
        SCOPED_TRACE(id);
        const ResourceIdEntry* entry = FindSampleId(id);
        ASSERT_NE(entry, nullptr);
        std::string error;
        const std::unique_ptr<ImageLib::Image> picture = DecodeSamplePicture(*entry, error);
        ASSERT_NE(picture, nullptr) << error;
        const auto alphaAt = [&](int x, int y) { return int(PixelAt(*picture, x, y) >> 24); };
        int peak = 0;
        int dark = 0;
        int steps = 0;
        for (int y = 0; y < picture->height; ++y)
        {
            for (int x = 0; x < picture->width; ++x)
            {
                const uint32_t pixel = PixelAt(*picture, x, y);
                peak = std::max(peak, alphaAt(x, y));
                if (alphaAt(x, y) > 0 && std::min({(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF}) < 0xE0)
                    ++dark;
                if (x > 0 && std::abs(alphaAt(x, y) - alphaAt(x - 1, y)) > 16)
                    ++steps;
                if (y > 0 && std::abs(alphaAt(x, y) - alphaAt(x, y - 1)) > 16)
                    ++steps;
            }
        }
        EXPECT_GE(peak, 32) << "the light shows";
        EXPECT_LE(peak, 160) << "the lawn shows through the light";
        EXPECT_EQ(dark, 0) << "pixels of the light that are not light";
        EXPECT_EQ(steps, 0) << "hard edges in the light";
        const int right = picture->width - 1;
        const int bottom = picture->height - 1;
        EXPECT_EQ(alphaAt(0, 0) + alphaAt(right, 0) + alphaAt(0, bottom) + alphaAt(right, bottom), 0);
    }
}
