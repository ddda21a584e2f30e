/*
 * Handles clicks in the zen garden: using tools, feeding chocolate, moving plants by wheelbarrow,
 * selling them, and leading the tutorial talk. A tool works in two steps: MouseDownWithTool takes
 * the stock and puts an animated tool item on the board, and ApplyTool, given that item's kind of
 * state, changes the plant if it has the matching need. Plants on the board are tied to records in
 * the player profile by index, so removing a record means renumbering the plants that follow it.
 * SetupForZenTutorial hides the menu button, and ApplyTool gives it back when the last sprout has
 * grown.
 */
#include <algorithm>

#include "effects/core/effect_lookup.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/text/text_table.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_interface.h"
#include "game/board/board_records.h"
#include "game/board/challenge.h"
#include "game/board/cut_scene_host.h"
#include "game/board/message_banner.h"
#include "game/board/zen_garden.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "game/services/game_button.h"
#include "framework/graphics/memory_image.h"
#include "game/services/image_size.h"
#include "game/data/store_item.h"
#include "game/units/plant.h"

namespace
{
// A stock that runs out holds 1000 plus what is left once bought.
constexpr int32_t kStockBase = 1000;
// The slot in the profile's purchases where chocolate is counted.
constexpr int32_t kChocolateStock = 26;
// Reads as five left, since the base of 1000 is not part of the stock.
constexpr int32_t kTutorialFertilizer = kStockBase + 5;
constexpr int32_t kToolRenderOrder = 800000;
// The challenge's state counter is put back to this on each click in the garden.
constexpr int32_t kIdleCountdown = 3000;
constexpr int32_t kStoreDialog = 4;
constexpr int32_t kSaleDialog = 47;
constexpr int32_t kSaleYes = 1000;
constexpr int32_t kSnailSleepingAdvice = 58;
constexpr int32_t kChocolateParticles = 70;
constexpr int32_t kGiveMarigoldsMessage = 2102;
constexpr int32_t kPickUpWaterMessage = 2104;
constexpr int32_t kTutorialFirstMessage = 2100;

constexpr int32_t kWateringCanReanim = 107;
constexpr int32_t kFertilizerReanim = 108;
constexpr int32_t kBugSprayReanim = 109;
constexpr int32_t kPhonographReanim = 110;

// Returns null when there is no effect system; the tool item then goes without a picture.
Reanimation* NewToolAnimation(int32_t type, float x, float y)
{
    EffectSystem* effects = g_effectSystem;
    if (effects == nullptr || !effects->mReanimationHolder)
        return nullptr;
    return AllocReanimation(effects->mReanimationHolder.get(), x, y, 0, ReanimType(type));
}

uint32_t Low32(int64_t seconds)
{
    return uint32_t(uint64_t(seconds));
}

// Takes one from the stock if any is left: 1003 becomes 1002 and succeeds. Both 0, never bought,
// and 1000, used up, are refused, so the count never falls below the base.
bool TakeStock(PlayerProfile& profile, int32_t item)
{
    if (profile.mPurchases[item] <= kStockBase)
        return false;
    --profile.mPurchases[item];
    return true;
}
} // namespace

// The age picks the column and is clamped to the four stages. Marigolds are tested first and keep
// their own prices; a full-grown night or water plant brings 1000, another plant 800.
int32_t ZenGarden::SellPrice(const PottedPlant& plant)
{
    const int32_t stage = std::clamp(plant.mPlantAge, 0, 3);
    static constexpr int32_t kMarigold[] = {150, 200, 250, 300};
    static constexpr int32_t kNightOrWater[] = {150, 300, 500, 1000};
    static constexpr int32_t kOther[] = {150, 300, 500, 800};
    if (plant.mSeedType == MARIGOLD)
        return kMarigold[stage];
    if (IsNightOrWaterPlant(plant.mSeedType))
        return kNightOrWater[stage];
    return kOther[stage];
}

