/*
 * Turns wave lists and timed ground spawns into zombies on the board, and decides which row each
 * one may enter. A spawn picks a type, then a row by weighted draw, then goes through
 * AddZombieInRow, which guards the pool limit before anything is allocated. The wave and ground
 * spawners share one bungee routine, and a failed spawn travels back through them as a null
 * pointer. mCurrentWave ties the parts together: it selects the wave list, opens rows, tags new
 * zombies and scales row weights, so it advances only once the wave has been spawned. The health
 * total later finds a wave's zombies by that tag.
 */
#include <algorithm>
#include <array>

#include "effects/core/weighted_random.h"
#include "framework/util/log.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_profile.h"

namespace
{
constexpr int32_t kYetiAchievement = 10;
constexpr int32_t kYetiLevel = 40;
constexpr int32_t kBobsledRiders = 3;
constexpr int32_t kRakeWaiting = 26;
constexpr int32_t kRakeTriggered = 27;
constexpr int32_t kUnsoddedRows = 5;
constexpr int32_t kPoolRowsOpenWave = 5;
constexpr int32_t kGroundCells = 25;
constexpr int32_t kPoolRiseCells = 8;
// Starting weight of a free cell. The bungee drops cut a used cell to 1 rather than 0, so a repeat
// is very unlikely but a cell can still be drawn once all 25 are used.
constexpr int32_t kCellWeight = 10000;
// A grave gives a zombie only when its counter is above this, so from 100 on.
constexpr int32_t kGraveFullyGrown = 99;
constexpr int32_t kGroundSpawnDelay = 200;
constexpr int32_t kFlagRaiseTicks = 100;

// The 25 cells of columns 4 to 8, rows 0 to 4, column by column.
std::array<WeightedEntry, kGroundCells> GetBungeeDropCells()
{
    // The two loops below must yield exactly kGroundCells entries, 5 columns by 5 rows, because
    // the index is not checked.
    std::array<WeightedEntry, kGroundCells> cells{};
    int32_t i = 0;
    for (int32_t col = 4; col <= 8; ++col)
    {
        for (int32_t row = 0; row <= 4; ++row)
            cells[size_t(i++)] = {col, row, kCellWeight};
    }
    return cells;
}

// Types that may enter a pool row. Anything not listed is turned away there at every wave.
bool IsPoolType(int32_t type)
{
    switch (type)
    {
    case ZOMBIE:
    case FLAG_ZOMBIE:
    case CONEHEAD_ZOMBIE:
    case BUCKETHEAD_ZOMBIE:
    case SNORKEL_ZOMBIE:
    case DOLPHIN_RIDER_ZOMBIE:
    case BALLOON_ZOMBIE:
    case PEASHOOTER_ZOMBIE:
    case WALL_NUT_ZOMBIE:
    case JALAPENO_ZOMBIE:
    case GATLING_PEA_ZOMBIE:
    case TALL_NUT_ZOMBIE:
        return true;
    default:
        return false;
    }
}

bool IsSwimmer(int32_t type)
{
    return type == SNORKEL_ZOMBIE || type == DOLPHIN_RIDER_ZOMBIE;
}
} // namespace

// Takes a slot from the pool and initialises it without checking row or limit. AddZombieInRow
// makes those checks first, so new callers should go through it.
Zombie* Board::NewZombie(int32_t type, int32_t row, bool variant, Zombie* parent, int32_t fromWave)
{
    Zombie* zombie = mZombies.Alloc();
    if (zombie == nullptr)
        return nullptr;
    zombie->ZombieInitialize(row, type, variant, parent, fromWave);
    return zombie;
}

