/*
 * Runs a plant that draws coins off the board and turns them into banked money. UpdateGoldMagnet
 * is a small state machine: a lucky update starts a pull, the middle of the attract clip claims
 * coins, and a recharge follows once the clip is over and nothing is still in flight. A claimed
 * coin is marked dead on the board and lives on as an entry in mMagnetItems, so its worth exists
 * only in that slot until the item comes close enough to be banked. Items are moved before the
 * state is looked at, because the end of the pull depends on whether one is still travelling.
 */
#include <cmath>

#include "effects/core/attachment.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board_host.h"
#include "game/board/board_records.h"
#include "game/units/plant_abilities.h"

namespace
{
constexpr int32_t kMinCoinAge = 50;
constexpr int32_t kCoinCounterShowUpdates = 1000;
constexpr float kBankDistance = 20.0f;
constexpr float kSlowDistance = 30.0f;

// MAGNET_ITEM_NONE doubles as the answer "not money", which FindNearestMoneyCoin uses to pass over
// other pickups.
int32_t ItemTypeOfCoin(int32_t coinType)
{
    switch (coinType)
    {
    case COIN_SILVER:
        return MAGNET_ITEM_SILVER_COIN;
    case COIN_GOLD:
        return MAGNET_ITEM_GOLD_COIN;
    case COIN_DIAMOND:
        return MAGNET_ITEM_DIAMOND;
    default:
        return MAGNET_ITEM_NONE;
    }
}

int32_t MoneyOfItem(int32_t itemType)
{
    switch (itemType)
    {
    case MAGNET_ITEM_SILVER_COIN:
        return 1;
    case MAGNET_ITEM_GOLD_COIN:
        return 5;
    case MAGNET_ITEM_DIAMOND:
        return 100;
    default:
        return 0;
    }
}

// Two gold magnets do not start together: another one early in its pull holds this one back.
bool AnotherMagnetStartedPulling(const Plant& magnet)
{
    for (const Plant& other : magnet.mBoard->mPlants)
    {
        if (&other == &magnet || other.mDead || other.mSquished || other.IsCarriedOff() ||
            other.mSeedType != GOLD_MAGNET || other.mState != PLANT_STATE_MAGNET_PULLING)
            continue;
        // The other magnet claims its coins at 0.4 of its clip, so by 0.5 they are already dead
        // and this one cannot pick them as a reason to start. A magnet without a body animation
        // holds nobody back.
        const Reanimation* body = other.BodyReanim();
        if (body != nullptr && body->mAnimTime < 0.5f)
            return true;
    }
    return false;
}
} // namespace

// Measures from centre to centre over the whole board, with no maximum reach. On a tie the coin
// earlier in the pool wins; with no coin to take the result is null.
Coin* Plant::FindNearestMoneyCoin() const
{
    if (mBoard == nullptr)
        return nullptr;
    const float centreX = float(mX) + float(mWidth) / 2.0f;
    const float centreY = float(mY) + float(mHeight) / 2.0f;
    Coin* best = nullptr;
    float bestDistance = 0.0f;
    for (Coin& coin : mBoard->mCoins)
    {
        // A coin the attract loop already took is dead but still in the pool until the update
        // ends: without this check one coin would fill every free slot.
        if (coin.mDead || ItemTypeOfCoin(coin.mType) == MAGNET_ITEM_NONE || coin.mMotion == COIN_MOTION_BURST ||
            coin.mCollected || coin.mAge < kMinCoinAge)
            continue;
        const float distance = std::hypot(coin.mPosX + float(coin.mWidth) / 2.0f - centreX,
                                          coin.mPosY + float(coin.mHeight) / 2.0f - centreY);
        if (best == nullptr || distance < bestDistance)
        {
            best = &coin;
            bestDistance = distance;
        }
    }
    return best;
}

void Plant::UpdateGoldMagnet()
{
    if (mBoard == nullptr)
        return;
    // Set when an item is still on its way after this update's step; an item banked now does not
    // count.
    bool busy = false;
    for (MagnetItem& item : mMagnetItems)
    {
        if (item.mItemType == MAGNET_ITEM_NONE)
            continue;
        const float dx = float(mX) + item.mRestOffsetX - item.mX;
        const float dy = float(mY) + item.mRestOffsetY - item.mY;
        const float distance = std::hypot(dx, dy);
        if (distance >= kBankDistance)
        {
            // Within 30 px it covers a growing share of the way, so the last pixels do not crawl.
            float fraction = 0.02f;
            // At 25 px the share is 0.02 + 0.03 * 5 / 30 = 0.025, a step of about 0.6 px, the same
            // as at 30 px; at 300 px the step is 6 px.
            if (distance < kSlowDistance)
                fraction += 0.03f * (kSlowDistance - distance) / kSlowDistance;
            item.mX += dx * fraction;
            item.mY += dy * fraction;
            busy = true;
            continue;
        }
        // The money is read from the item type, so it must be banked before the type is cleared.
        mBoard->AddBankedMoney(MoneyOfItem(item.mItemType));
        mBoard->mHost.PlaySoundEffect(SFX_COIN);
        item.mItemType = MAGNET_ITEM_NONE;
    }

    const Reanimation* body = BodyReanim();
    if (mState == PLANT_STATE_MAGNET_RECHARGING)
    {
        // The countdown is only read here. The return below means a new pull can start on the next
        // update at the earliest.
        if (mStateCountdown == 0)
            mState = PLANT_STATE_READY;
        return;
    }
    if (mState == PLANT_STATE_MAGNET_PULLING)
    {
        if (body != nullptr && body->CrossedTime(0.4f))
        {
            mBoard->mHost.PlaySoundEffect(SFX_MAGNETSHROOM);
            // Ends when slots or coins run out. Each pass has to fill the slot and kill the coin,
            // or the same pair would come up again without end.
            for (MagnetItem* slot = FindEmptyMagnetSlot(); slot != nullptr; slot = FindEmptyMagnetSlot())
            {
                Coin* coin = FindNearestMoneyCoin();
                if (coin == nullptr)
                    break;
                slot->mX = coin->mPosX + 15.0f;
                slot->mY = coin->mPosY + 15.0f;
                slot->mRestOffsetX = 20.0f + RandomFloat(20.0f);
                slot->mRestOffsetY = RandomFloat(20.0f);
                slot->mItemType = ItemTypeOfCoin(coin->mType);
                coin->mDead = true;
                KillAttachment(coin->mAttachmentId);
            }
        }
        // An item still in flight keeps the state at pulling even after the clip has ended, so the
        // recharge waits for the last coin.
        if (BodyClipPlayed(body) && !busy)
        {
            PlayIdle(14.0f);
            mState = PLANT_STATE_MAGNET_RECHARGING;
            mStateCountdown = 200 + int32_t(gRandom.NextRange(101));
        }
        return;
    }

    if (AnotherMagnetStartedPulling(*this))
        return;
    // A chance of 1 in 50 per update. The draw comes first, so the pool is searched only on a
    // winning update.
    if (gRandom.NextRange(50) != 0 || FindNearestMoneyCoin() == nullptr)
        return;
    mBoard->mCoinBankCountdown = kCoinCounterShowUpdates;
    mState = PLANT_STATE_MAGNET_PULLING;
    PlayBodyAnim("anim_attract", LOOP_ONCE_THEN_HOLD, 20, 12.0f);
}
