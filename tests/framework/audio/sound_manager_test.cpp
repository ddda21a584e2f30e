#include "framework/audio/sdl_sound_manager.h"

#include <gtest/gtest.h>

#include <SDL3/SDL_hints.h>
#include <SDL3_mixer/SDL_mixer.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/audio/sdl_music_interface.h"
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

// Sun/NeXT audio: big-endian header, 16-bit linear samples.
std::string BuildAu(int frames)
{
    ByteBuilder au;
    au.U32Be(0x2E736E64).U32Be(24).U32Be(static_cast<uint32_t>(frames * 2)).U32Be(3).U32Be(44100).U32Be(1);
    for (int i = 0; i < frames; ++i)
        au.U16Be(i % 100 < 50 ? 0x2000 : 0xE000);
    return au.AsString();
}

// Sound files in a resource folder of their own, read through a fresh file system, and a manager
// on the dummy audio device.
struct SoundManagerTest : ::testing::Test
{
    void SetUp() override
    {
        manager = std::make_unique<SDLSoundManager>(host);
        ASSERT_TRUE(manager->Initialized()) << "no audio device; run with SDL_AUDIO_DRIVER=dummy";
    }

    void WriteFile(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(folder.Join(name)).parent_path());
        ASSERT_TRUE(ByteBuilder().Str(bytes).WriteToFile(folder.Join(name)));
    }

    // Loads a WAV of the given length under id and returns the id.
    int LoadWav(int id, int milliseconds)
    {
        const std::string name = "sounds/s" + std::to_string(id) + "_" + std::to_string(milliseconds);
        WriteFile(name + ".wav", BuildWavMs(milliseconds));
        EXPECT_TRUE(manager->LoadSound(id, name));
        return id;
    }

    SDLSoundInstance* Instance(int id)
    {
        return static_cast<SDLSoundInstance*>(manager->GetSoundInstance(id));
    }

    TempFolder folder;
    ScopedResourceFolder resources{folder.Path()};
    ScopedPakInterface pak;
    FakeSoundHost host;
    std::unique_ptr<SDLSoundManager> manager;
};

TEST_F(SoundManagerTest, LoadSoundByName_FindsTheFileUnderItsStemAndLoadsOnce)
{
    WriteFile("sounds/beep.wav", BuildWavMs(100));

    EXPECT_EQ(manager->LoadSoundByName("sounds/beep"), 255);
    EXPECT_EQ(manager->GetName(255), "sounds/beep");
    EXPECT_EQ(manager->GetDuration(255), 100);
    EXPECT_EQ(manager->LoadSoundByName("sounds/beep"), 255);
    EXPECT_EQ(manager->GetNumSounds(), 1);
    // Ids fill from the top; the resource manager's free id is the lowest.
    EXPECT_EQ(manager->GetFreeSoundId(), 0);

    // With its extension the name gets a second one and is not found; the failed name is kept and
    // answers the next search without a new attempt.
    EXPECT_EQ(manager->LoadSoundByName("sounds/beep.wav"), -1);
    EXPECT_EQ(manager->GetName(254), "sounds/beep.wav");
    EXPECT_EQ(manager->LoadSoundByName("sounds/beep.wav"), 254);
    EXPECT_EQ(manager->GetNumSounds(), 1);
}

TEST_F(SoundManagerTest, LoadSound_TriesTheExtensionsInOrderAndSkipsEmptyOrRejectedFiles)
{
    // An empty ".wav" and a ".mp3" the mixer rejects are passed over for the ".au".
    WriteFile("sounds/door.wav", "");
    WriteFile("sounds/door.mp3", "not audio at all, not even close to a frame header");
    WriteFile("sounds/door.au", BuildAu(4410));
    EXPECT_TRUE(manager->LoadSound(7, "sounds/door"));
    EXPECT_EQ(manager->GetDuration(7), 100);

    EXPECT_FALSE(manager->LoadSound(8, "sounds/missing"));
    EXPECT_EQ(manager->GetName(8), "sounds/missing");
    EXPECT_EQ(manager->GetNumSounds(), 1);
}

TEST_F(SoundManagerTest, LoadSound_ReadsFromTheArchive)
{
    ASSERT_TRUE(WritePak(folder.Join("main.pak"), {{"sounds/chime.wav", BuildWavMs(50)}}));
    ASSERT_TRUE(pak.Get().MountPakFile(folder.Join("main.pak")));
    EXPECT_TRUE(manager->LoadSound(3, "SOUNDS\\Chime"));
    EXPECT_EQ(manager->GetDuration(3), 50);
}

