#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "game/data/board_types.h"
#include "game/data/game_mode.h"

class Board;
class BoardHost;
class YarvApp;
struct GridItem;
struct ParticleSystem;
struct Plant;
struct Reanimation;
struct SeedPacket;
struct WeightedEntry;
struct Zombie;
namespace Tavo
{
class Graphics;
}

// The state of the current mode's rule machine. The numbers are stored in saved games.
enum ChallengeState : int32_t
{
    CHALLENGESTATE_NORMAL = 0,
    CHALLENGESTATE_GEMROT_SWAPPING = 1,
    CHALLENGESTATE_GEMROT_FALLING = 2,
    CHALLENGESTATE_GEMROT_NO_MOVES = 3,
    CHALLENGESTATE_SLOT_MACHINE_ROLLING = 4,
    CHALLENGESTATE_STORM_FLASH_1 = 5,
    CHALLENGESTATE_STORM_FLASH_2 = 6,
    CHALLENGESTATE_STORM_FLASH_3 = 7,
    CHALLENGESTATE_ZEN_FADING = 8,
    CHALLENGESTATE_POT_HAMMER = 9,
    CHALLENGESTATE_LAST_STAND_ONSLAUGHT = 10,
    CHALLENGESTATE_TREE_GROWING = 11,
    CHALLENGESTATE_TREE_TALKING_GROWTH = 12,
    CHALLENGESTATE_TREE_IDLE = 13,
    CHALLENGESTATE_TREE_TALKING = 14,
};

inline constexpr int kGemrotCraterCells = 54;
// The match-three grid: a seed type (or -1) per ziro cell, index column * 6 + row, columns 0-8 and
// rows 0-5 so that a run can be counted one cell past the playing area without a bounds test.
using GemrotGrid = std::array<int32_t, kGemrotCraterCells>;
inline constexpr int kGemrotColumns = 8;
inline constexpr int kGemrotRows = 5;
inline constexpr int kGemrotGridColumns = 9;
inline constexpr int kGemrotGridRows = 6;
inline constexpr int32_t kGemrotWinningScore = 75;
inline constexpr int32_t kSlotMachineWinningSun = 2000;
inline constexpr int32_t kSlotMachinePullCost = 25;

constexpr int GemrotCell(int col, int row)
{
    return col * kGemrotGridRows + row;
}
// A line of three or more equal plants starts somewhere in columns 0-7, rows 0-4.
bool GemrotGridHasMatch(const GemrotGrid& grid);
// Whether turning the 2 x 2 block whose top-left cell is given clockwise makes a line.
bool GemrotTwistMakesMatch(int32_t col, int32_t row, GemrotGrid& grid);
// The slot machine's glow: brightness by the board's tick count, bright at 0 and 74, dim at 37.
int32_t SlotMachineGlowBrightness(int32_t ticks);
inline constexpr int kTreeClouds = 6;

// What the board's hit test found under a press: its kind, and the grid item for a vase.
struct ChallengeHit
{
    HitKind mKind = HIT_NONE;
    GridItem* mGridItem = nullptr;
};

// The rules of the special levels, owned by the board. The board calls the hooks below at fixed
// points of a level; each hook picks the rule of the current mode (and, in the adventure, of the
// level that borrows a mini-game). A plain record: the fields after the two pointers are one
// section of a saved game, in this order.
class Challenge
{
public:
    // Made by the board constructor once its pools, cursor, banner, seed bank and cut-scene exist:
    // the board is then the application's current board.
    explicit Challenge(Board& owner);
    ~Challenge() = default;
    Challenge(const Challenge&) = delete;
    Challenge& operator=(const Challenge&) = delete;

    // The hooks the board calls.
    void InitLevel();
    void StartLevel();
    // Every board update; on a paused board only the storm runs.
    void Update();
    // x, y in board coordinates; click 1 left, -1 right, 2 or -2 double. True: the press is taken
    // and the board ignores it.
    bool MouseDown(int32_t x, int32_t y, int32_t click, const ChallengeHit& hit);
    void DrawBackdrop(Tavo::Graphics* g);
    // True: the mode makes its zombies itself and the board's wave clock skips this tick.
    bool UpdateZombieSpawning();
    // Drops the level's award at the cell and clears the ziro; once per level.
    void SpawnLevelAward(int32_t col, int32_t row);
    void SetChallengeState(ChallengeState state);

