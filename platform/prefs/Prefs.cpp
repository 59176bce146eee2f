#include "platform/app/AppFolders.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/file/FilePrefsStore.h"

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

} // namespace

PrefsStore& Prefs::Store()
{
    auto& store = Current();
    if (!store)
    {
        store = std::make_unique<FilePrefsStore>(AppFolders::PersistentDataPath() / FilePrefsStore::kFileName);
        // Unsaved changes reach the disk when the application quits normally.
        static const bool s_registered = [] { return std::atexit(&Prefs::SaveOnQuit) == 0; }();
        (void)s_registered;
    }
    return *store;
}

std::unique_ptr<PrefsStore> Prefs::SetStore(std::unique_ptr<PrefsStore> store)
{
    std::swap(Current(), store);
    return store;
}

void Prefs::SaveOnQuit()
{
    auto& store = Current();
    if (store && store->IsDirty())
        store->Save();
}

} // namespace Engine
