/*
 * Tests a key-value store kept in one file, from plain saving and reopening to damage and sudden
 * death of the process. The constructor loads the file and records the outcome; changes then stay
 * in memory until Save replaces the file as a whole. A file that cannot be used is moved to a
 * ".damaged-" name and the store starts empty, except in read-only mode, which leaves the disk
 * alone. Most tests reopen the path with a second store, so that they check what reached the disk.
 * The kill test repeats this with a forked child that is stopped during its saves.
 */
#include "platform/file/FileIO.h"
#include "platform/prefs/file/FilePrefsStore.h"

#include "platform/engine/Log.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Engine::FilePrefsStore;
using PlumeTest::TempFolder;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Writes raw bytes past the store, to plant content that Save would not produce.
void WriteAll(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Looks only at the folder's top level, and directory_iterator gives no fixed order, so a test
// that expects several files must not rely on their positions.
std::vector<fs::path> SetAsideFiles(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            found.push_back(entry.path());
    return found;
}

// Turns 7 into "k7". Sixteen bytes are enough for the letter, any 32-bit int with its sign, and
// the closing zero.
std::string KeyName(int k)
{
    char text[16];
    std::snprintf(text, sizeof text, "k%d", k);
    return text;
}

TEST(FilePrefsStore, KeepsValuesAcrossSaveAndReopen)
{
    TempFolder folder;
    fs::path path = folder / "data" / FilePrefsStore::kFileName; // the folder is created on save
    {
        FilePrefsStore store(path);
        EXPECT_EQ(store.GetLoadResult(), FilePrefsStore::LoadResult::Missing);
        EXPECT_FALSE(store.IsDirty());
        store.SetString("a", "1");
        store.SetString("b", "2");
        store.SetString("a", "3");
        store.SetString("gone", "x");
        store.DeleteKey("gone");
        // Deleting a key that was not set must do no harm.
        store.DeleteKey("never");
        EXPECT_TRUE(store.IsDirty());
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.IsDirty());
        EXPECT_FALSE(fs::exists(Engine::FileIO::TemporaryPathFor(path)));
    }
    // The first store is gone by now, so these values can only come from the file.
    FilePrefsStore store(path);
    EXPECT_EQ(store.GetLoadResult(), FilePrefsStore::LoadResult::Loaded);
    EXPECT_EQ(store.GetString("a"), "3");
    EXPECT_EQ(store.GetString("b", "d"), "2");
    EXPECT_EQ(store.GetString("gone", "d"), "d");
    EXPECT_TRUE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("gone"));
    ASSERT_NE(store.Find("a"), nullptr);
    EXPECT_EQ(*store.Find("a"), "3");

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_TRUE(store.Save());
    // A saved store without keys still loads as Loaded. That differs from a file of zero bytes,
    // which counts as damaged in the test further down.
    EXPECT_EQ(FilePrefsStore(path).GetLoadResult(), FilePrefsStore::LoadResult::Loaded);
    EXPECT_FALSE(FilePrefsStore(path).HasKey("a"));
}

TEST(FilePrefsStore, UnsavedChangesAreNotOnDisk)
{
    TempFolder folder;
    fs::path path = folder / FilePrefsStore::kFileName;
    {
        FilePrefsStore store(path);
        store.SetString("a", "1");
        ASSERT_TRUE(store.Save());
        // Leaving the scope without Save drops this value: the destructor does not write.
        store.SetString("a", "2");
    }
    EXPECT_EQ(FilePrefsStore(path).GetString("a"), "1");
}

TEST(FilePrefsStore, DamagedOrForeignFileIsKeptAsideAndNeverOverwritten)
{
    // Holds the bytes of a valid store, made once in its own folder, from which the damaged
    // variants are cut.
    std::string good;
    {
        TempFolder folder;
        FilePrefsStore store(folder / "p");
        store.SetString("gem", "100");
        ASSERT_TRUE(store.Save());
        good = ReadAll(folder / "p");
    }
    std::string flipped = good;
    // Changes a single bit in the middle and keeps the length, so a size check alone would not
    // find it.
    flipped[flipped.size() / 2] ^= 0x01;
    const std::pair<const char*, std::string> cases[] = {
        { "truncated", good.substr(0, good.size() - 3) },
        { "flipped byte", flipped },
        { "foreign text", "{\"gem\": 100}" },
        { "empty", "" },
    };
    for (const auto& [name, content] : cases)
    {
        TempFolder folder;
        fs::path path = folder / FilePrefsStore::kFileName;
        WriteAll(path, content);

        // Must exist before the store, because the constructor does the loading and logs the
        // error.
        Engine::LogCapture capture;
        FilePrefsStore store(path);
        EXPECT_EQ(store.GetLoadResult(), FilePrefsStore::LoadResult::SetAside) << name;
        EXPECT_FALSE(store.HasKey("gem")) << name;
        EXPECT_TRUE(capture.Contains("the store starts empty", Engine::LogLevel::Error)) << name;
        EXPECT_TRUE(capture.Contains(store.GetSetAsidePath().filename().string(), Engine::LogLevel::Error)) << name;

        auto aside = SetAsideFiles(folder.Path());
        ASSERT_EQ(aside.size(), 1u) << name;
        EXPECT_EQ(aside[0], store.GetSetAsidePath());
        EXPECT_EQ(ReadAll(aside[0]), content) << name;

        // The set-aside copy has left the original name, so a new save there must work and leave
        // that copy byte for byte the same.
        store.SetString("gem", "5");
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ReadAll(aside[0]), content) << name;
        EXPECT_EQ(FilePrefsStore(path).GetString("gem"), "5");
    }
}

