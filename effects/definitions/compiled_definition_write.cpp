/*
 * Turns a record into the bytes of a cache file and writes them to the per-user cache. The body
 * size is computed first, so that an oversized definition is refused before anything is laid out.
 * Then the checksum, the root image and the out-of-line data are written, compressed and put
 * behind an 8-byte header. The size calculation and the writer walk the schema separately and must
 * agree byte for byte, because the reader rejects a body whose length differs from the one in the
 * header.
 */
#include <limits>

#include <zlib.h>

#include "effects/definitions/compiled_definition.h"
#include "effects/definitions/definition_resources.h"
#include "framework/util/atomic_write.h"
#include "framework/util/byte_writer.h"
#include "framework/util/log.h"
#include "framework/util/paths.h"

namespace
{
// Gives an empty id for a null image and also for one that has no registered id; the reader turns
// either into a null image.
std::string ImageId(const Tavo::Image* image)
{
    std::string id;
    if (image == nullptr || !GetDefinitionResources().FindImageId(image, id))
        return std::string();
    return id;
}

std::string FontId(const Tavo::_Font* font)
{
    std::string id;
    if (font == nullptr || !GetDefinitionResources().FindFontId(font, id))
        return std::string();
    return id;
}

uint64_t TextLength(const char* text)
{
    // Null counts as length 0, so a null string and an empty one look the same in the cache.
    return text == nullptr ? 0 : std::strlen(text);
}

// Lays out the body in the order CacheBodyReader takes it apart. The two count helpers are public
// because CompiledSize needs the very same counts.
class CacheBodyWriter
{
public:
    explicit CacheBodyWriter(size_t reserve) : mOut(reserve) {}

    void Word(uint32_t value) { mOut.U32(value); }

    void Text(const char* text, uint64_t length)
    {
        Word(static_cast<uint32_t>(length));
        mOut.Bytes(text, static_cast<size_t>(length));
    }

    std::vector<uint8_t> Take() { return mOut.Take(); }

    // The field values only: pointers and padding are written as zeroes, so a cache carries no
    // address of the process that wrote it.
    void RecordImage(const DefinitionSchema& schema, const void* record)
    {
        // Points into the output buffer, so nothing may be appended to it until the loop is done,
        // as growing could move the bytes.
        uint8_t* image = mOut.Zeros(schema.mRecordSize).data();
        for (const SchemaField* field = schema.mFields; field->mElementName[0] != '\0'; ++field)
        {
            const uint8_t* from = static_cast<const uint8_t*>(record) + field->mOffset;
            switch (field->mKind)
            {
            case SchemaFieldKind::Int:
            case SchemaFieldKind::Float:
            case SchemaFieldKind::Enum:
            case SchemaFieldKind::Flags: std::memcpy(image + field->mOffset, from, 4); break;
            case SchemaFieldKind::Vector2: std::memcpy(image + field->mOffset, from, 8); break;
            case SchemaFieldKind::Array:
                StoreRecordField(image, field->mOffset + kFieldCountOffset, ArrayCount(record, *field));
                break;
            case SchemaFieldKind::Track:
                // Kept in the image although the reader ignores it there and takes the count
                // stored ahead of the nodes.
                StoreRecordField(image, field->mOffset + kFieldCountOffset,
                                 TrackCount(LoadRecordField<FloatTrack>(record, field->mOffset)));
                break;
            default: break;
            }
        }
    }

    void OutOfLine(const DefinitionSchema& schema, const void* record)
    {
        for (const SchemaField* field = schema.mFields; field->mElementName[0] != '\0'; ++field)
        {
            switch (field->mKind)
            {
            case SchemaFieldKind::String:
            {
                const char* text = LoadRecordField<const char*>(record, field->mOffset);
                Text(text, TextLength(text));
                break;
            }
            case SchemaFieldKind::Array:
            {
                const DefinitionSchema& element = *field->mSchema;
                const auto* items = LoadRecordField<const uint8_t*>(record, field->mOffset);
                const int32_t count = ArrayCount(record, *field);
                // Written even when the array is empty, as the reader expects it for each array.
                // It lets the reader notice an element whose size has changed.
                Word(static_cast<uint32_t>(element.mRecordSize));
                // All element images come first, so the reader can fill the whole array before it
                // follows what the elements own.
                for (int32_t i = 0; i < count; ++i)
                    RecordImage(element, items + static_cast<uint64_t>(i) * element.mRecordSize);
                for (int32_t i = 0; i < count; ++i)
                    OutOfLine(element, items + static_cast<uint64_t>(i) * element.mRecordSize);
                break;
            }
            case SchemaFieldKind::Track:
            {
                const auto track = LoadRecordField<FloatTrack>(record, field->mOffset);
                const int32_t count = TrackCount(track);
                Word(static_cast<uint32_t>(count));
                // TrackCount gives 0 for null nodes, so the span is then empty and nothing is
                // dereferenced.
                for (const FloatTrackNode& node : std::span(track.mNodes, static_cast<size_t>(count)))
                {
                    Float(node.mTime);
                    Float(node.mLowValue);
                    Float(node.mHighValue);
                    Word(static_cast<uint32_t>(node.mCurveType));
                    Word(static_cast<uint32_t>(node.mDistribution));
                }
                break;
            }
            case SchemaFieldKind::Image:
            {
                const std::string id = ImageId(LoadRecordField<const Tavo::Image*>(record, field->mOffset));
                Text(id.data(), id.size());
                break;
            }
            case SchemaFieldKind::Font:
            {
                const std::string id = FontId(LoadRecordField<const Tavo::_Font*>(record, field->mOffset));
                Text(id.data(), id.size());
                break;
            }
            default: break;
            }
        }
    }

