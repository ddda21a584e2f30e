#include "effects/draw/draw_helpers.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_interface.h"
#include "game/board/zen_garden.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"

namespace
{
// The snail asks for chocolate only once the last one has worn off.
constexpr uint32_t kChocolateSeconds = 3600;
constexpr float kChocolateScale = 0.44f;
} // namespace

void DrawSnailBubble(Tavo::Graphics* g, const GridItem& snail, BoardHost& host)
{
    const Board* board = snail.mBoard;
    const PlayerProfile* profile = host.GetProfile();
    const ZenGarden* garden = host.GetZenGarden();
    if (board == nullptr || profile == nullptr || garden == nullptr || board->mCursorObject == nullptr ||
        board->mCursorObject->mCursorType != CURSOR_CHOCOLATE)
        return;
    // Unsigned: a chocolate time later than the clock (the clock set back) counts as long ago.
    if (uint32_t(uint64_t(garden->mNow)) - uint32_t(profile->mSnorvelChocolateTime) < kChocolateSeconds)
        return;
    g->DrawImage(IMAGE_PLANTSPEECHBUBBLE, int(snail.mPosX + 50.0f), int(snail.mPosY - 36.0f));
    DrawImageScaled(g, IMAGE_CHOCOLATE, snail.mPosX + 63.0f, snail.mPosY - 28.0f, kChocolateScale, kChocolateScale);
}
