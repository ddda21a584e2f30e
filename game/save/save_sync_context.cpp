/*
 * Moves fields between memory and a saved game, with the same routines serving both directions:
 * mReading decides whether a value is written out or replaced. The larger routines are built from
 * the small ones, so the order of their calls is the byte layout. Failures only set mFailed, which
 * nothing here clears, so one test after a run of calls covers them all.
 */
#include "game/save/save_sync_context.h"

#include <cstring>

void SaveSyncContext::SyncBytes(void* data, size_t count)
{
    if (!mReading)
    {
        mWriter->WriteBytes(data, count);
        return;
    }
    if (!mReader->TryReadBytes(data, count))
    {
        mFailed = true;
        // memset must not be given a null pointer even for zero bytes, so an empty buffer skips
        // it.
        if (count > 0)
            std::memset(data, 0, count);
    }
}

void SaveSyncContext::SyncBool(bool& value)
{
    if (!mReading)
    {
        mWriter->WriteByte(value ? 1 : 0);
        return;
    }
    uint8_t byte = 0;
    if (!mReader->TryReadByte(byte))
        mFailed = true;
    value = byte != 0;
}

void SaveSyncContext::SyncInt(int32_t& value)
{
    if (!mReading)
    {
        mWriter->WriteInt32(value);
        return;
    }
    int32_t read = 0;
    if (!mReader->TryReadInt32(read))
        mFailed = true;
    value = read;
}

void SaveSyncContext::SyncInt64(int64_t& value)
{
    const uint64_t bits = static_cast<uint64_t>(value);
    int32_t low = static_cast<int32_t>(static_cast<uint32_t>(bits));
    int32_t high = static_cast<int32_t>(static_cast<uint32_t>(bits >> 32));
    SyncInt(low);
    SyncInt(high);
    // Each half passes through uint32_t first: a low word of -1 would otherwise sign-extend and
    // fill the high half with ones.
    if (mReading)
        value = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) |
                                     static_cast<uint32_t>(low));
}

void SaveSyncContext::SyncFloat(float& value)
{
    if (!mReading)
    {
        mWriter->WriteFloat(value);
        return;
    }
    float read = 0.0f;
    if (!mReader->TryReadFloat(read))
        mFailed = true;
    value = read;
}

void SaveSyncContext::SyncMatrix(Tavo::Matrix3& matrix)
{
    for (auto& row : matrix.m)
        for (float& element : row)
            SyncFloat(element);
}

void SaveSyncContext::SyncResourceRef(const void*& resource, const ResourceRefTable& table)
{
    const int32_t none = table.Count();
    int32_t index = none;
    if (!mReading && resource != nullptr)
        index = table.Find(resource);
    SyncInt(index);
    if (!mReading)
        return;
    // With a Count() of 10, indices 0 to 9 name globals, 10 is a valid null, and -1 or 11 fails.
    if (index < 0 || index > none)
    {
        mFailed = true;
        resource = nullptr;
        return;
    }
    resource = index == none ? nullptr : table.ValueAt(index);
}

void SaveSyncContext::SyncIdList(IdList& list, BlockPool* ownerPool)
{
    if (!mReading)
    {
        int32_t count = list.mSize;
        SyncInt(count);
        for (IdListNode* node = list.mHead; node != nullptr; node = node->mNext)
        {
            int32_t id = static_cast<int32_t>(node->mId);
            SyncInt(id);
        }
        return;
    }
    // Nodes a caller left in the list go back to their pool rather than leak.
    if (list.mHead != nullptr)
        list.Clear();
    list = IdList{nullptr, nullptr, 0, ownerPool};
    int32_t count = 0;
    SyncInt(count);
    if (count < 0)
        mFailed = true;
    // Testing mFailed on each pass stops a huge count from a damaged file at the first short read.
    // A context that had failed earlier loads an empty list.
    for (int32_t i = 0; i < count && !mFailed; ++i)
    {
        int32_t id = 0;
        SyncInt(id);
        if (!mFailed && list.PushBack(static_cast<uint32_t>(id)) == nullptr)
            mFailed = true;
    }
}
