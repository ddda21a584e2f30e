#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DataSync;

// The potted plants and avatars are stored as their raw bytes, so their layout is the file format;
// it matches only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

// One plant of the player's garden (88 bytes, stored raw).
struct PottedPlant
{
    int32_t mSeedType;
    int32_t mWhichZenGarden;
    int32_t mX;
    int32_t mY;
    int32_t mFacing;
    int32_t mReserved1;
    int64_t mLastWateredTime;
    int32_t mDrawVariation;
    int32_t mPlantAge;
    int32_t mTimesFed;
    int32_t mFeedingsPerGrow;
    int32_t mPlantNeed;
    int32_t mReserved2;
    int64_t mLastNeedFulfilledTime;
    int64_t mLastFertilizedTime;
    int64_t mLastChocolateTime;
    int64_t mFutureAttribute;

    // Clears the record, sets the seed type, then draws the facing and the waterings needed to
    // grow from gRandom, in that order (recordings depend on the order of draws).
    void Init(int32_t seedType);
};
static_assert(sizeof(PottedPlant) == 88);
static_assert(offsetof(PottedPlant, mLastWateredTime) == 24);
static_assert(offsetof(PottedPlant, mLastNeedFulfilledTime) == 56);
static_assert(offsetof(PottedPlant, mFutureAttribute) == 80);

// One saved zombie avatar: the avatar editor's 18 fields, stored raw.
struct MorbexRecord
{
    int32_t mFields[18];
};
static_assert(sizeof(MorbexRecord) == 72);

// Everything the game remembers about one player. The name, use-order and id live in the player
// list file; the rest in the player's progress file "userdata/user{id}.dat".
class PlayerProfile
{
public:
    static constexpr int32_t kVersion = 12;
    static constexpr int kNumChallengeRecords = 101;
    static constexpr int kNumPurchases = 80;
    static constexpr int kMaxPottedPlants = 200;
    static constexpr int kNumAchievements = 20;
    static constexpr int kMaxMorbexRecords = 100;
    static constexpr int32_t kMaxMoney = 99999;

    PlayerProfile() = default;

    // Every field except the name, use-order and id back to its default.
    void Reset();

    // Reads or writes the progress record. Loading resets the profile first. A short read before
    // the avatar part throws DataReaderException; a damaged avatar part is reset here. Returns false
    // when loading could not take the record whole (a wrong version, or a damaged avatar part).
    bool SyncDetails(DataSync& sync);
    // Reads the player's progress file. A missing file changes nothing; a damaged one is logged,
    // loaded as far as it goes and kept aside as ".bad".
    void LoadDetails();
    // Writes the player's progress file; false (and one log line) when it could not be written.
    bool SaveDetails();
    // Deletes the progress file and every saved game of this player.
    void DeleteFiles() const;

    // The adventure's record counts how often the adventure was finished.
    int32_t& FinishedAdventure() { return mChallengeRecords[0]; }
    int32_t FinishedAdventure() const { return mChallengeRecords[0]; }
    // Records are unsigned counts: any value but 0 is a finished adventure.
    bool HasFinishedAdventure() const { return FinishedAdventure() != 0; }

    std::string mName;
    uint32_t mUseSeq = 0;
    uint32_t mId = 0;
    int32_t mLevel = 1;
    int32_t mMoney = 0;
    int32_t mChallengeRecords[kNumChallengeRecords] = {};
    int32_t mPurchases[kNumPurchases] = {};
    int32_t mReservedA = 0;
    int32_t mReservedB = 0;
    int32_t mHasUsedCheatKeys = 0;
    int32_t mSnorvelWokenByPlayer = 0;
    int32_t mUpgradeOffersDeclined = 0;
    int32_t mSnorvelChocolateTime = 0;
    int32_t mSnorvelX = 0;
    int32_t mSnorvelY = 0;
    int32_t mMiniGamesUnlocked = 0;
    int32_t mPuzzlesUnlocked = 0;
    int32_t mHasNewMiniGame = 0;
    int32_t mHasNewSpookyPots = 0;
    int32_t mHasNewIZombie = 0;
    int32_t mHasNewSurvival = 0;
    int32_t mSurvivalUnlocked = 0;
    int32_t mNeedsFinishedAdventureMessage = 0;
    int32_t mNeedsStoreVisit = 0;
    int32_t mSnorvelPlacedBefore = 0;
    int32_t mReservedD = 0;
    int32_t mReservedC = 0;
    int32_t mNumPottedPlants = 0;
    PottedPlant mPottedPlants[kMaxPottedPlants] = {};
    bool mAchievements[kNumAchievements] = {};
    bool mAchievementsShown[kNumAchievements] = {};
    bool mMorbexTermsAccepted = false;
    int32_t mMorbexCount = 0;
    std::vector<MorbexRecord> mMorbexRecords;
    bool mMorbexEverSaved = false;

private:
    void SyncFixedPart(DataSync& sync);
    void SyncAvatarPart(DataSync& sync);
    void ResetAvatarPart();
    // Loading keeps only the potted plants the garden can show (logged): a seed, page, spot or
    // growth stage out of range drops the record; a need out of range becomes none.
    void DropDamagedPottedPlants();
};
