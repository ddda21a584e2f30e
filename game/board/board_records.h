#pragma once

#include <cstdint>

#include "framework/graphics/color.h"
#include "framework/graphics/rect.h"
#include "framework/util/id_pool.h"
#include "game/data/board_types.h"
#include "game/board/game_object.h"
#include "game/board/ziro_mower.h"
#include "game/player/player_profile.h"

namespace Tavo
{
class Graphics;
}
struct Plant;
struct Zombie;

// The board's short-lived records besides plants and zombies, plain and in field order. Their
// behaviour arrives with the code of each kind; the board makes, counts and draws them.

enum ProjectileType : int32_t
{
    PROJECTILE_PEA = 0,
    PROJECTILE_SNOWPEA = 1,
    PROJECTILE_CABBAGE = 2,
    PROJECTILE_MELON = 3,
    PROJECTILE_PUFF = 4,
    PROJECTILE_WINTERMELON = 5,
    PROJECTILE_FIREPEA = 6,
    PROJECTILE_STAR = 7,
    PROJECTILE_SPIKE = 8,
    PROJECTILE_BASKETBALL = 9,
    PROJECTILE_KERNEL = 10,
    PROJECTILE_COB = 11,
    PROJECTILE_BUTTER = 12,
    PROJECTILE_ZOMBIE_PEA = 13,
};

enum ProjectileMotion : int32_t
{
    PROJECTILE_MOTION_STRAIGHT = 0,
    PROJECTILE_MOTION_LOBBED = 1,
    PROJECTILE_MOTION_SIDEWAYS = 2,
    PROJECTILE_MOTION_SHORT_RANGE = 5,
    PROJECTILE_MOTION_BACKWARDS = 6,
    PROJECTILE_MOTION_FREE = 7,
    PROJECTILE_MOTION_HOMING = 9,
};

// The kinds of coin the board reads; the coins' own code gives the rest of the list.
enum CoinType : int32_t
{
    COIN_SILVER = 1,
    COIN_GOLD = 2,
    COIN_DIAMOND = 3,
    COIN_SUN = 4,
    COIN_SMALLSUN = 5,
    COIN_LARGESUN = 6,
    COIN_AWARD_SEED_PACKET = 7,
    COIN_TROPHY = 8,
    COIN_SHOVEL = 9,
    COIN_ALMANAC = 10,
    COIN_CARKEYS = 11,
    COIN_VASE = 12,
    COIN_WATERING_CAN = 13,
    COIN_TACO = 14,
    COIN_NOTE = 15,
    COIN_SEED_PACKET = 16,
    COIN_PRESENT_PLANT = 17,
    COIN_AWARD_MONEY_BAG = 18,
    COIN_AWARD_PRESENT = 19,
    COIN_AWARD_BAG_DIAMOND = 20,
    COIN_AWARD_SUNFLOWER_TROPHY = 21,
    COIN_AWARD_GOLDEN_SUNFLOWER_TROPHY = 22,
    COIN_CHOCOLATE = 23,
    COIN_AWARD_CHOCOLATE = 24,
    COIN_PRESENT_MINIGAMES = 25,
    COIN_PRESENT_PUZZLE = 26,
    COIN_PRESENT_SURVIVAL = 27,
};

enum CoinMotion : int32_t
{
    COIN_MOTION_FROM_SKY = 0,
    COIN_MOTION_FROM_SKY_SLOW = 1,
    COIN_MOTION_FROM_PLANT = 2,
    COIN_MOTION_DROP = 3,
    COIN_MOTION_COLLECT_AT_ONCE = 4,
    COIN_MOTION_BURST = 5,
    COIN_MOTION_FROM_RIGHT = 6,
};

