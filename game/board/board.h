#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/core/weighted_random.h"
#include "framework/graphics/rect.h"
#include "framework/util/id_pool.h"
#include "framework/util/random.h"
#include "framework/widgets/button_listener.h"
#include "framework/widgets/widget.h"
#include "game/data/background_type.h"
#include "game/board/board_interface.h"
#include "game/board/board_records.h"
#include "game/data/board_types.h"
#include "game/board/challenge.h"
#include "game/board/cut_scene.h"
#include "game/board/planting_reason.h"
#include "game/board/render_list.h"
#include "game/data/game_mode.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"

class BoardHost;
class GameButton;
class PlayerProfile;
class ToolTip;
class ZenGarden;
class YarvApp;

// The plants sharing one cell, by layer; null where a layer is empty.
struct PlantsOnSquare
{
    Plant* mUnderPlant;
    Plant* mPumpkinPlant;
    Plant* mFlyingPlant;
    Plant* mNormalPlant;
};

// Which layers of a cell a top-plant query tries, in its order.
enum PlantLayerQuery : int32_t
{
    TOPPLANT_EATING_ORDER = 0,
    TOPPLANT_DIGGING_ORDER = 1,
    TOPPLANT_BUNGEE_ORDER = 2,
    TOPPLANT_CATAPULT_ORDER = 3,
    TOPPLANT_ZEN_TOOL_ORDER = 4,
    TOPPLANT_ANY = 5,
    TOPPLANT_ONLY_NORMAL_POSITION = 6,
    TOPPLANT_ONLY_FLYING = 7,
    TOPPLANT_ONLY_PUMPKIN = 8,
    TOPPLANT_ONLY_UNDER_PLANT = 9,
};

// What a point of the board hits: the kind and its object (a Plant, Coin, SeedPacket or GridItem,
// by the kind), or null.
struct HitResult
{
    HitKind mKind = HIT_NONE;
    void* mObject = nullptr;
};

// The sunflower reminder was shown since the program started; the main menu clears it when the
// player changes.
extern bool gSunflowerAdviceShown;

// The rectangle of a plant's body that blasts reach and the collision display outlines.
Tavo::Rect PlantBodyRect(const Plant& plant);

// The highlight of the element a tutorial points at, from the play ticks: 55 to 255 and back every
// 75 ticks.
int32_t TutorialPulse(int32_t playTicks);

// The playing field of one level: a widget that owns every record of the level in its pools, the
// objects of the level's interface and the rules of the special levels, and keeps the level's
// state. One board exists at a time; the application makes it when a level starts and deletes it
// when the level ends.
class Board : public Tavo::Widget, public Tavo::ButtonListener
{
public:
    static constexpr uint32_t kZombieCapacity = 1024;
    static constexpr uint32_t kPlantCapacity = 1024;
    static constexpr uint32_t kProjectileCapacity = 1024;
    static constexpr uint32_t kCoinCapacity = 1024;
    static constexpr uint32_t kZiroMowerCapacity = 32;
    static constexpr uint32_t kGridItemCapacity = 128;

    explicit Board(BoardHost& host);
    ~Board() override;
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    void Update() override;
    void Draw(Tavo::Graphics* g) override;
    void KeyDown(int key) override;
    // The developer's cheat keys; nothing unless the application enables them.
    void KeyChar(char c) override;
    // Feeds the key to the typed phrases; a completed one switches its hidden display mode in the
    // board and the application, unless the tree of wisdom is not yet high enough for it.
    void CheckTypedPhrases(int32_t key);
    void MouseDownDispatch(int x, int y, int clickCode) override;
    void MouseUpDispatch(int x, int y, int clickCode) override;
    // The menu button and the second button, the seed bank's packets, the shovel and the garden's
    // tools, as the hit test takes them.
    void GetClickAreas(std::vector<Tavo::ClickArea>& areas) const override;
    // Moving and dragging are one: the match-three drag swaps plants either way.
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;

