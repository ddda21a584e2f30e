#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/core/id_list.h"
#include "framework/util/matrix.h"
#include "game/player/data_reader.h"

class BlockPool;

// The resource globals in their saved order: a saved game stores a resource pointer as the index
// of the global that holds it, so this order is part of the saved-game format.
class ResourceRefTable
{
public:
    virtual ~ResourceRefTable() = default;
    // The number of resource ids; an index equal to it stands for no resource.
    virtual int32_t Count() const = 0;
    // What the global of that index holds now (null while its resource is not loaded).
    virtual const void* ValueAt(int32_t index) const = 0;
    // The index of the global that holds the pointer now, or Count() when none does.
    virtual int32_t Find(const void* resource) const = 0;
};

// The direction and the outcome of one saved-game sync routine. The primitives never throw: a short
// read sets failed, gives the field zero and lets the routine go on, and as every later read of the
// same reader fails too, every field after the end of a truncated block comes out zero. What a set
// failed flag does to the load is decided by the code that runs the routine.
struct SaveSyncContext
{
    bool mReading = false;
    bool mFailed = false;
    DataReader* mReader = nullptr;
    DataWriter* mWriter = nullptr;

    static SaveSyncContext ForReading(DataReader& reader) { return {true, false, &reader, nullptr}; }
    static SaveSyncContext ForWriting(DataWriter& writer) { return {false, false, nullptr, &writer}; }

    void SyncBytes(void* data, size_t count);
    void SyncBool(bool& value);
    void SyncInt(int32_t& value);
    // Enumerations and other 32-bit fields travel as a signed 32-bit value.
    template <typename T>
    void SyncIntAs(T& field)
    {
        int32_t value = static_cast<int32_t>(field);
        SyncInt(value);
        if (mReading)
            field = static_cast<T>(value);
    }
    // Two SyncInt calls, low word first.
    void SyncInt64(int64_t& value);
    void SyncFloat(float& value);
    // The nine floats in the order the matrix stores them.
    void SyncMatrix(Tavo::Matrix3& matrix);
    // A resource pointer as its index in the table; an index outside the table loads as no
    // resource and fails the routine.
    void SyncResourceRef(const void*& resource, const ResourceRefTable& table);
    // The count, then the ids head to tail. Loading starts the list afresh with its nodes from
    // ownerPool (the shared list-node pool when null); a negative count, a short read or a node
    // the pool refuses fails the routine and ends the list there.
    void SyncIdList(IdList& list, BlockPool* ownerPool);
};
