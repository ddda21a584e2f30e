/*
 * Runs award screens against a host that answers from plain fields and writes down what the screen
 * asks for. A test sets those fields and the player's progress, makes a screen, drives it by
 * updates, clicks or keys, and then reads the recorded lists. Departures are recorded and not
 * carried out, so a screen lives on after its "kill" for as long as the test owns it. The music
 * player is a real one playing into a recorded interface.
 */
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/services/music_player.h"
#include "game/screens/award_screen.h"
#include "game/screens/award_screen_host.h"
#include "tests/game/screens/no_board_music_host.h"
#include "tests/support/board_fixture.h"
#include "tests/support/recording_music.h"

namespace TestSupport
{

// The application as far as the award screen reaches it: what the screen leads to is recorded as
// "kill", "award 1", "menu", "challenge 3", "start 0", "credits", "almanac", "store 301" and
// "garden"; the player and the trophies are the test's.
class RecordingAwardHost final : public AwardScreenHost
{
public:
    PlayerProfile* GetProfile() const override { return profile; }
    GameMode GetGameMode() const override { return mode; }
    bool HasAllTrophies() const override { return allTrophies; }
    // Takes pages 0 to 3; the index is not checked.
    int32_t CountTrophiesOnPage(int32_t page) const override { return trophies[size_t(page)]; }
    void GrantAchievement(int32_t id, bool show) override
    {
        // The earned flag is set but the shown flag is left alone, so a granted achievement is
        // still waiting to be listed by a later screen.
        grants.push_back(id);
        if (profile != nullptr)
            profile->mAchievements[id] = true;
        (void)show;
    }
    std::string GetString(const std::string&, const std::string& defaultText) const override { return defaultText; }
    MusicPlayer* GetMusicPlayer() override { return music; }
    void PlaySample(int32_t soundId) override { samples.push_back(soundId); }
    void PlaySoundEffect(int32_t kind) override { sounds.push_back(kind); }
    void LoadResourceGroup(const std::string& name) override { groups.push_back(name); }
    int32_t GetDialogCount() const override { return int32_t(openDialogs.size()); }
    bool IsDialogOpen(int32_t dialogId) const override { return openDialogs.count(dialogId) != 0; }
    void SetCursorSlot(int32_t slot) override { cursor = slot; }
    // Answers for whichever screen asks; a test sets current to false to act as a shutdown that
    // has dropped the screen.
    bool IsCurrentAwardScreen(const AwardScreen*) const override { return current; }
    void KillAwardScreen() override { calls.push_back("kill"); }
    void ShowAwardScreen(int32_t kind, bool) override { calls.push_back("award " + std::to_string(kind)); }
    void ShowGameSelector() override { calls.push_back("menu"); }
    void ShowChallengeScreen(int32_t page) override { calls.push_back("challenge " + std::to_string(page)); }
    void StartGame(GameMode gameMode, bool) override { calls.push_back("start " + std::to_string(gameMode)); }
    void ShowCreditScreen() override { calls.push_back("credits"); }
    void WaitForAlmanac() override
    {
        // Recorded before the callback runs, so the log keeps the wait even when the callback ends
        // the screen's turn.
        calls.push_back("almanac");
        if (duringWait)
            duringWait();
    }
    void WaitForStore(int32_t message) override
    {
        calls.push_back("store " + std::to_string(message));
        if (duringWait)
            duringWait();
    }
    void StartZenGardenTutorial() override { calls.push_back("garden"); }

    PlayerProfile* profile = nullptr;
    GameMode mode = GAMEMODE_ADVENTURE;
    bool allTrophies = false;
    std::array<int32_t, 4> trophies{};
    MusicPlayer* music = nullptr;
    std::set<int32_t> openDialogs;
    bool current = true;
    // Runs inside the nested wait of the almanac or the store.
    std::function<void()> duringWait;

    // One list for the waits and the departures, so that their order can be compared.
    std::vector<std::string> calls;
    std::vector<std::string> groups;
    std::vector<int32_t> grants;
    std::vector<int32_t> samples;
    std::vector<int32_t> sounds;
    int32_t cursor = -1;
};

// Award screens on a recording host over the board fixture's player, with the music recorded.
class AwardScreenFixture : public BoardFixture
{
protected:
    void SetUp() override
    {
        // BoardFixture's set-up comes first because the player is taken from it.
        BoardFixture::SetUp();
        host.profile = profile;
        musicInterface.AddSong(MUSIC_SONG_MAIN, "mo3");
        host.music = &music;
        for (int32_t id = 0; id < PlayerProfile::kNumAchievements; ++id)
        {
            profile->mAchievements[id] = false;
            profile->mAchievementsShown[id] = false;
        }
    }

    std::unique_ptr<AwardScreen> MakeScreen(AwardKind kind, GameMode mode, int32_t level, int32_t finished,
                                            bool showAchievements = false)
    {
        host.mode = mode;
        // Mode and progress have to be in place before the constructor, which already picks the
        // labels, groups and sound from them.
        SetProgress(level, finished);
        auto screen = std::make_unique<AwardScreen>(host, kind, showAchievements);
        screen->Resize(0, 0, 800, 600);
        return screen;
    }

    void Updates(AwardScreen& screen, int count)
    {
        for (int i = 0; i < count; ++i)
            screen.Update();
    }

    // The pointer over a point of the screen, which lies at the origin.
    void PointAt(int x, int y)
    {
        // Sets the remembered position without sending a mouse move, so a button notices it at the
        // next update or click.
        app.widgetManager->lastMouseX = x;
        app.widgetManager->lastMouseY = y;
    }

    RecordingAwardHost host;
    RecordingMusicInterface musicInterface;
    NoBoardMusicHost musicHost;
    // Declared last because it is built on the two members above and has to be destroyed before
    // them.
    MusicPlayer music{&musicInterface, &musicHost};
};

} // namespace TestSupport
