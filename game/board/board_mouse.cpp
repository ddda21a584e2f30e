/*
 * Turns mouse input on the board into actions. MouseHitTest finds the one thing under the point,
 * and the hover code, the cursor shape and the press handlers work from its result. A press goes
 * first to the widget and the challenge, then to coins, then to a handler chosen by what the
 * cursor holds. The menu and second button act on release, and only if they were usable at the
 * press. Several paths hand the board over for deletion, so the order of calls there matters.
 */
#include <algorithm>
#include <cmath>
#include "game/board/zen_garden.h"

#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/rect.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/cut_scene_host.h"
#include "game/board/seed_chooser_view.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_profile.h"
#include "game/services/game_button.h"
#include "game/services/image_size.h"

namespace
{
// The kinds are tested as ranges: 1 to 5 hold a plant, 9 to 15 are garden tools, and 6 together
// with 9 to 17 goes to MouseDownWithTool. A new kind must fit these ranges.
constexpr int32_t kEmptyCursor = 0;
constexpr int32_t kFirstPlantCursor = 1;
constexpr int32_t kLastPlantCursor = 5;
constexpr int32_t kShovelCursor = 6;
constexpr int32_t kHammerCursor = 7;
constexpr int32_t kCobTargetCursor = 8;
constexpr int32_t kWateringCanCursor = 9;
constexpr int32_t kLastGardenToolCursor = 15;
constexpr int32_t kWheelbarrowCursor = 16;
constexpr int32_t kLastToolCursor = 17;

constexpr int32_t kPointerSlot = 0;
constexpr int32_t kHandSlot = 1;
constexpr int32_t kDragSlot = 2;
constexpr int32_t kHiddenSlot = 11;

constexpr int32_t kLoadedCobState = 37;
constexpr int32_t kFiringCobState = 38;
constexpr int32_t kCobFiringTicks = 206;
constexpr int32_t kCobAimTicks = 30;
constexpr float kCobAimRadius = 100.0f;
constexpr int32_t kCobTopY = 80;

constexpr int32_t kZombiesWonRestartTime = 11000;
constexpr int32_t kGameOverDialog = 17;
constexpr int32_t kOptionsDialog = 18;
constexpr int32_t kVaseBlockingDialog = 37;
constexpr int32_t kGoldenCanItem = 13;
constexpr int32_t kTreeFoodItem = 28;
// Stock items hold 1000 plus the count once bought.
constexpr int32_t kConsumableBase = 1000;
constexpr int32_t kFertilizerItem = 14;
// The guide's line the store's leave button says in the garden lesson.
constexpr int32_t kLessonStoreMessage = 2600;

constexpr int32_t kSoundTap2 = 9;
constexpr int32_t kSoundPlant2 = 8;
constexpr int32_t kSoundShovel = 75;

constexpr int32_t kSlotHandleLeft = 473;
constexpr int32_t kSlotHandleRight = 527;
constexpr int32_t kSlotHandleHeight = 79;

// The widget manager's click codes: 1 a left press, 2 the second left press of a quick pair, 3 the
// middle button, negative the right. A quick second click on the next sun is as much a left click as
// the first, and the middle button never stands in for the left.
bool IsLeftClick(int32_t clickCode)
{
    return clickCode == 1 || clickCode == 2;
}

bool IsPlantCursor(int32_t cursor)
{
    return cursor >= kFirstPlantCursor && cursor <= kLastPlantCursor;
}

// The hammer and the cannon's target count as a free hand, so seed packets, the shovel and the
// buttons still answer while they are up.
bool HoldsNothingButTargets(int32_t cursor)
{
    return cursor == kEmptyCursor || cursor == kHammerCursor || cursor == kCobTargetCursor;
}

bool IsLiftedAward(int32_t type)
{
    return type == COIN_PRESENT_PLANT || type == COIN_AWARD_PRESENT ||
           (type >= COIN_PRESENT_MINIGAMES && type <= COIN_PRESENT_SURVIVAL);
}

// The right and bottom edges are outside: x 10 with width 5 covers 10 to 14, so neighbouring areas
// share no pixel.
bool InRect(const Tavo::Rect& rect, int32_t x, int32_t y)
{
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}
} // namespace

// Tells whether the board itself leaves its buttons free. The guide is left out here because
// CanTakeShovel must allow a press while he is leaving; CanUseGameButtons adds that test.
bool Board::ButtonsFreeOnBoard() const
{
    if (mLevelEndCountdown >= 0 || mPaused || mHost.GetDialogCount() >= 1)
        return false;
    if (!HoldsNothingButTargets(mCursorObject->mCursorType))
        return false;
    return mChallenge->mChallengeState != CHALLENGESTATE_ZEN_FADING;
}

bool Board::CanUseGameButtons() const
{
    return ButtonsFreeOnBoard() && !mHost.IsGuideOnScreen();
}

