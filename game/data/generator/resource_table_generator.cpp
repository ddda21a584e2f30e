// Writes the resource globals, gResourceGlobalTable and the group assigners from the resource id
// list. The id order is part of the saved-game format, so the list is checked against the fixed
// group ranges and kind counts before anything is written: a moved, lost or doubled line fails the
// build instead of silently renumbering saved games.
//
// Usage: resource_table_generator <resource_ids.txt> <header out> <source out>

#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// One more than the last id of the last group, 878. It is also the sum of kKindTotals: 691 + 20 +
// 168 = 879.
constexpr int kResourceIdCount = 879;

// The values serve as indexes into the arrays of three below, from kKindNames to kEntryMembers, so
// a change of order here must be made in each of them.
enum class Kind
{
    Image,
    Font,
    Sound,
};

constexpr std::array<std::string_view, 3> kKindNames = {"image", "font", "sound"};
// The id-text prefix that names each kind; one id is allowed to differ (kMismatchedPrefixId).
constexpr std::array<std::string_view, 3> kKindPrefixes = {"IMAGE_", "FONT_", "SOUND_"};
// An image whose text starts with FONT_, so KindOfPrefix would take it for a font. CheckRecords
// compares the whole text first and demands an image.
constexpr std::string_view kMismatchedPrefixId = "FONT_IMAGE_GRIMHALL28";
// In the order of Kind. These are the column sums of the kindCounts in kGroups, so both must be
// changed together.
constexpr std::array<int, 3> kKindTotals = {691, 20, 168};

// Both ends of the range belong to the group, so its size is lastId - firstId + 1, and the three
// kind counts add up to it. LoaderBar runs from 3 to 11, which is 9 ids: 5 images, 1 font and 3
// sounds.
struct GroupRange
{
    std::string_view name;
    int firstId;
    int lastId;
    std::array<int, 3> kindCounts;
};

// The groups in id order. Their ranges fix the resource ids that saved games store.
constexpr GroupRange kGroups[] = {
    {"Init", 0, 2, {3, 0, 0}},
    {"LoaderBar", 3, 11, {5, 1, 3}},
    {"LoadingFonts", 12, 29, {1, 17, 0}},
    {"LoadingImages", 30, 396, {367, 0, 0}},
    {"LoadingSounds", 397, 561, {0, 0, 165}},
    {"DelayLoad_Background1", 562, 564, {3, 0, 0}},
    {"DelayLoad_BackgroundUnsodded", 565, 567, {3, 0, 0}},
    {"DelayLoad_Background2", 568, 570, {3, 0, 0}},
    {"DelayLoad_Background3", 571, 573, {3, 0, 0}},
    {"DelayLoad_Background4", 574, 578, {5, 0, 0}},
    {"DelayLoad_Background5", 579, 580, {2, 0, 0}},
    {"DelayLoad_Background6", 581, 582, {2, 0, 0}},
    {"DelayLoad_MushroomGarden", 583, 583, {1, 0, 0}},
    {"DelayLoad_GreenHouseGarden", 584, 584, {1, 0, 0}},
    {"DelayLoad_GreenHouseOverlay", 585, 585, {1, 0, 0}},
    {"DelayLoad_Fishcrypt", 586, 588, {3, 0, 0}},
    {"DelayLoad_AwardScreen", 589, 589, {1, 0, 0}},
    {"DelayLoad_ChallengeScreen", 590, 597, {8, 0, 0}},
    {"DelayLoad_Almanac", 598, 615, {18, 0, 0}},
    {"DelayLoad_Store", 616, 639, {24, 0, 0}},
    {"DelayLoad_ZombieNote", 640, 640, {1, 0, 0}},
    {"DelayLoad_ZombieNote1", 641, 641, {1, 0, 0}},
    {"DelayLoad_ZombieNote2", 642, 642, {1, 0, 0}},
    {"DelayLoad_ZombieNote3", 643, 643, {1, 0, 0}},
    {"DelayLoad_ZombieNote4", 644, 644, {1, 0, 0}},
    {"DelayLoad_ZombieFinalNote", 645, 645, {1, 0, 0}},
    {"DelayLoad_ZombieNoteHelp", 646, 646, {1, 0, 0}},
    {"DelayLoad_Credits", 647, 658, {10, 2, 0}},
    {"DelayLoad_Morbex", 659, 878, {220, 0, 0}},
};
constexpr int kGroupCount = static_cast<int>(std::size(kGroups));

// One accepted line of the list. The group is an index into kGroups, and the fetch position counts
// from 0 within that group. The line number counts from 1 and is kept for messages.
struct Record
{
    int id = 0;
    std::string text;
    Kind kind = Kind::Image;
    int group = 0;
    int fetchPosition = 0;
    int line = 0;
};