// Works on whatever the board has highlighted, not on the position clicked; x and y matter only
// for the golden watering can. The cursor is emptied at the end even if nothing was used.
void ZenGarden::MouseDownWithTool(int32_t x, int32_t y, int32_t cursorType)
{
    PlayerProfile* profile = mHost.GetProfile();
    if (mBoard == nullptr || profile == nullptr)
        return;
    Plant* target = nullptr;
    for (Plant& plant : mBoard->mPlants)
    {
        // Only a plant with a profile record can be tended, which an index of -1 rules out.
        if (!plant.mDead && plant.mHighlighted && plant.mPottedPlantIndex != -1)
        {
            target = &plant;
            break;
        }
    }

    if (cursorType == CURSOR_CHOCOLATE)
    {
        GridItem* snail = GetSnail();
        // The stock is tested last, so no chocolate is taken unless a highlighted snail is there
        // to eat it.
        if (snail != nullptr && snail->mHighlighted && TakeStock(*profile, kChocolateStock))
        {
            const uint32_t now32 = Low32(mNow);
            // Feeding also wakes the snail, by the same time in the same slot that a click writes.
            // A time of 0 would mean not bought, so 1 is stored instead.
            profile->mPurchases[STORE_ITEM_SNORVEL_THE_SNAIL] = int32_t(now32 == 0 ? 1 : now32);
            mHost.PlaySample(SOUND_TAP);
            if (mBoard->mAdviceShown == kSnailSleepingAdvice)
                mBoard->ClearMessage();
            profile->mSnorvelWokenByPlayer = 1;
            CreateParticleSystem(kChocolateParticles, snail->mPosX + 40.0f, snail->mPosY + 40.0f,
                                 snail->mRenderOrder + 1);
            // This time is what makes the snail fast; the waking time above would only keep it
            // awake.
            profile->mSnorvelChocolateTime = int32_t(now32);
            mHost.PlaySoundEffect(SFX_WAKEUP);
            mHost.PlaySample(SOUND_MINDCONTROLLED);
        }
        // Each chocolate fed needs one in stock: with one left the snail, fed first, takes it.
        if (target != nullptr && TakeStock(*profile, kChocolateStock))
        {
            // Unlike the snail's time, this one is kept in full width.
            if (PottedPlant* record = RecordOf(*target))
                record->mLastChocolateTime = mNow;
            target->mLaunchCountdown = 60;
            CreateParticleSystem(kChocolateParticles, float(target->mX + 40), float(target->mY + 40),
                                 target->mRenderOrder + 1);
            mHost.PlaySoundEffect(SFX_WAKEUP);
        }
        mBoard->ClearCursor();
        return;
    }

    if (target != nullptr)
    {
        // A state still at 0 after the switch means the cursor holds no garden tool, and then no
        // item is made.
        int32_t state = 0;
        int32_t sound = SFX_NONE;
        // Tools left at -1, the watering can and the phonograph, use up no stock.
        int32_t stock = -1;
        switch (cursorType)
        {
        case CURSOR_WATERING_CAN:
            state = GRIDITEM_STATE_ZEN_TOOL_WATERING_CAN;
            sound = SFX_WATERING;
            break;
        case CURSOR_FERTILIZER:
            state = GRIDITEM_STATE_ZEN_TOOL_FERTILIZER;
            sound = SFX_FERTILIZER;
            stock = STORE_ITEM_FERTILIZER;
            break;
        case CURSOR_BUG_SPRAY:
            state = GRIDITEM_STATE_ZEN_TOOL_BUG_SPRAY;
            sound = SFX_BUGSPRAY;
            stock = STORE_ITEM_BUG_SPRAY;
            break;
        case CURSOR_PHONOGRAPH:
            state = GRIDITEM_STATE_ZEN_TOOL_PHONOGRAPH;
            sound = SFX_PHONOGRAPH;
            break;
        default:
            break;
        }
        // A tool whose stock is used up acts on nothing; the board offers it only while some is left.
        const bool stocked = stock == -1 || TakeStock(*profile, stock);
        GridItem* item = state != 0 && stocked ? mBoard->mGridItems.Alloc() : nullptr;
        if (item != nullptr)
        {
            item->mType = GRIDITEM_ZEN_TOOL;
            item->mColumn = target->mColumn;
            item->mRow = target->mRow;
            // Aims at a point 40 right of and 40 below the plant's own position; the golden can
            // replaces it with the clicked point.
            item->mPosX = float(target->mX + 40);
            item->mPosY = float(target->mY + 40);
            item->mRenderOrder = kToolRenderOrder;
            item->mState = state;
            Reanimation* animation = nullptr;
            const float plantX = float(target->mX);
            const float plantY = float(target->mY);
            switch (cursorType)
            {
            case CURSOR_WATERING_CAN:
                // The golden can has a state of its own, by which ApplyTool knows to water an area
                // instead of one plant.
                if (profile->mPurchases[STORE_ITEM_GOLD_WATERINGCAN] != 0)
                {
                    item->mPosX = float(x);
                    item->mPosY = float(y);
                    item->mState = GRIDITEM_STATE_ZEN_TOOL_GOLD_WATERING_CAN;
                    animation = NewToolAnimation(kWateringCanReanim, float(x), float(y));
                    if (animation != nullptr)
                    {
                        animation->PlayAnimRange("anim_water_area");
                        animation->mAnimRate = 8.0f;
                    }
                }
                else
                {
                    animation = NewToolAnimation(kWateringCanReanim, plantX + 32.0f, plantY);
                    if (animation != nullptr)
                        animation->PlayAnimRange("anim_water");
                }
                break;
            case CURSOR_FERTILIZER:
                animation = NewToolAnimation(kFertilizerReanim, plantX, plantY);
                break;
            case CURSOR_BUG_SPRAY:
                animation = NewToolAnimation(kBugSprayReanim, plantX + 54.0f, plantY);
                break;
            case CURSOR_PHONOGRAPH:
                animation = NewToolAnimation(kPhonographReanim, plantX + 20.0f, plantY + 34.0f);
                if (animation != nullptr)
                    animation->mAnimRate = 20.0f;
                break;
            default:
                break;
            }
            if (animation != nullptr)
            {
                // The phonograph keeps playing, while the other tools play once and hold their
                // last frame.
                animation->mLoopType = cursorType == CURSOR_PHONOGRAPH ? LOOP_REPEAT : LOOP_ONCE_THEN_HOLD;
                animation->mLoopCount = 0;
                // An animation that runs backwards has to start at its end, just short of 1.
                animation->mAnimTime = animation->mAnimRate < 0.0f ? 0.99999f : 0.0f;
                // The effect system needs no test here, because an animation exists only if
                // NewToolAnimation found one.
                item->mAnimationId = g_effectSystem->mReanimationHolder->IdOf(animation);
            }
            mHost.PlaySoundEffect(sound);
        }
    }
    mBoard->ClearCursor();
}

