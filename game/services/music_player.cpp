#include "game/services/music_player.h"

#include <algorithm>
#include <vector>

#include "framework/files/pak_file_read.h"

namespace
{
// A negative position (an unreadable order, or a damaged saved game) plays from the start: as an
// unsigned position it would ask the module for order and row 65535.
uint32_t PlayPosition(int32_t position)
{
    return position < 0 ? 0u : static_cast<uint32_t>(position);
}
} // namespace

MusicPlayer::MusicPlayer(Tavo::MusicInterface* musicInterface, MusicPlayerHost* host)
    : mHost(host), mMusicInterface(musicInterface)
{
}

bool MusicPlayer::LoadSong(int32_t songId, const std::string& fileName)
{
    std::vector<uint8_t> bytes;
    if (Tavo::ReadPakFile(fileName, bytes) != Tavo::FileReadResult::kOk || bytes.empty())
        return false;
    return mMusicInterface->LoadMusicFromMemory(songId, bytes.data(), bytes.size(), Tavo::SongExtension(fileName));
}

void MusicPlayer::StopAll()
{
    if (mCurMainSong != MUSIC_SONG_NONE)
        mMusicInterface->StopMusic(mCurMainSong);
    if (mCurSecondSong != MUSIC_SONG_NONE)
        mMusicInterface->StopMusic(mCurSecondSong);
    mCurTune = MUSIC_TUNE_NONE;
    mCurMainSong = MUSIC_SONG_NONE;
    mCurSecondSong = MUSIC_SONG_NONE;
    mDrumPosition = -1;
    mBurstState = MUSIC_BURST_OFF;
    mDrumState = MUSIC_DRUMS_OFF;
    mFadeCounter = 0;
    mSavedMainPosition = 0;
    mSavedSecondPosition = 0;
    mPaused = false;
}

void MusicPlayer::StartTune(MusicTune tune, int32_t startOrder)
{
    if (mCurTune == tune)
        return;
    StopAll();
    if (mMusicDisabled)
        return;
    mCurTune = tune;
    mCurMainSong = tune == MUSIC_TUNE_CREDITS ? MUSIC_SONG_CREDITS : MUSIC_SONG_MAIN;
    PlayFromOrder(mCurMainSong, startOrder, 1.0);
}

void MusicPlayer::StartNightDrums(int32_t position)
{
    mCurSecondSong = MUSIC_SONG_DRUMS;
    PlayFromOrder(MUSIC_SONG_DRUMS, position, 0.0);
}

void MusicPlayer::PlayFromOrder(int32_t songId, int32_t position, double volume)
{
    if (mCurTune == MUSIC_TUNE_CREDITS)
    {
        mMusicInterface->PlayMusic(songId, PlayPosition(position), songId == MUSIC_SONG_CREDITS);
        return;
    }
    mMusicInterface->PlayMusic(songId, PlayPosition(position), false);
    mMusicInterface->SetSongVolume(songId, volume);
    SetLayerVolumes(mCurTune, 0.0, 0.0);
}

void MusicPlayer::SetPaused(bool pause)
{
    if (pause)
    {
        if (mPaused || mCurTune == MUSIC_TUNE_NONE)
            return;
        if (mCurTune != MUSIC_TUNE_CREDITS)
        {
            if (mCurMainSong != MUSIC_SONG_NONE)
                mSavedMainPosition = mMusicInterface->GetMusicOrder(mCurMainSong);
            if (mCurTune == MUSIC_TUNE_NIGHT)
                mSavedSecondPosition = mMusicInterface->GetMusicOrder(mCurSecondSong);
        }
        if (mCurMainSong != MUSIC_SONG_NONE)
            mMusicInterface->PauseMusic(mCurMainSong);
        if (mCurSecondSong != MUSIC_SONG_NONE)
            mMusicInterface->PauseMusic(mCurSecondSong);
        mPaused = true;
        return;
    }

    if (!mPaused)
        return;
    if (mCurTune != MUSIC_TUNE_NONE)
    {
        if (mCurTune == MUSIC_TUNE_CREDITS || mMusicInterface->IsPlaying(mCurMainSong))
        {
            if (mCurMainSong != MUSIC_SONG_NONE)
                mMusicInterface->ResumeMusic(mCurMainSong);
            if (mCurSecondSong != MUSIC_SONG_NONE)
                mMusicInterface->ResumeMusic(mCurSecondSong);
        }
        else if (!mMusicDisabled)
        {
            RestartTuneAfterStop();
        }
    }
    mPaused = false;
}

// The songs were stopped while paused (a saved game was written and read back, or another screen
// stopped them): the tune starts again where it was paused. The credits tune never gets here: it
// is always resumed.
void MusicPlayer::RestartTuneAfterStop()
{
    mCurMainSong = MUSIC_SONG_NONE;
    mCurSecondSong = MUSIC_SONG_NONE;
    mSpareSong = MUSIC_SONG_NONE;
    // The main position decides for both songs of the night tune.
    const bool fromStart = mSavedMainPosition == -1;
    mCurMainSong = MUSIC_SONG_MAIN;
    PlayFromOrder(MUSIC_SONG_MAIN, fromStart ? GetTuneStartOrder(mCurTune) : mSavedMainPosition, 1.0);
    if (mCurTune == MUSIC_TUNE_NIGHT)
        StartNightDrums(fromStart ? kNightDrumsStartOrder : mSavedSecondPosition);
}

void MusicPlayer::UpdateFadeOut()
{
    if (mFadeCounter <= 0)
        return;
    // A fade without a length has nothing to step through.
    if (mFadeLength <= 0)
    {
        StopAll();
        return;
    }
    --mFadeCounter;
    if (mFadeCounter == 0)
    {
        StopAll();
        return;
    }
    if (mCurMainSong != MUSIC_SONG_NONE)
        mMusicInterface->SetSongVolume(
            mCurMainSong, std::clamp(static_cast<double>(mFadeCounter) / static_cast<double>(mFadeLength), 0.0, 1.0));
}
