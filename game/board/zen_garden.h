#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class Board;
class BoardHost;
struct GridItem;
struct PottedPlant;
namespace Tavo
{
class Graphics;
}

// Where a potted plant stands: the value of PottedPlant::mWhichZenGarden and of the garden's page.
enum GardenPage : int32_t
{
    GARDEN_MAIN = 0,
    GARDEN_MUSHROOMS = 1,
    GARDEN_WHEELBARROW = 2,
    GARDEN_AQUARIUM = 3,
};

// The player's garden: one for the whole run, owned by the application and made by the loading
// thread. It turns the profile's potted plants into board objects while the garden is played, and
// answers for the garden everywhere else (the store, loot and vase prizes, presents). Main thread
// only once loading has finished.
class ZenGarden
{
public:
    static constexpr int32_t kMainColumns = 8;
    static constexpr int32_t kMainRows = 4;
    static constexpr int32_t kMainSpots = kMainColumns * kMainRows;

    explicit ZenGarden(BoardHost& host);
    ZenGarden(const ZenGarden&) = delete;
    ZenGarden& operator=(const ZenGarden&) = delete;

    // A free spot of the main page, drawn from gRandom. While the guide talks only columns 2-7 of
    // rows 1-3 are offered, so that nothing lands under him; when all of those are taken any free
    // spot of the 32 is. False, with nothing drawn, when the main page has no free spot.
    bool FindOpenSpot(int32_t& column, int32_t& row) const;
    // Appends a copy of the record on the main page at a free spot; the profile is not written.
    // False (logged) without a player, with the profile's records exhausted or no free spot.
    bool AddPottedPlant(const PottedPlant& plant);
    // The main page holds 32 plants or more, counting, with countPresents set and while the garden
    // is played, the plant presents still lying on its board.
    bool IsZenGardenFull(bool countPresents) const;
    // A potted plant off the board, the top-left corner of its picture at (x, y).
    void DrawPottedPlant(Tavo::Graphics* g, float x, float y, const PottedPlant& plant, float scale,
                         bool drawPot) const;

    // the snail (zen_garden_snail.cpp)
    void AddSnail();
    GridItem* GetSnail() const;
    void SnailUpdate(GridItem& snail);
    void SnailPickTarget(GridItem& snail);
    void SnailSleep(GridItem& snail, int32_t blendUpdates);
    void WakeSnail();

    BoardHost& mHost;
    // The garden level's board while the garden is played; null elsewhere.
    Board* mBoard = nullptr;
    GardenPage mGardenPage = GARDEN_MAIN;
    std::vector<std::string> mPageGroups;
    // waiting: the garden clock and calendar (the zen garden's needs and growth) refresh these.
    int64_t mNow = 0;
    std::tm mNowCalendar{};
};

// Whether a plant present may not drop: the garden is full, counting presents on its board. Without
// a garden object (before loading, or in a test that made none) nothing can take a plant: full.
bool GardenIsFull(BoardHost& host);

// The snail's speech bubble asking for the chocolate the cursor holds, drawn over the snail while
// its last chocolate has worn off.
void DrawSnailBubble(Tavo::Graphics* g, const GridItem& snail, BoardHost& host);
