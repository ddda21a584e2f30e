/*
 * Checks that the guide character and the image cache follow the life of the application and its
 * board. The guide tests enter him through the app, read his animation back from the effect system
 * and then remove him, directly or by killing the board. The cache test builds its own app
 * instead, because the destructor is what it exercises.
 */
#include <gtest/gtest.h>

#include "effects/core/block_pool.h"
#include "effects/definitions/reanim_definitions.h"
#include "game/data/plant_definitions.h"
#include "tests/support/board_fixture.h"

namespace
{

using TestSupport::BoardFixture;

class YarvAppGuideTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        // Animations without definitions: records with no tracks, which is all these tests need.
        FreeReanimDefinitions();
    }
};

TEST_F(YarvAppGuideTest, KillBoard_RemovesTheGuideBeforeTheEffectsGo)
{
    NewAdventureBoard(1);
    app.GuideEnter();
    app.GuideTalk("Hello");
    // Without this check the zero id and empty pool below would also pass if he had never
    // appeared.
    ASSERT_NE(app.mGuide.FindGuideReanim(), nullptr);
    app.KillBoard();
    EXPECT_EQ(app.mGuide.mGuideState, GUIDE_ABSENT);
    EXPECT_EQ(app.mGuide.mGuideReanimId, 0u);
    EXPECT_TRUE(app.mGuide.mMessageText.empty());
    EXPECT_EQ(app.mEffectSystem->mReanimationHolder->LiveCount(), 0u);
}

TEST_F(YarvAppGuideTest, StormyNight_DarkensHimOnlyInTheLevelIntro)
{
    struct Case
    {
        GameMode mode;
        int32_t level;
        GameScene scene;
        bool dark;
    };
    // Levels 40 and 39 differ only in level, the first and last cases only in scene, so each
    // condition is tested alone.
    const Case cases[] = {
        {GAMEMODE_DARK_STORMY_NIGHT, 1, SCENE_LEVEL_INTRO, true},
        {GAMEMODE_ADVENTURE, 40, SCENE_LEVEL_INTRO, true},
        {GAMEMODE_ADVENTURE, 39, SCENE_LEVEL_INTRO, false},
        {GAMEMODE_DARK_STORMY_NIGHT, 1, SCENE_PLAYING, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int32_t(c.mode) * 100 + c.level);
        SetProgress(c.level, 0);
        NewBoard(c.mode);
        // Mode, level and scene must all be set before he enters, as his colour is read with no
        // update in between.
        app.mGameScene = c.scene;
        app.GuideEnter();
        Reanimation* guide = app.mGuide.FindGuideReanim();
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(guide->mColorOverride.red, c.dark ? 64 : 255);
        app.KillBoard();
    }
    // The loop's last KillBoard left no board, so he needs an explicit removal here.
    app.GuideEnter();
    ASSERT_NE(app.mGuide.FindGuideReanim(), nullptr);
    EXPECT_EQ(app.mGuide.FindGuideReanim()->mColorOverride.red, 255) << "no board";
    app.GuideRemove();
}

TEST_F(YarvAppGuideTest, StoreBubble_ReadsTheStoreDialog)
{
    EXPECT_FALSE(app.mGuideHost.IsDialogOpen(DIALOG_STORE));
    app.DoDialog(DIALOG_STORE, true, "Store", "", "", 0);
    EXPECT_TRUE(app.mGuideHost.IsDialogOpen(DIALOG_STORE));
    app.KillDialogById(DIALOG_STORE);
}

TEST(YarvAppImageCache, Cleanup_FreesTheCacheBeforeTheSharedPoolsItsEntriesUse)
{
    FreeReanimDefinitions();
    {
        // The inner scope destroys the app before the pool is counted.
        YarvApp app;
        app.mReanimImageCache = std::make_unique<ReanimImageCache>();
        // A variant entry of the shared pool: freed after the pools, it would write into a
        // released block.
        ASSERT_NE(app.mReanimImageCache->GetPlantImage(WALL_NUT, 3), nullptr);
        EXPECT_EQ(app.mReanimImageCache->VariantCount(), 1);
    }
    EXPECT_EQ(BlockPoolForSize(32)->LiveCount(), 0u);
}

} // namespace
