// Every screen of the game drawn with the sample set through a record of its drawing, and checked
// across all of them for what a new player would see: no picture's id label under a text, texts
// that read on what lies under them, lines broken between words and captions on their buttons,
// the board's shots at most a cell, no picture over a button that answers clicks, a button's faces
// and caption within where it answers, and no picture drawn over a text that still shows. The
// screens are written out as PNG files (into TAVO_SCREEN_SHOTS when set, else the test's folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/sample_app_scene.h"
#include "framework/resources/resource_manager.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/app/yarv_credit_screens.h"
#include "game/board/board.h"
#include "game/data/challenge_table.h"
#include "game/data/resource_globals.h"
#include "game/screens/almanac_dialog.h"
#include "game/screens/award_screen.h"
#include "game/screens/credit_screen.h"
#include "game/screens/new_user_dialog.h"
#include "game/screens/yarv_edit_widget.h"
#include "game/services/game_button.h"
#include "game/screens/seed_chooser.h"
#include "game/screens/store_screen.h"
#include "game/screens/title_screen.h"
#include "game/units/zombie.h"
#include "game/board/zen_garden.h"
#include "game/data/store_item.h"
#include "game/services/day_number.h"
#include "effects/core/particle_pools.h"
#include "effects/definitions/particle_definitions.h"
#include "game/board/cut_scene.h"
#include "game/screens/game_selector.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tests/support/choose_seeds.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/sampledata/screen_checks.h"
#include "tests/tools/sampledata/screen_record.h"
#include "tools/sampledata/sample_set.h"
#include "tools/writers/png_writer.h"

