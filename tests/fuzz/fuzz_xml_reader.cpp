// Reads arbitrary bytes as XML, fed as a text and from a file (where UTF-16 input is sniffed).
#include "framework/files/pak_interface.h"
#include "framework/files/xml_parser.h"
#include "framework/util/paths.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSilenceLog();
    gResourceFolder = FuzzScratchFolder();
    return 0;
}

namespace
{
void ReadAll(Tavo::XMLParser& parser)
{
    Tavo::XMLElement element;
    while (parser.NextElement(&element))
    {
    }
    Tavo::DecodeXmlEntities(element.value);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        Tavo::XMLParser parser;
        parser.SetSourceText(std::string(reinterpret_cast<const char*>(data), size));
        ReadAll(parser);
    }
    if (FuzzWriteFile(FuzzScratchFolder() + "/input.xml", data, size))
    {
        Tavo::XMLParser parser;
        if (parser.OpenFile("input.xml"))
            ReadAll(parser);
    }
    return 0;
}
