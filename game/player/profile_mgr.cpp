#include "game/player/profile_mgr.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "framework/util/ascii_case.h"
#include "framework/util/log.h"
#include "framework/util/paths.h"
#include "game/player/data_sync.h"
#include "game/player/player_files.h"

namespace
{
bool SameNameIgnoringCase(const std::string& left, const std::string& right)
{
    ProfileNameLess less;
    return !less(left, right) && !less(right, left);
}
} // namespace

bool ProfileNameLess::operator()(const std::string& left, const std::string& right) const
{
    return Tavo::CompareIgnoringCase(left, right) < 0;
}

void ProfileMgr::Clear()
{
    mProfileMap.clear();
    mNextProfileId = 1;
    mNextProfileUseSeq = 1;
}

bool ProfileMgr::Sync(DataSync& sync)
{
    if (!sync.IsLoading())
    {
        int32_t version = kVersion;
        sync.SyncInt32(version);
        sync.SetVersion(version);
        uint16_t count = static_cast<uint16_t>(mProfileMap.size());
        sync.SyncUInt16(count);
        for (auto& [key, profile] : mProfileMap)
        {
            sync.SyncString(profile.mName);
            sync.SyncInt32(profile.mUseSeq);
            sync.SyncInt32(profile.mId);
        }
        return true;
    }

    int32_t version = 0;
    sync.SyncInt32(version);
    sync.SetVersion(version);
    if (version != kVersion)
        return false;
    mProfileMap.clear();
    uint16_t count = 0;
    sync.SyncUInt16(count);
    uint32_t highestId = 0;
    uint32_t highestUseSeq = 0;
    // The entry (by key) that listed each id first.
    std::map<uint32_t, std::string> owners;
    // Entries whose id an earlier entry holds: sharing it would hand them that player's progress
    // file and saved games, so they get ids of their own once every listed id is known.
    std::set<std::string, ProfileNameLess> repeated;
    for (uint16_t i = 0; i < count; ++i)
    {
        PlayerProfile profile;
        sync.SyncString(profile.mName);
        sync.SyncInt32(profile.mUseSeq);
        sync.SyncInt32(profile.mId);
        highestId = std::max(highestId, profile.mId);
        highestUseSeq = std::max(highestUseSeq, profile.mUseSeq);

        const uint32_t id = profile.mId;
        auto entry = mProfileMap.find(profile.mName);
        if (entry != mProfileMap.end())
        {
            // The entry keeps the name it was first written under; the profile takes the later one.
            entry->second = std::move(profile);
        }
        else
        {
            const std::string key = profile.mName;
            entry = mProfileMap.emplace(key, std::move(profile)).first;
        }
        const auto [owner, first] = owners.emplace(id, entry->first);
        if (!first && !SameNameIgnoringCase(owner->second, entry->first))
            repeated.insert(entry->first);
        else
            repeated.erase(entry->first);
    }
    // Past the top id the next one wraps to 0, which NewProfileId never hands out.
    mNextProfileId = highestId + 1;
    mNextProfileUseSeq = highestUseSeq + 1;
    mIdsRenumbered = !repeated.empty();
    for (const std::string& key : repeated)
    {
        PlayerProfile& profile = mProfileMap.find(key)->second;
        const uint32_t id = NewProfileId();
        LogFormatted("Player list: '{}' repeats id {}; it gets id {}", profile.mName, profile.mId, id);
        profile.mId = id;
    }
    return true;
}

void ProfileMgr::Load()
{
    std::vector<uint8_t> bytes;
    if (ReadPlayerFile(kUserListFileName, bytes) != Tavo::FileReadResult::kOk)
        return;
    DataReader reader(bytes);
    DataSync sync(reader);
    try
    {
        if (Sync(sync))
        {
            // A renumbered player must keep its new id in the next run, or the progress it saves
            // under that id would be taken for another player's file.
            if (mIdsRenumbered)
                Save();
            return;
        }
        KeepPlayerFileAside("Player file", kUserListFileName,
                            "has version " + std::to_string(sync.GetVersion()) + " instead of 14");
    }
    catch (const DataReaderException&)
    {
        Clear();
        KeepPlayerFileAside("Player file", kUserListFileName, "ends inside an entry");
    }
}