    // The rules of the modes, each in its own concern.
    // The belt glides its packets left and, when its countdown runs out, delivers one packet drawn
    // from the level's table.
    void UpdateConveyorBelt();
    // The updates until the next delivery, by how full the belt is and the level's pace.
    int32_t ConveyorBeltInterval() const;
    // The type's weight in the next draw from the level's table, 0 for a type the table lacks: what
    // is planted and waiting already, and the last packet, make a type rarer.
    int32_t ConveyorBeltWeightOf(int32_t seedType) const;
    // The match-three modes: the board's plants are the pieces of an 8 x 5 grid.
    // The first grid at the start of play, and the crater packet made ready or not.
    void GemrotStart();
    // Every playing update: the plants glide to their cells; a settled board clears its lines,
    // lets the plants above fall and refills the empty cells.
    void GemrotUpdate();
    // The craters, and in the twist mode the turning overlay over the block under the mouse.
    void GemrotDrawBoard(Tavo::Graphics* g);
    // A press in the twist mode turns the 2 x 2 block under (x - 40, y - 40) when that makes a line.
    void GemrotMouseDownTwist(int32_t x, int32_t y);
    // The board's mouse move while a drag runs: once it is 10 pixels long the pressed plant swaps
    // with its neighbour that way, or is pushed back when that makes no line.
    void GemrotMouseDrag(int32_t x, int32_t y);
    // The board's mouse up: a drag that swapped nothing, before the first match, earns the advice.
    void GemrotMouseUp();
    // A plant eaten (or killed by the cheat key) leaves a crater no plant can fill.
    void GemrotAddCrater(Plant* plant);
    // A click on a ready packet: an upgrade, the shuffle or the crater filler, and its payment.
    void GemrotBuyUpgrade(SeedPacket* packet);
    // The seed type of each live plant at column * 6 + row, -1 where no plant stands.
    void GemrotGetGrid(GemrotGrid& grid) const;
    // Whether exchanging the two cells makes a line; never through a crater or from an empty cell.
    bool GemrotSwapMakesMatch(int32_t col, int32_t row, int32_t col2, int32_t row2, GemrotGrid& grid) const;
    // Whether the mode has a move that makes a line on the grid.
    bool GemrotHasMove(GemrotGrid& grid) const;
    // Gives every empty cell outside the craters a plant of the set: one that makes no line unless
    // lines are allowed, a peashooter when every type would.
    void GemrotFillGrid(GemrotGrid& grid, bool allowLines) const;
    // New plants for the cells the new grid fills, stacked above the screen to fall in.
    void GemrotApplyGrid(const GemrotGrid& oldGrid, const GemrotGrid& newGrid);
    // Kills and scores every line of three or more.
    void GemrotClearMatches(const GemrotGrid& grid);
    void GemrotScoreMatch(int32_t col, int32_t row, int32_t length, bool horizontal);
    // No move left: the advice, and a shuffle 500 updates later.
    void GemrotCheckNoMoves();
    void GemrotShuffle();
    // Highlights the plants of a move after the player was idle a while.
    void GemrotShowHint();
    bool GemrotFindHint(GemrotGrid& grid, int32_t col, int32_t row, int32_t col2, int32_t row2) const;
    bool GemrotHasCrater() const;
    bool GemrotIsCrater(int32_t col, int32_t row) const;
    // The fifth packet is ready exactly while a crater is left to fill.
    void UpdateGemrotCraterPacket();
    // The slot machine: a pull of the handle for 25 sun spins the three reels of the bank.
    void SlotMachinePull();
    // The sun goal, the advice, and the prize once the reels have stopped.
    void UpdateSlotMachine();
    void DrawSlotMachine(Tavo::Graphics* g);
    // The garden's aquarium page while a plant or the wheelbarrow is carried: its free spots.
    void DrawAquariumFreeSpots(Tavo::Graphics* g);
    // The machine pulses to invite the first pulls, while the hand is empty and the reels stand.
    bool SlotMachineGlows() const;
    // The prize of the three reels' types.
    void SlotMachinePayOut(int32_t a, int32_t b, int32_t c);
    // The zombie kinds the mode's waves may use, set in the board's allowed flags (cleared by the
    // board before).
    void InitZombieWaves();
    // A later survival round's kinds, drawn from a generator seeded by the player, the mode and the
    // round, so that a round always gets the same kinds.
    void PickSurvivalZombieTypes();
    // The first step of each new wave: the goal levels' last wave again, graves, the bungee warning.
    void OnZombieWave();
    // Up to count graves on free cells of columns 3 to 8, empty cells far likelier than planted
    // ones (whose plants die); the number placed.
    int32_t SpawnGraves(int32_t count);
    // One grave, rising, on a free cell of columns 4 to 8. False when no cell can take one (or the
    // pool refuses it): a caller raising graves until a count is reached stops there.
    bool SpawnRandomGrave();
    // The whack-a-zombie wave clock: graves before each wave, zombies rising from them.
    void WhackAZombieSpawning();
    // The hammer comes down at (x, y) in board coordinates.
    void WhackAZombieSwing(int32_t x, int32_t y);
    // The lightning's phases and thunder; runs behind the pause too.
    void UpdateStorm();
    // Splashes and ripples on the ziro, a burst every 11 to 21 updates.
    void UpdateRain();
    // Seed packets falling from the sky.
    void UpdateRainingSeeds();
    // The board's storm layer: the rain, then the darkness and the flashes over the ziro.
    void DrawWeather(Tavo::Graphics* g);
    void DrawRain(Tavo::Graphics* g);
    // t counts down from 150 to 0 through a flash; a is the flash's strength, 0 to 255.
    void DrawStormFlash(Tavo::Graphics* g, int32_t t, int32_t a);
    // The picture levels: the faint picture of the plants still missing.
    void DrawArtChallengeGuide(Tavo::Graphics* g);
    // The seed type the picture asks for on the cell; -1 off the picture or outside a picture mode.
    int32_t GetArtChallengeSeed(int32_t col, int32_t row) const;
    // The mode's own rule for placing the seed type on the cell: a planting reason, 0 allowed.
    int32_t CanPlantAt(int32_t col, int32_t row, int32_t seedType) const;
    // A plant just placed: a wanted plant sparkles, and the finished picture wins the level.
    void CheckPictureComplete(const Plant& plant);
    // Places the vases of the mode or stage, then counts the live ones.
    void SpookyPotsPlacePots(int32_t content, int32_t zombieType, int32_t seedType, int32_t count,
                             WeightedEntry* candidates, int32_t length);
    void SpookyPotsPopulate();
    // Turns that many random seed vases into leaf vases.
    void SpookyPotsMarkLeafPots(int32_t count);
    // Opens the vase: its packet, zombie or sun, and the end of the stage once nothing is left.
    // Gives the shatter effect, null when none could be made.
    ParticleSystem* SpookyPotsOpenPot(GridItem* pot);
    // A press or key while the guide talks between the stages of the vase adventure level.
    void SpookyPotsGuideTalk();
    // Sweeps the ziro before the next stage of a multi-stage level.
    void ClearBoardForNextStage();
    // The end of an endless round: a reward coin at the cell every few rounds, else the level end.
    void EndlessRoundReward(int32_t col, int32_t row);
    // The zombie-side puzzles. The level's brains and plants, the score back to 0; also each new
    // endless round after the clearing.
    void IZombieSetupLevel();
    // One layout plant, standing still (a potato mine armed); nothing where the board refuses it.
    void IZombiePlacePlant(int32_t seedType, int32_t col, int32_t row);
    // Up to count plants of the type on free cells of the layout's columns, in the row, or in every
    // row for -1. Nuts and torchwoods only in the three rightmost columns.
    void IZombiePlacePlantsRandomly(int32_t seedType, int32_t count, int32_t row);
    // A press on the ziro (board coordinates) with a zombie packet held: buys and places it.
    void IZombieMouseDownWithZombie(int32_t x, int32_t y, int32_t clickCode);
    // The bought zombie walks in from the cell, a bungee drops onto it; null when the pool refuses.
    Zombie* IZombiePlaceZombie(int32_t zombieType, int32_t col, int32_t row);
    // The brain of the zombie's row once the zombie has reached it and it is not smashed, else null.
    GridItem* IZombieGetBrainTarget(const Zombie& zombie) const;
    // One bite at the brain the zombie has reached; false when there is none.
    bool IZombieEatBrain(Zombie& zombie);
    // A gargantuar smashes the brain: it lies flat, counted as taken.
    void IZombieSquishBrain(GridItem& brain);
    // One brain taken: the meter, the loot, and the level's or round's end at the fifth.
    void IZombieScoreBrain(const GridItem& brain);
    // A bungee carries a sunflower off: its sun falls where it stood.
    void DropSunFromSunflower(const Plant& plant);
    // Hesitant zombies walk on, and the level is lost once nothing can take another brain.
    void IZombieUpdate();
    // Sets the draw filter of the plant's live animations; the last of them, null when none lives.
    Reanimation* SetPlantReanimsFilter(const Plant& plant, int32_t filter) const;
    // The portals: what walks or flies into an open portal comes out of its partner, and every
    // 6000 updates one portal moves.
    void UpdatePortals();
    void PortalTeleportObjects(const GridItem& portal);
    void RelocatePortal();
    // The partner of a portal: an open portal of the same kind before a closing one (objects must
    // not come out of a portal that is going), first in pool order; null when none is live.
    GridItem* GetOtherPortal(const GridItem& portal) const;
    // The weight of a row for a new zombie: 0.01 where the portals bring it to the house within
    // four columns, 1 for a row with a portal, else 0.2.
    float GetPortalRowWeight(int32_t row) const;
    // The aquarium: snorkel zombies swim in a tank and make sun; the player feeds them with
    // brains bought by clicks, buys more of them and, at last, the trophy.
    // A snorkel zombie anywhere in the tank; null when the pool refuses it.
    Zombie* SpawnFishcryptZombie();
    // The loss once the tank is empty, the hints and the meter by the sun, the food sinking.
    void FishcryptUpdate();
    // The aquarium's packets, once the sun for the cost is there: a snorkel zombie (not while more
    // than 100 zombies swim), the trophy; both pay only what they gave.
    void BuyFishcryptPacket(int32_t seedType, int32_t cost);
    // A press in the tank buys a brain for 5 sun, at most three at a time.
    void FishcryptMouseDown(int32_t x, int32_t y);
    // Covers columns 0 to 8, rows 0 to 4 with wall-nuts, each planted as the player would.
    void PlantWallNutRows();
    // Hides the seven squirrels, then the zombie in columns 4 to 8 on a cell of its own; gives the
    // zombie's item (null when the pool refused it).
    GridItem* SquirrelStart();
    // The squirrels' timers, peeks and shakes, an exposed squirrel or zombie, the catch count.
    void SquirrelUpdate();
    // The squirrel's plant is gone: it runs to a neighbouring wall-nut or is caught; the hidden
    // zombie rises.
    void SquirrelExposed(GridItem& squirrel);
    // Squirrel items neither caught nor the hidden zombie.
    int32_t CountSquirrelsLeft() const;
    // A last-stand round is won: packets and plants ready again, the round's message, the next
    // round's waves.
    void SurvivalRoundCompleted();
    // The tree of wisdom: the tree and its clouds at level start, feeding, growth and talk.
    void TreeOfWisdomInit();
    void TreeOfWisdomUpdate();
    void TreeOfWisdomDraw(Tavo::Graphics* g);
    // One food in flight towards the tree; refused with the buzzer when the stock holds none.
    void TreeOfWisdomFeed();
    void TreeOfWisdomGrow();
    // Every food still in flight grows the tree at once, so none bought is lost.
    void TreeOfWisdomConsumeFood();
    // Not while the tree grows or a food is in flight.
    bool TreeOfWisdomCanFeed() const;

