#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "game/player/player_profile.h"

class DataSync;

// Orders names as the C library's case-insensitive compare does: byte by byte, ASCII capitals
// taken as lower case.
struct ProfileNameLess
{
    bool operator()(const std::string& left, const std::string& right) const;
};

// The players of the installation, by name (case ignored), kept in "userdata/users.dat" with their
// use-order stamps and ids; each player's progress is in its own file. At most 200 players: adding
// one more deletes the least recently used one with its files.
class ProfileMgr
{
public:
    using ProfileMap = std::map<std::string, PlayerProfile, ProfileNameLess>;
    static constexpr int32_t kVersion = 14;
    static constexpr size_t kMaxProfiles = 200;

    ProfileMgr() = default;
    virtual ~ProfileMgr() = default;
    ProfileMgr(const ProfileMgr&) = delete;
    ProfileMgr& operator=(const ProfileMgr&) = delete;

    // A missing list changes nothing; a damaged one is logged, loaded as the format allows and kept
    // aside as ".bad".
    void Load();
    // False (and one log line) when the list could not be written.
    bool Save();
    void Clear();
    // Reads or writes the list. Loading throws DataReaderException when the list ends early, and
    // returns false when it could not take the list whole (a wrong version).
    bool Sync(DataSync& sync);

    // The player of that name (case ignored) with its progress read again and stamped as the most
    // recently used; null when there is none.
    PlayerProfile* GetProfile(const std::string& name);
    // The first player in name order, loaded and stamped; null when the list is empty.
    PlayerProfile* GetAnyProfile();
    // A new player, or null when the name is taken (case ignored).
    PlayerProfile* AddProfile(const std::string& name);
    void DeleteProfile(ProfileMap::iterator entry);
    // Inserts a copy of the profile under the name unless the name is taken; then returns the
    // existing entry and false.
    std::pair<ProfileMap::iterator, bool> InsertUnderName(const std::string& name, const PlayerProfile& profile);
    // Renames a player and saves the list. False when there is no player of the old name or the new
    // name is taken by another player. When the renamed player is the current one, current is
    // pointed at its new entry before this returns, since the old entry is freed. The names are
    // taken by value: a caller may pass the name held by the entry that is freed.
    bool RenameProfile(std::string oldName, std::string newName, PlayerProfile*& current);

    const ProfileMap& GetProfiles() const { return mProfileMap; }
    ProfileMap::iterator Find(const std::string& name) { return mProfileMap.find(name); }
    ProfileMap::iterator End() { return mProfileMap.end(); }
    size_t GetNumProfiles() const { return mProfileMap.size(); }

    uint32_t mNextProfileId = 1;
    uint32_t mNextProfileUseSeq = 1;

private:
    PlayerProfile* HandOut(ProfileMap::iterator entry);
    // An id above 0 that no listed player and no player file uses; it never wraps around.
    uint32_t NewProfileId();
    void DeleteOldestProfiles();

    ProfileMap mProfileMap;
    bool mIdsRenumbered = false;
};
