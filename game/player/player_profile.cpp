/*
 * Holds the loading, saving, repair and deletion of one player's progress. LoadDetails and
 * SaveDetails both run SyncDetails, which syncs the version, then the fixed part, then the avatar
 * part, so the order of the calls is the file format. Damage is handled by how far it reaches: a
 * bad plant is dropped alone, a broken avatar part is cleared alone, and a broken fixed part
 * resets the profile. A file with such a broken part or another version is also set aside under a
 * new name.
 */
#include "game/player/player_profile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/util/log.h"
#include "framework/util/paths.h"
#include "framework/util/random.h"
#include "game/player/data_sync.h"
#include "game/player/player_files.h"

namespace
{
// The records of the twenty mini-games, modes 16 to 35, are mirrored as one byte each at the end
// of the file; loading ignores them.
constexpr int kFirstMiniGameMode = 16;
constexpr int kMiniGameBytes = 20;
} // namespace

// Clears the whole plant first, so nothing of an earlier plant in the same slot remains.
void PottedPlant::Init(int32_t seedType)
{
    *this = PottedPlant{};
    mSeedType = seedType;
    mFacing = static_cast<int32_t>(gRandom.NextRange(2));
    mFeedingsPerGrow = static_cast<int32_t>(gRandom.NextRange(3)) + 3;
}

void PlayerProfile::Reset()
{
    // These three are set aside because the assignment below overwrites every field. The id must
    // survive: file names are built from it, and loading resets the profile before reading.
    std::string name = std::move(mName);
    const uint32_t useSeq = mUseSeq;
    const uint32_t id = mId;
    *this = PlayerProfile();
    mName = std::move(name);
    mUseSeq = useSeq;
    mId = id;
}

// Undoes a partly read avatar part, so that records read before a failure do not stay behind with
// a mismatched count.
void PlayerProfile::ResetAvatarPart()
{
    mMorbexTermsAccepted = false;
    mMorbexCount = 0;
    mMorbexRecords.clear();
    mMorbexEverSaved = false;
}

namespace
{
// The kLast values are themselves valid, while the column and row constants are counts, one past
// the highest index.
constexpr int32_t kLastPottedSeed = 52;
constexpr int32_t kLastGrowthStage = 3;
constexpr int32_t kLastPlantNeed = 4;
constexpr int32_t kGardenColumns = 8;
constexpr int32_t kMainGardenRows = 4;
constexpr int32_t kWheelbarrowPage = 2;
constexpr int32_t kLastGardenPage = 3;

// Why the garden could not show a stored plant; null when it can.
const char* PottedPlantFault(const PottedPlant& plant)
{
    if (plant.mSeedType < 0 || plant.mSeedType > kLastPottedSeed)
        return "seed type";
    if (plant.mWhichZenGarden < 0 || plant.mWhichZenGarden > kLastGardenPage)
        return "garden page";
    if (plant.mPlantAge < 0 || plant.mPlantAge > kLastGrowthStage)
        return "growth stage";
    // Plants on this page skip the spot check below, so their coordinates may hold any value.
    if (plant.mWhichZenGarden == kWheelbarrowPage)
        return nullptr;
    // The main garden has four rows of spots, the other pages one.
    const int32_t rows = plant.mWhichZenGarden == 0 ? kMainGardenRows : 1;
    if (plant.mX < 0 || plant.mX >= kGardenColumns || plant.mY < 0 || plant.mY >= rows)
        return "spot";
    return nullptr;
}
} // namespace

// Closes gaps in place while keeping the order. With three plants and the second damaged, the
// third is copied to index 1, index 2 is cleared and the count becomes 2.
void PlayerProfile::DropDamagedPottedPlants()
{
    int32_t kept = 0;
    for (int32_t i = 0; i < mNumPottedPlants; ++i)
    {
        PottedPlant& plant = mPottedPlants[i];
        if (const char* fault = PottedPlantFault(plant))
        {
            LogFormatted("Player {}: potted plant {} dropped: its {} is out of range", mId, i, fault);
            continue;
        }
        // A bad need costs only the need, not the plant.
        if (plant.mPlantNeed < 0 || plant.mPlantNeed > kLastPlantNeed)
            plant.mPlantNeed = 0;
        if (kept != i)
            mPottedPlants[kept] = plant;
        ++kept;
    }
    for (int32_t i = kept; i < mNumPottedPlants; ++i)
        mPottedPlants[i] = PottedPlant{};
    mNumPottedPlants = kept;
}