struct Projectile : GameObject
{
    int32_t mFrame;
    int32_t mFrameCount;
    int32_t mFrameCounter;
    float mPosX;
    float mPosY;
    float mPosZ;
    float mVelX;
    float mVelY;
    float mVelZ;
    float mAccZ;
    float mShadowY;
    bool mDead;
    int32_t mTicksPerFrame;
    int32_t mMotion;
    int32_t mProjectileType;
    int32_t mAge;
    int32_t mHitDelay;
    float mRotation;
    float mRotationSpeed;
    bool mOnHighGround;
    int32_t mDamageFlags;
    int32_t mLastTorchwoodColumn;
    uint32_t mAttachmentId;
    float mCobTargetX;
    int32_t mCobTargetRow;
    uint32_t mTargetZombieId;
    // The column of the portal it last came out of; 0 at first, so no portal in column 0 takes a
    // shot that has not passed one.
    int32_t mPortalColumn;

    // One update: age, turn, move, hit; the board frees the record once it is dead.
    void Update();
    void UpdateNormalMotion();
    void UpdateLobMotion();
    void UpdateHomingSteer();
    void CheckForCollision();
    Plant* FindPlantTarget() const;
    Zombie* FindZombieTarget() const;
    // Sounds, damage and the splat of a hit (null: it landed on nothing), then Die.
    void DoImpact(Zombie* zombie);
    bool IsSplashTarget(const Zombie& zombie) const;
    void DoSplashDamage(Zombie* hit);
    // Dead; a snow pea's or puff's trail fades out on its own, every other effect ends.
    void Die();
    // The box that hits, by type, from the header's position and size.
    Tavo::Rect GetRect() const;
    // Drawn with the context translated to the header's corner.
    void Draw(Tavo::Graphics* g) const;
    // The torchwood of the column lights a pea, and thaws a snow pea to a pea.
    void ConvertToFirePea(int32_t column);
    void ConvertToPea(int32_t column);
};

struct Coin : GameObject
{
    float mPosX;
    float mPosY;
    float mVelX;
    float mVelY;
    float mScale;
    bool mDead;
    int32_t mFadeCountdown;
    float mFlightStartX;
    float mFlightStartY;
    int32_t mGroundY;
    int32_t mAge;
    bool mCollected;
    int32_t mDisappearCounter;
    int32_t mType;
    int32_t mMotion;
    uint32_t mAttachmentId;
    float mFlightDistance;
    int32_t mSeedType;
    PottedPlant mPottedPlant;
    bool mNeedsArrow;
    bool mArrowShown;
    bool mLanded;
    int32_t mTimesReturned;

    // A pool record made into a coin of the type at the point, starting its motion. The store's
    // coins have no board: every board access is guarded.
    void Init(int32_t x, int32_t y, int32_t type, int32_t motion);
    void Update();
    void UpdateMotion();
    void UpdateCollected();
    // The player took the coin: it flies to its counter, or hands its award or packet over.
    void Collect();
    // The flight ended: the coin's sun or money is counted and the coin dies.
    void Score();
    void PlayCollectSound() const;
    Tavo::Color GetColor() const;
    int32_t GetDisappearTime() const;
    // A fan of coins of the type thrown upwards from the coin.
    void DropBonusCoins(int32_t type, int32_t count);
    void Draw(Tavo::Graphics* g) const;
    // The coin's sun (25, 15 or 50; 0 for any other type) and money (1, 5 or 100; else 0).
    static int32_t SunValue(int32_t type);
    static int32_t MoneyValue(int32_t type);
    // Awards never time out and fly to the centre when collected.
    static bool IsAward(int32_t type);
};

struct GridItemTrailPoint
{
    float mX;
    float mY;
    float mAnimTime;
};

struct GridItem
{
    YarvApp* mApp;
    Board* mBoard;
    int32_t mType;
    int32_t mState;
    int32_t mColumn;
    int32_t mRow;
    int32_t mCounter;
    int32_t mRenderOrder;
    bool mDead;
    float mPosX;
    float mPosY;
    float mGoalX;
    float mGoalY;
    uint32_t mAnimationId;
    uint32_t mParticleSystemId;
    int32_t mZombieType;
    int32_t mSeedType;
    int32_t mVaseContent;
    bool mHighlighted;
    int32_t mSeeThroughCounter;
    int32_t mSunCount;
    GridItemTrailPoint mMotionTrail[12];
    int32_t mTrailLength;

