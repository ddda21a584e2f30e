#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/services/dialog_id.h"
#include "game/services/music_player.h"
#include "game/screens/almanac_dialog.h"
#include "game/services/game_button.h"
#include "game/screens/seed_chooser.h"
#include "game/units/zombie.h"
#include "tests/game/screens/almanac_fixture.h"

namespace
{

// The almanac opened from the seed chooser: its button, and a click on a zombie of the street.
class AlmanacChooserTest : public TestSupport::AlmanacFixture
{
protected:
    // What the almanac showed while the chooser waited for it: its page and selected zombie, or
    // -1 -1 when none was open.
    void WatchAlmanac()
    {
        app.loopStep = [this]() {
            const auto* almanac = dynamic_cast<AlmanacDialog*>(app.GetDialog(DIALOG_ALMANAC));
            seen.push_back(almanac != nullptr ? int32_t(almanac->mPage) : -1);
            seen.push_back(almanac != nullptr ? almanac->mSelectedZombie : -1);
            return false;
        };
    }

    std::vector<int32_t> seen;
};

TEST_F(AlmanacChooserTest, TheChoosersButtonOpensTheIndexAndTheChooserTuneComesBack)
{
    SeedChooserScreen& chooser = ChooserOnLevel(19);
    MusicPlayer& player = RecordedMusicPlayer();
    player.mCurTune = MUSIC_TUNE_CHOOSE_SEEDS;
    WatchAlmanac();
    const GameButton& button = *chooser.mAlmanacButton;
    ASSERT_FALSE(button.mHidden);
    Click(chooser, button.mX + 5, button.mY + 5);
    EXPECT_EQ(seen, (std::vector<int32_t>{ALMANAC_PAGE_INDEX, ZOMBIE}));
    EXPECT_EQ(app.GetDialog(DIALOG_ALMANAC), nullptr) << "the wait takes it away";
    // The almanac played its own tune at the same order; the chooser's tune is current again.
    EXPECT_EQ(player.mCurTune, MUSIC_TUNE_CHOOSE_SEEDS);
}

TEST_F(AlmanacChooserTest, AStreetZombieClickedOpensTheAlmanacOnItsPage)
{
    struct Case
    {
        const char* name;
        int32_t level;
        int32_t type;
        int32_t fromWave;
        bool opens;
    };
    const Case cases[] = {
        {"street zombie", 19, POLE_VAULTING_ZOMBIE, kZombieFromWaveStreet, true},
        {"one not met yet", 19, BALLOON_ZOMBIE, kZombieFromWaveStreet, true},
        {"too early for the almanac", 14, POLE_VAULTING_ZOMBIE, kZombieFromWaveStreet, false},
        {"the red-eyed giant", 19, REDEYED_GARGANTUAR, kZombieFromWaveStreet, false},
        {"a zombie of the waves", 19, ZOMBIE, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SeedChooserScreen& chooser = ChooserOnLevel(c.level);
        Board& board = *app.mBoard;
        Zombie* zombie = board.AddZombieInRow(c.type, 2, c.fromWave);
        ASSERT_NE(zombie, nullptr);
        const Tavo::Rect hit = zombie->GetHitRect();
        seen.clear();
        app.samples.clear();
        WatchAlmanac();
        // The chooser's point of the zombie's middle.
        const int pointX = hit.x + hit.width / 2 + board.x - chooser.x;
        const int pointY = hit.y + hit.height / 2 + board.y - chooser.y;
        Click(chooser, pointX, pointY);
        const std::vector<int32_t> expected =
            c.opens ? std::vector<int32_t>{ALMANAC_PAGE_ZOMBIES, c.type} : std::vector<int32_t>{};
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(CountSamples(kTap), c.opens ? 1 : 0);
        EXPECT_EQ(app.GetDialog(DIALOG_ALMANAC), nullptr);
        app.loopStep = nullptr;
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

} // namespace
