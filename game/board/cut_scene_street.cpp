/*
 * Readies a level before its intro plays: loads the animations it will need, stands a sample of
 * its coming zombies on the street and sets out mowers, flower pots and the rake. Preloading reads
 * the level's waves, so these must be filled first, and ends by placing the street zombies. That
 * step counts the waves by type, scales the counts down to the street's capacity and finds each
 * zombie a free spot through a shared grid of used spots. The fixtures are a separate step.
 * Preloading, street and fixtures each keep a flag and do their work once.
 */
#include <algorithm>
#include <array>

#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/core/weighted_random.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/util/log.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/cut_scene.h"
#include "game/board/cut_scene_host.h"
#include "game/modes/mode_rules.h"
#include "game/modes/player_progress.h"
#include "game/player/player_profile.h"
#include "game/units/plant.h"

namespace
{
constexpr int32_t kItemRake = 24;
// Size of the count table: wave entries with a type outside 0 to 32 are left off the street.
constexpr int32_t kNumCountedZombieTypes = 33;
constexpr int32_t kLastAwardLevel = 50;
constexpr ReanimType kGuideReanim = ReanimType(97);
constexpr ReanimType kRakeReanim = ReanimType(114);
constexpr ReanimType kZiroMowerReanim = ReanimType(8);
constexpr ReanimType kRoofCleanerReanim = ReanimType(91);
constexpr ReanimType kSplashReanim = ReanimType(32);
constexpr ReanimType kPoolCleanerReanim = ReanimType(90);
constexpr ReanimType kSodRollReanim = ReanimType(2);
constexpr ReanimType kHammerReanim = ReanimType(99);
constexpr ReanimType kGardenReanims[] = {ReanimType(106), ReanimType(27), ReanimType(107), ReanimType(108),
                                         ReanimType(109), ReanimType(110), ReanimType(113)};
constexpr ReanimType kTreeOfWisdomReanim = ReanimType(108);
constexpr ReanimType kCoinReanims[] = {ReanimType(35), ReanimType(118), ReanimType(111)};
constexpr ReanimType kPortalReanims[] = {ReanimType(104), ReanimType(105)};
constexpr ReanimType kRainReanims[] = {ReanimType(115), ReanimType(116)};
// The intro mode's scene: the zombies and plants it shows and their effects.
constexpr ReanimType kIntroModeReanims[] = {ReanimType(21), ReanimType(69), ReanimType(36), ReanimType(96),
                                            ReanimType(7),  ReanimType(4),  ReanimType(11), ReanimType(26),
                                            ReanimType(6),  ReanimType(45), ReanimType(92), ReanimType(34),
                                            ReanimType(24), ReanimType(52)};
constexpr const char* kIntroModeGroups[] = {"DelayLoad_Background3", "DelayLoad_Credits"};
// Three layers: bungees at 200000 lie under the street crowd, which starts at 300000 and adds only
// a little per spot, and the bobsled team at 301000 lies over it.
constexpr int32_t kStreetRenderOrder = 300000;
constexpr int32_t kBungeeRenderOrder = 200000;
constexpr int32_t kBobsledRenderOrder = 301000;

void Preload(ReanimType type)
{
    EnsureReanimDefinitionLoaded(type, true);
}

bool IsRoof(BackgroundType background)
{
    return background == BACKGROUND_ROOF || background == BACKGROUND_NIGHT_ROOF;
}

// The columns that start with flower pots: the first roof levels of the adventure get more of them,
// the column mode a pot in every column.
int32_t FlowerPotColumns(GameMode mode, int32_t level, BackgroundType background)
{
    // The adventure levels are decided by number before the background is looked at; any other
    // roof level gets 3 columns and other ground none.
    if (mode == GAMEMODE_ADVENTURE && level == 41)
        return 5;
    if (mode == GAMEMODE_ADVENTURE && level == 42)
        return 4;
    if (mode == GAMEMODE_ADVENTURE && level >= 43 && level <= 50)
        return 3;
    if (mode == GAMEMODE_COLUMN_AS_YOU_SEE_EM)
        return 8;
    return IsRoof(background) ? 3 : 0;
}

bool IsPoolOrFog(BackgroundType background)
{
    return background == BACKGROUND_POOL || background == BACKGROUND_FOG;
}

bool IsOneOf(int32_t value, std::initializer_list<int32_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool IsGargantuar(int32_t type)
{
    return type == GARGANTUAR || type == REDEYED_GARGANTUAR;
}
} // namespace

void CutScene::PreloadResources()
{
    if (mPreloaded)
        return;
    mPreloaded = true;
    mPreloadGroups.clear();
    Board& board = *mBoard;
    const GameMode mode = board.Mode();
    const std::optional<int32_t> level = board.mLevel;
    const int64_t start = board.mHost.GetMilliseconds();

    // The cap keeps a wave count larger than the table from reading past it; within a wave the
    // first ZOMBIE_INVALID ends the list.
    for (int32_t wave = 0; wave < std::min(board.mNumWaves, int32_t(kMaxZombieWaves)); ++wave)
    {
        for (int32_t entry = 0; entry < kMaxZombiesInWave && board.mWaves[wave][entry] != ZOMBIE_INVALID; ++entry)
            Zombie::PreloadZombieResources(board.mWaves[wave][entry]);
    }
    // The program's start preloaded the plants the player had then; those found since come here.
    for (int32_t seedType = 0; seedType < kNumSeedTypes; ++seedType)
    {
        if (mHost != nullptr && mHost->HasSeedType(seedType))
            Plant::PreloadPlantResources(seedType);
    }
    // The count serves as a seed type: types are numbered from 0, so a count of 7 loads type 7,
    // the one after the first seven.
    if (mode == GAMEMODE_ADVENTURE && IsFirstPlayThrough() && board.mLevel <= kLastAwardLevel)
        Plant::PreloadPlantResources(UnlockedSeedCountForLevel(board.mLevel));
    // -1 means no message is waiting, so the guide's animation is not loaded here.
    if (mGuideMessage != -1)
        Preload(kGuideReanim);
    const PlayerProfile* profile = board.mHost.GetProfile();
    if (profile != nullptr && profile->mPurchases[kItemRake] != 0)
        Preload(kRakeReanim);
    if (mode == GAMEMODE_ZEN_GARDEN)
    {
        for (ReanimType type : kGardenReanims)
            Preload(type);
    }
    // Chosen by background alone; whether the level really gets mowers is settled later in
    // PlaceZiroMowers.
    Preload(IsRoof(board.mBackground) ? kRoofCleanerReanim : kZiroMowerReanim);
    if (IsPoolOrFog(board.mBackground))
    {
        Preload(kSplashReanim);
        Preload(kPoolCleanerReanim);
    }
    // Left out in the intro mode and on adventure levels up to 10 of the first play-through: level
    // 10 skips the coins, level 11 loads them.
    if (mode != GAMEMODE_INTRO && (mode != GAMEMODE_ADVENTURE || !IsFirstPlayThrough() || board.mLevel > 10))
    {
        for (ReanimType type : kCoinReanims)
            Preload(type);
    }
    if (mSodTime > 0)
        Preload(kSodRollReanim);
    if (mode == GAMEMODE_PORTAL_COMBAT)
    {
        for (ReanimType type : kPortalReanims)
            Preload(type);
    }
    if (IsWhackAZombieLevel(mode, level) || IsSpookyPotsLevel(mode, level))
        Preload(kHammerReanim);
    if (mode == GAMEMODE_DARK_STORMY_NIGHT || IsAdventureLevel(40) || mode == GAMEMODE_ITS_RAINING_SEEDS)
    {
        for (ReanimType type : kRainReanims)
            Preload(type);
    }
    if (mode == GAMEMODE_TREE_OF_WISDOM)
        Preload(kTreeOfWisdomReanim);
    if (mode == GAMEMODE_INTRO)
    {
        // Only the intro mode names groups here; in other modes the list stays empty and the loop
        // below does nothing.
        mPreloadGroups.assign(std::begin(kIntroModeGroups), std::end(kIntroModeGroups));
        // The first four entries load ahead of the Zomboni's resources and the rest after them, so
        // an entry inserted near the front of the table moves another across that line.
        Preload(kIntroModeReanims[0]);
        Preload(kIntroModeReanims[1]);
        Preload(kIntroModeReanims[2]);
        Preload(kIntroModeReanims[3]);
        Zombie::PreloadZombieResources(ZOMBONI);
        for (size_t i = 4; i < std::size(kIntroModeReanims); ++i)
            Preload(kIntroModeReanims[i]);
    }
    // The host skips a group already loaded and ends the program with the missing-data report
    // when one cannot be loaded.
    for (const std::string& group : mPreloadGroups)
        board.mHost.LoadResourceGroup(group);

    // Comes after the loading, so that the zombies created here find their animations ready; its
    // time counts towards the preload time.
    PlaceStreetZombies();

    // A clock that stepped back gives 0 rather than a negative time, and a huge span is cut to
    // what the 32-bit field holds.
    const int64_t elapsed = std::max<int64_t>(0, board.mHost.GetMilliseconds() - start);
    board.mPreloadTime = int32_t(std::min<int64_t>(elapsed, INT32_MAX));
    LogFormatted("preloading: {} ms", board.mPreloadTime);
}

void CutScene::PlaceStreetZombies()
{
    if (mPlacedZombies)
        return;
    // Set before the boss check, so a final boss level counts as placed although its street stays
    // empty.
    mPlacedZombies = true;
    if (IsFinalBossLevel())
        return;
    Board& board = *mBoard;
    const GameMode mode = board.Mode();

    std::array<int32_t, kNumCountedZombieTypes> counts{};
    int32_t total = 0;
    const bool yetiCounted = mode == GAMEMODE_DARK_STORMY_NIGHT || IsAdventureLevel(40);
    for (int32_t wave = 0; wave < std::min(board.mNumWaves, int32_t(kMaxZombieWaves)); ++wave)
    {
        for (int32_t entry = 0; entry < kMaxZombiesInWave; ++entry)
        {
            const int32_t type = board.mWaves[wave][entry];
            if (type == ZOMBIE_INVALID)
                break;
            if (type < 0 || type >= kNumCountedZombieTypes || type == FLAG_ZOMBIE)
                continue;
            // A yeti is shown only in the two cases above and a bobsled team only in its own mode;
            // elsewhere they are missing from the total too and take no share from the others.
            if ((type == ZOMBIE_YETI && !yetiCounted) ||
                (type == ZOMBIE_BOBSLED_TEAM && mode != GAMEMODE_BOBSLED_BONANZA))
                continue;
            ++counts[size_t(type)];
            ++total;
        }
    }
    // The total keeps the full number, so the cut makes these two rarer without raising the other
    // types' shares.
    for (int32_t single : {BUNGEE_ZOMBIE, ZOMBIE_BOBSLED_TEAM})
        counts[size_t(single)] = std::min(counts[size_t(single)], 1);
    // Each allowed type appears at least once, even when the waves hold none of it. The total is
    // not raised, so such a type gets its one place from the minimum further down.
    if (mode == GAMEMODE_LAST_STAND)
    {
        for (int32_t type = 0; type < kNumCountedZombieTypes; ++type)
        {
            if (board.mZombieAllowed[type])
                counts[size_t(type)] = std::max(counts[size_t(type)], 1);
        }
    }
    if (IsPoolOrFog(board.mBackground))
        counts[DUCKY_TUBE_ZOMBIE] = 1;

    // A target rather than a limit: each type present gets at least one zombie, so many rare types
    // together can exceed it.
    int32_t capacity = 10;
    if (mode == GAMEMODE_LITTLE_TROUBLE || IsAdventureLevel(25))
        capacity = 15;
    else if (mode == GAMEMODE_ADVENTURE && (board.mLevel == 10 || board.mLevel == 20 || board.mLevel == 30 ||
                                            board.mLevel == 40))
        capacity = 18;

    // The big ones choose first, one of each at most, because they fit few spots: a Zomboni needs
    // column 4 and a gargantuar a free block of two by two. Later the smaller types could have
    // filled those.
    StreetSpots used{};
    for (int32_t big : {ZOMBONI, GARGANTUAR, REDEYED_GARGANTUAR})
    {
        if (counts[size_t(big)] <= 0)
            continue;
        int32_t x = 0;
        int32_t y = 0;
        ChooseStreetSpot(big, used, x, y);
        PlaceStreetZombie(big, x, y);
    }
    const bool threeBungees = mode == GAMEMODE_BUNGEE_BLITZ || IsAdventureLevel(45);
    for (int32_t type = 0; type < kNumCountedZombieTypes; ++type)
    {
        const int32_t count = counts[size_t(type)];
        if (count <= 0 || type == ZOMBONI || IsGargantuar(type))
            continue;
        // With no counted entry only the forced kinds are left: one of each.
        const int32_t share = total > 0 ? int32_t(int64_t(capacity) * count / total) : 0;
        // With capacity 10 and 100 counted, a type seen 60 times gets 6 places and one seen 5
        // times has share 0 but still gets 1. With 4 counted, a type seen twice has share 5 but
        // gets only its 2.
        const int32_t placed = count < share ? count : share > 0 ? share : 1;
        for (int32_t i = 0; i < placed; ++i)
        {
            if (type == BUNGEE_ZOMBIE)
            {
                // Bungees hang at fixed places of their own, so they neither ask for a street spot
                // nor mark one as used; the numbers only space them sideways.
                PlaceStreetZombie(type, 0, 0);
                if (threeBungees)
                {
                    PlaceStreetZombie(type, 1, 0);
                    PlaceStreetZombie(type, 2, 0);
                }
                continue;
            }
            int32_t x = 0;
            int32_t y = 0;
            ChooseStreetSpot(type, used, x, y);
            PlaceStreetZombie(type, x, y);
        }
    }
}

bool CutScene::IsStreetSpotAllowed(int32_t type, const StreetSpots& used, int32_t x, int32_t y) const
{
    const BackgroundType background = mBoard->mBackground;
    // The spot at column 4, row 0 stays empty for every type.
    if (used[size_t(x)][size_t(y)] || (x == 4 && y == 0))
        return false;
    // A gargantuar stands at the lower right of its block and needs the spots to the left, above
    // and diagonal free as well. The edge tests come first, so that the lookups never use index
    // -1.
    if (IsGargantuar(type) &&
        (x < 1 || y < 1 || used[size_t(x - 1)][size_t(y)] || used[size_t(x)][size_t(y - 1)] ||
         used[size_t(x - 1)][size_t(y - 1)]))
        return false;
    if (type == ZOMBONI && x != 4)
        return false;
    if (x == 0 && IsPoolOrFog(background))
        return false;
    if (x == 0 && y == 0 && IsRoof(background))
        return false;
    if (type == BALLOON_ZOMBIE && x == 4 && mBoard->StageHasFog())
        return false;
    // These types reach out to the left: column 0 is closed to them, and column 1 is open only off
    // the pool and fog backgrounds and below the top row. A pole vaulter may take (1, 1) on a lawn
    // but not (1, 0).
    const bool wide = type == POLE_VAULTING_ZOMBIE || type == ZOMBONI || type == ZOMBIE_BOBSLED_TEAM ||
                      IsGargantuar(type);
    if (wide && (x < 1 || (x == 1 && (IsPoolOrFog(background) || y < 1))))
        return false;
    return true;
}

void CutScene::ChooseStreetSpot(int32_t type, StreetSpots& used, int32_t& spotX, int32_t& spotY) const
{
    // The candidates point into this array, so it has to live until the picked value has been
    // read.
    std::array<int32_t, kStreetColumns * kStreetRows> spots{};
    std::array<WeightedItem<int32_t>, kStreetColumns * kStreetRows> candidates{};
    int32_t count = 0;
    for (int32_t x = 0; x < kStreetColumns; ++x)
    {
        for (int32_t y = 0; y < kStreetRows; ++y)
        {
            if (!IsStreetSpotAllowed(type, used, x, y))
                continue;
            // Column and row are packed into one number and unpacked below with the same row
            // count: with 5 rows, (3, 2) becomes 17, and 17 / 5 = 3, 17 % 5 = 2. All weights are
            // 1, so each free spot is equally likely.
            spots[size_t(count)] = x * kStreetRows + y;
            candidates[size_t(count)] = {&spots[size_t(count)], 1};
            ++count;
        }
    }
    const int32_t* picked = count > 0 ? PickWeightedRandom(candidates.data(), count) : nullptr;
    if (picked == nullptr)
    {
        LogFormatted("No place for street zombie!!");
        // On a full street the zombie goes to (2, 2) even if someone stands there; an overlap is
        // accepted rather than a zombie left out.
        spotX = 2;
        spotY = 2;
    }
    else
    {
        spotX = *picked / kStreetRows;
        spotY = *picked % kStreetRows;
    }
    used[size_t(spotX)][size_t(spotY)] = true;
    // Reserves the rest of the block that IsStreetSpotAllowed tested, so later picks stay out of
    // it.
    if (IsGargantuar(type) && spotX >= 1 && spotY >= 1)
    {
        used[size_t(spotX - 1)][size_t(spotY)] = true;
        used[size_t(spotX)][size_t(spotY - 1)] = true;
        used[size_t(spotX - 1)][size_t(spotY - 1)] = true;
    }
}

void CutScene::PlaceStreetZombie(int32_t type, int32_t spotX, int32_t spotY)
{
    Board& board = *mBoard;
    const GameMode mode = board.Mode();
    const bool tubeOnPeashooter = mode == GAMEMODE_WAR_AND_PEAS_2 && type == DUCKY_TUBE_ZOMBIE;
    // The type itself is changed, so creation and the placing rules below treat it as a peashooter
    // zombie; only the tube track set afterwards tells it apart.
    if (tubeOnPeashooter)
        type = PEASHOOTER_ZOMBIE;
    Zombie* zombie = board.AddZombieInRow(type, spotY, kZombieFromWaveStreet);
    // A refused zombie is skipped, but its spot remains taken.
    if (zombie == nullptr)
        return;
    if (tubeOnPeashooter)
    {
        if (Reanimation* body = zombie->BodyReanim())
            body->SetTrackRenderGroup("Zombie_duckytube", 0);
    }
    // Odd columns sit 30 lower, which staggers the crowd: spot (3, 2) gives x 998 and y 70 + 180 +
    // 30 = 280.
    float x = float(830 + 56 * spotX);
    float y = float(70 + 90 * spotY + (spotX % 2 == 1 ? 30 : 0));
    if (IsRoof(board.mBackground))
    {
        x -= 5.0f;
        // The roof correction follows the slope: for (3, 2) it takes off 4 - 21 + 30 = 13, so y
        // becomes 267.
        y -= float(2 * spotY - 7 * spotX + 30);
    }
    // Zombies lower on the screen draw over those behind: (2, 2) gets 300008, the lower (3, 2)
    // 300010 and (2, 3) 300012.
    zombie->mRenderOrder = kStreetRenderOrder + 4 * spotY + 2 * (spotX % 2);
    if (type == ZOMBONI)
    {
        y -= 10.0f;
        x -= 30.0f;
    }
    else if (mode == GAMEMODE_LITTLE_TROUBLE || IsAdventureLevel(25))
    {
        // Taking off 25 centres the spread, so these zombies scatter to both sides of their spot
        // instead of only down and right.
        y += float(gRandom.NextRange(50)) - 25.0f;
        x += float(gRandom.NextRange(50)) - 25.0f;
    }
    else if (IsGargantuar(type))
        x += float(gRandom.NextRange(15)) - 20.0f;
    else
    {
        const PlayerProfile* profile = board.mHost.GetProfile();
        // Row 4 is the exception: once the player has reached level 15 or finished the first
        // play-through, zombies there get no extra push downwards. Without a profile only the
        // play-through counts.
        const bool wellTravelled = !IsFirstPlayThrough() || (profile != nullptr && profile->mLevel >= 15);
        if (spotY != 4 || !wellTravelled)
            y += float(gRandom.NextRange(15));
        x += float(gRandom.NextRange(15));
    }
    if (type == BUNGEE_ZOMBIE)
    {
        // Overrides the position worked out above, random offset included: spots 0, 1 and 2 hang
        // at x 950, 1000 and 1050.
        zombie->mRenderOrder = kBungeeRenderOrder;
        y = 50.0f;
        x = float(950 + 50 * spotX);
        zombie->mRow = 0;
    }
    else if (type == ZOMBIE_BOBSLED_TEAM)
    {
        zombie->mRenderOrder = kBobsledRenderOrder;
        // The team has one fixed place, whatever spot was drawn for it.
        x = 1105.0f;
        y = 480.0f;
        zombie->mRow = 0;
    }
    // Both copies of the position are written together, as the zombie was created somewhere else;
    // the whole-number one drops the fraction.
    zombie->mPosX = x;
    zombie->mPosY = y;
    zombie->mX = int32_t(x);
    zombie->mY = int32_t(y);
}

void CutScene::PlaceLevelFixtures()
{
    if (mPlacedFixtures)
        return;
    mPlacedFixtures = true;
    // A survival repick keeps the mowers and the rake of the stage before, but the roof gets its
    // pots again where the last stage lost them.
    const bool repick = IsSurvivalRepick();
    if (!repick)
        PlaceZiroMowers();
    Board& board = *mBoard;
    const int32_t potColumns = FlowerPotColumns(board.Mode(), board.mLevel, board.mBackground);
    for (int32_t col = 0; col < potColumns; ++col)
    {
        for (int32_t row = 0; row < kMaxGridSizeY; ++row)
        {
            // Asking first leaves cells alone that still have their pot or cannot take one, so on
            // a repick only the gaps are filled.
            if (board.CanPlantAt(col, row, FLOWER_POT) == PLANT_OK)
                board.NewPlant(col, row, FLOWER_POT, SEED_NONE);
        }
    }
    if (!repick)
        mBoard->PlaceRake();
}

void CutScene::PlaceZiroMowers()
{
    Board& board = *mBoard;
    const GameMode mode = board.Mode();
    if (IsOneOf(mode, {GAMEMODE_GEMROT, GAMEMODE_FISHCRYPT, GAMEMODE_GEMROT_TWIST, GAMEMODE_LAST_STAND,
                       GAMEMODE_ZEN_GARDEN, GAMEMODE_TREE_OF_WISDOM, GAMEMODE_SQUIRREL}) ||
        IsIZombieMode(mode))
        return;
    const PlayerProfile* profile = board.mHost.GetProfile();
    constexpr int32_t kItemRoofCleaner = 23;
    // The roof has cleaners only for a player who bought them; no profile counts as not bought.
    if (IsRoof(board.mBackground) && (profile == nullptr || profile->mPurchases[kItemRoofCleaner] == 0))
        return;
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
    {
        // A row gets a mower unless it is bare dirt. Level 35 overrides this with one in every
        // row, the spooky pots modes with none, and the unsodded mode grants rows 0 to 4 one even
        // on dirt.
        bool mower = board.mRowTypes[row] != ROW_DIRT;
        if (IsAdventureLevel(35))
            mower = true;
        else if (IsModeBetween(mode, GAMEMODE_SPOOKY_POTS_1, GAMEMODE_SPOOKY_POTS_ENDLESS))
            mower = false;
        else if (mode == GAMEMODE_UNSODDED && row <= 4)
            mower = true;
        if (!mower)
            continue;
        ZiroMower* record = board.mZiroMowers.Alloc();
        // When the pool is full, the rows already done keep their mowers and the remaining ones go
        // without.
        if (record == nullptr)
        {
            LogFormatted("CutScene: no room for the ziro mower of row {}", row);
            return;
        }
        record->Init(row);
        // Hidden until the timeline rolls it in.
        record->mVisible = false;
    }
}
