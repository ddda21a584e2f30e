#include <algorithm>

#include "framework/graphics/graphics.h"
#include "game/board/board.h"

// The squirrel is drawn with plain shapes: a body, a head with an ear and an eye, a bushy tail.
namespace
{
const Tavo::Color kFur{150, 92, 44, 255};
const Tavo::Color kTail{196, 134, 72, 255};
const Tavo::Color kEye{20, 16, 12, 255};
const Tavo::Color kCaughtRing{255, 236, 80, 255};
// Where the squirrel stands in its cell: beside the plant while peeking, in the middle otherwise.
constexpr int32_t kPeekOffsetX = 52;
constexpr int32_t kStandOffsetX = 22;
constexpr int32_t kStandOffsetY = 38;

// A squirrel facing right whose feet stand at (x, y + 40).
void DrawSquirrelShape(Tavo::Graphics& g, int32_t x, int32_t y, bool facingLeft)
{
    const auto fill = [&](int32_t rx, int32_t ry, int32_t w, int32_t h, const Tavo::Color& colour) {
        g.color = colour;
        g.FillRect(facingLeft ? x + 36 - rx - w : x + rx, y + ry, w, h);
    };
    fill(0, 2, 12, 30, kTail);
    fill(4, 0, 8, 6, kTail);
    fill(10, 18, 18, 20, kFur);
    fill(22, 8, 14, 14, kFur);
    fill(24, 4, 4, 5, kFur);
    fill(30, 12, 3, 3, kEye);
    fill(12, 36, 6, 4, kFur);
    fill(22, 36, 6, 4, kFur);
}
} // namespace

void GridItem::DrawSquirrel(Tavo::Graphics* g) const
{
    if (mBoard == nullptr)
        return;
    const Board& board = *mBoard;
    // Hidden squirrels, and the zombie in their place, are behind the plant.
    if (mState == GRIDITEM_STATE_SQUIRREL_HIDING || mState == GRIDITEM_STATE_SQUIRREL_ZOMBIE)
        return;
    int32_t x = board.GridToPixelX(mColumn, mRow) + kStandOffsetX;
    int32_t y = board.GridToPixelY(mColumn, mRow) + kStandOffsetY;
    bool facingLeft = false;
    if (mState == GRIDITEM_STATE_SQUIRREL_PEEKING)
    {
        x += kPeekOffsetX - kStandOffsetX;
    }
    else if (mState >= GRIDITEM_STATE_SQUIRREL_RUN_UP && mState <= GRIDITEM_STATE_SQUIRREL_RUN_RIGHT)
    {
        // It stands on its new cell already; drawn on the way from the one it left.
        int32_t fromCol = mColumn;
        int32_t fromRow = mRow;
        switch (mState)
        {
        case GRIDITEM_STATE_SQUIRREL_RUN_UP: ++fromRow; break;
        case GRIDITEM_STATE_SQUIRREL_RUN_DOWN: --fromRow; break;
        case GRIDITEM_STATE_SQUIRREL_RUN_LEFT: ++fromCol; facingLeft = true; break;
        default: --fromCol; break;
        }
        const int32_t left = std::clamp(mCounter, 0, kSquirrelMoveUpdates);
        const int32_t fromX = board.GridToPixelX(fromCol, fromRow) + kStandOffsetX;
        const int32_t fromY = board.GridToPixelY(fromCol, fromRow) + kStandOffsetY;
        x += (fromX - x) * left / kSquirrelMoveUpdates;
        y += (fromY - y) * left / kSquirrelMoveUpdates;
    }
    Tavo::Graphics shape(*g);
    if (mState == GRIDITEM_STATE_SQUIRREL_CAUGHT)
    {
        // A ring that shrinks as the caught squirrel's time runs out.
        const int32_t r = 6 + std::clamp(mCounter, 0, 100) / 5;
        shape.color = kCaughtRing;
        shape.DrawRect(x + 18 - r, y + 20 - r, 2 * r, 2 * r);
    }
    DrawSquirrelShape(shape, x, y, facingLeft);
}