// Lists the clickable areas in absolute coordinates for the parts MouseHitTest answers with fixed
// rectangles. The conditions repeat those of MouseHitTest, so a change in one must be made in the
// other, or the areas and the clicks disagree.
void Board::GetClickAreas(std::vector<Tavo::ClickArea>& areas) const
{
    if (!visible || !mouseVisible)
        return;
    const Tavo::Point at = GetAbsPos();
    const auto add = [&](const Tavo::Rect& rect, int id, std::vector<const Tavo::Image*> faces) {
        Tavo::ClickArea area;
        area.rect = Tavo::Rect{at.x + rect.x, at.y + rect.y, rect.width, rect.height};
        area.id = id;
        area.faces = std::move(faces);
        areas.push_back(std::move(area));
    };
    const bool buttons = CanUseGameButtons();
    if (buttons)
    {
        mMenuButton->AddClickArea(areas);
        if (mSecondButton)
            mSecondButton->AddClickArea(areas);
    }
    const SeedBank& bank = *mSeedBank;
    if (HoldsNothingButTargets(mCursorObject->mCursorType) && bank.mNumPackets > 0)
    {
        for (const SeedPacket& packet : bank.mSeedPackets)
        {
            if (packet.mReelCountdown > 0 || packet.mSeedType == -1)
                continue;
            // The bank's last five pixels answer nothing.
            const int32_t left = packet.mX + packet.mConveyorOffset;
            // MouseHitTest accepts bank positions up to mWidth - 5, so the exclusive end is mWidth
            // - 4. In a bank 100 wide, a packet from 60 to 110 is cut at 96, and its last
            // answering pixel is 95.
            const int32_t right = std::min(left + packet.mWidth, bank.mWidth - 4);
            // A packet still wholly beyond the edge, as the conveyor offset can place it, has no
            // width left and gets no area.
            if (right > left)
                add(Tavo::Rect{bank.mX + left, bank.mY + packet.mY, right - left, packet.mHeight}, HIT_SEED_PACKET, {});
        }
    }
    if (mMenuButtonShown && CanTakeShovel())
        add(GetShovelButtonRect(), HIT_SHOVEL, {IMAGE_SHOVELBANK, IMAGE_SHOVEL});
    const GameMode mode = Mode();
    if ((mode == GAMEMODE_ZEN_GARDEN || mode == GAMEMODE_TREE_OF_WISDOM) && buttons)
    {
        // The loop counts through the hit kinds, so the tools must stay consecutive in the enum
        // from the watering can to the next garden.
        for (int32_t kind = HIT_WATERING_CAN; kind <= HIT_NEXT_GARDEN; ++kind)
        {
            if (!HasZenTool(kind) || (kind == HIT_TREE_FOOD && !mChallenge->TreeOfWisdomCanFeed()) ||
                (kind == HIT_NEXT_GARDEN && mMenuButton->mHidden))
                continue;
            // A tool stands on its slot of the bank: the two together are the button's look.
            const int32_t left = kind == HIT_NEXT_GARDEN ? 564 : GetZenToolButtonX(kind);
            add(Tavo::Rect{left, 0, ImageWidth(IMAGE_SHOVELBANK), ImageHeight(IMAGE_SHOVELBANK)}, kind, {});
        }
    }
}

bool Board::CanTakeShovel() const
{
    if (!ButtonsFreeOnBoard())
        return false;
    if (!mHost.IsGuideOnScreen())
        return true;
    // The lesson's advice and arrow point at the shovel as the guide turns to go, before he is off
    // the screen: a press on it then is the one they ask for, and he has no talk left for it to
    // move on.
    const bool shovelLesson =
        mTutorialState >= TUTORIAL_SHOVEL_PICKUP && mTutorialState <= TUTORIAL_SHOVEL_KEEP_DIGGING;
    const CutSceneHost* guide = mHost.GetCutSceneHost();
    return shovelLesson && guide != nullptr && guide->IsGuideLeaving();
}

// Returns the topmost live coin under the point, or null. Collected coins are skipped, so a coin
// already on its way cannot be clicked again.
Coin* Board::CoinHitTest(int32_t x, int32_t y) const
{
    const int32_t cursor = mCursorObject->mCursorType;
    const bool whack = IsWhackAZombieLevel(Mode(), mLevel);
    Coin* best = nullptr;
    for (uint32_t slot = 0; slot < mCoins.HighWater(); ++slot)
    {
        if (!mCoins.IsLiveSlot(slot))
            continue;
        Coin* coin = const_cast<Coin*>(mCoins.RecordAt(slot));
        if (coin->mDead || coin->mCollected)
            continue;
        // A seed packet coin cannot be taken while something is in hand, except on whack levels,
        // where the hammer is held.
        if (coin->mType == COIN_SEED_PACKET && cursor != kEmptyCursor && !whack)
            continue;
        float margin = coin->mType == COIN_SUN ? 15.0f : 0.0f;
        float below = 0;
        if (whack)
        {
            // On whack levels each coin answers 15 pixels around and 30 more below. A coin at y
            // 100 with height 60 answers from 85 up to 205.
            margin = 15.0f;
            below = 30.0f;
        }
        // The lift moves both edges, so the area shifts up without growing: an award at y 100 with
        // height 50 answers from 80 up to 130.
        const float lift = IsLiftedAward(coin->mType) ? 20.0f : 0.0f;
        const float left = coin->mPosX - margin;
        const float top = coin->mPosY - margin - lift;
        const float right = coin->mPosX + float(coin->mWidth) + margin;
        const float bottom = coin->mPosY + float(coin->mHeight) + margin + below - lift;
        const float px = float(x);
        const float py = float(y);
        if (px < left || px >= right || py < top || py >= bottom)
            continue;
        // The topmost wins; of equals the later in the pool, which is drawn last.
        if (best == nullptr || coin->mRenderOrder >= best->mRenderOrder)
            best = coin;
    }
    return best;
}