    // Counting and lookups.
    // Live zombies that still count for the level: not dead, with their head, not dying, not
    // hypnotised and belonging to a wave.
    int32_t CountActiveZombies() const;
    int32_t CountActiveGargantuars() const;
    int32_t CountIdleZiroMowers() const;
    bool IsInPlayableLevel() const;
    GridItem* GetGridItemAt(int32_t type, int32_t col, int32_t row) const;
    bool CanAddGraveStoneAt(int32_t col, int32_t row) const;
    Zombie* ZombieFromId(uint32_t id) const { return mZombies.Find(id); }
    Zombie* GetBossZombie() const;
    Plant* FindUmbrellaLeafNear(int32_t col, int32_t row) const;
    // The plants counting on a cell by layer: all empty outside the grid and, on bowling levels
    // outside the shovel lesson, everywhere.
    PlantsOnSquare GetPlantsOnSquare(int32_t col, int32_t row) const;
    Plant* GetTopPlantAt(int32_t col, int32_t row, PlantLayerQuery query) const;
    Plant* GetFlowerPotAt(int32_t col, int32_t row) const;

    // Level set-up.
    void InitLevel();
    void PickBackground();
    void LoadBackgroundImages();
    void InitZombieWaves();
    int32_t GetNumWavesPerFlag() const;
    bool IsFlagWave(int32_t waveIndex) const;
    void PickZombieWaves();
    // A kind for the points left in a wave, or -1 (nothing drawn) when no kind is a candidate.
    int32_t PickZombieType(int32_t points, int32_t waveIndex) const;
    // Lowers the count to the free grass or high-ground cells of the column, then adds that many
    // grave stones in rows drawn from the generator. Stops early when the pool refuses a stone.
    void AddGraveStones(int32_t column, int32_t count, Tavo::MersenneTwister& generator);
    // Puts a bought rake in a grass row at the start of a level.
    void PlaceRake();
    bool ChooseSeedsOnThisLevel() const;
    GameMode Mode() const;
    void SetEffectsPaused(bool paused);
    Tavo::Rect GetShovelButtonRect() const;
    int32_t GetZenToolButtonX(int32_t tool) const;

    // Grid geometry.
    int32_t GridToPixelX(int32_t col, int32_t row) const;
    int32_t GridToPixelY(int32_t col, int32_t row) const;
    int32_t PixelToGridX(int32_t x, int32_t y) const;
    int32_t PixelToGridY(int32_t x, int32_t y) const;
    int32_t PlantingPixelToGridX(int32_t x, int32_t y, int32_t seedType) const;
    int32_t PlantingPixelToGridY(int32_t x, int32_t y, int32_t seedType) const;
    float RowYAtPixelX(float x, int32_t row) const;
    int32_t GetSeedPacketPositionX(int32_t index) const;

    // Level queries.
    bool HasConveyorBeltSeedBank() const;
    int32_t GetNumSeedsInBank() const;
    bool StageHasGraveStones() const;
    bool StageHasFog() const;
    int32_t GetNumWavesPerSurvivalStage() const;
    bool HasZenTool(int32_t hitKind) const;
    bool CanDropLoot() const;
    // The profile has not finished the adventure (or there is none): the first play-through.
    bool IsFirstPlayThrough() const;
    // The first fog column of the level.
    int32_t LeftFogColumn() const;
    int32_t GetSurvivalFlagsCompleted() const;

    // Level start, advice and level end.
    void StartLevel();
    void BeginLevelEnd();
    void UpdateLevelEndSequence();
    // The stage is cleared, the level complete, or one of the two end countdowns runs.
    bool IsLevelEnding() const;
    void DisplayAdvice(const std::string& textKey, int32_t style, int32_t adviceId);
    void ClearAdvice();
    // Ends the banner's message and forgets which advice it showed.
    void ClearMessage();
    Coin* AddCoin(int32_t x, int32_t y, int32_t type, int32_t motion);
    int32_t GetSeedTypeInCursor() const;
    void CancelCursorItem();
    // The money, sun and finds lying on the ziro go to the player, with their sounds; a burst of an
    // award collects itself.
    void CollectCoinsAtLevelEnd();

