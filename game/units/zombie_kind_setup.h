#pragma once

// What each zombie kind sets when it is made: one row per kind, indexed by the kind. A field left
// out keeps the value every zombie starts with; the few kinds that start an animation, attach a
// part or draw a value at random do that in code after their row is applied.

#include <array>
#include <cstdint>

#include "framework/graphics/rect.h"
#include "game/data/zombie_definitions.h"
#include "game/units/zombie.h"

inline constexpr int32_t kZombieRenderLayer = 4;
inline constexpr int32_t kZombieRenderBase = 303000;
inline constexpr Tavo::Rect kZombieHitRect{36, 0, 42, 115};
inline constexpr Tavo::Rect kZombieAttackRect{50, 0, 20, 115};
// The attack rectangle of the ordinary body, which the default look sets.
inline constexpr Tavo::Rect kZombieLookAttackRect{20, 0, 50, 115};
// The start x keeps the common draw (780 plus up to 39, and the flag-wave step).
inline constexpr float kKeepZombiePosX = -1.0f;

struct ZombieKindSetup
{
    int32_t mZombieType = ZOMBIE_INVALID;
    // The ordinary body's look (layers, hidden modes, ducky tube) is applied.
    bool mDefaultLook = false;
    // Start x: mPosX plus a draw below mPosXRange, or kKeepZombiePosX.
    float mPosX = kKeepZombiePosX;
    int32_t mPosXRange = 0;
    // Width and height.
    int32_t mSize = 120;
    int32_t mBodyHealth = 270;
    HelmType mHelmType = HELMTYPE_NONE;
    int32_t mHelmHealth = 0;
    ShieldType mShieldType = SHIELDTYPE_NONE;
    int32_t mShieldHealth = 0;
    int32_t mFlyingHealth = 0;
    // 0 keeps what the speed draw chose.
    int32_t mAnimTicksPerFrame = 0;
    int32_t mAnimFrameCount = 12;
    ZombiePhase mPhase = PHASE_NORMAL;
    int32_t mPhaseCountdown = 0;
    int32_t mSpecialCounter = 0;
    float mScale = 1.0f;
    bool mHasObject = false;
    bool mTongueOff = false;
    Tavo::Rect mHitRect = kZombieHitRect;
    Tavo::Rect mAttackRect = kZombieAttackRect;
    int32_t mRenderLayer = kZombieRenderLayer;
    int32_t mRenderBase = kZombieRenderBase;
    // Body tracks shown and hidden by prefix after the look.
    const char* mShowTracks = nullptr;
    std::array<const char*, 3> mHideTracks{};
};

