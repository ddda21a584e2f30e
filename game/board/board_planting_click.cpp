/*
 * Handles a click made while the cursor holds a plant. MouseDownWithPlant turns the pixel into a
 * cell and asks CanPlantAt about it: a refusal goes to ShowPlantingRefusal, PLANT_OK goes to
 * PlantHeldSeed, which checks room, takes sun, removes what the new plant replaces, plants by
 * cursor type and advances the tutorial. These steps share mCursorObject, mAdviceShown and
 * mTutorialState. ClearCursor must end a planting, because it wipes the seed type and ids that the
 * earlier steps read.
 */
#include <string>
#include "game/board/zen_garden.h"

#include "effects/core/attachment.h"
#include "effects/text/text_table.h"
#include "framework/util/log.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_profile.h"

namespace
{
constexpr int32_t kTapSound = 9;
constexpr int32_t kAdviceStyle = 7;
constexpr int32_t kFirstPotAdviceLevel = 41;
// An index counted from 0, so the tutorial arrow points at the bank's second packet.
constexpr int32_t kTutorialPacket = 1;

struct RefusalAdvice
{
    const char* mKey;
    // Passed to DisplayAdvice. The two range checks below sort these ids by when their message
    // ends, and -1 lies in neither range.
    int32_t mAdviceId;
};

// The advice a refusal shows; a null key shows nothing.
RefusalAdvice AdviceForRefusal(PlantingReason reason, int32_t seedType, bool poolCell, bool firstPotLevel)
{
    switch (reason)
    {
    case PLANT_NEEDS_GRAVE:
        return {"[ADVICE_GRAVEBUSTERS_ON_GRAVES]", 5};
    case PLANT_NEEDS_WATER:
        if (seedType == LILY_PAD)
            return {"[ADVICE_LILYPAD_ON_WATER]", 6};
        if (seedType == TANGLE_KELP)
            return {"[ADVICE_TANGLEKELP_ON_WATER]", 7};
        if (seedType == SEA_SHROOM)
            return {"[ADVICE_SEASHROOM_ON_WATER]", 8};
        // Other seeds that need water are refused silently, since the null key makes
        // ShowPlantingRefusal return early.
        return {nullptr, -1};
    case PLANT_NOT_ON_LILY_PAD:
        return {"[ADVICE_POTATO_MINE_ON_LILY]", 9};
    case PLANT_NEEDS_POT:
        // Both texts share id 11, so the same rules end either of them.
        return {firstPotLevel ? "[ADVICE_PLANT_NEED_POT1]" : "[ADVICE_PLANT_NEED_POT2]", 11};
    case PLANT_WRONG_PICTURE:
        return {"[ADVICE_WRONG_ART_TYPE]", 10};
    case PLANT_PAST_LINE:
        return {"[ADVICE_NOT_PASSED_LINE]", 23};
    case PLANT_NEEDS_BASE:
        switch (seedType)
        {
        case GATLING_PEA:
            return {"[ADVICE_ONLY_ON_REPEATERS]", 24};
        case TWIN_SUNFLOWER:
            return {"[ADVICE_ONLY_ON_SUNFLOWER]", 26};
        case GLOOM_SHROOM:
            return {"[ADVICE_ONLY_ON_FUMESHROOM]", 30};
        case CATTAIL:
            return {"[ADVICE_ONLY_ON_LILYPAD]", 31};
        case WINTER_MELON:
            return {"[ADVICE_ONLY_ON_MELONPULT]", 25};
        case GOLD_MAGNET:
            return {"[ADVICE_ONLY_ON_MAGNETSHROOM]", 29};
        case SPIKEROCK:
            return {"[ADVICE_ONLY_ON_SPIKEWEED]", 27};
        case COB_CANNON:
            return {"[ADVICE_ONLY_ON_KERNELPULT]", 28};
        default:
            return {nullptr, -1};
        }
    case PLANT_ON_GRAVE:
        return {"[ADVICE_PLANT_NOT_ON_GRAVE]", 12};
    case PLANT_ON_CRATER:
        return poolCell ? RefusalAdvice{"[ADVICE_CANT_PLANT_THERE]", 14}
                        : RefusalAdvice{"[ADVICE_PLANT_NOT_ON_CRATER]", 13};
    case PLANT_ON_WATER:
        // A potato mine gets the same text and id here as under PLANT_NOT_ON_LILY_PAD.
        if (seedType == POTATO_MINE)
            return {"[ADVICE_POTATO_MINE_ON_LILY]", 9};
        return {"[ADVICE_PLANT_NOT_ON_WATER]", 15};
    case PLANT_NEEDS_GROUND:
        return {"[ADVICE_PLANTING_NEEDS_GROUND]", 16};
    case PLANT_NEEDS_SLEEPER:
        return {"[ADVICE_PLANTING_NEED_SLEEPING]", 61};
    default:
        return {nullptr, -1};
    }
}

// Advice about where a plant may go; a successful planting ends it.
bool IsPlacementAdvice(int32_t adviceId)
{
    // Takes in every id AdviceForRefusal returns apart from -1. A new refusal id outside these
    // ranges would not be cleared by PlantHeldSeed.
    return (adviceId >= 5 && adviceId <= 16) || (adviceId >= 23 && adviceId <= 31) || adviceId == 61 ||
           adviceId == 63;
}

// Advice about the held item, ended when the cursor empties.
bool IsHeldItemAdvice(int32_t adviceId)
{
    // Narrower than the placement ranges: id 5 goes away with the held item, while 12, 30 or 61
    // stays up when ClearCursor runs.
    return (adviceId >= 5 && adviceId <= 11) || (adviceId >= 23 && adviceId <= 28);
}
} // namespace