    // The update loop.
    void UpdateGame();
    void UpdateGameObjects();
    // During the object pass: the hypnotised zombies on the board, so that the others need not
    // search the pool for one to bite; -1 outside the pass, where nothing is known.
    int32_t HypnotisedZombiesInPass() const { return mHypnotisedInPass; }
    void NoteZombieHypnotised();
    // Whether the plant pool holds a tangle kelp record, dead or alive: false means no zombie is
    // held by one, without a search of the plants for each zombie that asks.
    bool MayHoldTangleKelp() const;
    // During the projectile pass: the zombies a shot in the row may strike, in pool order (the
    // boss in every row); null outside the pass, for a row outside the grid, or once a zombie was
    // added in the pass, where the shot searches the whole pool.
    const std::vector<Zombie*>* ZombiesInRowForPass(int32_t row) const;
    // The projectile pass's index: built before the shots fly (no zombie changes its row while
    // they do), dropped after.
    void IndexZombiesByRow();
    void DropZombieRowIndex();
    void UpdateZombieSpawning();
    void AnnounceWave();
    void UpdateProgressMeter();
    void UpdateIceTrails();
    void SetTutorialState(int32_t state);
    // The zombies reached the house; the one that got in, when known.
    void ZombiesWon(Zombie* zombie);
    void RemoveDeadObjects();
    void UpdateSurvivalRecord();
    bool IsLastSurvivalStage() const;
    bool HasMoreSurvivalStages() const;
    bool IsFinalSpookyPotsStage() const;
    void StopAllZombieSounds();
    bool ProgressMeterHasFlags() const;
    void ShowTutorialArrow(int32_t x, int32_t y);
    void RemoveTutorialArrow();

    // Mouse input, in board coordinates.
    // The one thing under the point, in the fixed order of precedence; false when nothing is hit.
    bool MouseHitTest(int32_t x, int32_t y, HitResult& hit) const;
    // The plant a tool acts on under the point; a grave buster only in the zen garden.
    Plant* ToolHitTest(int32_t x, int32_t y) const;
    bool IsPlantWithinToolReach(int32_t x, int32_t y, const Plant& plant) const;
    void HighlightPlantsForTool(int32_t x, int32_t y, const HitResult& hit);
    // The menu and second buttons take clicks.
    bool CanUseGameButtons() const;
    // The shovel's slot takes a click: whenever the game buttons do, and in the shovel lesson also
    // while the guide who began it walks off.
    bool CanTakeShovel() const;
    // The system cursor's shape for the hit; null hit-tests the mouse position.
    void UpdateCursor(const HitResult* hit);
    // What lies under the mouse: the cursor shape, the tooltip and the highlighted plants.
    void UpdateMouseOver();
    // The live zombie whose hit rectangle holds the point, the lowest on the screen of several; in
    // the level intro no plant-headed one. Null when none.
    Zombie* ZombieHitTest(int32_t x, int32_t y) const;
    // The hover tooltip, written afresh from the hit (null hit-tests the mouse position).
    void UpdateToolTip(const HitResult* hit);

    // Adding zombies.
    // Null when the pool is (nearly) full, the row is outside the ziro, or the set-up marked it dead.
    Zombie* AddZombieInRow(int32_t type, int32_t row, int32_t fromWave);
    Zombie* AddZombie(int32_t type, int32_t fromWave);
    // A row 0 to 5 for a new zombie of the type, or -1 when no row takes it.
    int32_t PickRowForNewZombie(int32_t type);
    bool CanZombieSpawnInRow(int32_t row, int32_t type) const;
    bool HasIceTrail() const;
    int32_t PickGroundZombieType();
    int32_t CountGraveStones() const;
    void SpawnZombieWave();
    void SpawnZombiesFromGround();
    int32_t TotalZombiesHealthInWave(int32_t wave) const;
    void RemoveAllZombies();

    // Area effects and loot.
    // The blast of an exploding zombie: plants within 90 pixels of the point die.
    void KillPlantsInRadius(int32_t x, int32_t y);
    // Zombies the target flags reach within the radius and row range are hurt (or burnt); ladders
    // on the cells hit fall. Gives the zombies hit.
    int32_t KillZombiesInRadius(int32_t row, int32_t x, int32_t y, int32_t radius, int32_t rowRange, bool burn,
                                uint32_t targetFlags);
    void StartRowFire(int32_t row);
    // A dying zombie's money, presents or chocolate, by its point value.
    void DropLoot(int32_t x, int32_t y, int32_t value);
    void RemoveParticlesOfType(int32_t particleType);