TEST_F(SoundManagerTest, PerIdOperations_RefuseIdsOutsideTheTable)
{
    const int id = LoadWav(0, 50);
    for (int bad : {-1, -256, 256, 300})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(manager->LoadSound(bad, "sounds/s0_50"));
        EXPECT_FALSE(manager->SetBaseVolume(bad, 0.5));
        EXPECT_FALSE(manager->SetBasePan(bad, 10));
        EXPECT_EQ(manager->GetSoundInstance(bad), nullptr);
        manager->ReleaseSound(bad);
    }
    EXPECT_EQ(manager->GetNumSounds(), 1);
    EXPECT_NE(manager->GetSoundInstance(id), nullptr);
}

TEST_F(SoundManagerTest, GetSoundInstance_ThirtyThirdLoopingInstanceGetsNothing)
{
    const int id = LoadWav(4, 50);
    for (int i = 0; i < SDLSoundManager::kMaxChannels; ++i)
    {
        SoundInstance* instance = manager->GetSoundInstance(id);
        ASSERT_NE(instance, nullptr) << i;
        EXPECT_TRUE(instance->Play(true, false));
        EXPECT_EQ(MIX_GetTrackLoops(static_cast<SDLSoundInstance*>(instance)->GetTrack()), -1);
    }
    EXPECT_EQ(manager->GetSoundInstance(id), nullptr);
    EXPECT_EQ(manager->GetChannelsInUse(), 32);
}

TEST_F(SoundManagerTest, GetSoundInstance_WithoutAudioGivesNothingButFreesTheFirstReusableChannel)
{
    const int id = LoadWav(1, 50);
    SoundInstance* first = manager->GetSoundInstance(id);
    SoundInstance* second = manager->GetSoundInstance(id);
    ASSERT_NE(second, nullptr);
    first->Release();
    EXPECT_EQ(manager->GetSoundInstance(2), nullptr);
    EXPECT_EQ(manager->GetChannelsInUse(), 1);
}

TEST_F(SoundManagerTest, AdjustPitch_GivesExactRatiosLimitedToWhatTheMixerAccepts)
{
    const int id = LoadWav(0, 50);
    struct Case
    {
        double semitones;
        float ratio;
    };
    const Case cases[] = {{0, 1.0f}, {12, 2.0f}, {-12, 0.5f}, {24, 4.0f}, {-1000, 0.01f}, {1000, 100.0f}};
    SDLSoundInstance* instance = Instance(id);
    ASSERT_NE(instance, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.semitones);
        instance->AdjustPitch(c.semitones);
        EXPECT_EQ(instance->GetPitch(), c.ratio);
        EXPECT_EQ(MIX_GetTrackFrequencyRatio(instance->GetTrack()), c.ratio);
    }
}

TEST_F(SoundManagerTest, RecordedMode_OneSecondAtPitchTwoEndsAfterFiftyOneUpdates)
{
    host.followsUpdates = true;
    host.updateCount = 100;
    const int id = LoadWav(0, 1000);
    SoundInstance* instance = manager->GetSoundInstance(id);
    ASSERT_NE(instance, nullptr);
    instance->AdjustPitch(12);
    EXPECT_TRUE(instance->Play(false, false));

    host.updateCount = 150;
    EXPECT_TRUE(instance->IsPlaying());
    host.updateCount = 151;
    EXPECT_FALSE(instance->IsPlaying());

    // A looping sound plays on whatever the count; the lowest pitch does not overflow the count.
    instance->AdjustPitch(-1000);
    EXPECT_TRUE(instance->Play(true, false));
    host.updateCount = 1000000;
    EXPECT_TRUE(instance->IsPlaying());
    instance->Play(false, false);
    host.updateCount = 1000000 + 10000;
    EXPECT_TRUE(instance->IsPlaying());
    host.updateCount = 1000000 + 10001;
    EXPECT_FALSE(instance->IsPlaying());
}

