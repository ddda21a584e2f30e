/*
 * Puts the plants of one garden page on the board, moves them between spots and switches to the
 * next page. EnterGarden takes the current board and places each record that belongs to
 * mGardenPage; LeaveGarden settles unfinished tools, the snail and the coins. GotoNextGarden joins
 * the two: it leaves, empties the board, picks the next owned page, loads its resources and enters
 * again on the same board. Leaving has to come before the emptying, because it still works on what
 * lies there.
 */
#include <algorithm>
#include <array>

#include "effects/core/attachment.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/id_list.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_records.h"
#include "game/board/challenge.h"
#include "game/board/cut_scene_host.h"
#include "game/board/message_banner.h"
#include "game/board/zen_garden.h"
#include "game/data/plant_definitions.h"
#include "game/player/player_profile.h"
#include "game/data/store_item.h"
#include "game/units/plant.h"

namespace
{
// The pixel row is added to these, so lower plants get a higher order, and in one spot the plant
// is one above its pot.
constexpr int32_t kPotRenderOrder = 302000;
constexpr int32_t kPlantRenderOrder = 302001;
constexpr int32_t kIdleCountdown = 3000;
constexpr int32_t kNeedWheelbarrowAdvice = 65;

struct PetalColour
{
    uint8_t r;
    uint8_t g;
    uint8_t b;
};
// The marigold's petal colours, variations 2 to 12.
constexpr std::array<PetalColour, 11> kPetalColours{{{255, 255, 255},
                                                     {230, 30, 195},
                                                     {250, 125, 5},
                                                     {255, 145, 215},
                                                     {160, 255, 245},
                                                     {230, 30, 30},
                                                     {5, 130, 255},
                                                     {195, 55, 235},
                                                     {235, 210, 255},
                                                     {255, 245, 55},
                                                     {180, 255, 105}}};

// The main garden gives each plant a pot, the mushroom garden only the aquatic ones; on the other
// pages plants stand without one.
bool PageHasPot(GardenPage page, int32_t seedType)
{
    switch (page)
    {
    case GARDEN_MAIN:
        return true;
    case GARDEN_MUSHROOMS:
        return IsAquaticSeed(seedType);
    default:
        return false;
    }
}

// Brings a live plant's animation to the look of its stored variation. A number without a branch,
// such as 0, leaves the body as it is.
void ApplyDrawVariation(Reanimation& body, int32_t variation)
{
    if (variation == 1)
        body.mFilterEffect = 0;
    else if (variation == 16)
        body.mFilterEffect = 1;
    else if (variation >= 2 && variation <= 12)
    {
        if (body.HasTrack("Marigold_petals"))
        {
            // Variation 2 is the first colour, so variation 5 takes index 3, which is 255, 145,
            // 215. The track is tested first because other bodies have no petals.
            const PetalColour colour = kPetalColours[size_t(variation - 2)];
            body.mTrackInstances[body.TrackIndexByName("Marigold_petals")].mTrackColor =
                Tavo::Color{colour.r, colour.g, colour.b, 255};
        }
    }
    else if (variation == 13)
        body.PlayAnimRange("anim_zengarden");
    else if (variation == 14)
        body.PlayAnimRange("anim_waterplants");
    else if (variation == 15)
        body.PlayAnimRange("anim_idle_noflower");
    else if (variation == 17)
        body.PlayAnimRange("anim_idle_aquarium");
}

// The item is used as an index without a range check, so it must be a valid store item.
bool Owns(const PlayerProfile& profile, int32_t item)
{
    return profile.mPurchases[item] != 0;
}
} // namespace

int32_t ZenGarden::SpotColAt(int32_t x, int32_t y) const
{
    if (mBoard == nullptr || (mBoard->mBackground != BACKGROUND_MUSHROOM_GARDEN &&
                              mBoard->mBackground != BACKGROUND_GREENHOUSE && mBoard->mBackground != BACKGROUND_AQUARIUM))
        return -1;
    return mBoard->PixelToGridX(x, y);
}

int32_t ZenGarden::SpotRowAt(int32_t x, int32_t y) const
{
    // The column test also covers a missing board and the backgrounds that have no spots, so
    // mBoard can be used below.
    if (SpotColAt(x, y) == -1)
        return -1;
    return mBoard->PixelToGridY(x, y);
}

void ZenGarden::EnterGarden()
{
    mBoard = mHost.GetCurrentBoard();
    // The clock must be set before plants are placed, since their coin countdown and appearance
    // are worked out from it.
    RefreshClock();
    if (mBoard == nullptr)
        return;
    if (const PlayerProfile* profile = mHost.GetProfile())
    {
        const int32_t count = std::clamp(profile->mNumPottedPlants, 0, PlayerProfile::kMaxPottedPlants);
        for (int32_t i = 0; i < count; ++i)
        {
            if (profile->mPottedPlants[i].mWhichZenGarden == mGardenPage)
                PlacePottedPlant(i);
        }
    }
    mBoard->mChallenge->mChallengeStateCounter = kIdleCountdown;
    AddSnail();
    mHost.PlayTuneForLevel();
}

