/*
 * Checks the music player against a recording music interface and a scripted host, without any
 * sound. Tests choose a tune directly or through the host's mode, level and backdrop, then advance
 * the player one update at a time. The results are read from the call log, the songs' volumes and
 * positions, and the player's own state. Most timing tests follow one chain: zombies start a
 * burst, the burst arms the drums, and a change of the main song's order lets them in or out.
 * Pausing, fading out and stopping act on the same state, which is why StopAll has to reset it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/music_player.h"
#include "tests/support/recording_music.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

namespace
{

using TestSupport::RecordingMusicInterface;
using State = RecordingMusicInterface::State;

// The board and the player as a test scripts them; no board until a level is set.
class ScriptedHost final : public MusicPlayerHost
{
public:
    // The overrides return the plain fields below, so a test can change the scene between two
    // updates by assigning to them.
    GameMode GetGameMode() const override { return mode; }
    int32_t GetPlayerLevel() const override { return playerLevel; }
    std::optional<int32_t> GetBoardLevel() const override { return boardLevel; }
    BackgroundType GetBoardBackground() const override { return background; }
    int32_t CountActiveZombies() const override { return zombies; }

    GameMode mode = GAMEMODE_ADVENTURE;
    int32_t playerLevel = 1;
    // Empty means there is no board, which is different from a board at any level.
    std::optional<int32_t> boardLevel;
    BackgroundType background = BACKGROUND_DAY;
    int32_t zombies = 0;
};

// Holds one player wired to the recorder and the script. Nothing plays when a test starts; the
// constructor only makes the songs known to the recorder.
class MusicPlayerTest : public ::testing::Test
{
protected:
    // The calls in the log name songs by number: main is 1, the drum copy 2 and the credits 4.
    MusicPlayerTest()
    {
        music.AddSong(MUSIC_SONG_MAIN, "mo3");
        music.AddSong(MUSIC_SONG_DRUMS, "mo3");
        music.AddSong(MUSIC_SONG_CREDITS, "ogg");
    }

    // A level on the board: the battle layers only run while one is played.
    void PlayLevel(BackgroundType background, int32_t level = 1)
    {
        // The scene is set before the tune is chosen, because the player asks the host during that
        // call. The mode is left as the test set it.
        host.boardLevel = level;
        host.background = background;
        player.PlayTuneForLevel();
    }

    // One update as the application runs it.
    void Step(int updates = 1)
    {
        for (int i = 0; i < updates; ++i)
        {
            // The fade runs first, so when its last update stops everything, Update already finds
            // no tune to work on.
            player.UpdateFadeOut();
            player.Update();
        }
    }

    // Reads the main song, the one whose channels carry the layers.
    double Channel(int channel) { return music.songs[MUSIC_SONG_MAIN].channels[static_cast<size_t>(channel)]; }
    RecordingMusicInterface::Song& Song(int songId) { return music.songs[songId]; }

    RecordingMusicInterface music;
    ScriptedHost host;
    // Declared after the recorder and the host it points to, so it is built after them and
    // destroyed before them.
    MusicPlayer player{&music, &host};
};

TEST_F(MusicPlayerTest, Construction_KeepsTheValuesTheSavedGameStores)
{
    // For the songs, the burst override and the drum position, -1 stands for none.
    EXPECT_EQ(player.mCurTune, MUSIC_TUNE_NONE);
    EXPECT_EQ(player.mCurMainSong, -1);
    EXPECT_EQ(player.mCurSecondSong, -1);
    EXPECT_EQ(player.mSpareSong, -1);
    EXPECT_EQ(player.mBurstOverride, -1);
    EXPECT_EQ(player.mStoredValueA, 155.0f);
    EXPECT_EQ(player.mStoredValueB, 3.0f);
    EXPECT_EQ(player.mDrumPosition, -1);
    EXPECT_FALSE(player.mPaused);
    EXPECT_FALSE(player.mMusicDisabled);
    // Building a player must not touch the music interface.
    EXPECT_TRUE(music.calls.empty());
}

// Tools and benchmarks build levels with a player that has no host: a level's start plays nothing
// (it read through the missing host before).
TEST_F(MusicPlayerTest, PlayTuneForLevel_WithoutAHostPlaysNothing)
{
    // A null host is a valid argument: the player has nobody to ask, so it leaves the tune at
    // none.
    MusicPlayer hostless{&music, nullptr};
    hostless.PlayTuneForLevel();
    EXPECT_EQ(hostless.mCurTune, MUSIC_TUNE_NONE);
    EXPECT_TRUE(music.calls.empty());
}

TEST_F(MusicPlayerTest, LoadSong_HandsTheWholeFileWithItsLowerCasedExtension)
{
    TestSupport::TempFolder folder;
    TestSupport::ScopedPakInterface pak;
    TestSupport::ScopedResourceFolder resources(folder.Path());
    // The size appears in the logged call, so a file read only in part would show up as a smaller
    // number.
    const std::string module(300000, 'm');
    ASSERT_TRUE(folder.Write("sounds/mainmusic.MO3", module));
    ASSERT_TRUE(folder.Write("sounds/empty.ogg", ""));
    ASSERT_TRUE(folder.Write("sounds/noextension", "abc"));

    // The interface gets "mo3" for a file ending in "MO3", and an empty type for a name without a
    // dot.
    EXPECT_TRUE(player.LoadSong(7, "sounds/mainmusic.MO3"));
    EXPECT_TRUE(player.LoadSong(8, "sounds/noextension"));
    EXPECT_EQ(music.TakeCalls(), (std::vector<std::string>{"LoadMusicFromMemory(7, 300000 bytes, mo3)",
                                                           "LoadMusicFromMemory(8, 3 bytes, )"}));
    EXPECT_EQ(music.songs[7].byteCount, module.size());

    // A missing or empty file never reaches the interface; a refused one fails.
    EXPECT_FALSE(player.LoadSong(9, "sounds/missing.mo3"));
    EXPECT_FALSE(player.LoadSong(9, "sounds/empty.ogg"));
    EXPECT_TRUE(music.TakeCalls().empty());
    music.refuseLoads = true;
    EXPECT_FALSE(player.LoadSong(9, "sounds/mainmusic.MO3"));
    // Looks the id up without adding it, which indexing the map would do.
    EXPECT_EQ(music.songs.count(9), 0u);
}

TEST_F(MusicPlayerTest, StartTune_PlaysFromItsOrderWithBaseChannelsAndNeverRestartsAPlayingTune)
{
    // The second argument is the order in the module at which the tune begins; one song file holds
    // several tunes at different orders.
    player.StartTune(MUSIC_TUNE_TITLE_AND_MENU, 152);
    EXPECT_EQ(music.TakeCalls(), (std::vector<std::string>{"PlayMusic(1, 152, loop)", "SetSongVolume(1, 1)"}));
    // This tune has no layers, so all 30 channels stay at full volume.
    for (int channel = 0; channel < 30; ++channel)
        EXPECT_EQ(Channel(channel), 1.0) << channel;
    EXPECT_EQ(player.mCurTune, MUSIC_TUNE_TITLE_AND_MENU);
    EXPECT_EQ(player.mCurMainSong, MUSIC_SONG_MAIN);

    Song(MUSIC_SONG_MAIN).position = 155;
    // The position was moved on to 155, so a restart would be seen as a jump back to 152 as well
    // as in the log.
    player.StartTune(MUSIC_TUNE_TITLE_AND_MENU, 152);
    EXPECT_TRUE(music.TakeCalls().empty());
    EXPECT_EQ(Song(MUSIC_SONG_MAIN).position, 155);

    // Another tune stops the first and resets the layers.
    player.mBurstState = MUSIC_BURST_ON;
    // Both tunes live in song 1, yet it is stopped and played again from the new order, because
    // the current tune has changed. The burst state set by hand above must not carry over.
    player.StartTune(MUSIC_TUNE_CHOOSE_SEEDS, 122);
    EXPECT_EQ(music.TakeCalls(),
              (std::vector<std::string>{"StopMusic(1)", "PlayMusic(1, 122, loop)", "SetSongVolume(1, 1)"}));
    EXPECT_EQ(player.mBurstState, MUSIC_BURST_OFF);
}

TEST_F(MusicPlayerTest, StartTune_DoesNothingOnceMusicIsDisabled)
{
    player.mMusicDisabled = true;
    player.StartTune(MUSIC_TUNE_TITLE_AND_MENU, 152);
    EXPECT_EQ(music.CountCalls("PlayMusic"), 0u);
    // The refused tune is not noted as current either, so the state does not claim that something
    // plays.
    EXPECT_EQ(player.mCurTune, MUSIC_TUNE_NONE);
    EXPECT_EQ(player.mCurMainSong, -1);
}

TEST_F(MusicPlayerTest, CreditsTune_PlaysItsOwnSongOnce)
{
    // Unlike the module tunes it is not looped and gets no volume call.
    player.StartTune(MUSIC_TUNE_CREDITS, 0);
    EXPECT_EQ(music.TakeCalls(), (std::vector<std::string>{"PlayMusic(4, 0, once)"}));
    EXPECT_EQ(player.mCurMainSong, MUSIC_SONG_CREDITS);
    // Paused and resumed as it is, even once stopped: its position cannot be read.
    player.SetPaused(true);
    // Stops the song behind the player's back. The next line drops that call from the log, so only
    // what unpausing does is compared.
    music.StopMusic(MUSIC_SONG_CREDITS);
    music.TakeCalls();
    player.SetPaused(false);
    EXPECT_EQ(music.TakeCalls(), (std::vector<std::string>{"ResumeMusic(4)"}));
}

TEST_F(MusicPlayerTest, SetLayerVolumes_GivesEachChannelItsLayersVolume)
{
    // Per channel 0..29: B base, D drums, U burst, X both, - silent.
    struct Case
    {
        MusicTune tune;
        // One letter per channel, indexed by the channel number.
        const char* layers;
    };
    // For the day tune the string gives channels 0 to 23 to the base, 24 to 26 to the drums and 27
    // to the burst, with 28 and 29 silent. Tunes without layers in the main song, night among
    // them, keep every channel at full volume whatever the two volumes are.
    const Case cases[] = {
        {MUSIC_TUNE_DAY, "BBBBBBBBBBBBBBBBBBBBBBBBDDDU--"},
        {MUSIC_TUNE_POOL, "BBBBBBBBBBBBBBBBBBXXXXXXXDDDDU"},
        {MUSIC_TUNE_FOG, "BBBBBBBBBBBBBBBBDDDDDDDU------"},
        {MUSIC_TUNE_ROOF, "BBBBBBBBBBBBBBBBBBDDDU--------"},
        {MUSIC_TUNE_NIGHT, "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBB"},
        {MUSIC_TUNE_TITLE_AND_MENU, "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBB"},
    };
    // Both orders of the two volumes, so "the larger" is not the same layer each time.
    for (const auto& [drums, burst] : {std::pair{0.25, 0.75}, std::pair{0.8, 0.3}})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(::testing::Message() << "tune " << c.tune << " drums " << drums << " burst " << burst);
            // Called directly, without starting the tune: the split depends on the tune passed in,
            // not on the current one.
            player.SetLayerVolumes(c.tune, drums, burst);
            for (int channel = 0; channel < 30; ++channel)
            {
                double expected = 0.0;
                switch (c.layers[channel])
                {
                case 'B': expected = 1.0; break;
                case 'D': expected = drums; break;
                case 'U': expected = burst; break;
                case 'X': expected = std::max(drums, burst); break;
                default: break;
                }
                // Exact comparison works because the volumes are passed through unscaled.
                EXPECT_EQ(Channel(channel), expected) << "channel " << channel;
            }
        }
    }
}

TEST_F(MusicPlayerTest, PlayTuneForLevel_ChoosesByModeLevelAndBackdrop)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        std::optional<int32_t> boardLevel;
        BackgroundType background;
        int32_t playerLevel;
        MusicTune tune;
    };
    // Mode and level win over the backdrop. Adventure 50 on the night roof gets the boss tune, not
    // the night one, and adventure 35 in fog gets the puzzle tune, not the fog one. Only when
    // neither decides does the backdrop choose, and there the night roof counts as night, not as
    // roof.
    const Case cases[] = {
        {"zen garden without a board", GAMEMODE_ZEN_GARDEN, std::nullopt, BACKGROUND_DAY, 1, MUSIC_TUNE_ZEN_GARDEN},
        {"tree of wisdom", GAMEMODE_TREE_OF_WISDOM, 1, BACKGROUND_TREE_OF_WISDOM, 1, MUSIC_TUNE_ZEN_GARDEN},
        {"boss mode", GAMEMODE_FINAL_BOSS, 1, BACKGROUND_ROOF, 1, MUSIC_TUNE_BOSS},
        {"adventure 50", GAMEMODE_ADVENTURE, 50, BACKGROUND_NIGHT_ROOF, 50, MUSIC_TUNE_BOSS},
        {"adventure 5", GAMEMODE_ADVENTURE, 5, BACKGROUND_DAY, 5, MUSIC_TUNE_MINIGAME},
        {"bowling extreme", GAMEMODE_WALL_NUT_BOWLING_EXTREME, 1, BACKGROUND_DAY, 1, MUSIC_TUNE_MINIGAME},
        {"whack level", GAMEMODE_ADVENTURE, 15, BACKGROUND_NIGHT, 15, MUSIC_TUNE_MINIGAME},
        {"zombies on speed", GAMEMODE_ZOMBIES_ON_SPEED, 1, BACKGROUND_NIGHT, 1, MUSIC_TUNE_MINIGAME},
        {"conveyor by player level", GAMEMODE_ADVENTURE, 20, BACKGROUND_NIGHT, 20, MUSIC_TUNE_CONVEYOR},
        {"column mode", GAMEMODE_COLUMN_AS_YOU_SEE_EM, 1, BACKGROUND_ROOF, 1, MUSIC_TUNE_CONVEYOR},
        {"spooky pots", GAMEMODE_SPOOKY_POTS_3, 1, BACKGROUND_NIGHT, 1, MUSIC_TUNE_PUZZLE},
        {"adventure 35", GAMEMODE_ADVENTURE, 35, BACKGROUND_FOG, 35, MUSIC_TUNE_PUZZLE},
        {"play as zombie", GAMEMODE_I_ZOMBIE_ENDLESS, 1, BACKGROUND_DAY, 1, MUSIC_TUNE_PUZZLE},
        {"fog", GAMEMODE_ADVENTURE, 31, BACKGROUND_FOG, 31, MUSIC_TUNE_FOG},
        {"night", GAMEMODE_SURVIVAL_NIGHT_NORMAL, 1, BACKGROUND_NIGHT, 1, MUSIC_TUNE_NIGHT},
        {"night roof", GAMEMODE_ADVENTURE, 41, BACKGROUND_NIGHT_ROOF, 41, MUSIC_TUNE_NIGHT},
        {"mushroom garden", GAMEMODE_ADVENTURE, 1, BACKGROUND_MUSHROOM_GARDEN, 1, MUSIC_TUNE_NIGHT},
        {"aquarium", GAMEMODE_ADVENTURE, 1, BACKGROUND_AQUARIUM, 1, MUSIC_TUNE_NIGHT},
        {"pool", GAMEMODE_SURVIVAL_POOL_HARD, 1, BACKGROUND_POOL, 1, MUSIC_TUNE_POOL},
        {"roof", GAMEMODE_ADVENTURE, 42, BACKGROUND_ROOF, 42, MUSIC_TUNE_ROOF},
        {"day", GAMEMODE_ADVENTURE, 2, BACKGROUND_DAY, 2, MUSIC_TUNE_DAY},
        {"greenhouse", GAMEMODE_ADVENTURE, 2, BACKGROUND_GREENHOUSE, 2, MUSIC_TUNE_DAY},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new player for each case, because a player leaves a tune alone that it is already
        // playing, and neighbouring cases often share a tune.
        MusicPlayer fresh(&music, &host);
        host.mode = c.mode;
        host.boardLevel = c.boardLevel;
        host.background = c.background;
        host.playerLevel = c.playerLevel;
        music.TakeCalls();
        fresh.PlayTuneForLevel();
        EXPECT_EQ(fresh.mCurTune, c.tune);
        const int song = c.tune == MUSIC_TUNE_CREDITS ? MUSIC_SONG_CREDITS : MUSIC_SONG_MAIN;
        // A new player has no song to stop, so playing is the first call. The at(0) fails the test
        // with an exception if nothing was played.
        EXPECT_EQ(music.TakeCalls().at(0), "PlayMusic(" + std::to_string(song) + ", " +
                                               std::to_string(GetTuneStartOrder(c.tune)) + ", loop)");
    }
}

TEST_F(MusicPlayerTest, PlayTuneForLevel_StormyNightStopsTheMusic)
{
    // Something has to be playing first, so that the stop can be seen.
    player.StartTune(MUSIC_TUNE_TITLE_AND_MENU, 152);
    host.mode = GAMEMODE_DARK_STORMY_NIGHT;
    PlayLevel(BACKGROUND_NIGHT);
    EXPECT_EQ(player.mCurTune, MUSIC_TUNE_NONE);
    EXPECT_EQ(Song(MUSIC_SONG_MAIN).state, State::kStopped);
}

TEST_F(MusicPlayerTest, NightTune_StartsTheSilentDrumCopyOnceOnly)
{
    PlayLevel(BACKGROUND_NIGHT);
    // Both songs start together, the copy at volume 0, so that bringing in the drums later needs
    // only a volume change and a jump.
    EXPECT_EQ(music.TakeCalls(), (std::vector<std::string>{"PlayMusic(1, 48, loop)", "SetSongVolume(1, 1)",
                                                           "PlayMusic(2, 92, loop)", "SetSongVolume(2, 0)"}));
    EXPECT_EQ(player.mCurSecondSong, MUSIC_SONG_DRUMS);
    // The same tune chosen again is already current, so neither song is started a second time.
    player.PlayTuneForLevel();
    EXPECT_TRUE(music.TakeCalls().empty());
}

// The layered battle tunes, step by step: rise over 400 updates, drums armed 300 in and entering at
// the next order, at least 800 updates on, then drums out over 50 from the next order and the burst
// over 800.
TEST_F(MusicPlayerTest, Update_LayeredBurstFollowsTheZombiesAndTheModulesOrders)
{
    // In the pool tune channel 29 is burst only, 25 drums only, 20 shared by both and 17 base, so
    // these four show every layer.
    PlayLevel(BACKGROUND_POOL);
    Song(MUSIC_SONG_MAIN).position = 95;
    Step();
    EXPECT_EQ(player.mBurstState, MUSIC_BURST_OFF);

    host.zombies = 10;
    // This update only starts the burst; the rise is counted from the next one, which is why 100
    // more give exactly 100 / 400.
    Step();
    ASSERT_EQ(player.mBurstState, MUSIC_BURST_STARTING);
    Step(100);
    EXPECT_DOUBLE_EQ(Channel(29), 100.0 / 400.0);
    EXPECT_EQ(Channel(25), 0.0);
    Step(200);
    EXPECT_EQ(player.mDrumState, MUSIC_DRUMS_WAITING_TO_START);
    // The order heard when the drums are armed is remembered; they enter once the current order
    // differs from it.
    EXPECT_EQ(player.mDrumPosition, 95);
    // A new row of the same order is no order change.
    Song(MUSIC_SONG_MAIN).position = (12 << 16) | 95;
    // The position packs the row into the high 16 bits and the order into the low 16, and only the
    // order is compared.
    Step(50);
    EXPECT_EQ(player.mDrumState, MUSIC_DRUMS_WAITING_TO_START);
    EXPECT_EQ(Channel(25), 0.0);
    Song(MUSIC_SONG_MAIN).position = 96;
    // Update 351 of the rise: the drums come in at full volume at once, while the burst stands at
    // 351 / 400.
    Step();
    EXPECT_EQ(player.mDrumState, MUSIC_DRUMS_ON);
    EXPECT_EQ(Channel(25), 1.0);
    EXPECT_EQ(Channel(20), 1.0); // the drums lift the shared channels above the rising burst
    // 300 + 50 + 1 + 49 = 400, the end of the rise.
    Step(49);
    EXPECT_EQ(player.mBurstState, MUSIC_BURST_ON);
    EXPECT_EQ(Channel(29), 1.0);

    // The burst holds 800 updates however few zombies are left.
    host.zombies = 3;
    // One update short of the minimum, so the burst must still be on although the zombies are down
    // to 3.
    Step(799);
    EXPECT_EQ(player.mBurstState, MUSIC_BURST_ON);
    Step();
    EXPECT_EQ(player.mBurstState, MUSIC_BURST_FINISHING);
    EXPECT_EQ(player.mDrumState, MUSIC_DRUMS_WAITING_TO_STOP);
    // The burst is already falling, but the drums stay at full volume until the order changes from
    // 96.
    Step(100);
    EXPECT_DOUBLE_EQ(Channel(29), 700.0 / 800.0);
    EXPECT_EQ(Channel(25), 1.0);
    Song(MUSIC_SONG_MAIN).position = 97;
    Step();
    EXPECT_EQ(player.mDrumState, MUSIC_DRUMS_FADING);
    // Halfway through the 50 updates of the drum fade, which runs on its own count beside the
    // burst's.
    Step(25);
    EXPECT_DOUBLE_EQ(Channel(25), 25.0 / 50.0);
    Step(25);
    EXPECT_EQ(player.mDrumState, MUSIC_DRUMS_OFF);
    // 100 + 1 + 25 + 25 + 648 = 799 updates of the 800, so the burst ends on the next one.
    Step(648);
    EXPECT_EQ(player.mBurstState, MUSIC_BURST_FINISHING);
    Step(1);
    EXPECT_EQ(player.mBurstState, MUSIC_BURST_OFF);
    EXPECT_EQ(Channel(29), 0.0);
    EXPECT_EQ(Channel(17), 1.0);
}

TEST_F(MusicPlayerTest, Update_OverridesForceTheBurstOnAndOff)
{
    PlayLevel(BACKGROUND_DAY);
    Song(MUSIC_SONG_MAIN).position = 3;
    player.mBurstOverride = MUSIC_BURST_FORCE_ON;
    // One update to start and 400 to rise, with no zombies on the board at all.
    Step(401);
    EXPECT_EQ(player.mBurstState, MUSIC_BURST_ON);
    EXPECT_EQ(Channel(27), 1.0);

    // Forced off ends it after its 800 updates even with a crowd on the board.
    host.zombies = 30;
    player.mBurstOverride = MUSIC_BURST_FORCE_OFF;
    // Forcing off does not cut the burst short: the minimum of 800 updates still has to pass.
    Step(799);
    EXPECT_EQ(player.mBurstState, MUSIC_BURST_ON);
    Step();
    EXPECT_EQ(player.mBurstState, MUSIC_BURST_FINISHING);
}

TEST_F(MusicPlayerTest, Update_UnreadableOrderNeverBringsTheDrumsIn)
{
    PlayLevel(BACKGROUND_FOG);
    host.zombies = 12;
    Song(MUSIC_SONG_MAIN).module = false;
    // Long enough to arm the drums many times over, yet without a readable order they stay silent
    // and keep waiting.
    Step(1000);
    EXPECT_EQ(player.mDrumState, MUSIC_DRUMS_WAITING_TO_START);
    EXPECT_EQ(Channel(18), 0.0);
    Song(MUSIC_SONG_MAIN).module = true;
    Song(MUSIC_SONG_MAIN).position = 130;
    // The first order that can be read again counts as the change, so the drums enter in this very
    // update.
    Step();
    EXPECT_EQ(player.mDrumState, MUSIC_DRUMS_ON);
    EXPECT_EQ(Channel(18), 1.0);
}

TEST_F(MusicPlayerTest, Update_StandsStillWithoutABoardInTheIntroAndInUnlayeredTunes)
{
    host.zombies = 20;
    // Started directly, so the host still has no board; the crowd of 20 alone must not start a
    // burst.
    player.StartTune(MUSIC_TUNE_DAY, 0);
    Step(10);
    EXPECT_EQ(player.mBurstState, MUSIC_BURST_OFF);

    // Now there is a board and the same layered tune, so only the intro mode holds the burst back.
    PlayLevel(BACKGROUND_DAY);
    host.mode = GAMEMODE_INTRO;
    Step(10);
    EXPECT_EQ(player.mBurstState, MUSIC_BURST_OFF);

    host.mode = GAMEMODE_ADVENTURE;
    // This tune has no layers, so it stays off even with a board, a normal mode and a crowd.
    player.StartTune(MUSIC_TUNE_MINIGAME, 166);
    Step(10);
    EXPECT_EQ(player.mBurstState, MUSIC_BURST_OFF);
}

// The night tune crossfades to its drum copy: the copy jumps to 76 or 77 by the parity of the main
// song's order at the first change, then the main song fades over 400 updates; on the way out the
// copy fades over 800 while the main song waits 700 and rises over 400.
TEST_F(MusicPlayerTest, Update_NightTuneCrossfadesToTheDrumCopy)
{
    // Even order 50 sends the copy to 76 and odd order 51 to 77.
    for (const auto& [nextOrder, jump] : {std::pair{50, 76}, std::pair{51, 77}})
    {
        SCOPED_TRACE(nextOrder);
        // Clears what the pass before left, so that the night tune and its copy start again from
        // their own orders.
        player.StopAll();
        PlayLevel(BACKGROUND_NIGHT);
        Song(MUSIC_SONG_MAIN).position = 49;
        host.zombies = 10;
        // The first update starts the burst and the second already arms the drums; this tune does
        // not wait 300 updates for that.
        Step(2);
        EXPECT_EQ(player.mDrumState, MUSIC_DRUMS_WAITING_TO_START);
        // Until the order changes nothing fades, and the silent copy is left at the order it was
        // started with.
        Step(300);
        EXPECT_EQ(Song(MUSIC_SONG_MAIN).volume, 1.0);
        EXPECT_EQ(Song(MUSIC_SONG_DRUMS).volume, 0.0);
        EXPECT_EQ(Song(MUSIC_SONG_DRUMS).position, 92);

        music.TakeCalls();
        // The row in the high bits must not affect the parity that picks the jump.
        Song(MUSIC_SONG_MAIN).position = (3 << 16) | nextOrder;
        Step();
        // In the update of the change the main song is still at full volume, since its 400 updates
        // only begin here. The copy comes up to full in one step and then jumps.
        EXPECT_EQ(music.TakeCalls(),
                  (std::vector<std::string>{"SetSongVolume(1, 1)", "SetSongVolume(2, 1)",
                                            "SetMusicOrder(2, " + std::to_string(jump) + ")"}));
        Step(100);
        EXPECT_DOUBLE_EQ(Song(MUSIC_SONG_MAIN).volume, 300.0 / 400.0);
        Step(300);
        EXPECT_EQ(player.mBurstState, MUSIC_BURST_ON);
        EXPECT_EQ(Song(MUSIC_SONG_MAIN).volume, 0.0);
        // The count runs on across TakeCalls and across both passes, so it is 1 after the first
        // pass and 2 after the second. It also shows that the fade did not jump again.
        EXPECT_EQ(music.CountCalls("SetMusicOrder"), 1u + (jump == 77 ? 1u : 0u));

        host.zombies = 0;
        // The minimum time of the burst, after which both fades out begin together.
        Step(800);
        EXPECT_EQ(player.mBurstState, MUSIC_BURST_FINISHING);
        // Half of the copy's 800 updates; the main song is still in its wait of 700.
        Step(400);
        EXPECT_DOUBLE_EQ(Song(MUSIC_SONG_DRUMS).volume, 400.0 / 800.0);
        EXPECT_EQ(Song(MUSIC_SONG_MAIN).volume, 0.0);
        // Update 700: the wait is just over, so the main song is about to rise from 0.
        Step(300);
        EXPECT_DOUBLE_EQ(Song(MUSIC_SONG_DRUMS).volume, 100.0 / 800.0);
        EXPECT_EQ(Song(MUSIC_SONG_MAIN).volume, 0.0);
        // Update 800: the copy is silent and the drums are off, while the main song is 100 updates
        // into its rise.
        Step(100);
        EXPECT_EQ(Song(MUSIC_SONG_DRUMS).volume, 0.0);
        EXPECT_EQ(player.mDrumState, MUSIC_DRUMS_OFF);
        EXPECT_DOUBLE_EQ(Song(MUSIC_SONG_MAIN).volume, 100.0 / 400.0);
        // Update 1099 of 700 + 400 = 1100, so the burst is off only after one more.
        Step(299);
        EXPECT_EQ(player.mBurstState, MUSIC_BURST_FINISHING);
        Step();
        EXPECT_EQ(player.mBurstState, MUSIC_BURST_OFF);
        EXPECT_EQ(Song(MUSIC_SONG_MAIN).volume, 1.0);
    }
}

TEST_F(MusicPlayerTest, SetPaused_ResumesAPausedTuneWhereItIs)
{
    PlayLevel(BACKGROUND_NIGHT);
    Song(MUSIC_SONG_MAIN).position = (5 << 16) | 60;
    Song(MUSIC_SONG_DRUMS).position = (5 << 16) | 100;
    // Drops the calls from the start, so only pausing and resuming are compared.
    music.TakeCalls();
    player.SetPaused(true);
    // Pausing twice pauses once, and below a second resume does nothing either.
    player.SetPaused(true);
    EXPECT_EQ(music.TakeCalls(), (std::vector<std::string>{"PauseMusic(1)", "PauseMusic(2)"}));
    // Whole positions are kept, row and order together, for a song that can no longer be resumed
    // later.
    EXPECT_EQ(player.mSavedMainPosition, (5 << 16) | 60);
    EXPECT_EQ(player.mSavedSecondPosition, (5 << 16) | 100);
    EXPECT_TRUE(player.mPaused);

    player.SetPaused(false);
    player.SetPaused(false);
    // The songs are still paused in the interface, so they are resumed and not played again from
    // the saved positions.
    EXPECT_EQ(music.TakeCalls(), (std::vector<std::string>{"ResumeMusic(1)", "ResumeMusic(2)"}));
    EXPECT_FALSE(player.mPaused);
    EXPECT_EQ(Song(MUSIC_SONG_MAIN).state, State::kPlaying);
}

TEST_F(MusicPlayerTest, SetPaused_RestartsAStoppedTuneAtTheSavedPositions)
{
    struct Case
    {
        const char* name;
        int32_t savedMain;
        int32_t savedSecond;
        std::vector<std::string> restart;
    };
    // The numbers in the calls are the packed positions: 2 * 65536 + 60 = 131132 and 7 * 65536 +
    // 101 = 458853. In the second case the copy's saved position is good but unused: both songs go
    // back to their start orders, 48 and 92.
    const Case cases[] = {
        {"saved", (2 << 16) | 60, (7 << 16) | 101,
         {"PlayMusic(1, 131132, loop)", "SetSongVolume(1, 1)", "PlayMusic(2, 458853, loop)", "SetSongVolume(2, 0)"}},
        // The main position decides for both songs.
        {"unreadable", -1, (7 << 16) | 101,
         {"PlayMusic(1, 48, loop)", "SetSongVolume(1, 1)", "PlayMusic(2, 92, loop)", "SetSongVolume(2, 0)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        player.StopAll();
        PlayLevel(BACKGROUND_NIGHT);
        player.SetPaused(true);
        // As a saved game read back leaves it: the songs stopped, the paused state restored.
        music.StopAllMusic();
        player.mSavedMainPosition = c.savedMain;
        player.mSavedSecondPosition = c.savedSecond;
        // Set to a value other than none, so that its reset by the restart can be seen.
        player.mSpareSong = 3;
        music.TakeCalls();
        player.SetPaused(false);
        EXPECT_EQ(music.TakeCalls(), c.restart);
        EXPECT_EQ(player.mCurMainSong, MUSIC_SONG_MAIN);
        EXPECT_EQ(player.mCurSecondSong, MUSIC_SONG_DRUMS);
        EXPECT_EQ(player.mSpareSong, -1);
        EXPECT_FALSE(player.mPaused);
    }

    // A layered tune restarts at its own start order; music disabled restarts nothing.
    player.StopAll();
    PlayLevel(BACKGROUND_ROOF);
    Song(MUSIC_SONG_MAIN).module = false;
    // The order cannot be read while pausing, so no usable position is saved. Reading works again
    // before the resume, which must still fall back to the start order.
    player.SetPaused(true);
    music.StopAllMusic();
    Song(MUSIC_SONG_MAIN).module = true;
    music.TakeCalls();
    player.SetPaused(false);
    EXPECT_EQ(music.TakeCalls().at(0), "PlayMusic(1, 184, loop)");

    player.SetPaused(true);
    music.StopAllMusic();
    // Set after pausing: unpausing clears the paused flag as usual but plays nothing.
    player.mMusicDisabled = true;
    music.TakeCalls();
    player.SetPaused(false);
    EXPECT_TRUE(music.TakeCalls().empty());
    EXPECT_FALSE(player.mPaused);
}

TEST_F(MusicPlayerTest, FadeOut_LowersTheMainSongLinearlyThenStopsEverything)
{
    PlayLevel(BACKGROUND_DAY);
    // The counter runs down from the length and the volume is counter / length, so 250 updates
    // leave 250 / 500.
    player.mFadeCounter = 500;
    player.mFadeLength = 500;
    Step(250);
    EXPECT_DOUBLE_EQ(Song(MUSIC_SONG_MAIN).volume, 250.0 / 500.0);
    // After 499 updates the song is barely audible but still current; the last update stops it
    // instead of setting a volume of 0.
    Step(249);
    EXPECT_DOUBLE_EQ(Song(MUSIC_SONG_MAIN).volume, 1.0 / 500.0);
    EXPECT_EQ(player.mCurTune, MUSIC_TUNE_DAY);
    Step();
    EXPECT_EQ(player.mCurTune, MUSIC_TUNE_NONE);
    EXPECT_EQ(player.mCurMainSong, -1);
    EXPECT_EQ(player.mFadeCounter, 0);
    EXPECT_EQ(Song(MUSIC_SONG_MAIN).state, State::kStopped);
}

TEST_F(MusicPlayerTest, FadeOut_WithoutALengthStopsAtOnce)
{
    // Neither length can be divided by in a meaningful way, so the first update ends the fade
    // although 200 are left on the counter.
    for (int32_t length : {0, -5})
    {
        SCOPED_TRACE(length);
        player.StopAll();
        PlayLevel(BACKGROUND_DAY);
        player.mFadeCounter = 200;
        player.mFadeLength = length;
        Step();
        EXPECT_EQ(player.mCurTune, MUSIC_TUNE_NONE);
        EXPECT_EQ(Song(MUSIC_SONG_MAIN).state, State::kStopped);
    }
}

TEST_F(MusicPlayerTest, StopAll_StopsBothSongsAndResetsTheState)
{
    PlayLevel(BACKGROUND_NIGHT);
    // Each field gets a value other than its reset value, so a field that StopAll missed would
    // fail its check.
    player.mBurstState = MUSIC_BURST_ON;
    player.mDrumState = MUSIC_DRUMS_ON;
    player.mDrumPosition = 50;
    player.mSavedMainPosition = 9;
    player.mSavedSecondPosition = 9;
    player.mFadeCounter = 40;
    player.mPaused = true;
    music.TakeCalls();
    player.StopAll();
    EXPECT_EQ(music.TakeCalls(), (std::vector<std::string>{"StopMusic(1)", "StopMusic(2)"}));
    EXPECT_EQ(player.mCurTune, MUSIC_TUNE_NONE);
    EXPECT_EQ(player.mCurSecondSong, -1);
    EXPECT_EQ(player.mBurstState, MUSIC_BURST_OFF);
    EXPECT_EQ(player.mDrumState, MUSIC_DRUMS_OFF);
    EXPECT_EQ(player.mDrumPosition, -1);
    // The saved positions go back to 0, whereas the drum position goes back to -1 for none.
    EXPECT_EQ(player.mSavedMainPosition, 0);
    EXPECT_EQ(player.mSavedSecondPosition, 0);
    EXPECT_EQ(player.mFadeCounter, 0);
    EXPECT_FALSE(player.mPaused);
}

TEST_F(MusicPlayerTest, PlayFromOrder_PlaysANegativePositionFromTheStart)
{
    player.StartTune(MUSIC_TUNE_DAY, 0);
    music.TakeCalls();
    // An unreadable position comes back as -1 and may be handed in as it is; it is taken as order
    // 0.
    player.PlayFromOrder(MUSIC_SONG_MAIN, -1, 1.0);
    EXPECT_EQ(music.TakeCalls().at(0), "PlayMusic(1, 0, loop)");
}

} // namespace
