// The store reaches the disk at the end of every frame that changed it, and at once when the
// application may be gone soon.
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/file/FilePrefsStore.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FailingFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

namespace
{

namespace fs = std::filesystem;
using Engine::FilePrefsStore;

// Counts writes by the file's change time stamps: one rename per write.
struct Inode
{
    // Stays 0 when stat fails, so two lookups of a missing file compare equal.
    ino_t inode { 0 };
    bool operator==(const Inode&) const = default;
};
// Renaming another file over the path gives it that file's inode, while a rewrite in place would
// keep the old number. Equal values before and after a step are therefore read as no save in
// between.
Inode InodeOf(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? Inode { info.st_ino } : Inode {};
}

// Each test gets its own file store in a temporary folder, installed as the store that
// Engine::Prefs hands out. Tests change values through Engine::Prefs, as a game would, and read
// counters and force saves through m_store.
class FrameSaveTest : public PlumeTest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        auto store = std::make_unique<FilePrefsStore>(Path());
        // The raw pointer is taken before the move, since ownership goes to Engine::Prefs on the
        // next line. It stays usable until TearDown swaps the store out.
        m_store = store.get();
        m_previous = Engine::Prefs::SetStore(std::move(store));
    }
    void TearDown() override
    {
        // The earlier store goes back before the base fixture tears down and while m_folder still
        // exists. m_store must not be used after this line.
        Engine::Prefs::SetStore(std::move(m_previous));
        EngineFixture::TearDown();
    }
    fs::path Path() const { return m_folder / FilePrefsStore::kFileName; }
    // A write past the frame's budget finishes on the writer thread: wait for it, without saving.
    void WaitDurable() const
    {
        // Polls up to 5000 times with a sleep of 1 ms, so it gives up after roughly five seconds
        // or a little more. It reports nothing on giving up; the caller's own checks have to
        // notice that the counts still differ.
        for (int i = 0; i < 5000 && m_store->DurableChangeCount() < m_store->ChangeCount(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Opens a second, read-only store on the same path, so the value comes from the file and not
    // from what m_store holds in memory.
    std::string OnDisk(const std::string& key) const { return FilePrefsStore(Path(), FilePrefsStore::Access::ReadOnly).GetString(key); }

    PlumeTest::TempFolder m_folder;
    FilePrefsStore* m_store { nullptr };
    std::unique_ptr<Engine::PrefsStore> m_previous;
};

// "gem" is set twice to show that the later value, 3, is the one saved, and that three SetString
// calls still count as a single frame save.
TEST_F(FrameSaveTest, TheChangesOfOneFrameAreOneWriteAtItsEnd)
{
    Engine::Prefs::Store().SetString("gem", "1");
    Engine::Prefs::Store().SetString("dye", "2");
    Engine::Prefs::Store().SetString("gem", "3");
    EXPECT_FALSE(fs::exists(Path())) << "nothing is written before the frame ends";
    StepFrames(1);
    // The frame may end with the write still on the writer thread, and reading the file before it
    // is done could miss the new values.
    WaitDurable();
    EXPECT_EQ(OnDisk("gem"), "3");
    EXPECT_EQ(OnDisk("dye"), "2");
    EXPECT_EQ(m_store->GetSaveStats().frameSaves, 1u);
    EXPECT_EQ(m_store->DurableChangeCount(), m_store->ChangeCount());

    // A frame without changes writes nothing.
    Inode written = InodeOf(Path());
    StepFrames(3);
    // Both checks are needed: the inode shows that the file was not replaced, the counter that no
    // frame save was recorded.
    EXPECT_EQ(InodeOf(Path()), written);
    EXPECT_EQ(m_store->GetSaveStats().frameSaves, 1u);
}

// A write that outlasts the frame's budget goes on in the background; the newest contents win
// and a flush (quit, pause) waits for them.
TEST_F(FrameSaveTest, AWriteOverTheBudgetFinishesInTheBackgroundAndFlushWaits)
{
    // "big" grows by one character a round, so its size tells which round reached the disk: the
    // last one gives 200000 + 49 = 200049.
    for (int i = 0; i < 50; ++i)
    {
        Engine::Prefs::Store().SetString("k", std::to_string(i));
        Engine::Prefs::Store().SetString("big", std::string(200000 + i, 'x'));
        // A budget of zero leaves no time to wait for the write here, which pushes the work to the
        // background while the next round already changes the values.
        m_store->SaveChanges(std::chrono::microseconds(0));
    }
    EXPECT_TRUE(m_store->Flush());
    EXPECT_FALSE(m_store->IsDirty());
    EXPECT_EQ(m_store->DurableChangeCount(), m_store->ChangeCount());
    EXPECT_EQ(OnDisk("k"), "49");
    EXPECT_EQ(OnDisk("big").size(), 200049u);
    // Only "more than none" is checked, because how many of the 50 saves spill depends on the
    // speed of the disk and the threads.
    EXPECT_GT(m_store->GetSaveStats().spilledSaves, 0u);
}

TEST_F(FrameSaveTest, PauseFocusLossAndQuitWriteAtOnce)
{
    // The lambdas capture nothing, so they convert to plain function pointers and the table needs
    // no wrapper type.
    struct Case
    {
        const char* name;
        void (*act)();
    } cases[] = {
        { "pause", [] { Engine::NotifyApplicationPause(true); } },
        { "focus loss", [] { Engine::NotifyApplicationFocus(false); } },
        { "quit", [] { Engine::Shutdown(); } },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // The values run "1", "2", "3", so what an earlier case left in the file cannot satisfy a
        // later one.
        std::string value = std::to_string(++n);
        Engine::Prefs::Store().SetString("k", value);
        // The write may have been handed to the writer thread; the event must wait for it.
        m_store->SaveChanges(std::chrono::microseconds(0));
        // Set after the save above was started, so that save cannot contain it. The event has to
        // write once more, not just wait for the running write.
        Engine::Prefs::Store().SetString("late", value);
        c.act();
        EXPECT_EQ(OnDisk("late"), value) << c.name;
        EXPECT_FALSE(m_store->IsDirty()) << c.name;
    }
    // Resuming and gaining the focus write nothing.
    Inode written = InodeOf(Path());
    Engine::NotifyApplicationPause(false);
    Engine::NotifyApplicationFocus(true);
    EXPECT_EQ(InodeOf(Path()), written);
}

class PauseWatcher : public Engine::Component
{
public:
    // Shared by the instances, so the test sees one list in call order, whichever component was
    // called. It outlives a test and must be cleared before use.
    static inline std::vector<std::string> s_seen;

protected:
    void PauseStep(bool paused) override { s_seen.push_back(paused ? "paused" : "resumed"); }
    void FocusStep(bool focused) override { s_seen.push_back(focused ? "focused" : "unfocused"); }
};

// Two objects carry a watcher but one is inactive. Four entries, not eight, show that only the
// active one was told.
TEST_F(FrameSaveTest, LiveComponentsHearPauseAndFocus)
{
    PauseWatcher::s_seen.clear();
    Engine::SceneObject* object = Engine::SceneObject::Create("Watcher");
    object->AddComponent<PauseWatcher>();
    Engine::SceneObject* hidden = Engine::SceneObject::Create("Hidden");
    hidden->AddComponent<PauseWatcher>();
    hidden->SetActive(false);
    StepFrames(1);
    Engine::NotifyApplicationPause(true);
    Engine::NotifyApplicationPause(false);
    Engine::NotifyApplicationFocus(false);
    Engine::NotifyApplicationFocus(true);
    EXPECT_EQ(PauseWatcher::s_seen, (std::vector<std::string> { "paused", "resumed", "unfocused", "focused" }));
}

// A full disk: reported once with the system's reason, the old file stays, the game goes on,
// and once there is room the next change is written.
TEST(FrameSaveFailure, AFullDiskIsReportedOnceAndTheNextChangeTriesAgain)
{
    PlumeTest::TempFolder folder;
    PlumeTest::SmallDisk disk(folder / "disk", 256 * 1024);
    if (!disk.available())
        GTEST_SKIP() << "no rights to mount a small file system here";
    fs::path path = folder / "disk" / FilePrefsStore::kFileName;
    FilePrefsStore store(path);
    store.SetString("gem", "old");
    ASSERT_TRUE(store.Save());
    disk.Fill();

    // Capturing starts after the good save and the filling of the disk, so the entries counted
    // below come from the failing saves.
    Engine::LogCapture capture;
    for (int i = 0; i < 5; ++i)
    {
        // A new value each round keeps the store changed, so the five calls are five reasons to
        // try, and still one report is expected.
        store.SetString("gem", "new" + std::to_string(i));
        store.SetString("pad", std::string(64 * 1024, 'p'));
        store.SaveChanges(std::chrono::seconds(5));
    }
    EXPECT_TRUE(store.Flush() == false);
    size_t reports = 0;
    // Counts only errors that carry the system's text for ENOSPC, so other log lines do not
    // disturb the count.
    for (const auto& entry : capture.Entries())
        if (entry.level == Engine::LogLevel::Error && entry.text.find("No space left on device") != std::string::npos)
            ++reports;
    EXPECT_EQ(reports, 1u);
    EXPECT_EQ(store.GetLastWriteError().errorNumber, ENOSPC);
    // The failed change stays pending in memory while the file still holds "old"; a store that
    // cleared its dirty state here would lose the change.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(FilePrefsStore(path, FilePrefsStore::Access::ReadOnly).GetString("gem"), "old");

    disk.Free();
    store.SetString("gem", "after");
    store.SaveChanges(std::chrono::seconds(5));
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(FilePrefsStore(path, FilePrefsStore::Access::ReadOnly).GetString("gem"), "after");
    // Recovery is announced as a warning, the counterpart of the single error above.
    EXPECT_TRUE(capture.Contains("is saved again", Engine::LogLevel::Warning));
}

TEST(FrameSaveFailure, AReadOnlyFolderIsReportedAndWrittenOnceWritableAgain)
{
    PlumeTest::TempFolder folder;
    fs::path data = folder / "data";
    fs::create_directories(data);
    FilePrefsStore store(data / FilePrefsStore::kFileName);
    store.SetString("gem", "old");
    ASSERT_TRUE(store.Save());
    // The folder is locked only after the first save, so there is an existing file that the next
    // save fails to replace.
    PlumeTest::ReadOnlyFolder readOnly(data);
    if (!readOnly.available())
        GTEST_SKIP() << "cannot make a folder read-only here";
    Engine::LogCapture capture;
    store.SetString("gem", "new");
    store.SaveChanges(std::chrono::seconds(5));
    EXPECT_TRUE(store.IsDirty());
    // Which reason the system gives depends on how the folder was made read-only: a read-only
    // mount gives the first text, missing write permission the second.
    EXPECT_TRUE(capture.Contains("Read-only file system", Engine::LogLevel::Error) ||
                capture.Contains("Permission denied", Engine::LogLevel::Error));
    readOnly.Restore();
    store.SetString("dye", "1");
    store.SaveChanges(std::chrono::seconds(5));
    EXPECT_FALSE(store.IsDirty());
    FilePrefsStore reopened(data / FilePrefsStore::kFileName, FilePrefsStore::Access::ReadOnly);
    // "gem" was changed only while the folder was locked. Finding "new" here shows that the failed
    // change was kept and went out together with "dye".
    EXPECT_EQ(reopened.GetString("gem"), "new");
    EXPECT_EQ(reopened.GetString("dye"), "1");
}

} // namespace
