// Reads arbitrary bytes as a compiled definition cache of one of the three root schemas (chosen
// by the first byte). With the second byte even the rest is the whole file; with it odd the rest
// is the body, compressed here, so that the fuzzer reaches past the inflate.
#include <vector>

#include <zlib.h>

#include "effects/definitions/compiled_definition.h"
#include "tests/fuzz/fuzz_definition_resources.h"

namespace
{

std::vector<uint8_t> CacheOfBody(const uint8_t* body, size_t size)
{
    uLongf length = compressBound(static_cast<uLong>(size));
    std::vector<uint8_t> file(8 + length);
    if (compress(file.data() + 8, &length, body, static_cast<uLong>(size)) != Z_OK)
        return {};
    file.resize(8 + length);
    const uint32_t header[2] = {kCompiledDefinitionMagic, static_cast<uint32_t>(size)};
    std::memcpy(file.data(), header, sizeof(header));
    return file;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitDefinitionFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const DefinitionSchema& schema = FuzzDefinitionRoot(data[0]);
    const std::vector<uint8_t> bytes =
        data[1] % 2 == 0 ? std::vector<uint8_t>(data + 2, data + size) : CacheOfBody(data + 2, size - 2);
    std::vector<uint8_t> record(schema.mRecordSize);
    if (ReadCompiledDefinitionBytes(bytes, "fuzz", schema, record.data()))
    {
        // What reads must write back to the same bytes' meaning: compile it and read that too.
        const std::vector<uint8_t> again = CompileDefinitionBytes(schema, record.data());
        std::vector<uint8_t> copy(schema.mRecordSize);
        if (again.empty() || !ReadCompiledDefinitionBytes(again, "fuzz", schema, copy.data()))
            __builtin_trap();
        FreeDefinition(schema, copy.data());
        FreeDefinition(schema, record.data());
    }
    return 0;
}
