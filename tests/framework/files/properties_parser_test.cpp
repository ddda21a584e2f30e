/*
 * Runs XML property text through PropertiesParser and compares two strings, the outcome and a dump
 * of the PropertyMaps it filled. Parse builds a parser around the caller's maps, hands it an
 * XMLParser holding the text and turns the result into "OK" or "ERR:" plus the message. Dump then
 * prints the same maps, so a case shows both what was reported and what was stored before an
 * error. The table test gives each case new maps, while a later test reuses one object to show
 * that documents accumulate. The remaining tests call Fail and the PropertyMaps getters directly.
 */
#include "framework/files/properties_parser.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using Tavo::PropertiesParser;
using Tavo::PropertyMaps;
using Tavo::XMLParser;

namespace
{
// Every map in one line per entry: s:id=text, l:id=[a|b], b:id=1, i:id=5, d:id=2.5
std::string Dump(const PropertyMaps& properties)
{
    // The output is grouped by type, not by document order: strings, lists, booleans, integers,
    // reals. Within a type the ids come in the order of the map, which the expected texts show as
    // byte order, so "H" stands before "h".
    const Tavo::PropertyValues maps = properties.Values();
    std::string out;
    for (const auto& [id, text] : maps.strings)
        out += "s:" + id + "=" + text + "\n";
    // An empty list still prints its id with "[]", which tells a stored empty list from one that
    // was not stored.
    for (const auto& [id, list] : maps.stringLists)
        out += "l:" + id + "=[" + fmt::format("{}", fmt::join(list, "|")) + "]\n";
    for (const auto& [id, value] : maps.booleans)
        out += "b:" + id + "=" + (value ? "1" : "0") + "\n";
    for (const auto& [id, value] : maps.integers)
        out += "i:" + id + "=" + std::to_string(value) + "\n";
    // fmt prints the shortest form, so 2.5e1 appears as 25 and an overflowed value as inf;
    // std::to_string would give 25.000000.
    for (const auto& [id, value] : maps.reals)
        out += "d:" + id + "=" + fmt::format("{}", value) + "\n";
    return out;
}

// Returns "OK" or "ERR:" with the parser's message. The maps belong to the caller and keep
// whatever was stored, also when parsing fails.
std::string Parse(PropertyMaps& maps, const std::string& text)
{
    PropertiesParser parser(maps);
    // The XML parser has to be handed over before the next line, which reaches it through
    // GetXMLParser to set the text.
    parser.SetXMLParser(std::make_unique<XMLParser>());
    parser.GetXMLParser()->SetSourceText(text);
    bool ok = parser.ParseDocument();
    EXPECT_EQ(ok, !parser.HasFailed());
    // ParseDocument gives up its XML parser on success and on failure alike, so another document
    // needs a new SetXMLParser call.
    EXPECT_EQ(parser.GetXMLParser(), nullptr);
    return ok ? "OK" : "ERR:" + parser.GetErrorText();
}

struct PropertiesCase
{
    const char* label;
    std::string body; // wrapped in <Properties> ... </Properties> unless it starts with '!'
    std::string result;
    // Expected Dump after the run. For an error case this lists the entries read before the
    // failing element.
    std::string maps;
};

const PropertiesCase kCases[] = {
    {"string", "<String id=\"Title\">  The  Game </String>", "OK", "s:Title=The Game\n"},
    {"string with entities and a line break", "<String id=\"m\">a &amp; b&cr;c</String>", "OK", "s:m=a & b\nc\n"},
    {"string without id", "<String>v</String>", "OK", "s:=v\n"},
    {"empty string element", "<String id=\"e\"/>", "OK", "s:e=\n"},
    {"string array", "<StringArray id=\"L\"><String id=\"ignored\">a</String><String>b c</String></StringArray>",
     "OK", "l:L=[a|b c]\n"},
    {"empty string array", "<StringArray id=\"L\"></StringArray>", "OK", "l:L=[]\n"},
    {"booleans in any case", "<Boolean id=\"a\">yes</Boolean><Boolean id=\"b\">Yes</Boolean><Boolean id=\"c\">on</Boolean>"
     "<Boolean id=\"d\">TRUE</Boolean><Boolean id=\"e\">1</Boolean><Boolean id=\"f\">off</Boolean>"
     "<Boolean id=\"g\">No</Boolean><Boolean id=\"h\">false</Boolean><Boolean id=\"i\">0</Boolean>",
     "OK", "b:a=1\nb:b=1\nb:c=1\nb:d=1\nb:e=1\nb:f=0\nb:g=0\nb:h=0\nb:i=0\n"},
    {"integers in every base", "<Integer id=\"h\">0x1F</Integer><Integer id=\"o\">010</Integer><Integer id=\"n\">-5</Integer>"
     "<Integer id=\"p\">+7</Integer><Integer id=\"z\">0</Integer><Integer id=\"H\">-0X10</Integer>",
     "OK", "i:H=-16\ni:h=31\ni:n=-5\ni:o=8\ni:p=7\ni:z=0\n"},
    {"integers beyond 32 bits take the nearest limit",
     "<Integer id=\"big\">99999999999</Integer><Integer id=\"small\">-2147483649</Integer>"
     "<Integer id=\"huge\">0x123456789ABCDEF0123</Integer><Integer id=\"min\">-2147483648</Integer>",
     "OK", "i:big=2147483647\ni:huge=2147483647\ni:min=-2147483648\ni:small=-2147483648\n"},
    {"doubles", "<Double id=\"a\">2.5e1</Double><Double id=\"b\">-0.125</Double><Double id=\"c\">3</Double>",
     "OK", "d:a=25\nd:b=-0.125\nd:c=3\n"},
    {"doubles beyond the range become infinite or zero, as strtod gives them",
     "<Double id=\"a\">1e999</Double><Double id=\"b\">-1e999</Double><Double id=\"c\">1e-999</Double>",
     "OK", "d:a=inf\nd:b=-inf\nd:c=0\n"},
    {"repeated string id keeps the second", "<String id=\"x\">1</String><String id=\"x\">2</String>", "OK", "s:x=2\n"},
    {"repeated list id keeps the first",
     "<StringArray id=\"x\"><String>1</String></StringArray><StringArray id=\"x\"><String>2</String></StringArray>",
     "OK", "l:x=[1]\n"},
    {"repeated integer id keeps the second", "<Integer id=\"x\">1</Integer><Integer id=\"x\">2</Integer>", "OK", "i:x=2\n"},
    {"two sections and instructions",
     "!<?xml version=\"1.0\"?><Properties><String id=\"a\">1</String></Properties>\n"
     "<!-- c --><Properties><?pi x?><Integer id=\"b\">2</Integer></Properties>",
     "OK", "s:a=1\ni:b=2\n"},
    {"invalid boolean", "<Boolean id=\"b\">maybe</Boolean>", "ERR:Invalid Boolean Value: 'MAYBE' on Line 1", ""},
    {"invalid integer", "<Integer id=\"i\">12abc</Integer>", "ERR:Invalid Integer Value: '12abc' on Line 1", ""},
    {"empty integer", "<Integer id=\"i\"></Integer>", "ERR:Invalid Integer Value: '' on Line 1", ""},
    {"integer 0x without digits", "<Integer id=\"i\">0x</Integer>", "ERR:Invalid Integer Value: '0x' on Line 1", ""},
    {"integer 08 is not octal", "<Integer id=\"i\">08</Integer>", "ERR:Invalid Integer Value: '08' on Line 1", ""},
    {"integer with a second sign", "<Integer id=\"i\">--1</Integer>", "ERR:Invalid Integer Value: '--1' on Line 1", ""},
    {"invalid double", "<Double id=\"d\">1.5x</Double>", "ERR:Invalid Double Value: '1.5x' on Line 1", ""},
    {"double with a comma", "<Double id=\"d\">1,5</Double>", "ERR:Invalid Double Value: '1,5' on Line 1", ""},
    {"empty double", "<Double id=\"d\"/>", "ERR:Invalid Double Value: '' on Line 1", ""},
    {"unknown element in properties", "<String id=\"a\">1</String>\n<Float id=\"f\">1</Float>",
     "ERR:Invalid Section 'Float' on Line 2", "s:a=1\n"},
    {"unknown top-level section", "!<Settings></Settings>", "ERR:Invalid Section 'Settings' on Line 1", ""},
    {"text at the top level", "!stray<Properties/>", "ERR:Element Not Expected 'stray' on Line 1", ""},
    {"text inside properties", "loose", "ERR:Element Not Expected 'loose' on Line 1", ""},
    {"text directly inside a string array", "<StringArray id=\"L\">bare</StringArray>",
     "ERR:Element Not Expected 'bare' on Line 1", ""},
    {"other element in a string array", "<StringArray id=\"L\"><Integer>1</Integer></StringArray>",
     "ERR:Invalid Section 'Integer' on Line 1", ""},
    {"element inside a value", "<String id=\"s\">a<b/></String>", "ERR:Unexpected Section: 'b' on Line 1", ""},
    {"mismatched end tag on line 7", "<String id=\"a\">1</String>\n\n\n\n\n\n<String id=\"b\">2</Strin>",
     "ERR:End 'Strin' Doesn't Match Start 'String' on Line 7", "s:a=1\n"},
    {"unfinished section ends quietly", "!<Properties><String id=\"a\">1</String>", "OK", "s:a=1\n"},
    {"empty document", "!", "OK", ""},
};
} // namespace

