/*
 * Decides which zombie kinds a level may send and adjusts its waves as they arrive.
 * InitZombieWaves marks the kinds in the board's mZombieAllowed, from a fixed table row or, in
 * survival rounds after the first, from a seeded draw. OnZombieWave works later, wave by wave: it
 * repeats the last wave in modes won by a goal, and raises graves where the mode wants them. Apart
 * from the plain zombie in table modes, flags are only ever switched on here, so the array must be
 * clear before the setup.
 */
#include <algorithm>

#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/data/mode_zombie_types.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_profile.h"

namespace
{
// Survival rounds after the first add this many kinds beyond the first two, at most.
constexpr int32_t kMostSurvivalPicks = 9;
constexpr int32_t kSurvivalPickRange = kNumZombieTypes;
// The later rounds of the normal survival modes keep to the kinds up to the snorkel zombie.
constexpr int32_t kLastNormalSurvivalType = SNORKEL_ZOMBIE;
constexpr int32_t kGigaFlags = 10;
// Stages lie 101 apart in the seed. As long as mode numbers stay below 101, two different pairs of
// mode and stage do not give the same sum.
constexpr uint32_t kStageSeedStep = 101;
constexpr int32_t kNightGraves = 12;
constexpr int32_t kNightGravesNormal = 8;
constexpr int32_t kGraveDangerFirstGraveWave = 5;
constexpr int32_t kWaveListLength = kMaxZombiesInWave;

bool IsRoof(BackgroundType background)
{
    return background == BACKGROUND_ROOF || background == BACKGROUND_NIGHT_ROOF;
}

// The row of the mode, or of the mini-game an adventure level borrows.
const ModeZombieTypes& TypesForMode(GameMode mode, std::optional<int32_t> level, bool hasBoard)
{
    // The first test that matches chooses the row, and the stormy night skips the search because
    // its row stands outside the table.
    GameMode key = mode;
    if (IsBungeeBlitzLevel(mode, level))
        key = GAMEMODE_BUNGEE_BLITZ;
    else if (IsLittleTroubleLevel(mode, level))
        key = GAMEMODE_LITTLE_TROUBLE;
    else if (IsWhackAZombieLevel(mode, level))
        key = GAMEMODE_WHACK_A_ZOMBIE;
    else if (IsStormyNightLevel(mode, level))
        return kStormyNightTypes;
    else if (mode == GAMEMODE_ADVENTURE && IsWallnutBowlingLevel(mode, level))
        key = GAMEMODE_WALL_NUT_BOWLING;
    if (key == GAMEMODE_CAN_YOU_DIG_IT && hasBoard)
        return kCanYouDigItTypes;
    for (const ModeZombieTypes& row : kModeZombieTypes)
    {
        if (row.mMode == key)
            return row;
    }
    // A mode without a row gets the default one, so the caller has a valid row in every case.
    return kDefaultModeZombieTypes;
}
} // namespace

bool Challenge::IsYetiAllowed() const
{
    const PlayerProfile* profile = mHost.GetProfile();
    if (profile == nullptr)
        return false;
    const int32_t finished = profile->FinishedAdventure();
    // Two finished adventures allow the yeti at any level, while one finished adventure needs
    // level 40 or later in the next. A player who has finished none does not meet it, whatever the
    // level.
    return finished >= 2 || (finished == 1 && profile->mLevel >= 40);
}

