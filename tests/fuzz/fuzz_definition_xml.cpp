// Reads arbitrary bytes as a definition file of one of the three root schemas (chosen by the
// first byte); what reads is compiled into a cache, which must read back.
#include <vector>

#include "effects/definitions/compiled_definition.h"
#include "effects/definitions/definition_xml_reader.h"
#include "effects/definitions/error_box.h"
#include "framework/files/xml_parser.h"
#include "tests/fuzz/fuzz_definition_resources.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitDefinitionFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const DefinitionSchema& schema = FuzzDefinitionRoot(data[0]);
    std::vector<uint8_t> record(schema.mRecordSize);
    Tavo::XMLParser parser;
    parser.SetSourceText(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    bool read = false;
    try
    {
        read = ReadDefinitionRecord(parser, schema, record.data());
    }
    catch (const ErrorBoxError&)
    {
        // A missing image or font: the record holds what was read until then.
    }
    if (read)
    {
        const std::vector<uint8_t> cache = CompileDefinitionBytes(schema, record.data());
        std::vector<uint8_t> copy(schema.mRecordSize);
        if (cache.empty() || !ReadCompiledDefinitionBytes(cache, "fuzz", schema, copy.data()))
            __builtin_trap();
        FreeDefinition(schema, copy.data());
    }
    FreeDefinition(schema, record.data());
    return 0;
}