// Gives the plant at the point what the tool provides, but only if that is what it needs now; a
// tool that does not match has no effect. Fertilizer also moves the tutorial on.
void ZenGarden::ApplyTool(int32_t x, int32_t y, int32_t toolState)
{
    if (mBoard == nullptr)
        return;
    // Plants in reach that need something other than water are passed over. Returning here also
    // skips the tutorial check, which concerns fertilizer alone.
    if (toolState == GRIDITEM_STATE_ZEN_TOOL_GOLD_WATERING_CAN)
    {
        for (Plant& plant : mBoard->mPlants)
        {
            const PottedPlant* record = RecordOf(plant);
            if (!plant.mDead && record != nullptr && mBoard->IsPlantWithinToolReach(x, y, plant) &&
                GetPlantsNeed(*record) == PLANTNEED_WATER)
                WaterPlant(plant);
        }
        return;
    }
    const int32_t column = SpotColAt(x, y);
    const int32_t row = SpotRowAt(x, y);
    // A point outside the spots gives -1 and so no plant.
    Plant* plant = column == -1 || row == -1 ? nullptr : mBoard->GetTopPlantAt(column, row, TOPPLANT_ZEN_TOOL_ORDER);
    const PottedPlant* record = plant != nullptr ? RecordOf(*plant) : nullptr;
    if (record == nullptr)
        return;
    // Read before the plant is changed, so one use meets at most one need.
    const PottedPlantNeed need = GetPlantsNeed(*record);
    if (need == PLANTNEED_WATER && toolState == GRIDITEM_STATE_ZEN_TOOL_WATERING_CAN)
        WaterPlant(*plant);
    else if (need == PLANTNEED_FERTILIZER && toolState == GRIDITEM_STATE_ZEN_TOOL_FERTILIZER)
        FertilizePlant(*plant);
    else if ((need == PLANTNEED_BUGSPRAY && toolState == GRIDITEM_STATE_ZEN_TOOL_BUG_SPRAY) ||
             (need == PLANTNEED_PHONOGRAPH && toolState == GRIDITEM_STATE_ZEN_TOOL_PHONOGRAPH))
        SatisfyPlantNeed(*plant);

    // The lesson ends when no record is still a sprout, that is, of age 0. This runs after the
    // feeding above, so a sprout that has just grown no longer counts.
    PlayerProfile* profile = mHost.GetProfile();
    if (mBoard->mTutorialState != TUTORIAL_ZEN_GARDEN_FERTILIZE_PLANTS ||
        toolState != GRIDITEM_STATE_ZEN_TOOL_FERTILIZER || profile == nullptr)
        return;
    // The stored count is clamped so that a bad value can't lead past the end of the record array.
    const int32_t count = std::clamp(profile->mNumPottedPlants, 0, PlayerProfile::kMaxPottedPlants);
    for (int32_t i = 0; i < count; ++i)
    {
        if (profile->mPottedPlants[i].mPlantAge != 0)
            continue;
        // A sprout is left: the lesson never runs out of fertilizer.
        if (profile->mPurchases[STORE_ITEM_FERTILIZER] == kStockBase)
        {
            // Only a stock at exactly the base is filled up, to five; a player with some left gets
            // nothing.
            profile->mPurchases[STORE_ITEM_FERTILIZER] = kTutorialFertilizer;
            mBoard->DisplayAdvice("[ADVICE_ZEN_GARDEN_NEED_MORE_FERTILIZER]", MESSAGE_STYLE_HINT_TALL_FAST, -1);
        }
        // One remaining sprout is enough to keep the lesson going.
        return;
    }
    mBoard->mTutorialState = TUTORIAL_ZEN_GARDEN_COMPLETED;
    mBoard->DisplayAdvice("[ADVICE_ZEN_GARDEN_CONTINUE_ADVENTURE]", MESSAGE_STYLE_HINT_TALL_FAST, -1);
    mBoard->mMenuButton->mHidden = false;
    mBoard->mMenuButton->mDisabled = false;
}

