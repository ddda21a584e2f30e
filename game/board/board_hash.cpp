/*
 * Reduces a board and the running effects to one 64-bit number, so that two states can be
 * compared. HashBoard feeds a single StateHash in a fixed order: the board's plain fields, its six
 * record pools, the interface, the challenge and then the effects reached through the global
 * g_effectSystem. Pool records go in as byte images with their effect ids rewritten, while the
 * other objects go in field by field. BoardStateHash also covers the coming random numbers;
 * SavedStateHash leaves out what a saved game does not keep. Neither changes the board or the
 * generator.
 */
#include "game/board/board_hash.h"

#include <cstddef>
#include <cstring>

#include "effects/core/effect_lookup.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/core/trail.h"
#include "game/board/board.h"

namespace
{
// Effects are hashed by slot, never by serial: the effect pools live as long as the program and
// their serials go on from one board to the next, so a level played after another holds other ids
// than the same level played first, with the same play. A reference keeps its slot and whether it
// still finds its record; a slot-id word keeps its slot when live and its free-list link when free.
constexpr uint32_t kLiveReference = Tavo::IdPool<Reanimation>::kFirstId;
// A second marker, so that a reference whose effect has gone differs from a live one in the same
// slot.
constexpr uint32_t kStaleReference = 2 * kLiveReference;

// The low 16 bits of an id are its slot and the rest is its serial. Two ids given out for slot 3
// at different times therefore yield the same word, while a free slot's link, being below the
// first id, passes through unchanged.
uint32_t SlotWord(uint32_t word)
{
    return word >= kLiveReference ? kLiveReference | (word & 0xFFFF) : word;
}

// Zero means no effect and stays zero. An id in slot 5 becomes kLiveReference | 5 if find still
// returns a record and kStaleReference | 5 if it returns null, so "none", "gone" and "running"
// stay distinct even for slot 0.
template <typename Find>
uint32_t EffectReference(uint32_t id, Find find)
{
    if (id == 0)
        return 0;
    return (find(id) != nullptr ? kLiveReference : kStaleReference) | (id & 0xFFFF);
}

uint32_t ParticleSystemReference(uint32_t id)
{
    return EffectReference(id, FindParticleSystemById);
}

uint32_t ReanimationReference(uint32_t id)
{
    return EffectReference(id, FindReanimationById);
}

uint32_t AttachmentReference(uint32_t id)
{
    return EffectReference(id, FindAttachmentById);
}

template <size_t N>
void AddReanimationReferences(StateHash& hash, const uint32_t (&ids)[N])
{
    for (uint32_t id : ids)
        hash.Add(ReanimationReference(id));
}

// A record's bytes as hashed: the bytes of its pool slot, each effect id among them replaced by its
// reference. The pools zero every byte of a slot before it is used, so the padding between fields
// is zero too; the image is taken from the slot byte for byte because a copy of the record would
// not carry that padding (a compiler may copy field by field and leave whatever its stack held in
// the gaps, and the two builds leave different bytes there).
template <typename T>
class RecordImage
{
public:
    // The record must be the pool slot itself, not a copy. The image also keeps a reference to it,
    // so it must not outlive the slot; AddPool makes one for each pass of its loop.
    explicit RecordImage(const T& record) : mRecord(record) { std::memcpy(mBytes, &record, sizeof(T)); }

    // The field of the record, read from the slot, holds the reference in the image.
    void Replace(const uint32_t& field, uint32_t reference)
    {
        // The field's place in the image is its distance from the start of the record. It must
        // therefore be a member of that very record: an id copied into a local variable would give
        // a meaningless offset and a write outside mBytes.
        const size_t offset = size_t(reinterpret_cast<const uint8_t*>(&field) -
                                     reinterpret_cast<const uint8_t*>(&mRecord));
        std::memcpy(mBytes + offset, &reference, sizeof reference);
    }

