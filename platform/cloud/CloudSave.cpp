/*
 * Holds the one service in use and the handler lists that every service shares. A backend derives
 * from CloudSave and calls the Raise methods when its work completes, which runs the attached
 * handlers in the order they were added. Handlers belong to the service object they were added to,
 * so they do not carry over to a replacement.
 */
#include "platform/cloud/CloudSave.h"

#include "platform/cloud/none/NoCloudSave.h"

#include <algorithm>

namespace Engine
{

namespace
{
std::unique_ptr<CloudSave>& Service()
{
    static std::unique_ptr<CloudSave> service;
    return service;
}
} // namespace

CloudSave& CloudSave::Get()
{
    auto& service = Service();
    // Created on first use, and again after SetService was given null.
    if (!service)
        service = std::make_unique<NoCloudSave>();
    return *service;
}

void CloudSave::SetService(std::unique_ptr<CloudSave> service)
{
    // The previous service is destroyed here, so references from an earlier Get must not be used
    // afterwards.
    Service() = std::move(service);
}

CloudHandlerId CloudSave::AddInitializeComplete(std::function<void()> handler)
{
    // The four lists draw ids from one counter, so an id names one handler across them all and
    // RemoveHandler needs no event type.
    m_onInitializeComplete.push_back({ m_nextId, std::move(handler) });
    return m_nextId++;
}
CloudHandlerId CloudSave::AddLoadComplete(std::function<void(bool)> handler)
{
    m_onLoadComplete.push_back({ m_nextId, std::move(handler) });
    return m_nextId++;
}
CloudHandlerId CloudSave::AddSaveComplete(std::function<void(bool)> handler)
{
    m_onSaveComplete.push_back({ m_nextId, std::move(handler) });
    return m_nextId++;
}
CloudHandlerId CloudSave::AddNewCloudValues(std::function<void(const std::vector<std::string>&)> handler)
{
    m_onNewCloudValues.push_back({ m_nextId, std::move(handler) });
    return m_nextId++;
}

void CloudSave::RemoveHandler(CloudHandlerId id)
{
    auto drop = [id](auto& list) { std::erase_if(list, [id](const auto& entry) { return entry.id == id; }); };
    drop(m_onInitializeComplete);
    drop(m_onLoadComplete);
    drop(m_onSaveComplete);
    drop(m_onNewCloudValues);
}

template <typename F, typename... A>
void CloudSave::Raise(const std::vector<Entry<F>>& list, const A&... args)
{
    // A copy: handlers may detach themselves (or others) while the event is raised.
    auto copy = list;
    // A handler removed during this round is still called in it, and one added during it waits for
    // the next.
    for (const auto& entry : copy)
        if (entry.call)
            entry.call(args...);
}

void CloudSave::RaiseInitializeComplete() { Raise(m_onInitializeComplete); }
void CloudSave::RaiseLoadComplete(bool success) { Raise(m_onLoadComplete, success); }
void CloudSave::RaiseSaveComplete(bool success) { Raise(m_onSaveComplete, success); }
void CloudSave::RaiseNewCloudValues(const std::vector<std::string>& keys) { Raise(m_onNewCloudValues, keys); }

} // namespace Engine