// The wheelbarrow is no container of its own: a plant in it is a record whose garden is set to
// GARDEN_WHEELBARROW. The first such record is returned, and it still belongs to the profile.
PottedPlant* ZenGarden::GetPottedPlantInWheelbarrow() const
{
    PlayerProfile* profile = mHost.GetProfile();
    if (profile == nullptr)
        return nullptr;
    const int32_t count = std::clamp(profile->mNumPottedPlants, 0, PlayerProfile::kMaxPottedPlants);
    for (int32_t i = 0; i < count; ++i)
    {
        if (profile->mPottedPlants[i].mWhichZenGarden == GARDEN_WHEELBARROW)
            return &profile->mPottedPlants[i];
    }
    return nullptr;
}

// Puts the carried plant on the clicked spot of the current page. On any refusal the record is
// left untouched, so the plant stays in the wheelbarrow.
void ZenGarden::PlacePlantFromWheelbarrow(int32_t x, int32_t y)
{
    PottedPlant* record = GetPottedPlantInWheelbarrow();
    PlayerProfile* profile = mHost.GetProfile();
    if (mBoard == nullptr || record == nullptr || profile == nullptr)
        return;
    if (mGardenPage == GARDEN_AQUARIUM && !IsAquaticSeed(record->mSeedType))
    {
        mBoard->DisplayAdvice("[ZEN_ONLY_AQUATIC_PLANTS]", MESSAGE_STYLE_HINT_TALL_FAST, -1);
        return;
    }
    const int32_t column = mBoard->PixelToGridX(x, y);
    const int32_t row = mBoard->PixelToGridY(x, y);
    if (column == -1 || row == -1 || mBoard->CanPlantAt(column, row, record->mSeedType) != PLANT_OK)
        return;
    // The record gets its new garden and cell first, because PlacePottedPlant is handed nothing
    // but its index.
    record->mWhichZenGarden = mGardenPage;
    record->mX = column;
    record->mY = row;
    // The record lies inside the profile's array, so subtracting the array's start gives its
    // index.
    if (Plant* plant = PlacePottedPlant(int32_t(record - profile->mPottedPlants)))
        mBoard->DoPlantingEffects(column, row, *plant);
}

// Takes the plant and its pot off the board but keeps the record, from which the plant can be set
// down again. The caller has to see that the wheelbarrow is empty, as MouseDown does; it is not
// checked here.
void ZenGarden::PutPlantInWheelbarrow(Plant& plant)
{
    if (mBoard == nullptr)
        return;
    // Looked up before the plant dies, while its link to the record is surely intact.
    PottedPlant* record = RecordOf(plant);
    if (Plant* pot = mBoard->GetFlowerPotAt(plant.mColumn, plant.mRow))
        pot->Die();
    plant.Die();
    if (record != nullptr)
    {
        record->mWhichZenGarden = GARDEN_WHEELBARROW;
        record->mX = 0;
        record->mY = 0;
    }
    mHost.PlaySoundEffect(SFX_PLANT);
}

