/*
 * Checks how SDLMusicInterface loads, plays, fades and mixes songs, using MOD and WAV data built
 * in memory. The fixture opens a sound manager and hands its mixer to the music interface; a test
 * then loads a song under a number, drives it by that number and reads the result back through
 * GetSongState or GetMusicOrder. Fades move only when a test calls Update, so their steps can be
 * compared exactly, while a playing module advances on its own as audio is pulled from it. The
 * last two tests hold a module's parse open on a second thread to see what the others can do
 * meanwhile.
 */
#include "framework/audio/sdl_music_interface.h"

#include <gtest/gtest.h>

#include <SDL3_mixer/SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/audio/sdl_sound_manager.h"
#include "tests/support/byte_builder.h"
#include "tests/support/fake_sound_host.h"
#include "tests/support/scoped_state.h"
#include "tests/support/log_capture.h"
#include "tests/support/mod_writer.h"
#include "tests/support/pak_writer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wav_writer.h"

using namespace Tavo;
using namespace TestSupport;

namespace
{

// Upper limit for waits on other threads. A passing run leaves each wait as soon as its condition
// holds.
constexpr auto kGenerous = std::chrono::seconds(20);

// Packs a module position the way SetMusicOrder and GetMusicOrder use it: row in the upper 16
// bits, order in the lower. Order 5, row 12 gives 12 * 65536 + 5 = 786437.
uint32_t Position(int order, int row)
{
    return static_cast<uint32_t>(row) << 16 | static_cast<uint32_t>(order);
}

struct MusicTest : ::testing::Test
{
    void SetUp() override
    {
        manager = std::make_unique<SDLSoundManager>(host);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // music pointer.
        ASSERT_TRUE(manager->Initialized()) << "no audio device; run with SDL_AUDIO_DRIVER=dummy";
        music = std::make_unique<SDLMusicInterface>(manager->GetMixer());
    }
    void TearDown() override
    {
        // The music interface borrows the manager's mixer.
        music.reset();
        manager.reset();
    }

    // The byte buffer dies on return, so tests that go on using the song rely on the interface no
    // longer reading it.
    bool LoadModule(int songId, const ModSong& song)
    {
        const std::string bytes = BuildMod(song);
        return music->LoadMusicFromMemory(songId, bytes.data(), bytes.size(), "mo3");
    }
    bool LoadWavSong(int songId)
    {
        const std::string bytes = BuildWavMs(200);
        return music->LoadMusicFromMemory(songId, bytes.data(), bytes.size(), "wav");
    }
    // An unknown id records a failure and yields a default state, so the test carries on instead
    // of reading an empty optional.
    SDLMusicInterface::SongState State(int songId)
    {
        std::optional<SDLMusicInterface::SongState> state = music->GetSongState(songId);
        EXPECT_TRUE(state.has_value());
        return state.value_or(SDLMusicInterface::SongState{});
    }