// Pumpkins and coffee beans share a cell with another plant, so they are tested by distance first.
// After that the grid cell decides, with rules that depend on the mode and the tool.
Plant* Board::PlantHitTest(int32_t x, int32_t y) const
{
    for (const Plant& plant : mPlants)
    {
        if (plant.mDead)
            continue;
        const float cx = float(plant.mX + 40);
        if (plant.mSeedType == PUMPKIN)
        {
            const float d = std::hypot(float(x) - cx, float(y) - float(plant.mY + 40));
            // With a plant inside, only the rim is the pumpkin's; its middle is the plant's.
            const bool filled = GetTopPlantAt(plant.mColumn, plant.mRow, TOPPLANT_ONLY_NORMAL_POSITION) != nullptr;
            // With the pumpkin at (200, 100) the centre is (240, 140). A click at (240, 170) is 30
            // away and hits the rim. One at (240, 150) is 10 away: it hits an empty pumpkin, but
            // with a plant inside it falls through to the cell lookup.
            if (d >= (filled ? 25.0f : 0.0f) && d <= 50.0f && y > plant.mY + 25)
                return const_cast<Plant*>(&plant);
        }
        else if (plant.mSeedType == COFFEE_BEAN)
        {
            // The bean answers within 15 pixels of the middle of its top edge, not of the cell's
            // centre.
            if (std::hypot(float(x) - cx, float(y) - float(plant.mY)) <= 15.0f)
                return const_cast<Plant*>(&plant);
        }
    }
    const int32_t col = PixelToGridX(x, y);
    const int32_t row = PixelToGridY(x, y);
    if (Mode() == GAMEMODE_ZEN_GARDEN)
    {
        const ZenGarden* garden = const_cast<BoardHost&>(mHost).GetZenGarden();
        const int32_t cursor = mCursorObject->mCursorType;
        Plant* plant = GetTopPlantAt(col, row, TOPPLANT_ZEN_TOOL_ORDER);
        // Tools other than the can and chocolate take the top plant whatever its need.
        if (garden == nullptr || (cursor != CURSOR_WATERING_CAN && cursor != CURSOR_CHOCOLATE))
            return plant;
        const auto record = [garden](const Plant* candidate) {
            return candidate != nullptr ? garden->RecordOf(*candidate) : nullptr;
        };
        if (cursor == CURSOR_WATERING_CAN)
        {
            // The can reaches for a thirsty plant beside the point too.
            if (const PottedPlant* potted = record(plant); potted != nullptr &&
                                                             garden->GetPlantsNeed(*potted) == PLANTNEED_WATER)
                return plant;
            // Reached only if the plant under the point is not thirsty. The cell 30 pixels left
            // and 20 up is tried then, and if that plant needs no water either, the can hits
            // nothing.
            Plant* beside = GetTopPlantAt(PixelToGridX(x - 30, y - 20), PixelToGridY(x - 30, y - 20),
                                          TOPPLANT_ZEN_TOOL_ORDER);
            const PottedPlant* potted = record(beside);
            return potted != nullptr && garden->GetPlantsNeed(*potted) == PLANTNEED_WATER ? beside : nullptr;
        }
        // Chocolate only for a grown, content plant that had none in the last five minutes.
        const PottedPlant* potted = record(plant);
        if (potted == nullptr || potted->mPlantAge != 3 || !garden->WasNeedMetThisDay(*potted) ||
            ZenGarden::SecondsBetween(garden->mNow, potted->mLastChocolateTime) < 300)
            return nullptr;
        return plant;
    }
    Plant* plant = GetTopPlantAt(col, row, TOPPLANT_DIGGING_ORDER);
    // Getting the pad or pot back while a pumpkin stands on the cell would let the shovel take the
    // ground from under the pumpkin, so this counts as no hit.
    if (plant != nullptr && (plant->mSeedType == LILY_PAD || plant->mSeedType == FLOWER_POT) &&
        GetTopPlantAt(col, row, TOPPLANT_ONLY_PUMPKIN) != nullptr)
        return nullptr;
    return plant;
}

// Finds the one target under a board point and says whether there is one. The order of the tests
// is the priority: buttons, seed packets, shovel, coins, snail, tree, garden tools, plants, vases,
// slot handle. The type behind mObject depends on mKind, so callers must check the kind before
// casting.
bool Board::MouseHitTest(int32_t x, int32_t y, HitResult& hit) const
{
    hit = HitResult{};
    const GameMode mode = Mode();
    if (mLevelEndCountdown >= 0)
        return false;
    // While the guide is on screen between vase stages, nothing on the board answers.
    if (IsSpookyPotsLevel(mode, mLevel) && mNextStageCountdown > 0 && mHost.IsGuideOnScreen())
        return false;
    auto found = [&hit](HitKind kind, void* object = nullptr) {
        hit.mKind = kind;
        hit.mObject = object;
        return true;
    };

    // The two buttons are asked for their own mouse-over state and do not use x and y, so that
    // state must be current when a press is tested.
    const bool buttons = CanUseGameButtons();
    if (mMenuButton->IsMouseOver() && buttons)
        return found(HIT_MENU_BUTTON);
    if (mSecondButton && mSecondButton->IsMouseOver() && buttons)
        return found(HIT_STORE_BUTTON);

    const int32_t cursor = mCursorObject->mCursorType;
    const SeedBank& bank = *mSeedBank;
    const int32_t bankX = x - bank.mX;
    const int32_t bankY = y - bank.mY;
    if (bankX <= bank.mWidth - 5 && bank.mNumPackets > 0)
    {
        for (const SeedPacket& packet : bank.mSeedPackets)
        {
            if (packet.mReelCountdown > 0 || packet.mSeedType == -1)
                continue;
            const int32_t left = packet.mX + packet.mConveyorOffset;
            if (bankX < left || bankX >= left + packet.mWidth || bankY < packet.mY || bankY >= packet.mY + packet.mHeight)
                continue;
            // Holding a plant, the packet is passed over: what lies beneath decides.
            if (HoldsNothingButTargets(cursor))
                return found(HIT_SEED_PACKET, const_cast<SeedPacket*>(&packet));
            break;
        }
    }

    if (mMenuButtonShown && CanTakeShovel() && InRect(GetShovelButtonRect(), x, y))
        return found(HIT_SHOVEL);

    // Coins are passed over while a cannon is being aimed, so a shot can land where a coin lies.
    if (cursor == kEmptyCursor || cursor == kHammerCursor)
    {
        if (Coin* coin = CoinHitTest(x, y))
            return found(HIT_COIN, coin);
    }

    if (mode == GAMEMODE_ZEN_GARDEN)
    {
        const ZenGarden* garden = const_cast<BoardHost&>(mHost).GetZenGarden();
        if (GridItem* snail = garden != nullptr ? garden->GetSnail() : nullptr)
        {
            const PlayerProfile* profile = mHost.GetProfile();
            // The subtraction is unsigned in 32 bits. Chocolate at 1000 and a clock of 4000 give
            // 3000, still fast; at 4600 it is over. A stored time later than the clock wraps to a
            // large number and counts as long ago.
            const uint32_t now32 = uint32_t(uint64_t(garden->mNow));
            const bool fast = profile != nullptr && now32 - uint32_t(profile->mSnorvelChocolateTime) < 3600u;
            const bool asleep = snail->mState == 23;
            const float px = float(x);
            const float py = float(y);
            // The two hands find the snail in different cases: chocolate when the last one is at
            // least 3600 seconds old, and the empty hand only when it sleeps.
            if (((cursor == CURSOR_CHOCOLATE && !fast) || (cursor == kEmptyCursor && asleep)) &&
                px >= snail->mPosX - 6.0f && px < snail->mPosX + 78.0f && py >= snail->mPosY - 10.0f &&
                py < snail->mPosY + 80.0f)
                return found(HIT_SNAIL, snail);
        }
    }
    if (mode == GAMEMODE_TREE_OF_WISDOM && cursor == kLastToolCursor)
    {
        const PlayerProfile* profile = mHost.GetProfile();
        // Without a profile the height is 0, which gives the smallest area.
        const int32_t height = profile != nullptr ? profile->mChallengeRecords[GAMEMODE_TREE_OF_WISDOM] : 0;
        Tavo::Rect tree{310, 275, 175, 175};
        // The steps are tested from the tallest down, so a height of 8 fails the first and takes
        // the area for 7 to 11. Testing the smallest first would catch the taller trees too.
        if (height >= 12)
            tree = Tavo::Rect{280, 155, 225, 305};
        else if (height >= 7)
            tree = Tavo::Rect{290, 215, 205, 225};
        else if (height >= 2)
            tree = Tavo::Rect{290, 255, 205, 195};
        if (InRect(tree, x, y))
            return found(HIT_TREE);
    }

    if ((mode == GAMEMODE_ZEN_GARDEN || mode == GAMEMODE_TREE_OF_WISDOM) && buttons)
    {
        for (int32_t kind = HIT_WATERING_CAN; kind <= HIT_NEXT_GARDEN; ++kind)
        {
            if (!HasZenTool(kind))
                continue;
            if (kind == HIT_TREE_FOOD && !mChallenge->TreeOfWisdomCanFeed())
                continue;
            // Without the menu button the next garden's sign is not drawn: no click finds it.
            if (kind == HIT_NEXT_GARDEN && mMenuButton->mHidden)
                continue;
            const int32_t left = kind == HIT_NEXT_GARDEN ? 564 : GetZenToolButtonX(kind);
            if (InRect(Tavo::Rect{left, 0, ImageWidth(IMAGE_SHOVELBANK), ImageHeight(IMAGE_SHOVELBANK)}, x, y))
                return found(HitKind(kind));
        }
    }

    // The hammer and the cannon's target pass through plants. MouseDownDispatch fires the cannon
    // only on HIT_NONE, so a plant found here would block shots at planted cells.
    if (cursor != kHammerCursor && cursor != kCobTargetCursor)
    {
        if (Plant* plant = PlantHitTest(x, y))
            return found(HIT_PLANT, plant);
    }

    const GameScene scene = mHost.GetGameScene();
    if (IsSpookyPotsLevel(mode, mLevel) && cursor == kEmptyCursor &&
        mChallenge->mChallengeState != CHALLENGESTATE_POT_HAMMER && scene == SCENE_PLAYING &&
        !mHost.IsDialogOpen(kGameOverDialog) && !mHost.IsDialogOpen(kVaseBlockingDialog))
    {
        if (GridItem* vase = GetGridItemAt(GRIDITEM_SCARY_POT, PixelToGridX(x, y), PixelToGridY(x, y)))
            return found(HIT_VASE, vase);
    }

    // Both ends count here: the handle covers 55 pixels across, 473 to 527, and 80 down, 0 to 79,
    // measured from the bank's corner.
    if (mode == GAMEMODE_SLOT_MACHINE && x >= bank.mX + kSlotHandleLeft && x <= bank.mX + kSlotHandleRight &&
        y >= bank.mY && y <= bank.mY + kSlotHandleHeight && mChallenge->mChallengeState == CHALLENGESTATE_NORMAL &&
        !mPaused && mNextStageCountdown <= 0 && mLevelEndCountdown < 0)
        return found(HIT_SLOT_MACHINE_HANDLE);
    return false;
}