namespace
{

using TestSupport::DrawnScreen;
using TestSupport::ScreenRecord;

// One application on the sample set for every screen: loading it is most of the test's time.
class SampleScreens : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sGlobals = new TestSupport::ScopedResourceGlobals();
        sScene = new SampleAppScene("tavo_test_sample_screens");
        YarvApp& app = *sScene->app;
        app.mProfile = app.mProfileMgr->AddProfile("Sample");
        Tavo::WidgetManager& manager = *app.widgetManager;
        manager.width = 800;
        manager.height = 600;
        manager.mouseDestRect = manager.mouseSourceRect = {0, 0, 800, 600};
    }
    static void TearDownTestSuite()
    {
        delete sScene;
        sScene = nullptr;
        delete sGlobals;
        sGlobals = nullptr;
    }

    void SetUp() override
    {
        const char* kept = std::getenv("TAVO_SCREEN_SHOTS");
        mShotFolder = kept != nullptr && kept[0] != '\0' ? std::string(kept) : shots.Path();
        std::error_code error;
        std::filesystem::create_directories(mShotFolder, error);
    }

    YarvApp& App() { return *sScene->app; }

    // Lets the screens open: their slides and fades run on updates.
    void Run(int updates)
    {
        for (int i = 0; i < updates; ++i)
        {
            App().widgetManager->UpdateFrame();
            App().ProcessSafeDeleteList();
        }
    }

    // The whole widget tree drawn once over black through a fresh record, written out as a PNG,
    // and checked; the faults are kept for the end of the test.
    void Shoot(const std::string& name, bool check = true)
    {
        Tavo::MemoryImage& screen = sScene->screen;
        const std::vector<uint32_t> black(800 * 600, 0xFF000000);
        screen.SetBits(black.data(), 800, 600, true);
        record.Clear();
        Tavo::WidgetManager& manager = *App().widgetManager;
        manager.image = &record;
        manager.drawObserver = &record;
        manager.MarkAllDirty();
        manager.DrawScreen();
        manager.drawObserver = nullptr;
        manager.image = nullptr;
        const uint32_t* bits = screen.GetBits();
        EXPECT_TRUE(Writers::WritePng(mShotFolder + "/" + name + ".png", 800, 600,
                                      std::vector<uint32_t>(bits, bits + 800 * 600)));
        EXPECT_GT(record.pictures.size(), 0u) << name;
        if (!check)
            return;

        // Every spot the screens answer clicks on, widget or not, as they give them.
        const DrawnScreen drawn{name, &record, TestSupport::FindClickableButtons(manager),
                                TestSupport::FindDialogs(manager), 800};
        mShownButtons = drawn.buttons.size();
        for (auto check : {TestSupport::CheckNoLabelUnderText, TestSupport::CheckTextContrast,
                           TestSupport::CheckBreaksAndCaptions, TestSupport::CheckButtonsShowAndUncovered,
                           TestSupport::CheckButtonsAnswerWhereTheyShow, TestSupport::CheckTextsUncovered})
            for (const std::string& fault : check(drawn))
                faults.push_back(fault);
    }

    // What the screen just shot must show, so that a case cannot pass with nothing drawn or with
    // another screen than it names: each text as (a part of) a text drawn, each dialog open and
    // drawn, and with buttons a button that answers clicks.
    void ExpectShows(const std::string& name, const std::vector<std::string>& texts, const std::vector<int>& dialogs,
                     bool buttons = true)
    {
        EXPECT_FALSE(texts.empty()) << name << ": a case names a text its screen shows";
        for (const std::string& text : texts)
        {
            const bool shown =
                std::any_of(record.texts.begin(), record.texts.end(), [&](const TestSupport::TextDraw& drawn) {
                    return drawn.text.find(text) != std::string::npos && !drawn.glyphPixels.empty();
                });
            EXPECT_TRUE(shown) << name << " shows no text \"" << text << "\"";
        }
        for (int id : dialogs)
        {
            const Tavo::Dialog* dialog = App().GetDialog(id);
            EXPECT_TRUE(dialog != nullptr && dialog->visible) << name << " shows no dialog " << id;
            if (dialog == nullptr)
                continue;
            const Tavo::Rect box{dialog->x, dialog->y, dialog->width, dialog->height};
            const bool drawn = std::any_of(record.pictures.begin(), record.pictures.end(), [&](const auto& picture) {
                const Tavo::Rect on = picture.box.Intersection(box);
                return on.width > 0 && on.height > 0 &&
                       on.width * on.height * 4 >= picture.box.width * picture.box.height;
            });
            EXPECT_TRUE(drawn) << name << " draws nothing of dialog " << id << " at " << TestSupport::Describe(box);
        }
        if (buttons)
        {
            EXPECT_GT(mShownButtons, 0u) << name << " shows no button that answers clicks";
        }
    }

    // A screen that starts on its first update after a draw (the credits) is drawn once unseen.
    void DrawUnseen()
    {
        Tavo::WidgetManager& manager = *App().widgetManager;
        manager.image = &record;
        manager.MarkAllDirty();
        manager.DrawScreen();
        manager.image = nullptr;
        record.Clear();
    }

    // A level as its player meets it: the intro skipped, the level started by its own route.
    Board& PlayLevel(int32_t level)
    {
        App().mProfile->mLevel = level;
        App().StartGame(GAMEMODE_ADVENTURE, false);
        Board& board = *App().mBoard;
        Run(2);
        board.mCutScene->Skip();
        for (int i = 0; i < 3000 && App().mGameScene != SCENE_PLAYING; ++i)
            Run(1);
        EXPECT_EQ(App().mGameScene, SCENE_PLAYING) << "level " << level;
        Run(20);
        return board;
    }

    // What a screen's drawing adds to an earlier drawing of it.
    std::vector<TestSupport::PictureDraw> AddedTo(const std::vector<TestSupport::PictureDraw>& bare)
    {
        std::vector<TestSupport::PictureDraw> added;
        std::vector<bool> matched(bare.size(), false);
        for (const TestSupport::PictureDraw& picture : record.pictures)
        {
            bool found = false;
            for (size_t i = 0; i < bare.size() && !found; ++i)
            {
                if (!matched[i] && bare[i].image == picture.image && bare[i].box.x == picture.box.x &&
                    bare[i].box.y == picture.box.y)
                    matched[i] = found = true;
            }
            if (!found)
                added.push_back(picture);
        }
        return added;
    }

    // Each fault once: a text drawn twice over itself (an edit field's marked letters) faults twice.
    void ExpectNoFaults()
    {
        std::vector<std::string> told;
        for (const std::string& fault : faults)
        {
            if (std::find(told.begin(), told.end(), fault) != told.end())
                continue;
            told.push_back(fault);
            ADD_FAILURE() << fault;
        }
    }

    void CloseDialogs()
    {
        while (!App().dialogMap.empty())
            App().KillDialogById(App().dialogMap.begin()->first);
        App().ProcessSafeDeleteList();
    }

    // Back to the menu alone: no screen of an earlier case stays in the widget tree under it.
    void BackToMenu()
    {
        CloseDialogs();
        App().KillChallengeScreen();
        App().KillAwardScreen();
        KillCreditScreen(App());
        App().ShowGameSelector();
        App().ProcessSafeDeleteList();
        Run(10);
    }

    static TestSupport::ScopedResourceGlobals* sGlobals;
    static SampleAppScene* sScene;
    TestSupport::TempFolder shots;
    std::string mShotFolder;
    ScreenRecord record{sScene->screen};
    std::vector<std::string> faults;
    size_t mShownButtons = 0;
};