// Indexes mGridSquares directly, so the cell must lie on the grid; MouseDownWithPlant checks the
// row before calling. This only shows text, and the caller decides whether the item is dropped.
void Board::ShowPlantingRefusal(PlantingReason reason, int32_t col, int32_t row, int32_t seedType)
{
    const bool poolCell = mGridSquares[col][row] == GRIDSQUARE_POOL;
    const bool firstPotLevel = Mode() == GAMEMODE_ADVENTURE && mLevel == kFirstPotAdviceLevel && IsFirstPlayThrough();
    // The aquarium garden refuses the plants that do not live in water.
    const RefusalAdvice advice = Mode() == GAMEMODE_ZEN_GARDEN && reason == PLANT_ON_WATER
                                     ? RefusalAdvice{"[ZEN_ONLY_AQUATIC_PLANTS]", -1}
                                     : AdviceForRefusal(reason, seedType, poolCell, firstPotLevel);
    if (advice.mKey == nullptr)
        return;
    if (reason == PLANT_WRONG_PICTURE)
    {
        // The advice names the seed the picture wants on the cell.
        const std::string wanted = Plant::GetNameString(mChallenge->GetArtChallengeSeed(col, row), SEED_NONE);
        // The seed name has to be filled in before display, so this path looks the text up itself,
        // while the other one hands DisplayAdvice the key.
        DisplayAdvice(ReplaceFirstPlaceholder(LookupText(advice.mKey), "{SEED}", wanted), kAdviceStyle,
                      advice.mAdviceId);
        return;
    }
    DisplayAdvice(advice.mKey, kAdviceStyle, advice.mAdviceId);
}

// Removes the old plant when the same kind is planted over it; a wall-nut on a tall-nut removes
// nothing here. Health is not tested, so the cell must already have passed CanPlantAt. Read the
// layers before AddPlant, or the new plant could be the one that dies.
void Board::RemoveRepairedPlant(const PlantsOnSquare& layers, int32_t seedType)
{
    Plant* const main = layers.mNormalPlant;
    if ((seedType == WALL_NUT || seedType == TALL_NUT) && main != nullptr && main->mSeedType == seedType)
        main->Die();
    else if (seedType == PUMPKIN && layers.mPumpkinPlant != nullptr && layers.mPumpkinPlant->mSeedType == PUMPKIN)
        layers.mPumpkinPlant->Die();
}

bool Board::CanPickUpTutorialPacket() const
{
    return mSeedBank->mSeedPackets[kTutorialPacket].CanPickUp();
}

