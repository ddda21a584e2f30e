#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "framework/util/paths.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "tests/game/screens/dialog_images.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_font.h"

// The application with its answers to dialog buttons recorded instead of acted on, so that a test
// sees what a player dialog reports.
class PlayerDialogTestApp : public YarvApp
{
public:
    void ButtonDepress(int buttonId) override { presses.push_back(buttonId); }
    void PlaySample(int) override {}

    std::vector<int> presses;
};

// Dialog pieces and fonts of their own sizes, a save folder of the test's own for the players'
// files, and an application on an 800 by 600 widget manager. The name font draws every character
// nameFont.advance pixels wide.
class PlayerDialogFixture : public ::testing::Test
{
protected:
    PlayerDialogFixture()
    {
        gUserDataFolder = saves.Path();
        FONT_FENWABEX16 = &nameFont;
        app.widgetManager->width = 800;
        app.widgetManager->height = 600;
    }

    TestSupport::ScopedAppFolders folders;
    TestSupport::TempFolder saves;
    TestSupport::DialogImages pieces;
    TestSupport::TestFont nameFont{10, 12, 16, 0};
    PlayerDialogTestApp app;
};
