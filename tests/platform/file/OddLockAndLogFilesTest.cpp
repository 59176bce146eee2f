// A lock or log file that is not a plain file of one name (planted as a symlink, FIFO, folder
// or a hard link to a file outside the data folder) is set aside, never written through, and
// the game goes on with a fresh one.
#include "platform/engine/Log.h"
#include "platform/file/FileIO.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using namespace Engine;
using PlumeTest::TempFolder;

std::string ReadAll(const fs::path& path)
{
    std::string text;
    FileIO::ReadText(path, text);
    return text;
}

// rfind with a start of 0 can match only at the very beginning of the name, so this is a
// starts-with test, and each match adds 1. A file named exactly "plume.log" is not counted for the
// prefix "plume.log.linked-".
int AsideCount(const fs::path& folder, std::string_view prefix)
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += entry.path().filename().string().rfind(prefix, 0) == 0;
    return count;
}

TEST(OddLockAndLogFilesTest, ALockThatIsNotAPlainFileIsSetAsideAndAFreshOneTaken)
{
    struct Case
    {
        const char* name;
        // Puts the odd file at the lock's path before the lock is tried. The FIFO and folder cases
        // have no use for the outside file.
        void (*plant)(const fs::path& lock, const fs::path& outside);
    };
    const Case cases[] = {
        { "a symlink", [](const fs::path& lock, const fs::path& outside) { fs::create_symlink(outside, lock); } },
        { "a hard link", [](const fs::path& lock, const fs::path& outside) { fs::create_hard_link(outside, lock); } },
        { "a FIFO", [](const fs::path& lock, const fs::path&) { ASSERT_EQ(0, ::mkfifo(lock.c_str(), 0600)); } },
        { "a folder", [](const fs::path& lock, const fs::path&) { fs::create_directories(lock / "inside"); } },
    };
    for (const Case& c : cases)
    {
        // New folders for every case, so the count of files set aside at the end is of this case
        // alone. A hard link cannot cross file systems, so both folders have to be on the same
        // one.
        TempFolder data { "plume-odd-lock" }, elsewhere { "plume-odd-lock-outside" };
        const fs::path outside = elsewhere.Path() / "precious.txt";
        std::ofstream(outside) << "not the game's";
        const fs::path lock = data.Path() / FileIO::FolderLock::kFileName;
        c.plant(lock, outside);

        FileIO::FolderLock taken;
        std::string error;
        ASSERT_TRUE(taken.TryLock(data.Path(), error)) << c.name << ": " << error;
        // Writing through the symlink or the hard link would have changed this text.
        EXPECT_EQ("not the game's", ReadAll(outside)) << c.name;
        struct stat info {};
        // lstat looks at the name itself. stat would follow a symlink left in place and report the
        // outside file, which is regular and has one link, so the next check would pass wrongly.
        ASSERT_EQ(0, ::lstat(lock.c_str(), &info)) << c.name;
        // A hard link left in place would show a link count of 2.
        EXPECT_TRUE(S_ISREG(info.st_mode) && info.st_nlink == 1) << c.name << ": a fresh lock";
        // The fresh lock holds the process id and a newline: for process 412, "412\n".
        EXPECT_EQ(std::to_string(::getpid()) + "\n", ReadAll(lock)) << c.name;
        EXPECT_NE(std::string::npos, taken.Note().find(lock.string())) << c.name << ": " << taken.Note();
        EXPECT_EQ(1, AsideCount(data.Path(), std::string(FileIO::FolderLock::kFileName) + ".damaged-")) << c.name;
    }
    // A plain lock is simply taken.
    TempFolder data { "plume-odd-lock" };
    // Taken, released and taken again by one object; an empty note at the end means that nothing
    // had to be set aside.
    FileIO::FolderLock first;
    std::string error;
    ASSERT_TRUE(first.TryLock(data.Path(), error)) << error;
    first.Unlock();
    ASSERT_TRUE(first.TryLock(data.Path(), error)) << error;
    EXPECT_TRUE(first.Note().empty());
}

TEST(OddLockAndLogFilesTest, ALogWithASecondNameIsSetAsideBeforeAnythingIsAppended)
{
    TempFolder data { "plume-odd-log" }, elsewhere { "plume-odd-log-outside" };
    const fs::path outside = elsewhere.Path() / "precious.txt";
    std::ofstream(outside) << "not the game's";
    const fs::path log = data.Path() / "plume.log";
    // Both names now stand for the same file, so a line appended to the log would also appear in
    // the outside one.
    fs::create_hard_link(outside, log);

    ASSERT_TRUE(Log::OpenFile(log.string()));
    Log::Report(LogLevel::Warning, "a line for the game's own log");
    Log::CloseFile();
    EXPECT_EQ("not the game's", ReadAll(outside));
    EXPECT_NE(std::string::npos, ReadAll(log).find("a line for the game's own log"));
    // The line reported above does not contain these words, so the log itself has recorded why the
    // old file was set aside.
    EXPECT_NE(std::string::npos, ReadAll(log).find("hard link"));
    EXPECT_EQ(1, AsideCount(data.Path(), "plume.log.linked-"));
}

} // namespace