void Board::PointTutorialAtPacket(TutorialState arrowState, TutorialState noArrowState)
{
    if (CanPickUpTutorialPacket())
    {
        const SeedPacket& packet = mSeedBank->mSeedPackets[kTutorialPacket];
        // Packet positions are relative to the bank: a bank at x 10 with a packet at 85 puts the
        // arrow at 95.
        ShowTutorialArrow(mSeedBank->mX + packet.mX, mSeedBank->mY + packet.mY);
        mTutorialState = arrowState;
    }
    else
    {
        RemoveTutorialArrow();
        mTutorialState = noArrowState;
    }
}

// Runs after the plant is on the board and the packet is used, because it counts plants and asks
// whether the packet can be picked up again. Outside the three states that wait for a planting it
// changes nothing.
void Board::AdvancePlantingTutorial(int32_t seedType)
{
    if (mTutorialState == TUTORIAL_LEVEL_1_PLANT_PEASHOOTER)
    {
        // The count includes the plant just placed: with one the lesson waits for the packet
        // again, with two it is complete.
        SetTutorialState(mPlants.LiveCount() < 2 ? TUTORIAL_LEVEL_1_REFRESH_PEASHOOTER : TUTORIAL_LEVEL_1_COMPLETED);
        return;
    }
    const int32_t sunPlants = CountSunPlants();
    if (mTutorialState == TUTORIAL_LEVEL_2_PLANT_SUNFLOWER)
    {
        // Exactly two sun plants bring the advice, and the arrow step below still follows. From
        // three on the lesson ends instead.
        if (seedType == SUNFLOWER && sunPlants == 2)
            DisplayAdvice("[ADVICE_MORE_SUNFLOWERS]", 3, -1);
        else if (sunPlants >= 3)
        {
            // The countdown is touched only while the wave number is 0, so a later wave keeps its
            // own timing. The start value is set along with it to keep the pair equal.
            if (mCurrentWave == 0)
            {
                mZombieCountdown = 999;
                mZombieCountdownStart = 999;
            }
            mTutorialState = TUTORIAL_LEVEL_2_COMPLETED;
            return;
        }
        PointTutorialAtPacket(TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER, TUTORIAL_LEVEL_2_REFRESH_SUNFLOWER);
        return;
    }
    if (mTutorialState == TUTORIAL_MORESUN_PLANT_SUNFLOWER)
    {
        if (sunPlants >= 3)
        {
            mTutorialState = TUTORIAL_MORESUN_COMPLETED;
            DisplayAdvice("[ADVICE_PLANT_SUNFLOWER5]", 4, 60);
            mTutorialCountdown = -1;
            return;
        }
        PointTutorialAtPacket(TUTORIAL_MORESUN_PICK_UP_SUNFLOWER, TUTORIAL_MORESUN_REFRESH_SUNFLOWER);
    }
}

void Board::MouseDownWithPlant(int32_t x, int32_t y, int32_t clickCode)
{
    // Tested before the mode, so a negative click code cancels the held item in the zombie-side
    // modes too.
    if (clickCode < 0)
    {
        CancelCursorItem();
        mHost.PlaySoundEffect(kTapSound);
        return;
    }
    const GameMode mode = Mode();
    if (IsIZombieMode(mode))
    {
        mChallenge->IZombieMouseDownWithZombie(x, y, clickCode);
        return;
    }

    const int32_t seedType = GetSeedTypeInCursor();
    const int32_t col = PlantingPixelToGridX(x, y, seedType);
    const int32_t row = PlantingPixelToGridY(x, y, seedType);
    const int32_t cursorType = mCursorObject->mCursorType;
    // On a refused cell these items are let go, while any other stays in the cursor for another
    // try.
    const bool dropsOnRefusal = cursorType == CURSOR_GLOVE_PLANT || IsWhackAZombieLevel(mode, mLevel);
    const bool onZiro = col >= 0 && col < kMaxGridSizeX && row >= 0 && row <= kMaxGridSizeY;
    if (onZiro)
    {
        const PlantingReason reason = CanPlantAt(col, row, seedType);
        if (reason != PLANT_OK)
        {
            if (row < kMaxGridSizeY)
                ShowPlantingRefusal(reason, col, row, seedType);
            if (!dropsOnRefusal)
                return;
        }
        else
        {
            PlantHeldSeed(col, row, seedType);
            return;
        }
    }
    // Reached by a click outside the grid, whatever is held, or by a refusal that drops the item.
    CancelCursorItem();
    mHost.PlaySoundEffect(kTapSound);
}

