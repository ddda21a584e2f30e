#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <span>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "effects/core/attachment.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/definitions/reanim_definitions.h"
#include "effects/draw/filtered_images.h"
#include "framework/util/log.h"
#include "game/services/music_player.h"
#include "game/board/board.h"
#include "game/board/board_interface.h"
#include "game/board/board_records.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/data/morbex_items.h"
#include "game/board/ziro_mower.h"
#include "game/data/plant_definitions.h"
#include "game/data/zombie_definitions.h"
#include "game/save/saved_game_effects.h"
#include "game/save/saved_game_format.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"

// The values of the object pools, the board's single objects and the music that the program uses
// to index a table, the grid or an array, to divide by or to pick a picture's cel: a loaded file is
// refused, with one log line naming the first bad value, before anything uses one of them.

namespace
{
constexpr int32_t kLastColumn = kMaxGridSizeX - 1;
// The portals of the portal level also stand just right of the ziro, where the zombies come in.
constexpr int32_t kLastGridItemColumn = kMaxGridSizeX;
constexpr int32_t kLastRow = kMaxGridSizeY - 1;
constexpr int32_t kLastZombieType = kNumZombieTypes - 1;
constexpr int32_t kLastPlantType = kNumPlantTypes - 1;
// The packets of the special levels and of the zombie-planting levels follow the plants after a gap.
constexpr int32_t kFirstPacketOnlySeed = GEMROT_SHUFFLE;
constexpr int32_t kLastPacketOnlySeed = ZOMBIE_SEED_IMP;
constexpr int32_t kLastMagnetItem = MAGNET_ITEM_PICKAXE;
constexpr int32_t kLastMessageStyle = MESSAGE_STYLE_ACHIEVEMENT;
constexpr int32_t kLastCursorType = CURSOR_TREE_FERTILIZER;
constexpr int32_t kLastGridItemType = GRIDITEM_IZOMBIE_BRAIN;
constexpr int32_t kLastProjectileType = PROJECTILE_ZOMBIE_PEA;
constexpr int32_t kLastCoinType = COIN_PRESENT_SURVIVAL;
constexpr int32_t kLastCoinMotion = COIN_MOTION_FROM_RIGHT;
constexpr int32_t kLastChallengeState = CHALLENGESTATE_TREE_TALKING;
constexpr int32_t kMostTrailFrames = 12;
constexpr int32_t kMostVaseSuns = 5;
constexpr int32_t kLastVaseContent = 3;
constexpr int32_t kLastPottedPlant = PlayerProfile::kMaxPottedPlants - 1;
constexpr int32_t kFogVariations = 20;
constexpr int32_t kLastAdvice = kNumAdvice - 1;
// The named lessons end at 18; the special levels' and the garden's steps (the aquarium's 19 to 21,
// the whack-a-zombie hints, the garden's packet lesson) run to 30.
constexpr int32_t kLastTutorialState = 30;
constexpr int32_t kLastBackground = BACKGROUND_TREE_OF_WISDOM;
// The collision display, the last of the five the developer keys cycle through.
constexpr int32_t kLastDebugDisplay = 4;
// The ice trail is drawn from its left edge to the screen's right edge, 800 when a row has none.
constexpr int32_t kNoIceX = 800;
// Far beyond any place the fog is blown to, and far inside what the drawing's int conversions hold.
constexpr float kMostFogOffset = 65536.0f;
// A level is never played for 2^30 updates (four months at 100 a second): a counter that moves by
// one an update (an age, an animation counter, a countdown) loaded within this bound cannot leave the
// int32 range in play.
constexpr int64_t kMostCountedUpdates = int64_t(1) << 30;
// Far above the health any kind starts with (the boss's 60000), and low enough that the health of
// a whole pool of zombies with their armour, summed, stays inside an int32.
constexpr int64_t kMostHealth = int64_t(1) << 19;
// A frame length times a frame count stays inside an int32.
constexpr int64_t kMostFrameSteps = int64_t(1) << 15;

// Collects the first failure of a pass and logs it once.
class ValueCheck
{
public:
    explicit ValueCheck(std::string_view what) : mWhat(what) {}
    ~ValueCheck()
    {
        if (mOk)
            return;
        if (mSlot >= 0)
            LogFormatted("Saved game refused: {} {}: {} is {}", mWhat, mSlot, mField, mValue);
        else
            LogFormatted("Saved game refused: {}: {} is {}", mWhat, mField, mValue);
    }
    ValueCheck(const ValueCheck&) = delete;
    ValueCheck& operator=(const ValueCheck&) = delete;

