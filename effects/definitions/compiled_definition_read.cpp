/*
 * Turns the bytes of a cache file back into a record and refuses whatever does not fit the schema.
 * The header is checked first, then the body is inflated and its schema checksum compared. A
 * reader then takes each record in two passes: its fixed-size image, then the strings, arrays,
 * tracks, images and fonts stored outside it. The second pass uses the array counts the first one
 * stored, so their order matters. The result is built in a scratch record and reaches the caller's
 * only after full success.
 */
#include <fmt/format.h>
#include <zlib.h>

#include "effects/definitions/compiled_definition.h"
#include "effects/definitions/definition_resources.h"
#include "framework/util/byte_reader.h"
#include "framework/util/log.h"

namespace
{
// Three floats and two 32-bit integers, 5 x 4 bytes. ReadTrack, the writer's node loop and
// CompiledSize have to agree on this.
constexpr uint64_t kTrackNodeBytes = 20;

// Reads one cache body. The first fault logs its line; later ones add nothing.
class CacheBodyReader
{
public:
    CacheBodyReader(std::span<const uint8_t> body, const std::string& compiledPath)
        : mIn(body), mCompiledPath(compiledPath)
    {
    }

    Tavo::ByteReader& In() { return mIn; }

    // The result is always false, so a reader can log and leave in one statement.
    bool Fail(std::string_view what)
    {
        if (!mLogged)
            LogFormatted("{}: {}", what, mCompiledPath);
        mLogged = true;
        return false;
    }

    // Defaults first, then the values of the record image; every pointer and every byte that is
    // not a field value keeps its default, whatever the image holds there.
    bool ReadRecordImage(const DefinitionSchema& schema, void* record)
    {
        // The record must already hold its defaults: the callers run SetDefaults before this, and
        // the enum case compares against the value it finds there.
        std::span<const uint8_t> image;
        if (!mIn.View(schema.mRecordSize, image))
            return Fail("Compiled file wrong size");
        for (const SchemaField* field = schema.mFields; field->mElementName[0] != '\0'; ++field)
        {
            const uint8_t* at = image.data() + field->mOffset;
            switch (field->mKind)
            {
            case SchemaFieldKind::Int:
            case SchemaFieldKind::Float: std::memcpy(static_cast<uint8_t*>(record) + field->mOffset, at, 4); break;
            case SchemaFieldKind::Vector2: std::memcpy(static_cast<uint8_t*>(record) + field->mOffset, at, 8); break;
            case SchemaFieldKind::Enum:
            {
                const auto value = LoadRecordField<int32_t>(at, 0);
                // The default may lie outside the table (a field of no type is 0).
                if (!IsEnumTableValue(field->mTable, value) && value != LoadRecordField<int32_t>(record, field->mOffset))
                    return Fail("Compiled file bad value");
                StoreRecordField(record, field->mOffset, value);
                break;
            }
            case SchemaFieldKind::Flags:
            {
                const auto value = LoadRecordField<int32_t>(at, 0);
                if (!AreTableFlagBits(field->mTable, value))
                    return Fail("Compiled file bad value");
                StoreRecordField(record, field->mOffset, value);
                break;
            }
            case SchemaFieldKind::Array:
            {
                const auto count = LoadRecordField<int32_t>(at, kFieldCountOffset);
                // Only the sign is checked here. Whether the body has room for that many elements
                // is checked in ReadArray, once the element size is known to match.
                if (count < 0)
                    return Fail("Compiled file wrong size");
                StoreRecordField(record, field->mOffset + kFieldCountOffset, count);
                break;
            }
            // Pointers come from the out-of-line data; a track's count comes with its nodes.
            default: break;
            }
        }
        return true;
    }

