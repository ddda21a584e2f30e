#include <gtest/gtest.h>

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

const ResourceIdEntry* FindId(const std::string& name)
{
    for (const ResourceIdEntry& entry : ProjectResourceIds())
        if (entry.name == name)
            return &entry;
    return nullptr;
}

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

// The heads a zombie drops as a particle, read from the game's table ("{IMP, &IMAGE_ZOMBIEIMPHEAD}").
std::vector<DrawnPicture> DroppedHeads()
{
    static const std::regex kTable(R"re(kHeadImages\[\] = \{([^;]*)\};)re");
    static const std::regex kRow(R"re(\{\w+,\s*&(IMAGE_\w+)\})re");
    const std::string source = GameSource("units/zombie_parts.cpp");
    std::smatch table;
    std::vector<DrawnPicture> heads;
    if (!std::regex_search(source, table, kTable))
        return heads;
    const std::string rows = table[1].str();
    for (auto m = std::sregex_iterator(rows.begin(), rows.end(), kRow); m != std::sregex_iterator(); ++m)
        heads.push_back({(*m)[1].str(), 1.0});
    return heads;
}
} // namespace

// Every shot the board draws (a pea, a lobbed cabbage, a spinning star, the cob) fits a cell at
// its drawn scale whichever way it turns: its diagonal is no longer than a cell is wide. The list's
// default size (96 by 64) made a pea cover a cell and a half.
TEST(SampleBoardPictures, ShotsFitACellWhicheverWayTheyTurn)
{
    const std::vector<DrawnPicture> shots = ShotPictures();
    ASSERT_GE(shots.size(), 10u);
    for (const DrawnPicture& shot : shots)
    {
        SCOPED_TRACE(shot.image);
        const ResourceIdEntry* entry = FindId(shot.image);
        ASSERT_NE(entry, nullptr);
        const double celWidth = entry->width / entry->cols;
        const double celHeight = entry->height / entry->rows;
        EXPECT_LE(std::hypot(celWidth, celHeight) * shot.scale, kCellWidth)
            << celWidth << "x" << celHeight << " at " << shot.scale;
    }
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
    const std::vector<DrawnPicture> heads = DroppedHeads();
    ASSERT_GE(heads.size(), 5u);
    effects.insert(effects.end(), heads.begin(), heads.end());
    for (const DrawnPicture& effect : effects)
    {
        SCOPED_TRACE(effect.image);
        const ResourceIdEntry* entry = FindId(effect.image);
        ASSERT_NE(entry, nullptr);
        EXPECT_LE(entry->width / entry->cols * effect.scale, kCellWidth);
        EXPECT_LE(entry->height / entry->rows * effect.scale, kCellHeight);
    }
}