    // Adding plants and the planting rule. NewPlant, AddPlant and AddProjectile give null when their
    // pool is full or the type has no plant row; callers check.
    // The bare record at the cell, with no sound, effect or rule.
    Plant* NewPlant(int32_t col, int32_t row, int32_t seedType, int32_t imitaterType);
    // A planting: the record, its sound and particles, and the level's planting statistics.
    Plant* AddPlant(int32_t col, int32_t row, int32_t seedType, int32_t imitaterType);
    void DoPlantingEffects(int32_t col, int32_t row, const Plant& plant);
    int32_t CountSunPlants() const;
    int32_t CountPlantsOfType(int32_t seedType) const;
    // Pots and pads of the type with no main plant on them.
    int32_t CountEmptyPlantsOfType(int32_t seedType) const;
    // An upgrade's base stands somewhere on the ziro.
    bool PlantingRequirementsMet(int32_t seedType) const;
    // Two kernel-pults side by side, on the same footing, no pumpkin.
    bool IsValidCobCannonSpot(int32_t col, int32_t row) const;
    PlantingReason CanPlantAt(int32_t col, int32_t row, int32_t seedType) const;
    // The click with a held plant (cursor types 1 to 5) at board coordinates.
    void MouseDownWithPlant(int32_t x, int32_t y, int32_t clickCode);
    int32_t GetSeedCost(int32_t seedType, int32_t imitaterType) const;
    // SeedPlantingWarning bits.
    int32_t GetSeedPlantingWarnings(int32_t seedType) const;
    Projectile* AddProjectile(int32_t x, int32_t y, int32_t renderOrder, int32_t row, int32_t projectileType);
    // Empties the held-item cursor (the whack-a-zombie hammer stays) and moves the tutorial on.
    void ClearCursor();

    // Sun and money.
    // Adds collected sun, up to the counter's cap of 9990.
    void AddSunMoney(int32_t amount);
    // Sun of the coins flying to the counter.
    int32_t CountSunBeingCollected() const;
    // Pays from the sun, counting sun in flight; refuses with the buzzer and a flashing counter.
    bool TakeSunMoney(int32_t cost);
    // Money to the player's purse (kept within its limits) and to the level's tally.
    void AddBankedMoney(int32_t amount);
    // Keeps the running level for a later resume, or banks what a level being won still owes.
    // False when the level's file could not be written; the file saved before is then kept, and
    // the application has been told through its write routine.
    bool SaveGame();

    // Drawing.
    void DrawGameObjects(Tavo::Graphics* g);
    // Collects and sorts this frame's render list; the board keeps the list's storage.
    const RenderList& BuildRenderList();
    void AddBossRenderItems(RenderList& list, const Zombie& boss) const;
    void RaiseDialogsAboveBoard();
    void DrawBackdrop(Tavo::Graphics* g);
    void DrawIce(Tavo::Graphics* g, int32_t row);
    void DrawFog(Tavo::Graphics* g);
    void DrawUITop(Tavo::Graphics* g);
    // The debug display chosen by the developer key: its text, written at the top left, and in
    // the collision display the outlines of every record's rectangles.
    std::string DebugText() const;
    void DrawDebugText(Tavo::Graphics* g) const;
    void DrawDebugRects(Tavo::Graphics* g) const;
    // The interface's low layer: the seed bank, the shovel or the garden's tools, the menu buttons.
    void DrawUIBottom(Tavo::Graphics* g);
    void DrawMenuButtons(Tavo::Graphics* g);
    void DrawShovel(Tavo::Graphics* g);
    void DrawZenToolBar(Tavo::Graphics* g);
    void DrawWheelbarrow(Tavo::Graphics* g, int32_t slide);
    // A garden plant's bubble naming what it needs, drawn at the plant's corner.
    void DrawPlantNeedBubble(Tavo::Graphics* g, const Plant& plant);
    // The player's money while a won level's counter shows, fading out at its end.
    void DrawCoinBank(Tavo::Graphics* g);
    void DrawProgressMeter(Tavo::Graphics* g);
    void DrawLevelName(Tavo::Graphics* g);
    bool IsProgressMeterShown() const;
    // A vase level's round has ended and the guide talks.
    bool IsPotLevelEnding() const;
    void ClearFogAroundPlant(const Plant& plant, int32_t radius);
    // Restarts the frame-rate measurement (the application was inactive, or a game was loaded).
    void ResetFrameRateSample();
    // After a saved game was read into this new board: every record's application and board, and
    // the damage images of the zombies whose looks follow their health.
    void RestoreAfterLoad();
    // Frees every record of the six object pools, each pool starting again from its first slot;
    // a pool added to the board belongs here, so that nothing that empties the board misses it.
    void FreeAllObjects();

