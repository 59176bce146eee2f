#include "lib/services/AdServices.h"

#include "lib/services/house/HouseAdProvider.h"
#include "platform/system/AppFolders.h"
#include "platform/engine/Engine.h"

#include <mutex>

namespace Vireo
{

namespace
{
std::mutex s_lock;
std::shared_ptr<AdProvider> s_provider;

void EnsureAdServicesResetHook()
{
    static const bool registered = [] {
        // A fresh world starts without the previous test's provider (and its thread).
        Engine::AddResetHook([] { AdServices::Install(nullptr); });
        return true;
    }();
    (void)registered;
}
} // namespace

void AdRequest::AddExtra(std::string key, std::string value)
{
    for (auto& [k, v] : extras)
        if (k == key)
        {
            v = std::move(value);
            return;
        }
    extras.emplace_back(std::move(key), std::move(value));
}

std::string AdRequest::Extra(const std::string& key) const
{
    for (const auto& [k, v] : extras)
        if (k == key)
            return v;
    return {};
}

AdProvider& AdServices::Provider()
{
    EnsureAdServicesResetHook();
    std::lock_guard lock(s_lock);
    if (!s_provider)
        s_provider = std::make_shared<HouseAdProvider>(
            nullptr, Engine::AppFolders::PersistentDataPath() / HouseAdProvider::REQUEST_LOG_FILE);
    return *s_provider;
}

void AdServices::Install(std::shared_ptr<AdProvider> provider)
{
    EnsureAdServicesResetHook();
    std::shared_ptr<AdProvider> old;
    {
        std::lock_guard lock(s_lock);
        old = s_provider;
    }
    // Stopped while still installed and outside the lock: a callback it is finishing may ask
    // for the provider and must get this one, not a new one.
    if (old)
        old->Shutdown();
    std::lock_guard lock(s_lock);
    s_provider = std::move(provider);
}

bool AdServices::IsInstalled()
{
    std::lock_guard lock(s_lock);
    return bool(s_provider);
}

} // namespace Vireo
