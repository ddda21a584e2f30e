/*
 * Defines the order in which the members of the saved records lie in the file. A routine hands its
 * members by reference to the context, so one list serves both writing and reading and the two
 * cannot drift apart. Nothing between the members names them: swapping, adding or dropping a call
 * shifts the values after it. The callers put the tagged block and any GameObject header around
 * these fields. The older format's layouts are packed to feed the same routines, so the order here
 * must also agree with the LegacyLayout strings.
 */
#include "game/save/saved_game_records.h"

#include <cstdint>

#include "game/services/music_player.h"
#include "game/board/board_interface.h"
#include "game/board/board_records.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/board/ziro_mower.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"

namespace
{
// N comes from the member's declaration and is not written to the file, so resizing such an array
// changes the record's length for files already saved.
template <typename T, size_t N>
void SyncIntArray(SaveSyncContext& context, T (&values)[N])
{
    for (T& value : values)
        context.SyncIntAs(value);
}

// Four words in this order; the zombie's two rectangles are the "4i4i" in kZombie.
void SyncRect(SaveSyncContext& context, Tavo::Rect& rect)
{
    context.SyncIntAs(rect.x);
    context.SyncIntAs(rect.y);
    context.SyncIntAs(rect.width);
    context.SyncIntAs(rect.height);
}

// The potted plant field by field: its two padding words are not part of the file.
void SyncPottedPlant(SaveSyncContext& context, PottedPlant& plant)
{
    context.SyncInt(plant.mSeedType);
    context.SyncInt(plant.mWhichZenGarden);
    context.SyncInt(plant.mX);
    context.SyncInt(plant.mY);
    context.SyncInt(plant.mFacing);
    // In the older image the five words before this end at byte 20 of the nested record, so this
    // int64 starts at 24. The next five words end at 52 and the last four int64s start at 56.
    // Those two gaps are the padding words, which Pack leaves out.
    context.SyncInt64(plant.mLastWateredTime);
    context.SyncInt(plant.mDrawVariation);
    context.SyncInt(plant.mPlantAge);
    context.SyncInt(plant.mTimesFed);
    context.SyncInt(plant.mFeedingsPerGrow);
    context.SyncInt(plant.mPlantNeed);
    context.SyncInt64(plant.mLastNeedFulfilledTime);
    context.SyncInt64(plant.mLastFertilizedTime);
    context.SyncInt64(plant.mLastChocolateTime);
    context.SyncInt64(plant.mFutureAttribute);
}
} // namespace

