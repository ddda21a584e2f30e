/*
 * Checks the items XMLParser delivers by writing them out as text and comparing that with a table.
 * Describe pulls items with NextElement until it returns false, then asks HasFailed whether that
 * was the end of the input or an error. The XmlParserSources fixture feeds the same table from
 * memory, from a loose file and from a pak, in several encodings, with one expected text for all.
 * Separate tests cover input the table cannot express: broken UTF-16, a missing file, very deep
 * nesting and very long runs of ampersands.
 */
#include "framework/files/xml_parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "tests/support/pak_writer.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_encodings.h"

using namespace TestSupport;
using Tavo::XMLElement;
using Tavo::XMLParser;

namespace
{
// One line per item, then how the input ended:
//   S[section]name{attr=value,...}@line   start tag
//   E[section]name@line                    end tag
//   T:text@line                            text
//   I:target|rest@line                     instruction
//   END@line / ERR:text@line
std::string Describe(XMLParser& parser)
{
    std::string out;
    XMLElement element;
    // The limit of 100 items keeps a parser that does not reach an end from hanging the test; the
    // cut-off text then simply fails the comparison.
    for (int guard = 0; guard < 100 && parser.NextElement(&element); ++guard)
    {
        switch (element.type)
        {
        case Tavo::XML_ELEMENT_START:
        {
            // For a start tag the path holds only the elements around it, while for an end tag it
            // also includes the closing element: "<root><br/></root>" gives S[root]br and then
            // E[root/br]br.
            out += "S[" + element.SectionPath() + "]" + element.value + "{";
            bool first = true;
            // Attributes come out in the order of their map, not of the input: t before "<" in the
            // text is printed as {<=v,t=x&y}.
            for (const auto& [name, value] : element.attributes)
            {
                out += (first ? "" : ",") + name + "=" + value;
                first = false;
            }
            out += "}";
            break;
        }
        case Tavo::XML_ELEMENT_END: out += "E[" + element.SectionPath() + "]" + element.value; break;
        case Tavo::XML_ELEMENT_TEXT: out += "T:" + element.value; break;
        // The rest of an instruction keeps its leading blank, as in "I:xml| version=...".
        case Tavo::XML_ELEMENT_INSTRUCTION: out += "I:" + element.value + "|" + element.instruction; break;
        default: out += fmt::format("?{}", element.type); break;
        }
        out += fmt::format("@{}\n", parser.GetCurrentLineNum());
    }
    // NextElement returns false both at the end and on an error, so only HasFailed tells them
    // apart.
    if (parser.HasFailed())
        out += "ERR:" + parser.GetErrorText();
    else
        out += "END";
    return out + fmt::format("@{}", parser.GetCurrentLineNum());
}

struct XmlCase
{
    const char* label;
    std::string input;
    std::string expected;
};

const XmlCase kCases[] = {
    {"attributes with and without quotes and values", "<a x=\"1\" y = 2 z></a>",
     "S[]a{x=1,y=2,z=}@1\nE[a]a@1\nEND@1"},
    {"empty elements with /> after the value or after a blank",
     "<root><img src=\"a.png\"/><img src=\"a.png\" /><br/></root>",
     "S[]root{}@1\nS[root]img{src=a.png}@1\nE[root/img]img@1\nS[root]img{src=a.png}@1\nE[root/img]img@1\n"
     "S[root]br{}@1\nE[root/br]br@1\nE[root]root@1\nEND@1"},
    {"slash inside the quotes also empties", "<a b=\"1/\">", "S[]a{b=1}@1\nE[a]a@1\nEND@1"},
    {"whitespace runs in text become one space", "<a>  Hello\n  World  </a>",
     "S[]a{}@1\nT:Hello World@2\nE[a]a@2\nEND@2"},
    {"a quote in text swallows the end tag", "<t>5\"tall</t>", "S[]t{}@1\nERR:Unexpected End of File@1"},
    {"mismatched end tag", "<a>b</c>", "S[]a{}@1\nT:b@1\nERR:End 'c' Doesn't Match Start 'a'@1"},
    {"entities", "<a>&lt;b&gt; &amp; &cr;|&copy;|&quot;&apos;&nbsp;|&LT;|AT&T</a>",
     "S[]a{}@1\nT:<b> & \n|&|\"' |&|AT&T@1\nE[a]a@1\nEND@1"},
    {"entities in attribute names and values", "<a t=\"x&amp;y\" &lt;=\"v\">", "S[]a{<=v,t=x&y}@1\nEND@1"},
    {"comment is skipped", "<!-- note --><a/><!--\n-->", "S[]a{}@1\nE[a]a@1\nEND@2"},
    {"comment without whitespace is a tag", "<!--x-->", "S[]!--x--{}@1\nEND@1"},
    {"declaration is an instruction", "<?xml version=\"1.0\"?>\n<a/>",
     "I:xml| version=\"1.0\"@1\nS[]a{}@2\nE[a]a@2\nEND@2"},
    {"instruction without a rest", "<?go?>", "I:go|@1\nEND@1"},
    {"empty input", "", "END@1"},
    {"only whitespace", " \n\t\r\n ", "END@3"},
    {"line numbers count line feeds", "<a>\n<b>\n<c>", "S[]a{}@1\nS[a]b{}@2\nS[a/b]c{}@3\nEND@3"},
    {"mismatch reported on its line", "<a>\n\n</b>", "S[]a{}@1\nERR:End 'b' Doesn't Match Start 'a'@3"},
    {"less-than inside a tag", "<a<b>", "ERR:Unexpected '<'@1"},
    {"greater-than in text", "a>", "ERR:Unexpected '>'@1"},
    {"greater-than at the top level", ">", "ERR:Unexpected '>'@1"},
    {"end tag with nothing open", "</a>", "ERR:Unexpected End@1"},
    {"control byte outside quotes", "<a>\x01</a>", "S[]a{}@1\nERR:Illegal Character@1"},
    {"control byte inside quotes is kept", "<a v=\"\x01\">", "S[]a{v=\x01}@1\nEND@1"},
    {"text at the end of the input", "<a>tail", "S[]a{}@1\nERR:Unexpected End of File@1"},
    {"tag cut by the end of the input", "<a", "ERR:Unexpected End of File@1"},
    {"equals sign kept inside quotes", "<a href=\"k=v\">", "S[]a{href=k=v}@1\nEND@1"},
    {"single quotes stay in the value", "<a b='c'>", "S[]a{b='c'}@1\nEND@1"},
    {"repeated attribute keeps the later value", "<a k=1 k=2>", "S[]a{k=2}@1\nEND@1"},
    {"empty quoted value before another attribute", "<a e=\"\" f=1>", "S[]a{e=,f=1}@1\nEND@1"},
    {"multi-byte characters", "<a n=\"\xC3\xA9\">\xE2\x82\xAC \xF0\x9F\x98\x80</a>",
     "S[]a{n=\xC3\xA9}@1\nT:\xE2\x82\xAC \xF0\x9F\x98\x80@1\nE[a]a@1\nEND@1"},
    {"carriage returns are whitespace", "<a>\r\n<b>x\r\ny</b></a>",
     "S[]a{}@1\nS[a]b{}@2\nT:x y@3\nE[a/b]b@3\nE[a]a@3\nEND@3"},
};

enum class Source
{
    Text,
    Disk,
    Archive,
};

struct SourceCase
{
    Source source;
    TextEncoding encoding;
};

// GoogleTest accepts only letters, digits and underscores in a parameter name, so hyphens in the
// encoding name become underscores.
std::string SourceName(const testing::TestParamInfo<SourceCase>& info)
{
    const char* source = info.param.source == Source::Text ? "Text" : info.param.source == Source::Disk ? "Disk" : "Archive";
    std::string name = std::string(source) + "_" + EncodingName(info.param.encoding);
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

// Keeps one temporary folder, resource folder and pak interface for a whole test run; Open is
// called once per table row and adds one more input to them.
class XmlParserSources : public testing::TestWithParam<SourceCase>
{
protected:
    // Makes the input available in the parameter's source and opens the parser on it.
    void Open(XMLParser& parser, const std::string& utf8)
    {
        const SourceCase& p = GetParam();
        std::string bytes = EncodeText(utf8, p.encoding);
        if (p.source == Source::Text)
        {
            // The encoded bytes go in directly, byte order mark included, and neither the folder
            // nor the pak is touched.
            parser.SetSourceText(bytes);
            return;
        }
        // The counter gives each stored input a name of its own. All rows of a run share the
        // folder and the pak interface, so a repeated name could find the input of an earlier row.
        static int counter = 0;
        std::string name = "data/case" + std::to_string(++counter) + ".xml";
        if (p.source == Source::Disk)
        {
            std::filesystem::create_directories(mFolder.Join("data"));
            // Binary mode keeps line feeds and UTF-16 bytes unchanged. The temporary stream is
            // destroyed at the end of the statement, which writes and closes the file before
            // OpenFile reads it.
            std::ofstream(mFolder.Join(name), std::ios::binary) << bytes;
        }
        else
        {
            // No loose file is written in this branch, so the parser can find the name only
            // through the mounted pak.
            ASSERT_TRUE(WritePak(mFolder.Join("main.pak"), {{name, bytes}}));
            ASSERT_TRUE(mPak.Get().MountPakFile(mFolder.Join("main.pak")));
        }
        // The name is relative to the resource folder set by mResources and is the same for a
        // loose file and a pak entry.
        ASSERT_TRUE(parser.OpenFile(name));
        EXPECT_EQ(parser.GetFileName(), name);
    }

    // The order of these members matters: mResources is built from mFolder's path, and destruction
    // runs backwards, so the folder goes last.
    TempFolder mFolder;
    ScopedResourceFolder mResources{mFolder.Path()};
    ScopedPakInterface mPak;
};
} // namespace

TEST_P(XmlParserSources, ReadsItemsEntitiesCommentsAndErrors)
{
    for (const XmlCase& c : kCases)
    {
        SCOPED_TRACE(c.label);
        // A new parser per row, so that no error or line number carries over.
        XMLParser parser;
        Open(parser, c.input);
        EXPECT_EQ(Describe(parser), c.expected);
    }
}

// The whole table runs once per combination, ten times in all. UTF-16 is tried only through
// OpenFile; text set directly is plain or starts with a UTF-8 mark.
INSTANTIATE_TEST_SUITE_P(AllSources, XmlParserSources,
                         testing::Values(SourceCase{Source::Text, TextEncoding::Plain},
                                         SourceCase{Source::Text, TextEncoding::Utf8Bom},
                                         SourceCase{Source::Disk, TextEncoding::Plain},
                                         SourceCase{Source::Disk, TextEncoding::Utf8Bom},
                                         SourceCase{Source::Disk, TextEncoding::Utf16LeBom},
                                         SourceCase{Source::Disk, TextEncoding::Utf16BeBom},
                                         SourceCase{Source::Archive, TextEncoding::Plain},
                                         SourceCase{Source::Archive, TextEncoding::Utf8Bom},
                                         SourceCase{Source::Archive, TextEncoding::Utf16LeBom},
                                         SourceCase{Source::Archive, TextEncoding::Utf16BeBom}),
                         SourceName);

TEST(XmlParser, BrokenUtf16IsAnIllegalCharacter)
{
    struct Case
    {
        const char* label;
        std::string bytes;
        const char* expected;
    };
    // The explicit lengths are needed because the bytes contain zeros, at which a plain literal
    // would be cut. FF FE announces low byte first, so 00 DC is the unit 0xDC00, a low half with
    // no high half before it. In the nine-byte case the mark and "<a>" take eight bytes, and the
    // single "x" left over is no full unit and is dropped.
    const Case cases[] = {
        {"lone low half at the top level", std::string("\xFF\xFE\x00\xDC", 4), "ERR:Illegal Character@1"},
        {"lone low half inside a tag", std::string("\xFF\xFE<\x00\x00\xDC", 6), "ERR:Unexpected End of File@1"},
        {"high half then a plain unit", std::string("\xFF\xFE\x00\xD8<\x00", 6), "ERR:Illegal Character@1"},
        {"high half at the end", std::string("\xFE\xFF\xD8\x00", 4), "ERR:Illegal Character@1"},
        {"odd trailing byte ends the input", std::string("\xFF\xFE<\x00" "a\x00>\x00" "x", 9), "S[]a{}@1\nEND@1"},
        {"U+0000 outside quotes", std::string("\xFF\xFE\x00\x00", 4), "ERR:Illegal Character@1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The folder is made anew for each case, so the fixed name u.xml always means the bytes of
        // this case.
        TempFolder folder;
        ScopedResourceFolder resources(folder.Path());
        ScopedPakInterface pak;
        std::ofstream(folder.Join("u.xml"), std::ios::binary) << c.bytes;
        XMLParser parser;
        ASSERT_TRUE(parser.OpenFile("u.xml"));
        EXPECT_EQ(Describe(parser), c.expected);
    }
}

TEST(XmlParser, UnopenableFileFailsOnLineZero)
{
    TempFolder folder;
    ScopedResourceFolder resources(folder.Path());
    ScopedPakInterface pak;
    XMLParser parser;
    EXPECT_FALSE(parser.OpenFile("missing.xml"));
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), "Unable to open file missing.xml");
    EXPECT_EQ(parser.GetCurrentLineNum(), 0);
    XMLElement element;
    // After a failed open the parser may still be asked for items and answers false.
    EXPECT_FALSE(parser.NextElement(&element));
}

