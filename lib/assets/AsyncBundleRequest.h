#pragma once
#include "lib/assets/AsyncRequest.h"
#include "lib/assets/ManagedBundle.h"

#include <memory>
#include <string>
#include <vector>

namespace Vireo
{

/// A request for one bundle (and its dependencies), polled once per frame until loaded.
class AsyncBundleRequest : public AsyncRequest, public std::enable_shared_from_this<AsyncBundleRequest>
{
public:
    /// Makes the request; it joins the queue unless it is done at once.
    static std::shared_ptr<AsyncBundleRequest> Create(std::string bundleName);

    const std::string& name() const { return m_bundleName; }
    const std::shared_ptr<ManagedBundle>& managedBundle() const { return m_managedBundle; }
    /// The resolved bundle's loaded bundle, or null.
    std::shared_ptr<Engine::Bundle> assetBundle() const
    {
        return m_managedBundle ? m_managedBundle->assetBundle() : nullptr;
    }

    void Update();

    static void UpdateRequests();
    static void ClearRequests() { s_listBundleRequests.clear(); }
    static size_t QueueSize() { return s_listBundleRequests.size(); }

private:
    explicit AsyncBundleRequest(std::string bundleName) : m_bundleName(std::move(bundleName)) {}

    std::string m_bundleName;
    std::shared_ptr<ManagedBundle> m_managedBundle;
    bool m_updated { false };

    static inline std::vector<std::shared_ptr<AsyncBundleRequest>> s_listBundleRequests;
};

} // namespace Vireo
