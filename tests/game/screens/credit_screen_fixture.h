#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/services/music_player.h"
#include "game/screens/credit_screen.h"
#include "game/screens/credit_screen_host.h"
#include "tests/game/screens/no_board_music_host.h"
#include "tests/support/board_fixture.h"
#include "tests/support/missing_reanims.h"
#include "tests/support/recording_music.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_reanim_xml.h"

namespace TestSupport
{

// The application as far as the credit screen reaches it: a clock the test moves, the music
// recorded, the effects asked for counted, and where the screen leads recorded as "kill", "menu"
// and "credits".
class RecordingCreditHost final : public CreditScreenHost
{
public:
    uint32_t GetTicks() override { return ticks; }
    bool IsDemoActive() const override { return demo; }
    void ResetFrameTiming() override { ++frameTimingResets; }
    MusicPlayer* GetMusicPlayer() override { return music; }
    double GetMusicVolume() const override { return volume; }
    void SetMusicVolume(double value) override { volume = value; }
    void PlaySample(int32_t soundId) override { samples.push_back(soundId); }
    void PlaySoundEffect(int32_t kind) override { sounds.push_back(kind); }
    void ReleaseSoundEffect(int32_t kind) override { released.push_back(kind); }
    void LoadResourceGroup(const std::string& name) override { groups.push_back(name); }
    void FreeAllEffects() override
    {
        ++effectFrees;
        if (g_effectSystem != nullptr)
            g_effectSystem->FreeAll();
    }
    ParticleSystem* AddParticleSystem(float, float, int32_t, int32_t particleType) override
    {
        particles.push_back(particleType);
        return nullptr;
    }
    PoolEffect* GetPoolEffect() override { return nullptr; }
    void SetCursorSlot(int32_t slot) override { cursor = slot; }
    int32_t DoModalMessage(int32_t dialogId, const std::string& header, const std::string&, const std::string&,
                           const std::string&, int32_t) override
    {
        dialogs.push_back(std::to_string(dialogId) + " " + header);
        if (duringDialog)
            duringDialog();
        return dialogResult;
    }
    bool IsCurrentCreditScreen(const CreditScreen*) const override { return current; }
    void KillCreditScreen() override { calls.push_back("kill"); }
    void ReturnToMainMenu() override { calls.push_back("menu"); }
    void ShowCreditScreen() override
    {
        calls.push_back("credits");
        if (onShowCredits)
            onShowCredits();
    }

    uint32_t ticks = 5000;
    bool demo = false;
    MusicPlayer* music = nullptr;
    double volume = 0.85;
    bool current = true;
    int32_t dialogResult = 1000;
    // Runs while the pause dialog waits.
    std::function<void()> duringDialog;
    std::function<void()> onShowCredits;

    int32_t frameTimingResets = 0;
    int32_t effectFrees = 0;
    int32_t cursor = -1;
    std::vector<int32_t> samples;
    std::vector<int32_t> sounds;
    std::vector<int32_t> released;
    std::vector<int32_t> particles;
    std::vector<std::string> groups;
    std::vector<std::string> dialogs;
    std::vector<std::string> calls;
};

// Credit screens on a recording host, with the three parts written as test animations of 7 frames
// per second (part 0 of kPart0Frames keyframes unless a test writes its own) and every other
// animation empty.
class CreditScreenFixture : public BoardFixture
{
protected:
    static constexpr int kPart0Frames = 400;
    static constexpr int kPart1Frames = 384;
    static constexpr int kPart2Frames = 330;

    void SetUp() override
    {
        BoardFixture::SetUp();
        InitReanimDefinitions();
        musicInterface.AddSong(MUSIC_SONG_CREDITS, "ogg");
        host.music = &music;
    }

    void TearDown() override
    {
        screen.reset();
        app.mEffectSystem->FreeAll();
        BoardFixture::TearDown();
        FreeReanimDefinitions();
    }

    // Writes a part's animation (type 122 + part) unless the test wrote one.
    void WritePart(int part, double fps, int frames, std::vector<ReanimXmlTest::TestTrack> tracks = {})
    {
        if (tracks.empty())
            tracks.push_back({"Background", 0, frames - 1});
        EXPECT_TRUE(resourceDir.Write(gReanimFileTable[122 + part].mFileName,
                                      ReanimXmlTest::TestReanimXml(fps, frames, tracks)));
    }

    // After a test rewrote a part: the definitions are read again, once no animation uses them.
    void ReloadDefinitions()
    {
        screen.reset();
        app.mEffectSystem->FreeAll();
        FreeReanimDefinitions();
        InitReanimDefinitions();
    }

    void WriteParts()
    {
        const int frames[] = {kPart0Frames, kPart1Frames, kPart2Frames};
        for (int part = 0; part < 3; ++part)
        {
            if (!std::filesystem::exists(resourceDir.Join(gReanimFileTable[122 + part].mFileName)))
                WritePart(part, 7, frames[part]);
        }
        WriteMissingReanims(resourceDir);
    }

    // A screen drawn once and updated once: loaded, part 0 at its start, the song and the clock
    // started now.
    CreditScreen& StartedScreen()
    {
        WriteParts();
        screen = std::make_unique<CreditScreen>(host);
        screen->Resize(0, 0, 800, 600);
        DrawOnce();
        screen->Update();
        return *screen;
    }

    void DrawOnce()
    {
        Tavo::MemoryImage target;
        target.Create(800, 600);
        Tavo::Graphics g(&target);
        screen->Draw(&g);
    }

    TempFolder resourceDir;
    ScopedResourceFolder resourceFolder{resourceDir.Path() + "/"};
    RecordingCreditHost host;
    RecordingMusicInterface musicInterface;
    NoBoardMusicHost musicHost;
    MusicPlayer music{&musicInterface, &musicHost};
    std::unique_ptr<CreditScreen> screen;
};

} // namespace TestSupport
