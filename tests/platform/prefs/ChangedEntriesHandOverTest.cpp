// The writer thread keeps its own copy of the entries and gets only what each frame changed:
// whatever the order of changes, frame saves, clears and main-thread saves, the file holds the
// store as it is in memory.
#include "platform/prefs/file/FilePrefsStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>

namespace
{

using Engine::FilePrefsStore;

std::map<std::string, std::string> Entries(const FilePrefsStore& store)
{
    std::map<std::string, std::string> entries;
    store.ForEach([&](const std::string& key, const std::string& value) { entries[key] = value; });
    return entries;
}

std::map<std::string, std::string> OnDisk(const std::filesystem::path& path)
{
    return Entries(FilePrefsStore(path, FilePrefsStore::Access::ReadOnly));
}

void WaitDurable(const FilePrefsStore& store)
{
    for (int i = 0; i < 5000 && store.DurableChangeCount() < store.ChangeCount(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(ChangedEntriesHandOverTest, TheFileFollowsEveryKindOfChange)
{
    PlumeTest::TempFolder folder;
    const auto path = folder / FilePrefsStore::kFileName;
    {
        FilePrefsStore seed(path);
        for (int i = 0; i < 40; ++i)
            seed.SetString("slot" + std::to_string(i), std::string(200, char('a' + i % 26)));
        ASSERT_TRUE(seed.Save());
    }
    FilePrefsStore store(path);
    const std::chrono::microseconds noWait { 0 };

    // The first hand-over carries everything; later ones only the changed entries.
    store.SetString("slot3", "changed");
    store.SaveChanges(noWait);
    store.DeleteKey("slot4");
    store.SetString("new", "value");
    store.SaveChanges(noWait);
    WaitDurable(store);
    EXPECT_EQ(Entries(store), OnDisk(path));

    // A key set and removed within a frame, or removed and set again.
    store.SetString("brief", "x");
    store.DeleteKey("brief");
    store.DeleteKey("slot5");
    store.SetString("slot5", "back");
    store.SaveChanges(noWait);
    WaitDurable(store);
    EXPECT_EQ(Entries(store), OnDisk(path));

    // A main-thread save drops what waits for the writer; the hand-over after it is whole again.
    store.SetString("slot6", "before the save");
    store.SaveChanges(noWait);
    store.SetString("slot7", "saved at once");
    ASSERT_TRUE(store.Save());
    store.SetString("slot8", "after the save");
    store.SaveChanges(noWait);
    WaitDurable(store);
    EXPECT_EQ(Entries(store), OnDisk(path));

    // Cleared, then filled again in the same frame and the next.
    store.DeleteAll();
    store.SetString("only", "one");
    store.SaveChanges(noWait);
    store.SetString("second", "two");
    store.SaveChanges(noWait);
    WaitDurable(store);
    EXPECT_EQ((std::map<std::string, std::string> { { "only", "one" }, { "second", "two" } }), OnDisk(path));
}

TEST(ChangedEntriesHandOverTest, FramesFasterThanTheWriterLoseNothing)
{
    PlumeTest::TempFolder folder;
    const auto path = folder / FilePrefsStore::kFileName;
    FilePrefsStore store(path);
    // Frames that hand over while the writer is busy fold into the job it has not taken yet.
    std::mt19937 random(7);
    for (int frame = 0; frame < 400; ++frame)
    {
        for (int change = 0; change < 3; ++change)
        {
            std::string key = "k" + std::to_string(random() % 30);
            switch (random() % 8)
            {
            case 0: store.DeleteKey(key); break;
            default: store.SetString(key, std::to_string(frame) + "." + std::to_string(change)); break;
            }
        }
        if (frame == 150)
            store.DeleteAll();
        if (frame == 250)
        {
            ASSERT_TRUE(store.Save());
        }
        store.SaveChanges(std::chrono::microseconds { 0 });
    }
    WaitDurable(store);
    EXPECT_EQ(Entries(store), OnDisk(path));
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(Entries(store), OnDisk(path));
}

} // namespace
