/*
 * Drives a whole application through Init, sound calls, frame updates and Shutdown, once with a
 * working audio device and once with a driver name SDL cannot open. The fixture writes a sound and
 * a module into a temporary resource folder and gives its path to the application before Init
 * runs. The tests then call the application's volume and sample methods and read the effect back
 * from its sound manager and music interface. Both tests need a window with an OpenGL context, so
 * that is asserted before any sound is checked.
 */
#include <gtest/gtest.h>

#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_init.h>

#include <memory>
#include <string>

#include "framework/app/tavo_app.h"
#include "framework/audio/sdl_music_interface.h"
#include "tests/support/byte_builder.h"
#include "tests/support/scoped_state.h"
#include "tests/support/gl_driver_pin.h"
#include "tests/support/log_capture.h"
#include "tests/support/mod_writer.h"
#include "tests/support/pak_writer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wav_writer.h"

using namespace TestSupport;

namespace
{

// An application started on a real window, with a resource folder holding one sound and one
// module; SDL is shut down again after each test.
struct AppSoundFixture : ::testing::Test
{
    void SetUp() override
    {
        PinMesaDrivers();
        ASSERT_TRUE(ByteBuilder().Str(BuildWavMs(100)).WriteToFile(resources.Join("beep.wav")));
        ASSERT_TRUE(ByteBuilder().Str(BuildMod(SlowRowsSong(2))).WriteToFile(resources.Join("theme.mo3")));
        app.resourceFolderArg = resources.Path();
        app.saveFolderArg = saves.Path();
    }
    void TearDown() override
    {
        // As in the program: the application, and with it the mixer, goes before SDL.
        owned.reset();
        // Returns the hint to its environment value, so the driver name forced by one test does
        // not reach a later test in the same process.
        SDL_ResetHint(SDL_HINT_AUDIO_DRIVER);
        SDL_Quit();
    }

    // Members are built in this order and destroyed in reverse, so the scoped guards and folders
    // are in place before the application exists and outlast it. dataHome takes the path of
    // dataFolder and has to follow it.
    ScopedAppFolders folders;
    ScopedRandomState random;
    ScopedGLGlobals glGlobals;
    ScopedPakInterface pak;
    TempFolder dataFolder;
    ScopedDataHome dataHome{dataFolder.Path()};
    TempFolder resources;
    TempFolder saves;
    std::unique_ptr<Tavo::TavoApp> owned = std::make_unique<Tavo::TavoApp>();
    // Refers into owned and dangles once TearDown has reset it.
    Tavo::TavoApp& app = *owned;
};

TEST_F(AppSoundFixture, Init_MakesSoundAndMusicThatTheVolumesUpdatesAndShutdownReach)
{
    app.sfxVolume = 0.6;
    app.musicVolume = 0.4;
    app.Init();
    ASSERT_NE(app.glInterface, nullptr) << "no window or OpenGL context under this display";
    ASSERT_NE(app.soundManager, nullptr);
    ASSERT_TRUE(app.soundManager->Initialized()) << "no audio device; run with SDL_AUDIO_DRIVER=dummy";
    auto* music = dynamic_cast<Tavo::SDLMusicInterface*>(app.musicInterface.get());
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(app.soundManager->GetVolume(), 0.6);

    // Samples play once and release themselves.
    ASSERT_TRUE(app.soundManager->LoadSound(3, "beep"));
    app.PlaySample(3);
    app.PlaySamplePan(3, 40);
    EXPECT_EQ(app.soundManager->GetChannelsInUse(), 2);
    app.SetMasterVolume(0.5);
    EXPECT_EQ(app.sfxVolume, 0.5);
    EXPECT_EQ(app.GetMasterVolume(), 0.5);

    // The music volume reaches the songs; while muted the managers get 0 and the values stay.
    ASSERT_TRUE(music->LoadMusic(1, "theme.mo3"));
    music->PlayMusic(1, 0, false);
    EXPECT_EQ(music->GetSongState(1)->gain, 0.4f);
    // Written straight to the field, so this line sends nothing; the two setters after it see a
    // count above zero and send 0.
    app.muteCount = 1;
    app.SetMusicVolume(0.3);
    app.SetSfxVolume(0.7);
    EXPECT_EQ(music->GetSongState(1)->gain, 0.0f);
    EXPECT_EQ(app.soundManager->GetVolume(), 0.0);
    EXPECT_EQ(app.musicVolume, 0.3);
    EXPECT_EQ(app.sfxVolume, 0.7);
    app.muteCount = 0;
    app.SetMusicVolume(0.3);
    EXPECT_EQ(music->GetSongState(1)->gain, 0.3f);

    // Each update steps the fades.
    music->SetSongVolume(1, 0.0);
    music->FadeIn(1, 0, 0.25, false);
    // Two updates at 0.25 each take the song from 0.0 to the 0.5 checked below.
    app.UpdateFrames();
    app.UpdateFrames();
    EXPECT_EQ(music->GetSongState(1)->volume, 0.5);

    // Recording or playing input back makes sounds follow the update count.
    EXPECT_FALSE(app.SoundFollowsUpdates());
    app.demoRecording = true;
    EXPECT_TRUE(app.SoundFollowsUpdates());
    app.demoRecording = false;
    app.demoPlaying = true;
    EXPECT_TRUE(app.SoundFollowsUpdates());
    app.demoPlaying = false;
    EXPECT_EQ(app.GetSoundUpdateCount(), app.updateCount);

    app.Shutdown();
    // Reads through the raw pointer, so the music interface has to survive Shutdown and go only
    // with the application.
    EXPECT_FALSE(music->IsPlaying(1));
}

TEST_F(AppSoundFixture, WithoutAudioDevice_RunsSilently)
{
    // Override priority wins over SDL_AUDIO_DRIVER in the environment, so opening fails even where
    // the dummy driver is selected. It must be set before Init opens the device.
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    LogCapture log;
    app.Init();
    ASSERT_NE(app.glInterface, nullptr) << "no window or OpenGL context under this display";
    EXPECT_TRUE(log.Contains("Failed to open SDL audio device: "));
    ASSERT_NE(app.soundManager, nullptr);
    EXPECT_FALSE(app.soundManager->Initialized());
    ASSERT_NE(app.musicInterface, nullptr);

    EXPECT_TRUE(app.soundManager->LoadSound(3, "beep"));
    app.PlaySample(3);
    app.PlaySamplePan(3, -20);
    EXPECT_EQ(app.soundManager->GetChannelsInUse(), 0);
    EXPECT_FALSE(app.musicInterface->LoadMusic(1, "theme.mo3"));
    app.SetMasterVolume(0.5);
    // Without a device the volume reads back as 0.0, not the 0.5 just set.
    EXPECT_EQ(app.GetMasterVolume(), 0.0);
    app.UpdateFrames();
    app.Shutdown();
}

} // namespace
