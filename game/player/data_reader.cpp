/*
 * Offers reads that throw and reads that return false over one shared position and failure flag,
 * plus the matching writes. Both kinds of read go through Attempt, so a failure in one style also
 * makes later reads of the other style fail. Fields must be read in the order and width in which
 * they were written, since no type marks are stored.
 */
#include "game/player/data_reader.h"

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
    // There is no Try form for this width, so it calls Attempt itself to have a failure
    // remembered.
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
    mBytes.Bytes(source, count);
}

void DataWriter::WriteInt32(int32_t value)
{
    mBytes.I32(value);
}

void DataWriter::WriteUInt16(uint16_t value)
{
    mBytes.U16(value);
}

void DataWriter::WriteByte(uint8_t value)
{
    mBytes.U8(value);
}

void DataWriter::WriteFloat(float value)
{
    mBytes.F32(value);
}