    // Declared before the manager built from it, and therefore destroyed after it.
    FakeSoundHost host;
    std::unique_ptr<SDLSoundManager> manager;
    std::unique_ptr<SDLMusicInterface> music;
};

TEST_F(MusicTest, Module_OrderAndRowRoundTrip)
{
    ASSERT_TRUE(LoadModule(1, SlowRowsSong(8)));
    EXPECT_TRUE(State(1).isModule);
    EXPECT_EQ(music->GetMusicOrder(1), 0);
    EXPECT_TRUE(music->SetMusicOrder(1, 786437));
    EXPECT_EQ(music->GetMusicOrder(1), 786437);
    EXPECT_EQ(Position(5, 12), 786437u);
    EXPECT_TRUE(music->SetChannelVolume(1, 2, 0.0));
    EXPECT_TRUE(music->SetChannelVolume(1, 2, 1.0));
}

TEST_F(MusicTest, PlayMusic_StartsAtTheGivenOrderAndRow)
{
    ASSERT_TRUE(LoadModule(1, SlowRowsSong(8)));
    struct Case
    {
        uint32_t start;
        int expected;
    };
    // Each start comes after the song was moved elsewhere; 0 goes back to the very beginning.
    const Case cases[] = {{0, 0}, {786437, 786437}, {Position(3, 1), static_cast<int>(Position(3, 1))}, {0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.start);
        // Moves away first: a PlayMusic that ignored its start would leave 40 * 65536 + 7 =
        // 2621447 and fail each case.
        music->SetMusicOrder(1, Position(7, 40));
        music->PlayMusic(1, c.start, false);
        EXPECT_TRUE(music->IsPlaying(1));
        // The mixer may already be pulling the module, so an exact match needs rows too long to
        // pass before this read.
        EXPECT_EQ(music->GetMusicOrder(1), c.expected);
        EXPECT_EQ(State(1).gain, 1.0f);
    }
    music->PauseMusic(1);
    // A paused song still counts as playing; StopMusic below is what ends it.
    EXPECT_TRUE(music->IsPlaying(1));
    music->PauseAllMusic();
    music->ResumeAllMusic();
    // PlayMusic's last argument was false, which gives -1, endless looping. The WAV test passes
    // true and gets 0.
    EXPECT_EQ(State(1).loops, -1);
    music->StopMusic(1);
    EXPECT_FALSE(music->IsPlaying(1));
    EXPECT_EQ(State(1).volume, 0.0);
}

// Each step is the state after one more Update. A step that lands exactly on its limit leaves the
// fade running; the next one, which would pass the limit, is cut back to it and ends the fade.
// Fading in by 0.25 thus reaches 1.0 on the fourth update and stops fading on the fifth.
TEST_F(MusicTest, Fades_StepOncePerUpdate)
{
    struct Step
    {
        double volume;
        bool fading;
        bool playing;
    };
    struct Case
    {
        const char* name;
        std::function<void(SDLMusicInterface&)> start;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"fade in from load", [](SDLMusicInterface& m) { m.FadeIn(1, 0, 0.25, false); },
         {{0.25, true, true}, {0.5, true, true}, {0.75, true, true}, {1.0, true, true}, {1.0, false, true}}},
        {"fade out and stop", [](SDLMusicInterface& m) {
             m.PlayMusic(1, 0, false);
             // Goes 1.0, 0.5, 0.0; the stop comes one update later, when the volume would drop
             // below 0.
             m.FadeOut(1, true, 0.5);
         },
         {{0.5, true, true}, {0.0, true, true}, {0.0, false, false}}},
        {"fade out without stop", [](SDLMusicInterface& m) {
             m.PlayMusic(1, 0, false);
             // The second update would give 0.4 - 0.6 = -0.2, so it is cut to 0 and ends the fade
             // at once. Without the stop flag the silent song keeps playing.
             m.FadeOut(1, false, 0.6);
         },
         {{0.4, true, true}, {0.0, false, true}}},
        {"fade out of a silent song", [](SDLMusicInterface& m) { m.FadeOut(1, true, 0.5); },
         {{0.0, false, false}}},
        {"fade in to a lower maximum", [](SDLMusicInterface& m) {
             m.SetSongMaxVolume(1, 0.5);
             // The song's maximum is the upper limit here: 0.3 + 0.3 = 0.6 is cut to 0.5 and the
             // fade ends.
             m.FadeIn(1, 0, 0.3, false);
         },
         {{0.3, true, true}, {0.5, false, true}}},
        {"fade out all", [](SDLMusicInterface& m) {
             m.PlayMusic(1, 0, false);
             m.FadeOutAll(true, 1.0);
         },
         {{0.0, true, true}, {0.0, false, false}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Loading under a used id keeps the old song, so without this a case would inherit the
        // previous one's volume, maximum and fade.
        music->UnloadAllMusic();
        ASSERT_TRUE(LoadModule(1, SlowRowsSong(2)));
        c.start(*music);
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            SCOPED_TRACE(i);
            music->Update();
            const SDLMusicInterface::SongState state = State(1);
            // Repeated steps gather rounding error, so the volume is compared within a few units
            // in the last place. The gain equals it, narrowed to float, because the overall volume
            // is untouched.
            EXPECT_DOUBLE_EQ(state.volume, c.steps[i].volume);
            EXPECT_EQ(state.fadeSpeed != 0.0, c.steps[i].fading);
            EXPECT_EQ(state.gain, static_cast<float>(c.steps[i].volume));
            EXPECT_EQ(music->IsPlaying(1), c.steps[i].playing);
        }
    }
}

// A song that was loaded but never played has volume 0, so there is nothing to fade. FadeOut still
// records the stop request, visible here before any Update.
TEST_F(MusicTest, FadeOutOfASilentSong_ChangesOnlyTheStopFlag)
{
    ASSERT_TRUE(LoadModule(1, SlowRowsSong(2)));
    music->FadeOut(1, true, 0.5);
    const SDLMusicInterface::SongState state = State(1);
    EXPECT_EQ(state.volume, 0.0);
    EXPECT_EQ(state.fadeSpeed, 0.0);
    EXPECT_TRUE(state.stopWhenFaded);
}

TEST_F(MusicTest, PlayingModule_IsPulledByTheMixerThroughItsStream)
{
    // Rows of 0.12 s: the position moves only while the mixer pulls the stream.
    ASSERT_TRUE(LoadModule(1, BusySong(30, 2)));
    music->PlayMusic(1, 0, false);
    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    // The position is 0 only at order 0, row 0; reaching row 1 already makes it 65536. The
    // deadline keeps a stalled stream from hanging the test.
    while (music->GetMusicOrder(1) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(music->GetMusicOrder(1), 0);
    EXPECT_TRUE(music->IsPlaying(1));
}

TEST_F(MusicTest, Volumes_SongMaximumAndOverall)
{
    ASSERT_TRUE(LoadModule(1, SlowRowsSong(2)));
    music->SetSongVolume(1, 0.8);
    music->SetSongMaxVolume(1, 0.3);
    EXPECT_EQ(State(1).volume, 0.3);
    music->SetSongVolume(1, 0.8);
    // The 0.8 asked for under a maximum of 0.3 is not lost: with the maximum at 0.9 the song
    // reports it.
    music->SetSongMaxVolume(1, 0.9);
    EXPECT_EQ(State(1).volume, 0.8);
    music->SetVolume(0.5);
    // The gain is the overall volume times the song's volume, 0.5 * 0.8, multiplied as doubles and
    // narrowed last. The comparison is exact, so the expected value follows the same order.
    EXPECT_EQ(State(1).gain, static_cast<float>(static_cast<double>(0.5f) * 0.8));
    // Unknown songs are ignored.
    music->SetSongVolume(9, 1.0);
    music->FadeIn(9, 0, 0.1, false);
    EXPECT_FALSE(music->IsPlaying(9));
}

TEST_F(MusicTest, AudioSong_AnswersNoToModuleOperations)
{
    ASSERT_TRUE(LoadWavSong(2));
    EXPECT_FALSE(State(2).isModule);
    EXPECT_FALSE(music->SetChannelVolume(2, 0, 1.0));
    EXPECT_FALSE(music->SetMusicOrder(2, 786437));
    // -1 tells a song without orders from a module at its start, which answers 0.
    EXPECT_EQ(music->GetMusicOrder(2), -1);
    music->PlayMusic(2, 0, true);
    EXPECT_TRUE(music->IsPlaying(2));
    EXPECT_EQ(State(2).loops, 0);
}

TEST_F(MusicTest, Load_ExistingIdKeepsTheOldSong)
{
    ASSERT_TRUE(LoadWavSong(1));
    // Returns true although the module is not taken in. Replacing a song needs UnloadMusic first,
    // as below.
    EXPECT_TRUE(LoadModule(1, SlowRowsSong(2)));
    EXPECT_FALSE(State(1).isModule);
    music->UnloadMusic(1);
    EXPECT_FALSE(music->GetSongState(1).has_value());
    EXPECT_TRUE(LoadModule(1, SlowRowsSong(2)));
    EXPECT_TRUE(State(1).isModule);
}

TEST_F(MusicTest, LoadMusic_ReadsThroughTheFileSystem)
{
    TempFolder folder;
    ScopedResourceFolder resources(folder.Path());
    ScopedPakInterface pak;
    ASSERT_TRUE(WritePak(folder.Join("main.pak"), {{"music/theme.mo3", BuildMod(SlowRowsSong(2))}}));
    ASSERT_TRUE(pak.Get().MountPakFile(folder.Join("main.pak")));
    ASSERT_TRUE(ByteBuilder().Str(BuildWavMs(100)).WriteToFile(folder.Join("intro.OGG")));

    // Differs in case from the archive entry, so both the lookup and the "mo3" check must ignore
    // case.
    EXPECT_TRUE(music->LoadMusic(1, "music/THEME.MO3"));
    EXPECT_TRUE(State(1).isModule);
    // Only "mo3" makes a module; the rest is decoded by the mixer whatever its name says.
    EXPECT_TRUE(music->LoadMusic(2, "intro.OGG"));
    EXPECT_FALSE(State(2).isModule);
    EXPECT_FALSE(music->LoadMusic(3, "music/missing.ogg"));
    EXPECT_FALSE(music->GetSongState(3).has_value());
}

TEST_F(MusicTest, GarbageModule_LogsOneLineAndLoadsNothing)
{
    LogCapture log;
    const std::string garbage(3000, '\x5A');
    EXPECT_FALSE(music->LoadMusicFromMemory(4, garbage.data(), garbage.size(), "MO3"));
    int failures = 0;
    for (const std::string& line : log.Texts())
    {
        // Searching backwards from position 0 can match only there, which makes this a prefix
        // test.
        if (line.rfind("Failed to load MOD music: ", 0) == 0)
            ++failures;
    }
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(music->GetSongState(4).has_value());
    EXPECT_FALSE(music->LoadMusicFromMemory(4, garbage.data(), 0, "mo3"));
    EXPECT_FALSE(music->LoadMusicFromMemory(4, nullptr, 10, "mo3"));
}

TEST(ModuleStream, CallbackFillsEveryRequestUntilAModuleThatDoesNotRepeatEnds)
{
    const std::string bytes = BuildMod(BusySong(8, 1));
    std::unique_ptr<SDLMusicInterface::ModuleStream> module =
        SDLMusicInterface::ModuleStream::Create(bytes.data(), bytes.size(), 44100);
    ASSERT_NE(module, nullptr);
    std::vector<float> out(6000 * 2);
    // 6000 stereo frames of 4-byte floats: 48000 bytes per request.
    const int wanted = static_cast<int>(out.size() * sizeof(float));
    // The test pulls the stream itself, so the callback has to produce the data during this call.
    ASSERT_EQ(SDL_GetAudioStreamData(module->stream, out.data(), wanted), wanted);
    bool heard = false;
    for (float sample : out)
        heard = heard || sample != 0.0f;
    EXPECT_TRUE(heard);

    // Without repeats the stream dries up at the end of the song.
    openmpt_module_set_repeat_count(module->module, 0);
    const double length = openmpt_module_get_duration_seconds(module->module);
    EXPECT_GT(length, 7.0);
    // Starts with the first request, which has already used up that part of the song.
    int total = wanted;
    int got = 0;
    while ((got = SDL_GetAudioStreamData(module->stream, out.data(), wanted)) == wanted)
        total += got;
    // A stereo float frame is 8 bytes, so this turns bytes into frames and then into seconds.
    EXPECT_NEAR(total / 8.0 / 44100.0, length, 0.1);
}

// Holds the parse of one module until the test lets it go.
class GatedMusicInterface : public SDLMusicInterface
{
public:
    using SDLMusicInterface::SDLMusicInterface;

    // Guards the two flags below. It is the gate's own lock, apart from the interface's music
    // mutex.
    std::mutex mutex;
    std::condition_variable changed;
    bool parsing = false;
    // Not set back to false, so once released, later parses pass straight through.
    bool release = false;

protected:
    std::unique_ptr<ModuleStream> ParseModule(const void* bytes, size_t count, int32_t sampleRate) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        parsing = true;
        changed.notify_all();
        // Waiting gives up the lock, which lets the test see the parsing flag and set this one.
        // The condition also covers a release that came first.
        changed.wait(lock, [&] { return release; });
        lock.unlock();
        return SDLMusicInterface::ParseModule(bytes, count, sampleRate);
    }
};

TEST_F(MusicTest, ModuleLoadingOnAnotherThread_NeverBlocksUpdate)
{
    GatedMusicInterface gated(manager->GetMixer());
    const std::string playing = BuildWavMs(200);
    ASSERT_TRUE(gated.LoadMusicFromMemory(1, playing.data(), playing.size(), "wav"));
    gated.FadeIn(1, 0, 0.5, false);

    const std::string module = BuildMod(SlowRowsSong(2));
    std::future<bool> loaded = std::async(std::launch::async, [&] {
        return gated.LoadMusicFromMemory(2, module.data(), module.size(), "mo3");
    });
    {
        std::unique_lock<std::mutex> lock(gated.mutex);
        // Without this wait the updates could run before the parse began, and the test would prove
        // nothing.
        ASSERT_TRUE(gated.changed.wait_for(lock, kGenerous, [&] { return gated.parsing; }));
    }

    // While the parse is held, the main thread's music work goes on; it would wait for ever if the
    // parse held the music mutex.
    std::future<double> mainWork = std::async(std::launch::async, [&] {
        gated.Update();
        gated.SetVolume(0.9);
        gated.Update();
        return gated.GetSongState(1)->volume;
    });
    // Only noted here and asserted after the release: a future from std::async waits in its
    // destructor, so returning with the gate shut would hang.
    const bool finished = mainWork.wait_for(kGenerous) == std::future_status::ready;
    {
        std::lock_guard<std::mutex> lock(gated.mutex);
        gated.release = true;
    }
    gated.changed.notify_all();
    ASSERT_TRUE(finished);
    // Two updates at 0.5 each reach 1.0. SetVolume(0.9) scales the gain, not the song's own
    // volume.
    EXPECT_EQ(mainWork.get(), 1.0);

    EXPECT_TRUE(loaded.get());
    EXPECT_TRUE(gated.GetSongState(2)->isModule);
}

TEST_F(MusicTest, ModuleLoadingOnAnotherThread_SongLoadedMeanwhileStays)
{
    GatedMusicInterface gated(manager->GetMixer());
    const std::string module = BuildMod(SlowRowsSong(2));
    std::future<bool> loaded = std::async(std::launch::async, [&] {
        return gated.LoadMusicFromMemory(2, module.data(), module.size(), "mo3");
    });
    {
        std::unique_lock<std::mutex> lock(gated.mutex);
        // The module load must be past its start before the WAV goes in, or this would only repeat
        // the plain case of an id already in use.
        ASSERT_TRUE(gated.changed.wait_for(lock, kGenerous, [&] { return gated.parsing; }));
    }
    const std::string wav = BuildWavMs(100);
    EXPECT_TRUE(gated.LoadMusicFromMemory(2, wav.data(), wav.size(), "wav"));
    {
        std::lock_guard<std::mutex> lock(gated.mutex);
        gated.release = true;
    }
    gated.changed.notify_all();
    // The late module finds its id taken and gives way, yet its load still reports success.
    EXPECT_TRUE(loaded.get());
    EXPECT_FALSE(gated.GetSongState(2)->isModule);
}

} // namespace