Zombie* Board::AddZombieInRow(int32_t type, int32_t row, int32_t fromWave)
{
    // One slot always stays free: a single zombie needs the live count to be at most
    // kZombieCapacity - 2, a full team of four at most kZombieCapacity - 5. A team type with
    // fromWave below -1 counts as one zombie and gets no riders.
    const uint32_t live = mZombies.LiveCount();
    const bool team = type == ZOMBIE_BOBSLED_TEAM && fromWave >= -1;
    // A team comes whole or not at all: its three riders need room below the limit too.
    const uint32_t needed = team ? uint32_t(kBobsledRiders + 1) : 1u;
    if (live + needed > kZombieCapacity - 1)
    {
        LogFormatted("Too many zombies!!");
        return nullptr;
    }
    if (row < 0 || row >= kMaxGridSizeY)
    {
        LogFormatted("AddZombieInRow: no row {} for zombie type {}", row, type);
        return nullptr;
    }
    if (type == ZOMBIE_YETI && Mode() == GAMEMODE_ADVENTURE && mLevel == kYetiLevel && fromWave >= 0)
        mHost.GrantAchievement(kYetiAchievement, true);

    const bool variant = gRandom.NextRange(5) == 0;
    Zombie* zombie = NewZombie(type, row, variant, nullptr, fromWave);
    // Initialisation can leave the zombie already dead, which callers see as no zombie at all.
    if (zombie == nullptr || zombie->mDead)
        return nullptr;
    if (team)
    {
        // The riders come after the leader because each receives it as parent. They never roll for
        // the variant.
        for (int32_t i = 0; i < kBobsledRiders; ++i)
            NewZombie(ZOMBIE_BOBSLED_TEAM, row, false, zombie, fromWave);
    }
    return zombie;
}

// When no row accepts the type the pick returns -1, which AddZombieInRow logs and turns into a
// null result.
Zombie* Board::AddZombie(int32_t type, int32_t fromWave)
{
    return AddZombieInRow(type, PickRowForNewZombie(type), fromWave);
}

// Tests a row in two stages: first by its terrain, then by limits tied to single types. It changes
// nothing, so the row pick can call it freely for each row.
bool Board::CanZombieSpawnInRow(int32_t row, int32_t type) const
{
    if (row < 0 || row >= kMaxGridSizeY)
        return false;
    const bool unsodded = Mode() == GAMEMODE_UNSODDED;
    const RowType rowType = mRowTypes[row];
    // Dirt rows are closed, except rows 0 to 4 in the unsodded mode, which open at wave 5 to types
    // other than swimmers.
    if (rowType == ROW_DIRT && !(unsodded && row < kUnsoddedRows))
        return false;
    if (rowType == ROW_DIRT)
    {
        if (mCurrentWave < kPoolRowsOpenWave || IsSwimmer(type))
            return false;
        if (type == ZOMBIE_BOBSLED_TEAM && mIceCountdown[row] == 0)
            return false;
    }
    else if (rowType == ROW_POOL)
    {
        if (!IsPoolType(type))
            return false;
        // Last Stand counts ten waves for each survival stage. At stage 1, wave 0 counts as 10, so
        // the pool rows are open to the listed types from the start; at stage 0 they wait for wave
        // 5.
        int32_t wave = mCurrentWave;
        if (Mode() == GAMEMODE_LAST_STAND)
            wave += 10 * mChallenge->mSurvivalStage;
        // Before wave 5 the pool rows take swimmers only.
        if (wave < kPoolRowsOpenWave && !IsSwimmer(type))
            return false;
        if (wave >= kPoolRowsOpenWave && type == ZOMBIE_BOBSLED_TEAM && mIceCountdown[row] == 0)
            return false;
    }
    else
    {
        if (rowType == ROW_HIGH_GROUND && (type == ZOMBONI || type == ZOMBIE_BOBSLED_TEAM))
            return false;
        if (IsSwimmer(type))
            return false;
        if (type == ZOMBIE_BOBSLED_TEAM && mIceCountdown[row] == 0)
            return false;
    }
    if (row == 0 && (type == GARGANTUAR || type == REDEYED_GARGANTUAR) && !IsSurvivalMode(Mode()))
        return false;
    if (type == DANCING_ZOMBIE && mBackground != BACKGROUND_POOL && mBackground != BACKGROUND_FOG)
    {
        // Both neighbouring rows must be usable. Refusing the outermost rows first also keeps row
        // - 1 and row + 1 inside mRowTypes below.
        if (row == 0 || row == kMaxGridSizeY - 1)
            return false;
        const auto usable = [&](int32_t r) {
            return mRowTypes[r] != ROW_DIRT || (unsodded && r < kUnsoddedRows);
        };
        if (!usable(row - 1) || !usable(row + 1))
            return false;
    }
    return true;
}

