// Every screen of the game drawn with the sample set through a record of its drawing, and checked
// across all of them for what a new player would see: no picture's id label under a text, texts
// that read on what lies under them, lines broken between words and captions on their buttons,
// the board's shots at most a cell, and no picture over a button that answers clicks. The
// screens are written out as PNG files (into TAVO_SCREEN_SHOTS when set, else the test's folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/sample_app_scene.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/app/yarv_credit_screens.h"
#include "game/board/board.h"
#include "game/data/challenge_table.h"
#include "game/data/resource_globals.h"
#include "game/screens/almanac_dialog.h"
#include "game/screens/award_screen.h"
#include "game/screens/game_selector.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/sampledata/screen_checks.h"
#include "tests/tools/sampledata/screen_record.h"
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
    void Shoot(const std::string& name)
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

        DrawnScreen drawn{name, &record, TestSupport::FindClickableButtons(manager), 800};
        for (auto check : {TestSupport::CheckNoLabelUnderText, TestSupport::CheckTextContrast,
                           TestSupport::CheckBreaksAndCaptions, TestSupport::CheckButtonsShowAndUncovered})
            for (const std::string& fault : check(drawn))
                faults.push_back(fault);
    }

    void ExpectNoFaults()
    {
        for (const std::string& fault : faults)
            ADD_FAILURE() << fault;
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
};

TestSupport::ScopedResourceGlobals* SampleScreens::sGlobals = nullptr;
SampleAppScene* SampleScreens::sScene = nullptr;

struct ScreenCase
{
    const char* name;
    std::function<void(YarvApp&)> open;
    int updates;
};

// The menu and what opens over it or from it, each drawn after its opening.
TEST_F(SampleScreens, MenuScreensReadWellAndKeepTheirButtonsInSight)
{
    const ScreenCase cases[] = {
        {"menu", [](YarvApp& app) { app.ShowGameSelector(); }, 300},
        {"menu_options", [](YarvApp& app) { app.DoOptionsDialog(true); }, 10},
        {"new_player", [](YarvApp& app) { app.DoNewUserDialog(); }, 10},
        {"player_list", [](YarvApp& app) { app.DoUserDialog(true); }, 10},
        {"delete_player", [](YarvApp& app) { app.DoConfirmDeleteUserDialog("Sample"); }, 10},
        {"continue_dialog", [](YarvApp& app) { app.DoContinueDialog(); }, 10},
        {"achievements", [](YarvApp& app) { app.mGameSelector->ButtonDepress(SELECTOR_BUTTON_ACHIEVEMENTS); }, 150},
        {"avatar_editor", [](YarvApp& app) { app.mGameSelector->ButtonDepress(SELECTOR_BUTTON_MORBEX); }, 150},
        {"almanac_index", [](YarvApp& app) { app.DoAlmanacDialog(SEED_NONE, ZOMBIE_INVALID); }, 10},
        {"almanac_plants",
         [](YarvApp& app) { app.DoAlmanacDialog(SEED_NONE, ZOMBIE_INVALID)->SetPage(ALMANAC_PAGE_PLANTS); }, 10},
        {"almanac_zombies",
         [](YarvApp& app) { app.DoAlmanacDialog(SEED_NONE, ZOMBIE_INVALID)->SetPage(ALMANAC_PAGE_ZOMBIES); }, 10},
    };
    for (const ScreenCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) != "menu")
            BackToMenu(), Run(300);
        c.open(App());
        Run(c.updates);
        Shoot(c.name);
        CloseDialogs();
    }
    ExpectNoFaults();
}

// The store by day and by night, the challenge pages, the award and credit screens.
TEST_F(SampleScreens, PagesReadWellAndKeepTheirButtonsInSight)
{
    const ScreenCase cases[] = {
        {"store", [](YarvApp& app) { app.ShowStoreScreen(); }, 100},
        {"minigames", [](YarvApp& app) { app.ShowChallengeScreen(CHALLENGE_PAGE_CHALLENGE); }, 100},
        {"puzzles", [](YarvApp& app) { app.ShowChallengeScreen(CHALLENGE_PAGE_PUZZLE); }, 100},
        {"survival", [](YarvApp& app) { app.ShowChallengeScreen(CHALLENGE_PAGE_SURVIVAL); }, 100},
        {"award", [](YarvApp& app) { app.ShowAwardScreen(AWARD_KIND_LEVEL, false); }, 100},
        {"credits", [](YarvApp& app) { ShowCreditScreen(app); }, 200},
        {"garden", [](YarvApp& app) { app.StartGame(GAMEMODE_ZEN_GARDEN, false); }, 100},
        {"tree", [](YarvApp& app) { app.StartGame(GAMEMODE_TREE_OF_WISDOM, false); }, 100},
    };
    for (const ScreenCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BackToMenu();
        // The menu's own buttons hand over so: the page replaces the menu.
        if (std::string(c.name) != "store")
            App().KillGameSelector(), App().ProcessSafeDeleteList();
        c.open(App());
        Run(c.updates);
        Shoot(c.name);
        BackToMenu();
    }
    ExpectNoFaults();
}

// A level in play with its dialogs; then every kind of shot flying over it, each at most a cell.
TEST_F(SampleScreens, LevelScreensReadWellAndTheirShotsStayWithinACell)
{
    BackToMenu();
    Board& board = *sScene->PlayAdventureLevel(1);
    Run(20);
    Shoot("level_1");
    App().DoLeaveGameDialog();
    Run(10);
    Shoot("leave_dialog");
    CloseDialogs();
    App().DoOptionsDialog(false);
    Run(10);
    Shoot("level_options");
    CloseDialogs();

    // What a shot adds to the board's drawing is what it draws.
    Shoot("level_1_bare");
    const std::vector<TestSupport::PictureDraw> bare = record.pictures;
    for (int32_t type = 0; type < 14; ++type)
    {
        Projectile* shot = board.AddProjectile(300, 200, 400000, 1, type);
        ASSERT_NE(shot, nullptr);
        Shoot("level_1_shot_" + std::to_string(type));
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
        for (const std::string& fault :
             TestSupport::CheckWithinCell("level_1", "shot " + std::to_string(type), added, 80, 100))
            faults.push_back(fault);
        shot->Die();
        board.RemoveDeadObjects();
    }
    ExpectNoFaults();
}

} // namespace
