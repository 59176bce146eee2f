/*
 * Exercises whole-file writing and reading against a real file system in temporary folders. A
 * write goes to a temporary name next to the target and then takes the target's place, so the
 * tests block that name, fill the disk or make the folder read-only, and check that the old
 * content survives and the reason is reported. Reads are checked for the kinds of file they refuse
 * and for the size cap.
 */
#include "platform/file/FileIO.h"

#include "tests/support/FailingFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Engine::FileIO::ReadStatus;
using PlumeTest::TempFolder;

// Reads through a plain stream, so the content checks do not depend on FileIO::ReadWhole. A file
// that cannot be opened comes back as an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST(FileIO, WritesAndReadsBackWholeFiles)
{
    TempFolder folder;
    fs::path path = folder / "new/sub/file.bin"; // folders are created
    // The explicit length 4 keeps the embedded zero byte; without it the string would end after
    // "a".
    std::string bytes("a\0b\xff", 4);
    ASSERT_TRUE(Engine::FileIO::WriteAtomic(path, bytes));
    auto read = Engine::FileIO::ReadWhole(path);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), bytes);
    EXPECT_FALSE(fs::exists(Engine::FileIO::TemporaryPathFor(path)));

    // An empty file must read as Ok with no bytes, which keeps it apart from a failed read.
    ASSERT_TRUE(Engine::FileIO::WriteAtomic(path, std::string_view("")));
    read = Engine::FileIO::ReadWhole(path);
    EXPECT_TRUE(read.ok());
    EXPECT_TRUE(read.bytes.empty());

    struct stat info {};
    ASSERT_TRUE(Engine::FileIO::WriteAtomic(folder / "private", std::string_view("x"), nullptr, { .mode = 0600 }));
    ASSERT_EQ(::stat((folder / "private").c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A symlink planted at the temporary name must not carry the write to its target.
TEST(FileIO, PlantedSymlinkAtTheTemporaryIsNotFollowed)
{
    TempFolder folder;
    fs::path path = folder / "state.dat";
    fs::path victim = folder / "victim.txt";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, Engine::FileIO::TemporaryPathFor(path));

    ASSERT_TRUE(Engine::FileIO::WriteAtomic(path, std::string_view("new state")));
    EXPECT_EQ(ReadAll(victim), "precious");
    EXPECT_EQ(ReadAll(path), "new state");
    EXPECT_FALSE(fs::is_symlink(path));
    // symlink_status looks at the name itself, so a link left behind would be noticed even if its
    // target were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Engine::FileIO::TemporaryPathFor(path))));

    // A stale temporary from a crash is replaced the same way.
    std::ofstream(Engine::FileIO::TemporaryPathFor(path)) << "half a file";
    ASSERT_TRUE(Engine::FileIO::WriteAtomic(path, std::string_view("again")));
    EXPECT_EQ(ReadAll(path), "again");
}

TEST(FileIO, FailedWriteKeepsTheOldFileAndSaysWhy)
{
    TempFolder folder;
    fs::path path = folder / "state.dat";
    ASSERT_TRUE(Engine::FileIO::WriteAtomic(path, std::string_view("old")));
    // A folder with something in it can be neither opened for writing nor removed like a file, so
    // the write fails before it touches the target.
    fs::create_directories(Engine::FileIO::TemporaryPathFor(path) / "x");
    Engine::FileIO::WriteError error;
    EXPECT_FALSE(Engine::FileIO::WriteAtomic(path, std::string_view("new"), &error));
    EXPECT_NE(error.errorNumber, 0);
    EXPECT_NE(error.text.find("state.dat.tmp"), std::string::npos) << error.text;
    EXPECT_EQ(ReadAll(path), "old");
}

TEST(FileIO, FullDiskAndReadOnlyFolderFailWithTheSystemsReason)
{
    TempFolder folder;
    fs::path disk = folder / "disk";
    PlumeTest::SmallDisk small(disk, 64 * 1024);
    if (!small.available())
        GTEST_SKIP() << "no rights to mount a small file system here";
    fs::path path = disk / "state.dat";
    ASSERT_TRUE(Engine::FileIO::WriteAtomic(path, std::string_view("old")));
    small.Fill();
    Engine::FileIO::WriteError error;
    // 32 KiB would fit on the empty 64 KiB disk. It fails only because of Fill, and the same write
    // succeeds after Free.
    EXPECT_FALSE(Engine::FileIO::WriteAtomic(path, std::string(32 * 1024, 'n'), &error));
    EXPECT_EQ(error.errorNumber, ENOSPC);
    EXPECT_NE(error.text.find("No space left on device"), std::string::npos) << error.text;
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_FALSE(fs::exists(Engine::FileIO::TemporaryPathFor(path)));
    small.Free();
    EXPECT_TRUE(Engine::FileIO::WriteAtomic(path, std::string(32 * 1024, 'n')));

    PlumeTest::ReadOnlyFolder readOnly(disk);
    ASSERT_TRUE(readOnly.available());
    EXPECT_FALSE(Engine::FileIO::WriteAtomic(path, std::string_view("ro"), &error));
    // The error depends on how the folder was made read-only: EROFS for a read-only mount, EACCES
    // for missing permissions.
    EXPECT_TRUE(error.errorNumber == EROFS || error.errorNumber == EACCES) << error.text;
    readOnly.Restore();
    EXPECT_TRUE(Engine::FileIO::WriteAtomic(path, std::string_view("rw")));
    EXPECT_EQ(ReadAll(path), "rw");
}

TEST(FileIO, ReadsOnlyRegularFilesWithinTheCap)
{
    TempFolder folder;
    fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::path big = folder / "big";
    {
        std::ofstream(big) << "";
        fs::resize_file(big, 3 * 1024 * 1024); // sparse: costs no disk
    }
    fs::create_directories(folder / "dir");
    std::ofstream(folder / "small") << "12345";
    fs::create_symlink(folder / "small", folder / "link");

    // The cap is inclusive: "12345" has five bytes, so a cap of 4 gives TooLarge and a cap of 5
    // gives Ok. An empty error fragment matches any text, because find("") returns 0. The link
    // case shows that the type check applies to the link's target.
    struct Case
    {
        fs::path path;
        uint64_t cap;
        ReadStatus status;
        const char* error;
    } cases[] = {
        { fifo, 1024, ReadStatus::NotRegular, "a FIFO" }, // would block if opened for reading
        { "/dev/zero", 1024, ReadStatus::NotRegular, "a device" },
        { folder / "dir", 1024, ReadStatus::NotRegular, "a folder" },
        { big, 1024 * 1024, ReadStatus::TooLarge, "larger than 1 MiB" },
        { folder / "missing", 1024, ReadStatus::Missing, "" },
        { folder / "small", 4, ReadStatus::TooLarge, "larger than" },
        { folder / "small", 5, ReadStatus::Ok, "" },
        { folder / "link", 5, ReadStatus::Ok, "" },
    };
    for (const auto& c : cases)
    {
        auto read = Engine::FileIO::ReadWhole(c.path, c.cap);
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.path << ": " << read.error;
        if (c.status != ReadStatus::Ok)
        {
            EXPECT_TRUE(read.bytes.empty()) << c.path;
        }
    }
}

} // namespace
