#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"

namespace
{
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
    if (const int32_t lineX = IZombieLineX(mode); lineX != 0)
        DrawStripe(g, lineX, 73);
    if (mode == GAMEMODE_SLOT_MACHINE && mHost.GetGameScene() != SCENE_ZOMBIES_WON)
        DrawSlotMachine(g);
    // waiting: the zen garden's aquarium page shows a plant shadow on each free spot while the
    // cursor carries a plant or the wheelbarrow.
}
