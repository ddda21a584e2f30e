/*
 * Prepares a board for play: from the game mode, adventure level and player profile it derives the
 * background, row types, grave stones, zombie waves, starting sun, seed packets and fog. InitLevel
 * drives the sequence, and later steps read what earlier ones stored, mainly mLevel, mBackground,
 * mRowTypes and mNumWaves. Waves are built by giving each one a point budget, placing its
 * obligatory zombies first and spending the remainder on weighted random picks. The other methods
 * answer rule questions from the same state, such as flag waves, fog, loot and seed choice, or
 * place the rake, pause looping effects and lay out tool buttons. A missing profile is handled as
 * a player with no finishes and no purchases.
 */
#include <algorithm>
#include <array>
#include <initializer_list>

#include <fmt/format.h>

#include "effects/core/curves.h"
#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "framework/util/log.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/level_rules.h"
#include "game/data/adventure_tables.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_profile.h"
#include "game/services/image_size.h"

namespace
{
constexpr int32_t kGraveStoneRenderBase = 301003;
// Grave rows are drawn from 0 to 5. The range has to cover the rows AddGraveStones counts as free,
// or its loop could keep drawing without reaching the last free one.
constexpr int32_t kGraveRowRange = 6;
constexpr int32_t kGraveGrowthRange = 50;
constexpr uint32_t kGraveGeneratorZeroSeed = 4357;
constexpr int32_t kWavesPerFlag = 10;
constexpr int32_t kBungeesPerFlagWave = 5;
// Store items.
constexpr int kItemFertilizer = 14;
constexpr int kItemBugSpray = 15;
constexpr int kItemPhonograph = 16;
constexpr int kItemGlove = 17;
constexpr int kItemMushroomGarden = 18;
constexpr int kItemWheelbarrow = 19;
constexpr int kItemAquariumGarden = 25;
constexpr int kItemChocolate = 26;
constexpr int kItemTreeOfWisdom = 27;
constexpr int kItemRake = 24;
// The board's looping effects that pause with it: the grave buster's dust, the pool's sparkle and
// the sleeping mushrooms' Zs.
constexpr int32_t kGraveBusterParticle = 24;
constexpr int32_t kPoolSparkleParticle = 34;
constexpr int32_t kSleepingZsReanimType = 70;
// Serves both as the rake's usual column and as the rightmost vase column that PlaceRake looks at.
constexpr int32_t kRakeColumn = 7;
constexpr int32_t kRakeRenderBase = 301009;
constexpr int32_t kRakeWaitingState = 26;
constexpr ReanimType kRakeReanimType = ReanimType(114);

// Modes, backgrounds and zombie types convert to plain integers here. Many callers pass modes as
// bare numbers, so renumbering the GameMode enum means updating those lists too.
bool IsOneOf(int32_t value, std::initializer_list<int32_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Maps a mode to its scenery; the level matters only in the adventure, where a level outside 1 to
// 50 falls back to day. The tests run in order and the first match wins.
BackgroundType BackgroundForMode(GameMode mode, int32_t level, BackgroundType current)
{
    if (mode == GAMEMODE_ADVENTURE)
    {
        if (level >= 1 && level <= 10)
            return BACKGROUND_DAY;
        if (level >= 11 && level <= 20)
            return BACKGROUND_NIGHT;
        if (level >= 21 && level <= 30)
            return BACKGROUND_POOL;
        // Has to come before the 31 to 40 range, which would otherwise give level 35 fog.
        if (level == 35)
            return BACKGROUND_NIGHT;
        if (level >= 31 && level <= 40)
            return BACKGROUND_FOG;
        if (level >= 41 && level <= 49)
            return BACKGROUND_ROOF;
        if (level == 50)
            return BACKGROUND_NIGHT_ROOF;
        return BACKGROUND_DAY;
    }
    if (IsOneOf(mode, {1, 6, 11, 16, 17, 18, 22, 33, 36, 37, 38, 39, 40, 42, 46, 49}))
        return BACKGROUND_DAY;
    // A puzzle mode gets night here unless the day list above has already claimed its number; the
    // lists further down are not reached for it.
    if (IsOneOf(mode, {2, 7, 12, 20, 24, 26, 30, 45}) || IsPuzzleMode(mode))
        return BACKGROUND_NIGHT;
    if (IsOneOf(mode, {3, 8, 13, 25, 28, 29, 31, 32, 72}))
        return BACKGROUND_POOL;
    if (IsOneOf(mode, {4, 9, 14, 19, 21, 41, 47}))
        return BACKGROUND_FOG;
    if (IsOneOf(mode, {5, 10, 15, 27, 34, 44, 48}))
        return BACKGROUND_ROOF;
    if (mode == GAMEMODE_FINAL_BOSS)
        return BACKGROUND_NIGHT_ROOF;
    if (mode == GAMEMODE_ZEN_GARDEN)
        return BACKGROUND_GREENHOUSE;
    if (mode == GAMEMODE_FISHCRYPT)
        return BACKGROUND_AQUARIUM;
    if (mode == GAMEMODE_TREE_OF_WISDOM)
        return BACKGROUND_TREE_OF_WISDOM;
    // A mode in none of the lists keeps the background the board already has.
    return current;
}

// A column and how many grave stones go into it.
struct GraveColumn
{
    int32_t mColumn;
    int32_t mCount;
};
} // namespace

// A missing profile reports 0 finishes, so it too counts as a first play-through.
bool Board::IsFirstPlayThrough() const
{
    return AdventuresFinished() == 0;
}

int32_t Board::AdventuresFinished() const
{
    const PlayerProfile* profile = mHost.GetProfile();
    return profile != nullptr ? profile->FinishedAdventure() : 0;
}

// The order matters: mLevel is set before PickBackground and InitZombieWaves read it, and
// mBackground must be known before the sun countdown and the fog are decided. mChallenge must
// already hold its survival stage, because the grave seed and the wave budgets use it.
void Board::InitLevel()
{
    const GameMode mode = Mode();
    mPlayTicks = 0;
    mUpdates = 0;
    mGravesGrowing = false;
    mInterfaceSlide = 0;
    mPreviousResult = mHost.GetBoardResult();
    if (mode != GAMEMODE_ZEN_GARDEN && mode != GAMEMODE_TREE_OF_WISDOM)
        mHost.StopAllMusic();
    const PlayerProfile* profile = mHost.GetProfile();
    // Without a player the adventure plays its first level.
    mLevel = mode == GAMEMODE_ADVENTURE ? (profile != nullptr ? profile->mLevel : 1) : 0;

    PickBackground();
    InitZombieWaves();

    const std::optional<int32_t> level = mLevel;
    if (mode == GAMEMODE_GEMROT || mode == GAMEMODE_GEMROT_TWIST || IsSpookyPotsLevel(mode, level))
        mSun = 0;
    else if (IsWhackAZombieLevel(mode, level))
        mSun = 0;
    else if (mode == GAMEMODE_LAST_STAND)
        mSun = 5000;
    else if (IsIZombieMode(mode))
        mSun = 150;
    else if (mode == GAMEMODE_ADVENTURE && mLevel == 1 && IsFirstPlayThrough())
        mSun = 150;
    else
        mSun = 50;

    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
    {
        mRowPick[row] = SmartRandomItem{row, 0.0f, 0.0f, 0.0f};
        mMowerWave[row] = -100;
        mIceX[row] = 800;
        mIceCountdown[row] = 0;
        mIceSparkleId[row] = 0;
    }

    mSunsFallen = 0;
    // The first countdown lands between 425 and 700. Night, fog and the remaining backgrounds
    // leave mSunCountdown untouched here.
    if (IsOneOf(mBackground, {BACKGROUND_DAY, BACKGROUND_POOL, BACKGROUND_ROOF, BACKGROUND_GREENHOUSE,
                              BACKGROUND_TREE_OF_WISDOM}))
        mSunCountdown = 425 + int32_t(gRandom.NextRange(276));
    std::fill(std::begin(mAdviceShownFlags), std::end(mAdviceShownFlags), false);

    mSeedBank->mNumPackets = GetNumSeedsInBank();
    mSeedBank->SetPacketCountForMode();
    // All slots are emptied, including those beyond mNumPackets, so a slot that the presets do not
    // fill holds SEED_NONE instead of a packet from an earlier level.
    for (int32_t i = 0; i < kNumSeedPackets; ++i)
    {
        SeedPacket& packet = mSeedBank->mSeedPackets[size_t(i)];
        packet.mIndex = i;
        packet.mX = GetSeedPacketPositionX(i);
        packet.mY = 8;
        packet.mSeedType = SEED_NONE;
    }
    PlacePresetPackets();

    MarkAllDirty();
    mPaused = false;
    mSunFlashCountdown = 0;
    // This mode leaves before the fog block, so neither fog value is set here, but its challenge
    // setup still runs.
    if (mode == GAMEMODE_DARK_STORMY_NIGHT)
    {
        mChallenge->InitLevel();
        return;
    }
    // The same condition as StageHasFog, apart from the mode already handled above; keep the two
    // in step. The offset shrinks as the left fog column grows: column 6 gives 1065 - 480 = 585,
    // column 4 gives 1065 - 320 = 745.
    if (mBackground == BACKGROUND_FOG && mode != GAMEMODE_INVISIGHOUL && !(mode == GAMEMODE_ADVENTURE && mLevel == 40))
    {
        mFogBlowCountdown = 200;
        mFogOffset = float(1065 - 80 * LeftFogColumn());
    }
    // Runs last, so the challenge finds the sun, rows, packets and fog already at their defaults.
    mChallenge->InitLevel();
}

// Fills the bank on levels where the packets are fixed. Mode presets are tried first, then the
// vase and whack rules, then the plain sequence for levels without a choice; a level with seed
// choice or a conveyor belt falls through with its slots still empty.
void Board::PlacePresetPackets()
{
    const GameMode mode = Mode();
    const std::optional<int32_t> level = mLevel;
    // Fills slots from 0 upward and ignores types beyond the last slot. It does not touch
    // mNumPackets, so the visible count has to come from the earlier bank setup.
    auto preset = [this](std::initializer_list<int32_t> types) {
        int32_t i = 0;
        for (int32_t type : types)
        {
            if (i >= kNumSeedPackets)
                break;
            mSeedBank->mSeedPackets[size_t(i++)].SetPacketType(type, SEED_NONE);
        }
    };
    static constexpr std::array<int32_t, 8> kLateIZombie = {
        ZOMBIE_SEED_IMP,           ZOMBIE_SEED_CONEHEAD_ZOMBIE, ZOMBIE_SEED_POLE_VAULTING_ZOMBIE,
        ZOMBIE_SEED_BUCKETHEAD_ZOMBIE, ZOMBIE_SEED_BUNGEE_ZOMBIE, ZOMBIE_SEED_DIGGER_ZOMBIE,
        ZOMBIE_SEED_LADDER_ZOMBIE, ZOMBIE_SEED_FOOTBALL_ZOMBIE};
    switch (mode)
    {
    case GAMEMODE_SLOT_MACHINE:
        preset({SUNFLOWER, PEASHOOTER, SNOW_PEA});
        return;
    case GAMEMODE_ICE_LEVEL:
        preset({PEASHOOTER, CHERRY_BOMB, WALL_NUT, REPEATER, SNOW_PEA, CHOMPER});
        return;
    case GAMEMODE_I_ZOMBIE_1:
        preset({ZOMBIE_SEED_ZOMBIE, ZOMBIE_SEED_BUCKETHEAD_ZOMBIE, ZOMBIE_SEED_FOOTBALL_ZOMBIE});
        return;
    case GAMEMODE_I_ZOMBIE_2:
        preset({ZOMBIE_SEED_ZOMBIE, ZOMBIE_SEED_SCREEN_DOOR_ZOMBIE, ZOMBIE_SEED_BUCKETHEAD_ZOMBIE});
        return;
    case GAMEMODE_I_ZOMBIE_3:
        preset({ZOMBIE_SEED_ZOMBIE, ZOMBIE_SEED_BUCKETHEAD_ZOMBIE, ZOMBIE_SEED_DIGGER_ZOMBIE});
        return;
    case GAMEMODE_I_ZOMBIE_4:
        preset({ZOMBIE_SEED_ZOMBIE, ZOMBIE_SEED_BUCKETHEAD_ZOMBIE, ZOMBIE_SEED_LADDER_ZOMBIE});
        return;
    case GAMEMODE_I_ZOMBIE_5:
        preset({ZOMBIE_SEED_ZOMBIE, ZOMBIE_SEED_BUCKETHEAD_ZOMBIE, ZOMBIE_SEED_BUNGEE_ZOMBIE,
                ZOMBIE_SEED_BALLOON_ZOMBIE});
        return;
    case GAMEMODE_I_ZOMBIE_6:
        preset({ZOMBIE_SEED_ZOMBIE, ZOMBIE_SEED_POLE_VAULTING_ZOMBIE, ZOMBIE_SEED_BUCKETHEAD_ZOMBIE,
                ZOMBIE_SEED_GARGANTUAR});
        return;
    case GAMEMODE_I_ZOMBIE_7:
        preset({ZOMBIE_SEED_ZOMBIE, ZOMBIE_SEED_POLE_VAULTING_ZOMBIE, ZOMBIE_SEED_BUCKETHEAD_ZOMBIE,
                ZOMBIE_SEED_DANCING_ZOMBIE});
        return;
    case GAMEMODE_I_ZOMBIE_8:
        preset({ZOMBIE_SEED_IMP, ZOMBIE_SEED_CONEHEAD_ZOMBIE, ZOMBIE_SEED_BUCKETHEAD_ZOMBIE,
                ZOMBIE_SEED_BUNGEE_ZOMBIE, ZOMBIE_SEED_DIGGER_ZOMBIE, ZOMBIE_SEED_LADDER_ZOMBIE});
        return;
    case GAMEMODE_I_ZOMBIE_9:
    case GAMEMODE_I_ZOMBIE_ENDLESS:
        // The endless mode gets the same eight packets plus a ninth in slot 8. These writes do not
        // go through preset's bound check, so the bank needs at least nine slots.
        for (size_t i = 0; i < kLateIZombie.size(); ++i)
            mSeedBank->mSeedPackets[i].SetPacketType(kLateIZombie[i], SEED_NONE);
        if (mode == GAMEMODE_I_ZOMBIE_ENDLESS)
            mSeedBank->mSeedPackets[kLateIZombie.size()].SetPacketType(ZOMBIE_SEED_DANCING_ZOMBIE, SEED_NONE);
        return;
    case GAMEMODE_FISHCRYPT:
        preset({FISHCRYPT_SNORKEL, FISHCRYPT_TROPHY});
        return;
    default:
        break;
    }
    if (IsSpookyPotsLevel(mode, level))
    {
        preset({CHERRY_BOMB});
        return;
    }
    if (IsWhackAZombieLevel(mode, level))
    {
        preset({POTATO_MINE, GRAVE_BUSTER, mode == GAMEMODE_ADVENTURE ? int32_t(CHERRY_BOMB) : int32_t(ICE_SHROOM)});
        return;
    }
    // Reached, for example, on adventure level 4 of a first play-through. The count is taken
    // afresh from GetNumSeedsInBank, and slot i receives seed type i, so a bank of four holds
    // types 0 to 3.
    if (!ChooseSeedsOnThisLevel() && !HasConveyorBeltSeedBank())
    {
        mSeedBank->mNumPackets = GetNumSeedsInBank();
        for (int32_t i = 0; i < mSeedBank->mNumPackets && i < kNumSeedPackets; ++i)
            mSeedBank->mSeedPackets[size_t(i)].SetPacketType(i, SEED_NONE);
    }
}

// Works from the background down: scenery, images, row types, squares, then grave stones. The
// stones come last because they are placed on the finished rows and because only the night
// background has them.
void Board::PickBackground()
{
    const GameMode mode = Mode();
    // A mode outside this range keeps the current background, yet the rows and images below are
    // still set up for it.
    if (mode >= 0 && mode <= GAMEMODE_INTRO)
        mBackground = BackgroundForMode(mode, mLevel, mBackground);
    LoadBackgroundImages();

    const bool firstPlay = IsFirstPlayThrough();
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
    {
        RowType type = ROW_GRASS;
        switch (mBackground)
        {
        case BACKGROUND_DAY:
        case BACKGROUND_GREENHOUSE:
        case BACKGROUND_TREE_OF_WISDOM:
            // Row 5 is dirt on every lawn of this kind. On a first play-through level 1 leaves
            // only row 2 as grass and levels 2 and 3 leave rows 1 to 3; replays of those levels
            // get the full five rows.
            if (row == 5)
                type = ROW_DIRT;
            else if (mode == GAMEMODE_ADVENTURE && firstPlay && mLevel == 1)
                type = row == 2 ? ROW_GRASS : ROW_DIRT;
            else if (mode == GAMEMODE_ADVENTURE && firstPlay && (mLevel == 2 || mLevel == 3))
                type = row >= 1 && row <= 3 ? ROW_GRASS : ROW_DIRT;
            else if (mode == GAMEMODE_UNSODDED)
                type = row == 0 || row == 4 ? ROW_DIRT : ROW_GRASS;
            break;
        case BACKGROUND_NIGHT:
        case BACKGROUND_ROOF:
        case BACKGROUND_NIGHT_ROOF:
            type = row == 5 ? ROW_DIRT : ROW_GRASS;
            break;
        // These backgrounds use all six rows, with the water in rows 2 and 3.
        case BACKGROUND_POOL:
        case BACKGROUND_FOG:
        case BACKGROUND_AQUARIUM:
            type = row == 2 || row == 3 ? ROW_POOL : ROW_GRASS;
            break;
        default:
            // The mushroom garden keeps its rows.
            type = mRowTypes[row];
            break;
        }
        mRowTypes[row] = type;
    }
    // Grass rows write nothing, so their squares keep the value they already had. High ground
    // starts at column 4, and the columns left of it are also kept.
    for (int32_t col = 0; col < kMaxGridSizeX; ++col)
    {
        for (int32_t row = 0; row < kMaxGridSizeY; ++row)
        {
            switch (mRowTypes[row])
            {
            case ROW_DIRT:
                mGridSquares[col][row] = GRIDSQUARE_DIRT;
                break;
            case ROW_POOL:
                mGridSquares[col][row] = GRIDSQUARE_POOL;
                break;
            case ROW_HIGH_GROUND:
                if (col >= 4)
                    mGridSquares[col][row] = GRIDSQUARE_HIGH_GROUND;
                break;
            default:
                break;
            }
        }
    }

    // The grave rows come from a generator of the level's own, so a replay lays out the same
    // stones. Without a player the id counts as 0.
    const PlayerProfile* profile = mHost.GetProfile();
    const uint32_t profileId = profile != nullptr ? profile->mId : 0;
    // The sum may wrap, which is harmless for unsigned values. Multiplying by 101 keeps
    // play-throughs apart for levels below 101: with id 3, level seed 1000, two finishes and level
    // 12 the seed is 3 + 1000 + 202 + 12 = 1217.
    uint32_t seed = profileId + uint32_t(mLevelSeed);
    if (mode == GAMEMODE_ADVENTURE)
        seed += uint32_t(AdventuresFinished()) * 101u + uint32_t(mLevel);
    else
        seed += uint32_t(mode) + uint32_t(mChallenge->mSurvivalStage) * 101u;
    if (seed == 0)
        seed = kGraveGeneratorZeroSeed;
    Tavo::MersenneTwister graves(seed);

    if (mBackground != BACKGROUND_NIGHT)
        return;
    const std::optional<int32_t> level = mLevel;
    // StageHasGraveStones repeats these exclusions; a mode added to one has to be added to the
    // other.
    if (IsWallnutBowlingLevel(mode, level) || IsSpookyPotsLevel(mode, level) ||
        IsOneOf(mode, {20, 24, 26, 31, 34}) || IsIZombieMode(mode))
        return;

    // Each pair is a column and a number of stones. Levels 11 to 13, for instance, ask for one
    // stone in column 6, one in column 7 and two in column 8. AddGraveStones may place fewer when
    // a column lacks free squares.
    auto addColumns = [&](std::initializer_list<GraveColumn> columns) {
        for (const GraveColumn& column : columns)
            AddGraveStones(column.mColumn, column.mCount, graves);
    };
    // The three columns ask for 1 to 2, 1 to 3 and 2 to 3 stones, so this mode gets between 4 and
    // 8 in all if the squares are free.
    if (mode == GAMEMODE_GRAVE_DANGER)
    {
        // The counts come from the game's generator, the rows from the level's.
        AddGraveStones(6, 1 + int32_t(gRandom.NextRange(2)), graves);
        AddGraveStones(7, 1 + int32_t(gRandom.NextRange(3)), graves);
        AddGraveStones(8, 2 + int32_t(gRandom.NextRange(2)), graves);
    }
    else if (IsWhackAZombieLevel(mode, level))
        mChallenge->SpawnGraves(9);
    else if (IsSurvivalNormalMode(mode))
        addColumns({{5, 1}, {6, 1}, {7, 1}, {8, 2}});
    else if (mode != GAMEMODE_ADVENTURE)
        addColumns({{4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 3}});
    else if (mLevel >= 11 && mLevel <= 13)
        addColumns({{6, 1}, {7, 1}, {8, 2}});
    else if (mLevel == 14 || mLevel == 16)
        addColumns({{5, 1}, {6, 1}, {7, 2}, {8, 3}});
    else if (mLevel >= 17 && mLevel <= 19)
        addColumns({{4, 1}, {5, 2}, {6, 2}, {7, 3}, {8, 3}});
    else if (mLevel >= 20)
        addColumns({{3, 1}, {4, 2}, {5, 2}, {6, 2}, {7, 3}, {8, 3}});

    // One stone gets its own picture. Without a stone there is nothing to choose, and nothing is
    // drawn.
    int32_t stones = 0;
    // Counts live stones in the pool instead of summing the requests above, since columns can come
    // up short and SpawnGraves places its stones elsewhere.
    for (const GridItem& item : mGridItems)
    {
        if (!item.mDead && item.mType == GRIDITEM_GRAVESTONE)
            ++stones;
    }
    if (stones == 0)
        return;
    // Picks one live stone evenly by counting down. If chosen is 2, the first two stones lower it
    // to 0 and the third is marked. The loop must apply the same filter as the count above, or the
    // index could run past the last stone.
    int32_t chosen = int32_t(gRandom.NextRange(uint32_t(stones)));
    for (GridItem& item : mGridItems)
    {
        if (item.mDead || item.mType != GRIDITEM_GRAVESTONE)
            continue;
        if (chosen-- == 0)
        {
            item.mState = kGraveStoneSpecialState;
            break;
        }
    }
}

// Puts up to count stones into random rows of one column, redrawing whenever a row is unsuitable.
// A column off the grid is ignored. The generator belongs to the caller and advances with each
// draw, refused rows included, so the order of the column calls affects the layout.
void Board::AddGraveStones(int32_t column, int32_t count, Tavo::MersenneTwister& generator)
{
    if (column < 0 || column >= kMaxGridSizeX)
        return;
    int32_t free = 0;
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
    {
        if (CanAddGraveStoneAt(column, row))
            ++free;
    }
    // Without this cap, asking for three stones in a column with two free squares would leave the
    // loop below drawing forever.
    count = std::min(count, free);
    int32_t added = 0;
    while (added < count)
    {
        const int32_t row = int32_t(generator.NextRange(kGraveRowRange));
        if (!CanAddGraveStoneAt(column, row))
            continue;
        GridItem* grave = mGridItems.Alloc();
        // A full pool refuses the stone; the adding ends instead of drawing rows forever.
        if (grave == nullptr)
        {
            LogFormatted("Board: no room for a grave stone in column {}", column);
            return;
        }
        grave->mType = GRIDITEM_GRAVESTONE;
        grave->mColumn = column;
        grave->mRow = row;
        // The counter starts between -49 and 0, so stones differ from one another. It is drawn
        // from gRandom and therefore does not shift the sequence of rows drawn from the level's
        // generator.
        grave->mCounter = -int32_t(gRandom.NextRange(kGraveGrowthRange));
        // Rows are 10000 apart, so a stone in row 2 gets 20000 + 301003 = 321003.
        grave->mRenderOrder = row * 10000 + kGraveStoneRenderBase;
        ++added;
    }
}

// Adds the groups this background needs to delayLoadGroups and then asks the host for the entire
// list. The list is not cleared here, so groups from earlier calls are requested again; want keeps
// each name in it once.
void Board::LoadBackgroundImages()
{
    auto want = [this](const char* group) {
        if (std::find(delayLoadGroups.begin(), delayLoadGroups.end(), group) == delayLoadGroups.end())
            delayLoadGroups.emplace_back(group);
    };
    const GameMode mode = Mode();
    switch (mBackground)
    {
    case BACKGROUND_DAY:
        want("DelayLoad_Background1");
        // Play-throughs are not checked, so replays of levels 1 to 4 want this group as well.
        if ((mode == GAMEMODE_ADVENTURE && mLevel >= 1 && mLevel <= 4) || mode == GAMEMODE_UNSODDED)
            want("DelayLoad_BackgroundUnsodded");
        break;
    case BACKGROUND_NIGHT:
        want("DelayLoad_Background2");
        break;
    case BACKGROUND_POOL:
        want("DelayLoad_Background3");
        break;
    case BACKGROUND_FOG:
        want("DelayLoad_Background4");
        break;
    case BACKGROUND_ROOF:
        want("DelayLoad_Background5");
        break;
    case BACKGROUND_NIGHT_ROOF:
        want("DelayLoad_Background6");
        break;
    case BACKGROUND_MUSHROOM_GARDEN:
        want("DelayLoad_MushroomGarden");
        break;
    case BACKGROUND_GREENHOUSE:
        want("DelayLoad_GreenHouseGarden");
        want("DelayLoad_GreenHouseOverlay");
        break;
    case BACKGROUND_AQUARIUM:
        want("DelayLoad_Fishcrypt");
        want("DelayLoad_GreenHouseOverlay");
        break;
    default:
        // Every other mode (the tree of wisdom loads its animation itself) needs no delayed group.
        break;
    }
    for (const std::string& group : delayLoadGroups)
        mHost.LoadResourceGroup(group);
}

// Allowed after two finishes, or after one once the player's saved level reaches 40. One finish at
// level 39 is not enough, and without a profile the answer is no.
bool Board::IsYetiAllowed() const
{
    const PlayerProfile* profile = mHost.GetProfile();
    if (profile == nullptr)
        return false;
    const int32_t finished = profile->FinishedAdventure();
    return finished >= 2 || (finished == 1 && profile->mLevel >= 40);
}

// Decides which zombie types may appear, builds the waves from them, then resets the counters that
// run the level. The allowed flags must be complete before PickZombieWaves, because the random
// picks draw only from flagged types.
void Board::InitZombieWaves()
{
    std::fill(std::begin(mZombieAllowed), std::end(mZombieAllowed), false);
    const GameMode mode = Mode();
    // Other modes, level 15, and level 5 on a replay leave the allowed flags to the challenge.
    // They start out all false, so it only has to switch types on.
    if (mode != GAMEMODE_ADVENTURE || mLevel == 15 || (mLevel == 5 && !IsFirstPlayThrough()))
        mChallenge->InitZombieWaves();
    else
    {
        for (int32_t type = 0; type < kNumZombieTypes; ++type)
        {
            const ZombieDefinition& definition = gZombieDefs[size_t(type)];
            // The yeti depends on the player's progress alone. Other types must be listed for the
            // level, have reached their starting level and have a nonzero pick weight.
            if (type == ZOMBIE_YETI)
                mZombieAllowed[type] = IsYetiAllowed();
            else
                mZombieAllowed[type] = AdventureLevelHasZombie(type, mLevel) && mLevel >= definition.mStartingLevel &&
                                       definition.mPickWeight != 0;
        }
    }
    PickZombieWaves();
    mCurrentWave = 0;
    mWavesSpawned = 0;
    // Must follow PickZombieWaves, which asks IsYetiCarriedOver when it decides whether to place
    // the yeti.
    mHost.ClearYetiCarryOver();

    mZombieCountdown = 1800;
    if (mode == GAMEMODE_ADVENTURE && mLevel == 2 && IsFirstPlayThrough())
        mZombieCountdown = 5000;
    else if (IsSurvivalMode(mode) && mChallenge->mSurvivalStage > 0)
        mZombieCountdown = 600;
    // Copied after the adjustments above so that the start value matches the delay actually used,
    // be it 1800, 5000 or 600.
    mZombieCountdownStart = mZombieCountdown;
    mWaveHealth = 0;
    mReservedInt = 0;
    mProgressMeter = 0;
    mHugeWaveCountdown = 0;
    mStageCleared = false;
    mWaveHealthThreshold = -1;
}

// A first-play adventure level shorter than ten waves counts as one flag stretch, so a level of
// six waves returns 6.
int32_t Board::GetNumWavesPerFlag() const
{
    if (Mode() == GAMEMODE_ADVENTURE && IsFirstPlayThrough() && mNumWaves < kWavesPerFlag)
        return mNumWaves;
    return kWavesPerFlag;
}

// Wave indexes start at 0, so flags normally fall on 9, 19, 29 and so on. On a first play-through
// level 1 has none, and a level of fewer than ten waves has its flag on the last wave: index 5 of
// six. mNumWaves must be set before this is called.
bool Board::IsFlagWave(int32_t waveIndex) const
{
    if (Mode() != GAMEMODE_ADVENTURE || !IsFirstPlayThrough())
        return waveIndex % kWavesPerFlag == kWavesPerFlag - 1;
    if (mLevel == 1)
        return false;
    // The test for a positive count guards the modulo against a level without waves.
    if (mNumWaves < kWavesPerFlag)
        return mNumWaves > 0 && waveIndex % mNumWaves == mNumWaves - 1;
    return waveIndex % kWavesPerFlag == kWavesPerFlag - 1;
}

// Counts flags over all survival stages: those of finished stages plus those of the current one,
// both in integer division. With 20 waves a stage, ten waves a flag, stage 3 and wave 7 this gives
// 60 / 10 + 7 / 10 = 6.
int32_t Board::GetSurvivalFlagsCompleted() const
{
    const bool adventureFirstPlay = Mode() == GAMEMODE_ADVENTURE && IsFirstPlayThrough();
    // k is the number of waves per flag; the lower limit of 1 keeps the divisions below valid when
    // there are no waves.
    const int32_t k = !adventureFirstPlay || mNumWaves > 9 ? kWavesPerFlag : std::max(mNumWaves, 1);
    int32_t b = GetNumWavesPerSurvivalStage();
    if (k == mNumWaves)
        b = 20;
    int32_t wave = mCurrentWave;
    const bool levelOneFirstPlay = adventureFirstPlay && mLevel == 1;
    // A flag is not counted straight after its wave. With mCurrentWave at 10, wave 9 was the flag,
    // so 9 / 10 adds 0; the flag counts once mCurrentWave reaches 11, or as soon as the level end
    // or next stage countdown is under way.
    if (!levelOneFirstPlay && wave > 0 && IsFlagWave(wave - 1) && mLevelEndCountdown < 0 && mNextStageCountdown == 0)
        --wave;
    return b * mChallenge->mSurvivalStage / k + wave / k;
}

// Replayed adventure levels are longer than the table says, while special modes use fixed counts.
// The result is not capped here; PickZombieWaves limits it to kMaxZombieWaves.
int32_t Board::NumWavesForLevel() const
{
    const GameMode mode = Mode();
    if (mode == GAMEMODE_ADVENTURE)
    {
        if (mLevel == 15)
            return 8;
        const int32_t waves = AdventureWaveCount(mLevel);
        if (IsFirstPlayThrough() || mLevel == 10 || mLevel == 20 || mLevel == 30)
            return waves;
        // On a replay, a table value of 8 becomes 20 and one of 20 becomes 30. Levels 10, 20 and
        // 30 returned their table value above.
        return waves < 10 ? 20 : waves + 10;
    }
    // Tested before the general survival check, which would give 20.
    if (IsSurvivalNormalMode(mode) || mode == GAMEMODE_LAST_STAND)
        return 10;
    if (IsSurvivalMode(mode))
        return 20;
    // With zero waves PickZombieWaves builds nothing for these modes.
    if (IsOneOf(mode, {43, 50, 49}))
        return 0;
    if (mode == GAMEMODE_WHACK_A_ZOMBIE)
        return 12;
    if (IsOneOf(mode, {16, 17, 21, 26, 41, 44, 45}))
        return 20;
    if (IsOneOf(mode, {25, 27, 32, 33, 34, 46, 47, 48}))
        return 30;
    return 40;
}

// Finds the type whose starting level is this very level; PickZombieWaves then guarantees it a
// place. If several types share the level, the lowest index wins. Replays get the same answer, and
// the yeti is passed over while the player is not yet entitled to it.
int32_t Board::IntroducedZombieType() const
{
    if (Mode() != GAMEMODE_ADVENTURE || mLevel <= 1)
        return ZOMBIE_INVALID;
    for (int32_t type = 0; type < kNumZombieTypes; ++type)
    {
        if (gZombieDefs[size_t(type)].mStartingLevel != mLevel)
            continue;
        if (type == ZOMBIE_YETI && !IsYetiAllowed())
            continue;
        return type;
    }
    return ZOMBIE_INVALID;
}

// Appends a type to the wave under construction and updates both tallies. It returns false when
// the wave is full or the type is out of range, and most callers charge points only on success.
// The wave index is not checked, and mBuildCount must have been reset for this wave.
bool Board::AddZombieToWave(int32_t wave, int32_t type)
{
    if (mBuildCount >= kMaxZombiesInWave || type < 0 || type >= kNumZombieTypeSlots)
        return false;
    mWaves[wave][mBuildCount++] = type;
    ++mBuildInWave[size_t(type)];
    ++mBuildSoFar[size_t(type)];
    // Keeps the list terminated after each addition. A wave filled to kMaxZombiesInWave has no
    // terminator.
    if (mBuildCount < kMaxZombiesInWave)
        mWaves[wave][mBuildCount] = ZOMBIE_INVALID;
    return true;
}

// Makes sure the final adventure wave shows each permitted type at least once, the yeti excepted.
// The budget is charged but never consulted, so points may drop below zero, in which case the
// random filling is skipped.
void Board::PutEachAllowedTypeInWave(int32_t wave, int32_t& points)
{
    for (int32_t type = 0; type < kNumZombieTypes; ++type)
    {
        if (type == ZOMBIE_YETI || !mZombieAllowed[type] || !AdventureLevelHasZombie(type, mLevel))
            continue;
        // Types placed earlier in this wave, such as plain zombies on a flag wave or the
        // introduced type, are not added twice.
        if (mBuildInWave[size_t(type)] > 0)
            continue;
        if (AddZombieToWave(wave, type))
            points -= gZombieDefs[size_t(type)].mZombieValue;
    }
}

// Builds every wave in turn. The budget is computed, raised on flag waves and scaled for certain
// modes and levels; obligatory zombies are then charged against it, and the rest is spent at
// random. The scaling comes after the flag wave's plain zombies but before the later obligatory
// ones, so moving a step changes how hard the wave is.
void Board::PickZombieWaves()
{
    const GameMode mode = Mode();
    const std::optional<int32_t> level = mLevel;
    mNumWaves = std::min(NumWavesForLevel(), kMaxZombieWaves);
    const int32_t introduced = IntroducedZombieType();
    const int32_t stage = mChallenge->mSurvivalStage;
    const bool finished = !IsFirstPlayThrough();
    // mBuildSoFar tallies types over all waves and is cleared once, while mBuildInWave and
    // mBuildCount start over with each wave. PickZombieType uses both tallies for its limits.
    mBuildSoFar.fill(0);

    for (int32_t wave = 0; wave < mNumWaves; ++wave)
    {
        mBuildCount = 0;
        mWaves[wave][0] = ZOMBIE_INVALID;
        mBuildInWave.fill(0);
        const bool last = wave == mNumWaves - 1;
        const bool flag = IsFlagWave(wave);

        // A flag wave here consists of five bungees and nothing else, except the last, which goes
        // on to receive its normal zombies as well. The bungees are not charged to the budget.
        if (IsBungeeBlitzLevel(mode, level) && flag)
        {
            for (int32_t i = 0; i < kBungeesPerFlagWave; ++i)
                AddZombieToWave(wave, BUNGEE_ZOMBIE);
            if (!last)
                continue;
        }

        // Replays grow faster: at wave index 20 the budget is 20 / 3 + 1 = 7 on a first
        // play-through and 40 / 5 + 1 = 9 on a replay. Level 5 keeps the slower growth.
        int32_t points = wave / 3 + 1;
        if (mode == GAMEMODE_ADVENTURE && finished && mLevel != 5)
            points = wave * 2 / 5 + 1;
        // Later stages carry on from the waves already played. In stage 2 with 20 waves a stage,
        // wave 5 gets (5 + 40) * 2 / 5 + 1 = 19. Stage 0 keeps the basic formula.
        if (IsSurvivalMode(mode) && stage >= 1)
        {
            const int32_t perStage = IsSurvivalNormalMode(mode) ? 10 : 20;
            points = (wave + stage * perStage) * 2 / 5 + 1;
        }
        // Replaces the values above. Wave 4 of stage 1 gets (8 + 20 + 20) / 5 + 1 = 10.
        if (mode == GAMEMODE_LAST_STAND)
            points = (2 * wave + 20 * stage + 20) / 5 + 1;

        // A budget of 4 becomes 10; four plain zombies and the flag bearer then take one point
        // each, leaving 5. The number of plain zombies follows the budget before the increase and
        // stops at eight. The two modes excluded below get the larger budget without these
        // zombies.
        if (flag)
        {
            const int32_t before = points;
            points = int32_t(float(points) * 2.5f);
            if (mode != GAMEMODE_WAR_AND_PEAS && mode != GAMEMODE_WAR_AND_PEAS_2)
            {
                for (int32_t i = 0; i < std::min(before, 8); ++i)
                {
                    if (AddZombieToWave(wave, ZOMBIE))
                        --points;
                }
                if (AddZombieToWave(wave, FLAG_ZOMBIE))
                    --points;
            }
        }

        // Only one factor applies, the first that matches. It scales what is left after the flag
        // zombies, so 5 remaining points become 15 on level 10.
        if (mode == GAMEMODE_COLUMN_AS_YOU_SEE_EM)
            points *= 6;
        else if (IsOneOf(mode, {17, 25, 33}) || (mode == GAMEMODE_ADVENTURE && (mLevel == 5 || mLevel == 25)))
            points *= 4;
        else if (mode == GAMEMODE_ADVENTURE && IsOneOf(mLevel, {10, 20, 30, 40}))
            points *= 3;
        else if ((mode == GAMEMODE_ADVENTURE && mLevel == 45) || IsOneOf(mode, {21, 26, 46, 48}))
            points *= 2;

        // The new type appears in the middle wave and the last one, for example indexes 6 and 11
        // of twelve. Balloon and digger zombies use index 6 instead of the middle, and the yeti
        // comes once, in the middle, unless it was carried over. The ducky tube zombie gets no
        // guaranteed place.
        if (introduced != ZOMBIE_INVALID && introduced != DUCKY_TUBE_ZOMBIE)
        {
            bool placed;
            if (introduced == BALLOON_ZOMBIE || introduced == DIGGER_ZOMBIE)
                placed = wave == 6 || last;
            else if (introduced == ZOMBIE_YETI)
                placed = wave == mNumWaves / 2 && !mHost.IsYetiCarriedOver();
            else
                placed = wave == mNumWaves / 2 || last;
            if (placed && AddZombieToWave(wave, introduced))
                points -= gZombieDefs[size_t(introduced)].mZombieValue;
        }

        if (mode == GAMEMODE_ADVENTURE && mLevel == 50 && last && AddZombieToWave(wave, GARGANTUAR))
            points -= 10;
        if (mode == GAMEMODE_ADVENTURE && last)
            PutEachAllowedTypeInWave(wave, points);

        if (mode == GAMEMODE_COLUMN_AS_YOU_SEE_EM)
        {
            // The cost is a lump sum for the group, not the sum of the types' own values.
            auto addMany = [&](int32_t type, int32_t count, int32_t cost) {
                for (int32_t i = 0; i < count; ++i)
                    AddZombieToWave(wave, type);
                points -= cost;
            };
            if (wave % 10 == 5)
                addMany(LADDER_ZOMBIE, 10, 40);
            if (wave % 10 == 8)
                addMany(JACK_IN_THE_BOX_ZOMBIE, 10, 30);
            if (wave == 19)
                addMany(GARGANTUAR, 3, 30);
            if (wave == 29)
                addMany(GARGANTUAR, 5, 50);
        }

        // Ends when the budget is spent, the wave is full or no type qualifies. Obligatory zombies
        // may already have pushed points to zero or below, and then nothing is added.
        while (points > 0 && mBuildCount < kMaxZombiesInWave)
        {
            const int32_t type = PickZombieType(points, wave);
            // No kind fits: the wave ends here rather than drawing for nothing.
            if (type == ZOMBIE_INVALID)
                break;
            AddZombieToWave(wave, type);
            points -= gZombieDefs[size_t(type)].mZombieValue;
        }
    }
}

// Collects the allowed types that suit this wave and budget, adjusts their weights in survival
// modes and draws one by weight. It changes no tallies, so the caller must record the result
// through AddZombieToWave before asking again. ZOMBIE_INVALID means that nothing qualified.
int32_t Board::PickZombieType(int32_t points, int32_t waveIndex) const
{
    const GameMode mode = Mode();
    const bool survival = IsSurvivalMode(mode);
    const int32_t flags = survival ? GetSurvivalFlagsCompleted() : 0;
    std::array<WeightedItem<const ZombieDefinition>, kNumZombieTypes> candidates{};
    int32_t count = 0;
    for (int32_t type = 0; type < kNumZombieTypes; ++type)
    {
        if (!mZombieAllowed[type])
            continue;
        const ZombieDefinition& definition = gZombieDefs[size_t(type)];
        // In endless survival bungees come only on wave indexes 9, 19 and so on, and there neither
        // the first-wave rule nor the price applies to them.
        if (type == BUNGEE_ZOMBIE && IsSurvivalEndlessMode(mode))
        {
            if (waveIndex % 10 != 9)
                continue;
        }
        else if (!IsOneOf(mode, {28, 34, 41}))
        {
            int32_t firstWave = definition.mFirstAllowedWave;
            // Types turn up earlier as flags accumulate: the reduction grows from 0 at 18 flags to
            // 15 at 50. A type first allowed on wave 20 may then come on wave 5, and the limit of
            // 1 stops the value from going lower.
            if (IsSurvivalEndlessMode(mode))
                firstWave = std::max(firstWave - CurveAnimateInt(18, 50, flags, 0, 15, CURVE_LINEAR), 1);
            // mFirstAllowedWave counts from 1 while waveIndex counts from 0, hence the added one.
            if (waveIndex + 1 < firstWave || points < definition.mZombieValue)
                continue;
        }
        int32_t weight = definition.mPickWeight;
        // Between 10 and 50 flags the basic types fade, plain zombies to a tenth of their weight
        // and coneheads to a quarter. Over the same span the cap on Zombonis and on Gargantuars,
        // counted per type and wave, rises from 2 to 50.
        if (survival)
        {
            const int32_t inWave = mBuildInWave[size_t(type)];
            if (type == ZOMBIE)
                weight = CurveAnimateInt(10, 50, flags, weight, weight / 10, CURVE_LINEAR);
            else if (type == CONEHEAD_ZOMBIE)
                weight = CurveAnimateInt(10, 50, flags, weight, weight / 4, CURVE_LINEAR);
            else if ((type == ZOMBONI || type == GARGANTUAR) &&
                     inWave >= CurveAnimateInt(10, 50, flags, 2, 50, CURVE_LINEAR))
                continue;
            else if (type == REDEYED_GARGANTUAR)
            {
                // On flag waves the limit covers this wave alone and rises from 1 at 14 flags to
                // 50 at 100.
                if (IsFlagWave(waveIndex))
                {
                    if (inWave >= CurveAnimateInt(14, 100, flags, 1, 50, CURVE_LINEAR))
                        continue;
                }
                else
                {
                    // Outside flag waves a fixed weight replaces the table's, and the limit covers
                    // all waves built so far, flag waves included. It rises from 1 at 10 flags to
                    // 50 at 110.
                    weight = 1000;
                    if (mBuildSoFar[size_t(type)] >= CurveAnimateInt(10, 110, flags, 1, 50, CURVE_LINEAR))
                        continue;
                }
            }
        }
        // A kind of weight 0 can never be picked; leaving it out keeps an all-zero table from
        // drawing.
        if (weight <= 0)
            continue;
        candidates[size_t(count++)] = {&definition, weight};
    }
    if (count == 0)
        return ZOMBIE_INVALID;
    const ZombieDefinition* picked = PickWeightedRandom(candidates.data(), count);
    return picked != nullptr ? picked->mZombieType : ZOMBIE_INVALID;
}

// Places a purchased rake on a random grass row and uses up one purchase. Nothing is charged if
// the mode has no rake, no row qualifies or the pool is full.
void Board::PlaceRake()
{
    PlayerProfile* profile = mHost.GetProfile();
    if (profile == nullptr || profile->mPurchases[kItemRake] == 0)
        return;
    const GameMode mode = Mode();
    const std::optional<int32_t> level = mLevel;
    int32_t column = kRakeColumn;
    if (IsSpookyPotsLevel(mode, level))
    {
        // Left of the leftmost vase; vases in the first column do not count.
        int32_t leftmost = kMaxGridSizeX;
        for (const GridItem& item : mGridItems)
        {
            if (!item.mDead && item.mType == GRIDITEM_SCARY_POT && item.mColumn >= 1 && item.mColumn <= kRakeColumn)
                leftmost = std::min(leftmost, item.mColumn);
        }
        // With the leftmost vase in column 3 the rake goes into column 2. If no vase was found,
        // leftmost still holds kMaxGridSizeX and the usual column is used.
        column = leftmost <= kRakeColumn ? leftmost - 1 : kRakeColumn;
    }
    else if (IsWhackAZombieLevel(mode, level) || (mode == GAMEMODE_ADVENTURE && mLevel == 50) ||
             IsOneOf(mode, {20, 23, 24, 28, 35, 42, 43, 49, 50}) || IsIZombieMode(mode))
        return;

    // The weighted items point into rowNumbers instead of holding the row, so this array has to
    // live until the pick has been read.
    std::array<int32_t, kMaxGridSizeY> rowNumbers{};
    std::array<WeightedItem<int32_t>, kMaxGridSizeY> rows{};
    int32_t count = 0;
    // Only rows 0 to 4 are considered. On a pool background that leaves rows 0, 1 and 4, each with
    // the same chance.
    for (int32_t row = 0; row < 5; ++row)
    {
        if (mRowTypes[row] != ROW_GRASS)
            continue;
        rowNumbers[size_t(count)] = row;
        rows[size_t(count)] = {&rowNumbers[size_t(count)], 1};
        ++count;
    }
    if (count == 0)
        return;
    const int32_t* picked = PickWeightedRandom(rows.data(), count);
    if (picked == nullptr)
        return;
    const int32_t row = *picked;
    GridItem* rake = mGridItems.Alloc();
    // A full pool refuses the rake; the player keeps it for a later level.
    if (rake == nullptr)
    {
        LogFormatted("Board: no room for the rake");
        return;
    }
    // Charged only now that a grid item exists. The early returns below cost the player nothing
    // more: the rake stays on the board, merely without an animation.
    --profile->mPurchases[kItemRake];
    rake->mType = GRIDITEM_RAKE;
    rake->mColumn = column;
    rake->mRow = row;
    rake->mPosX = float(GridToPixelX(column, row));
    rake->mPosY = float(GridToPixelY(column, row));
    rake->mRenderOrder = row * 10000 + kRakeRenderBase;
    rake->mState = kRakeWaitingState;
    EffectSystem* effects = g_effectSystem;
    if (effects == nullptr || !effects->mReanimationHolder)
        return;
    Reanimation* animation = AllocReanimation(effects->mReanimationHolder.get(), rake->mPosX + 20.0f, rake->mPosY,
                                              rake->mRenderOrder, kRakeReanimType);
    if (animation == nullptr)
        return;
    animation->mAnimRate = 0.0f;
    animation->mLoopType = LOOP_ONCE_THEN_HOLD;
    // The rake's own step moves and draws it.
    animation->mManualUpdate = true;
    rake->mAnimationId = effects->mReanimationHolder->IdOf(animation);
}

// Exceptions are tested first; after them every mode outside the adventure allows a choice. In the
// adventure it begins at level 8 on a first play-through and applies to all levels on a replay.
// PlacePresetPackets relies on a false result to hand out seeds itself.
bool Board::ChooseSeedsOnThisLevel() const
{
    const GameMode mode = Mode();
    const std::optional<int32_t> level = mLevel;
    if (mode == GAMEMODE_ITS_RAINING_SEEDS || mode == GAMEMODE_INTRO || IsWhackAZombieLevel(mode, level) ||
        mode == GAMEMODE_SQUIRREL || IsSpookyPotsLevel(mode, level) || mode == GAMEMODE_ZEN_GARDEN ||
        mode == GAMEMODE_TREE_OF_WISDOM || HasConveyorBeltSeedBank() || IsOneOf(mode, {20, 23, 24, 42}) ||
        IsIZombieMode(mode) || mode == GAMEMODE_SLOT_MACHINE)
        return false;
    if (mode != GAMEMODE_ADVENTURE)
        return true;
    return mLevel >= 8 || !IsFirstPlayThrough();
}

void Board::SetEffectsPaused(bool paused)
{
    EffectSystem* effects = g_effectSystem;
    if (effects == nullptr)
        return;
    if (effects->mParticleHolder)
    {
        for (ParticleSystem& system : effects->mParticleHolder->mParticleSystemPool)
        {
            if (system.mDead)
                continue;
            // While mPoolSparkleHold is nonzero the sparkle is left alone in both directions, so
            // resuming the board does not release it.
            if (system.mParticleType == kGraveBusterParticle ||
                (system.mParticleType == kPoolSparkleParticle && mPoolSparkleHold == 0))
                system.mHeld = paused;
        }
    }
    if (effects->mReanimationHolder)
    {
        for (Reanimation& reanimation : *effects->mReanimationHolder)
        {
            // Resuming does not restore the old speed but draws a new one from 6 up to about 8, so
            // calling this with false on a running board changes the speed too.
            if (!reanimation.mDead && reanimation.mReanimationType == kSleepingZsReanimType)
                reanimation.mAnimRate = paused ? 0.0f : 6.0f + RandomFloat(2.0f);
        }
    }
}

Tavo::Rect Board::GetShovelButtonRect() const
{
    // The shovel moves right as far as the bank grows.
    int32_t x = 456 + SeedBankExtension(mSeedBank->mNumPackets);
    // These two modes use a fixed position whatever the size of the bank.
    const GameMode mode = Mode();
    if (mode == GAMEMODE_SLOT_MACHINE || mode == GAMEMODE_SQUIRREL)
        x = 600;
    return {x, 0, ImageWidth(IMAGE_SHOVELBANK), ImageHeight(IMAGE_SHOVELBANK)};
}

// Adds up the widths of the owned tools that come before this one, so missing tools leave no gap.
// This relies on the HIT_ values running consecutively from HIT_WATERING_CAN in display order.
// With two owned tools in front, the button sits at 30 plus two widths. The tree of wisdom returns
// 30 for any tool.
int32_t Board::GetZenToolButtonX(int32_t tool) const
{
    int32_t x = 30;
    const GameMode mode = Mode();
    if (mode == GAMEMODE_TREE_OF_WISDOM)
        return x;
    const PlayerProfile* profile = mHost.GetProfile();
    if (mode == GAMEMODE_ZEN_GARDEN && profile != nullptr)
    {
        // Once all of these are owned, the row starts at the screen's left edge instead of 30. The
        // extra gardens are not required.
        const bool allTools = profile->mPurchases[kItemFertilizer] != 0 && profile->mPurchases[kItemBugSpray] != 0 &&
                              profile->mPurchases[kItemPhonograph] != 0 &&
                              profile->mPurchases[kItemChocolate] != 0 && profile->mPurchases[kItemGlove] != 0 &&
                              profile->mPurchases[kItemWheelbarrow] != 0 && profile->HasFinishedAdventure();
        if (allTools)
            x = 0;
    }
    for (int32_t j = HIT_WATERING_CAN; j < tool; ++j)
    {
        if (HasZenTool(j))
            x += ImageWidth(IMAGE_SHOVELBANK);
    }
    return x;
}

// Tells which buttons exist in the current mode. GetZenToolButtonX uses it for spacing, so a tool
// added here also moves the buttons after it. Without a profile the Zen Garden offers only the
// watering can.
bool Board::HasZenTool(int32_t hitKind) const
{
    const GameMode mode = Mode();
    if (mode == GAMEMODE_TREE_OF_WISDOM)
        return hitKind == HIT_TREE_FOOD || hitKind == HIT_NEXT_GARDEN;
    if (mode != GAMEMODE_ZEN_GARDEN)
        return false;
    const PlayerProfile* profile = mHost.GetProfile();
    auto bought = [profile](int item) { return profile != nullptr && profile->mPurchases[item] != 0; };
    switch (hitKind)
    {
    case HIT_WATERING_CAN:
        return true;
    case HIT_FERTILIZER:
        return bought(kItemFertilizer);
    case HIT_BUG_SPRAY:
        return bought(kItemBugSpray);
    case HIT_PHONOGRAPH:
        return bought(kItemPhonograph);
    case HIT_CHOCOLATE:
        return bought(kItemChocolate);
    case HIT_GLOVE:
        return bought(kItemGlove);
    case HIT_WHEELBARROW:
        return bought(kItemWheelbarrow);
    case HIT_MONEY_SIGN:
        return profile != nullptr && profile->HasFinishedAdventure();
    // One further garden of any kind is enough for the button to be useful.
    case HIT_NEXT_GARDEN:
        return bought(kItemMushroomGarden) || bought(kItemAquariumGarden) || bought(kItemTreeOfWisdom);
    default:
        return false;
    }
}

bool Board::HasConveyorBeltSeedBank() const
{
    return HasConveyorBelt(Mode(), mLevel);
}

// Without a player the purchase count is passed on as 0.
int32_t Board::GetNumSeedsInBank() const
{
    const PlayerProfile* profile = mHost.GetProfile();
    return SeedBankPacketCount(Mode(), mLevel, mHost.GetUnlockedSeedCount(),
                               profile != nullptr ? profile->mPurchases[21] : 0);
}

// Says whether the stage is of a kind that has graves, not whether any stones stand on it now. The
// exclusions match those in PickBackground.
bool Board::StageHasGraveStones() const
{
    const GameMode mode = Mode();
    const std::optional<int32_t> level = mLevel;
    if (IsWallnutBowlingLevel(mode, level) || IsOneOf(mode, {20, 24, 26, 31, 34}) || IsIZombieMode(mode) ||
        IsSpookyPotsLevel(mode, level))
        return false;
    return mBackground == BACKGROUND_NIGHT;
}

bool Board::StageHasFog() const
{
    const GameMode mode = Mode();
    return mBackground == BACKGROUND_FOG && mode != GAMEMODE_DARK_STORMY_NIGHT && mode != GAMEMODE_INVISIGHOUL &&
           !(mode == GAMEMODE_ADVENTURE && mLevel == 40);
}

// GetSurvivalFlagsCompleted turns finished stages into waves with this value; PickZombieWaves
// repeats the same 10 and 20 for its budget.
int32_t Board::GetNumWavesPerSurvivalStage() const
{
    const GameMode mode = Mode();
    return IsSurvivalNormalMode(mode) || mode == GAMEMODE_LAST_STAND ? 10 : 20;
}

// On a first play-through of the adventure, loot starts at level 11; replays drop it from level 1.
bool Board::CanDropLoot() const
{
    const GameMode mode = Mode();
    // The intro mode's zombies never drop loot.
    if (mode == GAMEMODE_INTRO)
        return false;
    if (mode != GAMEMODE_ADVENTURE)
        return true;
    return !IsFirstPlayThrough() || mLevel >= 11;
}

// Gives the leftmost fogged column, from which InitLevel computes the starting offset. In the
// adventure the fog reaches further left as levels advance: column 6 on level 31, 5 on levels 32
// to 36, and 4 on the rest.
int32_t Board::LeftFogColumn() const
{
    const GameMode mode = Mode();
    if (mode == GAMEMODE_AIR_RAID)
        return 6;
    if (mode != GAMEMODE_ADVENTURE)
        return 5;
    if (mLevel == 31)
        return 6;
    if (mLevel >= 32 && mLevel <= 36)
        return 5;
    return 4;
}