    // The bytes after the record's two leading pointers.
    void AddTo(StateHash& hash) const
    {
        // Pointers hold addresses, which may differ between two runs with the same play, so they
        // stay out of the hash. A pointer added elsewhere in a record would get in and make equal
        // states look different.
        constexpr size_t kPointers = 2 * sizeof(void*);
        // Guards the subtraction below, whose unsigned result would wrap round for a smaller type.
        static_assert(sizeof(T) > kPointers);
        hash.AddBytes(mBytes + kPointers, sizeof(T) - kPointers);
    }

private:
    const T& mRecord;
    alignas(T) uint8_t mBytes[sizeof(T)];
};

// The board's records' effect ids replaced by their references. Ids of the board's own pools stay,
// since a new board makes new pools.
void ReplaceEffectIds(RecordImage<Zombie>& image, const Zombie& zombie)
{
    image.Replace(zombie.mAttachmentId, AttachmentReference(zombie.mAttachmentId));
    // The list holds pointers to the members rather than their values, because Replace needs each
    // field's address inside the record.
    for (const uint32_t* id : {&zombie.mBodyReanimId, &zombie.mBossBallReanimId, &zombie.mSpecialReanimId,
                               &zombie.mMoweredReanimId, &zombie.mMorbexHeadReanimId})
        image.Replace(*id, ReanimationReference(*id));
}

// A new effect id in a plant has to be added here. Otherwise its raw serial is hashed, and the
// result depends on which boards were played earlier in the same run.
void ReplaceEffectIds(RecordImage<Plant>& image, const Plant& plant)
{
    image.Replace(plant.mParticleId, ParticleSystemReference(plant.mParticleId));
    for (const uint32_t* id : {&plant.mBodyReanimId, &plant.mHeadReanimId, &plant.mHeadReanimId2,
                               &plant.mHeadReanimId3, &plant.mBlinkReanimId, &plant.mLightReanimId,
                               &plant.mSleepReanimId})
        image.Replace(*id, ReanimationReference(*id));
}

void ReplaceEffectIds(RecordImage<Projectile>& image, const Projectile& projectile)
{
    image.Replace(projectile.mAttachmentId, AttachmentReference(projectile.mAttachmentId));
}

void ReplaceEffectIds(RecordImage<Coin>& image, const Coin& coin)
{
    image.Replace(coin.mAttachmentId, AttachmentReference(coin.mAttachmentId));
}

void ReplaceEffectIds(RecordImage<ZiroMower>& image, const ZiroMower& mower)
{
    image.Replace(mower.mAnimationId, ReanimationReference(mower.mAnimationId));
}

void ReplaceEffectIds(RecordImage<GridItem>& image, const GridItem& item)
{
    image.Replace(item.mAnimationId, ReanimationReference(item.mAnimationId));
    image.Replace(item.mParticleSystemId, ParticleSystemReference(item.mParticleSystemId));
}

// The overload of ReplaceEffectIds is chosen by the record type, so a pool of a type without one
// does not compile.
template <typename T>
void AddPool(StateHash& hash, const Tavo::IdPool<T>& pool)
{
    // The pool's bookkeeping counts as state as well: the free list and the next serial decide
    // which slot and id a new record gets, so boards with equal records could still drift apart
    // later.
    hash.Add(pool.HighWater());
    hash.Add(pool.FreeHead());
    hash.Add(pool.LiveCount());
    hash.Add(pool.NextSerial());
    // These ids go in whole, serial included, unlike the effect pools' ids, which pass through
    // SlotWord.
    for (uint32_t id : pool.SlotIds())
        hash.Add(id);
    for (const T& record : pool)
    {
        RecordImage<T> image(record);
        ReplaceEffectIds(image, record);
        image.AddTo(hash);
    }
}

// Members are named one by one, so neither pointers nor padding enter the hash. The price is that
// a member added to the type counts only once it is listed here.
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
    // Walks the whole packet array, not just the first mNumPackets, so what is left in unused
    // packets counts too.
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

// The cursor object, preview, banner, seed bank and challenge must exist, since they are
// dereferenced unchecked. The cut scene is needed only when savedOnly is false.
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
    // The hammer's animation lives in an effect pool and needs a reference, whereas mGlovePlantId
    // comes from the board's own plant pool and goes in as it is.
    hash.Add(ReanimationReference(cursor.mHammerAnimationId));
    AddGameObject(hash, *board.mCursorPreview);
    hash.Add(board.mCursorPreview->mColumn);
    hash.Add(board.mCursorPreview->mRow);
    const MessageBanner& banner = *board.mMessageBanner;
    // The whole buffer is hashed, so characters left behind the end of a shorter message make a
    // difference as well.
    hash.AddBytes(banner.mText, sizeof banner.mText);
    hash.Add(banner.mDuration);
    hash.Add(banner.mCountdown);
    hash.Add(banner.mStyle);
    AddReanimationReferences(hash, banner.mLetterIds);
    hash.AddArray(banner.mLetterOffsets);
    hash.Add(banner.mLetterCount);
    hash.Add(banner.mLetterAnimation);
    hash.Add(banner.mLetterLeaveTime);
    hash.AddBytes(banner.mQueuedText, sizeof banner.mQueuedText);
    hash.Add(banner.mQueuedStyle);
    AddSeedBank(hash, *board.mSeedBank);
    // AddChallenge does not repeat these three members, so both functions are needed to cover the
    // challenge.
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
    // The challenge's animations are effects too, so a single id and the array of cloud ids both
    // go in as references.
    hash.Add(ReanimationReference(c.mReanimChallenge));
    AddReanimationReferences(hash, c.mReanimClouds);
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
    // The grids are indexed by column first, so each AddArray call takes one column with all its
    // rows.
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
    // The sparkles belong to the particle pools, so their ids need references. The tutorial arrow,
    // pool sparkle and row flames further down are treated alike for the same reason.
    for (uint32_t id : b.mIceSparkleId)
        hash.Add(ParticleSystemReference(id));
    // Taken member by member, so any padding in the item stays out of the hash.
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
    hash.Add(ParticleSystemReference(b.mTutorialArrowId));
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
    hash.Add(ParticleSystemReference(b.mPoolSparkleId));
    for (const auto& row : b.mRowFireFlames)
        AddReanimationReferences(hash, row);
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

// Covers a selection of effect state rather than whole records, since the pools' serials and
// addresses must not count. A missing effect system or holder adds nothing at all, so it hashes
// differently from an empty holder that adds its count.
void AddEffects(StateHash& hash, bool withShakeCache)
{
    const EffectSystem* effects = g_effectSystem;
    if (effects == nullptr)
        return;
    if (effects->mParticleHolder)
    {
        const ParticlePools& particles = *effects->mParticleHolder;
        // Looping over the pool visits records, while SlotIds, used further down, gives slot words
        // that include the links of free slots.
        for (const ParticleSystem& system : particles.mParticleSystemPool)
        {
            hash.Add(SlotWord(particles.mParticleSystemPool.IdOf(&system)));
            hash.Add(system.mParticleType);
            hash.Add(system.mDead);
            hash.Add(system.mAttached);
            hash.Add(system.mRenderOrder);
            hash.Add(system.mHeld);
        }
        // Emitters count only by their number; a change inside one does not show here.
        hash.Add(particles.mEmitterPool.LiveCount());
        for (uint32_t id : particles.mParticlePool.SlotIds())
        {
            hash.Add(SlotWord(id));
            const uint32_t slot = id & 0xFFFF;
            // An entry is read only if its slot holds a live particle, so leftovers of finished
            // particles do not count. The pointer test allows for pools that have no cache.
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
        // Type, time, rate and frame range are enough to tell apart two animations that sit in the
        // same slot but have advanced differently.
        for (const Reanimation& reanimation : *effects->mReanimationHolder)
        {
            hash.Add(SlotWord(effects->mReanimationHolder->IdOf(&reanimation)));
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
        // For trails and attachments, only the used slots and the free list are recorded. A trail
        // that changes its shape but keeps its slot leaves the hash as it was.
        for (uint32_t id : effects->mTrailHolder->SlotIds())
            hash.Add(SlotWord(id));
    }
    if (effects->mAttachmentHolder)
    {
        for (uint32_t id : effects->mAttachmentHolder->SlotIds())
            hash.Add(SlotWord(id));
    }
}

// The saved game keeps neither the update count nor the intro, nor the generator, which is not the
// board's.
uint64_t HashBoard(const Board& board, bool savedOnly)
{
    // The two kinds of hash feed different values into this object, so a full hash and a saved one
    // of the same board are not comparable.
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
    // Must come before the generator is drawn from, or a saved hash would depend on random numbers
    // the save does not hold.
    if (savedOnly)
        return hash.Value();
    // The generator's coming numbers stand for its state; the copy leaves the game's untouched.
    Tavo::MersenneTwister generator = gRandom;
    // The draws are made on the copy, so hashing twice with no play in between gives the same
    // value and does not alter the course of the game.
    for (int i = 0; i < 8; ++i)
        hash.Add(generator.Next());
    return hash.Value();
}
} // namespace

// The full hash, with the update count, cut scene, shake cache and generator. Two runs agree only
// if all of these match as well.
uint64_t BoardStateHash(const Board& board)
{
    return HashBoard(board, false);
}

// Omits those four, so it suits comparing a board before saving with the same board after loading.
uint64_t SavedStateHash(const Board& board)
{
    return HashBoard(board, true);
}