// Expects a cell that CanPlantAt has accepted. Nothing on the cell changes until the room and sun
// checks have passed, and both early returns leave the item in the cursor.
void Board::PlantHeldSeed(int32_t col, int32_t row, int32_t seedType)
{
    CursorObject& cursor = *mCursorObject;
    const int32_t cursorType = cursor.mCursorType;
    const bool plantsFromSeed = cursorType == CURSOR_BANK_PLANT || cursorType == CURSOR_COIN_PLANT;
    // Room first: with a full pool nothing is paid and nothing replaced, and the item stays held.
    if (plantsFromSeed && (mPlants.LiveCount() >= kPlantCapacity || FindPlantDefinition(cursor.mSeedType) == nullptr))
    {
        LogFormatted("MouseDownWithPlant: no room for seed type {}", cursor.mSeedType);
        return;
    }
    if (IsPlacementAdvice(mAdviceShown))
        ClearMessage();
    // TakeSunMoney stands last in the condition because it spends: moved forward, it would charge
    // for easy planting, conveyor packets and items that do not come from the bank.
    if (!IsEasyPlanting() && cursorType == CURSOR_BANK_PLANT && !HasConveyorBeltSeedBank() &&
        !TakeSunMoney(GetSeedCost(seedType, SEED_NONE)))
        return;

    // Taken before anything dies. The later steps keep using these pointers, which is why the
    // cattail step tests mDead.
    const PlantsOnSquare layers = GetPlantsOnSquare(col, row);
    Plant* const main = layers.mNormalPlant;
    bool replacedAwake = false;
    int32_t replacedWakeCountdown = 0;
    if (main != nullptr && main->IsUpgradableTo(seedType))
    {
        // The sleep state must be read before the base dies; a gloom-shroom takes it over below.
        replacedAwake = !main->mAsleep;
        replacedWakeCountdown = main->mWakeCountdown;
        main->Die();
    }
    RemoveRepairedPlant(layers, seedType);
    if (seedType == COB_CANNON)
    {
        // The cannon covers two columns. Planted at column 3, it also replaces the normal plant at
        // column 4.
        if (Plant* right = GetTopPlantAt(col + 1, row, TOPPLANT_ONLY_NORMAL_POSITION))
            right->Die();
    }
    else if (seedType == CATTAIL)
    {
        if (layers.mUnderPlant != nullptr)
            layers.mUnderPlant->Die();
        // The upgrade step above may already have killed this plant, and it must not die twice.
        if (main != nullptr && !main->mDead)
            main->Die();
    }

    if (cursorType == CURSOR_GLOVE_PLANT)
    {
        ZenGarden* garden = mHost.GetZenGarden();
        // Looked up by id because the plant may have gone since it was picked up. In that case
        // nothing moves, but the cursor is still emptied.
        Plant* carried = mPlants.Find(cursor.mGlovePlantId);
        if (garden != nullptr && carried != nullptr && !carried->mDead)
            garden->MovePlant(*carried, col, row);
    }
    else if (cursorType == CURSOR_WHEELBARROW_PLANT)
    {
        // The spot's corner lies on no earlier spot of its page: it names the cell again.
        if (ZenGarden* garden = mHost.GetZenGarden())
            garden->PlacePlantFromWheelbarrow(GridToPixelX(col, row), GridToPixelY(col, row));
    }
    else if (cursorType == CURSOR_COIN_PLANT)
    {
        AddPlant(col, row, cursor.mSeedType, cursor.mImitaterType);
        if (Coin* coin = mCoins.Find(cursor.mCoinId))
        {
            // Planting uses up the coin that held the seed; an id that no longer finds a coin is
            // passed over.
            coin->mDead = true;
            KillAttachment(coin->mAttachmentId);
        }
        cursor.mCoinId = 0;
    }
    else if (cursorType == CURSOR_BANK_PLANT)
    {
        Plant* plant = AddPlant(col, row, cursor.mSeedType, cursor.mImitaterType);
        if (plant != nullptr && seedType == GLOOM_SHROOM)
        {
            // An awake base gives an awake gloom-shroom. A sleeping one hands on its countdown, so
            // with 40 left the new plant also starts at 40.
            if (replacedAwake)
                plant->SetSleeping(false);
            else
                plant->mWakeCountdown = replacedWakeCountdown;
        }
        // An index outside the bank's packets is no packet.
        if (cursor.mPacketIndex >= 0 && cursor.mPacketIndex < mSeedBank->mNumPackets)
            mSeedBank->mSeedPackets[size_t(cursor.mPacketIndex)].Use();
    }

    if (Mode() == GAMEMODE_COLUMN_AS_YOU_SEE_EM && plantsFromSeed)
    {
        // The copies cost nothing more, since sun and packet were settled once above. The clicked
        // row already has its plant, and the other rows are each judged by CanPlantAt, so a
        // blocked cell is skipped without stopping the rest.
        for (int32_t other = 0; other < kMaxGridSizeY; ++other)
        {
            if (other == row || CanPlantAt(col, other, seedType) != PLANT_OK)
                continue;
            // A full pool skips the copy whole: its base stays.
            if (mPlants.LiveCount() >= kPlantCapacity)
                break;
            RemoveRepairedPlant(GetPlantsOnSquare(col, other), seedType);
            AddPlant(col, other, cursor.mSeedType, cursor.mImitaterType);
        }
    }
    // Must come before ClearCursor, which takes a state still waiting for a planting as an item
    // put back and would return the lesson to picking up.
    AdvancePlantingTutorial(seedType);
    if (IsWallnutBowlingLevel(Mode(), mLevel))
        mHost.PlaySample(SOUND_BOWLING);
    ClearCursor();
}

