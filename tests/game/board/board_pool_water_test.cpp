/*
 * Checks that the pool's water moves and is drawn on the pool and fog backgrounds and on neither
 * day nor night. Board updates advance the effect's counter, and the board is then drawn into an
 * image that records the pictures used instead of painting them. SetUp must have made the effect
 * and the pictures before the case table is built, because the table copies the picture pointers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/board/pool_effect.h"
#include "game/data/resource_globals.h"
#include "tests/game/board/board_play_fixture.h"

namespace
{

// Counts the textured meshes each draw hands to the destination, by picture.
class MeshCounter : public Tavo::Image
{
public:
    MeshCounter()
    {
        width = 800;
        height = 600;
    }
    // Paints nothing; the order of the calls is kept, and the test relies on it.
    void DrawTrianglesTex(Tavo::Image* source, const Tavo::TriVertex (*)[3], int, const Tavo::Rect&,
                          const Tavo::Color&, int, float, float, bool) override
    {
        sources.push_back(source);
    }
    std::vector<Tavo::Image*> sources;
};

class BoardPoolWaterTest : public TestSupport::BoardPlayFixture
{
protected:
    void SetUp() override
    {
        BoardPlayFixture::SetUp();
        // Lives only until SetUp returns; the test compares against the effect's own
        // mCausticImage.
        Tavo::MemoryImage caustic;
        caustic.Create(256, 256);
        app.mPoolEffect = MakePoolEffect(&app, &caustic);
        ASSERT_NE(app.mPoolEffect, nullptr);
        for (Tavo::MemoryImage** picture : {&IMAGE_POOL, &IMAGE_POOL_BASE, &IMAGE_POOL_BASE_NIGHT, &IMAGE_POOL_SHADING,
                                            &IMAGE_POOL_SHADING_NIGHT})
            MakeImage(*picture, 64, 32, 0xFF3060C0);
    }
};

TEST_F(BoardPoolWaterTest, WaterMovesAndIsDrawnOnThePoolAndFogZirosOnly)
{
    struct Case
    {
        BackgroundType background;
        // Above 0 it stops the motion but not the drawing: that row expects 0 steps and the full
        // set of layers.
        int32_t sparkleHold;
        uint32_t steps;
        std::vector<Tavo::MemoryImage*> layers;
    };
    const std::vector<Case> cases = {
        {BACKGROUND_POOL, 0, 3, {IMAGE_POOL_BASE, IMAGE_POOL_SHADING}},
        {BACKGROUND_FOG, 0, 3, {IMAGE_POOL_BASE_NIGHT, IMAGE_POOL_SHADING_NIGHT}},
        // Held while the pool's sparkle is held.
        {BACKGROUND_POOL, 100, 0, {IMAGE_POOL_BASE, IMAGE_POOL_SHADING}},
        {BACKGROUND_DAY, 0, 0, {}},
        {BACKGROUND_NIGHT, 0, 0, {}},
    };
    Board& board = PlayAdventure(1, 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.background);
        board.mBackground = c.background;
        board.mPoolSparkleHold = c.sparkleHold;
        // The effect is shared by all rows, so the steps are counted as a difference.
        const uint32_t before = app.mPoolEffect->mPoolCounter;
        Tick(3);
        EXPECT_EQ(app.mPoolEffect->mPoolCounter - before, c.steps);

        MeshCounter screen;
        Tavo::Graphics g(&screen);
        board.Draw(&g);
        std::vector<Tavo::Image*> water;
        // The board draws other meshes too, so only the water's pictures are kept.
        for (Tavo::Image* source : screen.sources)
        {
            if (source == IMAGE_POOL_BASE || source == IMAGE_POOL_BASE_NIGHT || source == IMAGE_POOL_SHADING ||
                source == IMAGE_POOL_SHADING_NIGHT || source == app.mPoolEffect->mCausticImage.get())
                water.push_back(source);
        }
        // Base, shading, then caustic, each exactly once; a dry background expects an empty list.
        std::vector<Tavo::Image*> expected(c.layers.begin(), c.layers.end());
        if (!expected.empty())
            expected.push_back(app.mPoolEffect->mCausticImage.get());
        EXPECT_EQ(water, expected);
    }
}

} // namespace