// Matches the part of kZombie after the '|': its opening "2i3i6i" is the eleven calls before
// mTongueVariant, and the "2b" is that flag and mIsEating. Floats and integers both appear there
// as i, so the layout alone does not show a float swapped with an integer.
void SyncZombieFields(SaveSyncContext& context, Zombie& zombie)
{
    context.SyncInt(zombie.mZombieType);
    context.SyncInt(zombie.mPhase);
    context.SyncFloat(zombie.mPosX);
    context.SyncFloat(zombie.mPosY);
    context.SyncFloat(zombie.mSpeed);
    context.SyncInt(zombie.mAnimCounter);
    context.SyncInt(zombie.mGroanCountdown);
    context.SyncInt(zombie.mAnimTicksPerFrame);
    context.SyncInt(zombie.mAnimFrameCount);
    context.SyncInt(zombie.mAnimFrame);
    context.SyncInt(zombie.mPrevAnimFrame);
    context.SyncBool(zombie.mTongueVariant);
    context.SyncBool(zombie.mIsEating);
    context.SyncInt(zombie.mHitFlashCountdown);
    context.SyncInt(zombie.mShieldFlashCountdown);
    context.SyncInt(zombie.mShieldShakeCountdown);
    context.SyncInt(zombie.mAge);
    context.SyncInt(zombie.mHeightState);
    context.SyncInt(zombie.mPhaseCountdown);
    context.SyncInt(zombie.mFromWave);
    context.SyncBool(zombie.mDroppedLoot);
    context.SyncInt(zombie.mRemoveCountdown);
    context.SyncBool(zombie.mTyresPopped);
    context.SyncInt(zombie.mLastLadderColumn);
    context.SyncInt(zombie.mTargetColumn);
    context.SyncFloat(zombie.mAltitude);
    context.SyncBool(zombie.mBlockedByUmbrella);
    SyncRect(context, zombie.mHitRect);
    SyncRect(context, zombie.mAttackRect);
    context.SyncInt(zombie.mChillCountdown);
    context.SyncInt(zombie.mButterCountdown);
    context.SyncInt(zombie.mIceTrapCountdown);
    // The order of this list is the file order, the "8b" of kZombie. It holds addresses so that a
    // read stores into the zombie itself and not into a copy.
    for (bool* flag : {&zombie.mHypnotized, &zombie.mBlownAway, &zombie.mHasHead, &zombie.mHasArm,
                       &zombie.mHasObject, &zombie.mInPool, &zombie.mOnHighGround, &zombie.mChangingLane})
        context.SyncBool(*flag);
    context.SyncInt(zombie.mLaneChangeCounter);
    context.SyncInt(zombie.mHelmType);
    context.SyncInt(zombie.mBodyHealth);
    context.SyncInt(zombie.mBodyMaxHealth);
    context.SyncInt(zombie.mHelmHealth);
    context.SyncInt(zombie.mHelmMaxHealth);
    context.SyncInt(zombie.mShieldType);
    context.SyncInt(zombie.mShieldHealth);
    context.SyncInt(zombie.mShieldMaxHealth);
    context.SyncInt(zombie.mFlyingHealth);
    context.SyncInt(zombie.mFlyingMaxHealth);
    context.SyncBool(zombie.mDead);
    // Links to other records are stored as ids. They still find their records after loading
    // because the pools are restored with the same slot ids. In kZombie the "1i4i" after the dead
    // flag is this id and the four followers.
    context.SyncIntAs(zombie.mPartnerId);
    SyncIntArray(context, zombie.mFollowerIds);
    context.SyncBool(zombie.mLoopSoundPlaying);
    // These two words hold their place in the file whatever their values; without them
    // mAttachmentId and the fields after it would be read eight bytes too early.
    context.SyncInt(zombie.mUnusedA);
    context.SyncInt(zombie.mUnusedB);
    context.SyncIntAs(zombie.mAttachmentId);
    context.SyncInt(zombie.mSpecialCounter);
    context.SyncIntAs(zombie.mBodyReanimId);
    context.SyncFloat(zombie.mScale);
    context.SyncFloat(zombie.mMotionValue);
    context.SyncFloat(zombie.mAnimRate);
    context.SyncIntAs(zombie.mGrabbedPlantId);
    context.SyncInt(zombie.mBossStage);
    context.SyncInt(zombie.mBossVariant);
    context.SyncInt(zombie.mBossBungeeCountdown);
    context.SyncInt(zombie.mBossStompCountdown);
    context.SyncInt(zombie.mBossHeadCountdown);
    context.SyncIntAs(zombie.mBossBallReanimId);
    context.SyncIntAs(zombie.mSpecialReanimId);
    context.SyncInt(zombie.mBossBallRow);
    context.SyncBool(zombie.mBossBallIsFire);
    context.SyncIntAs(zombie.mMoweredReanimId);
    // The file keeps the portal column before the last reanimation id, the other way round from memory.
    context.SyncInt(zombie.mPortalColumn);
    context.SyncIntAs(zombie.mMorbexHeadReanimId);
}

// By kPlant the plant's own fields are 71 four-byte fields and then 6 flags, 290 bytes. With the
// flags last, the older image has no gaps either: the words run from byte 44 to 328 and the flags
// end at 334.
void SyncPlantFields(SaveSyncContext& context, Plant& plant)
{
    for (int32_t* field : {&plant.mSeedType, &plant.mColumn, &plant.mAnimCounter, &plant.mAnimFrame,
                           &plant.mFrameLength, &plant.mFrameCount, &plant.mState, &plant.mHealth,
                           &plant.mMaxHealth, &plant.mSubclass, &plant.mRemovalCountdown,
                           &plant.mSpecialCountdown, &plant.mStateCountdown, &plant.mLaunchCountdown,
                           &plant.mLaunchRate})
        context.SyncInt(*field);
    // Reserved words are carried through as they are, the "8i" in kPlant, to keep the targets
    // after them in position.
    SyncIntArray(context, plant.mReserved);
    context.SyncInt(plant.mTargetX);
    context.SyncInt(plant.mTargetY);
    context.SyncInt(plant.mStartRow);
    context.SyncIntAs(plant.mParticleId);
    context.SyncInt(plant.mShootCountdown);
    // The ids are uint32_t, so they go through SyncIntAs where the int32_t members use SyncInt;
    // either way a field takes four bytes.
    for (uint32_t* id : {&plant.mBodyReanimId, &plant.mHeadReanimId, &plant.mHeadReanimId2, &plant.mHeadReanimId3,
                         &plant.mBlinkReanimId, &plant.mLightReanimId, &plant.mSleepReanimId})
        context.SyncIntAs(*id);
    context.SyncInt(plant.mBlinkCountdown);
    context.SyncInt(plant.mEatenCountdown);
    context.SyncInt(plant.mFlashCountdown);
    context.SyncInt(plant.mHintCountdown);
    context.SyncFloat(plant.mShakeOffsetX);
    context.SyncFloat(plant.mShakeOffsetY);
    // The items are stored whether or not they are in use, so the record's length stays fixed:
    // five items of five words make the "25i" in kPlant.
    for (MagnetItem& item : plant.mMagnetItems)
    {
        context.SyncFloat(item.mX);
        context.SyncFloat(item.mY);
        context.SyncFloat(item.mRestOffsetX);
        context.SyncFloat(item.mRestOffsetY);
        context.SyncInt(item.mItemType);
    }
    context.SyncIntAs(plant.mTargetZombieId);
    context.SyncInt(plant.mWakeCountdown);
    context.SyncInt(plant.mBungeeState);
    context.SyncInt(plant.mImitaterType);
    context.SyncInt(plant.mPottedPlantIndex);
    for (bool* flag : {&plant.mAnimCountingUp, &plant.mDead, &plant.mSquished, &plant.mAsleep, &plant.mOnBoard,
                       &plant.mHighlighted})
        context.SyncBool(*flag);
}