    // The slot of a failure stays with it: checks that follow a failure change nothing.
    void At(int64_t slot)
    {
        if (mOk)
            mSlot = slot;
    }
    bool Ok() const { return mOk; }

    void Range(const char* field, int64_t value, int64_t lowest, int64_t highest)
    {
        if (value < lowest || value > highest)
            Fail(field, std::to_string(value));
    }
    // -1 for none, else within the range.
    void RangeOrNone(const char* field, int64_t value, int64_t lowest, int64_t highest)
    {
        if (value != -1)
            Range(field, value, lowest, highest);
    }
    // A seed a packet or the cursor may hold: none, a plant, or one of the packet-only kinds.
    void PacketSeed(const char* field, int32_t value)
    {
        if (value != -1 && !(value >= 0 && value <= kLastPlantType) &&
            !(value >= kFirstPacketOnlySeed && value <= kLastPacketOnlySeed))
            Fail(field, std::to_string(value));
    }
    void OneOf(const char* field, int32_t value, std::initializer_list<int32_t> allowed)
    {
        for (int32_t each : allowed)
            if (value == each)
                return;
        Fail(field, std::to_string(value));
    }
    void Positive(const char* field, int64_t value) { Range(field, value, 1, INT32_MAX); }
    // Also false for NaN.
    void FloatRange(const char* field, float value, float lowest, float highest)
    {
        if (!(value >= lowest && value <= highest))
            Fail(field, std::to_string(value));
    }
    // Counters and countdowns that move by one an update, in either direction.
    void Counter(const char* field, int64_t value) { Range(field, value, -kMostCountedUpdates, kMostCountedUpdates); }
    void Health(const char* field, int64_t value) { Range(field, value, -kMostHealth, kMostHealth); }
    void MaxHealth(const char* field, int64_t value) { Range(field, value, 0, kMostHealth); }
    void Require(const char* field, bool holds, int64_t value)
    {
        if (!holds)
            Fail(field, std::to_string(value));
    }
    void Finite(const char* field, std::initializer_list<float> values)
    {
        for (float value : values)
            if (!std::isfinite(value))
                Fail(field, std::to_string(value));
    }
    // A text buffer of the banner must end inside itself.
    void Terminated(const char* field, const char (&text)[kMessageBannerTextSize])
    {
        if (std::memchr(text, 0, sizeof text) == nullptr)
            Fail(field, "not terminated");
    }

private:
    void Fail(const char* field, std::string value)
    {
        if (!mOk)
            return;
        mOk = false;
        mField = field;
        mValue = std::move(value);
    }

