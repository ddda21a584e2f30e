#pragma once

// The almanac as the application opens it, over no board or over a level: the seed chooser's
// fixture (named sounds, a player, boards), a music player on a recorded music interface, and the
// dialog's id read back from the application.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "framework/widgets/widget_manager.h"
#include "game/services/dialog_id.h"
#include "game/services/music_player.h"
#include "game/screens/almanac_dialog.h"
#include "game/units/zombie.h"
#include "tests/game/screens/no_board_music_host.h"
#include "tests/game/screens/seed_chooser_fixture.h"
#include "tests/support/recording_music.h"

namespace TestSupport
{

class AlmanacFixture : public SeedChooserFixture
{
protected:
    void SetUp() override
    {
        SeedChooserFixture::SetUp();
        std::fill(std::begin(gZombieTypesKilled), std::end(gZombieTypesKilled), false);
        music.AddSong(MUSIC_SONG_MAIN, "mo3");
    }

    void TearDown() override
    {
        app.KillDialogById(DIALOG_ALMANAC);
        app.ProcessSafeDeleteList();
        std::fill(std::begin(gZombieTypesKilled), std::end(gZombieTypesKilled), false);
        SeedChooserFixture::TearDown();
    }

    // A music player that plays into the recorded interface.
    MusicPlayer& RecordedMusicPlayer()
    {
        app.mMusicPlayer = std::make_unique<MusicPlayer>(&music, &musicHost);
        return *app.mMusicPlayer;
    }

    AlmanacDialog& Open(int32_t zombieType = -1)
    {
        AlmanacDialog* dialog = app.DoAlmanacDialog(-1, zombieType);
        EXPECT_EQ(app.GetDialog(DIALOG_ALMANAC), dialog);
        return *dialog;
    }

    // Presses and releases at the point in dialog coordinates, the pointer moved there first.
    void ClickAt(AlmanacDialog& dialog, int x, int y)
    {
        Point(x, y);
        dialog.MouseDownDispatch(x, y, 1);
        dialog.MouseUpDispatch(x, y, 1);
    }

    RecordingMusicInterface music;
    NoBoardMusicHost musicHost;
};

} // namespace TestSupport