// Chooses a row in two steps: a waiting rake claims the zombie if its row accepts the type,
// otherwise every row gets a weight and the smart pick draws one. Returns -1 when all weights are
// zero.
int32_t Board::PickRowForNewZombie(int32_t type)
{
    for (GridItem& item : mGridItems)
    {
        if (item.mDead || item.mType != GRIDITEM_RAKE)
            continue;
        // Only the first rake is looked at.
        if (item.mState == kRakeWaiting && CanZombieSpawnInRow(item.mRow, type))
        {
            // Marks the rake as used, so it attracts one zombie and later calls go on to the
            // weighted draw.
            item.mState = kRakeTriggered;
            // The table moves on as if the smart pick had drawn the rake's row.
            for (SmartRandomItem& entry : mRowPick)
            {
                // These weights are the ones left by the previous weighted draw, as this call has
                // not set any yet.
                if (entry.mWeight > 0)
                {
                    entry.mLastPicked += 1;
                    entry.mSecondLastPicked += 1;
                }
            }
            SmartRandomItem& chosen = mRowPick[item.mRow];
            // The order matters: the last pick moves to second-last before it is cleared. With a
            // positive weight and ages 3 and 7, the loop makes them 4 and 8, and these lines leave
            // 0 and 4.
            chosen.mSecondLastPicked = chosen.mLastPicked;
            chosen.mLastPicked = 0;
            return item.mRow;
        }
        break;
    }

    const GameMode mode = Mode();
    const bool goalBased = IsGoalBasedLevel(mode, mLevel);
    bool anyRow = false;
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
    {
        float weight = 0.0f;
        if (!CanZombieSpawnInRow(row, type))
            weight = 0.0f;
        else if (mode == GAMEMODE_INVISIGHOUL && mCurrentWave <= 3 && row == 5)
            weight = 0.0f;
        else if (mode == GAMEMODE_PORTAL_COMBAT)
            weight = mChallenge->GetPortalRowWeight(row);
        else
        {
            // Rows whose mower wave is recent are made unlikely. With mCurrentWave 7, a mower wave
            // of 6 gives 0.01, 5 gives 0.5 and 4 or earlier gives 1. On the last wave of a
            // goal-based level the value 100 lifts this, so open rows weigh the same.
            int32_t sinceMower = mCurrentWave - mMowerWave[row];
            if (goalBased && mCurrentWave == mNumWaves - 1)
                sinceMower = 100;
            weight = sinceMower <= 1 ? 0.01f : sinceMower == 2 ? 0.5f : 1.0f;
        }
        // Closed rows are written too, with weight 0, so no weight from an earlier call survives.
        mRowPick[row].mItem = row;
        mRowPick[row].mWeight = weight;
        anyRow = anyRow || weight > 0.0f;
    }
    // No row takes the type: nothing is drawn, rather than the smart pick's fallback row.
    if (!anyRow)
        return -1;
    return PickSmartRandom(mRowPick);
}

// Ice counts only while its countdown runs and it reaches left of x 700. This is stricter than the
// row check, which looks at the countdown alone.
bool Board::HasIceTrail() const
{
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
    {
        if (mIceCountdown[row] > 0 && mIceX[row] < 700)
            return true;
    }
    return false;
}

// Draws one of three basic types by weight, 4000, 4000 and 3000, after zeroing those not
// available. The entries point into the local array, so the result is returned by value.
int32_t Board::PickGroundZombieType()
{
    std::array<int32_t, 3> types{ZOMBIE, CONEHEAD_ZOMBIE, BUCKETHEAD_ZOMBIE};
    std::array<WeightedItem<int32_t>, 3> entries{{
        {&types[0], 4000},
        {&types[1], 4000},
        {&types[2], StageHasGraveStones() ? 0 : 3000},
    }};
    const bool firstAdventure = Mode() == GAMEMODE_ADVENTURE && IsFirstPlayThrough();
    for (auto& entry : entries)
    {
        const int32_t type = *entry.mItem;
        if (firstAdventure && mLevel < gZombieDefs[size_t(type)].mStartingLevel)
            entry.mWeight = 0;
        // The plain zombie is exempt from the allowed list, which keeps a candidate when the level
        // allows neither of the others.
        if (type != ZOMBIE && !mZombieAllowed[type])
            entry.mWeight = 0;
    }
    return *PickWeightedRandom(entries.data(), int32_t(entries.size()));
}

