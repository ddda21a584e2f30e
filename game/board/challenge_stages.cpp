/*
 * Carries the challenges with several rounds from one round to the next, with mSurvivalStage as
 * the shared round number. ClearBoardForNextStage empties the lawn, while SurvivalRoundCompleted
 * keeps the plants and readies packets and plants for more waves. EndlessRoundReward runs at the
 * end of an endless round and either ends the level or drops a prize.
 */
#include <algorithm>

#include "effects/core/attachment.h"
#include "effects/core/particle_pools.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/text/text_table.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/zen_garden.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"

namespace
{
constexpr int32_t kIZombieRewardPeriod = 3;
constexpr int32_t kPotsRewardPeriod = 10;
constexpr int32_t kRewardDraw = 100;
constexpr int32_t kPresentChance = 15;
constexpr int32_t kChocolateChance = 30;
constexpr int kSnailPurchase = 20;
constexpr int kChocolatePurchase = 26;
// The chocolate purchase holds 1000 plus the number in stock: fewer than ten gives another.
constexpr int32_t kMostRewardChocolates = 1010;
constexpr int32_t kRewardOffset = 40;
constexpr int32_t kRoundMessageStyle = 13;
// Plants whose wait after an action is cut short when a round ends.
constexpr int32_t kReadyWithin = 200;

} // namespace

void Challenge::ClearBoardForNextStage()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    mHost.PlaySample(SOUND_HUGE_WAVE);
    // A zombie's removal asks whether the level is won: the sweep runs while the stage still counts as
    // ending, so that it cannot end the level again. The countdown is reset once the ziro is empty.
    for (Zombie& zombie : board.mZombies)
    {
        // The intro's street zombies stay.
        if (!zombie.mDead && !zombie.IsDisplay())
            zombie.DieNoLoot();
    }
    for (Plant& plant : board.mPlants)
    {
        if (!plant.mDead && plant.mOnBoard)
            plant.Die();
    }
    // A packet in hand goes back before the coins are swept.
    board.CancelCursorItem();
    // Loose seed packets are removed before the collecting below, so they are not gathered with
    // the other coins. As mDead is set directly, the attached effect has to be ended here too.
    for (Coin& coin : board.mCoins)
    {
        if (!coin.mDead && coin.mType == COIN_SEED_PACKET)
        {
            coin.mDead = true;
            KillAttachment(coin.mAttachmentId);
        }
    }
    board.CollectCoinsAtLevelEnd();
    for (GridItem& item : board.mGridItems)
    {
        if (!item.mDead)
            item.Die();
    }
    board.mNextStageCountdown = 0;
    board.mProgressMeter = 0;
    ++mSurvivalStage;
    board.ClearAdvice();
    board.mStageCleared = false;
    CreateParticleSystem(PARTICLE_SCREEN_FLASH, 400.0f, 300.0f, kDefaultRenderOrder);
}

// The prize comes when mSurvivalStage is a multiple of the period, 0 included: 3, 6, 9 in the
// endless I, Zombie mode and 10, 20, 30 otherwise. Other rounds go straight to the level end; in a
// prize round this method only drops the coin.
void Challenge::EndlessRoundReward(int32_t col, int32_t row)
{
    if (mBoard == nullptr)
        return;
    const int32_t period = Mode() == GAMEMODE_I_ZOMBIE_ENDLESS ? kIZombieRewardPeriod : kPotsRewardPeriod;
    if (mSurvivalStage % period != 0)
    {
        mBoard->BeginLevelEnd();
        return;
    }
    const PlayerProfile* profile = mHost.GetProfile();
    // Of the 100 values, 0 to 14 mean a present, 15 to 29 chocolate, and the other 70 a diamond
    // bag. A present or chocolate the player cannot get becomes a money bag, so the diamond's
    // share stays the same.
    const int32_t draw = int32_t(gRandom.NextRange(kRewardDraw));
    int32_t type = COIN_AWARD_BAG_DIAMOND;
    if (draw < kPresentChance)
    {
        const bool present = profile != nullptr && profile->HasFinishedAdventure() && !GardenIsFull(mHost);
        type = present ? COIN_AWARD_PRESENT : COIN_AWARD_MONEY_BAG;
    }
    else if (draw < kChocolateChance)
    {
        const bool chocolate = profile != nullptr && profile->mPurchases[kSnailPurchase] != 0 &&
                               profile->mPurchases[kChocolatePurchase] < kMostRewardChocolates;
        type = chocolate ? COIN_AWARD_CHOCOLATE : COIN_AWARD_MONEY_BAG;
    }
    mBoard->AddCoin(mBoard->GridToPixelX(col, row) + kRewardOffset, mBoard->GridToPixelY(col, row) + kRewardOffset, type,
                    COIN_MOTION_DROP);
}

void Challenge::SurvivalRoundCompleted()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    mHost.PlaySample(SOUND_HUGE_WAVE);
    mChallengeState = CHALLENGESTATE_NORMAL;
    SeedBank& bank = *board.mSeedBank;
    const int32_t packets = std::clamp(bank.mNumPackets, 0, kNumSeedPackets);
    for (int32_t i = 0; i < packets; ++i)
    {
        SeedPacket& packet = bank.mSeedPackets[size_t(i)];
        // The first empty slot ends the filled part of the bank.
        if (packet.mSeedType == SEED_NONE)
            break;
        // Packets still recharging become usable at once; the others are left as they are.
        if (!packet.mRefreshing)
            continue;
        packet.mRefreshCounter = 0;
        packet.mRefreshing = false;
        packet.mActive = true;
        packet.Activate();
    }
    for (Plant& plant : board.mPlants)
    {
        if (plant.mDead)
            continue;
        if (plant.mState == PLANT_STATE_CHOMPER_CHEW || plant.mState == PLANT_STATE_MAGNET_PULLING ||
            plant.mState == PLANT_STATE_MAGNET_RECHARGING || plant.mState == PLANT_STATE_COB_UNARMED)
            plant.mStateCountdown = std::min(plant.mStateCountdown, kReadyWithin);
    }
    const int32_t flags = board.GetSurvivalFlagsCompleted();
    const std::string count = flags == 1 ? LookupText("[ONE_FLAG]") : TranslateWithInt("[COUNT_FLAGS]", "{COUNT}", flags);
    board.DisplayAdvice(ReplaceFirstPlaceholder(LookupText("[SUCCESSFULLY_DEFENDED]"), "{FLAGS}", count),
                        kRoundMessageStyle, -1);
    // The new waves are set up last, with the round number raised and the completed mark already
    // cleared.
    ++mSurvivalStage;
    board.mLevelComplete = false;
    board.InitZombieWaves();
}
