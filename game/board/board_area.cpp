/*
 * Applies area effects to the board and decides what falls when loot is dropped. The two blast
 * methods walk the board's pools and measure from the blast point to the nearest edge of a body
 * rectangle, so a large target is reached sooner than its centre would suggest. Animations and
 * particles are held by id and looked up when needed, with 0 stored once the link is dropped. Loot
 * is one random roll compared with stacked bands, after the special cases that must come first and
 * before the limits that can still cancel it.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "effects/core/attachment.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/zen_garden.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_profile.h"

namespace
{
constexpr int32_t kBlastReachSquared = 90 * 90;
constexpr ReanimType kFireReanim = ReanimType(34);
constexpr int32_t kFlameOutUpdates = 100;
constexpr int32_t kLootRolls = 30000;
constexpr int32_t kNoLootPastWaves = 70;

// Store purchases the loot reads.
constexpr int kPurchaseSnail = 20;
constexpr int kPurchaseExtraSlots = 21;
constexpr int kPurchaseChocolate = 26;
// The chocolate entry holds 1000 plus the chocolates found once one was.
constexpr int32_t kChocolateCap = 1010;

// The point of the rectangle nearest to (px, py), and the squared distance to it.
int64_t SquaredDistanceToRect(const Tavo::Rect& r, int32_t px, int32_t py)
{
    // A point inside the rectangle clamps to itself and gives 0. The 64-bit values keep the
    // squares from overflowing for far-off points.
    const int64_t cx = std::clamp(px, r.x, r.x + r.width);
    const int64_t cy = std::clamp(py, r.y, r.y + r.height);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy);
}

int32_t Purchase(const PlayerProfile* profile, int item)
{
    return profile != nullptr ? profile->mPurchases[item] : 0;
}

} // namespace

// The item stays in the board's pool with its dead flag set, which is why loops over the pool test
// that flag. Clearing both ids leaves no link to effects that have ended.
void GridItem::Die()
{
    mDead = true;
    if (Reanimation* reanim = FindReanimationById(mAnimationId))
        reanim->Die();
    mAnimationId = 0;
    if (ParticleSystem* system = FindParticleSystemById(mParticleSystemId))
        system->Die();
    mParticleSystemId = 0;
}

// The limit is inclusive: a default plant at x 100 and 80 wide has a body from 110 to 170, so a
// blast level with it at x 260 is exactly 90 away and kills it, while one at 261 does not.
void Board::KillPlantsInRadius(int32_t x, int32_t y)
{
    for (Plant& plant : mPlants)
    {
        if (plant.mDead || SquaredDistanceToRect(PlantBodyRect(plant), x, y) > kBlastReachSquared)
            continue;
        ++mPlantsLost;
        plant.Die();
    }
}

// The result counts zombies hit; ladders removed on the way are not included. A boss counts as
// being in the blast's row, but must still pass the targeting and radius tests.
int32_t Board::KillZombiesInRadius(int32_t row, int32_t x, int32_t y, int32_t radius, int32_t rowRange, bool burn,
                                  uint32_t targetFlags)
{
    int32_t hits = 0;
    for (Zombie& zombie : mZombies)
    {
        if (zombie.mDead || !zombie.IsHittableBy(targetFlags))
            continue;
        const int32_t rowDistance = zombie.mZombieType == BOSS ? 0 : zombie.mRow - row;
        if (rowDistance < -rowRange || rowDistance > rowRange)
            continue;
        if (SquaredDistanceToRect(zombie.GetHitRect(), x, y) > int64_t(radius) * radius)
            continue;
        if (burn)
            zombie.ApplyBurn();
        else
            zombie.TakeDamage(1800, DAMAGE_SPLASH | DAMAGE_SILENT_DROP);
        ++hits;
    }

    // Ladders are matched by cell and not by pixel radius. Negative grid results become 0, and x
    // is raised to at least 80 for the row lookup.
    const int32_t col = std::max(PixelToGridX(x, y), 0);
    const int32_t cellRow = std::max(PixelToGridY(std::max(x, 80), y), 0);
    for (GridItem& item : mGridItems)
    {
        if (item.mDead || item.mType != GRIDITEM_LADDER)
            continue;
        // The row range serves for columns too, so a range of 1 clears ladders from a block of
        // three by three cells.
        if (std::abs(item.mColumn - col) <= rowRange && std::abs(item.mRow - cellRow) <= rowRange)
            item.Die();
    }
    return hits;
}

// Each row owns twelve flame slots. Lighting a burning row ends its old flames first, so they do
// not pile up.
void Board::StartRowFire(int32_t row)
{
    EffectSystem* effects = g_effectSystem;
    if (row < 0 || row >= kMaxGridSizeY || effects == nullptr || !effects->mReanimationHolder)
        return;
    for (int32_t i = 0; i < 12; ++i)
    {
        uint32_t& slot = mRowFireFlames[row][i];
        if (Reanimation* old = FindReanimationById(slot); old != nullptr && !old->mDead)
            old->Die();
        slot = 0;
        // The twelve flames spread evenly from x 10 to x 760, about 68 pixels apart.
        const float x = float(i) * 750.0f / 11.0f + 10.0f;
        const float y = RowYAtPixelX(x + 10.0f, row) - 10.0f;
        Reanimation* flame =
            AllocReanimation(effects->mReanimationHolder.get(), x, y, row * 10000 + 307001, kFireReanim);
        // The slot was set to 0 above, so a failed allocation leaves it empty and not pointing at
        // the old flame.
        if (flame == nullptr)
            continue;
        flame->PlayAnim("anim_flame", LOOP_REPEAT_WHOLE_LAST_FRAME, 0, flame->mAnimRate);
        // An animation that runs backwards has to start at its end. The random factor below is
        // positive, so it changes the speed but not the direction.
        flame->mAnimTime = flame->mAnimRate < 0.0f ? 0.9999999f : 0.0f;
        flame->mAnimRate *= 0.7f + RandomFloat(0.6f);
        float scaleX = 0.9f + RandomFloat(0.2f);
        if (gRandom.NextRange(2) == 0)
            scaleX = -scaleX;
        flame->mOverlayMatrix.m[0][0] = scaleX;
        flame->mOverlayMatrix.m[1][1] = 1.0f;
        slot = effects->mReanimationHolder->IdOf(flame);
    }
    // One countdown serves the whole board, so lighting another row restarts it for the rows
    // already burning.
    mFlameOutCountdown = kFlameOutUpdates;
}

void Board::RemoveParticlesOfType(int32_t particleType)
{
    EffectSystem* effects = g_effectSystem;
    if (effects == nullptr || !effects->mParticleHolder)
        return;
    for (ParticleSystem& system : effects->mParticleHolder->mParticleSystemPool)
    {
        if (!system.mDead && system.mParticleType == particleType)
            system.Die();
    }
}

// A larger value widens each band in proportion, which makes drops likelier and moves a given roll
// towards the rarer ones.
void Board::DropLoot(int32_t x, int32_t y, int32_t value)
{
    const GameMode mode = Mode();
    const bool adventure = mode == GAMEMODE_ADVENTURE;
    const PlayerProfile* profile = mHost.GetProfile();
    const bool firstPlay = IsFirstPlayThrough();

    // This present does not depend on the roll. It drops while its mode is still locked and no
    // live coin of that type is on the board, so a second kill cannot add a duplicate.
    if (adventure && firstPlay && profile != nullptr && mCurrentWave > 5 && (mLevel == 22 || mLevel == 36))
    {
        const bool minigames = mLevel == 22;
        const int32_t present = minigames ? COIN_PRESENT_MINIGAMES : COIN_PRESENT_PUZZLE;
        const bool unlocked = (minigames ? profile->mMiniGamesUnlocked : profile->mPuzzlesUnlocked) != 0;
        bool lying = false;
        for (const Coin& coin : mCoins)
            lying = lying || (!coin.mDead && coin.mType == present);
        if (!unlocked && !lying)
        {
            mHost.PlaySoundEffect(SFX_DIAMOND);
            AddCoin(x, y, present, COIN_MOTION_DROP);
            return;
        }
    }

    const bool firstLevel11 = adventure && mLevel == 11 && firstPlay;
    // The forced roll of 1000 lands in the silver band at a value of 1, and in a gold band from a
    // value of 5. It repeats until some drop sets the flag.
    int32_t roll = int32_t(gRandom.NextRange(kLootRolls));
    if (firstLevel11 && !mLootGiftDropped && mCurrentWave >= 6)
        roll = 1000;
    // Multiplying the roll by five cuts the odds to about a fifth: at a value of 1 with no extra
    // bands, 499 becomes 2495 and gives silver, while 500 becomes 2500 and gives nothing.
    const int64_t e = mode == GAMEMODE_COLUMN_AS_YOU_SEE_EM ? int64_t(roll) * 5 : roll;
    const int64_t v = value;

    if (IsWhackAZombieLevel(mode, mLevel))
    {
        // The sun band starts at 2500 and narrows as sun builds up: at a value of 1 it runs to
        // 5000 with 200 sun or less, but to 2800 above 500.
        const int64_t g = mSun > 500 ? 2800 : mSun > 350 ? 3100 : mSun > 200 ? 3700 : 5000;
        if (v * 2500 <= e && e <= v * g)
        {
            mHost.PlaySoundEffect(SFX_THROW_B);
            for (int32_t dx : {20, 40, 60})
                AddCoin(x - dx, y, COIN_SUN, COIN_MOTION_DROP);
            return;
        }
    }
    // Placed after the presents and the sun, so those can still drop in late waves.
    if (mWavesSpawned > kNoLootPastWaves)
        return;

    const bool endless = IsSurvivalEndlessMode(mode);
    int64_t p = 0;
    if (profile != nullptr && !firstPlay && !GardenIsFull(mHost))
        p = endless ? 3 : adventure ? 24 : 12;
    // The limits are cumulative, so the chocolate share is q minus p. An adventure replay with
    // both open has p 24 and q 96: at a value of 1, rolls 0 to 23 give a plant, 24 to 95
    // chocolate, 96 to 109 a diamond or gold, up to 345 gold and up to 2595 silver.
    int64_t q = p;
    if (profile != nullptr && Purchase(profile, kPurchaseSnail) != 0 &&
        Purchase(profile, kPurchaseChocolate) < kChocolateCap)
        q = p + (endless ? 9 : adventure && !firstPlay ? 72 : 36);

    int32_t coin = 0;
    if (e < v * p)
        coin = COIN_PRESENT_PLANT;
    else if (e < v * q)
        coin = COIN_CHOCOLATE;
    else if (e < v * (q + 14))
        coin = Purchase(profile, kPurchaseExtraSlots) > 0 ? COIN_DIAMOND : COIN_GOLD;
    else if (e < v * (q + 250))
        coin = COIN_GOLD;
    else if (e < v * (q + 2500))
        coin = COIN_SILVER;
    else
        return;

    // Bowling levels suppress coins of money, while plants and chocolate still pass.
    const bool money = coin == COIN_SILVER || coin == COIN_GOLD || coin == COIN_DIAMOND;
    const bool bowling = mode == GAMEMODE_WALL_NUT_BOWLING || mode == GAMEMODE_WALL_NUT_BOWLING_EXTREME ||
                         (adventure && mLevel == 5);
    if (money && bowling)
        return;

    if (firstLevel11)
    {
        // The first visit to the store must not come too early: money stops dropping at a cap.
        const int32_t slots = Purchase(profile, kPurchaseExtraSlots);
        const int64_t cap = slots <= 0 ? 75 : slots == 1 ? 500 : slots == 2 ? 2000 : 8000;
        // Coins already collected but still alive count towards the total, as do five per
        // remaining mower and the coin about to drop. Reaching the cap exactly is enough to stop
        // it.
        int64_t total = (profile != nullptr ? profile->mMoney : 0) + 5 * int64_t(mZiroMowers.LiveCount()) +
                        Coin::MoneyValue(coin);
        for (const Coin& other : mCoins)
        {
            if (!other.mDead && other.mCollected)
                total += Coin::MoneyValue(other.mType);
        }
        if (total >= cap)
            return;
    }

    mHost.PlaySoundEffect(SFX_THROW_B);
    AddCoin(x - 40, y, coin, COIN_MOTION_DROP);
    // Set only once a coin is really added here, so a gift cancelled by a check above is tried
    // again on a later call.
    mLootGiftDropped = true;
}

// The blast test relies on these rectangles. The default trims 10 pixels from each side, so a
// plant 80 wide has a body 60 wide.
Tavo::Rect PlantBodyRect(const Plant& plant)
{
    switch (plant.mSeedType)
    {
    case TALL_NUT:
        return {plant.mX + 10, plant.mY, plant.mWidth, plant.mHeight};
    case PUMPKIN:
        return {plant.mX, plant.mY, plant.mWidth - 20, plant.mHeight};
    case COB_CANNON:
        return {plant.mX, plant.mY, 140, 80};
    default:
        return {plant.mX + 10, plant.mY, plant.mWidth - 20, plant.mHeight};
    }
}
