#include "tests/game/data/resource_id_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace TestSupport
{

const std::vector<ResourceIdLine>& ResourceIdLines()
{
    static const std::vector<ResourceIdLine> lines = [] {
        std::vector<ResourceIdLine> read;
        std::ifstream in(TAVO_RESOURCE_ID_LIST);
        for (std::string text; std::getline(in, text);)
        {
            if (text.empty() || text[0] == '#')
                continue;
            std::istringstream columns(text);
            ResourceIdLine line;
            columns >> line.id >> line.text >> line.kind >> line.group >> line.fetchPosition;
            read.push_back(line);
        }
        std::sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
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