TestSupport::ScopedResourceGlobals* SampleScreens::sGlobals = nullptr;
SampleAppScene* SampleScreens::sScene = nullptr;

// The store opened for a player at level, turned on by its next button to page (page 0 first).
void StorePage(YarvApp& app, int32_t level, int pages)
{
    app.mProfile->mLevel = level;
    StoreScreen* store = app.ShowStoreScreen();
    for (int i = 0; i < pages; ++i)
        store->ButtonDepress(STORE_BUTTON_NEXT);
    EXPECT_EQ(store->mPage, pages) << "level " << level;
}

struct ScreenCase
{
    const char* name;
    std::function<void(YarvApp&)> open;
    int updates;
    // The screen waits for its first drawing before it goes on (the store's guide walks in then).
    bool drawnFirst = false;
    // What it must show (see ExpectShows).
    std::vector<std::string> texts;
    std::vector<int> dialogs;
    // False for a screen that answers no clicks while it is shot (the song before the roll).
    bool buttons = true;
};

// The title as the program starts with it: the maker's logo, the load bar filling under "Loading...",
// then "Click to start!", and a key hands over to the menu. The scene did the loading work as the
// loading thread would have, so the title finds the thread started and its work done.
TEST_F(SampleScreens, TitleReadsWellAndHandsOverToTheMenu)
{
    YarvApp& app = App();
    BackToMenu();
    app.KillGameSelector();
    app.ProcessSafeDeleteList();
    app.loadingThreadStarted = true;
    app.ShowTitleScreen();
    ASSERT_NE(app.mTitleScreen, nullptr);
    TitleScreen& title = *app.mTitleScreen;
    title.mLoaderScreenIsLoaded = true;
    DrawUnseen();
    Run(20);
    Shoot("title_logo");
    // The maker's logo is a picture alone.
    EXPECT_TRUE(std::any_of(record.pictures.begin(), record.pictures.end(), [](const TestSupport::PictureDraw& picture) {
        return picture.image == IMAGE_MOLVANE_LOGO || picture.image == IMAGE_PARTNER_LOGO;
    })) << "title_logo shows no logo";
    for (int i = 0; i < 2000 && title.mTitleState != TITLESTATE_SCREEN; ++i)
        Run(1);
    ASSERT_EQ(title.mTitleState, TITLESTATE_SCREEN);
    Run(100);
    Shoot("title");
    // Nothing answers clicks while the game loads.
    ExpectShows("title", {"Loading..."}, {}, false);
    app.loadingThreadDone = true;
    app.loadingCompleted = true;
    Run(300);
    EXPECT_TRUE(title.mLoadingThreadComplete);
    Shoot("title_ready");
    ExpectShows("title_ready", {"Click to start!"}, {});
    title.KeyDown(' ');
    app.ProcessSafeDeleteList();
    EXPECT_EQ(app.mTitleScreen, nullptr);
    EXPECT_NE(app.mGameSelector, nullptr);
    ExpectNoFaults();
}

