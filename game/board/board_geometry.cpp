/*
 * Converts between board cells and pixels in both directions, and works out which cell a seed
 * would be planted in. Each conversion first asks GardenSpots for a table: a zen garden picture
 * has hand-placed spots that are searched one by one, while other boards use arithmetic on column
 * width and row height, with a slope on the roof. The planting methods shift the pointer's y by
 * seed type and then go through the same PixelToGrid methods. A result of -1 means that no cell or
 * spot matches.
 */
#include <algorithm>
#include <array>

#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/level_rules.h"

namespace
{
// A plant spot of the zen garden's pictures: its corner, and the cell it stands for.
struct GardenSpot
{
    int32_t mX;
    int32_t mY;
    int32_t mColumn;
    int32_t mRow;
};

// Each spot's clickable box has this one size, measured right and down from its corner.
constexpr int32_t kSpotWidth = 80;
constexpr int32_t kSpotHeight = 85;

// clang-format off
constexpr std::array<GardenSpot, 8> kMushroomGardenSpots{{
    {110, 441, 0, 0}, {237, 360, 1, 0}, {298, 458, 2, 0}, {355, 296, 3, 0},
    {387, 203, 4, 0}, {460, 385, 5, 0}, {486, 478, 6, 0}, {552, 283, 7, 0},
}};
// All eight spots count as row 0 however they are scattered: column 2 lies at y 270 and column 6
// at y 458. The column is just the spot's number here.
constexpr std::array<GardenSpot, 8> kAquariumSpots{{
    {113, 185, 0, 0}, {306, 120, 1, 0}, {356, 270, 2, 0}, {622, 120, 3, 0},
    {669, 270, 4, 0}, {122, 355, 5, 0}, {365, 458, 6, 0}, {504, 417, 7, 0},
}};
constexpr std::array<GardenSpot, 32> kGreenhouseSpots{{
    {73, 73, 0, 0},   {155, 71, 1, 0},  {239, 68, 2, 0},  {321, 73, 3, 0},
    {406, 71, 4, 0},  {484, 67, 5, 0},  {566, 70, 6, 0},  {648, 72, 7, 0},
    {67, 168, 0, 1},  {150, 165, 1, 1}, {232, 170, 2, 1}, {314, 175, 3, 1},
    {416, 173, 4, 1}, {497, 170, 5, 1}, {578, 164, 6, 1}, {660, 168, 7, 1},
    {41, 268, 0, 2},  {130, 266, 1, 2}, {219, 260, 2, 2}, {310, 266, 3, 2},
    {416, 267, 4, 2}, {504, 261, 5, 2}, {594, 265, 6, 2}, {684, 269, 7, 2},
    {37, 371, 0, 3},  {124, 369, 1, 3}, {211, 368, 2, 3}, {302, 369, 3, 3},
    {425, 375, 4, 3}, {512, 368, 5, 3}, {602, 365, 6, 3}, {691, 368, 7, 3},
}};
// clang-format on

struct SpotTable
{
    // Points into one of the constant arrays above, so a table can be returned by value and copied
    // freely.
    const GardenSpot* mSpots;
    size_t mCount;
};

// The garden's spot table while the zen garden shows one of its pictures; none otherwise.
std::optional<SpotTable> GardenSpots(GameMode mode, BackgroundType background)
{
    if (mode != GAMEMODE_ZEN_GARDEN)
        return std::nullopt;
    switch (background)
    {
    case BACKGROUND_MUSHROOM_GARDEN:
        return SpotTable{kMushroomGardenSpots.data(), kMushroomGardenSpots.size()};
    case BACKGROUND_GREENHOUSE:
        return SpotTable{kGreenhouseSpots.data(), kGreenhouseSpots.size()};
    case BACKGROUND_AQUARIUM:
        return SpotTable{kAquariumSpots.data(), kAquariumSpots.size()};
    // Another background in zen garden mode falls back to the lawn arithmetic, as other modes do.
    default:
        return std::nullopt;
    }
}

const GardenSpot* SpotOfCell(const SpotTable& table, int32_t col, int32_t row)
{
    for (size_t i = 0; i < table.mCount; ++i)
    {
        if (table.mSpots[i].mColumn == col && table.mSpots[i].mRow == row)
            return &table.mSpots[i];
    }
    return nullptr;
}

const GardenSpot* SpotAtPoint(const SpotTable& table, int32_t x, int32_t y)
{
    for (size_t i = 0; i < table.mCount; ++i)
    {
        const GardenSpot& spot = table.mSpots[i];
        // Both edges are inclusive and the first match wins. In the greenhouse, x 485 and y 100
        // lie in the box starting at 406 and in the one starting at 484, so the earlier entry
        // gives column 4.
        if (x >= spot.mX && x <= spot.mX + kSpotWidth && y >= spot.mY && y <= spot.mY + kSpotHeight)
            return &spot;
    }
    return nullptr;
}

bool IsRoof(BackgroundType background)
{
    return background == BACKGROUND_ROOF || background == BACKGROUND_NIGHT_ROOF;
}

bool HasSixRows(BackgroundType background)
{
    return background == BACKGROUND_POOL || background == BACKGROUND_FOG;
}

constexpr int32_t kGridLeft = 40;
constexpr int32_t kColumnWidth = 80;
constexpr int32_t kGridTop = 80;
constexpr int32_t kRoofTop = 70;
constexpr int32_t kHighGroundRise = 30;
} // namespace

int32_t Board::GridToPixelX(int32_t col, int32_t row) const
{
    if (const std::optional<SpotTable> spots = GardenSpots(Mode(), mBackground))
    {
        const GardenSpot* spot = SpotOfCell(*spots, col, row);
        return spot != nullptr ? spot->mX : -1;
    }
    return kGridLeft + kColumnWidth * col;
}