void Challenge::InitZombieWaves()
{
    if (mBoard == nullptr)
        return;
    // Points into the board's own array, indexed by zombie kind, so the writes below take effect
    // at once.
    bool* allowed = mBoard->mZombieAllowed;
    const GameMode mode = Mode();
    const std::optional<int32_t> level = BoardLevel();
    if (IsSurvivalMode(mode))
    {
        if (mSurvivalStage == 0)
        {
            allowed[ZOMBIE] = true;
            allowed[CONEHEAD_ZOMBIE] = true;
            if (!IsSurvivalNormalMode(mode))
                allowed[BUCKETHEAD_ZOMBIE] = true;
        }
        else
            PickSurvivalZombieTypes();
    }
    else
    {
        const ModeZombieTypes& row = TypesForMode(mode, level, HasBoard());
        // Assigned rather than switched on, because some rows leave the plain zombie out.
        allowed[ZOMBIE] = row.mWithZombie;
        for (int32_t i = 0; i < row.mNumTypes; ++i)
            allowed[row.mTypes[size_t(i)]] = true;
    }
    // This applies to survival modes too, and it is their one way to a yeti, as the draw rejects
    // that kind.
    if (IsYetiAllowed() && !IsWhackAZombieLevel(mode, level) && !IsLittleTroubleLevel(mode, level))
        allowed[ZOMBIE_YETI] = true;
}

// Draws the kinds of a later survival round. The seed comes from level, player, mode and stage, so
// a repeated call for the same round gives the same kinds.
void Challenge::PickSurvivalZombieTypes()
{
    Board& board = *mBoard;
    bool* allowed = board.mZombieAllowed;
    const GameMode mode = Mode();
    const PlayerProfile* profile = mHost.GetProfile();
    // Unsigned on purpose: the sum wraps, as a seed may.
    uint32_t seed = uint32_t(board.mLevelSeed) + (profile != nullptr ? profile->mId : 0u);
    if (mode == GAMEMODE_ADVENTURE)
        seed += uint32_t(profile != nullptr ? profile->FinishedAdventure() : 0) * kStageSeedStep + uint32_t(board.mLevel);
    else
        seed += uint32_t(mode) + uint32_t(mSurvivalStage) * kStageSeedStep;
    // A generator of its own keeps other random draws in the game from changing the result. The
    // order of its calls is part of that result: one more draw here would change the kinds of
    // every round.
    Tavo::MersenneTwister generator(seed);

    allowed[ZOMBIE] = true;
    // Four values in five give the conehead; a multiple of 5, such as 10, gives the newspaper
    // zombie instead.
    allowed[generator.Next() % 5 != 0 ? CONEHEAD_ZOMBIE : NEWSPAPER_ZOMBIE] = true;

    const BackgroundType background = board.mBackground;
    // Tells whether a kind may not be drawn now. It reads the live flags, so a kind becomes
    // rejected as soon as it is picked and cannot come twice.
    const auto rejected = [&](int32_t type) {
        if (allowed[type])
            return true;
        switch (type)
        {
        case SNORKEL_ZOMBIE:
        case DOLPHIN_RIDER_ZOMBIE:
            if (background != BACKGROUND_POOL && background != BACKGROUND_FOG)
                return true;
            break;
        case DIGGER_ZOMBIE:
        case DANCING_ZOMBIE:
            if (IsRoof(background))
                return true;
            break;
        case ZOMBONI:
            if (board.StageHasGraveStones())
                return true;
            break;
        // Off the roof this kind is left to the endless survival modes.
        case BUNGEE_ZOMBIE:
            if (!IsRoof(background) && !IsSurvivalEndlessMode(mode))
                return true;
            break;
        case REDEYED_GARGANTUAR:
            if (board.GetSurvivalFlagsCompleted() < kGigaFlags)
                return true;
            break;
        // These kinds are refused in any survival draw, whatever the background or round.
        case BACKUP_DANCER:
        case DUCKY_TUBE_ZOMBIE:
        case ZOMBIE_BOBSLED_TEAM:
        case ZOMBIE_YETI:
        case IMP:
            return true;
        default:
            break;
        }
        // This test and the next compare enumerator values, so they depend on the order of the
        // zombie kinds; a kind inserted in between would change what is drawn.
        if (type >= PEASHOOTER_ZOMBIE && type <= TALL_NUT_ZOMBIE)
            return true;
        return IsSurvivalNormalMode(mode) && type > kLastNormalSurvivalType;
    };

    // Counted first: a round that asks for more kinds than may come would draw for ever.
    int32_t candidates = 0;
    for (int32_t type = 0; type < kSurvivalPickRange; ++type)
        candidates += rejected(type) ? 0 : 1;
    // Stage 3 asks for 4 kinds and stage 12 for 13, which is cut to 9. If just 2 candidates are
    // left, 2 are picked.
    int32_t picks = std::min({mSurvivalStage + 1, kMostSurvivalPicks, candidates});
    // Draws over the whole range and throws rejected kinds away. Each pick removes exactly one
    // candidate, so the count above guarantees that one remains while picks is positive.
    while (picks > 0)
    {
        const int32_t type = int32_t(generator.NextRange(uint32_t(kSurvivalPickRange)));
        if (rejected(type))
            continue;
        allowed[type] = true;
        --picks;
    }
}