    std::string_view mWhat;
    int64_t mSlot = -1;
    bool mOk = true;
    const char* mField = "";
    std::string mValue;
};

template <typename T, typename CheckRecord>
void CheckLiveSlots(ValueCheck& check, const Tavo::IdPool<T>& pool, CheckRecord checkRecord)
{
    for (uint32_t i = 0; i < pool.HighWater() && check.Ok(); ++i)
    {
        if (!pool.IsLiveSlot(i))
            continue;
        check.At(i);
        checkRecord(*pool.RecordAt(i));
    }
}

void CheckZombie(ValueCheck& check, const Zombie& zombie)
{
    check.Range("type", zombie.mZombieType, 0, kLastZombieType);
    check.Range("row", zombie.mRow, 0, kLastRow);
    check.RangeOrNone("boss variant", zombie.mBossVariant, 0, kLastRow);
    check.RangeOrNone("boss ball row", zombie.mBossBallRow, 0, kLastRow);
    if (zombie.mZombieType == BOSS)
        check.Positive("boss maximum health", zombie.mBodyMaxHealth);
    check.Health("body health", zombie.mBodyHealth);
    check.MaxHealth("body maximum health", zombie.mBodyMaxHealth);
    check.Health("helm health", zombie.mHelmHealth);
    check.MaxHealth("helm maximum health", zombie.mHelmMaxHealth);
    check.Health("shield health", zombie.mShieldHealth);
    check.MaxHealth("shield maximum health", zombie.mShieldMaxHealth);
    check.Health("flying health", zombie.mFlyingHealth);
    check.MaxHealth("flying maximum health", zombie.mFlyingMaxHealth);
    check.Counter("age", zombie.mAge);
    check.Counter("animation counter", zombie.mAnimCounter);
    check.Range("updates per frame", zombie.mAnimTicksPerFrame, 0, kMostFrameSteps);
    check.Range("frame count", zombie.mAnimFrameCount, 0, kMostFrameSteps);
    check.Counter("lane change counter", zombie.mLaneChangeCounter);
    check.Counter("groan countdown", zombie.mGroanCountdown);
    check.Counter("phase countdown", zombie.mPhaseCountdown);
    check.Counter("special counter", zombie.mSpecialCounter);
    check.Counter("remove countdown", zombie.mRemoveCountdown);
    check.Finite("position or motion",
                 {zombie.mPosX, zombie.mPosY, zombie.mSpeed, zombie.mAltitude, zombie.mScale, zombie.mMotionValue,
                  zombie.mAnimRate});
}

void CheckPlant(ValueCheck& check, const Plant& plant)
{
    check.Range("seed type", plant.mSeedType, 0, kLastPlantType);
    check.RangeOrNone("imitater type", plant.mImitaterType, 0, kLastPlantType);
    check.Range("row", plant.mRow, 0, kLastRow);
    check.Range("column", plant.mColumn, 0, kLastColumn);
    check.Range("frame length", plant.mFrameLength, 1, kMostFrameSteps);
    check.Range("frame count", plant.mFrameCount, 0, kMostFrameSteps);
    check.Counter("animation counter", plant.mAnimCounter);
    check.Health("health", plant.mHealth);
    check.MaxHealth("maximum health", plant.mMaxHealth);
    for (const auto& [field, value] :
         {std::pair{"launch countdown", plant.mLaunchCountdown}, {"state countdown", plant.mStateCountdown},
          {"special countdown", plant.mSpecialCountdown}, {"removal countdown", plant.mRemovalCountdown},
          {"shoot countdown", plant.mShootCountdown}, {"wake countdown", plant.mWakeCountdown},
          {"blink countdown", plant.mBlinkCountdown}})
        check.Counter(field, value);
    check.RangeOrNone("potted plant index", plant.mPottedPlantIndex, 0, kLastPottedPlant);
    check.Finite("shake offset", {plant.mShakeOffsetX, plant.mShakeOffsetY});
    for (const MagnetItem& item : plant.mMagnetItems)
    {
        check.Range("magnet item", item.mItemType, 0, kLastMagnetItem);
        check.Finite("magnet item position", {item.mX, item.mY, item.mRestOffsetX, item.mRestOffsetY});
    }
}

void CheckProjectile(ValueCheck& check, const Projectile& projectile)
{
    check.Range("type", projectile.mProjectileType, 0, kLastProjectileType);
    check.Range("row", projectile.mRow, 0, kLastRow);
    check.Range("cob target row", projectile.mCobTargetRow, 0, kLastRow);
    check.Counter("age", projectile.mAge);
    check.Counter("hit delay", projectile.mHitDelay);
    check.Range("updates per frame", projectile.mTicksPerFrame, 0, INT32_MAX);
    if (projectile.mTicksPerFrame > 0)
    {
        // The frame picks the cel of the picture; the counter runs over the whole cycle.
        check.Positive("frame count", projectile.mFrameCount);
        check.Range("frame", projectile.mFrame, 0, int64_t(projectile.mFrameCount) - 1);
        check.Range("frame counter", projectile.mFrameCounter, 0,
                    int64_t(projectile.mTicksPerFrame) * projectile.mFrameCount - 1);
    }
    check.Finite("position or motion",
                 {projectile.mPosX, projectile.mPosY, projectile.mPosZ, projectile.mVelX, projectile.mVelY,
                  projectile.mVelZ, projectile.mAccZ, projectile.mShadowY, projectile.mRotation,
                  projectile.mRotationSpeed, projectile.mCobTargetX});
}

void CheckCoin(ValueCheck& check, const Coin& coin)
{
    check.Range("type", coin.mType, COIN_SILVER, kLastCoinType);
    check.Range("motion", coin.mMotion, 0, kLastCoinMotion);
    check.RangeOrNone("seed type", coin.mSeedType, 0, kLastPlantType);
    // The potted plant a present hands to the garden is a plant.
    if (coin.mType == COIN_PRESENT_PLANT)
        check.Range("potted plant seed type", coin.mPottedPlant.mSeedType, 0, kLastPlantType);
    check.Counter("age", coin.mAge);
    check.Counter("disappear counter", coin.mDisappearCounter);
    check.Counter("fade countdown", coin.mFadeCountdown);
    check.Finite("position or motion",
                 {coin.mPosX, coin.mPosY, coin.mVelX, coin.mVelY, coin.mScale, coin.mFlightStartX,
                  coin.mFlightStartY, coin.mFlightDistance});
}

void CheckZiroMower(ValueCheck& check, const ZiroMower& mower)
{
    check.Range("row", mower.mRow, 0, kLastRow);
    check.Range("kind", mower.mKind, MOWER_ZIRO, MOWER_ROOF);
    check.Range("state", mower.mState, MOWER_ROLLING_IN, MOWER_SQUISHED);
    check.Range("water state", mower.mPoolState, MOWER_POOL_LAND, MOWER_POOL_SURFACING);
    check.Counter("roll-in counter", mower.mRollInCounter);
    check.Counter("squish countdown", mower.mSquishCountdown);
    check.Counter("slow-down countdown", mower.mEaseCountdown);
    check.Finite("position", {mower.mPosX, mower.mPosY, mower.mAltitude});
}

void CheckGridItem(ValueCheck& check, const GridItem& item)
{
    check.Range("type", item.mType, 0, kLastGridItemType);
    check.Range("row", item.mRow, 0, kLastRow);
    check.Range("column", item.mColumn, 0, kLastGridItemColumn);
    check.RangeOrNone("zombie type", item.mZombieType, 0, kLastZombieType);
    check.RangeOrNone("seed type", item.mSeedType, 0, kLastPlantType);
    check.Range("pot content", item.mVaseContent, 0, kLastVaseContent);
    check.Range("suns", item.mSunCount, 0, kMostVaseSuns);
    check.Range("trail frames", item.mTrailLength, 0, kMostTrailFrames);
    check.Counter("counter", item.mCounter);
    check.Counter("see-through counter", item.mSeeThroughCounter);
    // A striking rake and a brain count down to their end: from 0 or below they never reach it.
    if ((item.mType == GRIDITEM_RAKE && item.mState == kRakeStateRaking) || item.mType == GRIDITEM_IZOMBIE_BRAIN)
        check.Positive("counter", item.mCounter);
    check.Finite("position", {item.mPosX, item.mPosY, item.mGoalX, item.mGoalY});
    for (const GridItemTrailPoint& point : item.mMotionTrail)
        check.Finite("trail", {point.mX, point.mY, point.mAnimTime});
}

// Marks the id's slot seen: false when the id is not live with that exact id or was seen before.
template <typename T>
bool ListedOnce(const Tavo::IdPool<T>& pool, std::vector<bool>& seen, uint32_t id)
{
    if (pool.Find(id) == nullptr || seen[id & 0xFFFF])
        return false;
    seen[id & 0xFFFF] = true;
    return true;
}

void CheckParticleSystems(ValueCheck& check, const ParticlePools& holder)
{
    std::vector<bool> emitters(holder.mEmitterPool.Capacity(), false);
    std::vector<bool> particles(holder.mParticlePool.Capacity(), false);
    uint32_t emittersListed = 0;
    uint32_t particlesListed = 0;
    CheckLiveSlots(check, holder.mParticleSystemPool, [&](const ParticleSystem& system) {
        check.Require("definition", system.mDefinition != nullptr, system.mParticleType);
        for (const IdListNode* node = system.mEmitterList.mHead; node != nullptr && check.Ok(); node = node->mNext)
        {
            check.Require("emitter id", ListedOnce(holder.mEmitterPool, emitters, node->mId), node->mId);
            if (!check.Ok())
                return;
            ++emittersListed;
            const ParticleEmitter& emitter = *holder.mEmitterPool.Find(node->mId);
            check.Range("emitter frame", emitter.mFrameOverride, -1, INT32_MAX);
            check.Counter("emitter age", emitter.mSystemAge);
            check.Counter("emitter duration", emitter.mSystemDuration);
            check.Counter("emitter cross-fade countdown", emitter.mEmitterCrossFadeCountDown);
            // Emitters are only ever loaded with a definition.
            const int32_t frames = std::max(emitter.mDefinition->mImageFrames, 1);
            for (const IdListNode* item = emitter.mParticleList.mHead; item != nullptr && check.Ok();
                 item = item->mNext)
            {
                check.Require("particle id", ListedOnce(holder.mParticlePool, particles, item->mId), item->mId);
                if (!check.Ok())
                    return;
                ++particlesListed;
                const Particle& particle = *holder.mParticlePool.Find(item->mId);
                check.Range("particle frame", particle.mImageFrame, 0, frames - 1);
                check.Counter("particle age", particle.mAge);
                check.Counter("particle duration", particle.mDuration);
                check.Counter("particle cross-fade duration", particle.mCrossFadeDuration);
            }
        }
    });
    // A live emitter or particle that no list holds has no system or emitter to reach it through.
    check.At(-1);
    check.Require("emitters listed", emittersListed == holder.mEmitterPool.LiveCount(), emittersListed);
    check.Require("particles listed", particlesListed == holder.mParticlePool.LiveCount(), particlesListed);
}

// The boss's parts reach group 8; a flag zombie's avatar head puts its items in their layers, up to 13.
constexpr int32_t kHighestSavedRenderGroup = std::max(kHighestRenderGroup, kHighestMorbexHeadRenderGroup);

void CheckReanimation(ValueCheck& check, const Reanimation& reanim)
{
    check.Require("definition", reanim.mDefinition != nullptr, reanim.mReanimationType);
    const int32_t tracks = reanim.TrackCount();
    check.Require("track states", tracks == 0 || reanim.mTrackInstances != nullptr, tracks);
    if (!check.Ok())
        return;
    const int32_t frames = tracks > 0 ? reanim.mDefinition->mTracks.mItems[0].mTransforms.mCount : 0;
    // The count is not held to the definition: the potato mine's light cuts its blink to a count
    // of its own, and the frame lookup keeps inside the frames whatever the count.
    check.Range("first frame", reanim.mFrameStart, 0, std::max(frames - 1, 0));
    check.Range("frame count", reanim.mFrameCount, 0, int64_t(INT32_MAX) - reanim.mFrameStart);
    if (tracks > 0)
        check.Range("frame basis", reanim.mFrameBasePose, -2, frames - 1);
    check.RangeOrNone("filter", reanim.mFilterEffect, 0, kFilterCount - 1);
    for (int32_t i = 0; i < tracks && reanim.mTrackInstances != nullptr; ++i)
        check.Range("render group", reanim.mTrackInstances[i].mRenderGroup, kRenderGroupHidden, kHighestSavedRenderGroup);
}

void CheckAttachment(ValueCheck& check, const Attachment& attachment)
{
    check.Range("entries", attachment.mNumEffects, 0, kMaxEffectsPerAttachment);
    for (int32_t i = 0; i < attachment.EntryCount(); ++i)
        check.Range("entry kind", attachment.mEffectArray[i].mEffectType, EFFECT_PARTICLE, EFFECT_ATTACHMENT);
}
} // namespace

