/*
 * Owns the single current preferences store and decides when its changes are saved. Prefs::Store
 * creates a file-backed one on first use, SetStore swaps in another, and stage hooks save
 * whichever is current.
 */
#include "platform/system/AppFolders.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/file/FilePrefsStore.h"

#include "platform/engine/Engine.h"

#include <charconv>
#include <cstdlib>

namespace Engine
{

namespace
{

std::unique_ptr<PrefsStore>& Current()
{
    static std::unique_ptr<PrefsStore> s_store;
    return s_store;
}

// The frame's changes are written at its end; a pause, a focus loss or the quit waits for
// the disk.
void InstallHooks()
{
    // A static initialiser runs once, so repeated calls add no second set of hooks.
    static const bool s_installed = [] {
        AddStageHook(FrameStage::End, [] {
            if (auto& store = Current())
                store->SaveChanges(Prefs::kFrameSaveBudget);
        });
        AddStageHook(FrameStage::Suspend, [] {
            if (auto& store = Current())
                store->Flush();
        });
        return true;
    }();
    (void)s_installed;
}

} // namespace

void PrefsStore::SetInt(std::string_view key, int value) { SetString(key, std::to_string(value)); }

// The whole text must be a number in int range: "12" gives 12, while "12a" gives the default.
int PrefsStore::GetInt(std::string_view key, int defaultValue) const
{
    const std::string* text = Find(key);
    if (!text)
        return defaultValue;
    int value = 0;
    auto result = std::from_chars(text->data(), text->data() + text->size(), value);
    if (result.ec != std::errc() || result.ptr != text->data() + text->size())
        return defaultValue;
    return value;
}

PrefsStore& Prefs::Store()
{
    // Touched before atexit is registered, so SaveOnQuit runs before this static is destroyed.
    auto& store = Current();
    InstallHooks();
    if (!store)
    {
        store = std::make_unique<FilePrefsStore>(AppFolders::PersistentDataPath() / FilePrefsStore::kFileName);
        // Unsaved changes reach the disk when the application quits normally.
        static const bool s_registered = [] { return std::atexit(&Prefs::SaveOnQuit) == 0; }();
        (void)s_registered;
    }
    return *store;
}

// Returns the previous store unflushed; passing null makes the next Store() call create a file
// store.
std::unique_ptr<PrefsStore> Prefs::SetStore(std::unique_ptr<PrefsStore> store)
{
    InstallHooks();
    std::swap(Current(), store);
    return store;
}

void Prefs::SaveOnQuit()
{
    auto& store = Current();
    if (store)
        store->Flush();
}

} // namespace Engine