TEST(XmlParser, DeepNestingSharesTheOpenElementsInsteadOfCopyingThem)
{
    constexpr int kDepth = 200000;
    std::string text;
    for (int i = 0; i < kDepth; ++i)
        text += "<a>";
    for (int i = 0; i < kDepth; ++i)
        text += "</a>";
    XMLParser parser;
    parser.SetSourceText(text);
    XMLElement element;
    // Holds the section of the previous start tag, so that it can be compared with the next one.
    std::shared_ptr<const Tavo::XMLSection> before;
    int starts = 0;
    int ends = 0;
    while (parser.NextElement(&element))
    {
        if (element.type == Tavo::XML_ELEMENT_START)
        {
            // Each start refers to the open elements of the one before, not to a copy of them.
            if (starts > 0)
            {
                ASSERT_NE(element.section, nullptr);
                // This compares addresses, so a copy with the same names would fail. At the third
                // start the section is a/a, and its parent must be the very object the second
                // start carried.
                ASSERT_EQ(element.section->parent, before);
            }
            before = element.section;
            ++starts;
        }
        else if (element.type == Tavo::XML_ELEMENT_END)
        {
            if (ends == 0)
            {
                // 200000 names of one letter and 199999 slashes make 399999 characters. Only the
                // first end tag is measured, since building the path at every end would produce
                // 200000 squared, or 40 billion, characters.
                EXPECT_EQ(element.SectionPath().size(), 2u * kDepth - 1);
            }
            ++ends;
        }
    }
    // The loop also stops on an error, so this check comes before the counts and prints the
    // reason.
    EXPECT_FALSE(parser.HasFailed()) << parser.GetErrorText();
    EXPECT_EQ(starts, kDepth);
    EXPECT_EQ(ends, kDepth);
}

TEST(XmlParser, ManyAmpersandsWithoutSemicolonDecodeInOnePass)
{
    // Quadratic decoding would take minutes on this; a single pass takes milliseconds.
    const std::string ampersands(2000000, '&');
    // The run after "&lt;" contains no ";", so it has to come back unchanged.
    EXPECT_EQ(Tavo::DecodeXmlEntities("&lt;" + ampersands), "<" + ampersands);
    // An unknown name runs to the next ";", whatever lies between.
    EXPECT_EQ(Tavo::DecodeXmlEntities("a&b&lt;c&d"), "a&c&d");
    // The first name runs from the first "&" to the first ";", giving the unknown "x&amp", which
    // becomes "&". The second ";" is plain text, and the last "&" has no ";" after it.
    EXPECT_EQ(Tavo::DecodeXmlEntities("&x&amp;;&"), "&;&");
}