    bool ReadOutOfLine(const DefinitionSchema& schema, void* record)
    {
        // The body has no field tags, so the data is matched to fields by order alone. A kind
        // added or moved here needs the same change in the writer's OutOfLine, or the fields after
        // it are read from the wrong bytes.
        for (const SchemaField* field = schema.mFields; field->mElementName[0] != '\0'; ++field)
        {
            bool read = true;
            switch (field->mKind)
            {
            case SchemaFieldKind::String: read = ReadString(record, field->mOffset); break;
            case SchemaFieldKind::Array: read = ReadArray(*field, record); break;
            case SchemaFieldKind::Track: read = ReadTrack(record, field->mOffset); break;
            case SchemaFieldKind::Image: read = ReadImage(record, field->mOffset); break;
            case SchemaFieldKind::Font: read = ReadFont(record, field->mOffset); break;
            default: break;
            }
            if (!read)
                return false;
        }
        return true;
    }

private:
    bool ReadText(std::string& text)
    {
        uint32_t length = 0;
        // A text is a 32-bit length and then its bytes, without a terminator. Count32 checks the
        // length against the bytes left before String takes them.
        if (!mIn.Count32(length, 1) || !mIn.String(length, text))
            return Fail("Compiled file wrong size");
        return true;
    }

    bool ReadString(void* record, uint32_t offset)
    {
        std::string text;
        if (!ReadText(text))
            return false;
        // The local string dies with this call, so the record is given the copy and not a pointer
        // into it.
        StoreRecordField(record, offset, CopyDefinitionString(text.data(), text.size()));
        return true;
    }

    bool ReadArray(const SchemaField& field, void* record)
    {
        const DefinitionSchema& element = *field.mSchema;
        uint32_t elementSize = 0;
        // The element size is present even for an empty array, so it has to be consumed before the
        // count is looked at.
        if (!mIn.U32(elementSize))
            return Fail("Compiled file wrong size");
        if (elementSize != element.mRecordSize)
        {
            // A line of its own, as the cache of an older build is expected here.
            LogFormatted("cache has old def: array size");
            // Set by hand because this path does not go through Fail; it keeps a later Fail from
            // adding a second line.
            mLogged = true;
            return false;
        }
        const auto count = LoadRecordField<int32_t>(record, field.mOffset + kFieldCountOffset);
        if (count == 0)
            return true;
        // Checked before the allocation: 1000 elements of 40 bytes need 40000 bytes left in the
        // body, so a damaged count cannot ask for memory the file could never fill.
        if (!mIn.Fits(static_cast<uint64_t>(count), element.mRecordSize))
            return Fail("Compiled file wrong size");
        // Every element gets its defaults before anything is read, so that a fault halfway leaves
        // a record FreeDefinition can walk.
        auto* items = static_cast<uint8_t*>(AllocateDefinitionElements(static_cast<uint64_t>(count) * element.mRecordSize));
        for (int32_t i = 0; i < count; ++i)
            element.SetDefaults(items + static_cast<uint64_t>(i) * element.mRecordSize);
        // Stored before the elements are read, so that after a fault FreeDefinition can reach them
        // through the record.
        StoreRecordField(record, field.mOffset, items);
        for (int32_t i = 0; i < count; ++i)
            if (!ReadRecordImage(element, items + static_cast<uint64_t>(i) * element.mRecordSize))
                return false;
        // A second loop, because the writer puts all images ahead of the out-of-line data: for two
        // elements the order is image 0, image 1, data 0, data 1.
        for (int32_t i = 0; i < count; ++i)
            if (!ReadOutOfLine(element, items + static_cast<uint64_t>(i) * element.mRecordSize))
                return false;
        return true;
    }

    bool ReadTrack(void* record, uint32_t offset)
    {
        uint32_t count = 0;
        if (!mIn.Count32(count, kTrackNodeBytes))
            return Fail("Compiled file wrong size");
        // A count of 0 stores a null node pointer with it; the writer treats such a track as empty
        // too.
        FloatTrack track{nullptr, 0};
        if (count > 0)
        {
            track.mNodes = new FloatTrackNode[count];
            track.mNodeCount = static_cast<int32_t>(count);
            for (FloatTrackNode& node : std::span(track.mNodes, count))
            {
                // Fits was checked by Count32, so these reads cannot come short.
                mIn.F32(node.mTime);
                mIn.F32(node.mLowValue);
                mIn.F32(node.mHighValue);
                mIn.I32(node.mCurveType);
                mIn.I32(node.mDistribution);
            }
        }
        StoreRecordField(record, offset, track);
        return true;
    }

