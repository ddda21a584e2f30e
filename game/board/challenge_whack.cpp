/*
 * Runs the grave and hammer challenge: it places gravestones, settles hammer swings and times the
 * zombies that rise from the graves. WhackAZombieSpawning is the clock, one update per call, with
 * two counters: the board's mZombieCountdown leads to the next wave, and mChallengeStateCounter to
 * the next rising within it. Shortly before a wave it calls SpawnGraves, and later risings draw
 * from the graves standing then. WhackAZombieSwing works apart from this clock, on whatever
 * zombies the board holds. Draws from gRandom are part of the behaviour, so their number and order
 * matter.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "effects/core/weighted_random.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"

namespace
{
constexpr int32_t kGraveRenderBase = 301003;
constexpr int32_t kGraveGrowthRange = 50;
// A planted cell is a grave's last resort: the plant dies under it.
constexpr int32_t kPlantedCellWeight = 1;
// With one empty cell and ten planted ones left, the empty cell holds 100000 of the 100010 shares,
// so a plant is hit almost solely when no empty cell remains.
constexpr int32_t kEmptyCellWeight = 100000;
constexpr int32_t kGraveSpawnFirstColumn = 3;
constexpr int32_t kRandomGraveFirstColumn = 4;
constexpr int32_t kGraveLastColumn = 8;
constexpr int32_t kGraveRows = 6;

constexpr int32_t kSwingSound = 47;
constexpr int32_t kShieldHitSound = 46;
constexpr int32_t kPlasticHitSound = 58;
constexpr int32_t kBonkSound = 48;
constexpr int32_t kPowParticle = 15;
constexpr int32_t kPowRenderOrder = 800000;
constexpr float kSwingStartTime = 0.2f;
// The hammer reaches a hit rectangle this far from the point 20 pixels above the press.
constexpr int64_t kHammerReachSquared = 45 * 45;
constexpr int32_t kHammerReachLift = 20;
constexpr int32_t kHelmWhackDamage = 900;

constexpr int32_t kWaveInterval = 2000;
constexpr int32_t kGraveRaiseTick = 100;
constexpr int32_t kAnnounceTick = 5;
// No zombie rises in the last updates before a wave.
constexpr int32_t kQuietBeforeWave = 300;
constexpr int32_t kLastWaveRisingDelay = 300;
constexpr int32_t kLastWaveZombies = 20;
constexpr int32_t kRiseUpdates = 50;

// The chances, in percent, of a rising's size and kind by stage.
struct RisingChances
{
    // Size and kind are read from two separate draws of 0 to 99, each cumulatively. In the last
    // row, 0 to 12 gives three zombies, 13 to 30 gives two and the rest gives one.
    int32_t mThree;
    int32_t mTwo;
    int32_t mBuckethead;
    int32_t mConehead;
};
constexpr RisingChances kRisingChances[] = {
    {0, 0, 0, 0}, {0, 30, 0, 0}, {0, 10, 0, 30}, {0, 10, 10, 30}, {10, 15, 15, 30}, {13, 18, 15, 30},
};
constexpr int32_t kLastStage = 5;

// Rounds halves up, as the pace of the risings is rounded.
int32_t RoundHalfUp(float value)
{
    return int32_t(std::floor(value + 0.5f));
}

// How far the waves have come, 0 at the first wave and 1 at the twelfth.
float WaveProgress(int32_t wave)
{
    return float(wave - 1) / 11.0f;
}

// The pace of the risings eases between the values of the first wave and those from the twelfth on.
int32_t Eased(float w, float first, float last)
{
    // The ends are held, so a wave below 1 or above 12 cannot push the pace past its first or last
    // value.
    if (w <= 0)
        return RoundHalfUp(first);
    if (w >= 1)
        return RoundHalfUp(last);
    return RoundHalfUp(first + (last - first) * w);
}

// The squared distance from the point to the nearest point of the rectangle, 0 inside it.
int64_t SquaredDistanceToRect(int32_t x, int32_t y, const Tavo::Rect& rect)
{
    // At most one of the two outer terms is positive. For x = 30 and a rectangle from 50 to 100
    // the terms are 20, 0 and -70, so dx is 20. The 64-bit type keeps the squares from
    // overflowing.
    const int64_t dx = std::max<int64_t>({int64_t(rect.x) - x, 0, int64_t(x) - (int64_t(rect.x) + rect.width)});
    const int64_t dy = std::max<int64_t>({int64_t(rect.y) - y, 0, int64_t(y) - (int64_t(rect.y) + rect.height)});
    return dx * dx + dy * dy;
}

// Places up to count graves on the free cells of the columns, each cell at most once; the number
// placed. Every draw is taken even when the pool refuses a stone, so recordings stay in step.
int32_t PlaceGraves(Board& board, int32_t count, int32_t firstColumn, bool rise)
{
    std::vector<WeightedEntry> cells;
    for (int32_t col = firstColumn; col <= kGraveLastColumn; ++col)
    {
        for (int32_t row = 0; row < kGraveRows; ++row)
        {
            if (!board.CanAddGraveStoneAt(col, row))
                continue;
            const bool planted = board.GetTopPlantAt(col, row, TOPPLANT_ANY) != nullptr;
            cells.push_back({col, row, planted ? kPlantedCellWeight : kEmptyCellWeight});
        }
    }
    const int32_t graves = std::min(count, int32_t(cells.size()));
    int32_t placed = 0;
    for (int32_t i = 0; i < graves; ++i)
    {
        WeightedEntry* cell = PickWeightedRandomEntry(cells.data(), int32_t(cells.size()));
        if (cell == nullptr)
            break;
        // A zero weight keeps the cell out of later draws while the vector stays as it is. As
        // graves never exceeds the number of cells, each draw still finds a cell with weight.
        cell->mWeight = 0;
        for (Plant& plant : board.mPlants)
        {
            if (!plant.mDead && plant.mColumn == cell->mX && plant.mRow == cell->mY)
                plant.Die();
        }
        // The counter starts between -49 and 0, so graves placed together do not grow in step.
        const int32_t growth = -int32_t(gRandom.NextRange(kGraveGrowthRange));
        GridItem* grave = board.mGridItems.Alloc();
        if (grave == nullptr)
            continue;
        grave->mType = GRIDITEM_GRAVESTONE;
        grave->mColumn = cell->mX;
        grave->mRow = cell->mY;
        grave->mCounter = growth;
        grave->mRenderOrder = cell->mY * 10000 + kGraveRenderBase;
        if (rise)
            grave->ShowGraveStoneRise();
        ++placed;
    }
    return placed;
}
} // namespace

// Uses column 3 onwards and starts no rise effect. The result can be smaller than count when free
// cells or pool room run out.
int32_t Challenge::SpawnGraves(int32_t count)
{
    if (mBoard == nullptr)
        return 0;
    return PlaceGraves(*mBoard, count, kGraveSpawnFirstColumn, false);
}

bool Challenge::SpawnRandomGrave()
{
    if (mBoard == nullptr)
        return false;
    if (PlaceGraves(*mBoard, 1, kRandomGraveFirstColumn, true) == 0)
        return false;
    // Set after a grave really stands, so a full board leaves the flag untouched.
    mBoard->mGravesGrowing = true;
    return true;
}

void Challenge::WhackAZombieSwing(int32_t x, int32_t y)
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    // A missing hammer animation does not cancel the swing; the sound and the hit test go on
    // without it.
    if (Reanimation* hammer = FindReanimationById(board.mCursorObject->mHammerAnimationId))
        hammer->mAnimTime = kSwingStartTime;
    mHost.PlaySoundEffect(kSwingSound);

    Zombie* target = nullptr;
    for (Zombie& zombie : board.mZombies)
    {
        if (zombie.mDead || zombie.IsDying())
            continue;
        if (SquaredDistanceToRect(x, y - kHammerReachLift, zombie.GetHitRect()) > kHammerReachSquared)
            continue;
        // Among overlapping zombies the one drawn in front takes the blow, and on equal order the
        // first found keeps it. One swing hits one zombie at most.
        if (target == nullptr || zombie.mRenderOrder > target->mRenderOrder)
            target = &zombie;
    }
    if (target == nullptr)
        return;
    // Headgear takes the whole blow and the method returns, so a zombie with a helm needs a
    // further swing before it can die here.
    if (target->mHelmType != HELMTYPE_NONE)
    {
        if (target->mHelmType == HELMTYPE_PAIL)
            mHost.PlaySoundEffect(kShieldHitSound);
        else if (target->mHelmType == HELMTYPE_TRAFFIC_CONE)
            mHost.PlaySoundEffect(kPlasticHitSound);
        target->TakeHelmDamage(kHelmWhackDamage, 0);
        return;
    }
    mHost.PlaySoundEffect(kBonkSound);
    CreateParticleSystem(kPowParticle, float(x - 3), float(y + 9), kPowRenderOrder);
    // The death call leaves loot out, so the drop is asked for separately.
    target->DieNoLoot();
    target->DropLoot();
}

void Challenge::WhackAZombieSpawning()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    // This pair of values is the finished state that the last rising sets below; from then on each
    // call ends here.
    if (board.mCurrentWave == board.mNumWaves && board.mZombieCountdown == 0)
        return;

    --board.mZombieCountdown;
    // Tops the board up towards five graves but adds at least one: with 3 standing it asks for 2,
    // with 7 for 1. Nothing is added before the first wave has begun.
    if (board.mZombieCountdown == kGraveRaiseTick && board.mCurrentWave >= 1)
        SpawnGraves(std::max(1, 5 - board.CountGraveStones()));
    if (board.mZombieCountdown == kAnnounceTick)
        board.AnnounceWave();
    if (board.mZombieCountdown == 0)
    {
        board.mZombieCountdown = kWaveInterval;
        board.mZombieCountdownStart = kWaveInterval;
        if (board.mCurrentWave != board.mNumWaves)
            ++board.mCurrentWave;
        // The counter is lowered again further down in this same call, so 1 makes a zombie rise at
        // once, while the last wave waits 299 more updates.
        mChallengeStateCounter = board.mCurrentWave == board.mNumWaves ? kLastWaveRisingDelay : 1;
    }
    else if (board.mZombieCountdown < kQuietBeforeWave)
        return;

    --mChallengeStateCounter;
    if (mChallengeStateCounter != 0)
        return;

    const int32_t wave = board.mCurrentWave;
    const bool lastWave = wave == board.mNumWaves;
    // Each stage lasts two waves: waves 1 and 2 give 0, wave 3 gives 12 / 12 = 1, and waves 11 and
    // 12 give 5. The clamp holds later waves at the last row.
    const RisingChances& chances = kRisingChances[std::clamp((wave * 6 - 6) / 12, 0, kLastStage)];
    const int32_t m = int32_t(gRandom.NextRange(100));
    const int32_t o = int32_t(gRandom.NextRange(100));
    int32_t zombies = 1;
    if (lastWave)
        zombies = kLastWaveZombies;
    else if (m < chances.mThree)
        zombies = 3;
    else if (m < chances.mThree + chances.mTwo)
        zombies = 2;
    int32_t type = ZOMBIE;
    // A group of three gets no bucketheads; a draw that would have given one falls through to the
    // conehead test and passes it.
    if (o < chances.mBuckethead && zombies < 3)
        type = BUCKETHEAD_ZOMBIE;
    else if (o < chances.mBuckethead + chances.mConehead)
        type = CONEHEAD_ZOMBIE;

    std::vector<WeightedRecord<GridItem*>> graves;
    for (GridItem& item : board.mGridItems)
    {
        if (item.mDead || item.mType != GRIDITEM_GRAVESTONE)
            continue;
        // A grave that a grave buster is working on releases no zombie.
        const Plant* plant = board.GetTopPlantAt(item.mColumn, item.mRow, TOPPLANT_ONLY_NORMAL_POSITION);
        if (plant != nullptr && plant->mSeedType == GRAVE_BUSTER)
            continue;
        graves.push_back({&item, 1});
    }
    const float w = WaveProgress(wave);
    // The curve rounds to 1 up to wave 6, 2 for waves 7 to 10 and 3 from wave 11. Wave 7 has w =
    // 6/11, which gives about 1.6 and so 2.
    int32_t speedLimit = RoundHalfUp(w <= 0 ? 1.0f : w >= 1 ? 3.0f : 2.0f * w * w + 1.0f);
    // Each grave releases one zombie per rising at most, so even the twenty of the last wave are
    // limited by the graves still open.
    const int32_t risings = std::min(int32_t(graves.size()), zombies);
    for (int32_t i = 0; i < risings; ++i)
    {
        WeightedRecord<GridItem*>* grave = PickWeightedRandomRecord(graves.data(), int32_t(graves.size()));
        if (grave == nullptr)
            break;
        grave->mWeight = 0;
        if (lastWave)
        {
            // The last wave draws a kind for each zombie, replacing the single kind chosen for the
            // group above.
            type = gRandom.NextRange(2) == 0 ? CONEHEAD_ZOMBIE : BUCKETHEAD_ZOMBIE;
            speedLimit = 2;
        }
        Zombie* zombie = board.AddZombie(type, wave);
        if (zombie == nullptr)
            break;
        zombie->RiseFromGrave(grave->mItem->mColumn, grave->mItem->mRow);
        zombie->mPhaseCountdown = kRiseUpdates;
        zombie->mSpeed = RandomFloat(float(speedLimit) - 0.5f) + 0.5f;
        zombie->UpdateAnimSpeed();
    }

    const int32_t lo = Eased(w, 100.0f, 30.0f);
    const int32_t hi = Eased(w, 200.0f, 60.0f);
    // Both ends are included: 100 to 200 updates at wave 1, 68 to 136 at wave 6 and 30 to 60 from
    // wave 12.
    mChallengeStateCounter = lo + int32_t(gRandom.NextRange(uint32_t(hi - lo + 1)));
    if (lastWave)
    {
        // The last wave rises once. Zeroing the countdown makes the test at the top stop all later
        // calls.
        board.mZombieCountdown = 0;
        mChallengeStateCounter = 0;
    }
}