TEST(FilePrefsStore, ReadOnlyLeavesEverythingAsItIs)
{
    TempFolder folder;
    fs::path path = folder / FilePrefsStore::kFileName;
    WriteAll(path, "not a store");
    // Read-only access reports Rejected instead of SetAside, because it may not rename the file.
    FilePrefsStore rejected(path, FilePrefsStore::Access::ReadOnly);
    EXPECT_EQ(rejected.GetLoadResult(), FilePrefsStore::LoadResult::Rejected);
    EXPECT_NE(rejected.GetLoadError().find("is foreign"), std::string::npos) << rejected.GetLoadError();
    EXPECT_TRUE(SetAsideFiles(folder.Path()).empty());
    EXPECT_EQ(ReadAll(path), "not a store");

    fs::remove(path);
    FilePrefsStore empty(path, FilePrefsStore::Access::ReadOnly);
    empty.SetString("k", "v");
    Engine::LogCapture capture;
    // Save must fail, log the reason and create no file, even though a value was set in memory.
    EXPECT_FALSE(empty.Save());
    EXPECT_TRUE(capture.Contains("is open read-only", Engine::LogLevel::Error));
    EXPECT_FALSE(fs::exists(path));
}

TEST(FilePrefsStore, RepeatedDamageKeepsEveryCopy)
{
    TempFolder folder;
    fs::path path = folder / FilePrefsStore::kFileName;
    WriteAll(path, "first");
    FilePrefsStore first(path);
    // The first store has already moved its file away, so this creates a new one. The second
    // set-aside name must differ from the first, or one copy would be lost.
    WriteAll(path, "second");
    FilePrefsStore second(path);
    auto aside = SetAsideFiles(folder.Path());
    ASSERT_EQ(aside.size(), 2u);
    std::set<std::string> contents { ReadAll(aside[0]), ReadAll(aside[1]) };
    EXPECT_EQ(contents, (std::set<std::string> { "first", "second" }));
}

TEST(FilePrefsStore, AFolderInThePlaceOfTheFileIsMovedAside)
{
    TempFolder folder;
    fs::path path = folder / FilePrefsStore::kFileName;
    // The inner folder shows later that the whole folder was moved with its content.
    fs::create_directories(path / "inner");
    Engine::LogCapture capture;
    FilePrefsStore store(path);
    EXPECT_EQ(store.GetLoadResult(), FilePrefsStore::LoadResult::SetAside);
    EXPECT_TRUE(capture.Contains("cannot be read (a folder)", Engine::LogLevel::Error));
    EXPECT_TRUE(fs::is_directory(store.GetSetAsidePath() / "inner"));
    store.SetString("k", "v");
    EXPECT_TRUE(store.Save());
}

TEST(FilePrefsStore, SaveFailureIsReportedAndKeepsTheOldFile)
{
    TempFolder folder;
    fs::path path = folder / FilePrefsStore::kFileName;
    FilePrefsStore store(path);
    store.SetString("k", "old");
    ASSERT_TRUE(store.Save());
    // The temporary name is taken by a folder: the write cannot start.
    fs::create_directories(Engine::FileIO::TemporaryPathFor(path) / "x");
    store.SetString("k", "new");
    Engine::LogCapture capture;
    EXPECT_FALSE(store.Save());
    // The store stays dirty after a failed save, so the change still counts as unsaved and can be
    // saved later.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(capture.Contains("FilePrefsStore.Save() is failed.", Engine::LogLevel::Error));
    EXPECT_EQ(FilePrefsStore(path).GetString("k"), "old");
}

