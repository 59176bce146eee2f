// A save that fails (here the data folder's place is taken by a file, as a full disk refuses a
// write) is tried again on a timer: once the write can succeed, the change becomes lasting
// without the player changing anything more.
#include "platform/prefs/file/FilePrefsStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace
{

namespace fs = std::filesystem;
using Engine::FilePrefsStore;

TEST(WriteRetryTest, AFailedSaveIsTriedAgainUntilItLands)
{
    PlumeTest::TempFolder work { "plume-write-retry" };
    const fs::path blocked = work.Path() / "data";
    std::ofstream(blocked) << "a file where the data folder goes";
    FilePrefsStore store(blocked / FilePrefsStore::kFileName);
    store.SetString("gems", "70");
    store.SaveChanges(std::chrono::milliseconds(500));
    ASSERT_LT(store.DurableChangeCount(), store.ChangeCount()) << "the first write fails";

    fs::remove(blocked); // space is back
    // Waits for the timer's retry (it starts after a quarter of a second and doubles).
    for (int i = 0; i < 1000 && store.DurableChangeCount() < store.ChangeCount(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(store.DurableChangeCount(), store.ChangeCount()) << "lasting without another change";
    FilePrefsStore reread(blocked / FilePrefsStore::kFileName, FilePrefsStore::Access::ReadOnly);
    EXPECT_EQ("70", reread.GetString("gems"));
}

TEST(WriteRetryTest, ARetryNeverWritesAnOlderStateOverANewerOne)
{
    PlumeTest::TempFolder work { "plume-write-retry" };
    const fs::path blocked = work.Path() / "data";
    std::ofstream(blocked) << "a file where the data folder goes";
    FilePrefsStore store(blocked / FilePrefsStore::kFileName);
    store.SetString("gems", "70");
    store.SaveChanges(std::chrono::milliseconds(500));
    fs::remove(blocked);
    store.SetString("gems", "50");
    ASSERT_TRUE(store.Save()) << "the newer state, written on this thread";
    std::this_thread::sleep_for(FilePrefsStore::kFirstRetryDelay * 3);
    FilePrefsStore reread(blocked / FilePrefsStore::kFileName, FilePrefsStore::Access::ReadOnly);
    EXPECT_EQ("50", reread.GetString("gems"));
}

} // namespace
