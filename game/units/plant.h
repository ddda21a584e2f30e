#pragma once

#include <cstdint>
#include <string>

#include "framework/graphics/rect.h"
#include "framework/util/id_pool.h"
#include "game/board/game_object.h"
#include "game/data/plant_definitions.h"
#include "game/data/game_mode.h"

namespace Tavo
{
class Graphics;
}
struct Reanimation;
struct ParticleSystem;
struct Zombie;
struct Coin;

// A plant's per-type state (the field mState). A plant starts in 0 unless its type sets another.
enum PlantState : int32_t
{
    PLANT_STATE_IDLE = 0,
    PLANT_STATE_READY = 1,
    PLANT_STATE_EXPIRING = 2,
    PLANT_STATE_SQUASH_LOOK = 3,
    PLANT_STATE_SQUASH_JUMP_UP = 4,
    PLANT_STATE_SQUASH_AIM = 5,
    PLANT_STATE_SQUASH_FALL = 6,
    PLANT_STATE_SQUASH_DONE = 7,
    PLANT_STATE_GRAVE_BUSTER_LAND = 8,
    PLANT_STATE_GRAVE_BUSTER_EAT = 9,
    PLANT_STATE_CHOMPER_BITE = 10,
    PLANT_STATE_CHOMPER_CAUGHT = 11,
    PLANT_STATE_CHOMPER_MISSED = 12,
    PLANT_STATE_CHOMPER_CHEW = 13,
    PLANT_STATE_CHOMPER_SWALLOW = 14,
    PLANT_STATE_POTATO_RISING = 15,
    PLANT_STATE_POTATO_ARMED = 16,
    PLANT_STATE_SPIKES_ATTACK = 18,
    PLANT_STATE_SCAREDY_DUCK = 20,
    PLANT_STATE_SCAREDY_HIDDEN = 21,
    PLANT_STATE_SCAREDY_RISE = 22,
    PLANT_STATE_SUN_SHROOM_SMALL = 23,
    PLANT_STATE_SUN_SHROOM_GROWING = 24,
    PLANT_STATE_SUN_SHROOM_BIG = 25,
    PLANT_STATE_MAGNET_PULLING = 26,
    PLANT_STATE_MAGNET_RECHARGING = 27,
    PLANT_STATE_NUT_ROLL_UP = 28,
    PLANT_STATE_NUT_ROLL_DOWN = 29,
    PLANT_STATE_CACTUS_LOW = 30,
    PLANT_STATE_CACTUS_RISING = 31,
    PLANT_STATE_CACTUS_HIGH = 32,
    PLANT_STATE_CACTUS_LOWERING = 33,
    PLANT_STATE_TANGLE_GRAB = 34,
    PLANT_STATE_COB_UNARMED = 35,
    PLANT_STATE_COB_CHARGING = 36,
    PLANT_STATE_COB_ARMED = 37,
    PLANT_STATE_COB_FIRING = 38,
    PLANT_STATE_KERNEL_BUTTER = 39,
    PLANT_STATE_UMBRELLA_BLOCKING = 40,
    PLANT_STATE_UMBRELLA_LOWERING = 41,
    PLANT_STATE_IMITATER_MORPHING = 42,
    // A garden plant: wet soil and no need now; a need shown; its need met today (glowing, paying
    // coins, awake).
    PLANT_STATE_ZEN_GARDEN_WATERED = 43,
    PLANT_STATE_ZEN_GARDEN_NEEDY = 44,
    PLANT_STATE_ZEN_GARDEN_HAPPY = 45,
    PLANT_STATE_MARIGOLD_LAST_WAVE = 46,
    PLANT_STATE_POT_PLANTED = 47,
    PLANT_STATE_LILY_PAD_PLANTED = 48,
};

// The kind of metal item or coin a magnet holds.
enum MagnetItemType : int32_t
{
    MAGNET_ITEM_NONE = 0,
    MAGNET_ITEM_PAIL_1 = 1,
    MAGNET_ITEM_PAIL_2 = 2,
    MAGNET_ITEM_PAIL_3 = 3,
    MAGNET_ITEM_FOOTBALL_HELMET_1 = 4,
    MAGNET_ITEM_FOOTBALL_HELMET_2 = 5,
    MAGNET_ITEM_FOOTBALL_HELMET_3 = 6,
    MAGNET_ITEM_DOOR_1 = 7,
    MAGNET_ITEM_DOOR_2 = 8,
    MAGNET_ITEM_DOOR_3 = 9,
    MAGNET_ITEM_POGO_1 = 10,
    MAGNET_ITEM_POGO_2 = 11,
    MAGNET_ITEM_POGO_3 = 12,
    MAGNET_ITEM_JACK_IN_THE_BOX = 13,
    MAGNET_ITEM_LADDER_1 = 14,
    MAGNET_ITEM_LADDER_2 = 15,
    MAGNET_ITEM_LADDER_3 = 16,
    MAGNET_ITEM_LADDER_PLACED = 17,
    MAGNET_ITEM_SILVER_COIN = 18,
    MAGNET_ITEM_GOLD_COIN = 19,
    MAGNET_ITEM_DIAMOND = 20,
    MAGNET_ITEM_PICKAXE = 21,
};