// Phases, countdowns and animations that differ between playing and display zombies are set in
// code, as are the bungee's rectangles: a bungee that finds no target is left dead as it was made.
// clang-format off
inline constexpr std::array<ZombieKindSetup, kNumZombieTypes> kZombieKindSetups{{
    {.mZombieType = ZOMBIE, .mDefaultLook = true, .mAttackRect = kZombieLookAttackRect},
    {.mZombieType = FLAG_ZOMBIE, .mDefaultLook = true, .mPosX = 800.0f, .mHasObject = true, .mAttackRect = kZombieLookAttackRect},
    {.mZombieType = CONEHEAD_ZOMBIE, .mDefaultLook = true, .mHelmType = HELMTYPE_TRAFFIC_CONE, .mHelmHealth = 370, .mAttackRect = kZombieLookAttackRect, .mShowTracks = "anim_cone", .mHideTracks = {"anim_hair"}},
    {.mZombieType = POLE_VAULTING_ZOMBIE, .mPosX = 870.0f, .mPosXRange = 10, .mBodyHealth = 500, .mAnimTicksPerFrame = 6, .mPhase = PHASE_POLE_RUNNING, .mHasObject = true, .mTongueOff = true, .mAttackRect = {-29, 0, 70, 115}},
    {.mZombieType = BUCKETHEAD_ZOMBIE, .mDefaultLook = true, .mHelmType = HELMTYPE_PAIL, .mHelmHealth = 1100, .mAttackRect = kZombieLookAttackRect, .mShowTracks = "anim_bucket", .mHideTracks = {"anim_hair"}},
    {.mZombieType = NEWSPAPER_ZOMBIE, .mShieldType = SHIELDTYPE_NEWSPAPER, .mShieldHealth = 150, .mPhase = PHASE_NEWSPAPER_READING, .mTongueOff = true, .mAttackRect = {20, 0, 50, 115}},
    {.mZombieType = SCREEN_DOOR_ZOMBIE, .mDefaultLook = true, .mShieldType = SHIELDTYPE_DOOR, .mShieldHealth = 1100, .mAttackRect = kZombieLookAttackRect},
    {.mZombieType = FOOTBALL_ZOMBIE, .mHelmType = HELMTYPE_FOOTBALL, .mHelmHealth = 1400, .mAnimTicksPerFrame = 6, .mTongueOff = true, .mHitRect = {50, 0, 57, 115}, .mHideTracks = {"anim_hair"}},
    {.mZombieType = DANCING_ZOMBIE, .mBodyHealth = 500, .mScale = 0.8f, .mTongueOff = true, .mRenderLayer = 8},
    {.mZombieType = BACKUP_DANCER, .mPhase = PHASE_DANCE_WALK, .mScale = 0.8f, .mTongueOff = true, .mRenderLayer = 8},
    {.mZombieType = DUCKY_TUBE_ZOMBIE, .mDefaultLook = true, .mAttackRect = kZombieLookAttackRect},
    {.mZombieType = SNORKEL_ZOMBIE, .mPhase = PHASE_SNORKEL_WALKING, .mTongueOff = true, .mHitRect = {12, 0, 62, 115}, .mAttackRect = {-5, 0, 55, 115}},
    {.mZombieType = ZOMBONI, .mPosX = 800.0f, .mPosXRange = 10, .mBodyHealth = 1350, .mAnimTicksPerFrame = 8, .mAnimFrameCount = 2, .mTongueOff = true, .mHitRect = {0, -13, 153, 140}, .mAttackRect = {10, -13, 133, 140}, .mRenderLayer = 8},
    {.mZombieType = ZOMBIE_BOBSLED_TEAM, .mPhase = PHASE_BOBSLED_SLIDING, .mPhaseCountdown = 500, .mTongueOff = true},
    {.mZombieType = DOLPHIN_RIDER_ZOMBIE, .mBodyHealth = 500, .mAnimTicksPerFrame = 6, .mPhase = PHASE_DOLPHIN_WALKING, .mTongueOff = true},
    {.mZombieType = JACK_IN_THE_BOX_ZOMBIE, .mBodyHealth = 500, .mAnimTicksPerFrame = 6, .mAttackRect = {20, 0, 50, 115}},
    {.mZombieType = BALLOON_ZOMBIE, .mFlyingHealth = 20, .mTongueOff = true, .mHitRect = {36, 30, 42, 115}, .mAttackRect = {20, 30, 50, 115}},
    {.mZombieType = DIGGER_ZOMBIE, .mHelmType = HELMTYPE_DIGGER, .mHelmHealth = 100, .mHasObject = true, .mTongueOff = true, .mHitRect = {50, 0, 28, 115}},
    {.mZombieType = POGO_ZOMBIE, .mBodyHealth = 500, .mPhase = PHASE_POGO_BOUNCING, .mHasObject = true, .mTongueOff = true, .mAttackRect = {10, 0, 30, 115}},
    {.mZombieType = ZOMBIE_YETI, .mBodyHealth = 1350, .mHasObject = true, .mAttackRect = {20, 0, 50, 115}},
    {.mZombieType = BUNGEE_ZOMBIE, .mBodyHealth = 450, .mAnimFrameCount = 4, .mRenderLayer = 7, .mRenderBase = 301000},
    {.mZombieType = LADDER_ZOMBIE, .mBodyHealth = 500, .mShieldType = SHIELDTYPE_LADDER, .mShieldHealth = 500, .mAttackRect = {10, 0, 50, 115}},
    {.mZombieType = CATAPULT_ZOMBIE, .mPosX = 825.0f, .mPosXRange = 10, .mBodyHealth = 850, .mSpecialCounter = 20, .mTongueOff = true, .mHitRect = {0, -13, 153, 140}, .mAttackRect = {10, -13, 133, 140}},
    {.mZombieType = GARGANTUAR, .mPosX = 845.0f, .mPosXRange = 10, .mSize = 180, .mBodyHealth = 3000, .mAnimTicksPerFrame = 8, .mAnimFrameCount = 24, .mHasObject = true, .mTongueOff = true, .mHitRect = {-17, -38, 125, 154}, .mAttackRect = {-30, -38, 89, 154}, .mRenderLayer = 8},
    {.mZombieType = IMP},
    {.mZombieType = BOSS, .mPosX = 0.0f, .mBodyHealth = 40000, .mHitRect = {700, 80, 90, 430}, .mAttackRect = {0, 0, 0, 0}, .mRenderBase = 400000},
    {.mZombieType = PEASHOOTER_ZOMBIE, .mDefaultLook = true, .mPhaseCountdown = 150, .mTongueOff = true, .mAttackRect = kZombieLookAttackRect, .mHideTracks = {"anim_hair", "anim_head2"}},
    {.mZombieType = WALL_NUT_ZOMBIE, .mDefaultLook = true, .mHelmType = HELMTYPE_WALLNUT, .mHelmHealth = 1100, .mTongueOff = true, .mAttackRect = kZombieLookAttackRect, .mHideTracks = {"anim_hair", "anim_head", "Zombie_tie"}},
    {.mZombieType = JALAPENO_ZOMBIE, .mDefaultLook = true, .mBodyHealth = 500, .mTongueOff = true, .mAttackRect = kZombieLookAttackRect, .mHideTracks = {"anim_hair", "anim_head", "Zombie_tie"}},
    {.mZombieType = GATLING_PEA_ZOMBIE, .mDefaultLook = true, .mPhaseCountdown = 150, .mTongueOff = true, .mAttackRect = kZombieLookAttackRect, .mHideTracks = {"anim_hair", "anim_head2"}},
    {.mZombieType = SQUASH_ZOMBIE, .mDefaultLook = true, .mPhase = PHASE_SQUASH_WALKING, .mPhaseCountdown = 150, .mTongueOff = true, .mAttackRect = kZombieLookAttackRect, .mHideTracks = {"anim_hair", "anim_head2"}},
    {.mZombieType = TALL_NUT_ZOMBIE, .mDefaultLook = true, .mHelmType = HELMTYPE_TALLNUT, .mHelmHealth = 2200, .mTongueOff = true, .mAttackRect = kZombieLookAttackRect, .mHideTracks = {"anim_hair", "anim_head", "Zombie_tie"}},
    {.mZombieType = REDEYED_GARGANTUAR, .mPosX = 845.0f, .mPosXRange = 10, .mSize = 180, .mBodyHealth = 6000, .mAnimTicksPerFrame = 8, .mAnimFrameCount = 24, .mHasObject = true, .mTongueOff = true, .mHitRect = {-17, -38, 125, 154}, .mAttackRect = {-30, -38, 89, 154}, .mRenderLayer = 8},
}};
// clang-format on

constexpr bool ZombieKindSetupsFollowTheKinds()
{
    for (size_t i = 0; i < kZombieKindSetups.size(); ++i)
    {
        if (kZombieKindSetups[i].mZombieType != int32_t(i))
            return false;
    }
    return true;
}
static_assert(ZombieKindSetupsFollowTheKinds(), "a zombie kind's set-up row sits at its own index");
