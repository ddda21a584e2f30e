/*
 * Moves each field in the direction chosen at construction: with a reader the argument is
 * overwritten from the stream, otherwise its value is appended. Both directions use the same
 * widths, which lets one record routine serve loading and saving.
 */
#include "game/player/data_sync.h"

void DataSync::SyncInt32(int32_t& value)
{
    if (mReader != nullptr)
        value = mReader->ReadInt32();
    else
        mWriter->WriteInt32(value);
}

void DataSync::SyncInt32(uint32_t& value)
{
    // The signed copy carries the same 32 bits both ways; when saving, the value is simply
    // assigned back unchanged.
    int32_t stored = static_cast<int32_t>(value);
    SyncInt32(stored);
    value = static_cast<uint32_t>(stored);
}

void DataSync::SyncUInt16(uint16_t& value)
{
    if (mReader != nullptr)
        value = mReader->ReadUInt16();
    else
        mWriter->WriteUInt16(value);
}

void DataSync::SyncBool(bool& value)
{
    if (mReader != nullptr)
        value = mReader->ReadByte() != 0;
    else
        mWriter->WriteByte(value ? 1 : 0);
}

void DataSync::SyncBytes(void* data, size_t count)
{
    if (mReader != nullptr)
        mReader->ReadBytes(data, count);
    else
        mWriter->WriteBytes(data, count);
}

void DataSync::SyncString(std::string& text)
{
    if (mReader != nullptr)
    {
        const uint16_t length = mReader->ReadUInt16();
        // Reading into a separate string leaves the caller's text as it was if the bytes run short
        // and ReadBytes throws.
        std::string read(length, '\0');
        mReader->ReadBytes(read.data(), length);
        text = std::move(read);
        return;
    }
    // The length field holds at most 65535; a longer text is stored cut there rather than with a
    // length that disagrees with the bytes that follow.
    const uint16_t length = text.size() > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(text.size());
    mWriter->WriteUInt16(length);
    mWriter->WriteBytes(text.data(), length);
}
