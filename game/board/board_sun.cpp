#include <algorithm>

#include "effects/core/attachment.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"

namespace
{
constexpr int32_t kMaxSun = 9990;
constexpr int32_t kRichAchievementSun = 8000;
constexpr int32_t kRichAchievement = 12;
constexpr int32_t kCoinStreakAchievement = 11;
constexpr int32_t kCoinStreakForAchievement = 30;
constexpr int32_t kSunFlashTicks = 70;
constexpr int32_t kIdleMowerBonus = 5;
} // namespace

void Board::AddSunMoney(int32_t amount)
{
    // In 64 bits: an amount read from a recording cannot wrap the sum past the cap.
    mSun = int32_t(std::min<int64_t>(int64_t(mSun) + amount, kMaxSun));
    if (mSun >= kRichAchievementSun)
        mHost.GrantAchievement(kRichAchievement, true);
}

int32_t Board::CountSunBeingCollected() const
{
    if (mSunInFlightInPass >= 0)
        return mSunInFlightInPass;
    int32_t sun = 0;
    for (const Coin& coin : mCoins)
    {
        if (!coin.mDead && coin.mCollected)
            sun += Coin::SunValue(coin.mType);
    }
    return sun;
}

bool Board::TakeSunMoney(int32_t cost)
{
    // Sun still flying to the counter may pay: the counter dips below zero until it lands.
    if (int64_t(cost) > int64_t(mSun) + CountSunBeingCollected())
    {
        mHost.PlaySample(SOUND_BUZZER);
        mSunFlashCountdown = kSunFlashTicks;
        return false;
    }
    mSun -= cost;
    return true;
}

void Board::AddBankedMoney(int32_t amount)
{
    if (PlayerProfile* profile = mHost.GetProfile())
        profile->mMoney = std::clamp(profile->mMoney + amount, 0, PlayerProfile::kMaxMoney);
    mMoneyCollected += amount;
}

void Board::BankLevelRewards()
{
    if (CanDropLoot())
    {
        for (const ZiroMower& mower : mZiroMowers)
        {
            if (!mower.mDead && mower.mState != MOWER_TRIGGERED && mower.mState != MOWER_SQUISHED)
                AddBankedMoney(kIdleMowerBonus);
        }
    }
    for (Coin& coin : mCoins)
    {
        if (coin.mDead)
            continue;
        coin.mDead = true;
        KillAttachment(coin.mAttachmentId);
        if (!coin.mCollected)
            continue;
        const int32_t money = Coin::MoneyValue(coin.mType);
        if (money > 0)
            AddBankedMoney(money);
        if (coin.mType == COIN_SILVER || coin.mType == COIN_GOLD)
        {
            if (++mCoinsInARow == kCoinStreakForAchievement)
                mHost.GrantAchievement(kCoinStreakAchievement, true);
        }
        if (coin.mType == COIN_DIAMOND)
            ++mDiamondsCollected;
        if (const int32_t sun = Coin::SunValue(coin.mType); sun > 0)
            AddSunMoney(sun);
    }
    mHost.UpdateChallengeRecords();
}

bool Board::SaveGame()
{
    const GameMode mode = Mode();
    if (mode == GAMEMODE_ICE_LEVEL || mode == GAMEMODE_ZEN_GARDEN || mode == GAMEMODE_TREE_OF_WISDOM ||
        mode == GAMEMODE_INTRO || mHost.GetGameScene() != SCENE_PLAYING)
        return true;
    // A level being won keeps nothing on disk: what it still owes the player is paid now instead.
    if (mLevelEndCountdown > 0)
    {
        BankLevelRewards();
        return true;
    }
    const bool written = mHost.WriteSavedGame(*this);
    mHost.RestartUpdateClock();
    UpdateSurvivalRecord();
    return written;
}