// Builds the live plant, and its pot where the page uses one, from the record at this index.
// Returns null for a bad index or when no plant could be made.
Plant* ZenGarden::PlacePottedPlant(int32_t index)
{
    PlayerProfile* profile = mHost.GetProfile();
    if (mBoard == nullptr || profile == nullptr || index < 0 ||
        index >= std::min(profile->mNumPottedPlants, PlayerProfile::kMaxPottedPlants))
        return nullptr;
    const PottedPlant& record = profile->mPottedPlants[index];
    // A record at stage 0 is shown as a sprout whatever its seed is; FertilizePlant calls this
    // method again when it grows.
    const int32_t shown = record.mPlantAge == 0 ? SPROUT : record.mSeedType;
    if (PageHasPot(mGardenPage, record.mSeedType))
    {
        if (Plant* pot = mBoard->NewPlant(record.mX, record.mY, FLOWER_POT, SEED_NONE))
        {
            pot->mStateCountdown = 0;
            pot->mRenderOrder = pot->mY + kPotRenderOrder;
            // Whether there is a pot depends on the real seed, but its look depends on what is
            // shown: the sprout of an aquatic seed stands in an ordinary pot.
            if (Reanimation* body = pot->BodyReanim())
                body->PlayAnimRange(IsAquaticSeed(shown) ? "anim_waterplants" : "anim_zengarden");
        }
    }
    Plant* plant = mBoard->NewPlant(record.mX, record.mY, shown, SEED_NONE);
    if (plant == nullptr)
        return nullptr;
    // This index ties the plant to its record. It must be set before the two calls at the end,
    // which find the record through it.
    plant->mPottedPlantIndex = index;
    plant->mRenderOrder = plant->mY + kPlantRenderOrder;
    plant->mStateCountdown = 0;
    if (Reanimation* body = plant->BodyReanim())
    {
        if (shown == SPROUT)
        {
            // A marigold sprout keeps its flower.
            if (record.mSeedType != MARIGOLD)
                body->PlayAnimRange("anim_idle_noflower");
        }
        else if ((shown == TANGLE_KELP || shown == SEA_SHROOM) && mGardenPage == GARDEN_AQUARIUM)
        {
            // The aquarium animation takes the place of the record's own variation, as it does in
            // the still picture.
            body->PlayAnimRange("anim_idle_aquarium");
        }
        else
        {
            ApplyDrawVariation(*body, record.mDrawVariation);
        }
        plant->UpdateReanim();
        body->Update();
    }
    SetPlantCoinCountdown(*plant);
    UpdatePlantAppearance(*plant);
    return plant;
}

void ZenGarden::MovePlant(Plant& plant, int32_t column, int32_t row)
{
    if (mBoard == nullptr || mHost.GetGameMode() != GAMEMODE_ZEN_GARDEN)
        return;
    const int32_t x = mBoard->GridToPixelX(column, row);
    const int32_t y = mBoard->GridToPixelY(column, row);
    // A sleeping mushroom's sleep effect goes; the next appearance update puts it back to sleep.
    plant.SetSleeping(false);
    // The pot is looked up while the plant still has its old column and row; after the move the
    // search would look in the new spot.
    Plant* pot = mBoard->GetFlowerPotAt(plant.mColumn, plant.mRow);
    if (pot != nullptr)
    {
        pot->mX = x;
        pot->mY = y;
        pot->mColumn = column;
        pot->mRow = row;
        pot->mRenderOrder = y + kPotRenderOrder;
    }
    // The shift is taken before the plant's position is overwritten, because the particles below
    // are moved by the same distance.
    const int32_t dx = x - plant.mX;
    const int32_t dy = y - plant.mY;
    plant.mX = x;
    plant.mY = y;
    plant.mColumn = column;
    plant.mRow = row;
    plant.mRenderOrder = y + kPlantRenderOrder;
    if (ParticleSystem* system = FindParticleSystemById(plant.mParticleId);
        system != nullptr && !system->mDead && system->mEmitterList.mHead != nullptr)
    {
        if (ParticleEmitter* first = system->FindEmitter(system->mEmitterList.mHead->mId))
            system->SetPosition(first->mPosX + float(dx), first->mPosY + float(dy));
    }
    // The record keeps the new spot, so the plant is placed there when the garden is entered
    // again.
    if (PottedPlant* record = RecordOf(plant))
    {
        record->mX = column;
        record->mY = row;
    }
    if (plant.mState == PLANT_STATE_ZEN_GARDEN_HAPPY)
    {
        // The glow is made anew at the new place. Pot and plant have both moved by now, so
        // removing and adding find the same owner.
        RemoveHappyGlow(plant);
        AddHappyGlow(plant);
    }
    mBoard->DoPlantingEffects(column, row, pot != nullptr ? *pot : plant);
}