// A metal item or coin a magnet holds.
struct MagnetItem
{
    float mX;
    float mY;
    float mRestOffsetX;
    float mRestOffsetY;
    int32_t mItemType;
};

// Render groups of a plant body's tracks: hidden, the body, and the pumpkin's back, which the plant
// inside the pumpkin draws just before its own body.
inline constexpr int32_t kPlantRenderGroupHidden = -1;
inline constexpr int32_t kPlantRenderGroupNormal = 0;
inline constexpr int32_t kPlantRenderGroupPumpkinBack = 1;

// One plant of the board's pool, or a display plant of the almanac, the menus or the garden (no
// board, not on the board). A plain record driven by the member functions below, which switch on the
// seed type and read the type's table row. It owns the animations and the particle system whose ids
// it holds and kills them when it dies.
struct Plant : GameObject
{
    // Set-up and the type's static questions.
    // Called on a zeroed slot whose header is set (and mOnBoard for the board's plants).
    void PlantInitialize(int32_t column, int32_t row, int32_t seedType, int32_t imitaterType);
    int32_t CalcRenderOrder() const;
    // Sun; 0 for a seed type no packet has.
    static int32_t GetCost(int32_t seedType, int32_t imitaterType);
    // Texts of the plant rows 0 to 52; empty for any other seed type.
    static std::string GetNameString(int32_t seedType, int32_t imitaterType);
    static std::string GetToolTip(int32_t seedType);
    // This plant is the base that a plant of the upgrade type replaces.
    bool IsUpgradableTo(int32_t upgradeType) const;
    // As IsUpgradableTo, but a kernel-pult counts for a cob cannon as the right half of a pair too.
    bool CanBeUpgradedTo(int32_t upgradeType) const;
    // Loads the animation definitions the type needs; runs on the loading thread too.
    static void PreloadPlantResources(int32_t seedType);

    // The update.
    void Update();
    void UpdateAbilities();
    void SetSleeping(bool asleep);
    // Kills the plant's particle system and makes the new one; null when none could be made.
    ParticleSystem* SetParticleEffect(int32_t x, int32_t y, int32_t renderOrder, int32_t particleType);
    // A named range of the body: blended from the current pose when blendUpdates > 0, at the rate
    // when it is above 0; a negative rate starts just before the range's end.
    void PlayBodyAnim(const char* trackName, int32_t playMode, int32_t blendUpdates, float rate);
    // "anim_idle" repeating, blended over 20 updates; a rate of 0 or less keeps the current one.
    void PlayIdle(float rate);

    // The magnets: the magnet-shroom takes metal off zombies and placed ladders off the ziro, the
    // gold magnet banks coins; both keep what they took as items flying to a rest point.
    void UpdateMagnetShroom();
    void UpdateGoldMagnet();
    void PullItemFromZombie(Zombie& zombie);
    // The slot a new item goes into: the magnet-shroom's one, the gold magnet's first empty one;
    // null when the gold magnet is full.
    MagnetItem* FindEmptyMagnetSlot();
    // The nearest silver coin, gold coin or diamond the gold magnet may take, or null.
    Coin* FindNearestMoneyCoin() const;
    // Items the board draws as their own entry: the gold magnet's while it holds any, the
    // magnet-shroom's while one is still on its way.
    bool HasMovingMagnetItems() const;
    // Draws the held items into a context standing at the plant's corner.
    void DrawMagnetItems(Tavo::Graphics* g) const;

    // The one-shot and close-range abilities.
    // The instant plant's effect: explosions, the freeze, the fire, the blover's gust, the bean's wake.
    void DoSpecial();
    // Flattened by a heavy zombie; an awake instant or an armed mine goes off instead.
    void Crush();
    void SpikeRockHitByGargantuar();
    void StartSpikeAttack();
    void UpdateSpikes();
    // The zombie the squash would jump on, or null.
    Zombie* FindSquashVictim() const;
    void UpdateSquash();
    void UpdateChomper();
    void UpdatePotatoMine();
    void UpdateTangleKelp();
    void UpdateScaredyShroom();
    void UpdateGraveBuster();
    void UpdateImitater();
    // The imitater gives way to its copy; waits while the plants pool has no room for it.
    void FinishImitation();
    void UpdateCobCannon();
    // The blover's, umbrella leaf's and coffee bean's steps after their effect.
    void UpdateSpentInstant();
    // On a bowling level every plant rolls: by its ground track, turning between rows after a hit.
    void UpdateRollingNut();
    // The nut strikes the zombie: the blast of the exploding nut, else the blow and the reward.
    void BowlingHit(Zombie& zombie);