TEST_F(SoundManagerTest, Reaping_SweepsReleasedInstancesOnlyAfterASecond)
{
    host.followsUpdates = true;
    host.clock.now = 5000;
    const int id = LoadWav(0, 30);
    SoundInstance* held = manager->GetSoundInstance(id);
    ASSERT_NE(held, nullptr);
    held->Play(true, false);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(manager->GetSoundInstance(id)->Play(false, true));
    host.updateCount = 10;
    EXPECT_EQ(manager->GetChannelsInUse(), 4);

    // Within the second only the first reusable channel is freed, by the request itself.
    host.clock.Advance(1000);
    EXPECT_EQ(manager->GetSoundInstance(2), nullptr);
    EXPECT_EQ(manager->GetChannelsInUse(), 3);

    host.clock.Advance(1);
    EXPECT_EQ(manager->GetSoundInstance(2), nullptr);
    EXPECT_EQ(manager->GetChannelsInUse(), 1);
    EXPECT_TRUE(held->IsPlaying());
}

TEST_F(SoundManagerTest, StopAllSounds_EndsPlaybackAtOnceAndKeepsAutoRelease)
{
    const int id = LoadWav(0, 5000);
    SoundInstance* stoppedByAll = manager->GetSoundInstance(id);
    SoundInstance* stoppedAlone = manager->GetSoundInstance(id);
    ASSERT_TRUE(stoppedByAll->Play(false, true));
    ASSERT_TRUE(stoppedAlone->Play(false, true));
    EXPECT_TRUE(stoppedByAll->IsPlaying());
    EXPECT_EQ(MIX_GetTrackLoops(static_cast<SDLSoundInstance*>(stoppedByAll)->GetTrack()), 0);

    stoppedAlone->Stop();
    manager->StopAllSounds();
    EXPECT_FALSE(stoppedByAll->IsPlaying());
    EXPECT_FALSE(stoppedAlone->IsPlaying());
    EXPECT_TRUE(stoppedByAll->IsReleased());
    EXPECT_FALSE(stoppedAlone->IsReleased());

    // The released one's channel is reused; the other stays until its owner releases it.
    EXPECT_NE(manager->GetSoundInstance(id), nullptr);
    EXPECT_EQ(manager->GetChannelsInUse(), 2);
}

TEST_F(SoundManagerTest, Gain_IsBaseVolumeTimesVolumeTimesManagerVolume)
{
    const int id = LoadWav(0, 50);
    manager->SetVolume(0.8);
    ASSERT_TRUE(manager->SetBaseVolume(id, 0.5));
    ASSERT_TRUE(manager->SetBasePan(id, -30));
    SDLSoundInstance* instance = Instance(id);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetBasePan(), -30);
    EXPECT_EQ(MIX_GetTrackGain(instance->GetTrack()), static_cast<float>(0.5 * 0.8));
    instance->SetVolume(0.25);
    EXPECT_EQ(MIX_GetTrackGain(instance->GetTrack()), static_cast<float>(0.5 * 0.25 * 0.8));
    EXPECT_EQ(instance->GetVolume(), 0.25);

    // The manager's volume reaches live instances at once; pans are kept, never mixed.
    manager->SetVolume(0.4);
    EXPECT_EQ(MIX_GetTrackGain(instance->GetTrack()), static_cast<float>(0.5 * 0.25 * 0.4));
    instance->SetPan(50);
    EXPECT_EQ(instance->GetPan(), 50);
}

TEST_F(SoundManagerTest, MasterVolume_IsTheMixerGain)
{
    manager->SetMasterVolume(0.5);
    EXPECT_EQ(manager->GetMasterVolume(), 0.5);
    EXPECT_EQ(MIX_GetMixerGain(manager->GetMixer()), 0.5f);
}

