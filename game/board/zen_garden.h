#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class Board;
class BoardHost;
struct GridItem;
struct HitResult;
struct Plant;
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

// What a potted plant asks for.
enum PottedPlantNeed : int32_t
{
    PLANTNEED_NONE = 0,
    PLANTNEED_WATER = 1,
    PLANTNEED_FERTILIZER = 2,
    PLANTNEED_BUGSPRAY = 3,
    PLANTNEED_PHONOGRAPH = 4,
};

// The state of a garden tool's grid item: which tool acts when its animation has played.
enum ZenToolState : int32_t
{
    GRIDITEM_STATE_ZEN_TOOL_WATERING_CAN = 14,
    GRIDITEM_STATE_ZEN_TOOL_FERTILIZER = 15,
    GRIDITEM_STATE_ZEN_TOOL_BUG_SPRAY = 16,
    GRIDITEM_STATE_ZEN_TOOL_PHONOGRAPH = 17,
    GRIDITEM_STATE_ZEN_TOOL_GOLD_WATERING_CAN = 18,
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


    // The garden clock: calendar seconds (a recording's own while one is made or played) and the
    // calendar of that time.
    void RefreshClock();
    // The calendar of a time: local, or while a recording runs UTC shifted by the recording's
    // offset, so that a replay sees the same dates. False when the time cannot be converted.
    bool CalendarOf(int64_t time, std::tm& calendar) const;
    // The time lies on a date before the clock's (year, then day of the year); a time that cannot
    // be converted counts as earlier.
    bool IsOnEarlierDate(int64_t time) const;
    // now - then, held at the int64 limits.
    static int64_t SecondsBetween(int64_t now, int64_t then);

    // Needs and growth.
    PottedPlantNeed GetPlantsNeed(const PottedPlant& plant) const;
    bool WasNeedMetThisDay(const PottedPlant& plant) const;
    bool IsNewDaySinceWatered(const PottedPlant& plant) const;
    // The start of a new day for every record: full-grown plants ask for water (aquatic ones for
    // their need) again. Refreshes the clock first; nothing without a player.
    void UpdatePlantNeeds();
    int32_t CountPlantsNeedingFertilizer() const;
    // The record a board plant shows; null for a pot, a plant of no record or an index out of range.
    PottedPlant* RecordOf(const Plant& plant) const;
    void WaterPlant(Plant& plant);
    void FertilizePlant(Plant& plant);
    void SatisfyPlantNeed(Plant& plant);
    void SetPlantCoinCountdown(Plant& plant);
    void UpdateChocolateAnimRate(Plant& plant);
    void UpdatePlantAppearance(Plant& plant);
    void AddHappyGlow(Plant& plant);
    void RemoveHappyGlow(Plant& plant);
    // One update of the garden board.
    void Update();

    // Pages, entering and leaving.
    void EnterGarden();
    Plant* PlacePottedPlant(int32_t index);
    void MovePlant(Plant& plant, int32_t column, int32_t row);
    void GotoNextGarden();
    void LeaveGarden();
    // The spot of the shown page under the point: its column or row, -1 when none.
    int32_t SpotColAt(int32_t x, int32_t y) const;
    int32_t SpotRowAt(int32_t x, int32_t y) const;

    // Tools, the wheelbarrow, selling and the tutorial.
    void MouseDownWithTool(int32_t x, int32_t y, int32_t cursorType);
    void ApplyTool(int32_t x, int32_t y, int32_t toolState);
    void PlacePlantFromWheelbarrow(int32_t x, int32_t y);
    void PutPlantInWheelbarrow(Plant& plant);
    PottedPlant* GetPottedPlantInWheelbarrow() const;
    void OfferToSellPlant(Plant& plant);
    bool MouseDown(int32_t x, int32_t y, int32_t clickCode, const HitResult& hit);
    void AdvanceGuideTalk();
    void SetupForZenTutorial();
    // The sale price of a record, in money units.
    static int32_t SellPrice(const PottedPlant& plant);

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
    int64_t mNow = 0;
    std::tm mNowCalendar{};
};

// Seed groups of the garden.
bool IsAquaticSeed(int32_t seedType);
bool IsDaySleepingMushroom(int32_t seedType);
// The night and water plants pay more.
bool IsNightOrWaterPlant(int32_t seedType);

// Whether a plant present may not drop: the garden is full, counting presents on its board. Without
// a garden object (before loading, or in a test that made none) nothing can take a plant: full.
bool GardenIsFull(BoardHost& host);

// The snail's speech bubble asking for the chocolate the cursor holds, drawn over the snail while
// its last chocolate has worn off.
void DrawSnailBubble(Tavo::Graphics* g, const GridItem& snail, BoardHost& host);
