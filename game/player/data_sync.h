#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/player/data_reader.h"

// One call per field either reads the field (loading, over a DataReader) or appends it (saving, over
// a DataWriter), so a record's file format is the order of its sync calls. A short read throws
// DataReaderException out of the call to whoever runs the record's routine.
class DataSync
{
public:
    explicit DataSync(DataReader& reader) : mReader(&reader) {}
    explicit DataSync(DataWriter& writer) : mWriter(&writer) {}
    virtual ~DataSync() = default;
    DataSync(const DataSync&) = delete;
    DataSync& operator=(const DataSync&) = delete;

    bool IsLoading() const { return mReader != nullptr; }
    DataReader* GetReader() const { return mReader; }
    DataWriter* GetWriter() const { return mWriter; }

    // The format version of the record being synced: each record routine syncs its version first
    // and, when loading, keeps what it read here.
    int32_t GetVersion() const { return mVersion; }
    void SetVersion(int32_t version) { mVersion = version; }

    void SyncInt32(int32_t& value);
    // Ids and use-order stamps are unsigned in memory and stored in the same four bytes.
    void SyncInt32(uint32_t& value);
    void SyncUInt16(uint16_t& value);
    void SyncBool(bool& value);
    void SyncBytes(void* data, size_t count);
    // A 16-bit length, then the bytes, no terminator.
    void SyncString(std::string& text);

private:
    DataReader* mReader = nullptr;
    DataWriter* mWriter = nullptr;
    int32_t mVersion = 0;
};
