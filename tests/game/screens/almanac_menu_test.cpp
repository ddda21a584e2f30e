/*
 * Presses the almanac button of a real game selector and checks, from the calls written down by a
 * recorded music interface, which tunes start and which one is current afterwards. The two cases
 * differ in whether the program is closing, and each gets its own music player, player profile and
 * menu, taken down at the end of its round.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/services/dialog_id.h"
#include "game/services/music_player.h"
#include "game/screens/almanac_dialog.h"
#include "game/screens/game_selector.h"
#include "game/screens/new_yarv_button.h"
#include "tests/game/screens/game_selector_fixture.h"
#include "tests/game/screens/no_board_music_host.h"
#include "tests/support/recording_music.h"

using namespace SelectorTest;

namespace
{

class AlmanacMenuTest : public GameSelectorFixture
{
protected:
    // The tunes started, as their first order.
    std::vector<std::string> PlayCalls()
    {
        std::vector<std::string> plays;
        for (const std::string& call : music.TakeCalls())
        {
            // Other recorded calls are left out, so an expected list names the tunes alone.
            if (call.starts_with("PlayMusic"))
                plays.push_back(call);
        }
        return plays;
    }

    TestSupport::RecordingMusicInterface music;
    NoBoardMusicHost musicHost;
};

TEST_F(AlmanacMenuTest, TheMenuButtonPlaysTheAlmanacTuneAndTheMenuTuneAfterIt)
{
    struct Case
    {
        const char* name;
        bool closing;
        std::vector<std::string> plays;
        MusicTune after;
    };
    const Case cases[] = {
        {"closed", false, {"PlayMusic(1, 122, loop)", "PlayMusic(1, 152, loop)"}, MUSIC_TUNE_TITLE_AND_MENU},
        // A program closing during the wait leaves the menu alone.
        {"program closing", true, {"PlayMusic(1, 122, loop)"}, MUSIC_TUNE_CHOOSE_SEEDS},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.mMusicPlayer = std::make_unique<MusicPlayer>(&music, &musicHost);
        AddPlayer(c.name, 15);
        ShowMenu();
        UpdateUntilOpen();
        ASSERT_TRUE(menu->mAlmanacButton->visible);
        ASSERT_EQ(app.mMusicPlayer->mCurTune, MUSIC_TUNE_TITLE_AND_MENU);
        // Drops the calls made while the menu opened, so that the list below begins with the
        // button press.
        music.TakeCalls();
        app.mCloseRequested = c.closing;
        menu->ButtonDepress(SELECTOR_BUTTON_ALMANAC);
        // The wait ends at once here, and takes the almanac with it.
        EXPECT_EQ(app.GetDialog(DIALOG_ALMANAC), nullptr);
        EXPECT_EQ(PlayCalls(), c.plays);
        EXPECT_EQ(app.mMusicPlayer->mCurTune, c.after);
        app.mCloseRequested = false;
        app.KillGameSelector();
        app.ProcessSafeDeleteList();
        // The player was built on the addresses of music and musicHost, so it goes while both
        // still exist.
        app.mMusicPlayer.reset();
        app.mProfile = nullptr;
    }
}

} // namespace