// The menu and what opens over it or from it, each drawn after its opening.
TEST_F(SampleScreens, MenuScreensReadWellAndKeepTheirButtonsInSight)
{
    const ScreenCase cases[] = {
        // The greeting on the wood sign is a transformed text.
        {"menu", [](YarvApp& app) { app.ShowGameSelector(); }, 300, false, {"Sample!"}, {}},
        {"menu_options", [](YarvApp& app) { app.DoOptionsDialog(true); }, 10, false, {"Music", "Sound FX"},
         {DIALOG_OPTIONS}},
        {"new_player", [](YarvApp& app) { app.DoNewUserDialog(); }, 10, false,
         {"NEW USER", "Please enter your name:"}, {DIALOG_NEW_USER}},
        {"player_list", [](YarvApp& app) { app.mGameSelector->ButtonDepress(SELECTOR_BUTTON_CHANGE_USER); }, 10,
         false, {"WHO ARE YOU?", "Sample", "(Create a New User)"}, {DIALOG_USER}},
        {"rename_player",
         [](YarvApp& app) { ShowNewUserDialog(&app.mDialogHost, true)->mEditWidget->SetText("Sample"); }, 10, false,
         {"RENAME USER", "Sample"}, {DIALOG_RENAME_USER}},
        {"delete_player", [](YarvApp& app) { app.DoConfirmDeleteUserDialog("Sample"); }, 10, false,
         {"Are You Sure?", "remove 'Sample' from"}, {DIALOG_CONFIRM_DELETE_USER}},
        {"continue_dialog", [](YarvApp& app) { app.DoContinueDialog(); }, 10, false, {"CONTINUE GAME?"},
         {DIALOG_CONTINUE}},
        {"achievements", [](YarvApp& app) { app.mGameSelector->ButtonDepress(SELECTOR_BUTTON_ACHIEVEMENTS); }, 150,
         false, {"Home Ziro Security", "Complete Adventure Mode."}, {}},
        {"avatar_editor", [](YarvApp& app) { app.mGameSelector->ButtonDepress(SELECTOR_BUTTON_MORBEX); }, 150, false,
         {"Zombie Avatar Terms"}, {DIALOG_AVATAR_TERMS}},
        {"almanac_index", [](YarvApp& app) { app.DoAlmanacDialog(SEED_NONE, ZOMBIE_INVALID); }, 10, false,
         {"Ziro Almanac: Index", "View Plants", "View Zombies"}, {DIALOG_ALMANAC}},
        // The card's cost is written in the game's own styles.
        {"almanac_plants",
         [](YarvApp& app) { app.DoAlmanacDialog(SEED_NONE, ZOMBIE_INVALID)->SetPage(ALMANAC_PAGE_PLANTS); }, 10,
         false, {"Ziro Almanac: Plants", "Peashooter", "Cost:"}, {DIALOG_ALMANAC}},
        {"almanac_zombies",
         [](YarvApp& app) { app.DoAlmanacDialog(SEED_NONE, ZOMBIE_INVALID)->SetPage(ALMANAC_PAGE_ZOMBIES); }, 10,
         false, {"Ziro Almanac: Zombies", "Not met yet."}, {DIALOG_ALMANAC}},
    };
    for (const ScreenCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) != "menu")
            BackToMenu(), Run(300);
        c.open(App());
        Run(c.updates);
        Shoot(c.name);
        ExpectShows(c.name, c.texts, c.dialogs, c.buttons);
        CloseDialogs();
    }
    ExpectNoFaults();
}

