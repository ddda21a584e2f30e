#pragma once

// Takes a saved game apart into its sections, blobs and board chunks and puts it back together with
// a correct header and checksum, so that a test can change one field of a file the program wrote.
// Header-only: the tests and the fuzz seed writer include it.

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/save/saved_game_format.h"

namespace TestSupport
{

using Bytes = std::vector<uint8_t>;

struct SavedSection
{
    uint32_t id = 0;
    // The section data: the format word, then the blobs.
    Bytes data;
};

struct SavedBlob
{
    uint32_t version = kSaveBlobVersion;
    Bytes bytes;
};

struct BoardChunk
{
    uint32_t id = 0;
    Bytes bytes;
};

inline uint32_t WordAt(const Bytes& bytes, size_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

inline void PutWord(Bytes& bytes, size_t offset, uint32_t value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

inline void AppendWord(Bytes& bytes, uint32_t value)
{
    bytes.resize(bytes.size() + 4);
    PutWord(bytes, bytes.size() - 4, value);
}

inline void AppendBytes(Bytes& bytes, const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// The sections of a well-formed file.
inline std::vector<SavedSection> SplitSavedGame(const Bytes& file)
{
    std::vector<SavedSection> sections;
    const size_t end = kSaveGameHeaderBytes + WordAt(file, 16);
    for (size_t at = kSaveGameHeaderBytes; at + 8 <= end;)
    {
        const uint32_t size = WordAt(file, at + 4);
        sections.push_back({WordAt(file, at), Bytes(file.begin() + long(at + 8), file.begin() + long(at + 8 + size))});
        at += 8 + size;
    }
    return sections;
}

// The payload bytes of the sections as they stand (their sizes from their data).
inline Bytes JoinPayload(const std::vector<SavedSection>& sections)
{
    Bytes payload;
    for (const SavedSection& section : sections)
    {
        AppendWord(payload, section.id);
        AppendWord(payload, uint32_t(section.data.size()));
        AppendBytes(payload, section.data);
    }
    return payload;
}

// A file around the payload, its length and checksum computed.
inline Bytes WrapPayload(const Bytes& payload)
{
    Bytes file(kSaveGameMagic, kSaveGameMagic + sizeof kSaveGameMagic);
    AppendWord(file, kSaveGameVersion);
    AppendWord(file, uint32_t(payload.size()));
    AppendWord(file, uint32_t(crc32(0L, payload.data(), uInt(payload.size()))));
    AppendBytes(file, payload);
    return file;
}

inline Bytes JoinSavedGame(const std::vector<SavedSection>& sections)
{
    return WrapPayload(JoinPayload(sections));
}

// The checksum of the payload written again after a test changed it.
inline void RewriteChecksum(Bytes& file)
{
    const size_t length = file.size() - kSaveGameHeaderBytes;
    PutWord(file, 20, uint32_t(crc32(0L, file.data() + kSaveGameHeaderBytes, uInt(length))));
}

inline Bytes SectionData(const std::vector<SavedBlob>& blobs, uint32_t format = kSaveSectionFormat)
{
    Bytes data;
    AppendWord(data, format);
    for (const SavedBlob& blob : blobs)
    {
        AppendWord(data, blob.version);
        AppendWord(data, uint32_t(blob.bytes.size()));
        AppendBytes(data, blob.bytes);
    }
    return data;
}

// The blob of a written section (format, version, length, bytes).
inline Bytes BlobOf(const SavedSection& section)
{
    return Bytes(section.data.begin() + 12, section.data.end());
}

inline std::vector<BoardChunk> SplitBoardBlob(const Bytes& blob)
{
    std::vector<BoardChunk> chunks;
    const size_t end = 4 + WordAt(blob, 0);
    for (size_t at = 4; at + 8 <= end;)
    {
        const uint32_t size = WordAt(blob, at + 4);
        chunks.push_back({WordAt(blob, at), Bytes(blob.begin() + long(at + 8), blob.begin() + long(at + 8 + size))});
        at += 8 + size;
    }
    return chunks;
}

inline Bytes JoinBoardBlob(const std::vector<BoardChunk>& chunks)
{
    Bytes area;
    for (const BoardChunk& chunk : chunks)
    {
        AppendWord(area, chunk.id);
        AppendWord(area, uint32_t(chunk.bytes.size()));
        AppendBytes(area, chunk.bytes);
    }
    Bytes blob;
    AppendWord(blob, uint32_t(area.size()));
    AppendBytes(blob, area);
    return blob;
}

} // namespace TestSupport
