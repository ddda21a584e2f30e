#pragma once

// Boards of a chooser level with their seed chooser, as the application makes it: the intro's
// fixture with the chooser's pictures, named sounds, texts that read back as their keys, and the
// pointer inside the window.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "framework/widgets/dialog.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/dialog_id.h"
#include "game/screens/seed_chooser.h"
#include "tests/game/board/cut_scene_fixture.h"

namespace TestSupport
{

class SeedChooserFixture : public CutSceneFixture
{
protected:
    static constexpr int kTap = 201;
    static constexpr int kBuzzer = 202;
    static constexpr int kGraveButton = 203;
    static constexpr int32_t kYes = 1000;
    static constexpr int32_t kNo = 1001;

    void SetUp() override
    {
        CutSceneFixture::SetUp();
        SOUND_TAP = kTap;
        SOUND_BUZZER = kBuzzer;
        SOUND_GRAVEBUTTON = kGraveButton;
        MakeImage(IMAGE_IMITATERSEED, 50, 70, 0xFF30A030);
        MakeImage(IMAGE_SEEDCHOOSER_BACKGROUND, 465, 513, 0xFF604020);
        MakeImage(IMAGE_SEEDCHOOSER_BUTTON2, 96, 24, 0xFF8080C0);
        app.mouseInWindow = true;
        app.active = true;
        for (const char* key : {"NOCTURNAL_WARNING", "NOT_RECOMMENDED_FOR_LEVEL", "NOT_ALLOWED_ON_THIS_LEVEL",
                                "ZIZID_VURI_WANTS", "SEED_CHOOSER_SEEING_STARS_WARNING",
                                "SEED_CHOOSER_PUFFSHROOM_WARNING", "SEED_CHOOSER_NIGHT_SUN_WARNING",
                                "SEED_CHOOSER_SUN_WARNING", "SEED_CHOOSER_LILY_WARNING", "SEED_CHOOSER_POOL_WARNING",
                                "SEED_CHOOSER_ROOF_WARNING", "SEED_CHOOSER_ART_WALLNUT_WARNING",
                                "SEED_CHOOSER_ART_2_WARNING", "SEED_CHOOSER_FLYER_WARNING", "GATLING_PEA",
                                "REPEATER", "CLICK_TO_CONTINUE"})
            app.SetString(key, key);
        app.SetString("SEED_CHOOSER_UPGRADE_WARNING", "{UPGRADE_TO} needs {UPGRADE_FROM}");
    }

    SeedChooserScreen& Chooser()
    {
        EXPECT_NE(app.mSeedChooserScreen, nullptr);
        return *app.mSeedChooserScreen;
    }

    // The chooser as the intro leaves it once it is up: at (0, 0), taking the mouse, focused, the
    // intro's time held at G + 4250.
    SeedChooserScreen& Raise(Board& board)
    {
        SeedChooserScreen& chooser = Chooser();
        chooser.Move(0, 0);
        board.mSeedBank->mX = 0;
        board.mSeedBank->mY = 0;
        chooser.mouseVisible = true;
        board.mCutScene->mSeedChoosing = true;
        board.mCutScene->mCutsceneTime = board.mCutScene->mGuideTime + 4250;
        app.widgetManager->SetFocus(&chooser);
        return chooser;
    }

    SeedChooserScreen& ChooserOnLevel(int32_t level, int32_t finished = 0)
    {
        Board& board = NewAdventureBoard(level, finished);
        return Raise(board);
    }

    void Point(int x, int y)
    {
        app.widgetManager->lastMouseX = x;
        app.widgetManager->lastMouseY = y;
    }

    void Click(SeedChooserScreen& chooser, int x, int y)
    {
        Point(x, y);
        chooser.MouseDownDispatch(x, y, 1);
        chooser.MouseUpDispatch(x, y, 1);
    }

    // A click in the middle of the seed's packet, where it stands now.
    void ClickSeed(SeedChooserScreen& chooser, int32_t seed)
    {
        const ChosenSeed& record = chooser.mChosenSeeds[seed];
        Click(chooser, record.mX + 25, record.mY + 35);
    }

    void Updates(SeedChooserScreen& chooser, int count)
    {
        for (int i = 0; i < count; ++i)
            chooser.Update();
    }

    // Picks the seeds and lets every flight land.
    void Pick(SeedChooserScreen& chooser, std::initializer_list<int32_t> seeds)
    {
        for (int32_t seed : seeds)
            ClickSeed(chooser, seed);
        Updates(chooser, SeedChooserScreen::kPickFlightUpdates);
    }

    // The seed's record in the bank at the slot, as a finished flight leaves it.
    static void PutInBank(SeedChooserScreen& chooser, int32_t seed, int32_t imitaterType = -1)
    {
        ChosenSeed& record = chooser.mChosenSeeds[seed];
        chooser.GetBankSlotPosition(chooser.mSeedsInBank, record.mX, record.mY);
        record.mSeedState = SEED_IN_BANK;
        record.mSeedIndexInBank = chooser.mSeedsInBank++;
        record.mImitaterType = imitaterType;
    }

    // Answers every warning the start button raises with the answer, noting each text shown.
    void AnswerWarnings(int32_t answer)
    {
        app.loopStep = [this, answer]() {
            Tavo::Dialog* dialog = app.GetDialog(DIALOG_CHOOSER_WARNING);
            if (dialog == nullptr)
                return false;
            warnings.push_back(dialog->lines);
            dialog->ButtonDepress(answer);
            return true;
        };
    }

    std::vector<std::string> warnings;
};

} // namespace TestSupport