int32_t Board::GridToPixelY(int32_t col, int32_t row) const
{
    if (const std::optional<SpotTable> spots = GardenSpots(Mode(), mBackground))
    {
        const GardenSpot* spot = SpotOfCell(*spots, col, row);
        return spot != nullptr ? spot->mY : -1;
    }
    int32_t y;
    if (IsRoof(mBackground))
    {
        // The roof drops 20 pixels per column until column 5, where it turns flat. In row 0,
        // column 0 is at 70 + 100 = 170, column 4 at 90 and column 5 at 70.
        const int32_t slope = col < 5 ? 100 - 20 * col : 0;
        y = kRoofTop + 85 * row + slope;
    }
    else if (HasSixRows(mBackground))
        y = kGridTop + 85 * row;
    else
        y = kGridTop + 100 * row;
    // The bounds are tested before mGridSquares is read, so a cell off the board still gets a
    // position without indexing outside the array.
    if (col >= 0 && col < kMaxGridSizeX && row >= 0 && row < kMaxGridSizeY &&
        mGridSquares[col][row] == GRIDSQUARE_HIGH_GROUND)
        y -= kHighGroundRise;
    return y;
}

int32_t Board::PixelToGridX(int32_t x, int32_t y) const
{
    if (const std::optional<SpotTable> spots = GardenSpots(Mode(), mBackground))
    {
        const GardenSpot* spot = SpotAtPoint(*spots, x, y);
        return spot != nullptr ? spot->mColumn : -1;
    }
    // Integer division rounds toward zero, so without this test x 10 would give -30 / 80 = 0 and
    // count as the first column. Beyond the right edge, the result sticks to the last column
    // instead.
    if (x < kGridLeft)
        return -1;
    return std::min((x - kGridLeft) / kColumnWidth, kMaxGridSizeX - 1);
}

int32_t Board::PixelToGridY(int32_t x, int32_t y) const
{
    if (const std::optional<SpotTable> spots = GardenSpots(Mode(), mBackground))
    {
        const GardenSpot* spot = SpotAtPoint(*spots, x, y);
        return spot != nullptr ? spot->mRow : -1;
    }
    // The column is needed for the roof's slope, and it also rejects points left of the lawn.
    const int32_t col = PixelToGridX(x, y);
    if (col == -1 || y < kGridTop)
        return -1;
    if (IsRoof(mBackground))
    {
        int32_t adjusted = y;
        // Levels out the slope before dividing. At column 2 and y 300 this gives 300 + 40 - 80 =
        // 260, and (260 - 80) / 85 is row 2, the row that GridToPixelY places at 300.
        if (col < 5)
            adjusted += 20 * col - 80;
        return std::clamp((adjusted - kGridTop) / 85, 0, 4);
    }
    if (HasSixRows(mBackground))
        return std::clamp((y - kGridTop) / 85, 0, 5);
    return std::clamp((y - kGridTop) / 100, 0, 4);
}

namespace
{
int32_t PlantingAdjustedY(int32_t y, int32_t seedType, GameMode mode, BackgroundType background)
{
    if (seedType == COFFEE_BEAN || seedType == GRAVE_BUSTER)
        y += 15;
    else if (seedType == SPIKEWEED || seedType == SPIKEROCK)
        y -= 15;
    // Adds to the seed's own shift: a coffee bean in the greenhouse ends up 15 - 25 = 10 pixels
    // higher.
    if (mode == GAMEMODE_ZEN_GARDEN && background == BACKGROUND_GREENHOUSE)
        y -= 25;
    return y;
}
} // namespace

int32_t Board::PlantingPixelToGridX(int32_t x, int32_t y, int32_t seedType) const
{
    return PixelToGridX(x, PlantingAdjustedY(y, seedType, Mode(), mBackground));
}

int32_t Board::PlantingPixelToGridY(int32_t x, int32_t y, int32_t seedType) const
{
    const int32_t adjusted = PlantingAdjustedY(y, seedType, Mode(), mBackground);
    const int32_t row = PixelToGridY(x, adjusted);
    if (seedType != COFFEE_BEAN)
        return row;
    // A coffee bean wakes a sleeping mushroom, so the pointer snaps to one in a nearby row.
    const int32_t col = PixelToGridX(x, adjusted);
    const auto sleepsAt = [this, col](int32_t r) {
        const Plant* main = GetTopPlantAt(col, r, TOPPLANT_ONLY_NORMAL_POSITION);
        return main != nullptr && main->mAsleep;
    };
    if (sleepsAt(row))
        return row;
    // The row below is tried before the one above, so it wins if both have a sleeper. With
    // 100-pixel rows, an adjusted y of 250 is row 1, and 280 reaches row 2.
    const int32_t below = PixelToGridY(x, adjusted + 30);
    if (below != row && sleepsAt(below))
        return below;
    const int32_t above = PixelToGridY(x, adjusted - 50);
    if (above != row && sleepsAt(above))
        return above;
    return row;
}

float Board::RowYAtPixelX(float x, int32_t row) const
{
    if (IsRoof(mBackground))
    {
        // The same slope as in GridToPixelY but continuous: 20 pixels per 80-pixel column is 0.25,
        // and 440 is the left edge of column 5. Column 8 supplies the base height because it lies
        // on the flat part.
        const float slope = x < 440.0f ? (440.0f - x) * 0.25f : 0.0f;
        return float(GridToPixelY(8, row)) + slope;
    }
    return float(GridToPixelY(0, row));
}

int32_t Board::GetSeedPacketPositionX(int32_t index) const
{
    return SeedPacketPositionX(Mode(), mLevel, mSeedBank->mNumPackets, index);
}