// Narrows the hit test to plants a tool may work on. Whatever ranks above plants in MouseHitTest,
// such as a packet or the shovel button, gives null.
Plant* Board::ToolHitTest(int32_t x, int32_t y) const
{
    HitResult hit;
    if (!MouseHitTest(x, y, hit) || hit.mKind != HIT_PLANT)
        return nullptr;
    Plant* plant = static_cast<Plant*>(hit.mObject);
    // A grave buster cannot be dug up outside the garden.
    if (plant->mSeedType == GRAVE_BUSTER && Mode() != GAMEMODE_ZEN_GARDEN)
        return nullptr;
    return plant;
}

// The test is on the plant's centre in a box of 160 by 160 pixels around the point: x - 70 to x +
// 89 and y - 80 to y + 79. Only the plant that comes first in the tool order for its cell counts,
// so a pot below another plant does not.
bool Board::IsPlantWithinToolReach(int32_t x, int32_t y, const Plant& plant) const
{
    if (GetTopPlantAt(plant.mColumn, plant.mRow, TOPPLANT_ZEN_TOOL_ORDER) != &plant)
        return false;
    const int32_t cx = plant.mX + 40;
    const int32_t cy = plant.mY + 40;
    return cx >= x - 70 && cx <= x + 89 && cy >= y - 80 && cy <= y + 79;
}

void Board::HighlightPlantsForTool(int32_t x, int32_t y, const HitResult& hit)
{
    const PlayerProfile* profile = mHost.GetProfile();
    const bool zen = Mode() == GAMEMODE_ZEN_GARDEN;
    if (mCursorObject->mCursorType == kWateringCanCursor && profile != nullptr &&
        profile->mPurchases[kGoldenCanItem] != 0)
    {
        // The golden can marks each plant in reach instead of the one under the point, so the hit
        // is not used. Of the pots, this step adds the one in the pointer's own cell.
        for (Plant& plant : mPlants)
        {
            if (!plant.mDead && IsPlantWithinToolReach(x, y, plant))
                plant.mHighlighted = true;
        }
        if (Plant* pot = GetTopPlantAt(PixelToGridX(x, y), PixelToGridY(x, y), TOPPLANT_ONLY_UNDER_PLANT))
            pot->mHighlighted = true;
        return;
    }
    if (hit.mKind != HIT_PLANT)
        return;
    Plant* plant = static_cast<Plant*>(hit.mObject);
    if (plant->mSeedType == GRAVE_BUSTER && !zen)
        return;
    plant->mHighlighted = true;
    if (zen)
    {
        // In the garden the pot is marked along with its plant.
        if (Plant* pot = GetTopPlantAt(plant->mColumn, plant->mRow, TOPPLANT_ONLY_UNDER_PLANT))
            pot->mHighlighted = true;
    }
}

