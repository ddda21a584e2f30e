/*
 * Stands in for a music player without making sound: it notes calls as text and keeps a small
 * state for each song. Most commands are noted before the song is looked up, so a call for an
 * unknown id still shows in the list. Songs enter through AddSong, directly or by a load from
 * memory, and leave by unloading. Fades, the master volume and pausing or resuming everything are
 * noted only and change no song.
 */
#include "tests/support/recording_music.h"

#include <fmt/format.h>

namespace TestSupport
{

// Replaces an existing song with the same id, and adds no entry to calls.
void RecordingMusicInterface::AddSong(int songId, const std::string& extension)
{
    Song song;
    // The match is exact: "mo3" makes a module, while ".mo3" or "MO3" does not. This choice
    // decides which position methods work on the song.
    song.module = extension == "mo3";
    // Marks the channels as not yet set, so a test can tell an untouched channel from one given a
    // volume.
    song.channels.fill(kUnset);
    songs[songId] = song;
}

RecordingMusicInterface::Song* RecordingMusicInterface::Find(int songId)
{
    auto found = songs.find(songId);
    return found == songs.end() ? nullptr : &found->second;
}

const RecordingMusicInterface::Song* RecordingMusicInterface::Find(int songId) const
{
    auto found = songs.find(songId);
    return found == songs.end() ? nullptr : &found->second;
}

// Notes the request but registers no song and reports failure; LoadMusicFromMemory is the load
// that can succeed.
bool RecordingMusicInterface::LoadMusic(int songId, const std::string& fileName)
{
    calls.push_back(fmt::format("LoadMusic({}, {})", songId, fileName));
    return false;
}

void RecordingMusicInterface::PlayMusic(int songId, uint32_t startPosition, bool noLoop)
{
    calls.push_back(fmt::format("PlayMusic({}, {}, {})", songId, startPosition, noLoop ? "once" : "loop"));
    if (Song* song = Find(songId))
    {
        song->state = State::kPlaying;
        song->noLoop = noLoop;
        // One field serves both kinds of song: GetMusicOrder and SetMusicOrder use it as an order
        // for modules, SetMusicTimeMs as milliseconds for the others.
        song->position = static_cast<int32_t>(startPosition);
    }
}

void RecordingMusicInterface::StopMusic(int songId)
{
    calls.push_back(fmt::format("StopMusic({})", songId));
    if (Song* song = Find(songId))
    {
        song->state = State::kStopped;
        // PlayMusic does not restore the volume, so a song stopped and played again stays at 0
        // until SetSongVolume.
        song->volume = 0.0;
    }
}

void RecordingMusicInterface::ResumeMusic(int songId)
{
    calls.push_back(fmt::format("ResumeMusic({})", songId));
    // Only a paused song resumes; a stopped one stays stopped.
    if (Song* song = Find(songId); song != nullptr && song->state == State::kPaused)
        song->state = State::kPlaying;
}

void RecordingMusicInterface::PauseMusic(int songId)
{
    calls.push_back(fmt::format("PauseMusic({})", songId));
    if (Song* song = Find(songId); song != nullptr && song->state == State::kPlaying)
        song->state = State::kPaused;
}

void RecordingMusicInterface::StopAllMusic()
{
    calls.push_back("StopAllMusic()");
    for (auto& [id, song] : songs)
    {
        song.state = State::kStopped;
        song.volume = 0.0;
    }
}

void RecordingMusicInterface::UnloadMusic(int songId)
{
    calls.push_back(fmt::format("UnloadMusic({})", songId));
    songs.erase(songId);
}

void RecordingMusicInterface::UnloadAllMusic()
{
    calls.push_back("UnloadAllMusic()");
    songs.clear();
}

// The songs keep their states, so IsPlaying answers the same before and after.
void RecordingMusicInterface::ResumeAllMusic()
{
    calls.push_back("ResumeAllMusic()");
}

void RecordingMusicInterface::PauseAllMusic()
{
    calls.push_back("PauseAllMusic()");
}

void RecordingMusicInterface::FadeIn(int songId, uint32_t startPosition, double speed, bool noLoop)
{
    calls.push_back(fmt::format("FadeIn({}, {}, {}, {})", songId, startPosition, speed, noLoop ? "once" : "loop"));
}

void RecordingMusicInterface::FadeOut(int songId, bool stopWhenFaded, double speed)
{
    calls.push_back(fmt::format("FadeOut({}, {}, {})", songId, stopWhenFaded, speed));
}

void RecordingMusicInterface::FadeOutAll(bool stopWhenFaded, double speed)
{
    calls.push_back(fmt::format("FadeOutAll({}, {})", stopWhenFaded, speed));
}

void RecordingMusicInterface::SetSongVolume(int songId, double volume)
{
    calls.push_back(fmt::format("SetSongVolume({}, {})", songId, volume));
    if (Song* song = Find(songId))
        song->volume = volume;
}

void RecordingMusicInterface::SetSongMaxVolume(int songId, double maxVolume)
{
    calls.push_back(fmt::format("SetSongMaxVolume({}, {})", songId, maxVolume));
}

bool RecordingMusicInterface::IsPlaying(int songId) const
{
    const Song* song = Find(songId);
    // A paused song counts as playing; only a stopped or unknown one does not.
    return song != nullptr && song->state != State::kStopped;
}

void RecordingMusicInterface::SetVolume(double volume)
{
    calls.push_back(fmt::format("SetVolume({})", volume));
}

bool RecordingMusicInterface::LoadMusicFromMemory(int songId, const void* bytes, size_t count,
                                                  const std::string& extension)
{
    calls.push_back(fmt::format("LoadMusicFromMemory({}, {} bytes, {})", songId, count, extension));
    // refuseLoads lets a test act out a failed load; the attempt has already been noted.
    if (refuseLoads || bytes == nullptr || count == 0)
        return false;
    // Loading an id again succeeds but keeps the first song with its state, module kind and
    // byteCount, even if the new data differ.
    if (Find(songId) == nullptr)
    {
        AddSong(songId, extension);
        songs[songId].byteCount = count;
    }
    return true;
}

int RecordingMusicInterface::GetMusicOrder(int songId) const
{
    const Song* song = Find(songId);
    // -1 stands for an unknown song and for one that is not a module.
    return song != nullptr && song->module ? song->position : -1;
}

bool RecordingMusicInterface::SetMusicOrder(int songId, uint32_t position)
{
    calls.push_back(fmt::format("SetMusicOrder({}, {})", songId, position));
    Song* song = Find(songId);
    if (song == nullptr || !song->module)
        return false;
    song->position = static_cast<int32_t>(position);
    return true;
}

bool RecordingMusicInterface::SetMusicTimeMs(int songId, uint32_t milliseconds)
{
    calls.push_back(fmt::format("SetMusicTimeMs({}, {})", songId, milliseconds));
    Song* song = Find(songId);
    // The reverse of SetMusicOrder's test: modules are refused here, so each song accepts just one
    // of the two ways to seek.
    if (song == nullptr || song->module)
        return false;
    song->position = static_cast<int32_t>(milliseconds);
    return true;
}

bool RecordingMusicInterface::SetChannelVolume(int songId, int channel, double volume)
{
    // Thirty of these follow every tune start and layer step: kept as state, not noted as calls.
    Song* song = Find(songId);
    if (song == nullptr || !song->module || channel < 0 || channel >= kChannels)
        return false;
    song->channels[static_cast<size_t>(channel)] = volume;
    return true;
}

// Returns the calls noted since the last take. With 5 calls and mTaken at 3 it gives the last two,
// and a second take gives none. The list itself keeps them all, and must not be shortened, as
// mTaken is an offset into it.
std::vector<std::string> RecordingMusicInterface::TakeCalls()
{
    std::vector<std::string> taken(calls.begin() + static_cast<std::ptrdiff_t>(mTaken), calls.end());
    mTaken = calls.size();
    return taken;
}

// Counts over the whole list, including calls already taken. The prefix "PlayMusic(1" also matches
// "PlayMusic(12, 0, loop)", so end an id with its comma: "PlayMusic(1,".
size_t RecordingMusicInterface::CountCalls(const std::string& prefix) const
{
    size_t count = 0;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            ++count;
    return count;
}

} // namespace TestSupport