    BoardHost& mHost;
    YarvApp* mApp;
    Tavo::IdPool<Zombie> mZombies;
    Tavo::IdPool<Plant> mPlants;
    Tavo::IdPool<Projectile> mProjectiles;
    Tavo::IdPool<Coin> mCoins;
    Tavo::IdPool<ZiroMower> mZiroMowers;
    Tavo::IdPool<GridItem> mGridItems;
    std::unique_ptr<CursorObject> mCursorObject;
    std::unique_ptr<CursorPreview> mCursorPreview;
    std::unique_ptr<MessageBanner> mMessageBanner;
    std::unique_ptr<SeedBank> mSeedBank;
    std::unique_ptr<GameButton> mMenuButton;
    // The store button of the zen garden and the tree of wisdom, the onslaught button of the last
    // stand; null in other modes.
    std::unique_ptr<GameButton> mSecondButton;
    bool mButtonPressPending = false;
    std::unique_ptr<ToolTip> mToolTip;
    std::unique_ptr<CutScene> mCutScene;
    std::unique_ptr<Challenge> mChallenge;
    bool mPaused = false;
    GridSquareType mGridSquares[kMaxGridSizeX][kMaxGridSizeY] = {};
    int32_t mCellLook[kMaxGridSizeX][kMaxGridSizeY] = {};
    int32_t mCellOffset[kMaxGridSizeX][kMaxGridSizeY][2] = {};
    int32_t mFogDensity[kMaxGridSizeX][kMaxFogRows] = {};
    bool mGravesGrowing = false;
    int32_t mReservedIntA = -1;
    int32_t mReservedIntB = -1;
    float mFogOffset = 0;
    int32_t mFogBlowCountdown = 0;
    RowType mRowTypes[kMaxGridSizeY] = {};
    int32_t mMowerWave[kMaxGridSizeY] = {};
    int32_t mMowerRespawn = 0;
    int32_t mIceX[kMaxGridSizeY] = {};
    int32_t mIceCountdown[kMaxGridSizeY] = {};
    uint32_t mIceSparkleId[kMaxGridSizeY] = {};
    SmartRandomItem mRowPick[kMaxGridSizeY] = {};
    int32_t mWaves[kMaxZombieWaves][kMaxZombiesInWave] = {};
    bool mZombieAllowed[kNumZombieTypeSlots] = {};
    int32_t mSunCountdown = 0;
    int32_t mSunsFallen = 0;
    int32_t mShakeCountdown = 0;
    int32_t mShakeX = 0;
    int32_t mShakeY = 0;
    BackgroundType mBackground = BACKGROUND_DAY;
    int32_t mLevel = 0;
    // 0 to 1000: how far the interface, and on the first levels the sod, have rolled in.
    int32_t mInterfaceSlide = 0;
    int32_t mMouseX = -1;
    int32_t mMouseY = -1;
    int32_t mSun = 0;
    int32_t mNumWaves = 0;
    int32_t mPlayTicks = 0;
    int32_t mRunningTicks = 0;
    int32_t mUpdates = 0;
    int32_t mFramesDrawn = 0;
    int32_t mGroundSpawnCountdown = 0;
    int32_t mSunFlashCountdown = 0;
    int32_t mCurrentWave = 0;
    int32_t mWavesSpawned = 0;
    TutorialState mTutorialState = TUTORIAL_OFF;
    uint32_t mTutorialArrowId = 0;
    int32_t mTutorialCountdown = -1;
    int32_t mReservedInt = 0;
    int32_t mWaveHealthThreshold = 0;
    int32_t mWaveHealth = 0;
    int32_t mZombieCountdown = 0;
    int32_t mZombieCountdownStart = 0;
    int32_t mHugeWaveCountdown = 0;
    bool mAdviceShownFlags[kNumAdvice] = {};
    int32_t mAdviceShown = -1;
    bool mReservedBool = false;
    // The shovel is shown and can be taken (the saved field keeps its older name).
    bool mMenuButtonShown = false;
    int32_t mCoinBankCountdown = 0;
    int32_t mDebugDisplay = 0;
    bool mLevelComplete = false;
    int32_t mLevelEndCountdown = -1;
    int32_t mNextStageCountdown = 0;
    int32_t mMowerBonusCountdown = 0;
    bool mStageCleared = false;
    int32_t mProgressMeter = 0;
    int32_t mFlagRaiseCountdown = 0;
    int32_t mPoolSparkleHold = 0;
    int32_t mLevelSeed = 0;
    uint32_t mPoolSparkleId = 0;
    uint32_t mRowFireFlames[kMaxGridSizeY][12] = {};
    int32_t mFlameOutCountdown = 0;
    int32_t mFreezeCountdown = 0;
    bool mLootGiftDropped = false;
    int32_t mFinalWaveSoundCountdown = 0;
    int32_t mPlantMoveCountdown = 0;
    int32_t mPlantMoveX = 0;
    int32_t mPlantMoveY = 0;
    bool mYetiKilled = false;
    std::array<bool, 7> mHiddenModes{};
    int32_t mPreviousResult = 0;
    int32_t mMowersTriggered = 0;
    int32_t mReservedIntC = 0;
    int32_t mReservedIntD = 0;
    int32_t mMostSunProducers = 0;
    int64_t mFrameSampleStart = 0;
    int64_t mLastFrameSample = 0;
    int32_t mFramesAtLastSample = 0;
    float mLowestFrameRate = 1000.0f;
    int32_t mPreloadTime = 0;
    int64_t mStartTime = 0;
    int32_t mGravesBusted = 0;
    int32_t mPlantsLost = 0;
    int32_t mPlantsDugUp = 0;
    bool mPlantedPeaShooter = false;
    bool mPlantedCatapult = false;
    bool mOnlyMushrooms = true;
    bool mPlantedMushroom = false;
    int32_t mCoinsInARow = 0;
    int32_t mGargantuarsByCob = 0;
    int32_t mMoneyCollected = 0;
    int32_t mDiamondsCollected = 0;
    int32_t mGardenPlantsFound = 0;
    int32_t mAwardItemsFound = 0;

private:
    // The keyboard's steps.
    void ApplyHiddenModeSwitch(int32_t mode);
    bool CanPauseByKey() const;
    // Space or Enter in the vase and garden lessons; true when the key ends there.
    bool AdvanceLessonByKey();
    void CheatKeyAnyScene(char c);
    // The tree of wisdom's developer keys: heights, the talk counter, a feeding and a foot.
    void CheatKeyTree(char c);
    // The garden's developer keys.
    void CheatKeyGarden(char c);
    void UseToolOnNeedyPlantByKey(ZenGarden& garden, PlayerProfile& profile);
    void FillUpByKey();
    void CheatKeyInPlay(char c);
    // The board-wide render-list layers, and one record's items.
    void DrawRenderItem(Tavo::Graphics* g, const RenderItem& item);
    void DrawDoorMask(Tavo::Graphics* g);
    void DrawFade(Tavo::Graphics* g);
    void DrawProjectileShadow(Tavo::Graphics* g, const Projectile& projectile);
    void DrawBungeeTarget(Tavo::Graphics* g, const Zombie& zombie);
    void DrawProgressFlags(Tavo::Graphics* g, int meterCelWidth);
    // The tooltip's two kinds of text: a packet's name and why it cannot be planted, and during the
    // seed choice the name of the street zombie under the mouse.
    void UpdateSeedPacketToolTip(const SeedPacket& packet);
    void UpdateStreetZombieToolTip();
    // On the fog ziro the menu buttons are drawn above the fog.
    bool MenuButtonsAboveFog() const;
    // Where the shovel's slot, or the garden's first tool, stands.
    int32_t ToolBarStartX() const;
    void SampleFrameRate();
    bool IsStormLevel() const;
    // Appends a kind to the wave being built; false (nothing written) when its list is full.
    bool AddZombieToWave(int32_t wave, int32_t type);
    void PutEachAllowedTypeInWave(int32_t wave, int32_t& points);
    int32_t NumWavesForLevel() const;
    int32_t IntroducedZombieType() const;
    bool IsYetiAllowed() const;
    int32_t AdventuresFinished() const;
    void PlacePresetPackets();
    // The mouse input's steps.
    // Nothing on the board holds the buttons back: nothing held, no pause, dialog, garden fade or
    // level end. The guide is asked apart.
    bool ButtonsFreeOnBoard() const;
    Coin* CoinHitTest(int32_t x, int32_t y) const;
    Plant* PlantHitTest(int32_t x, int32_t y) const;
    void FireCobCannon(int32_t x, int32_t y);
    bool MouseDownOnCobTarget(int32_t x, int32_t y, int32_t clickCode);
    void MouseDownWithEmptyHand(int32_t x, int32_t y, int32_t clickCode, const HitResult& hit);
    void MouseDownWithTool(int32_t x, int32_t y, int32_t clickCode);
    // The garden's tool buttons and a press holding a garden tool; the store over the garden.
    // False when the tool cannot be taken (none left).
    bool PickUpGardenTool(HitKind kind);
    void MouseDownWithGardenTool(int32_t x, int32_t y);
    void VisitStoreFromGarden();
    // The update steps.
    void UpdateTutorialCountdown();
    void UpdateSunflowerReminder();
    void UpdateShake();
    void UpdateGridItems();
    void AdvancePoolWater();
    void UpdateFlameOut();
    void UpdateFog();
    void UpdateFogOffset();
    bool HasFogUpdates() const;
    void UpdateSunFromSky();
    bool SunFallsFromSky() const;
    void UpdateWaveCountdown();
    void PlaceZombieAtHouse(Zombie& zombie);
    void ShowGameOverMessage(const std::string& message);
    void PayMowerBonus();
    Zombie* NewZombie(int32_t type, int32_t row, bool variant, Zombie* parent, int32_t fromWave);
    void DropZombieFromBungee(Zombie* bungee, Zombie* zombie, int32_t column, int32_t row);
    void RiseZombieFromGround(Zombie* zombie, int32_t column, int32_t row);