// Picks the pointer's shape from a hit the caller already has, or from a test of its own when
// given null. Handlers pass null after a click, because the click may have changed what is in hand
// or under the pointer.
void Board::UpdateCursor(const HitResult* given)
{
    // The chooser over the pointer keeps its own cursor.
    const CutSceneHost* cutSceneHost = mHost.GetCutSceneHost();
    const SeedChooserView* chooser = cutSceneHost != nullptr ? cutSceneHost->GetSeedChooser() : nullptr;
    if (mHost.GetDialogCount() >= 1 ||
        (chooser != nullptr && chooser->ChooserContains(mHost.GetMouseX(), mHost.GetMouseY())))
        return;
    int32_t slot = kPointerSlot;
    const GameScene scene = mHost.GetGameScene();
    // While paused, ending, frozen or after a loss, the plain pointer stays and no hit is needed.
    if (!mPaused && mLevelEndCountdown < 0 && mFreezeCountdown <= 0 && scene != SCENE_ZOMBIES_WON)
    {
        // The result is declared in this block because given may point to it until the switch is
        // done.
        HitResult own;
        if (given == nullptr)
        {
            // The host reports window coordinates, and the hit test wants them relative to the
            // board.
            MouseHitTest(mHost.GetMouseX() - x, mHost.GetMouseY() - y, own);
            given = &own;
        }
        const int32_t cursor = mCursorObject->mCursorType;
        const GameMode mode = Mode();
        bool hand = false;
        bool hidden = false;
        switch (given->mKind)
        {
        case HIT_NONE:
            // Over empty ground the hammer takes the pointer's place, so the pointer is hidden.
            hidden = cursor == kHammerCursor;
            break;
        case HIT_PLANT:
        {
            // Plants show the hand in the matching modes while the stage still runs, and elsewhere
            // only for a cannon ready to fire.
            const bool matching = (mode == GAMEMODE_GEMROT || mode == GAMEMODE_GEMROT_TWIST) && !mStageCleared &&
                                  mNextStageCountdown <= 0 && mLevelEndCountdown < 0;
            hand = matching || static_cast<const Plant*>(given->mObject)->mState == kLoadedCobState;
            break;
        }
        case HIT_SEED_PACKET:
            hand = static_cast<const SeedPacket*>(given->mObject)->CanPickUp();
            break;
        case HIT_VASE:
            hand = cursor == kEmptyCursor;
            hidden = cursor == kHammerCursor;
            break;
        default:
            // The other kinds are things to press, so they show the hand without further tests.
            hand = true;
            break;
        }
        const bool dragging = mode == GAMEMODE_GEMROT && mChallenge->mGemrotMouseDown != 0;
        // The order settles conflicts: a drag beats the hand, and the hand beats the hidden
        // pointer.
        if (dragging)
            slot = kDragSlot;
        else if (hand)
            slot = kHandSlot;
        else if (hidden)
            slot = kHiddenSlot;
    }
    mHost.SetCursorSlot(slot);
}

// Does one hit test and shares it with the cursor, the tooltip and the highlights, so the three
// agree on what is under the mouse.
void Board::UpdateMouseOver()
{
    const int32_t mouseX = mHost.GetMouseX() - x;
    const int32_t mouseY = mHost.GetMouseY() - y;
    HitResult hit;
    MouseHitTest(mouseX, mouseY, hit);
    UpdateCursor(&hit);
    UpdateToolTip(&hit);
    // Highlights are rebuilt on each call: they are cleared here first, and only the targets found
    // below are set again.
    for (Plant& plant : mPlants)
        plant.mHighlighted = false;
    if (IsSpookyPotsLevel(Mode(), mLevel))
    {
        for (GridItem& item : mGridItems)
            item.mHighlighted = false;
        if (hit.mKind == HIT_VASE)
        {
            static_cast<GridItem*>(hit.mObject)->mHighlighted = true;
            return;
        }
    }
    const int32_t cursor = mCursorObject->mCursorType;
    const ZenGarden* garden = mHost.GetZenGarden();
    if (Mode() == GAMEMODE_ZEN_GARDEN && garden != nullptr)
    {
        // The snail is lit only for chocolate, though an empty hand can also hit it while it
        // sleeps.
        if (GridItem* snail = garden->GetSnail())
            snail->mHighlighted = hit.mKind == HIT_SNAIL && cursor == CURSOR_CHOCOLATE;
    }
    // The wheelbarrow picks a plant up only while none is in it.
    const bool wheelbarrowEmpty = garden == nullptr || garden->GetPottedPlantInWheelbarrow() == nullptr;
    if (cursor == kShovelCursor || (cursor >= kWateringCanCursor && cursor <= kLastGardenToolCursor) ||
        (cursor == kWheelbarrowCursor && GetSeedTypeInCursor() == -1 && wheelbarrowEmpty))
    {
        HighlightPlantsForTool(mouseX, mouseY, hit);
        return;
    }
    const int32_t seedType = GetSeedTypeInCursor();
    if (!IsPlantCursor(cursor) || seedType < 0)
        return;
    const int32_t col = PlantingPixelToGridX(mouseX, mouseY, seedType);
    const int32_t row = PlantingPixelToGridY(mouseX, mouseY, seedType);
    // From here on the cell accepts the plant in hand, so whatever is marked below is what
    // planting would act on.
    if (CanPlantAt(col, row, seedType) != PLANT_OK)
        return;
    Plant* target = nullptr;
    if (seedType == COFFEE_BEAN || seedType == WALL_NUT || seedType == TALL_NUT)
    {
        Plant* main = GetTopPlantAt(col, row, TOPPLANT_ONLY_NORMAL_POSITION);
        // A coffee bean marks a sleeping plant; a wall-nut or tall-nut marks a plant of its own
        // kind. Over a bare cell there is nothing to mark.
        if (main != nullptr && (seedType == COFFEE_BEAN ? main->mAsleep : main->mSeedType == seedType))
            target = main;
    }
    else if (seedType == PUMPKIN)
    {
        target = GetTopPlantAt(col, row, TOPPLANT_ONLY_PUMPKIN);
    }
    if (target != nullptr)
        target->mHighlighted = true;
}

