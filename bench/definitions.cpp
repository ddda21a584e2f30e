// Definition loading against its references: reading an animation definition from XML against
// expat's bare parse of the same text, and reading it from its compiled cache against zlib's
// uncompress of the cache body alone.
#include <benchmark/benchmark.h>

#include <expat.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "effects/definitions/compiled_definition.h"
#include "effects/definitions/definition_xml_reader.h"
#include "framework/files/xml_parser.h"

namespace
{
// An animation of 20 tracks of 60 frames, each frame stating a transform, as exported ones do.
std::string AnimationText()
{
    // The fps element and the tracks stand side by side with no enclosing root, the form the
    // definition reader is given here.
    std::string text = "<fps>12</fps>\n";
    for (int track = 0; track < 20; ++track)
    {
        text += "<track>\n<name>track" + std::to_string(track) + "</name>\n";
        // The fractional values are written with six decimals: frame 59 states x as 88.500000, so
        // a good part of the text is numbers to parse.
        for (int frame = 0; frame < 60; ++frame)
            text += "<t><x>" + std::to_string(frame * 1.5) + "</x><y>" + std::to_string(track * 2.25) +
                    "</y><kx>" + std::to_string(frame % 7) + "</kx><ky>" + std::to_string(frame % 7) +
                    "</ky><sx>0.85</sx><sy>0.85</sy><f>0</f><a>1</a></t>\n";
        text += "</track>\n";
    }
    return text;
}

const std::string& Text()
{
    static const std::string text = AnimationText();
    return text;
}

const std::vector<uint8_t>& Cache()
{
    // Built once, on the first call: the text is read into a record, the record compiled to bytes.
    // The bytes are a vector of their own, so the record's contents can be freed before they are
    // returned.
    static const std::vector<uint8_t> cache = [] {
        std::vector<uint8_t> record(ReanimDefinitionSchema.mRecordSize);
        Tavo::XMLParser parser;
        parser.SetSourceText(Text());
        ReadDefinitionRecord(parser, ReanimDefinitionSchema, record.data());
        std::vector<uint8_t> bytes = CompileDefinitionBytes(ReanimDefinitionSchema, record.data());
        FreeDefinition(ReanimDefinitionSchema, record.data());
        return bytes;
    }();
    return cache;
}

void BM_DefinitionXmlRead(benchmark::State& state)
{
    std::vector<uint8_t> record(ReanimDefinitionSchema.mRecordSize);
    for (auto _ : state)
    {
        // Creating the parser and handing it the text are inside the timing, as creating expat's
        // parser is in the reference.
        Tavo::XMLParser parser;
        parser.SetSourceText(Text());
        benchmark::DoNotOptimize(ReadDefinitionRecord(parser, ReanimDefinitionSchema, record.data()));
        // The vector owns only the record's own bytes; what the read hung on it has to be freed
        // before the next read reuses the buffer.
        FreeDefinition(ReanimDefinitionSchema, record.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size()));
}
BENCHMARK(BM_DefinitionXmlRead);

void BM_ExpatParse(benchmark::State& state)
{
    // Expat wants one root element; the definition has none.
    const std::string rooted = "<root>" + Text() + "</root>";
    for (auto _ : state)
    {
        XML_Parser parser = XML_ParserCreate(nullptr);
        // Empty handlers make expat deliver its events, yet nothing is built from them.
        XML_SetElementHandler(parser, [](void*, const XML_Char*, const XML_Char**) {}, [](void*, const XML_Char*) {});
        XML_SetCharacterDataHandler(parser, [](void*, const XML_Char*, int) {});
        benchmark::DoNotOptimize(XML_Parse(parser, rooted.data(), static_cast<int>(rooted.size()), 1));
        XML_ParserFree(parser);
    }
    // Counts the text without the 13 bytes of the added root tags, so the rate has the same base
    // as the XML read.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size()));
}
BENCHMARK(BM_ExpatParse);

void BM_DefinitionCacheRead(benchmark::State& state)
{
    std::vector<uint8_t> record(ReanimDefinitionSchema.mRecordSize);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ReadCompiledDefinitionBytes(Cache(), "bench", ReanimDefinitionSchema, record.data()));
        FreeDefinition(ReanimDefinitionSchema, record.data());
    }
    // Counts compressed bytes including the 8-byte header, as the zlib reference does; the rate
    // does not compare with those of the XML benchmarks.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Cache().size()));
}
BENCHMARK(BM_DefinitionCacheRead);

void BM_ZlibUncompress(benchmark::State& state)
{
    const std::vector<uint8_t>& cache = Cache();
    // The uncompressed size, low byte first, in bytes 4 to 7: 16, 39, 0, 0 give 16 + 39 * 256 =
    // 10000. The top byte is widened to unsigned before the shift, so that it cannot run into an
    // int's sign bit.
    const uint32_t size = cache[4] | cache[5] << 8 | cache[6] << 16 | static_cast<uint32_t>(cache[7]) << 24;
    std::vector<uint8_t> body(size);
    for (auto _ : state)
    {
        // In and out: the room in the body before the call, the bytes written after it, so it is
        // set anew for each call.
        uLongf length = size;
        benchmark::DoNotOptimize(uncompress(body.data(), &length, cache.data() + 8, cache.size() - 8));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(cache.size()));
}
BENCHMARK(BM_ZlibUncompress);
} // namespace
