/*
 * Checks the text that names what the application is showing. AppStateText is tried as a plain
 * function over a table of scenes and levels; the other tests read the same text through
 * GetAppStateString, the effects host and the framework's base class. They write the scene or the
 * profile straight into a live YarvApp and ask again. Creating the application switches the global
 * answers over and destroying it switches them back, so the two tests that look afterwards keep it
 * in an inner scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "game/app/app_state_text.h"
#include "game/app/yarv_app.h"
#include "tests/support/wait_for.h"

namespace
{
TEST(AppStateText, NamesTheScreenOrTheLevelInPlay)
{
    struct Case
    {
        const char* name;
        GameScene scene;
        std::optional<LevelInPlay> level;
        const char* expected;
    };
    // Level 12 reads "2-2", which fits ten levels to an area: (12 - 1) / 10 + 1 = 2 and (12 - 1) %
    // 10 + 1 = 2. Level 1 gives "1-1" the same way.
    const LevelInPlay adventure12{GAMEMODE_ADVENTURE, 12, false};
    const LevelInPlay adventure12Finished{GAMEMODE_ADVENTURE, 12, true};
    const Case cases[] = {
        {"loading", SCENE_LOADING, std::nullopt, "Game Loading"},
        {"menu", SCENE_MENU, std::nullopt, "Game Selector"},
        {"award", SCENE_AWARD, std::nullopt, "Award Screen"},
        {"credits", SCENE_CREDIT, std::nullopt, "Credits"},
        {"challenge", SCENE_CHALLENGE, std::nullopt, "Challenge Screen"},
        // A screen scene is named even while a board exists.
        {"award over a board", SCENE_AWARD, adventure12, "Award Screen"},
        {"playing without board", SCENE_PLAYING, std::nullopt, "Not Playing"},
        {"intro without board", SCENE_LEVEL_INTRO, std::nullopt, "Not Playing"},
        {"adventure", SCENE_PLAYING, adventure12, "2-2"},
        {"adventure finished", SCENE_PLAYING, adventure12Finished, "F2-2"},
        {"zombies won", SCENE_ZOMBIES_WON, LevelInPlay{GAMEMODE_ADVENTURE, 1, false}, "1-1"},
        // Another mode is named by its key, not its text; a finished adventure changes nothing.
        {"mini-game", SCENE_PLAYING, LevelInPlay{GAMEMODE_GEMROT, 1, true}, "[GEMROT]"},
        {"plain name", SCENE_LEVEL_INTRO, LevelInPlay{GAMEMODE_SQUIRREL, 1, false}, "Squirrel"},
        {"intro mode", SCENE_PLAYING, LevelInPlay{GAMEMODE_INTRO, 1, false}, "Intro"},
        {"no such mode", SCENE_PLAYING, LevelInPlay{static_cast<GameMode>(71), 1, false}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppStateText(c.scene, c.level), c.expected);
    }
}

TEST(AppStateText, GetAppStateStringReadsTheApplicationFromAnyThread)
{
    // Holds only while no YarvApp is alive in the process.
    EXPECT_EQ(GetAppStateString(), "Before App");
    {
        YarvApp app;
        EXPECT_EQ(GetAppStateString(), "Game Loading");
        app.mGameScene = SCENE_CHALLENGE;
        EXPECT_EQ(GetAppStateString(), "Challenge Screen");
        app.mGameScene = SCENE_PLAYING;
        EXPECT_EQ(GetAppStateString(), "Not Playing");

        app.mGameScene = SCENE_MENU;
        std::string fromOtherThread;
        // Joining at once ends the write to the captured string before the check reads it.
        std::thread([&fromOtherThread] { fromOtherThread = GetAppStateString(); }).join();
        EXPECT_EQ(fromOtherThread, "Game Selector");
    }
    EXPECT_EQ(GetAppStateString(), "Before App");
}

// Notes what the effects host tells the loading thread.
class CheatProbeApp : public YarvApp
{
public:
    void LoadingThreadProc() override { cheatsOnLoadingThread = GetEffectsHost().HasUsedCheats(); }

    std::atomic<bool> cheatsOnLoadingThread{false};
};

TEST(AppStateText, EffectsHostTellsStateAndCheatsOfTheCurrentPlayer)
{
    {
        CheatProbeApp app;
        EffectsHost& host = GetEffectsHost();
        EXPECT_EQ(host.GetAppStateString(), "Game Loading");
        EXPECT_FALSE(host.HasUsedCheats());

        PlayerProfile player;
        app.mProfile = &player;
        EXPECT_FALSE(host.HasUsedCheats());
        // The host reference was taken before this change, so the flag must be read from the
        // profile at each call.
        player.mHasUsedCheatKeys = 1;
        EXPECT_TRUE(host.HasUsedCheats());

        // The loading thread is told the flag of the player who was current when it started.
        app.StartLoadingThread();
        // The answer is stored on the other thread, so it may be read only after that thread
        // reports its end.
        ASSERT_TRUE(TestSupport::WaitFor([&app] { return app.loadingThreadDone.load(); }));
        EXPECT_TRUE(app.cheatsOnLoadingThread.load());
        // The player is declared after the application and so dies first; clearing the pointer
        // keeps the application's destructor from meeting a dead profile.
        app.mProfile = nullptr;
    }
    // The default host is back once the application is gone.
    EXPECT_EQ(GetEffectsHost().GetAppStateString(), "");
}

// The framework's load lines ("LOADED: ... ms on ...") end with the application's state text.
TEST(AppStateText, TheApplicationGivesTheFrameworkItsStateText)
{
    YarvApp app;
    // The framework knows only this base type, so the text has to be reachable through it.
    const Tavo::TavoAppBase& framework = app;
    EXPECT_EQ(framework.GetAppStateString(), "Game Loading");
    app.mGameScene = SCENE_MENU;
    EXPECT_EQ(framework.GetAppStateString(), "Game Selector");
}

} // namespace