// A child process saves over and over, each save a whole new generation of values; it is
// killed at random moments. Every time, the file must load, hold one whole generation,
// and never go back to an older one.
TEST(FilePrefsStore, SurvivesBeingKilledDuringSaves)
{
    TempFolder folder;
    fs::path path = folder / FilePrefsStore::kFileName;
    constexpr int kKeys = 24;
    // Builds a value that can be recomputed from its generation and key alone. Generation 1 and
    // key 2 give "1:" followed by 200 + (37 + 202) % 9000 = 439 times the letter "c".
    auto valueOf = [](int generation, int key) {
        // Sizes vary per generation so a torn write would also change the layout.
        std::string value = std::to_string(generation);
        value.push_back(':');
        value.append(size_t(200 + (generation * 37 + key * 101) % 9000), char('a' + key % 26));
        return value;
    };
    auto generationOf = [](const std::string& value) { return std::stoi(value.substr(0, value.find(':'))); };

    // The fixed seed repeats the same save counts and delays on each run, though where a kill
    // lands still depends on the machine's timing.
    std::mt19937 random(1234);
    // -1 means that no saved generation has been seen yet. Only in that state may the file be
    // missing.
    int lastGeneration = -1;
    int killedMidWrite = 0;
    constexpr int kKills = 150;
    for (int kill = 0; kill < kKills; ++kill)
    {
        int pipeFds[2];
        // The child sends one byte through this pipe after each completed save, which lets the
        // parent count them.
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves only through _exit or the kill. A normal return would run the
        // destructors and the rest of the test program in the child too, and TempFolder belongs to
        // the parent.
        if (child == 0)
        {
            ::close(pipeFds[0]);
            FilePrefsStore store(path);
            // Continues from the generation on disk, so the numbers keep growing across kills.
            // stoi stops at the colon: "12:aaa" gives 12.
            int generation = store.HasKey("k0") ? std::stoi(store.GetString("k0")) : 0;
            for (;;)
            {
                ++generation;
                for (int k = 0; k < kKeys; ++k)
                    store.SetString(KeyName(k), valueOf(generation, k));
                if (!store.Save())
                    ::_exit(3);
                char tick = 1;
                if (::write(pipeFds[1], &tick, 1) != 1)
                    ::_exit(4);
            }
        }
        ::close(pipeFds[1]);
        // Let it finish 0-2 saves, then kill it somewhere inside a later one.
        int waitSaves = int(random() % 3);
        for (int i = 0; i < waitSaves; ++i)
        {
            char tick;
            // The parent has closed its own writing end, so if the child dies early, read returns
            // 0 and the assertion fails instead of waiting forever.
            ASSERT_EQ(::read(pipeFds[0], &tick, 1), 1);
        }
        // Spins for 0 to 2999 microseconds. A sleep could overrun such short times and blur where
        // the kill lands.
        auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(random() % 3000);
        while (std::chrono::steady_clock::now() < until)
        {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);
        // A child that was not killed left by itself: code 3 means that Save failed, code 4 that
        // writing to the pipe failed. waitpid has returned, so nothing writes to the file any more
        // while it is checked.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited by itself with " << WEXITSTATUS(status);
        if (fs::exists(Engine::FileIO::TemporaryPathFor(path)))
            ++killedMidWrite;

        FilePrefsStore store(path);
        if (store.GetLoadResult() == FilePrefsStore::LoadResult::Missing)
        {
            ASSERT_EQ(lastGeneration, -1) << "the file disappeared after kill " << kill;
            continue;
        }
        ASSERT_EQ(store.GetLoadResult(), FilePrefsStore::LoadResult::Loaded) << "kill " << kill;
        // The generation is taken from k0 and the other keys are compared with it, so a file
        // mixing two generations fails at the first key that differs.
        int generation = generationOf(store.GetString("k0"));
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(store.GetString(KeyName(k)), valueOf(generation, k)) << "kill " << kill;
        // Equal is allowed, because a kill may land before the child finishes any new save.
        ASSERT_GE(generation, lastGeneration);
        lastGeneration = generation;
    }
    // No kill may leave a file that a later load takes for damaged.
    EXPECT_TRUE(SetAsideFiles(folder.Path()).empty());
    EXPECT_GT(lastGeneration, 0);
    // The kills must really land inside saves for this to prove anything.
    EXPECT_GT(killedMidWrite, kKills / 10);
}

} // namespace

namespace
{

// A FIFO must not block the start, and a huge file must not be read into memory: both are
// set aside unread and the store starts empty.
TEST(FilePrefsStore, AFifoOrAnOversizedStoreIsSetAsideUnread)
{
    // Each case builds its own obstacle at the store's path. The lambdas capture nothing, so they
    // convert to the plain function pointer.
    struct Case
    {
        const char* name;
        void (*make)(const fs::path&);
        const char* said;
    } cases[] = {
        { "fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "cannot be read (a FIFO)" },
        { "oversized",
          [](const fs::path& p) {
              std::ofstream(p) << "PLUMEPRF";
              // One byte over the limit is enough to be refused. The file is extended without
              // writing data, so it takes hardly any disk space.
              fs::resize_file(p, FilePrefsStore::kMaxFileBytes + 1); // sparse
          },
          "is larger than 64 MiB" },
    };
    for (const auto& c : cases)
    {
        TempFolder folder;
        fs::path path = folder / FilePrefsStore::kFileName;
        c.make(path);
        Engine::LogCapture capture;
        FilePrefsStore store(path);
        EXPECT_EQ(store.GetLoadResult(), FilePrefsStore::LoadResult::SetAside) << c.name;
        EXPECT_TRUE(capture.Contains(c.said, Engine::LogLevel::Error)) << c.name;
        // The original name must be free again, or the save below would meet the same obstacle.
        // symlink_status examines the entry without opening it, so the FIFO cannot block the
        // check.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << c.name;
        EXPECT_TRUE(fs::exists(fs::symlink_status(store.GetSetAsidePath()))) << c.name;
        store.SetString("k", "v");
        EXPECT_TRUE(store.Save()) << c.name;
        EXPECT_EQ(FilePrefsStore(path).GetString("k"), "v") << c.name;
    }
}

} // namespace