    YarvApp* mApp;
    Board* mBoard;
    int32_t mGemrotMouseDown = 0;
    int32_t mGemrotMouseDownX = 0;
    int32_t mGemrotMouseDownY = 0;
    // Crater flag per ziro cell, index column * 6 + row.
    int32_t mGemrotCraters[kGemrotCraterCells] = {};
    int32_t mGemrotUpgradeRepeater = 0;
    int32_t mGemrotUpgradeFumeShroom = 0;
    int32_t mGemrotUpgradeTallNut = 0;
    int32_t mGemrotChainCount = 0;
    ChallengeState mChallengeState = CHALLENGESTATE_NORMAL;
    // Updates left in the current state; also the timer of the storm, the raining seeds and the
    // portals.
    int32_t mChallengeStateCounter = 0;
    int32_t mConveyorBeltCounter = 0;
    int32_t mChallengeScore = 0;
    int32_t mShowBowlingLine = 0;
    // -1: nothing delivered yet. The belt compares each new packet with it, and 0 is a seed type.
    int32_t mLastConveyorSeedType = -1;
    // Rounds or stages of a multi-round level completed on this board.
    int32_t mSurvivalStage = 0;
    int32_t mSlotMachineRollCount = 0;
    // Reanimation ids, 0 for none; looked up before each use.
    uint32_t mReanimChallenge = 0;
    uint32_t mReanimClouds[kTreeClouds] = {};
    // Zero until the tree of wisdom sets them: a saved game stores them.
    int32_t mCloudsCounter[kTreeClouds] = {};
    int32_t mChallengeGridX = 0;
    int32_t mChallengeGridY = 0;
    int32_t mScaryPotCount = 0;
    int32_t mRainCounter = 0;
    int32_t mTreeOfWisdomTalkIndex = 0;

private:
    // The rules that need a board apply only while the application has one.
    bool HasBoard() const;
    // The board's level while there is a board, for the level queries that borrow a mini-game.
    std::optional<int32_t> BoardLevel() const;
    GameMode Mode() const;
    bool IsAdventureLevel(int32_t level) const;
    // The player's sun, and what is flying to the counter, is above 0.
    bool PlayerHasSun() const;
    // The board's next-wave countdown and its start value.
    void SetWaveCountdown(int32_t ticks);
    // Loads the type's definition and makes an animation, updated by this object when ownerUpdated
    // is set; its id goes to the given field. Null (the field 0) when there is no effect system or
    // the pool is full.
    Reanimation* MakeReanimation(int32_t type, float x, float y, int32_t renderOrder, bool ownerUpdated,
                                 uint32_t& id);
    // The adjusted weight of one entry of a table of tableSize entries.
    int32_t ConveyorBeltWeight(int32_t seedType, int32_t tableWeight, int32_t tableSize) const;
    // Puts packets on the belt in this order.
    void AddConveyorSeeds(std::initializer_list<int32_t> seeds);
    void StartHammerCursor();
    void StartPotHammer(const GridItem& pot);
    void UpdatePotHammer();
    void UpdateWhackAZombieTutorial();
    void UpdateOnslaughtButton();
    void ShowStartAdvice();
    // The start of play that only one mode has.
    void StartModeRules();
    // The profile has finished the adventure twice, or once and come back to level 40.
    bool IsYetiAllowed() const;
    // The vases of the next stage of the vase adventure level, with its sound and the rake.
    void LayOutNextPotStage();
    // The vase stage is over: the award, the round's reward or the end of the stage.
    void EndPotStage(int32_t col, int32_t row);

    // The tree's height in feet, the player's record of the mode (0 without a player).
    int32_t TreeHeight() const;

    BoardHost& mHost;
};

// The text the tree shows after growing to the height.
int32_t TreeGrowthTalkIndex(int32_t height);
// The height label: the height shown and its pulse while the tree grows.
int32_t TreeLabelHeight(ChallengeState state, int32_t counter, int32_t height);
float TreeLabelScale(ChallengeState state, int32_t counter);