bool ProfileMgr::Save()
{
    DataWriter writer(32);
    DataSync sync(writer);
    Sync(sync);
    return WritePlayerFile(kUserListFileName, writer.Bytes());
}

PlayerProfile* ProfileMgr::HandOut(ProfileMap::iterator entry)
{
    if (entry == mProfileMap.end())
        return nullptr;
    PlayerProfile& profile = entry->second;
    profile.LoadDetails();
    profile.mUseSeq = mNextProfileUseSeq++;
    return &profile;
}

PlayerProfile* ProfileMgr::GetProfile(const std::string& name)
{
    return HandOut(mProfileMap.find(name));
}

PlayerProfile* ProfileMgr::GetAnyProfile()
{
    return HandOut(mProfileMap.begin());
}

PlayerProfile* ProfileMgr::AddProfile(const std::string& name)
{
    auto [entry, inserted] = InsertUnderName(name, PlayerProfile());
    if (!inserted)
        return nullptr;
    PlayerProfile& profile = entry->second;
    profile.mName = name;
    profile.mId = NewProfileId();
    profile.mUseSeq = mNextProfileUseSeq++;
    DeleteOldestProfiles();
    return &profile;
}

uint32_t ProfileMgr::NewProfileId()
{
    // Files of players the list no longer knows (a lost or damaged list) must not be inherited,
    // and 0 means "no player".
    std::set<uint32_t> used = PlayerFileIds();
    for (const auto& [key, profile] : mProfileMap)
        used.insert(profile.mId);
    used.insert(0);
    const uint32_t highest = *used.rbegin();
    uint32_t id = 0;
    if (highest != UINT32_MAX)
    {
        id = std::max(mNextProfileId, highest + 1);
    }
    else
    {
        // The top id is taken: counting on would wrap into the ids of existing players, so the
        // lowest id that nothing uses is taken instead.
        id = 1;
        for (uint32_t usedId : used)
        {
            if (usedId > id)
                break;
            if (usedId == id)
                ++id;
        }
    }
    mNextProfileId = id + 1;
    return id;
}

void ProfileMgr::DeleteOldestProfiles()
{
    while (mProfileMap.size() > kMaxProfiles)
    {
        auto oldest = mProfileMap.begin();
        for (auto it = mProfileMap.begin(); it != mProfileMap.end(); ++it)
            if (it->second.mUseSeq < oldest->second.mUseSeq)
                oldest = it;
        DeleteProfile(oldest);
    }
}

void ProfileMgr::DeleteProfile(ProfileMap::iterator entry)
{
    entry->second.DeleteFiles();
    mProfileMap.erase(entry);
}

std::pair<ProfileMgr::ProfileMap::iterator, bool> ProfileMgr::InsertUnderName(const std::string& name,
                                                                              const PlayerProfile& profile)
{
    return mProfileMap.emplace(name, profile);
}

bool ProfileMgr::RenameProfile(std::string oldName, std::string newName, PlayerProfile*& current)
{
    PlayerProfile* renamed = GetProfile(oldName);
    if (renamed == nullptr)
        return false;
    const bool wasCurrent = renamed == current;
    auto oldEntry = mProfileMap.find(oldName);
    if (!SameNameIgnoringCase(oldName, newName))
    {
        auto [newEntry, inserted] = InsertUnderName(newName, oldEntry->second);
        if (!inserted)
            return false;
        if (wasCurrent)
            current = nullptr;
        mProfileMap.erase(oldEntry);
        renamed = &newEntry->second;
    }
    renamed->mName = newName;
    Save();
    if (wasCurrent)
        current = GetProfile(newName);
    return true;
}