bool CheckBoardSectionValues(const Board& board)
{
    ValueCheck check("the board");
    for (const int32_t square : std::span(&board.mGridSquares[0][0], kMaxGridSizeX * kMaxGridSizeY))
        check.Range("grid square", square, GRIDSQUARE_NONE, GRIDSQUARE_HIGH_GROUND);
    for (const int32_t look : std::span(&board.mCellLook[0][0], kMaxGridSizeX * kMaxGridSizeY))
        check.Range("fog variation", look, 0, kFogVariations - 1);
    for (const int32_t rowType : board.mRowTypes)
        check.Range("row type", rowType, ROW_DIRT, ROW_HIGH_GROUND);
    // The waves list kinds, a shorter list ending with none.
    for (const int32_t type : std::span(&board.mWaves[0][0], kMaxZombieWaves * kMaxZombiesInWave))
        check.Range("wave zombie type", type, ZOMBIE_INVALID, kLastZombieType);
    check.Range("waves", board.mNumWaves, 0, kMaxZombieWaves);
    check.Range("current wave", board.mCurrentWave, 0, board.mNumWaves);
    check.Range("advice shown", board.mAdviceShown, -1, kLastAdvice);
    check.Range("tutorial state", board.mTutorialState, 0, kLastTutorialState);
    check.Range("background", board.mBackground, 0, kLastBackground);
    check.Range("previous result", board.mPreviousResult, BOARDRESULT_NONE, BOARDRESULT_CHEAT);
    check.Range("debug display", board.mDebugDisplay, 0, kLastDebugDisplay);
    for (const SmartRandomItem& pick : board.mRowPick)
    {
        check.Range("row pick", pick.mItem, 0, kLastRow);
        check.FloatRange("row pick weight", pick.mWeight, 0.0f, std::numeric_limits<float>::max());
        check.Finite("row pick times", {pick.mLastPicked, pick.mSecondLastPicked});
    }
    // The ice is tiled from its edge to the screen's edge every frame, and a row's ice lasts while
    // its countdown, decremented only while positive, has not reached 0.
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
    {
        check.Range("ice x", board.mIceX[row], 0, kNoIceX);
        check.Range("ice countdown", board.mIceCountdown[row], 0, INT32_MAX);
    }
    check.FloatRange("fog offset", board.mFogOffset, -kMostFogOffset, kMostFogOffset);
    check.Finite("lowest frame rate", {board.mLowestFrameRate});
    for (const auto& [field, value] :
         {std::pair{"game update counter", board.mPlayTicks}, {"board update counter", board.mRunningTicks},
          {"frames drawn", board.mFramesDrawn}, {"suns fallen", board.mSunsFallen},
          {"sun countdown", board.mSunCountdown}, {"next-wave countdown", board.mZombieCountdown},
          {"next-wave countdown start", board.mZombieCountdownStart}, {"fog countdown", board.mFogBlowCountdown},
          {"tutorial countdown", board.mTutorialCountdown}, {"huge-wave countdown", board.mHugeWaveCountdown},
          {"level-complete countdown", board.mNextStageCountdown}, {"level-won countdown", board.mLevelEndCountdown},
          {"mower bonus countdown", board.mMowerBonusCountdown}})
        check.Counter(field, value);
    // Counted down only while it is not 0: from below it would never end.
    check.Range("row fire countdown", board.mFlameOutCountdown, 0, kMostCountedUpdates);
    return check.Ok();
}

