/*
 * Walks a record through its field list, which ends at the entry with an empty name. InitRecord
 * and SetDefaults give fresh storage its starting state, the readers fill it with storage from the
 * helpers here, and FreeDefinition undoes that in one walk followed by a release of the gathered
 * texts. SchemaChecksum walks the schemas instead of records and keeps each result in a map under
 * a lock.
 */
#include "effects/definitions/definition_schema.h"

#include <map>
#include <mutex>
#include <new>
#include <unordered_set>

#include <zlib.h>

#include "effects/core/block_pool.h"
#include "effects/core/curves.h"
#include "framework/util/strings.h"

const char gEmptyDefinitionString[] = "";

void DefinitionSchema::InitRecord(void* record) const
{
    // Null pointers and zero counts are what the array reader and FreeDefinition expect of a fresh
    // record; old contents are overwritten without being released.
    std::memset(record, 0, mRecordSize);
    for (const SchemaField* field = mFields; field->mElementName[0] != '\0'; ++field)
        if (field->mKind == SchemaFieldKind::String)
            StoreRecordField<const char*>(record, field->mOffset, gEmptyDefinitionString);
}

void DefinitionSchema::SetDefaults(void* record) const
{
    if (mConstructor != nullptr)
        mConstructor(record);
    else
        InitRecord(record);
}

void* AllocateDefinitionElements(uint64_t bytes)
{
    // The bytes are uninitialised, so an element needs its defaults or a full copy before use;
    // running out of memory throws instead of returning null.
    return ::operator new(static_cast<size_t>(bytes));
}

void FreeDefinitionElements(void* elements)
{
    ::operator delete(elements);
}

