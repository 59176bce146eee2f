// A header read takes only the first bytes of a regular file, and a whole read keeps no spare
// room past the file (what is read stays in memory: pictures, bundles, saves).
#include "platform/file/FileIO.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;
using Engine::FileIO::ReadStatus;

TEST(FileHeadRead, TakesTheFirstBytesOfRegularFilesOnly)
{
    PlumeTest::TempFolder folder;
    std::ofstream(folder / "text") << "0123456789";
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(folder / "dir");

    struct Case
    {
        fs::path path;
        size_t count;
        ReadStatus status;
        std::string bytes;
    } cases[] = {
        { folder / "text", 4, ReadStatus::Ok, "0123" },
        { folder / "text", 64, ReadStatus::Ok, "0123456789" }, // shorter than asked
        { folder / "text", 0, ReadStatus::Ok, "" },
        { fifo, 4, ReadStatus::NotRegular, "" }, // would block if read
        { folder / "dir", 4, ReadStatus::NotRegular, "" },
        { folder / "missing", 4, ReadStatus::Missing, "" },
    };
    for (const auto& c : cases)
    {
        auto result = Engine::FileIO::ReadHead(c.path, c.count);
        EXPECT_EQ(c.status, result.status) << c.path << " " << result.error;
        EXPECT_EQ(c.bytes, std::string(result.bytes.begin(), result.bytes.end())) << c.path;
    }
    EXPECT_EQ(10u, Engine::FileIO::ReadHead(folder / "text", 4).size) << "the whole file's size";
}

TEST(FileHeadRead, AWholeReadHoldsNoSpareRoom)
{
    PlumeTest::TempFolder folder;
    for (size_t size : { size_t(0), size_t(1), size_t(4096), size_t(100000) })
    {
        const fs::path path = folder / ("f" + std::to_string(size));
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        auto result = Engine::FileIO::ReadWhole(path);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(size, result.bytes.size());
        EXPECT_EQ(size, result.bytes.capacity()) << "read to its end in a buffer of its size";
    }
}

} // namespace