// Prepares the board for the wave in mCurrentWave. The rewind has to come first, because the flag
// and last-wave tests below read the wave number it may change.
void Challenge::OnZombieWave()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    const GameMode mode = Mode();
    const std::optional<int32_t> level = BoardLevel();
    const bool repeatsWithBoard = HasBoard() && (mode == GAMEMODE_SLOT_MACHINE || mode == GAMEMODE_SEEING_STARS ||
                                                 mode == GAMEMODE_FINAL_BOSS || mode == GAMEMODE_ART_CHALLENGE_WALL_NUT ||
                                                 mode == GAMEMODE_ART_CHALLENGE_SUNFLOWER || IsAdventureLevel(50));
    const bool repeats = repeatsWithBoard || mode == GAMEMODE_GEMROT || mode == GAMEMODE_GEMROT_TWIST ||
                         mode == GAMEMODE_INTRO;
    // Wave numbers start at 0, so a number equal to mNumWaves is one past the end: with 20 waves,
    // 20 goes back to 19.
    if (repeats && board.mNumWaves > 0 && board.mCurrentWave == board.mNumWaves)
    {
        // The goal levels never run out of waves: the last comes again, without its flag.
        board.mCurrentWave = board.mNumWaves - 1;
        // The clamp keeps the index inside the wave table. The list ends at ZOMBIE_INVALID or at
        // its full length, and the flag zombie is replaced in the stored wave, so further repeats
        // find it already changed.
        int32_t* wave = board.mWaves[std::clamp(board.mCurrentWave, 0, kMaxZombieWaves - 1)];
        for (int32_t i = 0; i < kWaveListLength && wave[i] != ZOMBIE_INVALID; ++i)
        {
            if (wave[i] == FLAG_ZOMBIE)
                wave[i] = ZOMBIE;
        }
    }

    const bool flagWave = board.IsFlagWave(board.mCurrentWave);
    const bool lastWave = board.mCurrentWave == board.mNumWaves - 1;
    if (mode == GAMEMODE_GRAVE_DANGER && !lastWave)
    {
        // Flag waves bring zombies out of the ground; other waves add a grave from number 6 on.
        // The last wave does neither.
        if (flagWave)
            board.SpawnZombiesFromGround();
        else if (board.mCurrentWave > kGraveDangerFirstGraveWave)
            SpawnRandomGrave();
    }
    if (IsSurvivalMode(mode) && board.mBackground == BACKGROUND_NIGHT && lastWave)
    {
        const int32_t wanted = IsSurvivalNormalMode(mode) ? kNightGravesNormal : kNightGraves;
        // A ziro with no cell left for a grave adds none: the raising stops there.
        for (int32_t graves = board.CountGraveStones(); graves < wanted;)
        {
            SpawnRandomGrave();
            // The spawn call reports nothing, so success is judged by counting again. With 5
            // graves standing and 8 wanted, three rounds that each add one are enough.
            const int32_t now = board.CountGraveStones();
            if (now <= graves)
                break;
            graves = now;
        }
    }
    if (HasBoard() && IsBungeeBlitzLevel(mode, level) && flagWave)
        board.DisplayAdvice("[ADVICE_BUNGEES_INCOMING]", 7, -1);
}
