/*
 * Paints what the match-three board adds over its cells: a crater picture on each marked cell,
 * then, in the twist mode, a slowly turning half-transparent overlay. The craters come first, so
 * the overlay lies over them. The overlay needs a chosen cell in mChallengeGridX and
 * mChallengeGridY, and a coin under the mouse hides it, as a click there belongs to the coin and
 * not to the twist.
 */
#include "effects/draw/draw_helpers.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/data/resource_globals.h"

namespace
{
// One turn of the overlay every 1000 updates.
constexpr float kOverlayRadiansPerUpdate = 0.006283185605614874f;
constexpr int32_t kOverlayTurnUpdates = 1000;
} // namespace

void Challenge::GemrotDrawBoard(Tavo::Graphics* g)
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    Tavo::MemoryImage* crater = IMAGE_CRATER;
    // The crater is the first cel of a strip; a picture of another shape is not one.
    if (crater != nullptr && crater->celRows >= 1 && crater->celColumns > 1)
    {
        for (int32_t col = 0; col < kGemrotGridColumns; ++col)
        {
            for (int32_t row = 0; row < kGemrotGridRows; ++row)
            {
                if (mGemrotCraters[GemrotCell(col, row)] != 0)
                    g->DrawImageCel(crater, board.GridToPixelX(col, row) - 8, board.GridToPixelY(col, row) + 40, 0, 0);
            }
        }
    }

    if (Mode() != GAMEMODE_GEMROT_TWIST || mChallengeGridX < 0 || mChallengeGridY < 0)
        return;
    HitResult hit;
    board.MouseHitTest(board.mMouseX, board.mMouseY, hit);
    Tavo::MemoryImage* overlay = IMAGE_GEMROT_TWIST_OVERLAY;
    if (hit.mKind == HIT_COIN || overlay == nullptr)
        return;
    // The remainder keeps the float small however long the level runs. At 1250 ticks it is 250, so
    // the angle is about -1.571, a quarter turn.
    const float angle = -float(board.mPlayTicks % kOverlayTurnUpdates) * kOverlayRadiansPerUpdate;
    const float x = float(board.GridToPixelX(mChallengeGridX, mChallengeGridY) + 80) + g->translateX;
    const float y = float(board.GridToPixelY(mChallengeGridX, mChallengeGridY) + 100) + g->translateY;
    Tavo::Matrix3 matrix;
    MakeScaleRotateMatrix(matrix, x, y, angle, 1.0f, 1.0f);
    const Tavo::Rect source{0, 0, overlay->width, overlay->height};
    DrawImageMatrix(g, overlay, matrix, g->clipRect, Tavo::Color(255, 255, 255, 128), g->drawMode, source);
}
