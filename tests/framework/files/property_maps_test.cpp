#include "framework/files/property_maps.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{
// The text table is written on the loading thread while the main thread looks texts up; the maps
// rebalance on every insertion, so an unguarded reader walks freed or half-linked nodes.
TEST(PropertyMaps, AWriterThreadAndAReaderSeeWholeEntries)
{
    Tavo::PropertyMaps maps;
    maps.SetString("FIXED", "fixed text");
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i)
            maps.SetString("KEY" + std::to_string(i % 500), "text " + std::to_string(i));
        done = true;
    });
    int reads = 0;
    while (!done || reads == 0)
    {
        std::string found;
        ASSERT_TRUE(maps.FindString("FIXED", found));
        ASSERT_EQ(found, "fixed text");
        const std::string text = maps.GetString("KEY7", "text 7");
        ASSERT_EQ(text.rfind("text ", 0), 0u);
        ++reads;
    }
    writer.join();
    EXPECT_EQ(maps.Values().strings.size(), 501u);
    EXPECT_EQ(maps.GetString("KEY499", ""), "text 19999");
}

TEST(PropertyMaps, CopiesAreIndependent)
{
    Tavo::PropertyMaps maps;
    maps.SetString("A", "1");
    Tavo::PropertyMaps copy(maps);
    copy.SetString("A", "2");
    maps = copy;
    copy.SetString("A", "3");
    EXPECT_EQ(maps.GetString("A", ""), "2");
}
} // namespace
