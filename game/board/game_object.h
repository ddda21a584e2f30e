#pragma once

#include <cstdint>

class YarvApp;
class Board;

// The leading fields of the board's drawn records: plants, zombies, projectiles, coins, the seed
// bank and its packets, the cursor and the planting preview.
struct GameObject
{
    YarvApp* mApp;
    Board* mBoard;
    int32_t mX;
    int32_t mY;
    int32_t mWidth;
    int32_t mHeight;
    bool mVisible;
    int32_t mRow;
    int32_t mRenderOrder;
};

inline constexpr int32_t kDefaultRenderOrder = 400000;

// The defaults of a header: the application and its current board, visible, in no row.
void ResetGameObject(GameObject& object);