    // Marks the item dead and kills its animation and particles.
    void Die();
    // The item's own step: its animation and particles, then what its type does by itself.
    void Update();
    // Draws the item; the render list calls it without translating the context.
    void Draw(Tavo::Graphics* g) const;
    // The dirt and sound of a zombie rising from this grave.
    void ShowGraveStoneRise() const;
    // (Re)opens a portal at its cell: its opening animation, then the pulse in the update.
    void OpenPortal();
    // The zombie the rake hits, or null.
    Zombie* FindRakeTarget() const;
    // A squirrel item: nothing while it hides, else peeking out, running in from its last cell,
    // or caught.
    void DrawSquirrel(Tavo::Graphics* g) const;
};

// A grave stone drawn with its own picture.
inline constexpr int32_t kGraveStoneSpecialState = 1;
// A portal the portal rules are closing: it goes once its animation has looped.
inline constexpr int32_t kPortalClosingState = 2;
// The rake: waiting in its row, set off by a zombie coming in that row, raking.
inline constexpr int32_t kRakeStateWaiting = 26;
inline constexpr int32_t kRakeStateSetOff = 27;
inline constexpr int32_t kRakeStateRaking = 28;
// A brain of the zombie-side puzzles that a zombie has eaten: it lies flat until its counter ends.
inline constexpr int32_t kBrainStateSquished = 29;
// The states of the garden snail's item.
enum SnorvelState : int32_t
{
    GRIDITEM_STATE_SNORVEL_WALKING_LEFT = 19,
    GRIDITEM_STATE_SNORVEL_TURNING_LEFT = 20,
    GRIDITEM_STATE_SNORVEL_WALKING_RIGHT = 21,
    GRIDITEM_STATE_SNORVEL_TURNING_RIGHT = 22,
    GRIDITEM_STATE_SNORVEL_SLEEPING = 23,
    GRIDITEM_STATE_SNORVEL_FALLING_ASLEEP = 24,
    GRIDITEM_STATE_SNORVEL_WAKING_UP = 25,
};
// The states of a squirrel item: hiding, peeking, running to the cell it stands on already,
// caught, and the zombie hidden behind a plant in its place.
enum SquirrelState : int32_t
{
    GRIDITEM_STATE_SQUIRREL_HIDING = 6,
    GRIDITEM_STATE_SQUIRREL_PEEKING = 7,
    GRIDITEM_STATE_SQUIRREL_RUN_UP = 8,
    GRIDITEM_STATE_SQUIRREL_RUN_DOWN = 9,
    GRIDITEM_STATE_SQUIRREL_RUN_LEFT = 10,
    GRIDITEM_STATE_SQUIRREL_RUN_RIGHT = 11,
    GRIDITEM_STATE_SQUIRREL_CAUGHT = 12,
    GRIDITEM_STATE_SQUIRREL_ZOMBIE = 13,
};
// A squirrel peeks and runs for this many updates.
inline constexpr int32_t kSquirrelMoveUpdates = 50;
// The vase looks (its state) start here; the look less this is its cel column.
inline constexpr int32_t kScaryPotFirstLook = 3;
// The see-through counter of a vase next to a plantern rises to this.
inline constexpr int32_t kScaryPotSeeThroughMax = 50;
// A snail's motion trail holds this many points.
inline constexpr int32_t kSnailTrailPoints = 12;

namespace Tavo
{
template <>
void IdPool<Projectile>::ResetSlot(Projectile& record);
template <>
void IdPool<Projectile>::ReleaseSlot(Projectile& record);
template <>
void IdPool<Coin>::ResetSlot(Coin& record);
template <>
void IdPool<Coin>::ReleaseSlot(Coin& record);
// Every byte zero, the pointers too: the mower's own set-up fills them.
template <>
void IdPool<ZiroMower>::ResetSlot(ZiroMower& record);
// Zero, the pointers of the current board, and no zombie and no seed in it.
template <>
void IdPool<GridItem>::ResetSlot(GridItem& record);
} // namespace Tavo
