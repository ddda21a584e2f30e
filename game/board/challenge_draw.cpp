/*
 * Draws the parts of a challenge that belong to its mode: guide pictures, boards, boundary
 * stripes, the slot machine and the markers for free aquarium spots. DrawBackdrop tests the mode
 * and level for each part in turn, so whatever comes later is painted over what came before. Parts
 * whose image is not loaded are left out.
 */
#include "effects/draw/draw_helpers.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_interface.h"
#include "game/board/challenge.h"
#include "game/board/zen_garden.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"

namespace
{
// The aquarium page's spots: one row of eight.
constexpr int32_t kAquariumSpotCount = 8;

// The line left of which a zombie-side puzzle refuses zombies, by mode; x 0 for none.
int32_t IZombieLineX(GameMode mode)
{
    if (IsModeBetween(mode, GAMEMODE_I_ZOMBIE_1, GAMEMODE_I_ZOMBIE_5))
        return 352;
    if (IsModeBetween(mode, GAMEMODE_I_ZOMBIE_6, GAMEMODE_I_ZOMBIE_8) || mode == GAMEMODE_I_ZOMBIE_ENDLESS)
        return 432;
    if (mode == GAMEMODE_I_ZOMBIE_9)
        return 512;
    return 0;
}

void DrawStripe(Tavo::Graphics* g, int32_t x, int32_t y)
{
    if (IMAGE_WALLNUT_BOWLINGSTRIPE != nullptr)
        g->DrawImage(IMAGE_WALLNUT_BOWLINGSTRIPE, x, y);
}
} // namespace

void Challenge::DrawBackdrop(Tavo::Graphics* g)
{
    const GameMode mode = Mode();
    const std::optional<int32_t> level = BoardLevel();
    const bool picture =
        mode == GAMEMODE_SEEING_STARS || mode == GAMEMODE_ART_CHALLENGE_WALL_NUT || mode == GAMEMODE_ART_CHALLENGE_SUNFLOWER;
    if (HasBoard() && picture)
        DrawArtChallengeGuide(g);
    if (mode == GAMEMODE_TREE_OF_WISDOM)
        TreeOfWisdomDraw(g);
    if (mode == GAMEMODE_GEMROT || mode == GAMEMODE_GEMROT_TWIST)
        GemrotDrawBoard(g);
    if (IsWallnutBowlingLevel(mode, level) && mShowBowlingLine != 0)
        DrawStripe(g, 268, 77);
    // Zero doubles as "no line", so modes outside the puzzles draw no stripe here.
    if (const int32_t lineX = IZombieLineX(mode); lineX != 0)
        DrawStripe(g, lineX, 73);
    if (mode == GAMEMODE_SLOT_MACHINE && mHost.GetGameScene() != SCENE_ZOMBIES_WON)
        DrawSlotMachine(g);
    // The board test is needed because DrawAquariumFreeSpots reads the cursor and the grid through
    // mBoard without checking it.
    if (mode == GAMEMODE_ZEN_GARDEN && HasBoard())
        DrawAquariumFreeSpots(g);
}

void Challenge::DrawAquariumFreeSpots(Tavo::Graphics* g)
{
    const ZenGarden* garden = mHost.GetZenGarden();
    if (garden == nullptr || garden->mGardenPage != GARDEN_AQUARIUM || IMAGE_PLANTSHADOW == nullptr)
        return;
    const int32_t cursor = mBoard->mCursorObject->mCursorType;
    // The markers appear while a plant is being carried by glove or wheelbarrow, and also with the
    // plain wheelbarrow cursor.
    if (cursor != CURSOR_GLOVE_PLANT && cursor != CURSOR_WHEELBARROW_PLANT && cursor != CURSOR_WHEELBARROW)
        return;
    // The water has no pots to show where a plant may go: a shadow marks each free spot instead.
    for (int32_t column = 0; column < kAquariumSpotCount; ++column)
    {
        if (mBoard->GetTopPlantAt(column, 0, TOPPLANT_ANY) != nullptr)
            continue;
        const float x = float(mBoard->GridToPixelX(column, 0));
        const float y = float(mBoard->GridToPixelY(column, 0));
        // The offsets place the shadow, enlarged to 1.7 times its size, relative to the spot's
        // pixel position: 35 to the left and 33 down.
        DrawImageScaled(g, IMAGE_PLANTSHADOW, x - 35.0f, y + 33.0f, 1.7f, 1.7f);
    }
}