    // Targets and shots. Shot kind 0 is the plant's main shot; 1 the split pea's rear shot, the
    // short cactus's ground spike and the kernel-pult's butter.
    // TargetFlags bits of the shot.
    uint32_t GetTargetFlags(int32_t shotKind) const;
    // The board rectangle in which the shot finds zombies.
    Tavo::Rect GetPlantAttackRect(int32_t shotKind) const;
    // The zombie the shot would go for, or null.
    Zombie* FindTarget(int32_t row, int32_t shotKind) const;
    bool StarfruitHasTarget() const;
    // Starts the shooting animation when a target is found; the projectile leaves later.
    bool TryShoot(int32_t row, int32_t shotKind);
    void ShootThreeRows();
    // The projectile (or the fumes) leaves now; the target steers lobbed and homing shots.
    void LaunchProjectile(Zombie* target, int32_t row, int32_t shotKind);
    // Fumes and gloom: every zombie the plant's attack rectangle reaches is hurt.
    void HurtZombiesInRange(uint32_t damageFlags);
    // Where the body's stem (else its idle track) stands in the current frame.
    void GetHeadTrackPos(float& x, float& y) const;
    // The per-type step of the update.
    void UpdateTypeBehaviour();
    void UpdateShooterTimer();
    void UpdateShotTiming();
    // The shot's animations blend back to their idles once the clips that must finish have.
    void ReturnToIdleAfterShot();
    void UpdateCactusHeight();
    void UpdateSunShroomGrowth();
    void UpdateProducer();

    // Looks and removal.
    void UpdateAppearance();
    void UpdateReanim();
    void UpdateBodyColors();
    void UpdateNutDamage();
    void StartBlink();
    void StopBlink();
    // A blink of the plant's own type attached to its face; null when the body has no blink.
    Reanimation* MakeBlinkAnim(Reanimation* body);
    // Draws at the graphics translation (the board translates to the plant's corner).
    void Draw(Tavo::Graphics* g) const;
    // A seed type's still picture from the application's image cache, at (x, y) with g's colour and
    // scale.
    static void DrawSeedType(Tavo::Graphics* g, int32_t seedType, int32_t imitaterType, int32_t drawVariation,
                             float x, float y);
    void Die();
    // Kills the particle system and the seven animations the plant holds.
    void KillOwnEffects();
    // Peas passing the torchwood catch fire; snow peas thaw.
    void UpdateTorchwood();

    // Queries used across the plant's code.
    Reanimation* BodyReanim() const;
    GameMode CurrentMode() const;
    // A board plant outside the zen garden and the tree of wisdom: one-shot start-ups run.
    bool IsInPlay() const;
    bool IsOnWallnutBowlingLevel() const;
    // A squash in the air, a squished, carried-off or dead plant: skipped by the searches for plants.
    bool NotOnGround() const;
    bool IsCarriedOff() const { return mBungeeState == 2; }
    // The type the plant shows: the copied type of an imitater that has one.
    int32_t ShownType() const;
    // Hides (group -1) or shows (group 0) every body track whose name begins with the prefix.
    static void ShowTracks(Reanimation* reanim, const char* prefix, bool shown);
    // The track settings of a type's body that every picture of it shares: the pumpkin's back in its
    // own render group, the kernel-pult's butter hidden.
    static void SetupReanimLayers(Reanimation* reanim, int32_t seedType);

    int32_t mSeedType;
    int32_t mColumn;
    int32_t mAnimCounter;
    int32_t mAnimFrame;
    int32_t mFrameLength;
    int32_t mFrameCount;
    int32_t mState;
    int32_t mHealth;
    int32_t mMaxHealth;
    int32_t mSubclass;
    int32_t mRemovalCountdown;
    int32_t mSpecialCountdown;
    int32_t mStateCountdown;
    int32_t mLaunchCountdown;
    int32_t mLaunchRate;
    int32_t mReserved[8];
    int32_t mTargetX;
    int32_t mTargetY;
    int32_t mStartRow;
    uint32_t mParticleId;
    int32_t mShootCountdown;
    uint32_t mBodyReanimId;
    uint32_t mHeadReanimId;
    uint32_t mHeadReanimId2;
    uint32_t mHeadReanimId3;
    uint32_t mBlinkReanimId;
    uint32_t mLightReanimId;
    uint32_t mSleepReanimId;
    int32_t mBlinkCountdown;
    int32_t mEatenCountdown;
    int32_t mFlashCountdown;
    int32_t mHintCountdown;
    float mShakeOffsetX;
    float mShakeOffsetY;
    MagnetItem mMagnetItems[5];
    uint32_t mTargetZombieId;
    int32_t mWakeCountdown;
    int32_t mBungeeState;
    int32_t mImitaterType;
    int32_t mPottedPlantIndex;
    bool mAnimCountingUp;
    bool mDead;
    bool mSquished;
    bool mAsleep;
    bool mOnBoard;
    bool mHighlighted;
};

// The vertical draw offset of a seed type on a cell (column and row -1 for no cell): water bobbing,
// the lift of a flower pot under it, and the type's own offset. The board and the plant may be null.
float PlantDrawHeightOffset(const Board* board, const Plant* plant, int32_t seedType, int32_t column, int32_t row);

namespace Tavo
{
template <>
void IdPool<Plant>::ResetSlot(Plant& record);
} // namespace Tavo
