#pragma once

#include <string>
#include <vector>

namespace TestSupport
{

// One line of game/data/resource_ids.txt: the expectations the assigners are checked against.
struct ResourceIdLine
{
    int id = 0;
    std::string text;
    std::string kind;
    std::string group;
    int fetchPosition = 0;
};

// The lines of the real list, in id order.
const std::vector<ResourceIdLine>& ResourceIdLines();
// The id of an id text; fails the test when there is none.
int ResourceIdOf(const std::string& text);
// The lines of one group, in its fetch order.
std::vector<ResourceIdLine> GroupInFetchOrder(const std::string& group);

} // namespace TestSupport