// Shows why the older image has to be packed first. There mDead lies at byte 88 and mTicksPerFrame
// at 92, and mOnHighGround at 120 with mDamageFlags at 124. Pack drops the three bytes after each
// flag, so the 108 bytes from 44 to 152 become the 102 read here.
void SyncProjectileFields(SaveSyncContext& context, Projectile& projectile)
{
    context.SyncInt(projectile.mFrame);
    context.SyncInt(projectile.mFrameCount);
    context.SyncInt(projectile.mFrameCounter);
    for (float* value : {&projectile.mPosX, &projectile.mPosY, &projectile.mPosZ, &projectile.mVelX,
                         &projectile.mVelY, &projectile.mVelZ, &projectile.mAccZ, &projectile.mShadowY})
        context.SyncFloat(*value);
    context.SyncBool(projectile.mDead);
    context.SyncInt(projectile.mTicksPerFrame);
    context.SyncInt(projectile.mMotion);
    context.SyncInt(projectile.mProjectileType);
    context.SyncInt(projectile.mAge);
    context.SyncInt(projectile.mHitDelay);
    context.SyncFloat(projectile.mRotation);
    context.SyncFloat(projectile.mRotationSpeed);
    context.SyncBool(projectile.mOnHighGround);
    context.SyncInt(projectile.mDamageFlags);
    context.SyncInt(projectile.mLastTorchwoodColumn);
    context.SyncIntAs(projectile.mAttachmentId);
    context.SyncFloat(projectile.mCobTargetX);
    context.SyncInt(projectile.mCobTargetRow);
    context.SyncIntAs(projectile.mTargetZombieId);
    context.SyncInt(projectile.mPortalColumn);
}

// The flags split the words into runs of five, five and six. In the older image the last run ends
// at byte 116, and the potted plant, which holds int64s, starts at the next multiple of 8, 120;
// that is the A in kCoin.
void SyncCoinFields(SaveSyncContext& context, Coin& coin)
{
    for (float* value : {&coin.mPosX, &coin.mPosY, &coin.mVelX, &coin.mVelY, &coin.mScale})
        context.SyncFloat(*value);
    context.SyncBool(coin.mDead);
    context.SyncInt(coin.mFadeCountdown);
    context.SyncFloat(coin.mFlightStartX);
    context.SyncFloat(coin.mFlightStartY);
    context.SyncInt(coin.mGroundY);
    context.SyncInt(coin.mAge);
    context.SyncBool(coin.mCollected);
    context.SyncInt(coin.mDisappearCounter);
    context.SyncInt(coin.mType);
    context.SyncInt(coin.mMotion);
    context.SyncIntAs(coin.mAttachmentId);
    context.SyncFloat(coin.mFlightDistance);
    context.SyncInt(coin.mSeedType);
    // Stored inline in the coin's block with no length or tag of its own, so a change to
    // SyncPottedPlant also moves the coin fields below.
    SyncPottedPlant(context, coin.mPottedPlant);
    context.SyncBool(coin.mNeedsArrow);
    context.SyncBool(coin.mArrowShown);
    context.SyncBool(coin.mLanded);
    context.SyncInt(coin.mTimesReturned);
}