int32_t Board::CountGraveStones() const
{
    int32_t count = 0;
    for (const GridItem& item : mGridItems)
    {
        if (!item.mDead && item.mType == GRIDITEM_GRAVESTONE)
            ++count;
    }
    return count;
}

void Board::DropZombieFromBungee(Zombie* bungee, Zombie* zombie, int32_t column, int32_t row)
{
    // A drop without its bungee walks in as it is; a bungee without its zombie leaves, giving nothing.
    if (zombie == nullptr)
    {
        if (bungee != nullptr)
            bungee->DieNoLoot();
        return;
    }
    if (bungee == nullptr)
        return;
    bungee->BungeeDropZombie(zombie, column, row);
}

void Board::SpawnZombieWave()
{
    mChallenge->OnZombieWave();
    const GameMode mode = Mode();
    // The clamp keeps the index inside mWaves even if the wave counter runs past the table. A list
    // ends at ZOMBIE_INVALID or at kMaxZombiesInWave, whichever comes first.
    const int32_t* wave = mWaves[std::clamp(mCurrentWave, 0, kMaxZombieWaves - 1)];
    if (IsBungeeBlitzLevel(mode, mLevel))
    {
        std::array<WeightedEntry, kGroundCells> cells = GetBungeeDropCells();
        for (int32_t i = 0; i < kMaxZombiesInWave && wave[i] != ZOMBIE_INVALID; ++i)
        {
            const int32_t type = wave[i];
            // These two types arrive by themselves and are not carried in by a bungee.
            if (type == ZOMBONI || type == BUNGEE_ZOMBIE)
            {
                AddZombie(type, mCurrentWave);
                continue;
            }
            WeightedEntry* cell = PickWeightedRandomEntry(cells.data(), kGroundCells);
            if (cell == nullptr)
                continue;
            cell->mWeight = 1;
            // The bungee is added first, so if only one more zombie fits, it is the carrier that
            // exists and DropZombieFromBungee sends it away. The row drawn for the passenger gives
            // way to the cell's row in the drop.
            Zombie* bungee = AddZombie(BUNGEE_ZOMBIE, mCurrentWave);
            Zombie* zombie = AddZombie(type, mCurrentWave);
            DropZombieFromBungee(bungee, zombie, cell->mX, cell->mY);
        }
    }
    else
    {
        for (int32_t i = 0; i < kMaxZombiesInWave && wave[i] != ZOMBIE_INVALID; ++i)
        {
            const int32_t type = wave[i];
            if (type == ZOMBIE_BOBSLED_TEAM && !HasIceTrail())
            {
                // No ice to ride on: the team walks in as four plain zombies.
                for (int32_t j = 0; j < kBobsledRiders + 1; ++j)
                    AddZombie(ZOMBIE, mCurrentWave);
            }
            else
                AddZombie(type, mCurrentWave);
        }
    }

    if (mCurrentWave == mNumWaves - 1 && !IsGoalBasedLevel(mode, mLevel))
        mGroundSpawnCountdown = kGroundSpawnDelay;
    // The first level of a first playthrough counts the wave as usual but skips the flag
    // countdown.
    if (mode == GAMEMODE_ADVENTURE && mLevel == 1 && IsFirstPlayThrough())
    {
        ++mWavesSpawned;
        ++mCurrentWave;
        return;
    }
    if (IsFlagWave(mCurrentWave))
        mFlagRaiseCountdown = kFlagRaiseTicks;
    ++mWavesSpawned;
    // Advanced last, since the spawns and the flag check above need the number of the wave being
    // spawned.
    ++mCurrentWave;
}