// Asks the player and, on yes, pays the price, removes the record and clears plant and pot from
// the board. The price is the one shown in the dialog, not worked out again afterwards.
void ZenGarden::OfferToSellPlant(Plant& plant)
{
    Board* board = mBoard;
    const PottedPlant* record = RecordOf(plant);
    if (board == nullptr || record == nullptr)
        return;
    board->ClearCursor();
    const int32_t price = SellPrice(*record);
    // A marigold that is still a sprout gets its own name; other plants go by what is on the
    // board.
    const std::string name = plant.mSeedType == SPROUT && record->mSeedType == MARIGOLD
                                 ? LookupText("[MARIGOLD_SPROUT]")
                                 : Plant::GetNameString(plant.mSeedType, plant.mImitaterType);
    // The plant is remembered by id, since the reference may no longer be good once the dialog
    // closes.
    const uint32_t plantId = board->mPlants.IdOf(&plant);
    board->mCoinBankCountdown = 1000;
    const int32_t result = mHost.OfferPlantSale(price, name);
    // The dialog waited in a nested loop: the program may be shutting down, the board gone or the
    // plant removed meanwhile.
    if (result != kSaleYes || mBoard != board || mHost.IsShuttingDown())
        return;
    // From here on the plant found by id is used, and neither the reference passed in nor the
    // record read earlier.
    Plant* sold = board->mPlants.Find(plantId);
    PlayerProfile* profile = mHost.GetProfile();
    if (sold == nullptr || sold->mDead || profile == nullptr)
        return;
    // Read only now, because the records may have moved while the dialog was open.
    const int32_t index = sold->mPottedPlantIndex;
    const int32_t count = std::clamp(profile->mNumPottedPlants, 0, PlayerProfile::kMaxPottedPlants);
    if (index < 0 || index >= count)
        return;
    // Money beyond the maximum is lost.
    profile->mMoney = std::clamp(profile->mMoney + price, 0, PlayerProfile::kMaxMoney);
    // Closes the gap by moving later records down one: selling index 1 of 4 moves 2 and 3 to 1 and
    // 2.
    std::copy(profile->mPottedPlants + index + 1, profile->mPottedPlants + count, profile->mPottedPlants + index);
    for (Plant& other : board->mPlants)
    {
        // Live plants behind the sold one follow their records down; without this they would point
        // at their neighbour's record.
        if (!other.mDead && other.mPottedPlantIndex > index)
            --other.mPottedPlantIndex;
    }
    profile->mNumPottedPlants = count - 1;
    mHost.PlaySoundEffect(SFX_PLANT2);
    // The pot is found through the sold plant's cell, so it is removed first.
    if (Plant* pot = board->GetFlowerPotAt(sold->mColumn, sold->mRow))
        pot->Die();
    sold->Die();
}

// Returns true when the click was used up here, by the wheelbarrow or by the guide's talk. Waking
// the snail or tapping the glass does not use it up, so a talk still moves on with the same click.
bool ZenGarden::MouseDown(int32_t x, int32_t y, int32_t clickCode, const HitResult& hit)
{
    if (mBoard == nullptr)
        return false;
    Challenge& challenge = *mBoard->mChallenge;
    // A click during the fade brings the garden back to its normal state.
    if (challenge.mChallengeState == CHALLENGESTATE_ZEN_FADING)
        challenge.mChallengeState = CHALLENGESTATE_NORMAL;
    challenge.mChallengeStateCounter = kIdleCountdown;

    CursorObject& cursor = *mBoard->mCursorObject;
    PlayerProfile* profile = mHost.GetProfile();
    // Only an empty hand wakes the snail; with a tool held, the click goes on to the checks below.
    if (hit.mKind == HIT_SNAIL && cursor.mCursorType == CURSOR_NONE)
    {
        WakeSnail();
    }
    else if (profile != nullptr)
    {
        const bool wheelbarrowOwned = profile->mPurchases[STORE_ITEM_WHEEL_BARROW] != 0;
        const int32_t left = mBoard->GetZenToolButtonX(HIT_WHEELBARROW);
        // The area is the shovel bank picture's size, from the button's left edge and the top of
        // the screen.
        const bool onWheelbarrow = x >= left && x < left + ImageWidth(IMAGE_SHOVELBANK) && y >= 0 &&
                                   y < ImageHeight(IMAGE_SHOVELBANK);
        if (cursor.mCursorType == CURSOR_GLOVE && wheelbarrowOwned && onWheelbarrow)
        {
            if (const PottedPlant* carried = GetPottedPlantInWheelbarrow())
            {
                // The seed is copied and the cursor cleared before the new kind is set, as
                // clearing afterwards would undo it. The record stays in the wheelbarrow until
                // PlacePlantFromWheelbarrow sets it down.
                const int32_t seed = carried->mSeedType;
                mBoard->ClearCursor();
                cursor.mCursorType = CURSOR_WHEELBARROW_PLANT;
                cursor.mSeedType = seed;
                cursor.mImitaterType = SEED_NONE;
                return true;
            }
        }
        else if (cursor.mCursorType == CURSOR_GLOVE_PLANT && wheelbarrowOwned && onWheelbarrow &&
                 GetPottedPlantInWheelbarrow() == nullptr)
        {
            // The glove holds only an id, so the plant may be gone by now; then the click is not
            // used up here.
            Plant* carried = mBoard->mPlants.Find(cursor.mGlovePlantId);
            if (carried != nullptr && !carried->mDead)
            {
                PutPlantInWheelbarrow(*carried);
                mBoard->ClearCursor();
                return true;
            }
        }
        else if (cursor.mCursorType == CURSOR_NONE && hit.mKind == HIT_NONE && mGardenPage == GARDEN_AQUARIUM &&
                 clickCode < 0)
        {
            mHost.PlaySample(SOUND_TAPGLASS);
        }
    }

    // Reached only if the wheelbarrow took no part, so loading or unloading it doesn't advance the
    // talk.
    const CutSceneHost* guide = mHost.GetCutSceneHost();
    if (guide != nullptr && guide->GetGuideMessageIndex() != -1)
    {
        AdvanceGuideTalk();
        return true;
    }
    return false;
}