// The store by day and by night, the challenge pages, the award and credit screens.
TEST_F(SampleScreens, PagesReadWellAndKeepTheirButtonsInSight)
{
    const ScreenCase cases[] = {
        {"store", [](YarvApp& app) { app.ShowStoreScreen(); }, 100, false, {"Bank", "$750", "Main Menu"},
         {DIALOG_STORE}},
        // The later pages show as the adventure goes on; the potted marigolds are "coming soon"
        // on the third until it is finished, the wheel barrow and the tree food on the fourth.
        {"store_page_2", [](YarvApp& app) { StorePage(app, 45, 1); }, 300, true, {"Page 2 of 3"}, {DIALOG_STORE}},
        {"store_page_3", [](YarvApp& app) { StorePage(app, 45, 2); }, 300, true, {"Page 3 of 3", "Coming", "soon"},
         {DIALOG_STORE}},
        {"store_page_4",
         [](YarvApp& app) {
             app.mProfile->FinishedAdventure() = 1;
             StorePage(app, 50, 3);
         },
         300, true, {"Page 4 of 4", "Coming"}, {DIALOG_STORE}},
        {"store_night", [](YarvApp& app) { StorePage(app, 15, 0); }, 100, false, {"Bank", "$750"}, {DIALOG_STORE}},
        {"store_night_page_2", [](YarvApp& app) { StorePage(app, 50, 1); }, 300, true, {"Page 2 of 3"},
         {DIALOG_STORE}},
        {"store_night_page_3", [](YarvApp& app) { StorePage(app, 50, 2); }, 300, true, {"Page 3 of 3"},
         {DIALOG_STORE}},
        {"minigames", [](YarvApp& app) { app.ShowChallengeScreen(CHALLENGE_PAGE_CHALLENGE); }, 100, false,
         {"Pick a Challenge", "War And Peas"}, {}},
        {"puzzles", [](YarvApp& app) { app.ShowChallengeScreen(CHALLENGE_PAGE_PUZZLE); }, 100, false,
         {"Puzzles", "I Zombie 1"}, {}},
        {"survival", [](YarvApp& app) { app.ShowChallengeScreen(CHALLENGE_PAGE_SURVIVAL); }, 100, false,
         {"Pick an Area", "Day Normal"}, {}},
        // The large packet's cost is a transformed text.
        {"award", [](YarvApp& app) { app.ShowAwardScreen(AWARD_KIND_LEVEL, false); }, 100, false,
         {"You got a new plant!", "Peashooter", "100", "Next Level"}, {}},
        {"award_credits", [](YarvApp& app) { app.ShowAwardScreen(AWARD_KIND_CREDITS, false); }, 100, false,
         {"Roll credits"}, {}},
        // The lyrics are an animation's text track.
        {"credits_song", [](YarvApp& app) { ShowCreditScreen(app); }, 0, false, {"WE ARE THE UNDEAD"}, {}, false},
        {"credits", [](YarvApp& app) { ShowCreditScreen(app); }, 0, false, {"Replay"}, {}},
        {"garden", [](YarvApp& app) { app.StartGame(GAMEMODE_ZEN_GARDEN, false); }, 100, false,
         {"Zen Garden", "Main Menu"}, {}},
        {"tree", [](YarvApp& app) { app.StartGame(GAMEMODE_TREE_OF_WISDOM, false); }, 100, false,
         {"Tree of Wisdom"}, {}},
        {"garden_options",
         [](YarvApp& app) {
             app.StartGame(GAMEMODE_ZEN_GARDEN, false);
             app.DoOptionsDialog(false);
         },
         100, false, {"Back To Game", "Music"}, {DIALOG_OPTIONS}},
    };
    for (const ScreenCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BackToMenu();
        // The menu's own buttons hand over so: the page replaces the menu.
        if (std::string(c.name) != "store")
            App().KillGameSelector(), App().ProcessSafeDeleteList();
        App().mProfile->mLevel = 1;
        App().mProfile->FinishedAdventure() = 0;
        c.open(App());
        if (c.drawnFirst)
            DrawUnseen();
        if (std::string(c.name) == "credits_song")
        {
            // The song's last part, with its lyrics over the dancing.
            DrawUnseen();
            Run(2);
            GetCreditScreen(App())->JumpToFrame(2, 60.0f);
            Run(5);
        }
        if (std::string(c.name) == "credits")
        {
            // The roll's end, where the replay and menu buttons show.
            DrawUnseen();
            Run(2);
            GetCreditScreen(App())->JumpToFrame(CreditScreen::kRollPart, 0.0f);
            Run(120);
        }
        Run(c.updates);
        Shoot(c.name);
        ExpectShows(c.name, c.texts, c.dialogs, c.buttons);
        BackToMenu();
    }
    ExpectNoFaults();
}

