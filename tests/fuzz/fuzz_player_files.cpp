// Reads arbitrary bytes as the player list, as a progress file and through the saved-game
// primitives; the first byte picks the reader. What a player-file reader takes whole, it writes back
// to bytes that read back to the same bytes again.
#include <array>
#include <vector>

#include "effects/core/block_pool.h"
#include "game/player/data_sync.h"
#include "game/player/player_profile.h"
#include "game/player/profile_mgr.h"
#include "game/save/save_sync_context.h"
#include "tests/fuzz/fuzz_support.h"

namespace
{
// The resource table's size: index 879 means no resource.
class FuzzResources : public ResourceRefTable
{
public:
    int32_t Count() const override { return 879; }
    const void* ValueAt(int32_t index) const override { return &mSlots.at(static_cast<size_t>(index)); }
    int32_t Find(const void*) const override { return 879; }

private:
    std::array<char, 879> mSlots{};
};

template <typename Record, typename Sync>
std::vector<uint8_t> Saved(Record& record, Sync sync)
{
    DataWriter writer;
    DataSync dataSync(writer);
    sync(record, dataSync);
    return writer.Bytes();
}

// sync(record, DataSync&) reads or writes a record and reports whether loading took it whole.
template <typename Record, typename Sync>
void ReadRecord(const uint8_t* data, size_t size, Sync sync)
{
    Record record;
    DataReader reader(data, size);
    DataSync dataSync(reader);
    try
    {
        sync(record, dataSync);
    }
    catch (const DataReaderException&)
    {
        return;
    }
    const std::vector<uint8_t> saved = Saved(record, sync);
    Record again;
    DataReader readBack(saved);
    DataSync syncBack(readBack);
    if (!sync(again, syncBack) || Saved(again, sync) != saved)
        __builtin_trap();
}

void ReadPrimitives(const uint8_t* data, size_t size)
{
    static const FuzzResources resources;
    static BlockPool sListNodes(sizeof(IdListNode), 16);
    DataReader reader(data, size);
    SaveSyncContext context = SaveSyncContext::ForReading(reader);
    while (!context.mFailed)
    {
        bool flag = false;
        int32_t number = 0;
        int64_t wide = 0;
        float decimal = 0;
        Tavo::Matrix3 matrix;
        const void* resource = nullptr;
        uint8_t bytes[7];
        context.SyncBool(flag);
        context.SyncInt(number);
        context.SyncInt64(wide);
        context.SyncFloat(decimal);
        context.SyncMatrix(matrix);
        context.SyncResourceRef(resource, resources);
        context.SyncBytes(bytes, sizeof bytes);
        IdList ids{nullptr, nullptr, 0, &sListNodes};
        context.SyncIdList(ids, &sListNodes);
        ids.Clear();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    switch (data[0] % 3)
    {
    case 0:
        ReadRecord<ProfileMgr>(data + 1, size - 1, [](ProfileMgr& list, DataSync& sync) { return list.Sync(sync); });
        break;
    case 1:
        ReadRecord<PlayerProfile>(data + 1, size - 1,
                                  [](PlayerProfile& profile, DataSync& sync) { return profile.SyncDetails(sync); });
        break;
    default:
        ReadPrimitives(data + 1, size - 1);
        break;
    }
    return 0;
}
