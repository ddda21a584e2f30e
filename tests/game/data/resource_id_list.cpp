/*
 * Parses the resource id list on first use and serves it to the tests as plain structs, with the
 * kind turned into text. Lookup by id text and selection by group both scan that one cached
 * vector, so the list is read from disk once per process.
 */
#include "tests/game/data/resource_id_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/sampledata/resource_id_list.h"

namespace TestSupport
{

const std::vector<ResourceIdLine>& ResourceIdLines()
{
    static const std::vector<ResourceIdLine> lines = [] {
        std::vector<SampleData::ResourceIdEntry> entries;
        std::string error;
        // A failed read is reported once, while the cache is built; later callers get the cached
        // lines without another report.
        if (!SampleData::ReadResourceIdListFile(TAVO_RESOURCE_ID_LIST, entries, error))
            ADD_FAILURE() << error;
        std::vector<ResourceIdLine> read;
        for (const SampleData::ResourceIdEntry& entry : entries)
            read.push_back({entry.id, entry.name, SampleData::ResourceKindName(entry.kind), entry.group,
                            entry.fetchPosition});
        return read;
    }();
    return lines;
}

int ResourceIdOf(const std::string& text)
{
    for (const ResourceIdLine& line : ResourceIdLines())
    {
        if (line.text == text)
            return line.id;
    }
    ADD_FAILURE() << "no resource id " << text;
    // Id 0 is a real id, so the caller can go on indexing after the failure is recorded.
    return 0;
}

std::vector<ResourceIdLine> GroupInFetchOrder(const std::string& group)
{
    std::vector<ResourceIdLine> lines;
    for (const ResourceIdLine& line : ResourceIdLines())
    {
        if (line.group == group)
            lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.fetchPosition < b.fetchPosition; });
    return lines;
}

} // namespace TestSupport