// Sends off the cannon whose id the cursor kept. The id is looked up afresh because the plant may
// have died since it was picked.
void Board::FireCobCannon(int32_t x, int32_t y)
{
    Plant* cob = mPlants.Find(mCursorObject->mCobCannonPlantId);
    // A cannon that went while it was aimed fires nothing.
    if (cob == nullptr || cob->mDead)
        return;
    // The state, timer and target are set before the animation is looked up, so the shot goes on
    // even when the body has no animation to play.
    cob->mState = kFiringCobState;
    cob->mStateCountdown = kCobFiringTicks;
    cob->mTargetX = x - 47;
    cob->mTargetY = y;
    EffectSystem* effects = g_effectSystem;
    Reanimation* body = effects != nullptr && effects->mReanimationHolder
                            ? effects->mReanimationHolder->Find(cob->mBodyReanimId)
                            : nullptr;
    if (body == nullptr)
        return;
    body->PlayAnim("anim_shooting", LOOP_ONCE_THEN_HOLD, 20, 12.0f);
    // The cob's track is set back to opaque white; a body without that track gives a negative
    // index and is left alone.
    const int32_t track = body->TrackIndexByName("CobCannon_Cob");
    if (track >= 0)
        body->mTrackInstances[track].mTrackColor = Tavo::Color(255, 255, 255, 255);
}

// Each press either keeps the target, fires, or drops it. A press above y 80 or with another
// button drops it without a shot.
bool Board::MouseDownOnCobTarget(int32_t x, int32_t y, int32_t clickCode)
{
    const bool fires = IsLeftClick(clickCode) && y >= kCobTopY;
    // The guard holds while mPlantMoveCountdown is above zero. For a cannon picked at (200, 300),
    // a click at (250, 380) is about 94 away and only keeps the target; one at (260, 380) is
    // exactly 100 away and fires.
    if (fires && mPlantMoveCountdown > 0 &&
        std::hypot(float(x - mPlantMoveX), float(y - mPlantMoveY)) < kCobAimRadius)
    {
        // The click that picked the cannon, or one right after it: the target stays held.
        UpdateCursor(nullptr);
        return true;
    }
    if (fires)
        FireCobCannon(x, y);
    ClearCursor();
    UpdateCursor(nullptr);
    return true;
}

// Handles presses with a free hand: picking a cannon to aim, taking a seed packet, changing
// gardens or lifting a tool. The hammer and target cursors come here too.
void Board::MouseDownWithEmptyHand(int32_t x, int32_t y, int32_t clickCode, const HitResult& hit)
{
    switch (hit.mKind)
    {
    case HIT_PLANT:
    {
        Plant* plant = static_cast<Plant*>(hit.mObject);
        if (!IsLeftClick(clickCode) || plant->mState != kLoadedCobState)
            return;
        // The old cursor is emptied before the new fields go in; clearing afterwards would lose
        // the cannon's id.
        ClearCursor();
        CursorObject& cursor = *mCursorObject;
        cursor.mSeedType = -1;
        cursor.mCursorType = kCobTargetCursor;
        cursor.mPacketIndex = -1;
        cursor.mCoinId = 0;
        cursor.mCobCannonPlantId = mPlants.IdOf(plant);
        // The position and countdown saved here are what MouseDownOnCobTarget uses to tell the
        // picking click from a shot.
        mPlantMoveCountdown = kCobAimTicks;
        mPlantMoveX = x;
        mPlantMoveY = y;
        return;
    }
    case HIT_SEED_PACKET:
        // The packet answers the left button only.
        if (!mPaused && IsLeftClick(clickCode))
            static_cast<SeedPacket*>(hit.mObject)->MouseDown();
        return;
    case HIT_NEXT_GARDEN:
        if (Mode() == GAMEMODE_TREE_OF_WISDOM)
        {
            mChallenge->TreeOfWisdomConsumeFood();
            // The board goes to the deferred delete list here: nothing below reads it.
            mHost.PlaySample(SOUND_TAP);
            mHost.SwitchToMode(GAMEMODE_ZEN_GARDEN);
            return;
        }
        mHost.PlaySample(SOUND_TAP);
        if (Mode() == GAMEMODE_ZEN_GARDEN)
        {
            if (ZenGarden* garden = mHost.GetZenGarden())
                garden->GotoNextGarden();
        }
        return;
    default:
        break;
    }
    // What remains is the run of tool kinds from the shovel to the tree food. Coins, vases and the
    // buttons fall out here.
    if (hit.mKind < HIT_SHOVEL || hit.mKind > HIT_TREE_FOOD || mPaused)
        return;
    // Before play begins a tool can be taken only in the shovel lesson.
    if (mHost.GetGameScene() != SCENE_PLAYING &&
        (mTutorialState < TUTORIAL_SHOVEL_PICKUP || mTutorialState > TUTORIAL_SHOVEL_KEEP_DIGGING))
        return;
    CursorObject& cursor = *mCursorObject;
    if (hit.mKind == HIT_SHOVEL)
    {
        if (mTutorialState == TUTORIAL_SHOVEL_PICKUP)
            SetTutorialState(TUTORIAL_SHOVEL_DIG);
        cursor.mCursorType = kShovelCursor;
        mHost.PlaySoundEffect(kSoundShovel);
    }
    else if (hit.mKind == HIT_TREE_FOOD)
    {
        const PlayerProfile* profile = mHost.GetProfile();
        if (!mChallenge->TreeOfWisdomCanFeed())
            return;
        // A count of 1000 or less means none are left, and 1003 means three. An empty stock buzzes
        // and leaves the cursor as it was.
        if (profile == nullptr || profile->mPurchases[kTreeFoodItem] <= kConsumableBase)
        {
            mHost.PlaySample(SOUND_BUZZER);
            return;
        }
        cursor.mCursorType = kLastToolCursor;
        mHost.PlaySoundEffect(kSoundTap2);
    }
    else
    {
        if (!PickUpGardenTool(hit.mKind))
            return;
    }
    // No plant is in hand now, so a seed type left from earlier must not stay behind the tool.
    cursor.mSeedType = -1;
}

