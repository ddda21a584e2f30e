#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/app/tavo_app_base.h"

namespace
{

// Keeps the last volumes the application sent.
class VolumeRecorder final : public Tavo::AudioOutput
{
public:
    void Open() override {}
    void SetSfxVolume(double volume) override { sfx = volume; }
    void SetMusicVolume(double volume) override { music = volume; }
    void StopAllMusic() override {}
    void Update() override {}

    double sfx = -1.0;
    double music = -1.0;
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
        auto owned = std::make_unique<VolumeRecorder>();
        outputs = owned.get();
        app.audio = std::move(owned);
        app.SetMusicVolume(0.6);
        app.SetSfxVolume(0.4);
    }

    CursorCountingApp app;
    VolumeRecorder* outputs = nullptr;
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
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.call(app);
        EXPECT_DOUBLE_EQ(outputs->music, step.sentMusic);
        EXPECT_DOUBLE_EQ(outputs->sfx, step.sentSfx);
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
    EXPECT_DOUBLE_EQ(outputs->music, 0.0);
    app.Unmute(false);
    EXPECT_DOUBLE_EQ(outputs->music, 0.9);
}

TEST_F(Volumes, AutomaticUnmute_NeverTakesTheAutomaticCountBelowZero)
{
    app.Mute(false);
    app.Unmute(true);
    EXPECT_EQ(app.muteCount, 0);
    EXPECT_EQ(app.autoMuteCount, 0);

    app.Mute(true);
    app.Mute(false);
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
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.0);
    EXPECT_DOUBLE_EQ(outputs->music, 0.0);
    EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 0.4);
    EXPECT_TRUE(app.forceDefaultCursor);
    EXPECT_EQ(app.enforced, 1);
}

} // namespace