bool CheckPoolSectionValues(const Board& board)
{
    bool ok = true;
    {
        ValueCheck check("zombie slot");
        CheckLiveSlots(check, board.mZombies, [&](const Zombie& zombie) { CheckZombie(check, zombie); });
        ok = ok && check.Ok();
    }
    if (ok)
    {
        ValueCheck check("plant slot");
        CheckLiveSlots(check, board.mPlants, [&](const Plant& plant) { CheckPlant(check, plant); });
        ok = check.Ok();
    }
    if (ok)
    {
        ValueCheck check("projectile slot");
        CheckLiveSlots(check, board.mProjectiles, [&](const Projectile& shot) { CheckProjectile(check, shot); });
        ok = check.Ok();
    }
    if (ok)
    {
        ValueCheck check("coin slot");
        CheckLiveSlots(check, board.mCoins, [&](const Coin& coin) { CheckCoin(check, coin); });
        ok = check.Ok();
    }
    if (ok)
    {
        ValueCheck check("mower slot");
        CheckLiveSlots(check, board.mZiroMowers, [&](const ZiroMower& mower) { CheckZiroMower(check, mower); });
        ok = check.Ok();
    }
    if (ok)
    {
        ValueCheck check("grid item slot");
        CheckLiveSlots(check, board.mGridItems, [&](const GridItem& item) { CheckGridItem(check, item); });
        ok = check.Ok();
    }
    return ok;
}