// Prints each fault at once and counts it, without stopping the run. One pass thus shows as many
// faults as it can, and main decides from the count whether to write anything.
class ErrorList
{
public:
    explicit ErrorList(std::string fileName) : mFileName(std::move(fileName)) {}

    void AtLine(int line, const std::string& text)
    {
        std::cerr << mFileName << ":" << line << ": " << text << "\n";
        ++mCount;
    }
    void InFile(const std::string& text)
    {
        std::cerr << mFileName << ": " << text << "\n";
        ++mCount;
    }
    int Count() const { return mCount; }

private:
    std::string mFileName;
    int mCount = 0;
};

// Accepts a text only if the whole of it is a decimal number that fits an int. "12a" stops before
// the end and is refused, as are an empty text, a leading plus sign and an overflow; "-1" is
// accepted, so callers check the range themselves.
std::optional<int> ParseNumber(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// The position in kKindNames becomes the enum value. The comparison is exact, so "Image" is not a
// kind.
std::optional<Kind> ParseKind(std::string_view text)
{
    for (size_t i = 0; i < kKindNames.size(); ++i)
    {
        if (text == kKindNames[i])
            return static_cast<Kind>(i);
    }
    return std::nullopt;
}

// Gives the index into kGroups, which Record stores in place of the name.
std::optional<int> FindGroup(std::string_view name)
{
    for (int i = 0; i < kGroupCount; ++i)
    {
        if (kGroups[i].name == name)
            return i;
    }
    return std::nullopt;
}

// The text names a C++ global, so it must be a plain identifier that cannot clash with a keyword.
bool IsIdText(std::string_view text)
{
    // The test for an empty text comes first because text[0] may not be read without it. A leading
    // digit would not form an identifier, and a leading underscore before a capital is reserved in
    // C++.
    if (text.empty() || text[0] < 'A' || text[0] > 'Z')
        return false;
    for (const char c : text)
    {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// Empty when no prefix fits. CheckRecords relies on that: an empty optional is unequal to any
// kind, so a text without a known prefix is reported too.
std::optional<Kind> KindOfPrefix(std::string_view text)
{
    for (size_t i = 0; i < kKindPrefixes.size(); ++i)
    {
        if (text.starts_with(kKindPrefixes[i]))
            return static_cast<Kind>(i);
    }
    return std::nullopt;
}

// A run of blanks and tabs counts as one separator, and blanks at either end give no empty column.
// The results are views into the caller's line, so they hold only until that text changes;
// ReadRecords copies what it keeps.
std::vector<std::string_view> SplitColumns(std::string_view line)
{
    std::vector<std::string_view> columns;
    size_t pos = 0;
    while (pos < line.size())
    {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        const size_t start = pos;
        while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t')
            ++pos;
        if (pos > start)
            columns.push_back(line.substr(start, pos - start));
    }
    return columns;
}

// Reads every line it can; each malformed line is reported and skipped.
std::vector<Record> ReadRecords(std::istream& in, ErrorList& errors)
{
    std::vector<Record> records;
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text))
    {
        ++lineNumber;
        std::string_view line = text;
        // A '#' starts a comment wherever it stands, even inside a column, so the rest is cut off
        // before the split.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        // The list is opened in binary mode, so a CRLF ending leaves its '\r' here. Left in place
        // it would stick to a fifth column at the end of the line, and ParseNumber would refuse
        // it.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Columns after the fifth belong to other readers of the list.
        const std::vector<std::string_view> columns = SplitColumns(line);
        if (columns.empty())
            continue;
        if (columns.size() < 5)
        {
            errors.AtLine(lineNumber, "expected the columns id, id text, kind, group, fetch position; found " +
                                          std::to_string(columns.size()));
            continue;
        }
        Record record;
        record.line = lineNumber;
        // Collects the verdict over the five columns, so that one run reports each bad column of a
        // line and not just the first.
        bool valid = true;
        const std::optional<int> id = ParseNumber(columns[0]);
        // CheckRecords uses the id as an index without another test, so this range check has to
        // come before it.
        if (!id || *id < 0 || *id >= kResourceIdCount)
        {
            errors.AtLine(lineNumber, "id '" + std::string(columns[0]) + "' is not a number from 0 to " +
                                          std::to_string(kResourceIdCount - 1));
            valid = false;
        }
        if (!IsIdText(columns[1]))
        {
            errors.AtLine(lineNumber, "id text '" + std::string(columns[1]) +
                                          "' is not made of capital letters, digits and underscores");
            valid = false;
        }
        const std::optional<Kind> kind = ParseKind(columns[2]);
        if (!kind)
        {
            errors.AtLine(lineNumber, "unknown kind '" + std::string(columns[2]) + "' (image, font or sound)");
            valid = false;
        }
        const std::optional<int> group = FindGroup(columns[3]);
        if (!group)
        {
            errors.AtLine(lineNumber, "unknown group '" + std::string(columns[3]) + "'");
            valid = false;
        }
        // Only the number's form is checked here. Its range depends on the group's size, and
        // CheckRecords tests that.
        const std::optional<int> fetchPosition = ParseNumber(columns[4]);
        if (!fetchPosition)
        {
            errors.AtLine(lineNumber, "fetch position '" + std::string(columns[4]) + "' is not a number");
            valid = false;
        }
        // A dropped line also leaves its id unclaimed, so CheckRecords usually adds an "is
        // missing" message for the same mistake.
        if (!valid)
            continue;
        record.id = *id;
        record.text = std::string(columns[1]);
        record.kind = *kind;
        record.group = *group;
        record.fetchPosition = *fetchPosition;
        records.push_back(std::move(record));
    }
    return records;
}

std::string KindName(Kind kind)
{
    return std::string(kKindNames[static_cast<size_t>(kind)]);
}

std::string CountsText(const std::array<int, 3>& counts)
{
    return std::to_string(counts[0]) + " images, " + std::to_string(counts[1]) + " fonts, " +
           std::to_string(counts[2]) + " sounds";
}

// Returns the records indexed by id when the list is exactly the fixed table; reports every fault.
std::vector<const Record*> CheckRecords(const std::vector<Record>& records, ErrorList& errors)
{
    // The entries point into the caller's records, which must therefore outlive the result and not
    // grow or move. An id that no line claims stays null.
    std::vector<const Record*> byId(kResourceIdCount, nullptr);
    std::map<std::string, int> lineOfText;
    std::array<int, 3> totals{};
    std::vector<std::array<int, 3>> groupCounts(kGroupCount, std::array<int, 3>{});
    std::vector<std::vector<int>> fetchLines(kGroupCount);
    // One slot per fetch position of each group, holding the line that took it. 0 means free,
    // which works because line numbers start at 1. DelayLoad_Background4, 574 to 578, gets five
    // slots.
    for (int g = 0; g < kGroupCount; ++g)
        fetchLines[g].assign(static_cast<size_t>(kGroups[g].lastId - kGroups[g].firstId + 1), 0);

    for (const Record& record : records)
    {
        if (const Record* earlier = byId[static_cast<size_t>(record.id)])
        {
            errors.AtLine(record.line, "id " + std::to_string(record.id) + " appears twice (first on line " +
                                           std::to_string(earlier->line) + ")");
            // The first line keeps the id. The second is left out of the remaining checks and the
            // counts, so it cannot cause misleading messages there.
            continue;
        }
        byId[static_cast<size_t>(record.id)] = &record;
        // emplace leaves the first entry in place, so its line can be named in the message. Two
        // ids with one text would define the same C++ global twice.
        if (const auto [it, inserted] = lineOfText.emplace(record.text, record.line); !inserted)
        {
            errors.AtLine(record.line, "id text " + record.text + " appears twice (first on line " +
                                           std::to_string(it->second) + ")");
        }

        const GroupRange& group = kGroups[record.group];
        // Together with the test for missing ids this ties each group to exactly its own range,
        // which WriteSource walks from firstId to lastId.
        if (record.id < group.firstId || record.id > group.lastId)
        {
            errors.AtLine(record.line, "id " + std::to_string(record.id) + " lies outside group " +
                                           std::string(group.name) + " (ids " + std::to_string(group.firstId) +
                                           " to " + std::to_string(group.lastId) + ")");
        }
        std::vector<int>& positions = fetchLines[static_cast<size_t>(record.group)];
        const int groupSize = static_cast<int>(positions.size());
        // Positions that are in range and not doubled, as many as the group has ids, must fill
        // each slot once. WriteSource needs this to build the fetch order without gaps.
        if (record.fetchPosition < 0 || record.fetchPosition >= groupSize)
        {
            errors.AtLine(record.line, "fetch position " + std::to_string(record.fetchPosition) +
                                           " is outside 0 to " + std::to_string(groupSize - 1) + " of group " +
                                           std::string(group.name));
        }
        else if (const int earlierLine = positions[static_cast<size_t>(record.fetchPosition)]; earlierLine != 0)
        {
            errors.AtLine(record.line, "fetch position " + std::to_string(record.fetchPosition) + " of group " +
                                           std::string(group.name) + " appears twice (first on line " +
                                           std::to_string(earlierLine) + ")");
        }
        else
        {
            positions[static_cast<size_t>(record.fetchPosition)] = record.line;
        }

        const std::optional<Kind> prefixKind = KindOfPrefix(record.text);
        if (record.text == kMismatchedPrefixId)
        {
            if (record.kind != Kind::Image)
                errors.AtLine(record.line, record.text + " must be an image, not a " + KindName(record.kind));
        }
        else if (prefixKind != record.kind)
        {
            errors.AtLine(record.line, record.text + " is of kind " + KindName(record.kind) + " but its prefix is not " +
                                           std::string(kKindPrefixes[static_cast<size_t>(record.kind)]));
        }

        const size_t kindIndex = static_cast<size_t>(record.kind);
        ++totals[kindIndex];
        ++groupCounts[static_cast<size_t>(record.group)][kindIndex];
    }

    // The writers dereference each entry, so a single gap has to count as an error that keeps main
    // from calling them.
    for (int id = 0; id < kResourceIdCount; ++id)
    {
        if (!byId[static_cast<size_t>(id)])
            errors.InFile("id " + std::to_string(id) + " is missing");
    }
    for (int g = 0; g < kGroupCount; ++g)
    {
        // The arrays are compared element by element, so an image swapped for a sound is found
        // even when the group's size is right.
        if (groupCounts[static_cast<size_t>(g)] != kGroups[g].kindCounts)
        {
            errors.InFile("group " + std::string(kGroups[g].name) + " has " +
                          CountsText(groupCounts[static_cast<size_t>(g)]) + "; expected " +
                          CountsText(kGroups[g].kindCounts));
        }
    }
    if (totals != kKindTotals)
        errors.InFile("the list has " + CountsText(totals) + "; expected " + CountsText(kKindTotals));
    return byId;
}

// The group name without underscores, as the assigner's name spells it.
std::string GroupIdentifier(std::string_view group)
{
    // "DelayLoad_Background1" becomes "DelayLoadBackground1". Two groups must not differ by
    // underscores alone, or their generated names would collide.
    std::string name;
    for (const char c : group)
    {
        if (c != '_')
            name += c;
    }
    return name;
}

// The header's declarations, the source's definitions and the assigner table all take the name
// from here, so they cannot drift apart. "DelayLoad_Store" gives "AssignDelayLoadStoreGlobals".
std::string AssignerName(std::string_view group)
{
    return "Assign" + GroupIdentifier(group) + "Globals";
}

// Images and fonts are global pointers that start null; a sound is a plain number that starts at
// 0.
constexpr std::array<std::string_view, 3> kGlobalTypes = {"Tavo::MemoryImage*", "Tavo::_Font*", "int64_t"};
constexpr std::array<std::string_view, 3> kGlobalInitialValues = {"nullptr", "nullptr", "0"};
constexpr std::array<std::string_view, 3> kEntryKinds = {"ResourceGlobalKind::Image", "ResourceGlobalKind::Font",
                                                         "ResourceGlobalKind::Sound"};
// Used as a designated initialiser, so the name must be the member that can hold the address of a
// global of this kind.
constexpr std::array<std::string_view, 3> kEntryMembers = {"image", "font", "sound"};

// Only builds the text; main writes it out. The two graphics classes are just declared, which is
// enough for pointers and keeps their headers out of the generated one.
std::string WriteHeader(const std::vector<const Record*>& byId)
{
    std::ostringstream out;
    out << "#pragma once\n\n"
        << "// Written at build time from game/data/resource_ids.txt; edit that list instead.\n\n"
        << "#include <cstdint>\n\n"
        << "#include \"game/data/resource_table.h\"\n\n"
        << "namespace Tavo\n{\nclass MemoryImage;\nclass _Font;\n} // namespace Tavo\n\n";
    for (const Record* record : byId)
        out << "extern " << kGlobalTypes[static_cast<size_t>(record->kind)] << " " << record->text << ";\n";
    out << "\n";
    for (const GroupRange& group : kGroups)
        out << "bool " << AssignerName(group.name) << "(Tavo::ResourceManager* manager);\n";
    return out.str();
}

// Builds the source in an order C++ requires: the globals before the table that takes their
// addresses, the fetch lists before the assigners that use them, and the assigners before the
// table that names them. The result of CheckRecords must be free of errors.
std::string WriteSource(const std::vector<const Record*>& byId)
{
    std::ostringstream out;
    out << "// Written at build time from game/data/resource_ids.txt; edit that list instead.\n\n"
        << "#include \"game/data/resource_globals.h\"\n\n";
    for (const Record* record : byId)
    {
        const size_t kind = static_cast<size_t>(record->kind);
        out << kGlobalTypes[kind] << " " << record->text << " = " << kGlobalInitialValues[kind] << ";\n";
    }

    out << "\nconst ResourceGlobalEntry gResourceGlobalTable[RESOURCE_ID_COUNT] = {\n";
    // Written in id order without the id itself, because an entry's index in the generated array
    // is its id.
    for (const Record* record : byId)
    {
        const size_t kind = static_cast<size_t>(record->kind);
        out << "    {" << kEntryKinds[kind] << ", {." << kEntryMembers[kind] << " = &" << record->text << "}},\n";
    }
    out << "};\n\nnamespace\n{\n";
    for (int g = 0; g < kGroupCount; ++g)
    {
        const GroupRange& group = kGroups[g];
        // The slots start as null and are filled by fetch position, not by id. If ids 3 and 4 of
        // LoaderBar had the positions 1 and 0, id 4 would be listed first. CheckRecords has made
        // sure that no slot stays empty.
        std::vector<const Record*> inFetchOrder(static_cast<size_t>(group.lastId - group.firstId + 1));
        for (int id = group.firstId; id <= group.lastId; ++id)
        {
            const Record* record = byId[static_cast<size_t>(id)];
            inFetchOrder[static_cast<size_t>(record->fetchPosition)] = record;
        }
        out << "const ResourceFetch k" << GroupIdentifier(group.name) << "Fetches[] = {\n";
        for (const Record* record : inFetchOrder)
            out << "    {" << record->id << ", \"" << record->text << "\"},\n";
        out << "};\n";
    }
    out << "} // namespace\n\n";
    for (const GroupRange& group : kGroups)
    {
        out << "bool " << AssignerName(group.name) << "(Tavo::ResourceManager* manager)\n{\n"
            << "    return AssignResourceGroupGlobals(manager, k" << GroupIdentifier(group.name) << "Fetches);\n}\n\n";
    }
    // Here the group name keeps its underscores, as it is spelled in kGroups; only the function
    // name loses them.
    out << "const ResourceGroupAssigner gResourceGroupAssigners[kResourceGroupCount] = {\n";
    for (const GroupRange& group : kGroups)
        out << "    {\"" << group.name << "\", " << AssignerName(group.name) << "},\n";
    out << "};\n";
    return out.str();
}

// Writes beside the target and renames, so that an interrupted run leaves no half-written table for
// the next build to take as up to date.
bool WriteFile(const std::string& path, const std::string& contents)
{
    // In the same directory as the target, so the rename does not have to cross file systems.
    const std::string temporary = path + ".tmp";
    {
        // Binary mode keeps the line ends as "\n" on each platform, so the same list gives the
        // same bytes.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << contents;
        // Buffered output may fail only when it is flushed, on a full disk for instance. Closing
        // before the test lets that failure show in the stream's state.
        out.close();
        if (!out)
        {
            std::cerr << "resource_table_generator: cannot write " << temporary << "\n";
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::cerr << "resource_table_generator: cannot rename " << temporary << " to " << path << "\n";
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

// Returns 2 for a wrong call, 1 for a list or file that fails, and 0 once both outputs are
// written, so a build step can stop on any value but 0.
int main(int argc, char* argv[])
{
    if (argc != 4)
    {
        std::cerr << "usage: resource_table_generator <resource_ids.txt> <header out> <source out>\n";
        return 2;
    }
    const std::string listPath = argv[1];
    std::ifstream in(listPath, std::ios::binary);
    if (!in)
    {
        std::cerr << listPath << ": cannot open the resource id list\n";
        return 1;
    }
    ErrorList errors(listPath);
    const std::vector<Record> records = ReadRecords(in, errors);
    // getline ends the loop at the end of the file and on a read error alike. Without this test a
    // list cut short by an error would be reported as a long row of missing ids.
    if (in.bad())
    {
        std::cerr << listPath << ": read error\n";
        return 1;
    }
    const std::vector<const Record*> byId = CheckRecords(records, errors);
    // Must come before the writers, which trust the null-free table and the filled fetch
    // positions.
    if (errors.Count() > 0)
    {
        std::cerr << listPath << ": " << errors.Count() << " error(s); no resource tables written\n";
        return 1;
    }
    // The header goes first, and a failure there skips the source. Both texts come from the same
    // byId, so their declarations and definitions match.
    if (!WriteFile(argv[2], WriteHeader(byId)) || !WriteFile(argv[3], WriteSource(byId)))
        return 1;
    return 0;
}