// The right button puts the tool down with a tap, the middle button does nothing, and the left
// uses it. Outside the garden a left press ends with an empty cursor, even when it hit nothing.
void Board::MouseDownWithTool(int32_t x, int32_t y, int32_t clickCode)
{
    if (clickCode < 0)
    {
        ClearCursor();
        mHost.PlaySoundEffect(kSoundTap2);
        return;
    }
    if (!IsLeftClick(clickCode))
        return;
    const GameMode mode = Mode();
    if (mode == GAMEMODE_TREE_OF_WISDOM)
    {
        // The hit is not passed in, so the tree is tested again here. A press beside it feeds
        // nothing and still puts the food down.
        HitResult target;
        MouseHitTest(x, y, target);
        if (target.mKind == HIT_TREE && mCursorObject->mCursorType == kLastToolCursor)
            mChallenge->TreeOfWisdomFeed();
        ClearCursor();
        return;
    }
    if (mode == GAMEMODE_ZEN_GARDEN)
    {
        // The garden has its own handling and the cursor is not cleared here, unlike on the other
        // paths.
        MouseDownWithGardenTool(x, y);
        return;
    }
    Plant* plant = ToolHitTest(x, y);
    if (plant == nullptr)
    {
        mHost.PlaySoundEffect(kSoundTap2);
    }
    else if (mCursorObject->mCursorType == kShovelCursor)
    {
        mHost.PlaySoundEffect(kSoundPlant2);
        ++mPlantsDugUp;
        // The pumpkin, column and row are read before the plant dies. A lily pad then takes the
        // cattail's place, so the pumpkin is not left without anything beneath it.
        const bool cattailInPumpkin =
            plant->mSeedType == CATTAIL && GetTopPlantAt(plant->mColumn, plant->mRow, TOPPLANT_ONLY_PUMPKIN) != nullptr;
        const int32_t col = plant->mColumn;
        const int32_t row = plant->mRow;
        plant->Die();
        if (cattailInPumpkin)
            NewPlant(col, row, LILY_PAD, SEED_NONE);
        // The peashooters are counted after the digging: with none left the lesson step is
        // complete, otherwise the player is told to go on.
        if (mTutorialState == TUTORIAL_SHOVEL_DIG || mTutorialState == TUTORIAL_SHOVEL_KEEP_DIGGING)
            SetTutorialState(CountPlantsOfType(PEASHOOTER) == 0 ? TUTORIAL_SHOVEL_COMPLETED
                                                                 : TUTORIAL_SHOVEL_KEEP_DIGGING);
    }
    ClearCursor();
}

void Board::MouseMove(int x, int y)
{
    // The one drag routine of the match-three mode: the widget calls this for moves and drags.
    if (Mode() == GAMEMODE_GEMROT && !IsLevelEnding() && mChallenge->mGemrotMouseDown != 0)
        mChallenge->GemrotMouseDrag(x, y);
    // The idle garden wakes when the mouse moves over the focused window.
    if (Mode() == GAMEMODE_ZEN_GARDEN && mHost.IsActive() && mChallenge->mChallengeState == CHALLENGESTATE_ZEN_FADING)
    {
        // Leaving the fading state is also what makes the buttons usable again, since
        // ButtonsFreeOnBoard refuses them during the fade.
        mChallenge->mChallengeState = CHALLENGESTATE_NORMAL;
        mChallenge->mChallengeStateCounter = 3000;
    }
}

void Board::MouseDrag(int x, int y)
{
    MouseMove(x, y);
}

// Takes a press through its steps in order: hover state, widget, freeze, challenge, buttons,
// scene, coins, then the item in hand. A step that uses the press up returns, so moving one
// changes what a click can reach.
void Board::MouseDownDispatch(int x, int y, int clickCode)
{
    UpdateMouseOver();
    Tavo::Widget::MouseDownDispatch(x, y, clickCode);
    // Remembers a press made while the buttons were not usable, so MouseUpDispatch can ignore its
    // release. Otherwise a press that frees the buttons could open the menu when the mouse button
    // comes up.
    mButtonPressPending = !CanUseGameButtons();
    if (mFreezeCountdown > 0)
        return;

    HitResult hit;
    MouseHitTest(x, y, hit);
    ChallengeHit challengeHit;
    challengeHit.mKind = hit.mKind;
    // The object is passed on only for a vase, as other kinds point to other types.
    challengeHit.mGridItem = hit.mKind == HIT_VASE ? static_cast<GridItem*>(hit.mObject) : nullptr;
    // The challenge sees the press before coins and tools do, and a true result ends the handling.
    if (mChallenge->MouseDown(x, y, clickCode, challengeHit))
        return;

    const GameMode mode = Mode();
    // Only the sound belongs to the press; the buttons do their work in MouseUpDispatch.
    if (IsLeftClick(clickCode) && hit.mKind == HIT_MENU_BUTTON)
        mHost.PlaySample(SOUND_GRAVEBUTTON);
    if (IsLeftClick(clickCode) && hit.mKind == HIT_STORE_BUTTON)
    {
        if (mode == GAMEMODE_LAST_STAND)
            mHost.PlaySample(SOUND_GRAVEBUTTON);
        else if (mode == GAMEMODE_ZEN_GARDEN || mode == GAMEMODE_TREE_OF_WISDOM)
            mHost.PlaySample(SOUND_TAP);
    }

    const GameScene scene = mHost.GetGameScene();
    if (scene == SCENE_LEVEL_INTRO)
    {
        // A press while the player looks at the ziro brings the chooser back up.
        if (CutSceneHost* cutSceneHost = mHost.GetCutSceneHost(); cutSceneHost != nullptr)
        {
            if (SeedChooserView* chooser = cutSceneHost->GetSeedChooser())
                chooser->EndViewZiroHold();
        }
        // During the intro a press also moves the guide's talk on, and the handling then continues
        // below.
        if (mCutScene->IsGuideTalkRunning())
            mCutScene->AdvanceGuideMessage(false);
    }
    if (scene == SCENE_ZOMBIES_WON)
    {
        // The board is deleted after the restart: nothing of it may be touched then.
        if (mCutScene->mCutsceneTime >= kZombiesWonRestartTime)
            mHost.RestartLevel();
        // After a loss no press goes further than this, including those that come too early to
        // restart.
        return;
    }

    if (hit.mKind == HIT_COIN && IsLeftClick(clickCode))
    {
        Coin* coin = static_cast<Coin*>(hit.mObject);
        // A press on a coin ends here even when it cannot be collected, for instance while paused,
        // so it never falls through to the plant beneath.
        if (!mPaused && scene == SCENE_PLAYING && !coin->mDead && !coin->mCollected)
        {
            coin->PlayCollectSound();
            coin->Collect();
            if (mode == GAMEMODE_ADVENTURE && mLevel == 1 && IsFirstPlayThrough())
                DisplayAdvice("[ADVICE_CLICKED_ON_SUN]", 2, 1);
        }
        UpdateCursor(nullptr);
        return;
    }

    const int32_t cursor = mCursorObject->mCursorType;
    // Only a press on nothing goes to the aiming code. Over a packet or the shovel, the target
    // cursor counts as a free hand and the press takes that item instead.
    if (hit.mKind == HIT_NONE && cursor == kCobTargetCursor)
    {
        MouseDownOnCobTarget(x, y, clickCode);
        return;
    }
    if (IsPlantCursor(cursor))
        MouseDownWithPlant(x, y, clickCode);
    else if (HoldsNothingButTargets(cursor))
        MouseDownWithEmptyHand(x, y, clickCode, hit);
    else if (cursor == kShovelCursor || (cursor >= kWateringCanCursor && cursor <= kLastToolCursor))
        MouseDownWithTool(x, y, clickCode);
    UpdateCursor(nullptr);
}