bool CheckInterfaceSectionValues(const Board& board)
{
    ValueCheck check("the board's objects");
    const CursorObject& cursor = *board.mCursorObject;
    check.Range("cursor packet", cursor.mPacketIndex, -1, kNumSeedPackets - 1);
    check.PacketSeed("cursor seed type", cursor.mSeedType);
    check.RangeOrNone("cursor imitater type", cursor.mImitaterType, 0, kLastPlantType);
    check.Range("cursor type", cursor.mCursorType, 0, kLastCursorType);
    // Off the grid the preview stands on no cell.
    check.Range("preview column", board.mCursorPreview->mColumn, -1, kLastColumn);
    check.Range("preview row", board.mCursorPreview->mRow, -1, kLastRow);

    const MessageBanner& banner = *board.mMessageBanner;
    check.Terminated("banner text", banner.mText);
    check.Terminated("banner queued text", banner.mQueuedText);
    check.Range("banner style", banner.mStyle, 0, kLastMessageStyle);
    check.Range("banner queued style", banner.mQueuedStyle, 0, kLastMessageStyle);
    check.RangeOrNone("banner letter animation", banner.mLetterAnimation, 0, NUM_REANIM_TYPES - 1);

    const SeedBank& bank = *board.mSeedBank;
    check.Range("packets in use", bank.mNumPackets, 0, kNumSeedPackets);
    check.Counter("conveyor counter", bank.mConveyorCounter);
    for (int32_t i = 0; i < kNumSeedPackets; ++i)
    {
        const SeedPacket& packet = bank.mSeedPackets[size_t(i)];
        check.OneOf("packet index", packet.mIndex, {-1, i});
        check.PacketSeed("packet seed type", packet.mSeedType);
        check.RangeOrNone("packet imitater type", packet.mImitaterType, 0, kLastPlantType);
        check.PacketSeed("packet reel seed type", packet.mReelNextType);
        check.Finite("packet reel offset", {packet.mReelPosition});
        check.Counter("packet refresh counter", packet.mRefreshCounter);
        check.Counter("packet refresh time", packet.mRefreshTime);
        check.Counter("packet reel countdown", packet.mReelCountdown);
    }

    const Challenge& challenge = *board.mChallenge;
    check.Range("challenge state", challenge.mChallengeState, 0, kLastChallengeState);
    check.PacketSeed("last conveyor seed", challenge.mLastConveyorSeedType);
    check.Counter("challenge state counter", challenge.mChallengeStateCounter);
    check.Counter("conveyor belt counter", challenge.mConveyorBeltCounter);
    check.Counter("rain counter", challenge.mRainCounter);
    check.Counter("banner countdown", banner.mCountdown);
    return check.Ok();
}

