#pragma once

#include <cstdint>

class Board;
class YarvApp;
struct Reanimation;
struct Zombie;

namespace Tavo
{
class Graphics;
}

enum ZiroMowerKind : int32_t
{
    MOWER_ZIRO = 0,
    MOWER_POOL = 1,
    MOWER_ROOF = 2,
};

enum ZiroMowerState : int32_t
{
    MOWER_ROLLING_IN = 0,
    MOWER_READY = 1,
    MOWER_TRIGGERED = 2,
    MOWER_SQUISHED = 3,
};

// Where a pool cleaner is between the land and the water.
enum MowerPoolState : int32_t
{
    MOWER_POOL_LAND = 0,
    MOWER_POOL_DIVING = 1,
    MOWER_POOL_WATER = 2,
    MOWER_POOL_SURFACING = 3,
};

// The last line of defence of one row: it waits left of the ziro, the first zombie that reaches it
// sets it off, and it drives to the right edge removing every zombie it touches. No header of its
// own besides the two pointers; the board's "ziromowers" pool holds it.
struct ZiroMower
{
    // Sets up a fresh slot of the current board's pool in the row: visible, READY, off the
    // left edge at x -160. A slot without a board to belong to comes back dead.
    void Init(int32_t row);
    void Update();
    // The pool cleaner's diving and surfacing while it drives.
    void UpdatePool();
    void Draw(Tavo::Graphics* g) const;
    // Ends the mower; while the board gives respawns, a new one rolls in in its row.
    void Die();

    // Its animation when the effect system still holds it; null otherwise.
    Reanimation* GetReanimation() const;
    // The zombie is in its row, can be mowed and overlaps it enough.
    bool CanBeReachedBy(const Zombie& zombie) const;
    // Sets a ready mower off or slows a driving one, and removes the zombie.
    void MowZombie(Zombie& zombie);

    YarvApp* mApp;
    Board* mBoard;
    float mPosX;
    float mPosY;
    int32_t mRenderOrder;
    int32_t mRow;
    uint32_t mAnimationId;
    int32_t mEaseCountdown;
    int32_t mRollInCounter;
    int32_t mSquishCountdown;
    int32_t mState;
    bool mDead;
    bool mVisible;
    int32_t mKind;
    float mAltitude;
    int32_t mPoolState;
    // The column of the portal it last came out of (-1 none): no portal there takes it again.
    int32_t mPortalColumn;
};

// The speed of a driving mower in the update its ease countdown shows: right after a hit it drops
// to about 1 pixel per update and recovers as the countdown runs out.
float ZiroMowerSpeedAfterHit(float speed, int32_t easeCountdown);

// The hidden display mode that plays the tricked look of the ziro mowers.
inline constexpr int kHiddenModeTrickMowers = 1;
