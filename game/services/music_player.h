#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "framework/audio/music_interface.h"
#include "game/services/music_player_host.h"

// Song ids of the application's music interface.
enum MusicSong : int32_t
{
    MUSIC_SONG_NONE = -1,
    MUSIC_SONG_MAIN = 1,   // "sounds/mainmusic.mo3": every tune but the credits
    MUSIC_SONG_DRUMS = 2,  // a second copy of the module that plays the night tune's drum part
    MUSIC_SONG_CREDITS = 4 // "sounds/ZombiesOnYourZiro.ogg"
};

// Each tune is a stretch of the main module's order list that the module loops by itself.
enum MusicTune : int32_t
{
    MUSIC_TUNE_NONE = -1,
    MUSIC_TUNE_DAY = 1,
    MUSIC_TUNE_NIGHT = 2,
    MUSIC_TUNE_POOL = 3,
    MUSIC_TUNE_FOG = 4,
    MUSIC_TUNE_ROOF = 5,
    MUSIC_TUNE_CHOOSE_SEEDS = 6,
    MUSIC_TUNE_TITLE_AND_MENU = 7,
    MUSIC_TUNE_ZEN_GARDEN = 8,
    MUSIC_TUNE_PUZZLE = 9,
    MUSIC_TUNE_MINIGAME = 10,
    MUSIC_TUNE_CONVEYOR = 11,
    MUSIC_TUNE_BOSS = 12,
    MUSIC_TUNE_CREDITS = 13,
};

enum MusicBurstOverride : int32_t
{
    MUSIC_BURST_AUTOMATIC = -1,
    MUSIC_BURST_FORCE_ON = 1,
    MUSIC_BURST_FORCE_OFF = 2, // ends the burst once its minimum time is over
};

enum MusicBurstState : int32_t
{
    MUSIC_BURST_OFF = 0,
    MUSIC_BURST_STARTING = 1,
    MUSIC_BURST_ON = 2,
    MUSIC_BURST_FINISHING = 3,
};

enum MusicDrumState : int32_t
{
    MUSIC_DRUMS_OFF = 0,
    MUSIC_DRUMS_WAITING_TO_START = 1,
    MUSIC_DRUMS_ON = 2,
    MUSIC_DRUMS_WAITING_TO_STOP = 3,
    MUSIC_DRUMS_FADING = 4,
};

// Where a tune begins in the main module (the credits tune: in its own song).
int32_t GetTuneStartOrder(MusicTune tune);
// The night tune's drum copy starts silent at this order of its own module.
constexpr int32_t kNightDrumsStartOrder = 92;

// Chooses and steers the game's music: which tune plays, the instrument layers that follow the
// number of zombies, pausing with the game and the fade-out at a level's end. Main thread only.
//
// Positions are the music interface's (row << 16) | order; only the order numbers are compared.
// The fields are public and kept in this order because the saved game stores them.
class MusicPlayer
{
public:
    MusicPlayer(Tavo::MusicInterface* musicInterface, MusicPlayerHost* host);

    // Reads the whole file through the virtual file system and hands it to the music interface.
    bool LoadSong(int32_t songId, const std::string& fileName);

    void StopAll();
    // Starts the tune at the order unless it is already the tune.
    void StartTune(MusicTune tune, int32_t startOrder);
    void PlayFromOrder(int32_t songId, int32_t position, double volume);
    void SetLayerVolumes(MusicTune tune, double drumVolume, double burstVolume);
    void PlayTuneForLevel();
    void SetPaused(bool pause);

    // Once per update, before Update: steps the fade-out callers start by setting mFadeCounter and
    // mFadeLength to the same number of updates.
    void UpdateFadeOut();
    // Once per update: the burst and drum layers of the battle tunes.
    void Update();

    MusicPlayerHost* mHost;
    Tavo::MusicInterface* mMusicInterface;
    MusicTune mCurTune = MUSIC_TUNE_NONE;
    int32_t mCurMainSong = MUSIC_SONG_NONE;
    int32_t mCurSecondSong = MUSIC_SONG_NONE;
    // Never used to play; the saved game stores it.
    int32_t mSpareSong = MUSIC_SONG_NONE;
    int32_t mBurstOverride = MUSIC_BURST_AUTOMATIC;
    // Nothing reads or changes these two; the saved game stores them.
    float mStoredValueA = 155.0f;
    float mStoredValueB = 3.0f;
    MusicBurstState mBurstState = MUSIC_BURST_OFF;
    int32_t mBurstCounter = 0;
    MusicDrumState mDrumState = MUSIC_DRUMS_OFF;
    int32_t mDrumPosition = -1;
    int32_t mDrumCounter = 0;
    int32_t mSavedMainPosition = 0;
    int32_t mSavedSecondPosition = 0;
    bool mPaused = false;
    // A song failed to load: no tune starts from then on. Atomic: the loading thread loads the
    // later songs while the main thread already plays the first.
    std::atomic<bool> mMusicDisabled{false};
    int32_t mFadeCounter = 0;
    int32_t mFadeLength = 0;

private:
    void StartNightDrums(int32_t position);
    void RestartTuneAfterStop();
    void UpdateBurst(int32_t order, int32_t c, double& mainVolume, double& burstVolume);
    void UpdateDrums(int32_t order, double& drumVolume, int32_t& secondSongJump);
};
