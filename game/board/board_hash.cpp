#include "game/board/board_hash.h"

#include <cstddef>

#include "effects/core/effect_system.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/core/trail.h"
#include "game/board/board.h"

namespace
{
// A record's bytes after its two leading pointers. The pools zero every byte of a slot before it
// is used, so the padding between fields is zero too.
template <typename T>
void AddRecordAfterPointers(StateHash& hash, const T& record)
{
    constexpr size_t kPointers = 2 * sizeof(void*);
    static_assert(sizeof(T) > kPointers);
    hash.AddBytes(reinterpret_cast<const uint8_t*>(&record) + kPointers, sizeof(T) - kPointers);
}

template <typename T>
void AddPool(StateHash& hash, const Tavo::IdPool<T>& pool)
{
    hash.Add(pool.HighWater());
    hash.Add(pool.FreeHead());
    hash.Add(pool.LiveCount());
    hash.Add(pool.NextSerial());
    for (uint32_t id : pool.SlotIds())
        hash.Add(id);
    for (const T& record : pool)
        AddRecordAfterPointers(hash, record);
}

void AddGameObject(StateHash& hash, const GameObject& object)
{
    hash.Add(object.mX);
    hash.Add(object.mY);
    hash.Add(object.mWidth);
    hash.Add(object.mHeight);
    hash.Add(object.mVisible);
    hash.Add(object.mRow);
    hash.Add(object.mRenderOrder);
}

void AddSeedBank(StateHash& hash, const SeedBank& bank)
{
    AddGameObject(hash, bank);
    hash.Add(bank.mNumPackets);
    for (const SeedPacket& packet : bank.mSeedPackets)
    {
        AddGameObject(hash, packet);
        hash.Add(packet.mRefreshCounter);
        hash.Add(packet.mRefreshTime);
        hash.Add(packet.mIndex);
        hash.Add(packet.mConveyorOffset);
        hash.Add(packet.mSeedType);
        hash.Add(packet.mImitaterType);
        hash.Add(packet.mReelCountdown);
        hash.Add(packet.mReelNextType);
        hash.Add(packet.mReelPosition);
        hash.Add(packet.mActive);
        hash.Add(packet.mRefreshing);
        hash.Add(packet.mTimesUsed);
    }
    hash.Add(bank.mIntroBrightness);
    hash.Add(bank.mConveyorCounter);
}

void AddCutScene(StateHash& hash, const CutScene& cutScene)
{
    hash.Add(cutScene.mCutsceneTime);
    hash.Add(cutScene.mSodTime);
    hash.Add(cutScene.mGraveStoneTime);
    hash.Add(cutScene.mReadySetPlantTime);
    hash.Add(cutScene.mFogTime);
    hash.Add(cutScene.mBossTime);
    hash.Add(cutScene.mGuideTime);
    hash.Add(cutScene.mZiroMowerTime);
    hash.Add(cutScene.mGuideMessage);
    hash.Add(cutScene.mSeedChoosing);
    hash.Add(cutScene.mPreloaded);
    hash.Add(cutScene.mPlacedZombies);
    hash.Add(cutScene.mPlacedFixtures);
    hash.Add(cutScene.mPreUpdatingBoard);
}

void AddInterface(StateHash& hash, const Board& board, bool savedOnly)
{
    const CursorObject& cursor = *board.mCursorObject;
    AddGameObject(hash, cursor);
    hash.Add(cursor.mPacketIndex);
    hash.Add(cursor.mSeedType);
    hash.Add(cursor.mImitaterType);
    hash.Add(cursor.mCursorType);
    hash.Add(cursor.mCoinId);
    hash.Add(cursor.mGlovePlantId);
    hash.Add(cursor.mSpareId);
    hash.Add(cursor.mCobCannonPlantId);
    hash.Add(cursor.mHammerAnimationId);
    AddGameObject(hash, *board.mCursorPreview);
    hash.Add(board.mCursorPreview->mColumn);
    hash.Add(board.mCursorPreview->mRow);
    const MessageBanner& banner = *board.mMessageBanner;
    hash.AddBytes(banner.mText, sizeof banner.mText);
    hash.Add(banner.mDuration);
    hash.Add(banner.mCountdown);
    hash.Add(banner.mStyle);
    hash.AddArray(banner.mLetterIds);
    hash.AddArray(banner.mLetterOffsets);
    hash.Add(banner.mLetterCount);
    hash.Add(banner.mLetterAnimation);
    hash.Add(banner.mLetterLeaveTime);
    hash.AddBytes(banner.mQueuedText, sizeof banner.mQueuedText);
    hash.Add(banner.mQueuedStyle);
    AddSeedBank(hash, *board.mSeedBank);
    hash.Add(board.mChallenge->mSurvivalStage);
    hash.Add(board.mChallenge->mChallengeState);
    hash.Add(board.mChallenge->mChallengeStateCounter);
    if (!savedOnly)
        AddCutScene(hash, *board.mCutScene);
}

// Every field of the special levels' rules but the two pointers.
void AddChallenge(StateHash& hash, const Challenge& c)
{
    hash.Add(c.mGemrotMouseDown);
    hash.Add(c.mGemrotMouseDownX);
    hash.Add(c.mGemrotMouseDownY);
    hash.AddArray(c.mGemrotCraters);
    hash.Add(c.mGemrotUpgradeRepeater);
    hash.Add(c.mGemrotUpgradeFumeShroom);
    hash.Add(c.mGemrotUpgradeTallNut);
    hash.Add(c.mGemrotChainCount);
    hash.Add(c.mConveyorBeltCounter);
    hash.Add(c.mChallengeScore);
    hash.Add(c.mShowBowlingLine);
    hash.Add(c.mLastConveyorSeedType);
    hash.Add(c.mSlotMachineRollCount);
    hash.Add(c.mReanimChallenge);
    hash.AddArray(c.mReanimClouds);
    hash.AddArray(c.mCloudsCounter);
    hash.Add(c.mChallengeGridX);
    hash.Add(c.mChallengeGridY);
    hash.Add(c.mScaryPotCount);
    hash.Add(c.mRainCounter);
    hash.Add(c.mTreeOfWisdomTalkIndex);
}

void AddBoardFields(StateHash& hash, const Board& b, bool savedOnly)
{
    hash.Add(b.mButtonPressPending);
    hash.Add(b.mPaused);
    for (int col = 0; col < kMaxGridSizeX; ++col)
    {
        hash.AddArray(b.mGridSquares[col]);
        hash.AddArray(b.mCellLook[col]);
        for (int row = 0; row < kMaxGridSizeY; ++row)
            hash.AddArray(b.mCellOffset[col][row]);
        hash.AddArray(b.mFogDensity[col]);
    }
    hash.Add(b.mGravesGrowing);
    hash.Add(b.mReservedIntA);
    hash.Add(b.mReservedIntB);
    hash.Add(b.mFogOffset);
    hash.Add(b.mFogBlowCountdown);
    hash.AddArray(b.mRowTypes);
    hash.AddArray(b.mMowerWave);
    hash.Add(b.mMowerRespawn);
    hash.AddArray(b.mIceX);
    hash.AddArray(b.mIceCountdown);
    hash.AddArray(b.mIceSparkleId);
    for (const SmartRandomItem& item : b.mRowPick)
    {
        hash.Add(item.mItem);
        hash.Add(item.mWeight);
        hash.Add(item.mLastPicked);
        hash.Add(item.mSecondLastPicked);
    }
    for (const auto& wave : b.mWaves)
        hash.AddArray(wave);
    hash.AddArray(b.mZombieAllowed);
    hash.Add(b.mSunCountdown);
    hash.Add(b.mSunsFallen);
    hash.Add(b.mShakeCountdown);
    hash.Add(b.mShakeX);
    hash.Add(b.mShakeY);
    hash.Add(b.mBackground);
    hash.Add(b.mLevel);
    hash.Add(b.mInterfaceSlide);
    hash.Add(b.mMouseX);
    hash.Add(b.mMouseY);
    hash.Add(b.mSun);
    hash.Add(b.mNumWaves);
    hash.Add(b.mPlayTicks);
    hash.Add(b.mRunningTicks);
    if (!savedOnly)
        hash.Add(b.mUpdates);
    hash.Add(b.mGroundSpawnCountdown);
    hash.Add(b.mSunFlashCountdown);
    hash.Add(b.mCurrentWave);
    hash.Add(b.mWavesSpawned);
    hash.Add(b.mTutorialState);
    hash.Add(b.mTutorialArrowId);
    hash.Add(b.mTutorialCountdown);
    hash.Add(b.mReservedInt);
    hash.Add(b.mWaveHealthThreshold);
    hash.Add(b.mWaveHealth);
    hash.Add(b.mZombieCountdown);
    hash.Add(b.mZombieCountdownStart);
    hash.Add(b.mHugeWaveCountdown);
    hash.AddArray(b.mAdviceShownFlags);
    hash.Add(b.mAdviceShown);
    hash.Add(b.mReservedBool);
    hash.Add(b.mMenuButtonShown);
    hash.Add(b.mCoinBankCountdown);
    hash.Add(b.mDebugDisplay);
    hash.Add(b.mLevelComplete);
    hash.Add(b.mLevelEndCountdown);
    hash.Add(b.mNextStageCountdown);
    hash.Add(b.mMowerBonusCountdown);
    hash.Add(b.mStageCleared);
    hash.Add(b.mProgressMeter);
    hash.Add(b.mFlagRaiseCountdown);
    hash.Add(b.mPoolSparkleHold);
    hash.Add(b.mLevelSeed);
    hash.Add(b.mPoolSparkleId);
    for (const auto& row : b.mRowFireFlames)
        hash.AddArray(row);
    hash.Add(b.mFlameOutCountdown);
    hash.Add(b.mFreezeCountdown);
    hash.Add(b.mLootGiftDropped);
    hash.Add(b.mFinalWaveSoundCountdown);
    hash.Add(b.mPlantMoveCountdown);
    hash.Add(b.mPlantMoveX);
    hash.Add(b.mPlantMoveY);
    hash.Add(b.mYetiKilled);
    for (bool mode : b.mHiddenModes)
        hash.Add(mode);
    hash.Add(b.mPreviousResult);
    hash.Add(b.mMowersTriggered);
    hash.Add(b.mReservedIntC);
    hash.Add(b.mReservedIntD);
    hash.Add(b.mMostSunProducers);
    // The preload time is a wall-clock measurement, no state: a playback of the same input
    // takes its own time.
    hash.Add(b.mGravesBusted);
    hash.Add(b.mPlantsLost);
    hash.Add(b.mPlantsDugUp);
    hash.Add(b.mPlantedPeaShooter);
    hash.Add(b.mPlantedCatapult);
    hash.Add(b.mOnlyMushrooms);
    hash.Add(b.mPlantedMushroom);
    hash.Add(b.mCoinsInARow);
    hash.Add(b.mGargantuarsByCob);
    hash.Add(b.mMoneyCollected);
    hash.Add(b.mDiamondsCollected);
    hash.Add(b.mGardenPlantsFound);
    hash.Add(b.mAwardItemsFound);
}

void AddEffects(StateHash& hash, bool withShakeCache)
{
    const EffectSystem* effects = g_effectSystem;
    if (effects == nullptr)
        return;
    if (effects->mParticleHolder)
    {
        const ParticlePools& particles = *effects->mParticleHolder;
        for (const ParticleSystem& system : particles.mParticleSystemPool)
        {
            hash.Add(particles.mParticleSystemPool.IdOf(&system));
            hash.Add(system.mParticleType);
            hash.Add(system.mDead);
            hash.Add(system.mAttached);
            hash.Add(system.mRenderOrder);
            hash.Add(system.mHeld);
        }
        hash.Add(particles.mEmitterPool.LiveCount());
        for (uint32_t id : particles.mParticlePool.SlotIds())
        {
            hash.Add(id);
            const uint32_t slot = id & 0xFFFF;
            if (withShakeCache && particles.mShakeCache && particles.mParticlePool.IsLiveSlot(slot))
            {
                const ShakeCacheEntry& shake = particles.mShakeCache[slot];
                hash.Add(shake.mSeed);
                hash.Add(shake.mValue1);
                hash.Add(shake.mValue2);
                hash.Add(shake.mValid);
            }
        }
    }
    if (effects->mReanimationHolder)
    {
        for (const Reanimation& reanimation : *effects->mReanimationHolder)
        {
            hash.Add(effects->mReanimationHolder->IdOf(&reanimation));
            hash.Add(reanimation.mReanimationType);
            hash.Add(reanimation.mAnimTime);
            hash.Add(reanimation.mAnimRate);
            hash.Add(reanimation.mLoopType);
            hash.Add(reanimation.mDead);
            hash.Add(reanimation.mFrameStart);
            hash.Add(reanimation.mFrameCount);
            hash.Add(reanimation.mRenderOrder);
            hash.Add(reanimation.mLoopCount);
        }
    }
    if (effects->mTrailHolder)
    {
        for (uint32_t id : effects->mTrailHolder->SlotIds())
            hash.Add(id);
    }
    if (effects->mAttachmentHolder)
    {
        for (uint32_t id : effects->mAttachmentHolder->SlotIds())
            hash.Add(id);
    }
}

// The saved game keeps neither the update count nor the intro, nor the generator, which is not the
// board's.
uint64_t HashBoard(const Board& board, bool savedOnly)
{
    StateHash hash;
    AddBoardFields(hash, board, savedOnly);
    AddPool(hash, board.mZombies);
    AddPool(hash, board.mPlants);
    AddPool(hash, board.mProjectiles);
    AddPool(hash, board.mCoins);
    AddPool(hash, board.mZiroMowers);
    AddPool(hash, board.mGridItems);
    AddInterface(hash, board, savedOnly);
    AddChallenge(hash, *board.mChallenge);
    // The shake cache is recomputed, not saved.
    AddEffects(hash, !savedOnly);
    if (savedOnly)
        return hash.Value();
    // The generator's coming numbers stand for its state; the copy leaves the game's untouched.
    Tavo::MersenneTwister generator = gRandom;
    for (int i = 0; i < 8; ++i)
        hash.Add(generator.Next());
    return hash.Value();
}
} // namespace

uint64_t BoardStateHash(const Board& board)
{
    return HashBoard(board, false);
}

uint64_t SavedStateHash(const Board& board)
{
    return HashBoard(board, true);
}