    bool IsEasyPlanting() const;
    // The store's repair upgrade: a damaged nut or pumpkin may be planted over.
    bool HasRepairUpgrade() const;
    bool IsValidCobCannonHalf(int32_t col, int32_t row) const;
    // The refusal's advice, where the reason has one.
    void ShowPlantingRefusal(PlantingReason reason, int32_t col, int32_t row, int32_t seedType);
    // What a planting on the cell replaces: a nut or pumpkin planted over its damaged self.
    void RemoveRepairedPlant(const PlantsOnSquare& layers, int32_t seedType);
    void AdvancePlantingTutorial(int32_t seedType);
    // The planting itself once the rule allowed it: payment, replacements, the copies of the column
    // mode, the tutorial's step and the emptied cursor.
    void PlantHeldSeed(int32_t col, int32_t row, int32_t seedType);
    bool CanPickUpTutorialPacket() const;
    // The tutorial's arrow at the packet to pick up next, or no arrow while it cannot be.
    void PointTutorialAtPacket(TutorialState arrowState, TutorialState noArrowState);
    // The level is being won: idle mowers and collected coins are paid to the player at once.
    void BankLevelRewards();
    RenderList mRenderList;
    int32_t mHypnotisedInPass = -1;
    // The last search for a tangle kelp and the plant pool's serial it saw: a plant gets its type
    // only when it is allocated, which moves the serial on. A load replaces the records in place
    // and forgets the search.
    // Built once an update before the projectiles fly, with the zombie pool's serial of that moment.
    std::array<std::vector<Zombie*>, kMaxGridSizeY> mZombiesByRow;
    bool mZombieRowsInPass = false;
    uint32_t mZombieRowsSerial = 0;
    // While the seed packets update: the sun in flight, counted once for all of them; -1 elsewhere.
    int32_t mSunInFlightInPass = -1;
    mutable bool mKelpSearchValid = false;
    mutable bool mKelpInPool = false;
    mutable uint32_t mKelpSearchSerial = 0;
    // While the waves are built: the entries of the wave being built, and how many of each kind it
    // and all waves so far hold.
    int32_t mBuildCount = 0;
    std::array<int32_t, kNumZombieTypeSlots> mBuildInWave{};
    std::array<int32_t, kNumZombieTypeSlots> mBuildSoFar{};
};