    bool ReadImage(void* record, uint32_t offset)
    {
        std::string id;
        if (!ReadText(id))
            return false;
        Tavo::Image* image = nullptr;
        // An empty id resolves to a null image and counts as success, so a field without an image
        // survives the round trip. Only a name that cannot be found is a fault.
        if (!ResolveDefinitionImage(image, id))
            return Fail(fmt::format("Compiled file names a missing image '{}'", id));
        StoreRecordField(record, offset, image);
        return true;
    }

    bool ReadFont(void* record, uint32_t offset)
    {
        std::string id;
        if (!ReadText(id))
            return false;
        Tavo::_Font* font = nullptr;
        // An empty id means no font and is not looked up; the null pointer is stored as it is.
        if (!id.empty())
        {
            font = GetDefinitionResources().FindFont(id);
            if (font == nullptr)
                return Fail(fmt::format("Compiled file names a missing font '{}'", id));
        }
        StoreRecordField(record, offset, font);
        return true;
    }

    Tavo::ByteReader mIn;
    // A reference, so the caller's path string has to outlive the reader.
    const std::string& mCompiledPath;
    bool mLogged = false;
};

void LogCacheFault(std::string_view what, const std::string& compiledPath)
{
    LogFormatted("{}: {}", what, compiledPath);
}
} // namespace

bool ReadCompiledDefinitionBytes(std::span<const uint8_t> bytes, const std::string& compiledPath,
                                 const DefinitionSchema& schema, void* record)
{
    Tavo::ByteReader header(bytes);
    uint32_t magic = 0;
    uint32_t bodySize = 0;
    // The header is two 32-bit words, so 8 bytes is the least that can be read.
    if (bytes.size() <= 7 || !header.U32(magic) || !header.U32(bodySize))
    {
        LogCacheFault("Compile def too small", compiledPath);
        return false;
    }
    if (magic != kCompiledDefinitionMagic)
    {
        LogCacheFault("Compiled fire cookie wrong", compiledPath);
        return false;
    }
    // The smallest body is the 4-byte checksum and the root record's image. This also guarantees
    // that the checksum read further down has its bytes.
    if (bodySize < schema.mRecordSize + 4)
    {
        LogCacheFault("Compiled file size too small", compiledPath);
        return false;
    }
    if (bodySize > kMaxCompiledDefinitionBytes)
    {
        LogCacheFault("Compiled file wrong size", compiledPath);
        return false;
    }

    std::vector<uint8_t> body(bodySize);
    // Holds the buffer's capacity going in and the bytes written coming out. A stream longer than
    // the header says ends in Z_BUF_ERROR, a shorter one in Z_OK with a smaller number; both count
    // as a wrong size.
    uLongf inflated = bodySize;
    const int result = uncompress(body.data(), &inflated, header.Here(), static_cast<uLong>(header.Left()));
    if (result == Z_BUF_ERROR || (result == Z_OK && inflated != bodySize))
    {
        LogCacheFault("Compiled file wrong size", compiledPath);
        return false;
    }
    if (result != Z_OK)
    {
        LogCacheFault("Failed to read compiled file", compiledPath);
        return false;
    }

    CacheBodyReader in(body, compiledPath);
    uint32_t checksum = 0;
    in.In().U32(checksum);
    if (checksum != SchemaChecksum(schema))
    {
        LogCacheFault("Compiled file schema wrong", compiledPath);
        return false;
    }

    std::vector<uint8_t> scratch(schema.mRecordSize);
    schema.SetDefaults(scratch.data());
    bool read = in.ReadRecordImage(schema, scratch.data()) && in.ReadOutOfLine(schema, scratch.data());
    // Bytes left over mean that the body and the schema disagree, even though each field could be
    // read.
    if (read && !in.In().AtEnd())
        read = in.Fail("Compiled file wrong size");
    if (!read)
    {
        // The scratch record owns whatever was read before the fault, and the vector alone would
        // release only the record's own bytes.
        FreeDefinition(schema, scratch.data());
        return false;
    }
    // Hands over ownership with the bytes: the pointers now belong to the caller's record, so the
    // scratch copy must not go through FreeDefinition. Pointers the record held before are
    // overwritten without being freed.
    std::memcpy(record, scratch.data(), schema.mRecordSize);
    return true;
}