void ZenGarden::GotoNextGarden()
{
    Board* board = mBoard;
    PlayerProfile* profile = mHost.GetProfile();
    if (board == nullptr || profile == nullptr)
        return;
    // Must run before the plants and coins are freed: tools that are still playing act on the
    // plants, and collected coins are still paid.
    LeaveGarden();
    board->ClearMessage();
    if (CutSceneHost* guide = mHost.GetCutSceneHost())
        guide->GuideRemove();
    board->mPlants.FreeAll();
    board->mCoins.FreeAll();
    mHost.FreeAllEffects();

    const bool mushrooms = Owns(*profile, STORE_ITEM_MUSHROOM_GARDEN);
    const bool aquarium = Owns(*profile, STORE_ITEM_AQUARIUM_GARDEN);
    const bool tree = Owns(*profile, STORE_ITEM_TREE_OF_WISDOM);
    bool toTree = false;
    const auto show = [&](GardenPage page, BackgroundType background) {
        mGardenPage = page;
        board->mBackground = background;
    };
    // The round is main, mushrooms, aquarium, tree, and back to main, leaving out what is not
    // owned. With the aquarium alone it goes main, aquarium, main; with nothing owned the main
    // garden is simply set up again.
    switch (mGardenPage)
    {
    case GARDEN_MAIN:
        if (mushrooms)
            show(GARDEN_MUSHROOMS, BACKGROUND_MUSHROOM_GARDEN);
        else if (aquarium)
            show(GARDEN_AQUARIUM, BACKGROUND_AQUARIUM);
        else
            toTree = tree;
        break;
    case GARDEN_MUSHROOMS:
        if (aquarium)
            show(GARDEN_AQUARIUM, BACKGROUND_AQUARIUM);
        else if (tree)
            toTree = true;
        else
            show(GARDEN_MAIN, BACKGROUND_GREENHOUSE);
        break;
    default:
        if (tree)
            toTree = true;
        else
            show(GARDEN_MAIN, BACKGROUND_GREENHOUSE);
        break;
    }

    mPageGroups.clear();
    if (toTree)
    {
        // The board goes after this press's handling has returned.
        if (CutSceneHost* host = mHost.GetCutSceneHost())
            host->StartGame(GAMEMODE_TREE_OF_WISDOM, false);
        // Without a board, Update and the other garden methods return early until EnterGarden
        // takes a new one.
        mBoard = nullptr;
        return;
    }
    switch (board->mBackground)
    {
    case BACKGROUND_MUSHROOM_GARDEN:
        mPageGroups = {"DelayLoad_MushroomGarden"};
        break;
    case BACKGROUND_GREENHOUSE:
        mPageGroups = {"DelayLoad_GreenHouseGarden", "DelayLoad_GreenHouseOverlay"};
        break;
    case BACKGROUND_AQUARIUM:
        mPageGroups = {"DelayLoad_Fishcrypt", "DelayLoad_GreenHouseOverlay"};
        break;
    default:
        break;
    }
    // The page's resources are loaded before EnterGarden puts plants on it.
    for (const std::string& group : mPageGroups)
        mHost.LoadResourceGroup(group);
    if ((board->mBackground == BACKGROUND_MUSHROOM_GARDEN || board->mBackground == BACKGROUND_AQUARIUM) &&
        !Owns(*profile, STORE_ITEM_WHEEL_BARROW))
        board->DisplayAdvice("[ADVICE_NEED_WHEELBARROW]", MESSAGE_STYLE_HINT_TALL_FAST, kNeedWheelbarrowAdvice);
    EnterGarden();
}

// Settles what is still under way on the board, so that switching pages costs the player no tool
// in use and no coin already collected. It does not remove the plants.
void ZenGarden::LeaveGarden()
{
    if (mBoard == nullptr)
        return;
    for (GridItem& item : mBoard->mGridItems)
    {
        if (item.mDead)
            continue;
        if (item.mType == GRIDITEM_ZEN_TOOL)
        {
            // A tool still playing acts now: nothing the player paid for is lost.
            ApplyTool(int32_t(item.mPosX), int32_t(item.mPosY), item.mState);
            item.Die();
        }
        else if (item.mType == GRIDITEM_SNORVEL)
        {
            // The snail's place is kept in the profile as whole pixels before the item is removed.
            if (PlayerProfile* profile = mHost.GetProfile())
            {
                profile->mSnorvelX = int32_t(item.mPosX);
                profile->mSnorvelY = int32_t(item.mPosY);
            }
            item.Die();
        }
    }
    for (Coin& coin : mBoard->mCoins)
    {
        if (coin.mDead)
            continue;
        if (coin.mCollected)
        {
            // A coin flying to the counter is paid; one lying on the ground is lost.
            coin.Score();
        }
        else
        {
            // Marked dead without Score, so nothing is paid, and the effect attached to the coin
            // is ended with it.
            coin.mDead = true;
            KillAttachment(coin.mAttachmentId);
        }
    }
}