    static int32_t ArrayCount(const void* record, const SchemaField& field)
    {
        // A null pointer or a negative count gives 0: a null array with a count of 5 is written as
        // empty. The image, the out-of-line data and the size all use this result, so they cannot
        // disagree.
        const auto count = LoadRecordField<int32_t>(record, field.mOffset + kFieldCountOffset);
        return LoadRecordField<const void*>(record, field.mOffset) == nullptr || count < 0 ? 0 : count;
    }

    static int32_t TrackCount(const FloatTrack& track)
    {
        return track.mNodes == nullptr || track.mNodeCount < 0 ? 0 : track.mNodeCount;
    }

private:
    void Float(float value) { mOut.F32(value); }

    Tavo::ByteWriter mOut;
};
} // namespace

// Counts only the out-of-line data; the record's own image is added by the caller. An array of two
// 40-byte elements, each owning one 3-letter string, gives 4 + 80 + 2 x (4 + 3) = 98.
uint64_t DefinitionSchema::CompiledSize(const void* record) const
{
    uint64_t size = 0;
    for (const SchemaField* field = mFields; field->mElementName[0] != '\0'; ++field)
    {
        switch (field->mKind)
        {
        case SchemaFieldKind::String:
            size += 4 + TextLength(LoadRecordField<const char*>(record, field->mOffset));
            break;
        case SchemaFieldKind::Array:
        {
            const DefinitionSchema& element = *field->mSchema;
            const auto* items = LoadRecordField<const uint8_t*>(record, field->mOffset);
            const int32_t count = CacheBodyWriter::ArrayCount(record, *field);
            size += 4 + static_cast<uint64_t>(count) * element.mRecordSize;
            for (int32_t i = 0; i < count; ++i)
                size += element.CompiledSize(items + static_cast<uint64_t>(i) * element.mRecordSize);
            break;
        }
        case SchemaFieldKind::Track:
        {
            const auto track = LoadRecordField<FloatTrack>(record, field->mOffset);
            // The 4 bytes are the node count, and 20 is the size of one node as OutOfLine writes
            // it.
            size += 4 + 20 * static_cast<uint64_t>(CacheBodyWriter::TrackCount(track));
            break;
        }
        case SchemaFieldKind::Image:
            // Looks the id up just as OutOfLine does later, so the ids must not change between the
            // two calls.
            size += 4 + ImageId(LoadRecordField<const Tavo::Image*>(record, field->mOffset)).size();
            break;
        case SchemaFieldKind::Font:
            size += 4 + FontId(LoadRecordField<const Tavo::_Font*>(record, field->mOffset)).size();
            break;
        default: break;
        }
    }
    return size;
}

std::vector<uint8_t> CompileDefinitionBytes(const DefinitionSchema& schema, const void* record)
{
    // The checksum, the root image and everything out of line. This number also goes into the
    // header, where the reader uses it to size its buffer.
    const uint64_t bodySize = 4 + schema.mRecordSize + schema.CompiledSize(record);
    if (bodySize > kMaxCompiledDefinitionBytes)
    {
        LogFormatted("Definition too large to compile: {} bytes", bodySize);
        return {};
    }
    CacheBodyWriter writer(static_cast<size_t>(bodySize));
    writer.Word(SchemaChecksum(schema));
    writer.RecordImage(schema, record);
    writer.OutOfLine(schema, record);
    const std::vector<uint8_t> body = writer.Take();

    // The worst case for this input, so compress has enough room even when the data does not
    // shrink. The call then replaces it with the size really used.
    uLongf compressedSize = compressBound(static_cast<uLong>(body.size()));
    std::vector<uint8_t> file(8 + compressedSize);
    // The first 8 bytes are left free for the header, which is filled in after the compression.
    if (compress(file.data() + 8, &compressedSize, body.data(), static_cast<uLong>(body.size())) != Z_OK)
    {
        LogFormatted("Can't compress a definition of {} bytes", body.size());
        return {};
    }
    // Cuts off the unused part of the worst-case buffer, which would otherwise end up in the file.
    file.resize(8 + compressedSize);
    Tavo::ByteWriter header(8);
    header.U32(kCompiledDefinitionMagic);
    header.U32(static_cast<uint32_t>(bodySize));
    std::memcpy(file.data(), header.Data().data(), 8);
    return file;
}

bool WriteCompiledDefinition(const std::string& compiledPath, const DefinitionSchema& schema, const void* record)
{
    const std::vector<uint8_t> bytes = CompileDefinitionBytes(schema, record);
    // The reason was already logged by CompileDefinitionBytes, so no second line is added here.
    if (bytes.empty())
        return false;
    const std::string path = CachePath(compiledPath);
    // The compiled path can contain folders of its own, which may not exist yet under the cache
    // folder.
    CreateDirectories(GetParentPath(path));
    std::string failure;
    if (!WriteFileAtomically(path, bytes.data(), bytes.size(), &failure))
    {
        LogFormatted("Can't write compiled file {}: {}", compiledPath, failure);
        return false;
    }
    return true;
}
