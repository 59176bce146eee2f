// Kept copies of one key within one second each get a file of their own, never one that exists.
#include "lib/storage/DamagedEntries.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace
{

namespace fs = std::filesystem;
using Vireo::DamagedEntries;

TEST(DamagedEntriesNameTest, EveryCopyOfOneStemGetsAFreeName)
{
    PlumeTest::TempFolder folder { "plume-free-name" };
    // Left by an earlier run: taken names are skipped, never written over.
    std::ofstream(folder / "saveData001_20270102T101010Z.txt") << "earlier";
    std::ofstream(folder / "saveData001_20270102T101010Z_2.txt") << "earlier";
    std::set<fs::path> names;
    for (int i = 0; i < 200; ++i)
    {
        fs::path path = DamagedEntries::FreeName(folder.Path(), "saveData001_20270102T101010Z", ".txt");
        ASSERT_FALSE(fs::exists(path)) << path;
        ASSERT_TRUE(names.insert(path).second) << path;
        std::ofstream(path) << i;
    }
    EXPECT_TRUE(names.count(folder / "saveData001_20270102T101010Z_1.txt"));
    EXPECT_EQ(DamagedEntries::FreeName(folder.Path(), "other", ".txt"), folder / "other.txt");
}

} // namespace