// Moves the guide to the next message, or sends the guide away after the last. Nothing happens
// while the store or a sale dialog is open, so clicks meant for them don't skip messages.
void ZenGarden::AdvanceGuideTalk()
{
    CutSceneHost* guide = mHost.GetCutSceneHost();
    if (mBoard == nullptr || guide == nullptr || guide->GetGuideMessageIndex() == -1 ||
        mHost.IsDialogOpen(kStoreDialog) || mHost.IsDialogOpen(kSaleDialog))
        return;
    // Checked before the talk moves on, so the arrow and the watering lesson start when the player
    // clicks this message away.
    if (guide->GetGuideMessageIndex() == kPickUpWaterMessage)
    {
        mBoard->ShowTutorialArrow(mBoard->GetZenToolButtonX(HIT_WATERING_CAN) + 10, 10);
        mBoard->DisplayAdvice("[ADVICE_ZEN_GARDEN_PICK_UP_WATER]", MESSAGE_STYLE_ZEN_GARDEN_LONG, -1);
        mBoard->mTutorialState = TUTORIAL_ZEN_GARDEN_PICKUP_WATER;
    }
    if (!guide->GuideTalkNextMessage())
    {
        guide->GuideLeave();
        return;
    }
    PlayerProfile* profile = mHost.GetProfile();
    // The index is read again, as it now belongs to the message just begun. The two marigolds are
    // given only to a player without plants, so hearing the message again adds none.
    if (guide->GetGuideMessageIndex() == kGiveMarigoldsMessage && profile != nullptr &&
        profile->mNumPottedPlants == 0)
    {
        for (int i = 0; i < 2; ++i)
        {
            PottedPlant sprout{};
            sprout.Init(MARIGOLD);
            sprout.mDrawVariation = 2 + int32_t(gRandom.NextRange(11));
            // Set after Init, so that these values are the ones the sprout keeps.
            sprout.mFeedingsPerGrow = 3;
            AddPottedPlant(sprout);
        }
    }
}

// Starts the tutorial by hiding the buttons that lead out of the garden and letting the guide
// speak. The menu button gets its new label now but is seen only when ApplyTool ends the lesson.
void ZenGarden::SetupForZenTutorial()
{
    if (mBoard == nullptr)
        return;
    mBoard->mMenuButton->mLabel = LookupText("[CONTINUE_BUTTON]");
    mBoard->mMenuButton->mHidden = true;
    mBoard->mMenuButton->mDisabled = true;
    // The second button may not exist on this board, unlike the menu button, which is used without
    // a test.
    if (mBoard->mSecondButton)
    {
        mBoard->mSecondButton->mHidden = true;
        mBoard->mSecondButton->mDisabled = true;
    }
    if (CutSceneHost* guide = mHost.GetCutSceneHost())
    {
        // The guide enters before the first message is started.
        guide->GuideEnter();
        guide->GuideTalkIndex(kTutorialFirstMessage);
    }
}
