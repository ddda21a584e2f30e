/*
 * Turns integers, floats and raw bytes into a flat byte stream and back. Nothing in the stream
 * marks a value's type or place, so reads must follow the order and widths of the writes. A Read
 * method throws DataReaderException where its Try counterpart returns false.
 */
#include "game/save/data_reader.h"

#include <bit>

void DataReader::ReadBytes(void* destination, size_t count)
{
    if (!TryReadBytes(destination, count))
        throw DataReaderException();
}

int32_t DataReader::ReadInt32()
{
    int32_t value = 0;
    if (!TryReadInt32(value))
        throw DataReaderException();
    return value;
}

uint16_t DataReader::ReadUInt16()
{
    uint16_t value = 0;
    if (!Attempt([&] { return mBytes.U16(value); }))
        throw DataReaderException();
    return value;
}

uint8_t DataReader::ReadByte()
{
    uint8_t value = 0;
    if (!TryReadByte(value))
        throw DataReaderException();
    return value;
}

bool DataReader::TryReadBytes(void* destination, size_t count)
{
    return Attempt([&] { return mBytes.Bytes(count, destination); });
}

bool DataReader::TryReadInt32(int32_t& value)
{
    return Attempt([&] { return mBytes.I32(value); });
}

bool DataReader::TryReadByte(uint8_t& value)
{
    return Attempt([&] { return mBytes.U8(value); });
}

bool DataReader::TryReadFloat(float& value)
{
    return Attempt([&] { return mBytes.F32(value); });
}

void DataWriter::WriteBytes(const void* source, size_t count)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    // With a count of 0 the source is never used, so it may be null.
    if (count > 0)
        mBytes.insert(mBytes.end(), bytes, bytes + count);
}

void DataWriter::WriteInt32(int32_t value)
{
    // Shifting the unsigned form puts the low byte first on any machine: -2 becomes FE FF FF FF.
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        mBytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void DataWriter::WriteUInt16(uint16_t value)
{
    mBytes.push_back(static_cast<uint8_t>(value));
    mBytes.push_back(static_cast<uint8_t>(value >> 8));
}

void DataWriter::WriteByte(uint8_t value)
{
    mBytes.push_back(value);
}

void DataWriter::WriteFloat(float value)
{
    // The bit pattern is stored, not a rounded number: 1.0f is 0x3F800000, written 00 00 80 3F.
    WriteInt32(static_cast<int32_t>(std::bit_cast<uint32_t>(value)));
}
