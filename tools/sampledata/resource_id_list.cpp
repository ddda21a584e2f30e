/*
 * Turns the text of the resource id list into entries, line by line, and stops at the first line
 * that breaks the format. ReadResourceIdListFile loads the file and passes its text to
 * ParseResourceIdList, which splits a line into words and checks them with the small parsers.
 * Messages gain context on the way up: first the line number, then the path in front.
 */
#include "tools/sampledata/resource_id_list.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace SampleData
{

namespace
{
bool ParseInt(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // Both tests are needed: "12x" converts without an error but stops before the end, and a
    // number too large for int sets error.
    return error == std::errc() && stop == end;
}

bool ParseKind(const std::string& text, ResourceKind& kind)
{
    for (ResourceKind candidate : {ResourceKind::kImage, ResourceKind::kSound, ResourceKind::kFont})
    {
        if (text == ResourceKindName(candidate))
        {
            kind = candidate;
            return true;
        }
    }
    return false;
}

// The picture's columns: all four or none, each at least 1, and the size a whole number of cels.
bool ParseImageColumns(const std::vector<std::string>& words, ResourceIdEntry& entry)
{
    // Five shared words and four for the picture; an image line with only five fails here.
    if (words.size() != 9)
        return false;
    // The tests above zero come before the remainders, so that a 0 never divides. A width of 100
    // with 3 cols fails, as 1 pixel is left over.
    return ParseInt(words[5], entry.width) && ParseInt(words[6], entry.height) && ParseInt(words[7], entry.rows) &&
           ParseInt(words[8], entry.cols) && entry.width > 0 && entry.height > 0 && entry.rows > 0 &&
           entry.cols > 0 && entry.width % entry.cols == 0 && entry.height % entry.rows == 0 &&
           entry.width <= 4096 && entry.height <= 4096;
}
} // namespace

const char* ResourceKindName(ResourceKind kind)
{
    switch (kind)
    {
    case ResourceKind::kImage: return "image";
    case ResourceKind::kSound: return "sound";
    case ResourceKind::kFont: return "font";
    }
    return "";
}

bool ParseResourceIdList(const std::string& text, std::vector<ResourceIdEntry>& entries, std::string& error)
{
    entries.clear();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line))
    {
        ++lineNumber;
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;)
            words.push_back(word);
        if (words.empty() || words[0][0] == '#')
            continue;
        ResourceIdEntry entry;
        const auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNumber) + ": " + what;
            return false;
        };
        if (words.size() < 5 || !ParseInt(words[0], entry.id) || !ParseKind(words[2], entry.kind) ||
            !ParseInt(words[4], entry.fetchPosition))
            return fail("expected \"id NAME kind group fetchpos\"");
        // An id equals its position in entries, so the third entry must have id 2. Blank and
        // comment lines count for lineNumber but not here.
        if (entry.id != int(entries.size()))
            return fail("ids must run from 0 without a gap");
        entry.name = words[1];
        entry.group = words[3];
        if (entry.kind == ResourceKind::kImage ? !ParseImageColumns(words, entry) : words.size() != 5)
            return fail(entry.kind == ResourceKind::kImage
                            ? "an image needs \"width height rows cols\", a whole number of cels"
                            : "only images take columns after the fifth");
        entries.push_back(entry);
    }
    return true;
}

bool ReadResourceIdListFile(const std::string& path, std::vector<ResourceIdEntry>& entries, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A failed open shows in the state of in. An empty file only marks text as failed, so it
    // passes and gives an empty list.
    if (!in)
    {
        error = "cannot read " + path;
        return false;
    }
    if (!ParseResourceIdList(text.str(), entries, error))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace SampleData