// Carries out the menu button and the second button on release. What the second button does
// depends on the mode: it starts the onslaught in the last stand and visits the store from the
// tree or the garden.
void Board::MouseUpDispatch(int x, int y, int clickCode)
{
    Tavo::Widget::MouseUpDispatch(x, y, clickCode);
    if (mButtonPressPending)
    {
        mButtonPressPending = false;
        return;
    }
    const GameMode mode = Mode();
    if (mode == GAMEMODE_GEMROT)
    {
        // The drag ends before the button tests below, so it is finished even when the buttons are
        // not usable.
        mChallenge->GemrotMouseUp();
    }
    // Releases of the right button have a negative code and stop here.
    if (!CanUseGameButtons() || clickCode <= 0)
        return;

    if (mMenuButton->IsMouseOver() && !mHost.IsDialogOpen(kGameOverDialog) && !mHost.IsDialogOpen(kOptionsDialog))
    {
        // The button's pressed and hover marks are reset by hand before a dialog opens or the
        // board is left, so it does not stay drawn as pressed.
        mMenuButton->mIsDown = false;
        mMenuButton->mIsOver = false;
        UpdateCursor(nullptr);
        ClearCursor();
        if (mTutorialState == TUTORIAL_ZEN_GARDEN_COMPLETED)
        {
            // The garden lesson's continue button goes on with the adventure; the board is deleted
            // after this press's handling.
            mHost.SetBoardResult(BOARDRESULT_WON);
            if (CutSceneHost* host = mHost.GetCutSceneHost())
                host->StartGame(GAMEMODE_ADVENTURE, false);
            return;
        }
        if (mode == GAMEMODE_ZEN_GARDEN || mode == GAMEMODE_TREE_OF_WISDOM)
        {
            // The result is set before leaving, while this board is still the one being played.
            mHost.SetBoardResult(BOARDRESULT_QUIT);
            mHost.LeaveBoardForMenu();
            return;
        }
        mHost.PlaySample(SOUND_PAUSE);
        mHost.ShowOptionsDialog();
        return;
    }
    if (mSecondButton && mSecondButton->IsMouseOver() && mode == GAMEMODE_LAST_STAND)
    {
        // The button hides and disables itself so the onslaught cannot be started twice, and both
        // countdown fields get the same 10 so that the first zombies come soon.
        mChallenge->mChallengeState = CHALLENGESTATE_LAST_STAND_ONSLAUGHT;
        mSecondButton->mHidden = true;
        mSecondButton->mDisabled = true;
        mZombieCountdown = 10;
        mZombieCountdownStart = 10;
    }
    if (mSecondButton && mSecondButton->IsMouseOver() && mode == GAMEMODE_TREE_OF_WISDOM)
    {
        // The food is used up before the store opens. If the store leads back to the tree the mode
        // starts anew; otherwise the board stays and just the music is started again.
        mChallenge->TreeOfWisdomConsumeFood();
        if (mHost.VisitStoreFromBoard(-1))
        {
            // The board goes to the deferred delete list here: nothing below reads it.
            mHost.SwitchToMode(GAMEMODE_TREE_OF_WISDOM);
            return;
        }
        mHost.StartGardenMusic();
        return;
    }
    if (mSecondButton && mSecondButton->IsMouseOver() && mode == GAMEMODE_ZEN_GARDEN)
        VisitStoreFromGarden();
}

// Visits the store from the garden and picks the garden up again afterwards. The garden is left
// before the store opens; its clock, music and snail come back only if this board is still current
// and the player did not go on to the tree.
void Board::VisitStoreFromGarden()
{
    ZenGarden* garden = mHost.GetZenGarden();
    PlayerProfile* profile = mHost.GetProfile();
    ClearMessage();
    if (garden != nullptr)
        garden->LeaveGarden();
    // The lesson state is read once before the visit, because it decides the stock, the store's
    // message and the steps after the return.
    const bool lesson = mTutorialState == TUTORIAL_ZEN_GARDEN_VISIT_STORE;
    // The lesson's store hands out the fertilizer the lesson needs.
    if (lesson && profile != nullptr)
        profile->mPurchases[kFertilizerItem] = kConsumableBase + 5;
    const bool toTree = mHost.VisitStoreFromBoard(lesson ? kLessonStoreMessage : -1);
    // The store waited in a nested loop: nothing more while shutting down or once this board is gone.
    if (mHost.IsShuttingDown() || mHost.GetCurrentBoard() != this)
        return;
    if (toTree)
    {
        // The board goes to the deferred delete list here: nothing below reads it.
        mHost.SwitchToMode(GAMEMODE_TREE_OF_WISDOM);
        return;
    }
    // Time passed while the store was open, so the garden reads the clock again before needs and
    // waiting times are judged by it.
    if (garden != nullptr)
        garden->RefreshClock();
    mHost.StartGardenMusic();
    // The lesson moves on to fertilizing only after a return to this garden; a trip to the tree or
    // a shutdown leaves its state as it was.
    if (lesson)
    {
        DisplayAdvice("[ADVICE_ZEN_GARDEN_FERTILIZE]", MESSAGE_STYLE_ZEN_GARDEN_LONG, -1);
        mTutorialState = TUTORIAL_ZEN_GARDEN_FERTILIZE_PLANTS;
    }
    if (garden != nullptr)
        garden->AddSnail();
}

