// Reads arbitrary bytes as XML, fed as a text and as a file of the virtual file system (where the
// encoding is sniffed and UTF-16 input is decoded).
#include "framework/files/pak_interface.h"
#include "framework/files/xml_parser.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/pak_writer.h"
#include "tests/support/scoped_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSilenceLog();
    return 0;
}

namespace
{
void ReadAll(Tavo::XMLParser& parser)
{
    Tavo::XMLElement element;
    while (parser.NextElement(&element))
        element.SectionPath();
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
    TestSupport::ScopedPakInterface pak;
    if (pak.Get().MountPakBytes(FuzzArchiveWithEntry("input.xml", data, size), "fuzz.pak"))
    {
        Tavo::XMLParser parser;
        if (parser.OpenFile("input.xml"))
            ReadAll(parser);
    }
    return 0;
}