// A level in play with its dialogs; then every kind of shot flying over it, each at most a cell.
TEST_F(SampleScreens, LevelScreensReadWellAndTheirShotsStayWithinACell)
{
    BackToMenu();
    PlayLevel(2);
    Shoot("level_2");
    ExpectShows("level_2", {"Level 1-2", "Sunflowers make extra sun."}, {});
    App().KillBoard();
    BackToMenu();
    Board& board = PlayLevel(1);
    Shoot("level_1");
    ExpectShows("level_1", {"Level 1-1", "Click on a seed packet"}, {});
    App().DoLeaveGameDialog();
    Run(10);
    Shoot("leave_dialog");
    ExpectShows("leave_dialog", {"Leave Game?", "Leave", "Cancel"}, {DIALOG_LEAVE_GAME});
    CloseDialogs();
    App().DoOptionsDialog(false);
    Run(10);
    Shoot("level_options");
    ExpectShows("level_options", {"Restart Level", "Back To Game"}, {DIALOG_OPTIONS});
    CloseDialogs();

    // What a shot adds to the board's drawing is what it draws.
    Shoot("level_1_bare", false);
    const std::vector<TestSupport::PictureDraw> bare = record.pictures;
    for (int32_t type = 0; type < 14; ++type)
    {
        Projectile* shot = board.AddProjectile(300, 200, 400000, 1, type);
        ASSERT_NE(shot, nullptr);
        Shoot("level_1_shot_" + std::to_string(type), false);
        const std::vector<TestSupport::PictureDraw> drawn = AddedTo(bare);
        EXPECT_FALSE(drawn.empty()) << "shot " << type << " draws nothing";
        for (const std::string& fault :
             TestSupport::CheckWithinCell("level_1", "shot " + std::to_string(type), drawn, 80, 100))
            faults.push_back(fault);
        shot->Die();
        board.RemoveDeadObjects();
    }

    // The small effects: a dropped head, a vase's chunks, the hammer's pow, each a few updates in,
    // once its emitter has sent out its first pictures.
    struct Effect
    {
        const char* name;
        int32_t particle;
        int updates;
    };
    const Effect effects[] = {{"dropped head", PARTICLE_ZOMBIE_HEAD, 3},
                              {"dropped arm", PARTICLE_ZOMBIE_ARM, 3},
                              {"vase chunks", PARTICLE_VASE_SHATTER, 3},
                              {"hammer's pow", PARTICLE_POW, 3},
                              {"powie", PARTICLE_POWIE, 8}};
    for (const Effect& effect : effects)
    {
        SCOPED_TRACE(effect.name);
        ParticleSystem* system = CreateParticleSystem(effect.particle, 400, 250, 400000);
        ASSERT_NE(system, nullptr);
        // Five kinds of zombie drop their outer arm in place of the particle's own picture.
        if (effect.particle == PARTICLE_ZOMBIE_ARM)
            system->OverrideImage(IMAGE_REANIM_ZOMBIE_OUTERARM_HAND);
        Run(effect.updates);
        // The effect's name, read in fault lines, as a plain file name ("hammer's pow": hammer_s_pow).
        std::string file = effect.name;
        std::replace_if(
            file.begin(), file.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        Shoot("level_1_effect_" + file, false);
        // Only what lies about the effect's spot: the lawn's own particles move on meanwhile.
        std::vector<TestSupport::PictureDraw> near;
        for (const TestSupport::PictureDraw& picture : AddedTo(bare))
            if (picture.box.Intersection(Tavo::Rect{250, 100, 300, 300}).width > 0 &&
                picture.box.Intersection(Tavo::Rect{250, 100, 300, 300}).height > 0)
                near.push_back(picture);
        EXPECT_FALSE(near.empty()) << effect.name << " draws nothing about its spot";
        for (const std::string& fault : TestSupport::CheckWithinCell("level_1", effect.name, near, 80, 100))
            faults.push_back(fault);
        system->Die();
        Run(1);
    }
    // The ice under a frozen zombie.
    Zombie* zombie = board.AddZombieInRow(ZOMBIE, 2, 0);
    ASSERT_NE(zombie, nullptr);
    zombie->mPosX = 400.0f;
    zombie->ApplyIceTrap();
    Run(2);
    Shoot("level_1_frozen_zombie", false);
    std::vector<TestSupport::PictureDraw> ice;
    for (const TestSupport::PictureDraw& picture : record.pictures)
        if (picture.image == IMAGE_ICETRAP || picture.image == IMAGE_ICETRAP2)
            ice.push_back(picture);
    EXPECT_FALSE(ice.empty()) << "a frozen zombie stands in ice";
    for (const std::string& fault : TestSupport::CheckWithinCell("level_1", "ice under a frozen zombie", ice, 80, 100))
        faults.push_back(fault);
    zombie->DieNoLoot();
    board.RemoveDeadObjects();
    ExpectNoFaults();
}

// A player who finished the adventure once and bought all the store has: every item sold out,
// the bank at its largest, the gardens and the tree his, every plant in his almanac and chooser.
void FinishPlayer(YarvApp& app)
{
    PlayerProfile& player = *app.mProfile;
    player.FinishedAdventure() = 1;
    player.mLevel = 1;
    player.mMoney = 20000;
    for (int32_t& bought : player.mPurchases)
        bought = 1;
    // The marigolds sell one a day; the stocks hold 1000 and what is left.
    const int32_t today = GetDayNumber(app.GetCurrentTime());
    for (int32_t item : {STORE_ITEM_POTTED_MARIGOLD_1, STORE_ITEM_POTTED_MARIGOLD_2, STORE_ITEM_POTTED_MARIGOLD_3})
        player.mPurchases[item] = today;
    for (int32_t item : {STORE_ITEM_FERTILIZER, STORE_ITEM_BUG_SPRAY, STORE_ITEM_TREE_FOOD})
        player.mPurchases[item] = 1020;
    player.mPurchases[STORE_ITEM_PACKET_UPGRADE] = StoreScreen::kMaxUpgrades;
    // Asleep: the snail was woken by nobody.
    player.mPurchases[STORE_ITEM_SNORVEL_THE_SNAIL] = 1;
    player.mNeedsFinishedAdventureMessage = 0;
    player.mNeedsStoreVisit = 0;
}

// The finished player for the length of a test; the player of the other cases afterwards.
class FinishedPlayer
{
public:
    explicit FinishedPlayer(YarvApp& app) : mApp(app), mBefore(*app.mProfile) { FinishPlayer(app); }
    ~FinishedPlayer() { *mApp.mProfile = mBefore; }
    FinishedPlayer(const FinishedPlayer&) = delete;
    FinishedPlayer& operator=(const FinishedPlayer&) = delete;

private:
    YarvApp& mApp;
    const PlayerProfile mBefore;
};

struct FinishedCase
{
    const char* name;
    std::function<void(YarvApp&)> open;
    int updates;
    bool drawnFirst = false;
    // What it must show (see ExpectShows).
    std::vector<std::string> texts;
};

// An adventure level of the finished player started by its own route: the chooser shot (when
// chooserShot names it) once it has slid in, the bank filled, and the level under way until
// every packet is charged.
Board& SampleScreensStartLevel(YarvApp& app, int32_t level, const std::function<void()>& chooserShown,
                               const std::function<void(int)>& run)
{
    // As the menu's adventure sign does: the menu goes before the level begins.
    app.KillGameSelector();
    app.ProcessSafeDeleteList();
    app.mProfile->mLevel = level;
    app.StartGame(GAMEMODE_ADVENTURE, false);
    Board& board = *app.mBoard;
    run(2);
    board.mCutScene->Skip();
    bool chooserSeen = false;
    for (int i = 0; i < 3000 && app.mGameScene != SCENE_PLAYING; ++i)
    {
        run(1);
        if (board.mCutScene->IsGuideTalkRunning())
            board.MouseDownDispatch(400, 300, 1);
        if (board.mCutScene->mSeedChoosing && app.mSeedChooserScreen != nullptr)
        {
            if (!chooserSeen)
            {
                // Slid in, the board panned back to the lawn's side.
                run(150);
                chooserShown();
                chooserSeen = true;
            }
            TestSupport::ChooseSeedsAndStart(app, board, *app.mSeedChooserScreen);
        }
    }
    EXPECT_TRUE(chooserSeen) << "a player with every plant chooses them on level " << level;
    EXPECT_EQ(app.mGameScene, SCENE_PLAYING) << "level " << level;
    run(300);
    for (int32_t i = 0; i < board.mSeedBank->mNumPackets; ++i)
    {
        SeedPacket& packet = board.mSeedBank->mSeedPackets[size_t(i)];
        packet.mActive = true;
        packet.mRefreshing = false;
        packet.mRefreshCounter = 0;
    }
    return board;
}

// The screens a player meets later on: the store with everything bought, the almanac holding
// every plant, the gardens and the tree he owns, and later levels under way with a full bank
// (from level 2 the sunflower's packet, and the packets the game draws whole from one sheet).
TEST_F(SampleScreens, FinishedPlayerScreensReadWell)
{
    YarvApp& app = App();
    BackToMenu();
    const FinishedPlayer finished(app);
    const FinishedCase cases[] = {
        // The garden's tools and the later gardens' icons "Sold out" over them.
        {"finished_store_page_3", [](YarvApp& a) { StorePage(a, 1, 2); }, 300, true, {"Sold"}},
        {"finished_store_page_4", [](YarvApp& a) { StorePage(a, 1, 3); }, 300, true, {"Sold"}},
        {"finished_almanac_plants",
         [](YarvApp& a) { a.DoAlmanacDialog(SEED_NONE, ZOMBIE_INVALID)->SetPage(ALMANAC_PAGE_PLANTS); }, 10, false,
         {"Ziro Almanac: Plants", "Cost:"}},
        {"finished_garden", [](YarvApp& a) { a.StartGame(GAMEMODE_ZEN_GARDEN, false); }, 100, false, {"Zen Garden"}},
        {"finished_garden_mushrooms",
         [](YarvApp& a) {
             a.StartGame(GAMEMODE_ZEN_GARDEN, false);
             a.mZenGarden->GotoNextGarden();
         },
         100, false, {"Zen Garden"}},
        {"finished_garden_aquarium",
         [](YarvApp& a) {
             a.StartGame(GAMEMODE_ZEN_GARDEN, false);
             a.mZenGarden->GotoNextGarden();
             a.mZenGarden->GotoNextGarden();
         },
         100, false, {"Zen Garden"}},
        {"finished_tree", [](YarvApp& a) { a.StartGame(GAMEMODE_TREE_OF_WISDOM, false); }, 100, false,
         {"Tree of Wisdom"}},
    };
    for (const FinishedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BackToMenu();
        app.KillGameSelector(), app.ProcessSafeDeleteList();
        c.open(app);
        if (c.drawnFirst)
            DrawUnseen();
        Run(c.updates);
        Shoot(c.name);
        ExpectShows(c.name, c.texts, {});
        if (app.mBoard != nullptr)
            app.KillBoard();
        BackToMenu();
    }
    for (int32_t level : {2, 24})
    {
        SCOPED_TRACE(level);
        BackToMenu();
        Board& board = SampleScreensStartLevel(app, level, [] {}, [this](int n) { Run(n); });
        board.mSun = 9990;
        Run(2);
        Shoot("finished_level_" + std::to_string(level));
        ExpectShows("finished_level_" + std::to_string(level), {"9990"}, {});
        app.KillBoard();
    }
    BackToMenu();
    ExpectNoFaults();
}

// The store's first pages with everything bought: "Sold out" across the upgrade packets, also
// those whose plants the game draws from their animations (gatling pea, gloom-shroom, cattail,
// gold magnet).
TEST_F(SampleScreens, FinishedPlayerSoldOutPlantsRead)
{
    YarvApp& app = App();
    BackToMenu();
    const FinishedPlayer finished(app);
    const FinishedCase cases[] = {
        {"finished_store", [](YarvApp& a) { StorePage(a, 1, 0); }, 300, true, {"Sold"}},
        {"finished_store_page_2", [](YarvApp& a) { StorePage(a, 1, 1); }, 300, true, {"Sold"}},
    };
    for (const FinishedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BackToMenu();
        app.KillGameSelector(), app.ProcessSafeDeleteList();
        c.open(app);
        DrawUnseen();
        Run(c.updates);
        Shoot(c.name);
        ExpectShows(c.name, c.texts, {});
        BackToMenu();
    }
    BackToMenu();
    ExpectNoFaults();
}

// The finished player's greyed packets: the chooser's places of the plants he has chosen and a
// bank short of sun, where the sunflower's pictures reach under its cost. Their texts are an
// inactive control's and need not stand out; the packets he can pick are read as ever.
TEST_F(SampleScreens, FinishedPlayerGreyedPacketsRead)
{
    YarvApp& app = App();
    BackToMenu();
    const FinishedPlayer finished(app);
    for (int32_t level : {2, 24})
    {
        SCOPED_TRACE(level);
        const std::string name = "finished_level_" + std::to_string(level);
        BackToMenu();
        Board& board =
            SampleScreensStartLevel(app, level, [&] { Shoot(name + "_chooser"); }, [this](int n) { Run(n); });
        board.mSun = 0;
        Run(2);
        Shoot(name + "_short_of_sun");
        ExpectShows(name + "_short_of_sun", {"50"}, {});
        app.KillBoard();
    }
    BackToMenu();
    ExpectNoFaults();
}

// The store writes its red "Sold out" or "Coming soon" over whichever item a slot shows: every
// picture it shows an item by is one the set draws as a dark face for them, whatever the store's
// pages hold now. The seed bank's upgrade carries its own white caption on a dimmed face.
TEST_F(SampleScreens, StoreItemPicturesAreFacesForItsNotices)
{
    // The store loads its own pictures as it opens.
    BackToMenu();
    App().ShowStoreScreen();
    int checked = 0;
    for (const StoreItemPicture& picture : StoreScreen::ItemPictures())
    {
        ASSERT_NE(*picture.image, nullptr) << "item " << picture.item;
        std::string id;
        ASSERT_TRUE(Tavo::FindImageResourceId(*picture.image, id)) << "item " << picture.item;
        SCOPED_TRACE(id);
        if (picture.item == STORE_ITEM_PACKET_UPGRADE)
            continue;
        EXPECT_TRUE(SampleData::IsNoticeBackdrop(id));
        ++checked;
    }
    EXPECT_GE(checked, 15);
    BackToMenu();
}

} // namespace
