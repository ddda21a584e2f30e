#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <vector>

#include "framework/util/byte_reader.h"
#include "framework/util/byte_writer.h"

// Thrown by DataReader when fewer bytes remain than a read asks for. The player-file loaders catch
// it and decide what survives of the record.
class DataReaderException : public std::exception
{
public:
    const char* what() const noexcept override { return "DataReaderException"; }
};

// Little-endian reads out of a block already in memory (a whole file, or a slice of a saved game).
// A read that does not fit fails, and so does every later read of the same reader, a read of zero
// bytes included: a routine that runs on past the end of a block reads nothing but failures.
class DataReader
{
public:
    DataReader(const uint8_t* data, size_t size) : mBytes(data, size) {}
    explicit DataReader(std::span<const uint8_t> bytes) : mBytes(bytes) {}
    virtual ~DataReader() = default;

    // Throwing reads, for the player files.
    void ReadBytes(void* destination, size_t count);
    int32_t ReadInt32();
    uint16_t ReadUInt16();
    uint8_t ReadByte();

    // The same reads reporting a short read as false, for the saved-game primitives. The value is
    // untouched on failure.
    bool TryReadBytes(void* destination, size_t count);
    bool TryReadInt32(int32_t& value);
    bool TryReadByte(uint8_t& value);
    bool TryReadFloat(float& value);

    size_t Size() const { return mBytes.Size(); }
    size_t Position() const { return mBytes.Position(); }
    bool Failed() const { return mFailed; }

private:
    // Runs one ByteReader read unless an earlier one failed, and remembers a failure.
    template <typename Read>
    bool Attempt(Read read)
    {
        if (mFailed || !read())
            mFailed = true;
        return !mFailed;
    }

    Tavo::ByteReader mBytes;
    bool mFailed = false;
};

// Little-endian writes appended to a growing byte vector; writing never fails for lack of room.
class DataWriter
{
public:
    // The first capacity: 32 bytes for the player files, 256 for a board chunk or a tagged record,
    // 16384 for a saved-game section.
    explicit DataWriter(size_t reserve = 32) : mBytes(reserve) {}
    virtual ~DataWriter() = default;

    void WriteBytes(const void* source, size_t count);
    void WriteInt32(int32_t value);
    void WriteUInt16(uint16_t value);
    void WriteByte(uint8_t value);
    void WriteFloat(float value);

    const std::vector<uint8_t>& Bytes() const { return mBytes.Data(); }
    // Hands the bytes over and leaves the writer empty.
    std::vector<uint8_t> Take() { return mBytes.Take(); }

private:
    Tavo::ByteWriter mBytes;
};