// Position, row and render order are listed here among the mower's own fields, not in a GameObject
// header. That is why kZiroMower has no '|' and packs into a single part.
void SyncZiroMowerFields(SaveSyncContext& context, ZiroMower& mower)
{
    context.SyncFloat(mower.mPosX);
    context.SyncFloat(mower.mPosY);
    context.SyncInt(mower.mRenderOrder);
    context.SyncInt(mower.mRow);
    // A word the mower is made with as zero and that nothing changes: the record has no field for
    // it, so it is written as zero and dropped when read.
    int32_t unused = 0;
    // The fifth of the ten words before the flags. Without this call a read would put this word
    // into mAnimationId and shift the rest by one field.
    context.SyncInt(unused);
    context.SyncIntAs(mower.mAnimationId);
    context.SyncInt(mower.mEaseCountdown);
    context.SyncInt(mower.mRollInCounter);
    context.SyncInt(mower.mSquishCountdown);
    context.SyncInt(mower.mState);
    context.SyncBool(mower.mDead);
    context.SyncBool(mower.mVisible);
    context.SyncInt(mower.mKind);
    context.SyncFloat(mower.mAltitude);
    context.SyncInt(mower.mPoolState);
    context.SyncInt(mower.mPortalColumn);
}

// The record has a fixed length: kGridItem gives it 18 words around two flags and then 36 trail
// floats.
void SyncGridItemFields(SaveSyncContext& context, GridItem& item)
{
    for (int32_t* field : {&item.mType, &item.mState, &item.mColumn, &item.mRow, &item.mCounter, &item.mRenderOrder})
        context.SyncInt(*field);
    context.SyncBool(item.mDead);
    for (float* value : {&item.mPosX, &item.mPosY, &item.mGoalX, &item.mGoalY})
        context.SyncFloat(*value);
    context.SyncIntAs(item.mAnimationId);
    context.SyncIntAs(item.mParticleSystemId);
    context.SyncInt(item.mZombieType);
    context.SyncInt(item.mSeedType);
    context.SyncInt(item.mVaseContent);
    context.SyncBool(item.mHighlighted);
    context.SyncInt(item.mSeeThroughCounter);
    context.SyncInt(item.mSunCount);
    // The whole trail is stored, used or not, and its length comes after it, so reading the points
    // does not depend on mTrailLength. Twelve points of three floats make the "36i" in kGridItem,
    // 144 bytes.
    for (GridItemTrailPoint& point : item.mMotionTrail)
    {
        context.SyncFloat(point.mX);
        context.SyncFloat(point.mY);
        context.SyncFloat(point.mAnimTime);
    }
    context.SyncInt(item.mTrailLength);
}

// Ten words, the "10i" of kCursor. The ids for the coin, plants and hammer animation rely on the
// pools keeping their slot ids.
void SyncCursorFields(SaveSyncContext& context, CursorObject& cursor)
{
    context.SyncInt(cursor.mPacketIndex);
    context.SyncInt(cursor.mSeedType);
    context.SyncInt(cursor.mImitaterType);
    context.SyncInt(cursor.mCursorType);
    context.SyncIntAs(cursor.mCoinId);
    context.SyncIntAs(cursor.mGlovePlantId);
    context.SyncIntAs(cursor.mSpareId);
    context.SyncIntAs(cursor.mCobCannonPlantId);
    // Cleared with the cursor and set by nothing: written as zero, dropped when read.
    int32_t reserved = 0;
    context.SyncInt(reserved);
    context.SyncIntAs(cursor.mHammerAnimationId);
}

void SyncCursorPreviewFields(SaveSyncContext& context, CursorPreview& preview)
{
    context.SyncInt(preview.mColumn);
    context.SyncInt(preview.mRow);
}

// The letter offsets and count are not stored. After a read, SyncMessageBannerSection rebuilds
// them from mText and mLetterAnimation, so both must have been read by then; an animation of -1
// leaves the count at zero. By kMessageBanner the stored fields come to 128 + 12 + 512 + 8 + 128 +
// 4 = 792 bytes.
void SyncMessageBannerFields(SaveSyncContext& context, MessageBanner& banner)
{
    // The whole buffer is stored, including what follows the closing zero, so the length of the
    // text does not move the later fields.
    context.SyncBytes(banner.mText, sizeof banner.mText);
    context.SyncInt(banner.mDuration);
    context.SyncInt(banner.mCountdown);
    context.SyncInt(banner.mStyle);
    SyncIntArray(context, banner.mLetterIds);
    context.SyncInt(banner.mLetterAnimation);
    context.SyncInt(banner.mLetterLeaveTime);
    context.SyncBytes(banner.mQueuedText, sizeof banner.mQueuedText);
    context.SyncInt(banner.mQueuedStyle);
}

