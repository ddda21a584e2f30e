/*
 * Turns the host's current game state into a tune and starts it at that tune's order.
 * PlayTuneForLevel asks ChooseTuneForLevel, which tests mode, board level, player level and
 * background in a fixed sequence, and passes the result with its start order to StartTune. The
 * player's mCurTune decides whether anything has to change, and a choice of no tune stops
 * playback.
 */
#include "game/services/music_player.h"
#include "game/modes/mode_rules.h"

int32_t GetTuneStartOrder(MusicTune tune)
{
    switch (tune)
    {
    case MUSIC_TUNE_DAY: return 0;
    case MUSIC_TUNE_NIGHT: return 48;
    case MUSIC_TUNE_POOL: return 94;
    case MUSIC_TUNE_FOG: return 125;
    case MUSIC_TUNE_ROOF: return 184;
    case MUSIC_TUNE_CHOOSE_SEEDS: return 122;
    case MUSIC_TUNE_TITLE_AND_MENU: return 152;
    case MUSIC_TUNE_ZEN_GARDEN: return 221;
    case MUSIC_TUNE_PUZZLE: return 177;
    case MUSIC_TUNE_MINIGAME: return 166;
    case MUSIC_TUNE_CONVEYOR: return 212;
    case MUSIC_TUNE_BOSS: return 158;
    // Both give 0, the same order as the day tune, so a result of 0 doesn't tell which tune was
    // asked for.
    case MUSIC_TUNE_CREDITS:
    case MUSIC_TUNE_NONE: return 0;
    }
    return 0;
}

namespace
{
// The first rule that matches names the tune; none for the stormy night, which plays no music.
MusicTune ChooseTuneForLevel(const MusicPlayerHost& host)
{
    const GameMode mode = host.GetGameMode();
    if (mode == GAMEMODE_ZEN_GARDEN || mode == GAMEMODE_TREE_OF_WISDOM)
        return MUSIC_TUNE_ZEN_GARDEN;
    const std::optional<int32_t> boardLevel = host.GetBoardLevel();
    if (IsFinalBossLevel(mode, boardLevel))
        return MUSIC_TUNE_BOSS;
    if (IsWallnutBowlingLevel(mode, boardLevel) || IsWhackAZombieLevel(mode, boardLevel) ||
        IsLittleTroubleLevel(mode, boardLevel) || IsBungeeBlitzLevel(mode, boardLevel) ||
        mode == GAMEMODE_ZOMBIES_ON_SPEED)
        return MUSIC_TUNE_MINIGAME;
    const int32_t playerLevel = host.GetPlayerLevel();
    if ((mode == GAMEMODE_ADVENTURE && (playerLevel == 10 || playerLevel == 20 || playerLevel == 30)) ||
        mode == GAMEMODE_COLUMN_AS_YOU_SEE_EM)
        return MUSIC_TUNE_CONVEYOR;
    // Must come before the background switch, which has no result for silence and would give this
    // level a tune.
    if (IsStormyNightLevel(mode, boardLevel))
        return MUSIC_TUNE_NONE;
    if (IsSpookyPotsLevel(mode, boardLevel) ||
        (boardLevel && IsModeBetween(mode, GAMEMODE_I_ZOMBIE_1, GAMEMODE_I_ZOMBIE_ENDLESS)))
        return MUSIC_TUNE_PUZZLE;
    if (!boardLevel)
        return MUSIC_TUNE_DAY;
    switch (host.GetBoardBackground())
    {
    case BACKGROUND_FOG: return MUSIC_TUNE_FOG;
    case BACKGROUND_NIGHT:
    case BACKGROUND_NIGHT_ROOF:
    case BACKGROUND_MUSHROOM_GARDEN:
    case BACKGROUND_AQUARIUM: return MUSIC_TUNE_NIGHT;
    case BACKGROUND_POOL: return MUSIC_TUNE_POOL;
    case BACKGROUND_ROOF: return MUSIC_TUNE_ROOF;
    default: return MUSIC_TUNE_DAY;
    }
}
} // namespace

void MusicPlayer::PlayTuneForLevel()
{
    // A player made without a host (by a tool or a benchmark that builds a level) knows no level to
    // choose a tune by: it plays none.
    if (mHost == nullptr)
        return;
    const MusicTune tune = ChooseTuneForLevel(*mHost);
    if (tune == MUSIC_TUNE_NONE)
    {
        StopAll();
        return;
    }
    // The tune already current plays on; without this return each call would start it again from
    // its start order.
    if (mCurTune == tune)
        return;
    StartTune(tune, GetTuneStartOrder(tune));
    // mCurTune is read again after StartTune, so the drums start only if the night tune really
    // became current.
    if (tune == MUSIC_TUNE_NIGHT && mCurTune == MUSIC_TUNE_NIGHT)
        StartNightDrums(kNightDrumsStartOrder);
}
