// Draws the pause and game-over dialogs through a real OpenGL context (Mesa under Xvfb) with
// flat-coloured frame pieces and boxed test fonts, and writes the screens out as PNG files (in the
// test's own folder); a few pixels are checked here.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/image_registry.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/screens/game_over_dialog.h"
#include "tests/game/screens/dialog_images.h"
#include "tests/support/gl_window.h"
#include "tests/support/platform_required.h"
#include "tests/support/png_writer.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

namespace
{

using TestSupport::DialogImages;

uint32_t Rgb(const std::vector<uint32_t>& screen, int x, int y)
{
    return screen[size_t(y) * 800 + size_t(x)] & 0xFFFFFF;
}

// A dark lawn behind the dialogs, where a level would be.
struct Backdrop : Tavo::Widget
{
    void Draw(Tavo::Graphics* g) override
    {
        g->color = Tavo::Color{30, 60, 40, 255};
        g->FillRect(0, 0, width, height);
    }
};

class FlowDialogsScreenshot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!window.Open(800, 600))
            TAVO_PLATFORM_MISSING("no OpenGL window can be made here");
        gl = std::make_unique<Tavo::GLInterface>(&registry, window.window, 800, 600);
        ASSERT_TRUE(gl->Init());
        gl->UpdateViewport();
        for (TestSupport::TestFont* font : {&pieces.headerFont, &pieces.linesFont, &pieces.buttonFont})
            font->drawBoxes = true;
        app = std::make_unique<YarvApp>();
        Tavo::WidgetManager& manager = *app->widgetManager;
        manager.width = 800;
        manager.height = 600;
        manager.image = gl->GetScreenImage();
        manager.mouseDestRect = manager.mouseSourceRect = {0, 0, 800, 600};
        backdrop.Resize(0, 0, 800, 600);
        manager.AddWidget(&backdrop);
    }

    void TearDown() override
    {
        if (app)
        {
            while (!app->dialogMap.empty())
                app->KillDialogById(app->dialogMap.begin()->first);
            app->widgetManager->RemoveWidget(&backdrop);
            app->ProcessSafeDeleteList();
            app.reset();
        }
        gl.reset();
    }

    std::vector<uint32_t> Shoot(const std::string& name)
    {
        const std::string path = shots.Join(name);
        EXPECT_TRUE(app->widgetManager->DrawScreen());
        Tavo::GLFlushBatch();
        std::vector<uint32_t> screen = window.ReadScreen();
        EXPECT_TRUE(TestSupport::WritePng(path, 800, 600, screen));
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
        return screen;
    }

    TestSupport::TempFolder shots;
    TestSupport::ScopedGLGlobals globals;
    DialogImages pieces;
    Tavo::ImageRegistry registry;
    TestSupport::GLWindow window;
    std::unique_ptr<Tavo::GLInterface> gl;
    std::unique_ptr<YarvApp> app;
    Backdrop backdrop;
};

TEST_F(FlowDialogsScreenshot, PauseDialog_DrawsForAVisualCheck)
{
    app->DoPauseDialog();
    auto* dialog = dynamic_cast<YarvDialog*>(app->GetDialog(DIALOG_PAUSE));
    ASSERT_NE(dialog, nullptr);
    const std::vector<uint32_t> screen = Shoot("pause_dialog_screenshot.png");
    // The header plate over the middle, the frame's top row below it, the lawn beside the dialog.
    EXPECT_EQ(Rgb(screen, 400, dialog->y + 5), DialogImages::kHeader & 0xFFFFFF);
    EXPECT_EQ(Rgb(screen, dialog->x + 2, dialog->y + 50), DialogImages::kTop & 0xFFFFFF);
    EXPECT_EQ(Rgb(screen, dialog->x - 5, 300), 0x1E3C28u);
    // The single resume button, centred near the bottom.
    const Tavo::Point button = dialog->mYesButton->GetAbsPos();
    EXPECT_EQ(Rgb(screen, button.x + 2, button.y + 2), DialogImages::kButton & 0xFFFFFF);
}

TEST_F(FlowDialogsScreenshot, GameOverDialog_DrawsWithItsMenuButtonAtTheTopRight)
{
    auto* dialog = new GameOverDialog(&app->mDialogHost, "The zombies ate your brains!", false);
    app->AddDialogById(DIALOG_GAME_OVER, dialog);
    const std::vector<uint32_t> screen = Shoot("game_over_dialog_screenshot.png");
    EXPECT_EQ(Rgb(screen, dialog->x + 2, dialog->y + 50), DialogImages::kTop & 0xFFFFFF);
    // The menu button outside the frame, in the screen's top right corner.
    EXPECT_EQ(Rgb(screen, 637, 17), DialogImages::kButton & 0xFFFFFF);
    EXPECT_EQ(Rgb(screen, 630, 17), 0x1E3C28u);
}

} // namespace