TEST_F(SoundManagerTest, ReleaseAndReload_LiveInstanceRefusesTheOldAudio)
{
    const int id = LoadWav(5, 2000);
    ASSERT_TRUE(manager->SetBaseVolume(id, 0.3));
    SoundInstance* old = manager->GetSoundInstance(id);
    ASSERT_TRUE(old->Play(true, false));

    manager->ReleaseSound(id);
    EXPECT_FALSE(old->IsPlaying());
    EXPECT_FALSE(old->Play(false, false));
    EXPECT_EQ(manager->GetName(id), "");

    // Reloaded under the same id: the old instance still refuses, a new one plays at base volume 1.
    WriteFile("sounds/other.wav", BuildWavMs(300));
    ASSERT_TRUE(manager->LoadSound(id, "sounds/other"));
    EXPECT_FALSE(old->Play(false, false));
    EXPECT_FALSE(old->IsPlaying());
    SDLSoundInstance* fresh = Instance(id);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->Play(false, false));
    EXPECT_EQ(MIX_GetTrackGain(fresh->GetTrack()), 1.0f);
    old->Release();

    // Released and reloaded on another thread while the instance lives: the audio taken out there
    // is destroyed by the main thread, and the instance refuses it.
    std::thread loader([&] {
        manager->ReleaseSound(id);
        manager->LoadSound(id, "sounds/other");
    });
    loader.join();
    EXPECT_FALSE(fresh->Play(false, false));
    EXPECT_FALSE(fresh->IsPlaying());
    SoundInstance* again = manager->GetSoundInstance(id);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Play(false, false));

    manager->ReleaseSounds();
    EXPECT_EQ(manager->GetNumSounds(), 0);
    EXPECT_FALSE(again->IsPlaying());
    manager->ReleaseChannels();
    EXPECT_EQ(manager->GetChannelsInUse(), 0);
}

// The driver SDL is told to use does not exist: the program runs on, silently.
TEST(SoundWithoutDevice, EverythingIsSilentAndNamesAreKept)
{
    TempFolder folder;
    ScopedResourceFolder resources(folder.Path());
    ScopedPakInterface pak;
    ASSERT_TRUE(ByteBuilder().Str(BuildWavMs(50)).WriteToFile(folder.Join("beep.wav")));
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    LogCapture log;
    {
        FakeSoundHost host;
        SDLSoundManager manager(host);
        EXPECT_FALSE(manager.Initialized());
        EXPECT_TRUE(log.Contains("Failed to open SDL audio device: "));

        EXPECT_TRUE(manager.LoadSound(3, "beep"));
        EXPECT_EQ(manager.GetName(3), "beep");
        EXPECT_EQ(manager.LoadSoundByName("beep"), 3);
        EXPECT_EQ(manager.LoadSoundByName("boop"), 255);
        EXPECT_EQ(manager.GetNumSounds(), 0);
        EXPECT_EQ(manager.GetSoundInstance(3), nullptr);
        EXPECT_EQ(manager.GetMasterVolume(), 0.0);
        manager.SetMasterVolume(0.5);
        manager.SetVolume(0.5);
        manager.StopAllSounds();

        SDLMusicInterface music(manager.GetMixer());
        const std::string mod = BuildMod(SlowRowsSong(2));
        EXPECT_FALSE(music.LoadMusicFromMemory(1, mod.data(), mod.size(), "mo3"));
        EXPECT_FALSE(music.LoadMusic(2, "beep.wav"));
        music.PlayMusic(1, 0, false);
        music.Update();
        EXPECT_FALSE(music.IsPlaying(1));
        EXPECT_EQ(music.GetMusicOrder(1), -1);
    }
    SDL_ResetHint(SDL_HINT_AUDIO_DRIVER);
}

} // namespace

// An instance takes the id's generation, then its audio. Were the generation a release raises ever
// to show beside the audio the release takes out, an instance made at that moment would pass the
// staleness check and play freed audio. The main thread watches the pair while the loading thread
// releases and reloads the sound.
TEST_F(SoundManagerTest, Release_NeverShowsTheNewGenerationBesideTheAudioItTakesOut)
{
    const int id = LoadWav(0, 20);
    // No generation yet: the sound holds its audio until the first release.
    std::atomic<uint32_t> releasedGeneration{UINT32_MAX};
    std::atomic<bool> done{false};
    std::atomic<bool> reloaded{true};
    std::thread loader([&] {
        for (int round = 0; round < 2000 && reloaded; ++round)
        {
            releasedGeneration = manager->GetGeneration(id) + 1;
            manager->ReleaseSound(id);
            reloaded = manager->LoadSound(id, "sounds/s0_20");
        }
        done = true;
    });
    int seen = 0;
    while (!done.load())
    {
        // Read again after the audio: a reload raises it before it puts new audio in.
        const uint32_t before = manager->GetGeneration(id);
        const bool holdsAudio = manager->GetFreeSoundId() != id;
        const uint32_t after = manager->GetGeneration(id);
        if (holdsAudio && before == after && before == releasedGeneration.load())
            ++seen;
    }
    loader.join();
    EXPECT_TRUE(reloaded.load());
    EXPECT_EQ(seen, 0);
}