void Board::ClearCursor()
{
    if (mMessageBanner->mCountdown > 0 && IsHeldItemAdvice(mAdviceShown))
        ClearMessage();
    CursorObject& cursor = *mCursorObject;
    cursor.mSeedType = SEED_NONE;
    cursor.mCursorType = CURSOR_NONE;
    cursor.mPacketIndex = -1;
    cursor.mCoinId = 0;
    cursor.mSpareId = 0;
    cursor.mCobCannonPlantId = 0;
    cursor.mGlovePlantId = 0;
    mHost.EnforceDefaultCursor();
    mChallenge->mGemrotMouseDown = 0;

    // The hammer returns only while the stage is running: not cleared, no next stage counting down
    // and no level end begun. This has to follow the reset to CURSOR_NONE, which would overwrite
    // it.
    if (IsWhackAZombieLevel(Mode(), mLevel) && !mStageCleared && mNextStageCountdown <= 0 && mLevelEndCountdown < 0)
        cursor.mCursorType = CURSOR_HAMMER;

    // A planting state still set here means the item was let go, so the lesson steps back to
    // picking up. The refresh states are checked again so that the arrow appears if the packet has
    // become ready.
    switch (mTutorialState)
    {
    case TUTORIAL_LEVEL_1_PLANT_PEASHOOTER:
        SetTutorialState(TUTORIAL_LEVEL_1_PICK_UP_PEASHOOTER);
        break;
    case TUTORIAL_LEVEL_2_PLANT_SUNFLOWER:
    case TUTORIAL_LEVEL_2_REFRESH_SUNFLOWER:
        PointTutorialAtPacket(TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER, TUTORIAL_LEVEL_2_REFRESH_SUNFLOWER);
        break;
    case TUTORIAL_MORESUN_PLANT_SUNFLOWER:
    case TUTORIAL_MORESUN_REFRESH_SUNFLOWER:
        PointTutorialAtPacket(TUTORIAL_MORESUN_PICK_UP_SUNFLOWER, TUTORIAL_MORESUN_REFRESH_SUNFLOWER);
        break;
    case TUTORIAL_SHOVEL_DIG:
    {
        DisplayAdvice("[ADVICE_CLICK_SHOVEL]", 8, -1);
        const Tavo::Rect shovel = GetShovelButtonRect();
        // For a button at 600, 0 that is 70 wide and 72 high, the arrow goes to 610, 7.
        ShowTutorialArrow(shovel.x + shovel.width / 2 - 25, shovel.y + shovel.height - 65);
        mTutorialState = TUTORIAL_SHOVEL_PICKUP;
        break;
    }
    default:
        break;
    }
}