// Brings up extra zombies by background: out of the water on pool and fog, by bungee on roofs, and
// from graves on any background other than pool and fog. The roof branch runs on into the grave
// loop.
void Board::SpawnZombiesFromGround()
{
    const GameMode mode = Mode();
    if (mode == GAMEMODE_WAR_AND_PEAS || mode == GAMEMODE_WAR_AND_PEAS_2)
        return;
    if (mBackground == BACKGROUND_POOL || mBackground == BACKGROUND_FOG)
    {
        if (mPoolSparkleHold > 0)
            return;
        const bool fewer = mode == GAMEMODE_ADVENTURE && (mLevel == 21 || mLevel == 22 || mLevel == 31 || mLevel == 32);
        const int32_t count = fewer ? 2 : 3;
        std::array<WeightedEntry, kPoolRiseCells> cells{};
        // Walks columns 5 to 8 over rows 2 and 3: i = 0 gives (5, 2), i = 1 gives (5, 3) and i = 7
        // gives (8, 3).
        for (int32_t i = 0; i < kPoolRiseCells; ++i)
            cells[size_t(i)] = {5 + i / 2, 2 + i % 2, kCellWeight};
        for (int32_t i = 0; i < count; ++i)
        {
            WeightedEntry* cell = PickWeightedRandomEntry(cells.data(), kPoolRiseCells);
            if (cell == nullptr)
                return;
            // Zero rather than 1: at most three of the eight cells are needed, so none has to be
            // used twice.
            cell->mWeight = 0;
            // The row comes from the cell, so neither the row pick nor CanZombieSpawnInRow is
            // consulted here.
            Zombie* zombie = AddZombieInRow(PickGroundZombieType(), cell->mY, mCurrentWave);
            if (zombie == nullptr)
                return;
            zombie->RiseFromGrave(cell->mX, cell->mY);
        }
        return;
    }
    if ((mBackground == BACKGROUND_ROOF || mBackground == BACKGROUND_NIGHT_ROOF) && mPoolSparkleHold <= 0)
    {
        std::array<WeightedEntry, kGroundCells> cells = GetBungeeDropCells();
        const bool fewer = mode == GAMEMODE_ADVENTURE && (mLevel == 41 || mLevel == 42);
        const int32_t count = std::min(kGroundCells, fewer ? 2 : 3);
        for (int32_t i = 0; i < count; ++i)
        {
            const int32_t type = PickGroundZombieType();
            WeightedEntry* cell = PickWeightedRandomEntry(cells.data(), kGroundCells);
            if (cell == nullptr)
                return;
            cell->mWeight = 1;
            Zombie* bungee = AddZombie(BUNGEE_ZOMBIE, mCurrentWave);
            Zombie* zombie = AddZombie(type, mCurrentWave);
            DropZombieFromBungee(bungee, zombie, cell->mX, cell->mY);
        }
    }
    for (GridItem& item : mGridItems)
    {
        if (item.mDead || item.mType != GRIDITEM_GRAVESTONE || item.mCounter <= kGraveFullyGrown)
            continue;
        // Only this mode rolls for each grave, and the higher the current wave, the more graves
        // pass. The max stops a negative wave count from turning into a huge unsigned range.
        if (mode == GAMEMODE_GRAVE_DANGER && int32_t(gRandom.NextRange(uint32_t(std::max(mNumWaves, 0)))) > mCurrentWave)
            continue;
        // The zombie gets a drawn row first and is then moved to the grave's cell. A failed spawn
        // ends the loop, leaving the remaining graves out.
        Zombie* zombie = AddZombie(PickGroundZombieType(), mCurrentWave);
        if (zombie == nullptr)
            return;
        zombie->RiseFromGrave(item.mColumn, item.mRow);
    }
}

// Sums the remaining health of one wave's zombies, leaving out hypnotised and dying ones, bungees
// and those with a partner.
int32_t Board::TotalZombiesHealthInWave(int32_t wave) const
{
    int32_t total = 0;
    for (const Zombie& zombie : mZombies)
    {
        if (zombie.mDead || zombie.mFromWave != wave || zombie.mHypnotized || zombie.IsDying())
            continue;
        if (zombie.mZombieType == BUNGEE_ZOMBIE || zombie.mPartnerId != 0)
            continue;
        // Shield health counts for a fifth: body 200 and shield 104 give 220.8. The cast drops the
        // fraction after each zombie, so this one adds 220.
        const float health = float(zombie.mBodyHealth) + float(zombie.mHelmHealth) + float(zombie.mShieldHealth) * 0.2f +
                             float(zombie.mFlyingHealth);
        total = int32_t(float(total) + health);
    }
    return total;
}

// Clears the board without loot. Zombies already dying are left to finish as they are.
void Board::RemoveAllZombies()
{
    for (Zombie& zombie : mZombies)
    {
        if (!zombie.mDead && !zombie.IsDying())
            zombie.DieNoLoot();
    }
}