bool CheckMusicSectionValues(const MusicPlayer& music)
{
    ValueCheck check("music");
    check.RangeOrNone("tune", music.mCurTune, MUSIC_TUNE_DAY, MUSIC_TUNE_CREDITS);
    for (int32_t song : {music.mCurMainSong, music.mCurSecondSong, music.mSpareSong})
        check.OneOf("song", song, {MUSIC_SONG_NONE, MUSIC_SONG_MAIN, MUSIC_SONG_DRUMS, MUSIC_SONG_CREDITS});
    check.Range("burst state", music.mBurstState, MUSIC_BURST_OFF, MUSIC_BURST_FINISHING);
    check.Range("drum state", music.mDrumState, MUSIC_DRUMS_OFF, MUSIC_DRUMS_FADING);
    if (music.mFadeCounter > 0)
        check.Positive("fade length", music.mFadeLength);
    check.Counter("fade counter", music.mFadeCounter);
    check.Counter("burst counter", music.mBurstCounter);
    check.Counter("drum counter", music.mDrumCounter);
    check.Finite("stored values", {music.mStoredValueA, music.mStoredValueB});
    return check.Ok();
}

bool CheckEffectSectionValues(const Board& board)
{
    const EffectSystem* effects = SavedGameEffects(board);
    if (effects == nullptr || !effects->mParticleHolder || !effects->mReanimationHolder || !effects->mTrailHolder ||
        !effects->mAttachmentHolder)
        return true;
    bool ok = true;
    {
        ValueCheck check("particle system slot");
        CheckParticleSystems(check, *effects->mParticleHolder);
        ok = check.Ok();
    }
    if (ok)
    {
        ValueCheck check("reanimation slot");
        CheckLiveSlots(check, *effects->mReanimationHolder,
                       [&](const Reanimation& reanim) { CheckReanimation(check, reanim); });
        ok = check.Ok();
    }
    if (ok)
    {
        ValueCheck check("trail slot");
        CheckLiveSlots(check, *effects->mTrailHolder,
                       [&](const Trail& trail) {
                           check.Range("points", trail.mNumTrailPoints, 0, kMaxTrailPoints);
                           check.Counter("age", trail.mTrailAge);
                           check.Counter("duration", trail.mTrailDuration);
                       });
        ok = check.Ok();
    }
    if (ok)
    {
        ValueCheck check("attachment slot");
        CheckLiveSlots(check, *effects->mAttachmentHolder,
                       [&](const Attachment& attachment) { CheckAttachment(check, attachment); });
        ok = check.Ok();
    }
    return ok;
}