TEST(PropertiesParser, StoresEachTypeAndReportsEachError)
{
    for (const PropertiesCase& c : kCases)
    {
        SCOPED_TRACE(c.label);
        // rfind with position 0 only tests the first character. A leading '!' is cut off and the
        // rest is used as the whole document, so "!" alone means empty input; any other body is
        // wrapped without adding a line feed, which keeps its line numbers.
        std::string text = c.body.rfind('!', 0) == 0 ? c.body.substr(1) : "<Properties>" + c.body + "</Properties>";
        // New maps for each case, or entries of earlier cases would show up in the dump.
        PropertyMaps maps;
        EXPECT_EQ(Parse(maps, text), c.result);
        // Must follow Parse, which fills the maps.
        EXPECT_EQ(Dump(maps), c.maps);
    }
}

TEST(PropertiesParser, LaterDocumentsAddToTheSameMaps)
{
    PropertyMaps maps;
    // An entry set by hand before any parsing must survive both documents.
    maps.SetString("Default", "kept");
    EXPECT_EQ(Parse(maps, "<Properties><String id=\"a\">1</String><Integer id=\"n\">1</Integer></Properties>"), "OK");
    // The second document stores a=2 before it fails on n. There is no rollback, so a keeps the
    // new value while n still holds 1 from the first document.
    EXPECT_EQ(Parse(maps, "<Properties><String id=\"a\">2</String><Integer id=\"n\">x</Integer></Properties>"),
              "ERR:Invalid Integer Value: 'x' on Line 1");
    EXPECT_EQ(Dump(maps), "s:Default=kept\ns:a=2\ni:n=1\n");
}