const char* CopyDefinitionString(const char* text, size_t length)
{
    if (length == 0)
        return gEmptyDefinitionString;
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

namespace
{
// Texts are only gathered here and their fields cleared; deleting one at once would free it again
// when a second field holds the same pointer.
void FreeRecordData(const DefinitionSchema& schema, void* record, std::unordered_set<const char*>& strings)
{
    for (const SchemaField* field = schema.mFields; field->mElementName[0] != '\0'; ++field)
    {
        switch (field->mKind)
        {
        case SchemaFieldKind::String:
        {
            const char* text = LoadRecordField<const char*>(record, field->mOffset);
            if (text != nullptr && text != gEmptyDefinitionString)
                strings.insert(text);
            StoreRecordField<const char*>(record, field->mOffset, nullptr);
            break;
        }
        case SchemaFieldKind::Array:
        {
            auto* elements = LoadRecordField<uint8_t*>(record, field->mOffset);
            const auto count = LoadRecordField<int32_t>(record, field->mOffset + kFieldCountOffset);
            const DefinitionSchema& element = *field->mSchema;
            if (elements != nullptr)
                for (int32_t i = 0; i < count; ++i)
                    FreeRecordData(element, elements + static_cast<uint64_t>(i) * element.mRecordSize, strings);
            // The elements gave up their own data before the block that holds them goes. The count
            // survives the release, so the null pointer stored next is what keeps a second pass
            // from walking freed elements.
            FreeDefinitionElements(elements);
            StoreRecordField<void*>(record, field->mOffset, nullptr);
            break;
        }
        case SchemaFieldKind::Track:
        {
            auto* nodes = LoadRecordField<FloatTrackNode*>(record, field->mOffset);
            delete[] nodes;
            StoreRecordField<FloatTrackNode*>(record, field->mOffset, nullptr);
            break;
        }
        // Images and fonts are borrowed pointers and stay as they are; the other kinds hold plain
        // values.
        default: break;
        }
    }
}
} // namespace

void FreeDefinition(const DefinitionSchema& schema, void* record)
{
    std::unordered_set<const char*> strings;
    FreeRecordData(schema, record, strings);
    for (const char* text : strings)
        delete[] text;
}

bool LookupEnumValue(const EnumTableEntry* table, std::string_view name, int32_t& value)
{
    // The null name ends the table, not the value -1; on a miss the caller's value stays
    // untouched.
    for (const EnumTableEntry* entry = table; entry->mName != nullptr; ++entry)
    {
        if (Tavo::EqualsIgnoringCase(entry->mName, name))
        {
            value = entry->mValue;
            return true;
        }
    }
    return false;
}

bool IsEnumTableValue(const EnumTableEntry* table, int32_t value)
{
    for (const EnumTableEntry* entry = table; entry->mName != nullptr; ++entry)
        if (entry->mValue == value)
            return true;
    return false;
}

// Table values are bit numbers here and must lie in 0 to 31. TrailFlagsTable has bit 0 alone, so
// its mask is 1: flags 0 and 1 pass, 2 fails.
bool AreTableFlagBits(const EnumTableEntry* table, int32_t flags)
{
    uint32_t allowed = 0;
    for (const EnumTableEntry* entry = table; entry->mName != nullptr; ++entry)
        allowed |= 1u << entry->mValue;
    return (static_cast<uint32_t>(flags) & ~allowed) == 0;
}

void SetFloatTrackDefault(FloatTrack& track, float value)
{
    if (track.mNodes != nullptr || value == 0.0f)
        return;
    // An array of one, because FreeRecordData releases track nodes with delete[].
    track.mNodes = new FloatTrackNode[1]{{0.0f, value, value, 0, CURVE_LINEAR}};
    track.mNodeCount = 1;
}

namespace
{
// The schemas already visited in one checksum computation, a list of nodes from the shared pool.
struct VisitedSchema
{
    const DefinitionSchema* mSchema;
    VisitedSchema* mNext;
};

// One checksum computation: a running crc and the list of schemas met so far. The destructor hands
// the list nodes back to the pool, so a copy would return them twice.
class ChecksumWalk
{
public:
    ChecksumWalk() : mPool(BlockPoolForSize(sizeof(VisitedSchema))) {}
    ~ChecksumWalk()
    {
        while (mVisited != nullptr)
        {
            VisitedSchema* next = mVisited->mNext;
            mPool->Free(mVisited);
            mVisited = next;
        }
    }
    ChecksumWalk(const ChecksumWalk&) = delete;
    ChecksumWalk& operator=(const ChecksumWalk&) = delete;

    uint32_t Sum() const { return static_cast<uint32_t>(mCrc); }

    // Marking comes before the fields, so a schema that contained itself would still end.
    // ParticleFieldSchema, used by two emitter fields, adds its content at the first; the second
    // adds only its kind and offset.
    void AddSchema(const DefinitionSchema& schema)
    {
        if (!MarkVisited(schema))
            return;
        AddWord(static_cast<uint32_t>(schema.mRecordSize));
        for (const SchemaField* field = schema.mFields; field->mElementName[0] != '\0'; ++field)
        {
            AddWord(static_cast<uint32_t>(field->mKind));
            AddWord(field->mOffset);
            if (field->mKind == SchemaFieldKind::Enum || field->mKind == SchemaFieldKind::Flags)
            {
                for (const EnumTableEntry* entry = field->mTable; entry->mName != nullptr; ++entry)
                {
                    AddBytes(entry->mName, std::strlen(entry->mName));
                    AddWord(static_cast<uint32_t>(entry->mValue));
                }
            }
            else if (field->mKind == SchemaFieldKind::Array)
            {
                AddSchema(*field->mSchema);
            }
        }
    }

private:
    bool MarkVisited(const DefinitionSchema& schema)
    {
        for (VisitedSchema* node = mVisited; node != nullptr; node = node->mNext)
            if (node->mSchema == &schema)
                return false;
        void* item = mPool->Alloc(sizeof(VisitedSchema));
        if (item == nullptr)
            throw std::bad_alloc();
        mVisited = new (item) VisitedSchema{&schema, mVisited};
        return true;
    }

    // Bytes go in lowest first whatever the machine's byte order: 0x0102 is fed as 02 01 00 00.
    void AddWord(uint32_t value)
    {
        const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        AddBytes(bytes, sizeof(bytes));
    }

    void AddBytes(const void* bytes, size_t length)
    {
        mCrc = crc32(mCrc, static_cast<const Bytef*>(bytes), static_cast<uInt>(length));
    }

    BlockPool* mPool;
    VisitedSchema* mVisited = nullptr;
    // crc32 of nothing is 0; the chain starts one above it.
    uLong mCrc = 1;
};
} // namespace

uint32_t SchemaChecksum(const DefinitionSchema& schema)
{
    // The lock is held through the computation, so two threads asking for one schema do the work
    // once.
    static std::mutex lock;
    static std::map<const DefinitionSchema*, uint32_t> computed;
    std::lock_guard<std::mutex> guard(lock);
    auto found = computed.find(&schema);
    if (found != computed.end())
        return found->second;
    ChecksumWalk walk;
    walk.AddSchema(schema);
    computed.emplace(&schema, walk.Sum());
    return walk.Sum();
}
