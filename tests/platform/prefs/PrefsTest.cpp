/*
 * Checks that preferences reach their store at quit without an explicit Save, once through a real
 * process exit and a file read back afterwards, and once by counting the saves of a memory store.
 */
#include "platform/prefs/PrefsStore.h"

#include "platform/system/AppFolders.h"
#include "platform/prefs/file/FilePrefsStore.h"
#include "platform/prefs/memory/MemoryPrefsStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// The default store lives in the persistent data folder and is saved when the
// application exits normally, without an explicit Save().
TEST(Prefs, DefaultStoreIsSavedWhenTheApplicationQuits)
{
    PlumeTest::TempFolder folder;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        Engine::Prefs::SetStore(nullptr);
        Engine::AppFolders::SetPersistentDataPath(folder.Path() / "data");
        Engine::Prefs::Store().SetString("PREFS_KEY_LANGUAGE", "ko");
        // std::exit runs the exit handlers and static destructors, which _exit would skip. It also
        // keeps the child from going on into the parent's checks.
        std::exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    Engine::FilePrefsStore reopened(folder.Path() / "data" / Engine::FilePrefsStore::kFileName);
    EXPECT_EQ(reopened.GetLoadResult(), Engine::FilePrefsStore::LoadResult::Loaded);
    EXPECT_EQ(reopened.GetString("PREFS_KEY_LANGUAGE"), "ko");
}

TEST(Prefs, SaveOnQuitWritesOnlyUnsavedChanges)
{
    auto memory = std::make_unique<Engine::MemoryPrefsStore>();
    // Prefs owns the store from the next line on, so this pointer is good only until the previous
    // store is put back.
    auto* store = memory.get();
    auto previous = Engine::Prefs::SetStore(std::move(memory));
    Engine::Prefs::SaveOnQuit();
    // Nothing has been set yet, so quitting writes nothing.
    EXPECT_EQ(store->GetSaveCount(), 0u);
    Engine::Prefs::Store().SetString("k", "v");
    Engine::Prefs::SaveOnQuit();
    EXPECT_EQ(store->GetSaveCount(), 1u);
    Engine::Prefs::SetStore(std::move(previous));
}

} // namespace