void PlayerProfile::SyncFixedPart(DataSync& sync)
{
    sync.SyncInt32(mLevel);
    sync.SyncInt32(mMoney);
    for (int32_t& record : mChallengeRecords)
        sync.SyncInt32(record);
    for (int32_t& purchase : mPurchases)
        sync.SyncInt32(purchase);
    // A count the record cannot hold is never written: the file would not load again.
    if (!sync.IsLoading())
        mNumPottedPlants = std::clamp(mNumPottedPlants, 0, kMaxPottedPlants);
    // The order of this list is the order in the file. The plant count stands last because the
    // plants follow it directly.
    for (int32_t* field : {&mReservedA, &mReservedB, &mHasUsedCheatKeys, &mSnorvelWokenByPlayer,
                           &mUpgradeOffersDeclined, &mSnorvelChocolateTime, &mSnorvelX, &mSnorvelY,
                           &mMiniGamesUnlocked, &mPuzzlesUnlocked, &mHasNewMiniGame, &mHasNewSpookyPots,
                           &mHasNewIZombie, &mHasNewSurvival, &mSurvivalUnlocked,
                           &mNeedsFinishedAdventureMessage, &mNeedsStoreVisit, &mSnorvelPlacedBefore, &mReservedD,
                           &mReservedC, &mNumPottedPlants})
        sync.SyncInt32(*field);
    // The record holds no more than 200 plants; a count outside that is a damaged file.
    if (mNumPottedPlants < 0 || mNumPottedPlants > kMaxPottedPlants)
    {
        mNumPottedPlants = 0;
        throw DataReaderException();
    }
    // Plants are stored as their raw memory, so a change to the size or field order of PottedPlant
    // changes the file format.
    for (int i = 0; i < mNumPottedPlants; ++i)
        sync.SyncBytes(&mPottedPlants[i], sizeof(PottedPlant));
    // Runs after all the stored plants are read, since the bytes of a dropped plant must still be
    // consumed for the achievements to line up.
    if (sync.IsLoading())
        DropDamagedPottedPlants();
    for (int i = 0; i < kNumAchievements; ++i)
    {
        uint16_t earned = mAchievements[i] ? 1 : 0;
        sync.SyncUInt16(earned);
        if (sync.IsLoading())
        {
            // An achievement earned before is never announced again.
            mAchievements[i] = earned != 0;
            mAchievementsShown[i] = earned != 0;
        }
    }
}

void PlayerProfile::SyncAvatarPart(DataSync& sync)
{
    sync.SyncBool(mMorbexTermsAccepted);
    // Loading refuses a larger count, so the list is cut before saving and the count is then taken
    // from its real size.
    if (!sync.IsLoading() && mMorbexRecords.size() > static_cast<size_t>(kMaxMorbexRecords))
        mMorbexRecords.resize(kMaxMorbexRecords);
    if (!sync.IsLoading())
        mMorbexCount = static_cast<int32_t>(mMorbexRecords.size());
    // As an unsigned number a negative count becomes huge, so the single comparison below rejects
    // it too. That check comes before the resize, so a damaged count never sets the size of the
    // list.
    uint32_t count = static_cast<uint32_t>(mMorbexCount);
    sync.SyncInt32(count);
    if (count > static_cast<uint32_t>(kMaxMorbexRecords))
        throw DataReaderException();
    if (sync.IsLoading())
    {
        mMorbexCount = static_cast<int32_t>(count);
        mMorbexRecords.resize(count);
    }
    for (MorbexRecord& record : mMorbexRecords)
        sync.SyncBytes(&record, sizeof record);
    for (int i = 0; i < kMiniGameBytes; ++i)
    {
        // The local takes the byte when loading, which leaves the records from the fixed part
        // alone while still moving on to the last field.
        bool won = mChallengeRecords[kFirstMiniGameMode + i] != 0;
        sync.SyncBool(won);
    }
    sync.SyncBool(mMorbexEverSaved);
}