TEST(PropertiesParser, FailKeepsTheFirstErrorOnly)
{
    PropertyMaps maps;
    PropertiesParser parser(maps);
    parser.SetXMLParser(std::make_unique<XMLParser>());
    // Fail returns false itself, and its message is kept as given, without the " on Line" ending
    // that the table's errors carry.
    EXPECT_FALSE(parser.Fail("Failed to convert properties buffer to UTF-8 string"));
    EXPECT_FALSE(parser.Fail("second"));
    EXPECT_EQ(parser.GetErrorText(), "Failed to convert properties buffer to UTF-8 string");
}

TEST(PropertyMaps, GettersFallBackToTheirDefaults)
{
    PropertyMaps maps;
    EXPECT_EQ(maps.GetString("none", "dflt"), "dflt");
    EXPECT_EQ(maps.GetInteger("none", -3), -3);
    // The defaults -3, true and 1.5 differ from the zero value of their types, so a getter that
    // ignored its default would be noticed. GetStringVector takes no default and gives an empty
    // list.
    EXPECT_TRUE(maps.GetBoolean("none", true));
    EXPECT_EQ(maps.GetDouble("none", 1.5), 1.5);
    EXPECT_TRUE(maps.GetStringVector("none").empty());
    maps.SetString("s", "v");
    maps.SetInteger("i", 4);
    maps.SetBoolean("b", false);
    maps.SetDouble("d", 0.25);
    maps.AddStringList("l", {"x"});
    EXPECT_EQ(maps.GetString("s", "dflt"), "v");
    EXPECT_EQ(maps.GetInteger("i", -3), 4);
    // A stored false wins over the default true: the presence of the id decides, not the value.
    EXPECT_FALSE(maps.GetBoolean("b", true));
    EXPECT_EQ(maps.GetDouble("d", 1.5), 0.25);
    EXPECT_EQ(maps.GetStringVector("l"), std::vector<std::string>{"x"});
}