// In the older image the ten packets lie between the first word and the other two, hence the
// separate kSeedBankHead and kSeedBankTail. Here the packets have a section of their own, whose
// written count is kNumSeedPackets and not mNumPackets.
void SyncSeedBankFields(SaveSyncContext& context, SeedBank& bank)
{
    context.SyncInt(bank.mNumPackets);
    context.SyncInt(bank.mIntroBrightness);
    context.SyncInt(bank.mConveyorCounter);
}

// Nine words, two flags and a word pack to 42 bytes. The older image takes 44 for them, as two
// padding bytes follow the flags before mTimesUsed.
void SyncSeedPacketFields(SaveSyncContext& context, SeedPacket& packet)
{
    for (int32_t* field : {&packet.mRefreshCounter, &packet.mRefreshTime, &packet.mIndex, &packet.mConveyorOffset,
                           &packet.mSeedType, &packet.mImitaterType, &packet.mReelCountdown, &packet.mReelNextType})
        context.SyncInt(*field);
    context.SyncFloat(packet.mReelPosition);
    context.SyncBool(packet.mActive);
    context.SyncBool(packet.mRefreshing);
    context.SyncInt(packet.mTimesUsed);
}

// With 87 four-byte fields and no flags, 348 bytes, the challenge has no padding between its
// fields in the older image. After the two pointers they start at byte 16, so the 54 craters run
// from 28 to 244 and mChallengeState lies at 260.
void SyncChallengeFields(SaveSyncContext& context, Challenge& challenge)
{
    context.SyncInt(challenge.mGemrotMouseDown);
    context.SyncInt(challenge.mGemrotMouseDownX);
    context.SyncInt(challenge.mGemrotMouseDownY);
    SyncIntArray(context, challenge.mGemrotCraters);
    context.SyncInt(challenge.mGemrotUpgradeRepeater);
    context.SyncInt(challenge.mGemrotUpgradeFumeShroom);
    context.SyncInt(challenge.mGemrotUpgradeTallNut);
    context.SyncInt(challenge.mGemrotChainCount);
    context.SyncIntAs(challenge.mChallengeState);
    for (int32_t* field : {&challenge.mChallengeStateCounter, &challenge.mConveyorBeltCounter,
                           &challenge.mChallengeScore, &challenge.mShowBowlingLine, &challenge.mLastConveyorSeedType,
                           &challenge.mSurvivalStage, &challenge.mSlotMachineRollCount})
        context.SyncInt(*field);
    context.SyncIntAs(challenge.mReanimChallenge);
    // The two arrays are stored one after the other, not in pairs: by kChallenge, entry i of the
    // second lies six words after entry i of the first. Joining them in one loop would change the
    // format.
    SyncIntArray(context, challenge.mReanimClouds);
    SyncIntArray(context, challenge.mCloudsCounter);
    context.SyncInt(challenge.mChallengeGridX);
    context.SyncInt(challenge.mChallengeGridY);
    context.SyncInt(challenge.mScaryPotCount);
    context.SyncInt(challenge.mRainCounter);
    // The last word is the tree of wisdom's talk index: what the tree says next.
    context.SyncInt(challenge.mTreeOfWisdomTalkIndex);
}

// CopyMusicSectionFields copies the same members apart from the songs-failed flag. A member added
// here needs a line there too, or it will not reach a player filled by that copy.
void SyncMusicPlayerFields(SaveSyncContext& context, MusicPlayer& music)
{
    context.SyncIntAs(music.mCurTune);
    for (int32_t* field : {&music.mCurMainSong, &music.mCurSecondSong, &music.mSpareSong, &music.mBurstOverride})
        context.SyncInt(*field);
    context.SyncFloat(music.mStoredValueA);
    context.SyncFloat(music.mStoredValueB);
    context.SyncIntAs(music.mBurstState);
    context.SyncInt(music.mBurstCounter);
    context.SyncIntAs(music.mDrumState);
    for (int32_t* field : {&music.mDrumPosition, &music.mDrumCounter, &music.mSavedMainPosition,
                           &music.mSavedSecondPosition})
        context.SyncInt(*field);
    context.SyncBool(music.mPaused);
    // Goes through a local, so writing stores the player's present flag, while reading consumes
    // the byte and drops its value: the running player keeps its own mMusicDisabled. The byte must
    // still be read, or mFadeCounter would start one byte early.
    bool songsFailed = music.mMusicDisabled.load();
    context.SyncBool(songsFailed);
    context.SyncInt(music.mFadeCounter);
    context.SyncInt(music.mFadeLength);
}