// When loading, false means another version or a broken avatar part, and a broken fixed part
// throws instead. Saving returns true.
bool PlayerProfile::SyncDetails(DataSync& sync)
{
    const bool loading = sync.IsLoading();
    if (loading)
        Reset();
    int32_t version = kVersion;
    sync.SyncInt32(version);
    sync.SetVersion(version);
    // The rest of the file is not read, so the profile stays at the defaults that Reset gave it.
    if (version != kVersion)
        return false;
    SyncFixedPart(sync);
    if (!loading)
    {
        SyncAvatarPart(sync);
        return true;
    }

    // Adding to money far outside the range could overflow; a level below 1 would give a negative
    // number of plants.
    if (mMoney < 0 || mMoney > kMaxMoney)
    {
        const int32_t read = mMoney;
        mMoney = mMoney < 0 ? 0 : kMaxMoney;
        LogFormatted("Player money {} is outside 0..{}, set to {}", read, kMaxMoney, mMoney);
    }
    if (mLevel < 1)
    {
        LogFormatted("Player level {} is below 1, set to 1", mLevel);
        mLevel = 1;
    }

    // A file that ends before the avatar part is complete without it.
    const DataReader& reader = *sync.GetReader();
    if (reader.Position() == reader.Size())
        return true;
    try
    {
        SyncAvatarPart(sync);
    }
    catch (const DataReaderException&)
    {
        // The fixed part was read in full by now and is kept; false lets the caller report the
        // damage.
        ResetAvatarPart();
        return false;
    }
    return true;
}

void PlayerProfile::LoadDetails()
{
    const std::string name = ProfileFileName(mId);
    std::vector<uint8_t> bytes;
    // No Reset has run yet, so a file that cannot be read leaves the profile as it was.
    if (ReadPlayerFile(name, bytes) != Tavo::FileReadResult::kOk)
        return;
    DataReader reader(bytes);
    DataSync sync(reader);
    std::string problem;
    try
    {
        // Both kinds of false are told apart by the version, which SyncDetails stores in the sync
        // before it compares it.
        if (!SyncDetails(sync))
            problem = sync.GetVersion() != kVersion
                          ? "has version " + std::to_string(sync.GetVersion()) + " instead of 12"
                          : "has a damaged avatar part";
    }
    catch (const DataReaderException&)
    {
        LogFormatted("Failed to read player data, resetting it");
        // The exception may come midway through the fixed part, so the fields already filled are
        // discarded.
        Reset();
        problem = "ends early or holds more than 200 plants";
    }
    // The profile keeps its id, so the next SaveDetails writes to this same name; the rename
    // preserves the old bytes first.
    if (!problem.empty())
        KeepPlayerFileAside("Player file", name, problem);
}

bool PlayerProfile::SaveDetails()
{
    DataWriter writer(32);
    DataSync sync(writer);
    // Saving can change the profile too: the plant count is clamped and a too long avatar list is
    // cut.
    SyncDetails(sync);
    return WritePlayerFile(ProfileFileName(mId), writer.Bytes());
}

void PlayerProfile::DeleteFiles() const
{
    DeletePlayerFile(ResolveUserDataPath(ProfileFileName(mId)));
    // Tries both file names for each of the 73 modes without checking which exist, since a missing
    // file is no error.
    for (int32_t mode = 0; mode < kSaveGameModeCount; ++mode)
    {
        DeletePlayerFile(GetSaveGameFileName(mode, mId));
        DeletePlayerFile(GetLegacySaveGameFileName(mode, mId));
    }
}
