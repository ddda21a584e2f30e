/*
 * Checks the game's menu from its opening to the launch of a level: locks, button places, sounds,
 * dialogs, typed phrases, cheat keys, achievements and clouds. Tests generally choose a player,
 * show the menu, run updates, call the menu's input handlers directly, and then read the menu, the
 * application, the selector animation and the recorded sounds. The player usually comes first
 * because the locks are expected to be right as soon as the menu exists. Tests that build several
 * menus kill the old one and run the deferred deletes between rounds. Changes that must last are
 * checked again after the profile is read from its file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "effects/core/reanimation.h"
#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "framework/util/paths.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/dialog_button.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/music_player.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "game/player/player_files.h"
#include "game/save/saved_game.h"
#include "game/screens/achievements_widget.h"
#include "game/screens/new_yarv_button.h"
#include "game/services/tool_tip.h"
#include "game/units/zombie.h"
#include "tests/game/screens/game_selector_fixture.h"
#include "tests/game/screens/no_board_music_host.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_image.h"
#include "tests/support/recording_music.h"
#include "tests/support/scoped_state.h"

using namespace SelectorTest;

namespace
{
// White is the tint expected on an open tombstone and grey on a locked one; dark is the other half
// of the adventure button's blink after a press.
constexpr Tavo::Color kWhite{255, 255, 255, 255};
constexpr Tavo::Color kGrey{128, 128, 128, 255};
constexpr Tavo::Color kDark{80, 80, 80, 255};

// Five tracks serve four buttons, since the adventure button has two looks. The names do not match
// the buttons: the minigame button sits on the Survival track, the puzzle button on the Challenges
// track and the survival button on the ZenGarden track, as the placement test shows.
constexpr const char* kTombstoneTracks[] = {"SelectorScreen_Adventure_button", "SelectorScreen_StartAdventure_button",
                                            "SelectorScreen_Survival_button", "SelectorScreen_Challenges_button",
                                            "SelectorScreen_ZenGarden_button"};

void WriteFile(const std::string& path, const std::string& bytes)
{
    // An output stream does not create missing folders, so they are made first. The temporary
    // stream closes at the end of its statement, so the bytes are on disk before the menu looks
    // for them.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

bool SameColor(const Tavo::Color& a, const Tavo::Color& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// TEST_F takes the suite's name from its class, so this empty class only supplies the name.
class GameSelectorTest : public GameSelectorFixture
{
};

// No update runs here, so everything checked is what construction alone leaves behind.
TEST_F(GameSelectorTest, Construction_HidesTheFlowersAndLeavesAndHoldsTheButtonsUntilTheOpeningEnds)
{
    AddPlayer("Tess", 1);
    ShowMenu();
    EXPECT_EQ(app.mGameScene.load(), SCENE_MENU);
    EXPECT_EQ(menu->mSelectorState, SELECTOR_OPEN);
    // A render group of -1 means the track is not drawn; the background and the wood signs are
    // drawn, but in different groups.
    EXPECT_EQ(RenderGroup("Flower1"), -1);
    EXPECT_EQ(RenderGroup("leaf1"), -1);
    EXPECT_EQ(RenderGroup("SelectorScreen_BG"), 1);
    EXPECT_EQ(RenderGroup("woodsign1"), 0);
    // The opening clip plays once at the menu's pace, over the sign's last frame.
    EXPECT_EQ(Selector().mFrameStart, 0);
    // The opening covers frames 0 to 3, hence a count of 4, and the base pose is frame 7.
    EXPECT_EQ(Selector().mFrameCount, kOpenLast + 1);
    EXPECT_EQ(Selector().mFrameBasePose, kSignLast);
    EXPECT_EQ(Selector().mAnimRate, 30.0f);
    EXPECT_EQ(Selector().mLoopType, LOOP_ONCE_THEN_HOLD);
    EXPECT_EQ(app.Count(Sample(SOUND_ROLL_IN)), 1);
    for (NewYarvButton* button : menu->Buttons())
    {
        SCOPED_TRACE(button->id);
        EXPECT_FALSE(button->mouseVisible);
        // The first comparison relies on the order of the button ids: those up to the change-user
        // button form one block. These buttons leave their picture to the scene during the
        // opening, while the others draw themselves from the start.
        const bool drawnByScene = button->id <= SELECTOR_BUTTON_CHANGE_USER || button->id == SELECTOR_BUTTON_SURVIVAL ||
                                  button->id == SELECTOR_BUTTON_MORBEX;
        EXPECT_EQ(button->btnNoDraw, drawnByScene);
    }
    // The tombstones' hit areas and sizes.
    EXPECT_TRUE(menu->mAdventureButton->IsPointVisible(150, 60));
    // The point (320, 5) is inside the 329 by 125 picture yet must miss, which shows that the hit
    // area is narrower than the picture's rectangle.
    EXPECT_FALSE(menu->mAdventureButton->IsPointVisible(320, 5));
    EXPECT_EQ(menu->mAdventureButton->height, 125);
    // The quit picture is 50 by 20, and the button is 10 larger in both directions.
    EXPECT_EQ(menu->mQuitButton->width, 60);
    EXPECT_EQ(menu->mQuitButton->height, 30);
    // The pedestal picture is 120 high, so the button starts at 445; the first update then moves
    // it to its track.
    EXPECT_EQ(menu->mAchievementButton->y, 600 - 120 - 35);
}

// The menu is first shown without a player, because the tune must not depend on one. A player is
// added afterwards only because the adventure press does nothing without one.
TEST_F(GameSelectorTest, Music_StartsTheMenuTuneUnlessItPlaysOrTheSongsFailed)
{
    struct Case
    {
        const char* name;
        MusicTune playing;
        bool disabled;
        std::vector<std::string> calls;
    };
    // With the title tune already playing, no call is expected at all. With failed songs the old
    // tune is still stopped but nothing is played, so the current tune ends up as none.
    const Case cases[] = {
        {"from the title", MUSIC_TUNE_TITLE_AND_MENU, false, {}},
        {"after a level", MUSIC_TUNE_DAY, false, {"StopMusic(1)", "PlayMusic(1, 152, loop)"}},
        {"songs failed", MUSIC_TUNE_DAY, true, {"StopMusic(1)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::RecordingMusicInterface music;
        NoBoardMusicHost board;
        app.mMusicPlayer = std::make_unique<MusicPlayer>(&music, &board);
        app.mMusicPlayer->mCurTune = c.playing;
        app.mMusicPlayer->mCurMainSong = MUSIC_SONG_MAIN;
        app.mMusicPlayer->mMusicDisabled = c.disabled;
        ShowMenu();
        std::vector<std::string> calls = music.TakeCalls();
        // Volume calls are dropped from the record, so the comparison covers only starts and stops
        // and their order.
        calls.erase(std::remove_if(calls.begin(), calls.end(),
                                   [](const std::string& call) { return call.starts_with("SetSongVolume") ||
                                                                        call.starts_with("SetChannelVolume"); }),
                    calls.end());
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(app.mMusicPlayer->mCurTune, c.disabled ? MUSIC_TUNE_NONE : MUSIC_TUNE_TITLE_AND_MENU);
        if (!c.disabled)
        {
            AddPlayer(c.name, 3);
            UpdateUntilOpen();
            // Empties the record, so that the stop found below can only come from the adventure
            // press.
            music.TakeCalls();
            menu->ButtonDepress(SELECTOR_BUTTON_ADVENTURE);
            const std::vector<std::string> after = music.TakeCalls();
            EXPECT_NE(std::find(after.begin(), after.end(), "StopMusic(1)"), after.end());
            EXPECT_EQ(app.mMusicPlayer->mCurTune, MUSIC_TUNE_NONE);
        }
        app.KillGameSelector();
        app.ProcessSafeDeleteList();
        // The music player holds pointers to the two locals of this round, so it must go before
        // they do, and after the menu that started the tune.
        app.mMusicPlayer.reset();
        app.mProfile = nullptr;
    }
}

TEST_F(GameSelectorTest, Opening_WithAPlayerEndsInTheSignThenIdleWithLiveButtons)
{
    AddPlayer("Tess", 3);
    ShowMenu();
    for (const char* track : kTombstoneTracks)
    {
        const std::string name = track;
        // One of the two adventure looks is already hidden by the player's progress, so neither is
        // expected to be drawn here; the other three tombstones are drawn by the scene until the
        // opening ends.
        if (name != "SelectorScreen_Adventure_button" && name != "SelectorScreen_StartAdventure_button")
        {
            EXPECT_EQ(RenderGroup(track), 0) << track;
        }
    }
    UpdateUntilOpen();
    EXPECT_EQ(menu->mSelectorState, SELECTOR_IDLE);
    // The buttons now draw the tombstones themselves, so the scene's tracks must be hidden or the
    // pictures would appear twice.
    for (const char* track : kTombstoneTracks)
        EXPECT_EQ(RenderGroup(track), -1) << track;
    for (NewYarvButton* button : menu->Buttons())
    {
        SCOPED_TRACE(button->id);
        EXPECT_TRUE(button->mouseVisible);
        // Only the change-user button stays undrawn, its sign being part of the scene.
        EXPECT_EQ(button->btnNoDraw, button->id == SELECTOR_BUTTON_CHANGE_USER);
    }
    // The sign clip plays once the opening has ended.
    int32_t start = 0;
    int32_t count = 0;
    // Fills both values by reference; for frames 4 to 7 that is a start of 4 and a count of 4.
    Selector().FindAnimRange("anim_sign", start, count);
    EXPECT_EQ(Selector().mFrameStart, start);
    EXPECT_EQ(Selector().mFrameCount, count);
    EXPECT_EQ(Selector().mLoopType, LOOP_ONCE_THEN_HOLD);
}

// Without a player the opening leads to the name dialog instead of to the idle state, and the sign
// follows only when that dialog is gone.
TEST_F(GameSelectorTest, Opening_WithoutAPlayerWaitsForTheNameDialogBeforeTheSign)
{
    ShowMenu();
    UpdateUntilOpen();
    ASSERT_EQ(menu->mSelectorState, SELECTOR_NEW_USER);
    // While a name is asked for, the sign stays up.
    Tavo::Dialog* nameDialog = app.GetDialog(DIALOG_NEW_USER);
    ASSERT_NE(nameDialog, nullptr);
    EXPECT_EQ(nameDialog->x, (800 - nameDialog->width) / 2);
    // Thirty updates with the dialog open must not move the state on, so the wait depends on the
    // dialog and not on a timer.
    Update(30);
    EXPECT_EQ(menu->mSelectorState, SELECTOR_NEW_USER);
    // The dialog is closed without a name being entered, and the menu still goes on; the closing
    // is what counts, not whether a player now exists.
    app.KillDialogById(30);
    Update(1);
    EXPECT_EQ(menu->mSelectorState, SELECTOR_SHOW_SIGN);
    // Bounded like UpdateUntilOpen, so a sign that does not finish fails the check below instead
    // of looping on.
    for (int i = 0; i < 500 && menu->mSelectorState == SELECTOR_SHOW_SIGN; ++i)
        Update(1);
    EXPECT_EQ(menu->mSelectorState, SELECTOR_IDLE);
}

// Placement happens on updates, so one is run before the positions are read.
TEST_F(GameSelectorTest, Update_PlacesEveryButtonAtItsTrackPlusItsOffset)
{
    AddPlayer("Tess", 2);
    ShowMenu();
    Update(1);
    struct Case
    {
        NewYarvButton* button;
        float x;
        float y;
    };
    // Tombstones sit exactly at their tracks, while the others add an offset to a background or
    // sign track. The left background gives the achievements button -5 + 20 = 15 and 3 + 480 =
    // 483.
    const Case cases[] = {
        {menu->mAdventureButton.get(), 400, 60},
        {menu->mMinigameButton.get(), 402, 170},
        {menu->mPuzzleButton.get(), 403, 250},
        {menu->mSurvivalButton.get(), 404, 330},
        {menu->mZenGardenButton.get(), kRightX + 100, kRightY + 360},
        {menu->mOptionsButton.get(), kRightX + 494, kRightY + 434},
        {menu->mQuitButton.get(), kRightX + 644, kRightY + 469},
        {menu->mHelpButton.get(), kRightX + 576, kRightY + 458},
        {menu->mAlmanacButton.get(), kRightX + 256, kRightY + 387},
        {menu->mStoreButton.get(), kRightX + 334, kRightY + 441},
        {menu->mChangeUserButton.get(), 41 + 24, 130 + 10},
        {menu->mMorbexButton.get(), 60, 190},
        {menu->mAchievementButton.get(), kLeftX + 20, kLeftY + 480},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button->id);
        // Positions are cut, not rounded: the options button's 10.75 + 494 = 504.75 becomes 504.
        // The fractions in the scene's coordinates are there to tell the two apart.
        EXPECT_EQ(c.button->x, int(c.x));
        EXPECT_EQ(c.button->y, int(c.y));
    }
}

// At level 1 the start look is used, whose track lies one pixel right of and below the usual one,
// so (401, 61) proves which track was read.
TEST_F(GameSelectorTest, Update_StartLookUsesTheStartTombstoneTrack)
{
    AddPlayer("Tess", 1);
    ShowMenu();
    Update(1);
    EXPECT_EQ(menu->mAdventureButton->x, 401);
    EXPECT_EQ(menu->mAdventureButton->y, 61);
}

TEST_F(GameSelectorTest, PlaceButtonAtTrack_LeavesTheButtonOnAMissingTrackOrANonFinitePosition)
{
    AddPlayer("Tess", 2);
    ShowMenu();
    NewYarvButton* button = menu->mOptionsButton.get();
    // A place that no track gives, so any move by the calls below would show.
    button->Move(7, 9);
    menu->PlaceButtonAtTrack(button, "no_such_track", 0, 0);
    EXPECT_EQ(button->x, 7);
    EXPECT_EQ(button->y, 9);

    Reanimation& selector = Selector();
    ReanimDefinition* definition = selector.mDefinition;
    const int32_t track = selector.TrackIndexByName("SelectorScreen_BG_Right");
    // The last value is finite but far outside the range of int, and converting such a float to
    // int is undefined, so it must be refused just like NaN and infinity.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3.0e38f})
    {
        SCOPED_TRACE(bad);
        // The value goes into all frames of the track, so the result does not depend on the frame
        // the animation is at.
        for (int32_t frame = 0; frame < definition->mTracks.mItems[track].mTransforms.mCount; ++frame)
            definition->mTracks.mItems[track].mTransforms.mItems[frame].mX = bad;
        menu->PlaceButtonAtTrack(button, "SelectorScreen_BG_Right", 494, 434);
        EXPECT_EQ(button->x, 7);
        EXPECT_EQ(button->y, 9);
    }
}

// Builds a new menu per case, because the locks are read right after construction, with no update
// in between.
TEST_F(GameSelectorTest, Locks_FollowTheProgressOfThePlayer)
{
    struct Case
    {
        const char* name;
        bool player;
        int32_t level;
        bool finished;
        bool almanac, store, garden, startLook, locked;
        int32_t shadowGroup;
        Tavo::Image* shadowImage;
    };
    // Almanac, store and garden open one after another along the levels 15, 25 and 45. The last
    // case is at level 1 again but has finished the adventure: everything is open, the usual look
    // is back, and a low level alone must not lock it.
    const Case cases[] = {
        {"no player", false, 1, false, false, false, false, true, true, -1, nullptr},
        {"level 1", true, 1, false, false, false, false, true, true, -1, nullptr},
        {"level 15", true, 15, false, true, false, false, false, true, 0, IMAGE_REANIM_SELECTORSCREEN_ALMANAC_SHADOW},
        {"level 25", true, 25, false, true, true, false, false, true, 0, nullptr},
        {"level 45", true, 45, false, true, true, true, false, true, 0, nullptr},
        {"finished", true, 1, true, true, true, true, false, false, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.mProfile = nullptr;
        if (c.player)
        {
            PlayerProfile* profile = AddPlayer(c.name, c.level);
            profile->FinishedAdventure() = c.finished ? 1 : 0;
        }
        ShowMenu();
        // Without a player the menu counts as being at level 1.
        EXPECT_EQ(menu->mLevel, c.level);
        for (auto [button, shown] : {std::pair{menu->mAlmanacButton.get(), c.almanac},
                                     std::pair{menu->mStoreButton.get(), c.store},
                                     std::pair{menu->mZenGardenButton.get(), c.garden}})
        {
            // A hidden button is disabled as well, so it cannot be used while it is not seen.
            EXPECT_EQ(button->visible, shown) << button->id;
            EXPECT_EQ(button->disabled, !shown) << button->id;
        }
        EXPECT_EQ(menu->mShowStartButton, c.startLook);
        EXPECT_EQ(menu->mAdventureButton->buttonImage, c.startLook ? IMAGE_REANIM_SELECTORSCREEN_STARTADVENTURE_BUTTON
                                                                   : IMAGE_REANIM_SELECTORSCREEN_ADVENTURE_BUTTON);
        // Only one adventure look may be drawn, so the other track has to be hidden.
        EXPECT_EQ(RenderGroup(c.startLook ? "SelectorScreen_Adventure_button" : "SelectorScreen_StartAdventure_button"), -1);
        EXPECT_EQ(menu->mMinigamesLocked, c.locked);
        EXPECT_EQ(menu->mHasTrophy, c.finished);
        const Tavo::Color expected = c.locked ? kGrey : kWhite;
        EXPECT_TRUE(SameColor(menu->mPuzzleButton->colors[Tavo::BUTTONCOLOR_BKG], expected));
        Reanimation& selector = Selector();
        // The puzzle tombstone lives on the Challenges track; button and track must carry the same
        // tint, since the scene draws it during the opening and the button afterwards.
        const int32_t puzzleTrack = selector.TrackIndexByName("SelectorScreen_Challenges_button");
        EXPECT_TRUE(SameColor(selector.mTrackInstances[puzzleTrack].mTrackColor, expected));
        // A colour meant for a missing track never lands on track 0.
        EXPECT_TRUE(SameColor(selector.mTrackInstances[0].mTrackColor, kWhite));
        const int32_t shadow = selector.TrackIndexByName("almanac_key_shadow");
        // With the almanac alone the shadow uses a picture of its own; once the store is open too,
        // a null override leaves the track with its usual picture.
        EXPECT_EQ(selector.mTrackInstances[shadow].mRenderGroup, c.shadowGroup);
        if (c.shadowGroup == 0)
        {
            EXPECT_EQ(selector.mTrackInstances[shadow].mImageOverride, c.shadowImage);
        }
        app.KillGameSelector();
        app.ProcessSafeDeleteList();
    }
}

// Level 30 leaves all three modes locked by progress, so the one that is open owes it to its own
// flag, and the flag must not open its neighbours.
TEST_F(GameSelectorTest, Locks_ProfileFlagsUnlockTheirTombstones)
{
    PlayerProfile* profile = AddPlayer("Tess", 30);
    profile->mPuzzlesUnlocked = 1;
    ShowMenu();
    EXPECT_TRUE(menu->mMinigamesLocked);
    EXPECT_FALSE(menu->mPuzzleLocked);
    EXPECT_TRUE(menu->mSurvivalLocked);
    EXPECT_FALSE(menu->mShowStartButton);
}

// Puzzle and survival stay locked for this player, so they are silent on hover but still sound
// when pressed. The handlers are called by id, without moving a mouse.
TEST_F(GameSelectorTest, Sounds_HoverBleepsButOnALockedTombstoneAndPressesSoundByKind)
{
    PlayerProfile* profile = AddPlayer("Tess", 5);
    profile->mMiniGamesUnlocked = 1;
    ShowMenu();
    struct Case
    {
        int id;
        bool bleeps;
        int64_t press;
    };
    const Case cases[] = {
        {SELECTOR_BUTTON_ADVENTURE, true, SOUND_GRAVEBUTTON}, {SELECTOR_BUTTON_MINIGAMES, true, SOUND_GRAVEBUTTON},
        {SELECTOR_BUTTON_PUZZLE, false, SOUND_GRAVEBUTTON},   {SELECTOR_BUTTON_SURVIVAL, false, SOUND_GRAVEBUTTON},
        {SELECTOR_BUTTON_MORBEX, true, SOUND_GRAVEBUTTON},    {SELECTOR_BUTTON_OPTIONS, true, SOUND_TAP},
        {SELECTOR_BUTTON_QUIT, true, SOUND_TAP},              {SELECTOR_BUTTON_ACHIEVEMENTS, true, SOUND_TAP},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // The counts below are totals since the last clear, so sounds of an earlier case would
        // spoil them.
        app.sounds.clear();
        menu->ButtonMouseEnter(c.id);
        EXPECT_EQ(app.Count(Kind(SFX_BLEEP)), c.bleeps ? 1 : 0);
        menu->ButtonPress(c.id);
        EXPECT_EQ(app.Count(Sample(c.press)), 1);
    }
}

// The expected texts go through the same table lookup as the dialog's, so the test follows the
// table and does not fix any wording.
TEST_F(GameSelectorTest, LockedPress_AsksForTheLockedMessageAndNothingElse)
{
    struct Case
    {
        int id;
        const char* text;
    };
    AddPlayer("Tess", 5);
    ShowMenu();
    UpdateUntilOpen();
    for (const Case c : {Case{SELECTOR_BUTTON_MINIGAMES, "[MINIGAME_LOCKED_MESSAGE]"},
                         Case{SELECTOR_BUTTON_PUZZLE, "[PUZZLE_LOCKED_MESSAGE]"},
                         Case{SELECTOR_BUTTON_SURVIVAL, "[SURVIVAL_LOCKED_MESSAGE]"}})
    {
        SCOPED_TRACE(c.id);
        menu->ButtonDepress(c.id);
        Tavo::Dialog* dialog = app.GetDialog(48);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->header, LookupText("[MODE_LOCKED]"));
        EXPECT_EQ(dialog->lines, LookupText(c.text));
        EXPECT_EQ(app.mGameSelector, menu);
        // Closed before the next case, so that the dialog found there is the one the next press
        // opened.
        app.KillDialogById(48);
    }
}

// The first round uses the button and the second the Escape key, code 27; both must end in the
// same dialog with the same label and place.
TEST_F(GameSelectorTest, QuitButtonAndEscape_OpenTheSameCentredQuitQuestion)
{
    AddPlayer("Tess", 5);
    ShowMenu();
    UpdateUntilOpen();
    for (int way = 0; way < 2; ++way)
    {
        SCOPED_TRACE(way);
        if (way == 0)
            menu->ButtonDepress(SELECTOR_BUTTON_QUIT);
        else
            menu->KeyDown(27);
        // The yes button belongs to the derived class, and the cast yields null both for a missing
        // dialog and for one of another type, so one check covers both.
        auto* dialog = dynamic_cast<YarvDialog*>(app.GetDialog(13));
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->mYesButton, nullptr);
        EXPECT_EQ(dialog->mYesButton->label, LookupText("[QUIT_BUTTON]"));
        EXPECT_EQ(dialog->x, (800 - dialog->width) / 2);
        // Centred on the 800 by 600 screen from the dialog's own size, so a longer text does not
        // break the check.
        EXPECT_EQ(dialog->y, (600 - dialog->height) / 2);
        app.KillDialogById(13);
    }
}

// The signs whose pictures are drawn away from their buttons' places answer where the picture is,
// and not on the strip between the place and the picture.
TEST_F(GameSelectorTest, SignsAnswerWhereTheirPicturesAreDrawn)
{
    AddPlayer("Tess", 2);
    ShowMenu();
    UpdateUntilOpen();
    struct Case
    {
        const NewYarvButton* button;
        int dx;
        int dy;
        bool hits;
    };
    const NewYarvButton* help = menu->mHelpButton.get();
    const NewYarvButton* options = menu->mOptionsButton.get();
    const NewYarvButton* quit = menu->mQuitButton.get();
    // The points come in pairs around the edges. Help starts 30 below its place and is 30 high, so
    // an offset of 29 misses, 30 hits and 61 is past the end.
    const Case cases[] = {
        // Help: 60 by 30, drawn from 30 below the button's place.
        {help, 30, 10, false}, {help, 30, 29, false}, {help, 30, 30, true}, {help, 30, 45, true},
        {help, 2, 58, true}, {help, 58, 58, true}, {help, 30, 61, false},
        // Options: 80 by 40, drawn from 15 below.
        {options, 40, 5, false}, {options, 40, 14, false}, {options, 40, 15, true}, {options, 2, 53, true},
        {options, 78, 54, true}, {options, 40, 56, false},
        // Quit: 50 by 20, drawn 5 in from each side of a button 10 larger; the margin is a larger
        // target for a small sign.
        {quit, 5, 5, true}, {quit, 54, 24, true}, {quit, 0, 0, true}, {quit, 59, 29, true},
        {quit, 60, 15, false}, {quit, 30, 30, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.button->id << " at " << c.dx << "," << c.dy);
        // The button's place is relative to the menu while the lookup takes screen coordinates, so
        // the menu's own position is added.
        const int left = menu->x + c.button->x;
        const int top = menu->y + c.button->y;
        // Asks the widget manager instead of the button, so a point counts only if the button
        // really receives it among all the widgets there.
        const Tavo::Widget* hit = app.widgetManager->GetWidgetAt(left + c.dx, top + c.dy);
        // A miss may land on the menu or on another widget; all that matters is that it is not
        // this button.
        EXPECT_EQ(hit == c.button, c.hits);
    }
}

// The cases run in order on one menu and depend on each other: the second click uses up flower 0,
// so the third, on its very centre, must do nothing.
TEST_F(GameSelectorTest, Flowers_EachAnswersOneClickWithinTwentyPixels)
{
    AddPlayer("Tess", 5);
    ShowMenu();
    struct Case
    {
        int x;
        int y;
        int flower; // -1: none
    };
    // The centres are (765, 483), (663, 455) and (701, 439). Going 10 left and 10 down from the
    // last gives a distance of about 14.1, inside the radius of 20.
    const Case cases[] = {
        {765 + 20, 483, -1}, // exactly 20 away is not closer than 20
        {765 + 19, 483, 0},  {765, 483, -1}, // a flower plays once
        {663, 455 - 12, 1},  {701 - 10, 439 + 10, 2}, {100, 100, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        app.sounds.clear();
        // Rates are compared with those just before the click and not with a fixed value, since a
        // flower clicked in an earlier case keeps its rate of 24.
        std::vector<float> before;
        for (uint32_t id : menu->mFlowerReanimIds)
            before.push_back(app.FindReanimation(id)->mAnimRate);
        menu->MouseDownDispatch(c.x, c.y, 1);
        for (int i = 0; i < GameSelector::kNumFlowers; ++i)
        {
            const float rate = app.FindReanimation(menu->mFlowerReanimIds[size_t(i)])->mAnimRate;
            EXPECT_EQ(rate, i == c.flower ? 24.0f : before[size_t(i)]) << i;
        }
        EXPECT_EQ(app.Count(Kind(SFX_LIMBS_POP)), c.flower >= 0 ? 1 : 0);
    }
}

// Follows one launch update by update. The branch taken depends on level, potted plants, pending
// store visit and saved file, and the cases differ in just these.
TEST_F(GameSelectorTest, Adventure_BlinksLaughsAndLaunchesOnUpdate451)
{
    struct Case
    {
        const char* name;
        int32_t level;
        int32_t pottedPlants;
        bool storePending;
        const char* savedFile; // "" none, "v4", "dat"
        GameMode mode;
        int32_t boardLevel;
        // A resumed start reads the saved file, which no format reads here: it is kept aside as
        // ".bad" and a new level plays.
        bool resumed;
    };
    // A first game goes to the intro only without a saved file; either format turns it into an
    // adventure at level 1. At level 45 the garden comes first only while there are no potted
    // plants. A pending store visit starts level 35 without touching the saved file.
    const Case cases[] = {
        {"first game", 1, 0, false, "", GAMEMODE_INTRO, 0, false},
        {"first game, saved", 1, 0, false, "v4", GAMEMODE_ADVENTURE, 1, true},
        {"first game, old save", 1, 0, false, "dat", GAMEMODE_ADVENTURE, 1, true},
        {"later level", 7, 0, false, "v4", GAMEMODE_ADVENTURE, 7, true},
        {"store visit due", 35, 0, true, "v4", GAMEMODE_ADVENTURE, 35, false},
        {"garden tutorial", 45, 0, false, "v4", GAMEMODE_ZEN_GARDEN, 0, false},
        {"garden with plants", 45, 1, false, "v4", GAMEMODE_ADVENTURE, 45, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.mProfile = nullptr;
        PlayerProfile* profile = AddPlayer(c.name, c.level);
        profile->mNumPottedPlants = c.pottedPlants;
        profile->mNeedsStoreVisit = c.storePending ? 1 : 0;
        ASSERT_TRUE(profile->SaveDetails());
        const std::string v4 = GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
        const std::string dat = GetLegacySaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
        // The files hold plain text in no save format, so trying to load one leaves a visible
        // trace while a level still starts.
        if (std::string(c.savedFile) == "v4")
            WriteFile(v4, "saved");
        if (std::string(c.savedFile) == "dat")
            WriteFile(dat, "saved");
        ShowMenu();
        UpdateUntilOpen();
        // Drops the sounds of the opening, so the counts below start at the press.
        app.sounds.clear();
        menu->ButtonDepress(SELECTOR_BUTTON_ADVENTURE);
        EXPECT_TRUE(menu->mStartingGame);
        EXPECT_EQ(app.Count(Sample(SOUND_LOSEMUSIC)), 1);
        EXPECT_EQ(app.Count(Kind(SFX_DIRT_RISE)), 1);
        Reanimation* hand = app.FindReanimation(menu->mHandReanimId);
        ASSERT_NE(hand, nullptr);
        // The rocks are exempt from the clip rectangle and the hand is not, so the hand alone is
        // cut off as it rises.
        for (const char* rock : {"rock1", "ROCK2"})
            EXPECT_TRUE(hand->mTrackInstances[hand->TrackIndexByName(rock)].mIgnoreClipRect) << rock;
        EXPECT_FALSE(hand->mTrackInstances[hand->TrackIndexByName("Zombie_hand")].mIgnoreClipRect);
        // With the buttons disabled, no second choice can be made while the launch counts down.
        for (NewYarvButton* button : menu->Buttons())
            EXPECT_TRUE(button->disabled) << button->id;

        TestSupport::LogCapture log;
        for (int32_t counter = 1; counter <= 450; ++counter)
        {
            Update(1);
            // Updates 1 to 9 are dark, 10 to 19 white, 20 to 29 dark again: ten updates for each
            // half of the blink, with the counter starting at 1.
            const bool dark = counter % 20 < 10;
            ASSERT_TRUE(SameColor(menu->mAdventureButton->colors[Tavo::BUTTONCOLOR_BKG], dark ? kDark : kWhite))
                << counter;
            // The count must stay at 1 after update 125, so a laugh repeated later in the
            // countdown would fail too. ASSERT ends the test at the first bad update instead of
            // reporting hundreds.
            ASSERT_EQ(app.Count(Sample(SOUND_EVILLAUGH)), counter >= 125 ? 1 : 0) << counter;
        }
        EXPECT_EQ(app.mGameSelector, menu);
        EXPECT_EQ(app.mBoard, nullptr);
        // The 451st update makes the switch: the menu was still there and no board existed after
        // 450.
        Update(1);
        EXPECT_EQ(app.mGameSelector, nullptr);
        // A focused board in the level's intro, on every branch.
        ASSERT_NE(app.mBoard, nullptr);
        EXPECT_EQ(app.widgetManager->focusWidget, app.mBoard);
        EXPECT_EQ(app.mGameMode, c.mode);
        EXPECT_EQ(app.mBoard->mLevel, c.boardLevel);
        EXPECT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
        // A case without a file falls to the current format's name, where no ".bad" file is
        // expected either.
        const std::string written = std::string(c.savedFile) == "dat" ? dat : v4;
        EXPECT_EQ(std::filesystem::exists(written + ".bad"), c.resumed);
        app.KillBoard();
        app.ProcessSafeDeleteList();
        // Removes both names and their set-aside copies, so that a later case cannot find them;
        // removing a file that does not exist is not an error.
        for (const std::string& file : {v4, dat, v4 + ".bad", dat + ".bad"})
            std::filesystem::remove(file);
    }
}

TEST_F(GameSelectorTest, Adventure_AFirstLevelSavedInASaveFolderNamedFromTheWorkingFolderIsResumed)
{
    // "-savedir" given relatively, from the folder above it, and made absolute from there as
    // start-up makes it; the data files are looked for under the fixture's resource folder,
    // elsewhere.
    const std::filesystem::path folder = std::filesystem::path(folders.UserPath("")).parent_path();
    // The folder's parent becomes the working folder, so the folder's bare name is a valid
    // relative path from here.
    TestSupport::ScopedWorkingFolder working(folder.parent_path().string());
    // Absolute again before the working folder goes back, for whatever the tear-down writes.
    TestSupport::ScopedAppFolders absoluteAgain;
    // The trailing slash makes it a folder prefix, to which file names can be added directly.
    gUserDataFolder = ResolveRelativePath(folder.filename().string() + "/", "");
    struct Case
    {
        const char* name;
        bool legacy;
    };
    const Case cases[] = {{"current format", false}, {"older format", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.mProfile = nullptr;
        PlayerProfile* profile = AddPlayer(c.name, 1);
        const std::string saved = c.legacy ? GetLegacySaveGameFileName(GAMEMODE_ADVENTURE, profile->mId)
                                           : GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
        // Checks the set-up itself: if the save's name lay outside this folder, the rest would say
        // nothing about a relative save folder.
        ASSERT_TRUE(IsPathInsideFolder(saved, folder.string()));
        WriteFile(saved, "saved");
        ShowMenu();
        UpdateUntilOpen();
        menu->ButtonDepress(SELECTOR_BUTTON_ADVENTURE);
        TestSupport::LogCapture log;
        Update(451);
        // The file was found and tried, so the adventure goes on rather than the intro starting.
        ASSERT_NE(app.mBoard, nullptr);
        EXPECT_EQ(app.mGameMode, GAMEMODE_ADVENTURE);
        // The log line must contain the full path, which shows that this very file was tried; on
        // failure the captured lines are printed.
        EXPECT_TRUE(log.Contains("Saved game '" + saved + "'")) << ::testing::PrintToString(log.Texts());
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// Two pools can hand out the same ids. The level restores its animations under their old ids while
// the dying menu still holds equal ones, so the menu must not remove animations by id once the
// level is loaded.
TEST_F(GameSelectorTest, Adventure_AResumedLevelKeepsTheAnimationsItLoadedUnderIdsTheMenuHeld)
{
    // A level saved in an earlier session: its animations took the first slots and serials of that
    // session's pools, as the menu's take them in this one.
    PlayerProfile* profile = AddPlayer("Tess", 7);
    app.MakeNewBoard();
    std::vector<uint32_t> saved;
    // Twenty-four animations take enough of the first slots for the menu's own to fall among them
    // later; their ids are kept to look them up after the load.
    for (int i = 0; i < 24; ++i)
    {
        Reanimation* reanim = AllocReanimation(app.mEffectSystem->mReanimationHolder.get(), 10.0f * float(i), 0.0f,
                                               0, ReanimType(112));
        ASSERT_NE(reanim, nullptr);
        saved.push_back(app.mEffectSystem->mReanimationHolder->IdOf(reanim));
    }
    std::vector<uint8_t> file;
    ASSERT_TRUE(BuildSavedGame(*app.mBoard, nullptr, file));
    app.KillBoard();
    app.ProcessSafeDeleteList();
    // A fresh effect system starts its pools anew, as a new run of the program would, so the menu
    // gets ids from the same beginning. The old board has to be gone by then, since its animations
    // lived in the old system.
    app.mEffectSystem = std::make_unique<EffectSystem>();
    app.mEffectSystem->Init();
    WriteFile(GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId), std::string(file.begin(), file.end()));

    ShowMenu();
    UpdateUntilOpen();
    menu->ButtonDepress(SELECTOR_BUTTON_ADVENTURE);
    // Collected after the press, because the hand's id exists only once the launch has begun.
    std::vector<uint32_t> menuIds = {menu->mSelectorReanimId, menu->mLeafReanimId, menu->mHandReanimId};
    menuIds.insert(menuIds.end(), menu->mCloudReanimIds.begin(), menu->mCloudReanimIds.end());
    menuIds.insert(menuIds.end(), menu->mFlowerReanimIds.begin(), menu->mFlowerReanimIds.end());
    const bool shared = std::any_of(menuIds.begin(), menuIds.end(), [&](uint32_t id) {
        // An id of 0 stands for no animation and must not count as a match.
        return id != 0 && std::find(saved.begin(), saved.end(), id) != saved.end();
    });
    // Without a shared id the test would pass whatever the menu deletes, so this condition is
    // required before going on.
    ASSERT_TRUE(shared) << "the case needs a menu id that the saved level uses too";

    Update(451);
    ASSERT_NE(app.mBoard, nullptr);
    // The continue dialog shows that the saved level was loaded and not replaced by a new one.
    ASSERT_NE(app.GetDialog(DIALOG_CONTINUE), nullptr);
    // The menu's deferred delete comes after the load.
    app.ProcessSafeDeleteList();
    app.mEffectSystem->ProcessDeletes();
    for (uint32_t id : saved)
    {
        // Looked up through the id and checked for the dead mark as well, since an animation
        // marked dead can still be found until the deletes run.
        const Reanimation* reanim = app.FindReanimation(id);
        ASSERT_NE(reanim, nullptr) << std::hex << id;
        EXPECT_FALSE(reanim->mDead) << std::hex << id;
    }
}

// The press must leave no half-started launch: no hand, no sounds, and buttons that still work.
TEST_F(GameSelectorTest, Adventure_WithoutAPlayerDoesNothing)
{
    ShowMenu();
    UpdateUntilOpen();
    menu->ButtonDepress(SELECTOR_BUTTON_ADVENTURE);
    EXPECT_FALSE(menu->mStartingGame);
    EXPECT_EQ(menu->mHandReanimId, 0u);
    EXPECT_EQ(app.Count(Sample(SOUND_LOSEMUSIC)), 0);
    EXPECT_EQ(app.Count(Kind(SFX_DIRT_RISE)), 0);
    EXPECT_FALSE(menu->mAdventureButton->disabled);
}

TEST_F(GameSelectorTest, Adventure_APlayerGoneDuringTheCountdownKeepsTheMenuUsable)
{
    AddPlayer("Tess", 4);
    ShowMenu();
    UpdateUntilOpen();
    menu->ButtonDepress(SELECTOR_BUTTON_ADVENTURE);
    // Taken away after the press, so the check at the press has already passed and only the launch
    // itself can notice.
    app.mProfile = nullptr;
    TestSupport::LogCapture log;
    Update(451);
    EXPECT_EQ(app.mGameSelector, menu);
    // The countdown had disabled the buttons, so staying on the menu also means ending the start
    // and enabling them again.
    EXPECT_EQ(app.mBoard, nullptr);
    EXPECT_FALSE(menu->mStartingGame);
    EXPECT_FALSE(menu->mAdventureButton->disabled);
    EXPECT_TRUE(log.Contains("Adventure launch without a player; the menu stays"));
}

// Dialog 13 is the quit question that Escape opens otherwise; during the countdown it must not
// appear.
TEST_F(GameSelectorTest, Escape_IsIgnoredWhileTheHandRises)
{
    AddPlayer("Tess", 4);
    ShowMenu();
    UpdateUntilOpen();
    menu->ButtonDepress(SELECTOR_BUTTON_ADVENTURE);
    menu->KeyDown(27);
    EXPECT_EQ(app.GetDialog(13), nullptr);
}

// The steps add up to the full slide: 1 + 36 + 37 = 74 updates leave the counter at 1, and one
// more ends it.
TEST_F(GameSelectorTest, Slide_EndsOnTargetIn75UpdatesAndIgnoresPresses)
{
    AddPlayer("Tess", 4);
    ShowMenu();
    UpdateUntilOpen();
    menu->ButtonDepress(SELECTOR_BUTTON_ACHIEVEMENTS);
    EXPECT_EQ(menu->mSlideCounter, 75);
    Update(1);
    // Pressed in the middle of the slide; the quit dialog must not open over a moving menu.
    menu->ButtonDepress(SELECTOR_BUTTON_QUIT);
    EXPECT_EQ(app.GetDialog(13), nullptr);
    Update(36);
    // About halfway only a wide range is checked, so the shape of the movement may change while
    // its ends stay fixed.
    EXPECT_LT(menu->y, -100);
    EXPECT_GT(menu->y, -500);
    Update(37);
    EXPECT_EQ(menu->mSlideCounter, 1);
    Update(1);
    EXPECT_EQ(menu->x, 0);
    EXPECT_EQ(menu->y, -600);
    EXPECT_EQ(menu->mSlideCounter, 0);
    // Further updates must not push the menu beyond its target.
    Update(5);
    EXPECT_EQ(menu->y, -600);
}

// Types a phrase into the menu, one key code per character (letters as capitals).
void Type(GameSelector& menu, const std::string& phrase)
{
    // The cast matters because toupper is undefined for a negative char; a space is passed on
    // unchanged, as "glimmer pox" needs.
    for (char c : phrase)
        menu.KeyDown(c == ' ' ? ' ' : std::toupper(static_cast<unsigned char>(c)));
}

TEST_F(GameSelectorTest, Phrases_SwitchTheirModesAndTheTreePhrasesBuzzBelowTheirHeight)
{
    struct Case
    {
        const char* phrase;
        int32_t tree;
        int mode; // -1: no switch
        std::string sound;
    };
    // The three tree phrases are tried one below their height and exactly at it: 999 and 1000, 499
    // and 500, 99 and 100. A record of -1 read as unsigned is 4294967295, which is above 1000.
    const Case cases[] = {
        {"zoravivu", 0, 0, Kind(SFX_POLEVAULT)},
        {"glimmer pox", 0, 1, Kind(SFX_ICECART)},
        {"glomph", 0, 2, Sample(SOUND_BOING)},
        {"sqworl", 999, -1, Sample(SOUND_BUZZER)},
        {"sqworl", 1000, 3, Kind(SFX_JUICY)},
        {"sqworl", -1, 3, Kind(SFX_JUICY)}, // the record is an unsigned count
        {"zibbo", 499, -1, Sample(SOUND_BUZZER)},
        {"zibbo", 500, 4, Kind(SFX_DANCER)},
        {"frumple", 99, -1, Sample(SOUND_BUZZER)},
        {"frumple", 100, 5, Sample(SOUND_LOADINGBAR_FLOWER)},
        {"tarquen", 0, 6, Sample(SOUND_TARQUEN)},
    };
    app.mTypingChecks[0] = std::make_unique<TypingCheck>("zzq");
    const char* phrases[] = {"zoravivu", "plinkerva", "wobblefrog", "glimmer pox", "glomph",
                             "sqworl",   "zibbo",     "frumple",    "tarquen"};
    // The slot decides what a phrase does, not its text: slot 0 is taken above, so phrase i goes
    // to slot i + 1, which puts "sqworl" in 6 and "tarquen" in 9. Changing the order here would
    // change the effects.
    for (size_t i = 0; i < std::size(phrases); ++i)
        app.mTypingChecks[i + 1] = std::make_unique<TypingCheck>(phrases[i]);
    PlayerProfile* profile = AddPlayer("Tess", 4);
    ASSERT_TRUE(profile->SaveDetails());
    ShowMenu();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.phrase << " " << c.tree);
        profile->mChallengeRecords[GAMEMODE_TREE_OF_WISDOM] = c.tree;
        // A phrase toggles its mode, so the state is copied before each case; the second accepted
        // "sqworl" turns its mode off again.
        const auto before = app.mHiddenModes;
        app.sounds.clear();
        Type(*menu, c.phrase);
        for (int mode = 0; mode < YarvApp::kNumHiddenModes; ++mode)
            EXPECT_EQ(app.mHiddenModes[size_t(mode)], mode == c.mode ? !before[size_t(mode)] : before[size_t(mode)])
                << mode;
        // The whole list is compared, so a second sound, or one from a half-typed phrase, would
        // fail as well.
        EXPECT_EQ(app.sounds, std::vector<std::string>{c.sound});
    }
    EXPECT_TRUE(profile->mAchievements[19]);
    // Chosen again, the player is read from its file: the achievement was written there.
    ASSERT_EQ(app.mProfileMgr->GetProfile("Tess"), profile);
    EXPECT_TRUE(profile->mAchievements[19]);
}

TEST_F(GameSelectorTest, Phrases_TheFirstCompletedCheckTakesTheKey)
{
    // Both checks complete on the same key; only the first acts.
    app.mTypingChecks[0] = std::make_unique<TypingCheck>("ab");
    // Slot 9 would switch mode 6, so that mode staying off proves that the later check did not act
    // on the shared last key.
    app.mTypingChecks[9] = std::make_unique<TypingCheck>("b");
    ShowMenu();
    Type(*menu, "ab");
    EXPECT_EQ(app.sounds.back(), Kind(SFX_TAP2));
    EXPECT_FALSE(app.mHiddenModes[6]);
    // Without a player the tree phrases only buzz.
    app.mTypingChecks[7] = std::make_unique<TypingCheck>("zibbo");
    Type(*menu, "zibbo");
    EXPECT_EQ(app.sounds.back(), Sample(SOUND_BUZZER));
}

// While the hand rises only Escape is held back: the typed phrases still listen.
TEST_F(GameSelectorTest, Phrases_AreHeardWhileTheHandRises)
{
    // Slot 5 belongs to mode 2, the same pairing as in the table of phrases above.
    app.mTypingChecks[5] = std::make_unique<TypingCheck>("glomph");
    AddPlayer("Tess", 4);
    ShowMenu();
    UpdateUntilOpen();
    menu->ButtonDepress(SELECTOR_BUTTON_ADVENTURE);
    ASSERT_TRUE(menu->mStartingGame);
    const bool before = app.mHiddenModes[2];
    Type(*menu, "glomph");
    EXPECT_EQ(app.mHiddenModes[2], !before);
    EXPECT_EQ(app.sounds.back(), Sample(SOUND_BOING));
    menu->KeyDown(27);
    EXPECT_EQ(app.GetDialog(13), nullptr);
}

// Covers the whole effect of the key: money, flags, records, the saved level, the menu's own locks
// and the profile's file.
TEST_F(GameSelectorTest, CheatKeyU_UnlocksAllButKeepsTheEndlessRecordsAndCapsTheMoney)
{
    struct Case
    {
        int32_t money;
        int32_t expected;
    };
    // The key adds 50000 and keeps the result between 0 and 99999: 60000 would give 110000 and
    // becomes 99999, and -70000 would give -20000 and becomes 0. For the largest int a plain
    // 32-bit sum would overflow.
    for (const Case c : {Case{100, 50100}, Case{60000, 99999}, Case{std::numeric_limits<int32_t>::max(), 99999},
                         Case{-70000, 0}})
    {
        SCOPED_TRACE(c.money);
        app.mProfile = nullptr;
        // The amount is part of the name, so the cases use different profiles and files.
        PlayerProfile* profile = AddPlayer("Cheater" + std::to_string(c.money), 4);
        profile->mMoney = c.money;
        // A starting value of 7 differs both from 0 and from the 20 the key writes, so a kept
        // record can be told from a cleared or a raised one.
        for (int32_t mode = 0; mode < PlayerProfile::kNumChallengeRecords; ++mode)
            profile->mChallengeRecords[mode] = 7;
        ASSERT_TRUE(profile->SaveDetails());
        const std::string v4 = GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
        // The file has to exist beforehand, or its absence after the key would prove nothing.
        WriteFile(v4, "saved");
        app.mCheatKeysEnabled = true;
        ShowMenu();
        TestSupport::LogCapture log;
        menu->KeyChar('u');
        EXPECT_EQ(profile->mMoney, c.expected);
        EXPECT_EQ(profile->FinishedAdventure(), 2);
        EXPECT_EQ(profile->mHasUsedCheatKeys, 1);
        EXPECT_EQ(profile->mMiniGamesUnlocked, 1);
        EXPECT_EQ(profile->mPuzzlesUnlocked, 1);
        EXPECT_EQ(profile->mSurvivalUnlocked, 1);
        for (int32_t mode = 1; mode <= 100; ++mode)
        {
            // These four modes keep their record; the other modes from 1 to 100 are raised to 20.
            const bool kept = mode == 13 || mode == 50 || mode == 60 || mode == 70;
            EXPECT_EQ(profile->mChallengeRecords[mode], kept ? 7 : 20) << mode;
        }
        EXPECT_FALSE(menu->mMinigamesLocked);
        EXPECT_TRUE(menu->mHasTrophy);
        EXPECT_FALSE(std::filesystem::exists(v4));
        EXPECT_EQ(app.GetDialog(48), nullptr);
        int logged = 0;
        // The comparison counts as 1 or 0, so this adds up the matching lines; two are expected
        // for a single key press.
        for (const std::string& line : log.Texts())
            logged += line.find("Selector cheat key 'u'") != std::string::npos;
        EXPECT_EQ(logged, 2);
        // Chosen again, the player is read from its file: the unlock was written there.
        ASSERT_EQ(app.mProfileMgr->GetProfile(profile->mName), profile);
        EXPECT_EQ(profile->mMoney, c.expected);
        EXPECT_EQ(profile->mHasUsedCheatKeys, 1);
        EXPECT_EQ(profile->mSurvivalUnlocked, 1);
        app.KillGameSelector();
        app.ProcessSafeDeleteList();
    }
}

// The same key is sent with cheats off first, and the money shows that it was ignored. The second
// key opens minigames and survival but leaves the puzzles locked, tints included.
TEST_F(GameSelectorTest, CheatKeys_DoNothingWhenOffAndCUnlocksTwoTombstones)
{
    PlayerProfile* profile = AddPlayer("Tess", 4);
    profile->mMoney = 5;
    ShowMenu();
    menu->KeyChar('u');
    EXPECT_EQ(profile->mMoney, 5);
    app.mCheatKeysEnabled = true;
    menu->KeyChar('c');
    EXPECT_FALSE(menu->mMinigamesLocked);
    EXPECT_TRUE(menu->mPuzzleLocked);
    EXPECT_FALSE(menu->mSurvivalLocked);
    EXPECT_TRUE(SameColor(menu->mSurvivalButton->colors[Tavo::BUTTONCOLOR_BKG], kWhite));
    EXPECT_TRUE(SameColor(menu->mPuzzleButton->colors[Tavo::BUTTONCOLOR_BKG], kGrey));
}

// Draws onto an image that records its calls, then picks out the digits by their source picture
// and compares cell and place in drawing order.
TEST_F(GameSelectorTest, LevelNumber_DrawsTheAreaAndLevelDigitsOnTheTombstone)
{
    struct Digit
    {
        int cel;
        int x;
        int y;
    };
    struct Case
    {
        int32_t level;
        std::vector<Digit> digits;
    };
    // The digits are placed from the right background's position cut to whole pixels, here 10 and
    // 20.
    const int bx = int(kRightX);
    const int by = int(kRightY);
    // An area has ten levels, so 13 is area 2, level 3, and 50 is area 5, level 10, which needs
    // two digits. Level 61 shows only a 6 and a negative level only a 1. The area digit moves by a
    // pixel for 4 and 1.
    const Case cases[] = {
        {50, {{5, bx + 486, by + 47}, {1, bx + 509, by + 50}, {0, bx + 518, by + 51}}},
        {31, {{4, bx + 485, by + 47}, {1, bx + 509, by + 50}}},
        {13, {{2, bx + 486, by + 47}, {3, bx + 508, by + 50}}},
        {61, {{6, bx + 486, by + 47}}},
        {0, {{1, bx + 486, by + 48}, {0, bx + 509, by + 50}}},
        {-5, {{1, bx + 486, by + 48}}},
    };
    PlayerProfile* profile = AddPlayer("Tess", 2);
    ShowMenu();
    Update(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        profile->mLevel = c.level;
        // The level was changed directly in the profile, so the menu has to take it over before it
        // draws.
        menu->SyncProfile(false);
        // Levels below 2 keep the start look, which shows no number; the digits are what is tested.
        menu->mShowStartButton = false;
        TestSupport::RecordingImage screen(800, 600);
        Tavo::Graphics g(&screen);
        menu->DrawOverlay(&g);
        std::vector<Digit> drawn;
        for (const auto& call : screen.calls)
        {
            if (call.source == IMAGE_SELECTORSCREEN_LEVELNUMBERS)
            {
                // The sheet is 200 wide with ten cells, so dividing the source x by 20 gives the
                // digit: 60 is a 3.
                drawn.push_back({call.srcRect.x / 20, call.rect.x, call.rect.y});
                EXPECT_EQ(call.srcRect.width, 20);
            }
        }
        // A wrong count must end the test here, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(drawn.size(), c.digits.size());
        for (size_t i = 0; i < drawn.size(); ++i)
        {
            EXPECT_EQ(drawn[i].cel, c.digits[i].cel) << i;
            EXPECT_EQ(drawn[i].x, c.digits[i].x) << i;
            EXPECT_EQ(drawn[i].y, c.digits[i].y) << i;
        }
    }
}

TEST_F(GameSelectorTest, Rebuilds_KeepThePoolsLiveCountFlat)
{
    AddPlayer("Tess", 4);
    ShowMenu();
    Update(3);
    app.KillGameSelector();
    app.ProcessSafeDeleteList();
    app.mEffectSystem->ProcessDeletes();
    // Measured after one menu has come and gone, so anything that is loaded only once is not
    // mistaken for growth.
    const int32_t base = LiveReanimations();
    for (int i = 0; i < 100; ++i)
    {
        ShowMenu();
        Update(2);
        // One round in ten kills the menu while the hand is rising, so the hand's animation must
        // be released too.
        if (i % 10 == 0)
            menu->ButtonDepress(SELECTOR_BUTTON_ADVENTURE);
        app.KillGameSelector();
        app.ProcessSafeDeleteList();
        // Dead animations leave the pool only here, so the count is taken after this call.
        app.mEffectSystem->ProcessDeletes();
        ASSERT_EQ(LiveReanimations(), base) << i;
    }
    EXPECT_EQ(base, 0);
}

TEST_F(GameSelectorTest, ShowGameSelector_ReplacesTheMenuOnceAndKeepsOpenDialogsInFront)
{
    AddPlayer("Tess", 4);
    // Opened before there is a menu, so the menu has to be put behind a dialog that already
    // exists.
    app.DoDialog(29, true, "players", "", "", Tavo::BUTTONS_OK_CANCEL);
    GameSelector* first = ShowMenu();
    // The first child is the one furthest back, which keeps the dialog in front of the menu.
    EXPECT_EQ(app.widgetManager->children.front(), first);
    EXPECT_EQ(first->width, 800);
    EXPECT_EQ(first->height, 600);
    GameSelector* second = ShowMenu();
    // The first menu is still waiting in the deferred list, so its memory cannot be reused and the
    // addresses must differ.
    EXPECT_NE(first, second);
    EXPECT_FALSE(app.widgetManager->HasWidget(first));
    EXPECT_EQ(app.widgetManager->children.front(), second);
    app.KillGameSelector();
    EXPECT_EQ(app.mGameSelector, nullptr);
    // A second kill finds no menu and has to be harmless, without queueing anything again.
    app.KillGameSelector();
    // The deferred list deletes each menu once (the sanitizer build would report a second delete).
    app.ProcessSafeDeleteList();
    menu = nullptr;
}

TEST_F(GameSelectorTest, TrophyToolTip_ShowsOnTheTrophyOnlyForAFinishedAdventure)
{
    PlayerProfile* profile = AddPlayer("Tess", 4);
    // The tooltip depends on this and not on the level, which stays at 4.
    profile->FinishedAdventure() = 1;
    ShowMenu();
    UpdateUntilOpen();
    app.widgetManager->lastMouseX = 90;
    app.widgetManager->lastMouseY = 300;
    Update(1);
    EXPECT_TRUE(menu->mToolTip->mVisible);
    EXPECT_EQ(menu->mToolTip->mLabel, LookupText("[SILVER_SUNFLOWER_TOOLTIP]"));
    EXPECT_EQ(menu->mToolTip->mX, 20);
    EXPECT_EQ(menu->mToolTip->mY, 495);
    // Moves 45 pixels to the right, off the trophy, so the tip must hide again on the next update.
    app.widgetManager->lastMouseX = 135;
    Update(1);
    EXPECT_FALSE(menu->mToolTip->mVisible);
    EXPECT_NE(menu->mTrophyParticleId, 0u);
}

} // namespace

namespace
{
TEST_F(GameSelectorTest, SyncProfile_GrantsTheProgressAchievements)
{
    struct Case
    {
        const char* name;
        int32_t finished;
        int32_t level;
        int32_t tree;
        bool purchases;
        std::vector<int> earned;
    };
    // Finishing once earns 0; a second finish, or level 40 on the second round, adds 10. The tree
    // earns 18 at 100 and not at 99. Achievement 6 needs the purchased plants as well as the
    // finished adventure.
    const Case cases[] = {
        {"new player", 0, 5, 0, false, {}},
        {"finished once", 1, 5, 0, false, {0}},
        {"finished at level 40", 1, 40, 0, false, {0, 10}},
        {"finished twice", 2, 5, 0, false, {0, 10}},
        {"tree 99", 0, 5, 99, false, {}},
        {"tree 100", 0, 5, 100, false, {18}},
        // Every plant counts, not only the purchasable ones.
        {"every purchasable plant only", 0, 5, 0, true, {}},
        {"finished with every purchasable plant", 1, 5, 0, true, {0, 6}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.mProfile = nullptr;
        PlayerProfile* profile = AddPlayer(c.name, c.level);
        profile->FinishedAdventure() = c.finished;
        profile->mChallengeRecords[GAMEMODE_TREE_OF_WISDOM] = c.tree;
        for (int32_t i = 0; i <= 8; ++i)
            profile->mPurchases[i] = c.purchases ? 1 : 0;
        ASSERT_TRUE(profile->SaveDetails());
        ShowMenu();
        // Chosen again, the player is read from its file: the grants were written there.
        for (bool reread : {false, true})
        {
            SCOPED_TRACE(reread ? "read again" : "in memory");
            if (reread)
            {
                ASSERT_EQ(app.mProfileMgr->GetProfile(c.name), profile);
            }
            for (int id = 0; id < PlayerProfile::kNumAchievements; ++id)
            {
                // Compared for all ids, so an achievement granted by mistake fails just like a
                // missing one.
                const bool expected = std::find(c.earned.begin(), c.earned.end(), id) != c.earned.end();
                EXPECT_EQ(profile->mAchievements[id], expected) << id;
            }
        }
        app.KillGameSelector();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(GameSelectorTest, AchievementsPage_LiesBelowTheMenuAndSlidesWithIt)
{
    AddPlayer("Tess", 4);
    ShowMenu();
    ASSERT_NE(menu->mAchievementsWidget, nullptr);
    // The page starts one screen height below the menu, and a slide of 600 brings it to 0 while
    // the menu goes to -600, so the distance between them stays the same.
    EXPECT_EQ(menu->mAchievementsWidget->y, 600);
    EXPECT_TRUE(app.widgetManager->HasWidget(menu->mAchievementsWidget.get()));
    UpdateUntilOpen();
    menu->ButtonDepress(SELECTOR_BUTTON_ACHIEVEMENTS);
    EXPECT_EQ(app.widgetManager->focusWidget, menu->mAchievementsWidget.get());
    Update(75);
    EXPECT_EQ(menu->y, -600);
    EXPECT_EQ(menu->mAchievementsWidget->y, 0);
    // Taken before the kill and afterwards only looked up among the widgets, not followed, so it
    // does not matter when the page is deleted.
    Tavo::Widget* page = menu->mAchievementsWidget.get();
    app.KillGameSelector();
    EXPECT_FALSE(app.widgetManager->HasWidget(page));
}
} // namespace

namespace
{
// The sunflower reminder shows once a run of the program, but again for the player chosen next.
TEST_F(GameSelectorTest, SyncProfile_LetsTheNextPlayerSeeTheSunflowerReminder)
{
    AddPlayer("Sol", 3);
    ShowMenu();
    // Set after the menu is shown, so that the explicit sync below has to be what clears it.
    gSunflowerAdviceShown = true;
    menu->SyncProfile(false);
    EXPECT_FALSE(gSunflowerAdviceShown);
}

// The almanac's record of the kinds killed belongs to the player who killed them.
TEST_F(GameSelectorTest, SyncProfile_ForgetsTheZombieKindsKilled)
{
    AddPlayer("Sol", 3);
    ShowMenu();
    // The whole table is marked, so a kind left out of the clearing would show in the count.
    std::fill(std::begin(gZombieTypesKilled), std::end(gZombieTypesKilled), true);
    menu->SyncProfile(false);
    EXPECT_EQ(std::count(std::begin(gZombieTypesKilled), std::end(gZombieTypesKilled), true), 0);
}
} // namespace

namespace
{
// Each of the six clouds plays its own clip (clouds 1, 2 and 4 to 7). It starts waiting up to 2000
// updates, or, for a draw below zero, already part-way across the sky at rate 0.5.
TEST_F(GameSelectorTest, Clouds_StartWaitingOrPartWayAcrossTheSky)
{
    bool sawWaiting = false;
    bool sawMoving = false;
    AddPlayer("Sol", 3);
    // Which way a cloud starts is drawn at random, so several seeds are used and the last check
    // demands that both ways were seen.
    for (uint32_t seed : {1u, 2u, 3u, 4u})
    {
        SCOPED_TRACE(seed);
        // Must come before the menu is made, since the clouds draw their numbers while it is being
        // built.
        SeedRandom(seed);
        ShowMenu();
        for (size_t i = 0; i < GameSelector::kNumClouds; ++i)
        {
            SCOPED_TRACE(i);
            const Reanimation* cloud = app.FindReanimation(menu->mCloudReanimIds[i]);
            ASSERT_NE(cloud, nullptr);
            // Two frames per cloud from frame 8 on, so the last cloud, index 5, starts at 18.
            EXPECT_EQ(cloud->mFrameStart, 8 + 2 * int32_t(i));
            EXPECT_EQ(cloud->mFrameCount, 2);
            const int32_t timer = menu->mCloudCounters[i];
            // A rate of 0 marks a cloud that is waiting; it must then stand at the start of its
            // clip, while a moving one has no timer left and is already past the start.
            if (cloud->mAnimRate == 0.0f)
            {
                sawWaiting = true;
                EXPECT_GE(timer, 0);
                EXPECT_LE(timer, 1999);
                EXPECT_EQ(cloud->mAnimTime, 0.0f);
            }
            else
            {
                sawMoving = true;
                EXPECT_EQ(cloud->mAnimRate, 0.5f);
                EXPECT_EQ(timer, 0);
                EXPECT_GT(cloud->mAnimTime, 0.0f);
                EXPECT_LE(cloud->mAnimTime, 1.0f);
            }
        }
        app.KillGameSelector();
        app.ProcessSafeDeleteList();
        menu = nullptr;
    }
    EXPECT_TRUE(sawWaiting && sawMoving);
}

// A waiting cloud counts its timer down and sets off from the start of its clip when it runs out; a
// cloud that has crossed once rests 2000 to 3999 updates; one that has not crossed yet keeps going.
TEST_F(GameSelectorTest, Clouds_CrossThenRestTwentyToFortySeconds)
{
    struct Case
    {
        const char* name;
        int32_t timer;
        int32_t loops;
        int32_t timerLo;
        int32_t timerHi;
        bool setsOff;
    };
    // Only a timer running down from 1 starts a cloud. A timer at or below zero with a finished
    // loop draws a new rest, and without a finished loop nothing changes.
    const Case cases[] = {
        {"waiting", 5, 0, 4, 4, false},
        {"the wait runs out", 1, 1, 0, 0, true},
        {"crossed, resting", 0, 1, 2000, 3999, false},
        {"crossed, below zero", -3, 1, 2000, 3999, false},
        {"still crossing", 0, 0, 0, 0, false},
    };
    AddPlayer("Sol", 3);
    ShowMenu();
    UpdateUntilOpen();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reanimation* cloud = app.FindReanimation(menu->mCloudReanimIds[2]);
        ASSERT_NE(cloud, nullptr);
        menu->mCloudCounters[2] = c.timer;
        cloud->mLoopCount = c.loops;
        // A time and rate that the update would not produce by itself: with the rate at 0 the time
        // stays at 0.7 unless the cloud is set off.
        cloud->mAnimTime = 0.7f;
        cloud->mAnimRate = 0.0f;
        Update(1);
        EXPECT_GE(menu->mCloudCounters[2], c.timerLo);
        EXPECT_LE(menu->mCloudCounters[2], c.timerHi);
        if (c.setsOff)
        {
            EXPECT_EQ(cloud->mAnimRate, 0.5f);
            // The loop count must go back to 0 with the start; if it stayed at 1, the next update
            // would take the cloud for one that has already crossed and send it to rest.
            EXPECT_EQ(cloud->mLoopCount, 0);
            // A small range instead of exactly 0, which allows for the animation moving on a
            // little within the same update.
            EXPECT_LT(cloud->mAnimTime, 0.1f);
        }
        else
        {
            EXPECT_EQ(cloud->mAnimRate, 0.0f);
            EXPECT_EQ(cloud->mAnimTime, 0.7f);
        }
    }
}
} // namespace
