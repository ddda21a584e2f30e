/*
 * Checks how the mute counts and the stored volumes decide what the application sends to its music
 * and sound effects. The fixture installs a recording music interface and a real sound manager,
 * keeps pointers to both, and starts from 0.6 for music and 0.4 for effects. Each test changes the
 * mute state or a volume, then compares what the outputs received with what the application still
 * stores.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/app/tavo_app_base.h"
#include "framework/audio/sdl_music_interface.h"
#include "framework/audio/sdl_sound_manager.h"

namespace
{

// Keeps the last volume the application sent to its music; the sound effects' volume is read back
// from the real sound manager, which keeps it with or without an audio device.
class MusicVolumeRecorder final : public Tavo::SDLMusicInterface
{
public:
    MusicVolumeRecorder() : SDLMusicInterface(nullptr) {}
    void SetVolume(double volume) override
    {
        music = volume;
        SDLMusicInterface::SetVolume(volume);
    }

    // Starts outside the values the tests expect, so a volume that was never sent cannot pass for
    // a muted 0.
    double music = -1.0;
};

// What the application last sent to both outputs.
struct SentVolumes
{
    const MusicVolumeRecorder* musicOutput = nullptr;
    const Tavo::SDLSoundManager* sfxOutput = nullptr;
    double Music() const { return musicOutput->music; }
    double Sfx() const { return sfxOutput->GetVolume(); }
};

class CursorCountingApp : public Tavo::TavoAppBase
{
public:
    void EnforceCursor() override { ++enforced; }
    int enforced = 0;
};

struct Volumes : ::testing::Test
{
    void SetUp() override
    {
        auto music = std::make_unique<MusicVolumeRecorder>();
        // Taken before the move, which leaves the local pointer null.
        sent.musicOutput = music.get();
        app.musicInterface = std::move(music);
        app.soundManager = std::make_unique<Tavo::SDLSoundManager>(app);
        sent.sfxOutput = app.soundManager.get();
        app.SetMusicVolume(0.6);
        app.SetSfxVolume(0.4);
    }

    CursorCountingApp app;
    SentVolumes sent;
};

TEST_F(Volumes, Mute_NestsAndKeepsTheStoredVolumes)
{
    struct Step
    {
        const char* name;
        void (*call)(Tavo::TavoAppBase&);
        double sentMusic;
        double sentSfx;
        bool muted;
    };
    const Step steps[] = {
        {"mute", [](Tavo::TavoAppBase& a) { a.Mute(false); }, 0.0, 0.0, true},
        {"mute again", [](Tavo::TavoAppBase& a) { a.Mute(false); }, 0.0, 0.0, true},
        {"one unmute", [](Tavo::TavoAppBase& a) { a.Unmute(false); }, 0.0, 0.0, true},
        {"second unmute", [](Tavo::TavoAppBase& a) { a.Unmute(false); }, 0.6, 0.4, false},
        {"unmute at zero", [](Tavo::TavoAppBase& a) { a.Unmute(false); }, 0.6, 0.4, false},
    };
    // All steps run on one application, so their order matters: the mute count goes 1, 2, 1, 0 and
    // then stays at 0.
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.call(app);
        EXPECT_DOUBLE_EQ(sent.Music(), step.sentMusic);
        EXPECT_DOUBLE_EQ(sent.Sfx(), step.sentSfx);
        EXPECT_EQ(app.IsMuted(), step.muted);
        EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.6);
        EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 0.4);
    }
    EXPECT_EQ(app.muteCount, 0);
}

TEST_F(Volumes, SetVolumeWhileMuted_IsStoredAndSentOnUnmute)
{
    app.Mute(false);
    app.SetMusicVolume(0.9);
    EXPECT_DOUBLE_EQ(sent.Music(), 0.0);
    app.Unmute(false);
    EXPECT_DOUBLE_EQ(sent.Music(), 0.9);
}

TEST_F(Volumes, AutomaticUnmute_NeverTakesTheAutomaticCountBelowZero)
{
    app.Mute(false);
    // An automatic unmute also takes back an ordinary mute, while the automatic count, already 0,
    // stays there.
    app.Unmute(true);
    EXPECT_EQ(app.muteCount, 0);
    EXPECT_EQ(app.autoMuteCount, 0);

    app.Mute(true);
    app.Mute(false);
    // muteCount covers both kinds of mute; autoMuteCount covers only the automatic one.
    EXPECT_EQ(app.muteCount, 2);
    EXPECT_EQ(app.autoMuteCount, 1);
    app.Unmute(true);
    app.Unmute(true);
    EXPECT_EQ(app.muteCount, 0);
    EXPECT_EQ(app.autoMuteCount, 0);
}

TEST_F(Volumes, MuteMusicAndResetCursor_ZeroesTheStoredMusicVolume)
{
    app.MuteMusicAndResetCursor();
    // Unlike Mute, this overwrites the stored volume, so a later unmute has no 0.6 to bring back.
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.0);
    EXPECT_DOUBLE_EQ(sent.Music(), 0.0);
    EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 0.4);
    EXPECT_TRUE(app.forceDefaultCursor);
    EXPECT_EQ(app.enforced, 1);
}

} // namespace
