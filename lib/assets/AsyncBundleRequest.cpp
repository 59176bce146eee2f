/*
 * Polls the loading of one bundle together with its dependencies until all are loaded or one
 * reports an error. Create tries a first step at once when the manager is ready, and a request
 * that is still open joins a shared queue, which UpdateRequests advances. The first Update
 * resolves the name to a managed bundle; later ones only read that bundle's state.
 */
#include "lib/assets/AsyncBundleRequest.h"

#include "lib/assets/BundleManager.h"

namespace Vireo
{

std::shared_ptr<AsyncBundleRequest> AsyncBundleRequest::Create(std::string bundleName)
{
    auto request = std::shared_ptr<AsyncBundleRequest>(new AsyncBundleRequest(std::move(bundleName)));
    if (BundleManager::isInitialized())
        request->Update();
    else if (BundleManager::isError())
        request->End(Engine::Format("new AsyncBundleRequest() is failed. m_bundleName = '{0}', {1}",
                                    request->m_bundleName, BundleManager::error()));
    if (!request->m_isDone)
        s_listBundleRequests.push_back(request);
    return request;
}

void AsyncBundleRequest::Update()
{
    if (!m_updated)
    {
        // Set before the lookup so LoadBundleAsync runs once per request, however often Update is
        // called.
        m_updated = true;
        if (BundleManager::isError())
        {
            End(Engine::Format("first Update() is failed. m_bundleName = '{0}', {1}", m_bundleName,
                               BundleManager::error()));
            return;
        }
        m_managedBundle = ManagedBundle::LoadBundleAsync(m_bundleName);
        if (!m_managedBundle)
        {
            End(Engine::Format("first Update() is failed. m_bundleName = '{0}'", m_bundleName));
            return;
        }
    }
    if (!m_managedBundle)
        return;
    if (!m_managedBundle->error().empty())
    {
        End(m_managedBundle->error());
        return;
    }
    bool complete = m_managedBundle->isLoadComplete();
    float sum = m_managedBundle->downloadProgress();
    for (const auto& dependency : m_managedBundle->dependencies())
    {
        if (!dependency->error().empty())
        {
            End(dependency->error());
            continue;
        }
        sum += dependency->downloadProgress();
        complete = complete && dependency->isLoadComplete();
    }
    // Plain average over the bundle and its dependencies, regardless of size: a bundle at 1.0 with
    // dependencies at 0.5 and 0.0 gives 1.5 / 3 = 0.5.
    m_progress = sum / float(m_managedBundle->dependencies().size() + 1);
    if (complete)
        m_isDone = true;
}

void AsyncBundleRequest::UpdateRequests()
{
    for (size_t i = 0; i < s_listBundleRequests.size();)
    {
        auto request = s_listBundleRequests[i];
        request->Update();
        // The index stays put after an erase, because the next request has moved into that slot.
        if (request->m_isDone)
            s_listBundleRequests.erase(s_listBundleRequests.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

} // namespace Vireo
