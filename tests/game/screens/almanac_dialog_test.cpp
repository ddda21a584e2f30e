/*
 * Drives the almanac dialog as a player would, through page changes, clicks, pointer moves, keys
 * and updates, and checks the page, display object, sounds, music and cursor that result.
 * Progress, purchases and the global kill flags decide which entries are open, and tests change
 * them while a dialog stays open. Switching pages replaces the display plant or zombie, which
 * belong to the dialog and to no board. Where a test opens a second dialog, it first closes the
 * old one and processes the delete list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "framework/widgets/input_codes.h"
#include "game/services/dialog_id.h"
#include "game/board/pool_effect.h"
#include "game/data/plant_definitions.h"
#include "game/data/zombie_definitions.h"
#include "game/modes/player_progress.h"
#include "game/screens/almanac_dialog.h"
#include "game/services/game_button.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/game/screens/almanac_fixture.h"
#include "tests/support/log_capture.h"

namespace
{
using TestSupport::AlmanacFixture;

class AlmanacDialogTest : public AlmanacFixture
{
protected:
    // The sample list is not cleared during a test, so the expected counts are running totals from
    // its start.
    int CountSamples(int sound) const { return int(std::count(app.samples.begin(), app.samples.end(), sound)); }

};

// Follows the display objects through the three pages: the index has both, while the plants and
// zombies pages keep their own kind and free the other.
TEST_F(AlmanacDialogTest, OpensOnTheIndexWithASunflowerAndAZombieAndTheFirstPlantsPageShowsThePeashooter)
{
    SetProgress(20, 0);
    // Must exist before the dialog opens, because the load time is logged while opening.
    TestSupport::LogCapture log;
    AlmanacDialog& almanac = Open();
    EXPECT_EQ(almanac.mPage, ALMANAC_PAGE_INDEX);
    EXPECT_EQ((Tavo::Rect{almanac.x, almanac.y, almanac.width, almanac.height}), (Tavo::Rect{0, 0, 800, 600}));
    EXPECT_EQ(app.widgetManager->focusWidget, &almanac);
    ASSERT_NE(almanac.mPlant, nullptr);
    ASSERT_NE(almanac.mZombie, nullptr);
    EXPECT_EQ(almanac.mPlant->mSeedType, SUNFLOWER);
    EXPECT_EQ((std::pair{almanac.mPlant->mX, almanac.mPlant->mY}), (std::pair{167, 255}));
    EXPECT_EQ(almanac.mZombie->mZombieType, ZOMBIE);
    EXPECT_EQ((std::pair{almanac.mZombie->mPosX, almanac.mZombie->mPosY}), (std::pair{535.0f, 215.0f}));
    // Neither display object belongs to a board or its pools, and the zombie drops nothing.
    EXPECT_EQ(almanac.mPlant->mBoard, nullptr);
    EXPECT_FALSE(almanac.mPlant->mOnBoard);
    EXPECT_EQ(almanac.mZombie->mBoard, nullptr);
    EXPECT_EQ(almanac.mZombie->mFromWave, kZombieFromWaveDisplay);
    // Buttons lead to where the player is not: the index hides its own button and offers the two
    // pages, and the pages do the reverse.
    EXPECT_TRUE(almanac.mIndexButton->mHidden);
    EXPECT_FALSE(almanac.mPlantButton->mHidden);
    EXPECT_FALSE(almanac.mZombieButton->mHidden);
    EXPECT_TRUE(log.Contains("almanac load time: "));

    almanac.SetPage(ALMANAC_PAGE_PLANTS);
    // The page makes a new plant from the selected seed, so the index's sunflower does not carry
    // over.
    ASSERT_NE(almanac.mPlant, nullptr);
    EXPECT_EQ(almanac.mZombie, nullptr);
    EXPECT_EQ(almanac.mPlant->mSeedType, PEASHOOTER);
    EXPECT_EQ((std::pair{almanac.mPlant->mX, almanac.mPlant->mY}), (std::pair{578, 140}));
    EXPECT_FALSE(almanac.mIndexButton->mHidden);
    EXPECT_TRUE(almanac.mPlantButton->mHidden);
    EXPECT_TRUE(almanac.mZombieButton->mHidden);

    almanac.SetPage(ALMANAC_PAGE_ZOMBIES);
    EXPECT_EQ(almanac.mPlant, nullptr);
    ASSERT_NE(almanac.mZombie, nullptr);
    EXPECT_EQ(almanac.mZombie->mZombieType, ZOMBIE);
    // The zombie stands at a different place on its own page than on the index, so it has to be
    // made or placed anew.
    EXPECT_EQ((std::pair{almanac.mZombie->mPosX, almanac.mZombie->mPosY}), (std::pair{559.0f, 175.0f}));
}

TEST_F(AlmanacDialogTest, ZombieCardsOpenByTheLevelTheFinishedCountAndTheKills)
{
    struct Case
    {
        int32_t level;
        int32_t finished;
        int32_t type;
        bool killed;
        bool shown;
    };
    // A finished adventure opens the boss even at level 1, while without one a kind opens by
    // level: the bungee zombie is closed at 40 and open at 41. Kills count only for kinds that are
    // just being met, so they do not open the Yeti at level 40.
    const Case cases[] = {
        {1, 0, ZOMBIE, false, true},
        {1, 0, FLAG_ZOMBIE, false, true},
        {1, 0, CONEHEAD_ZOMBIE, false, false},
        {1, 0, BOSS, false, false},
        {1, 1, BOSS, false, true},
        {1, 2, IMP, false, true},
        // On their first level these three show only after one of them was killed.
        {18, 0, BACKUP_DANCER, false, false},
        {18, 0, BACKUP_DANCER, true, true},
        {18, 0, DANCING_ZOMBIE, false, true},
        {19, 0, BACKUP_DANCER, false, true},
        {26, 0, ZOMBIE_BOBSLED_TEAM, false, false},
        {26, 0, ZOMBIE_BOBSLED_TEAM, true, true},
        {26, 0, ZOMBONI, false, true},
        {48, 0, IMP, false, false},
        {48, 0, IMP, true, true},
        {48, 0, GARGANTUAR, false, true},
        {40, 0, BUNGEE_ZOMBIE, false, false},
        {41, 0, BUNGEE_ZOMBIE, false, true},
        // The Yeti: after a finished adventure or beyond level 40, killed or not.
        {40, 0, ZOMBIE_YETI, true, false},
        {41, 0, ZOMBIE_YETI, false, true},
        {1, 1, ZOMBIE_YETI, false, true},
        {1, 2, ZOMBIE_YETI, false, true},
        // The plant-headed kinds and the red-eyed giant have no card.
        {1, 2, PEASHOOTER_ZOMBIE, true, false},
        {50, 2, REDEYED_GARGANTUAR, true, false},
    };
    // One dialog serves all rows, so ZombieIsShown has to look up progress and kills on each call
    // and not keep them from opening.
    AlmanacDialog& almanac = Open();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " finished " << c.finished << " type " << c.type
                                        << (c.killed ? " killed" : ""));
        SetProgress(c.level, c.finished);
        // The kill flags are global, so the flag is cleared again at the end of the pass. The
        // check between is an EXPECT, which does not leave the function, so the clearing is
        // reached even when it fails.
        gZombieTypesKilled[c.type] = c.killed;
        EXPECT_EQ(almanac.ZombieIsShown(c.type), c.shown);
        gZombieTypesKilled[c.type] = false;
    }
}

TEST_F(AlmanacDialogTest, WithoutAPlayerTheAlmanacCountsAsANewPlayersOnLevelOne)
{
    // Cleared before opening, so both the opening and the later queries run without a profile.
    app.mProfile = nullptr;
    AlmanacDialog& almanac = Open(ZOMBIE_YETI);
    EXPECT_TRUE(almanac.ZombieIsShown(ZOMBIE));
    EXPECT_FALSE(almanac.ZombieIsShown(CONEHEAD_ZOMBIE));
    EXPECT_FALSE(almanac.ZombieIsShown(ZOMBIE_YETI));
    // The Yeti counts as hidden only once its card is open as a silhouette. Here the card itself
    // is closed, so the answer is false although the Yeti is selected.
    EXPECT_FALSE(almanac.YetiHidden());
    EXPECT_EQ(almanac.SeedHitTest(26, 92), SEED_NONE) << "plants page not shown";
}

TEST_F(AlmanacDialogTest, HitTestsFindTheFirstUsablePacketOrOpenCardByItsCorners)
{
    SetProgress(45, 0);
    AlmanacDialog& almanac = Open();
    EXPECT_EQ(almanac.SeedHitTest(26, 92), SEED_NONE) << "index page";
    almanac.SetPage(ALMANAC_PAGE_PLANTS);
    // These two checks pin what the table relies on: the sunflower is owned and the imitater is
    // not yet.
    ASSERT_TRUE(app.HasSeedType(SUNFLOWER));
    ASSERT_FALSE(app.HasSeedType(IMITATER));
    struct Case
    {
        int x;
        int y;
        int32_t seed;
    };
    // Tests both sides of the edges. The peashooter's packet covers x 26 to 75 and y 92 to 161, so
    // 76 misses. The next packet starts at 78, and the next row at 170. The last point is the
    // imitater's corner, which gives nothing before the purchase.
    const Case seeds[] = {
        {26, 92, PEASHOOTER},   {75, 161, PEASHOOTER}, {76, 92, SEED_NONE},  {25, 92, SEED_NONE},
        {78, 92, SUNFLOWER},    {26, 170, PUFF_SHROOM}, {26, 169, SEED_NONE}, {78, 170, SUN_SHROOM},
        {20, 23, SEED_NONE},
    };
    for (const Case& c : seeds)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(almanac.SeedHitTest(c.x, c.y), c.seed);
    }
    // The imitater's small packet in the corner, once the player owns it.
    profile->mPurchases[IMITATER - kFirstUpgradeSeedType] = 1;
    ASSERT_TRUE(app.HasSeedType(IMITATER));
    EXPECT_EQ(almanac.SeedHitTest(20, 23), IMITATER);
    // The last column inside the small packet, which covers x 20 to 53. The next check is one
    // pixel further right.
    EXPECT_EQ(almanac.SeedHitTest(53, 68), IMITATER);
    EXPECT_EQ(almanac.SeedHitTest(54, 68), SEED_NONE);
    EXPECT_EQ(almanac.ZombieHitTest(22, 86), ZOMBIE_INVALID) << "plants page";

    almanac.SetPage(ALMANAC_PAGE_ZOMBIES);
    EXPECT_EQ(almanac.SeedHitTest(26, 92), SEED_NONE);
    // Reuses Case, with the seed field holding a zombie type. Cards are 76 square and repeat by 85
    // across and 80 down, so column 4 of row 3 starts at 22 + 340 = 362 and 86 + 240 = 326.
    const Case zombies[] = {
        {22, 86, ZOMBIE},
        {97, 161, ZOMBIE},
        {98, 86, ZOMBIE_INVALID},
        {107, 86, FLAG_ZOMBIE},
        {22 + 85 * 4, 86 + 80 * 3, ZOMBIE_YETI},
        // The boss's card sits in the middle of the last row, and is not open at level 45.
        {22, 486, ZOMBIE_INVALID},
        {192, 486, ZOMBIE_INVALID},
        // Level 45 has not met the gargantuar yet.
        {22 + 85 * 3, 86 + 80 * 4, ZOMBIE_INVALID},
    };
    for (const Case& c : zombies)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(almanac.ZombieHitTest(c.x, c.y), c.seed);
    }
    // One finished adventure opens the boss. Its card covers x 192 to 267 and y 486 to 561, so 268
    // is just outside.
    SetProgress(45, 1);
    EXPECT_EQ(almanac.ZombieHitTest(192, 486), BOSS);
    EXPECT_EQ(almanac.ZombieHitTest(267, 561), BOSS);
    EXPECT_EQ(almanac.ZombieHitTest(268, 561), ZOMBIE_INVALID);

    // A dialog that takes no mouse input answers none.
    almanac.mouseVisible = false;
    // The same point gave the plain zombie earlier on this page, so the mouse flag alone changes
    // the answer.
    EXPECT_EQ(almanac.ZombieHitTest(22, 86), ZOMBIE_INVALID);
}

TEST_F(AlmanacDialogTest, SelectingAnotherEntryTapsAndRemakesTheObjectButTheSelectedOneIsSilent)
{
    SetProgress(45, 1);
    // Buys the upgrades so that packets such as the cob cannon's can be clicked. Without the
    // purchase the hit test would not find them.
    for (int32_t seed = kFirstUpgradeSeedType; seed <= kLastUpgradeSeedType; ++seed)
        profile->mPurchases[seed - kFirstUpgradeSeedType] = 1;
    AlmanacDialog& almanac = Open();
    almanac.SetPage(ALMANAC_PAGE_PLANTS);
    // Kept as a bare address for comparison: an unchanged pointer shows that the plant was not
    // remade. It must not be used once another entry is selected.
    const Plant* peashooter = almanac.mPlant.get();
    ClickAt(almanac, 30, 100);
    EXPECT_EQ(almanac.mPlant.get(), peashooter) << "already selected";
    EXPECT_EQ(CountSamples(kTap), 0);

    struct Case
    {
        int32_t seed;
        int x;
        int y;
    };
    // Each type stands where its picture rests on the ground.
    const Case plants[] = {
        {GRAVE_BUSTER, 578, 195}, {TALL_NUT, 578, 158},    {FLOWER_POT, 578, 120},
        {COFFEE_BEAN, 578, 160},  {COB_CANNON, 538, 140}, {SUNFLOWER, 578, 140},
    };
    for (const Case& c : plants)
    {
        SCOPED_TRACE(c.seed);
        const Tavo::Rect packet = AlmanacDialog::SeedRect(c.seed);
        // Five pixels in from the corner is inside the packet, and taking the rectangle from
        // SeedRect keeps the click right if the layout moves.
        ClickAt(almanac, packet.x + 5, packet.y + 5);
        EXPECT_EQ(almanac.mSelectedSeed, c.seed);
        ASSERT_NE(almanac.mPlant, nullptr);
        EXPECT_EQ(almanac.mPlant->mSeedType, c.seed);
        EXPECT_EQ((std::pair{almanac.mPlant->mX, almanac.mPlant->mY}), (std::pair{c.x, c.y}));
    }
    // One tap per row. The earlier click on the selected peashooter added none.
    EXPECT_EQ(CountSamples(kTap), int(std::size(plants)));

    almanac.SetPage(ALMANAC_PAGE_ZOMBIES);
    const Zombie* zombie = almanac.mZombie.get();
    // The same point as on the plants page, but here it lies in the plain zombie's card, which is
    // selected already.
    ClickAt(almanac, 30, 100);
    EXPECT_EQ(almanac.mZombie.get(), zombie);
    EXPECT_EQ(CountSamples(kTap), int(std::size(plants)));
    // Lies inside the boss's card, which starts at (192, 486) and is open because the adventure
    // was finished once.
    ClickAt(almanac, 200, 500);
    EXPECT_EQ(almanac.mSelectedZombie, BOSS);
    ASSERT_NE(almanac.mZombie, nullptr);
    EXPECT_EQ(almanac.mZombie->mZombieType, BOSS);
    EXPECT_EQ(CountSamples(kTap), int(std::size(plants)) + 1);

    // The selections outlive a page switch.
    almanac.SetPage(ALMANAC_PAGE_PLANTS);
    // The sunflower was the last plant clicked, and the page makes it again after the zombies page
    // had freed it.
    EXPECT_EQ(almanac.mPlant->mSeedType, SUNFLOWER);
}

TEST_F(AlmanacDialogTest, ButtonsSwitchPagesWithTheirSoundsAndCloseTheAlmanac)
{
    SetProgress(20, 0);
    AlmanacDialog& almanac = Open();
    // Clicks are written as a button's corner plus 10, so the first number of each sum is the
    // button's position.
    ClickAt(almanac, 130 + 10, 345 + 10);
    EXPECT_EQ(almanac.mPage, ALMANAC_PAGE_PLANTS);
    EXPECT_EQ(CountSamples(kTap), 1);
    ClickAt(almanac, 32 + 10, 567 + 10);
    EXPECT_EQ(almanac.mPage, ALMANAC_PAGE_INDEX);
    EXPECT_EQ(CountSamples(kTap), 2);
    ClickAt(almanac, 487 + 10, 345 + 10);
    EXPECT_EQ(almanac.mPage, ALMANAC_PAGE_ZOMBIES);
    // The zombies button has its own sound in place of the tap, so the tap count stays at 2 until
    // the close button raises it to 3.
    EXPECT_EQ(CountSamples(kGraveButton), 1);
    // The hidden page buttons are not there to be pressed.
    ClickAt(almanac, 130 + 10, 345 + 10);
    EXPECT_EQ(almanac.mPage, ALMANAC_PAGE_ZOMBIES);
    ClickAt(almanac, 676 + 10, 567 + 10);
    // The dialog must be gone from the app's lookup right after the click, before the delete list
    // is processed.
    EXPECT_EQ(app.GetDialog(DIALOG_ALMANAC), nullptr);
    EXPECT_EQ(CountSamples(kTap), 3);
}

TEST_F(AlmanacDialogTest, EscapeGoesToTheIndexFirstAndThenClosesTheAlmanac)
{
    SetProgress(20, 0);
    AlmanacDialog& almanac = Open();
    // Escape is tried from both pages with one dialog, which has to stay open when it falls back
    // to the index.
    for (AlmanacPage page : {ALMANAC_PAGE_PLANTS, ALMANAC_PAGE_ZOMBIES})
    {
        SCOPED_TRACE(page);
        almanac.SetPage(page);
        almanac.KeyDown(Tavo::kKeyEscape);
        EXPECT_EQ(almanac.mPage, ALMANAC_PAGE_INDEX);
        EXPECT_EQ(app.GetDialog(DIALOG_ALMANAC), &almanac);
    }
    // Other keys do nothing here.
    almanac.KeyDown(Tavo::kKeyEnter);
    EXPECT_EQ(app.GetDialog(DIALOG_ALMANAC), &almanac);
    almanac.KeyDown(Tavo::kKeyEscape);
    EXPECT_EQ(app.GetDialog(DIALOG_ALMANAC), nullptr);
}

TEST_F(AlmanacDialogTest, OpenedOnAnUnmetZombieShowsItsPageThoughItsCardStaysBlank)
{
    SetProgress(5, 0);
    // Passing a zombie type opens straight on its page, without asking whether its card is open.
    AlmanacDialog& almanac = Open(BALLOON_ZOMBIE);
    EXPECT_EQ(almanac.mPage, ALMANAC_PAGE_ZOMBIES);
    EXPECT_EQ(almanac.mSelectedZombie, BALLOON_ZOMBIE);
    ASSERT_NE(almanac.mZombie, nullptr);
    EXPECT_EQ(almanac.mZombie->mZombieType, BALLOON_ZOMBIE);
    EXPECT_FALSE(almanac.ZombieIsShown(BALLOON_ZOMBIE));
    const Tavo::Rect card = AlmanacDialog::ZombieCardRect(BALLOON_ZOMBIE);
    // The point is within the card's rectangle, so the invalid answer comes from the closed card
    // and not from the position.
    EXPECT_EQ(almanac.ZombieHitTest(card.x + 5, card.y + 5), ZOMBIE_INVALID);
}

// Makes a display object for each grid zombie and each plant that is no upgrade, lets it run for a
// while, and then checks that nothing is left behind.
TEST_F(AlmanacDialogTest, EveryZombieOfTheGridLivesAndIsFreedInTheAlmanac)
{
    SetProgress(1, 2);
    AlmanacDialog& almanac = Open();
    // The body animations of every display object made; each must be killed with its object.
    std::vector<uint32_t> bodies = {almanac.mPlant->mBodyReanimId, almanac.mZombie->mBodyReanimId};
    almanac.SetPage(ALMANAC_PAGE_ZOMBIES);
    // Type 0 is selected when the page opens, so its click changes nothing, and the zombie made by
    // SetPage is the one recorded.
    for (int32_t type = 0; type < AlmanacDialog::kNumAlmanacZombies; ++type)
    {
        SCOPED_TRACE(type);
        const Tavo::Rect card = AlmanacDialog::ZombieCardRect(type);
        ClickAt(almanac, card.x + 5, card.y + 5);
        ASSERT_NE(almanac.mZombie, nullptr);
        EXPECT_EQ(almanac.mZombie->mZombieType, type);
        bodies.push_back(almanac.mZombie->mBodyReanimId);
        // Runs the zombie's own update code for 30 steps. It must keep its display mark
        // throughout, as nothing on this page is part of a wave.
        for (int i = 0; i < 30; ++i)
            almanac.Update();
        EXPECT_EQ(almanac.mZombie->mFromWave, kZombieFromWaveDisplay);
    }
    almanac.SetPage(ALMANAC_PAGE_PLANTS);
    // Stops before the upgrades, because this test buys none and their packets would not answer a
    // click.
    for (int32_t seed = 0; seed < kFirstUpgradeSeedType; ++seed)
    {
        SCOPED_TRACE(seed);
        const Tavo::Rect packet = AlmanacDialog::SeedRect(seed);
        ClickAt(almanac, packet.x + 5, packet.y + 5);
        ASSERT_NE(almanac.mPlant, nullptr);
        EXPECT_EQ(almanac.mPlant->mSeedType, seed);
        bodies.push_back(almanac.mPlant->mBodyReanimId);
        for (int i = 0; i < 5; ++i)
            almanac.Update();
    }
    // The first Escape returns to the index, the second closes the dialog.
    almanac.KeyDown(Tavo::kKeyEscape);
    almanac.KeyDown(Tavo::kKeyEscape);
    EXPECT_EQ(app.GetDialog(DIALOG_ALMANAC), nullptr);
    app.ProcessSafeDeleteList();
    for (uint32_t id : bodies)
    {
        const Reanimation* body = app.FindReanimation(id);
        // An animation may be gone altogether or still be listed but marked dead. Either way its
        // owner has let it go.
        EXPECT_TRUE(body == nullptr || body->mDead) << "animation " << id;
    }
    EXPECT_FALSE(std::any_of(std::begin(gZombieTypesKilled), std::end(gZombieTypesKilled), [](bool k) { return k; }))
        << "no display zombie counts as killed";
}

TEST_F(AlmanacDialogTest, MusicTurnsToTheChooserTuneUnlessAPausedLevelLiesBelow)
{
    MusicPlayer& player = RecordedMusicPlayer();
    // Starts from a different tune, so the change to the chooser tune can be seen.
    player.StartTune(MUSIC_TUNE_TITLE_AND_MENU, 152);
    // Drops the calls recorded so far, so the count below covers just what opening the almanac
    // causes.
    music.TakeCalls();
    Open();
    EXPECT_EQ(player.mCurTune, MUSIC_TUNE_CHOOSE_SEEDS);
    EXPECT_EQ(music.CountCalls("PlayMusic(1, 122"), 1u);
    app.KillDialogById(DIALOG_ALMANAC);
    app.ProcessSafeDeleteList();

    // Over a paused level the level's tune stays.
    Board& board = PlayAdventure(5, 0);
    board.mPaused = true;
    // Set directly and not through StartTune, so no play call is recorded for it.
    player.mCurTune = MUSIC_TUNE_DAY;
    // Starting the level may have played music already, so the number before opening is kept and
    // compared instead of expecting zero.
    const size_t played = music.CountCalls("PlayMusic");
    Open();
    EXPECT_EQ(player.mCurTune, MUSIC_TUNE_DAY);
    EXPECT_EQ(music.CountCalls("PlayMusic"), played);
}

TEST_F(AlmanacDialogTest, UpdatesMoveThePoolWaterAndShowTheHandOverPacketsAndButtons)
{
    SetProgress(20, 0);
    Tavo::MemoryImage caustic;
    caustic.Create(256, 256);
    app.mPoolEffect = MakePoolEffect(&app, &caustic);
    ASSERT_NE(app.mPoolEffect, nullptr);
    AlmanacDialog& almanac = Open();
    almanac.SetPage(ALMANAC_PAGE_PLANTS);
    struct Case
    {
        int x;
        int y;
        int cursor;
    };
    // On the plants page: the peashooter's packet, an empty corner, the index button, the close
    // button, and the place where the hidden plants button lies. A hidden button must not turn the
    // cursor into a hand.
    const Case cases[] = {{30, 100, 1}, {5, 5, 0}, {40, 577, 1}, {700, 577, 1}, {140, 355, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Point(c.x, c.y);
        const uint32_t before = app.mPoolEffect->mPoolCounter;
        almanac.Update();
        // One update advances the water by exactly one step, whatever the pointer is over.
        EXPECT_EQ(app.mPoolEffect->mPoolCounter, before + 1);
        EXPECT_EQ(app.cursorNumber, c.cursor);
    }
    // The dialog's updates use the pool effect, so the dialog is closed and deleted before the
    // effect is released.
    app.KillDialogById(DIALOG_ALMANAC);
    app.ProcessSafeDeleteList();
    app.mPoolEffect.reset();
}

TEST_F(AlmanacDialogTest, DisplayPlantsReadNoBoardEvenOverABowlingLevel)
{
    SetProgress(45, 1);
    AlmanacDialog& calm = Open();
    // Chosen before the page switch, because SetPage makes the plant from the selected seed.
    calm.mSelectedSeed = WALL_NUT;
    calm.SetPage(ALMANAC_PAGE_PLANTS);
    // The render order without a board, kept as the reference for the second half.
    const int32_t order = calm.mPlant->mRenderOrder;
    app.KillDialogById(DIALOG_ALMANAC);
    app.ProcessSafeDeleteList();

    // A paused bowling level below: the almanac's wall-nut stands, as it does anywhere else.
    Board& board = PlayAdventure(5, 1);
    board.mPaused = true;
    AlmanacDialog& almanac = Open();
    almanac.mSelectedSeed = WALL_NUT;
    almanac.SetPage(ALMANAC_PAGE_PLANTS);
    ASSERT_NE(almanac.mPlant, nullptr);
    EXPECT_EQ(almanac.mPlant->mBoard, nullptr);
    // An equal order shows that the bowling level underneath did not affect how the display plant
    // was set up.
    EXPECT_EQ(almanac.mPlant->mRenderOrder, order);
}

} // namespace
