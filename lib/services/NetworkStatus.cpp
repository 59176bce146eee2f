/*
 * Reads the engine's reachability into one class-wide value, once at creation and then from a
 * real-time interval processor that the component adds to its own scene object. Both reads go
 * through the same function, so published values and direct reads use the same numbering.
 */
#include "lib/services/NetworkStatus.h"

#include "lib/lifetime/IntervalProcessor.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/net/Reachability.h"

namespace Vireo
{

int NetworkStatus::ReadReachability() { return int(Engine::GetNetworkReachability()); }

void NetworkStatus::OnCreated()
{
    SingletonComponent<NetworkStatus>::OnCreated();
    currentStatus.value(ReadReachability());
}

void NetworkStatus::StartStep()
{
    auto* processor = GetSceneObject()->AddComponent<IntervalProcessor>();
    processor->setInterval(checkStatusInterval);
    processor->setRealtime(true);
    m_poll = EventEx::On<>(this, &NetworkStatus::Poll, "Poll");
    processor->AddProcessor(m_poll);
    m_intervalProcessor = processor;
}

void NetworkStatus::Poll() { currentStatus.value(ReadReachability()); }

void NetworkStatus::DestructionStep()
{
    // The processor is held weakly, as a component of its own that may be gone first; the poll is
    // removed only while it exists.
    if (IntervalProcessor* processor = m_intervalProcessor.Get())
        processor->RemoveProcessor(m_poll);
    SingletonComponent<NetworkStatus>::DestructionStep();
}

void NetworkStatus::Describe(Engine::TypeBuilder<NetworkStatus>& type)
{
    type.Name("Vireo.NetworkStatus").Field("checkStatusInterval", &NetworkStatus::checkStatusInterval);
    // The value is static and outlives the component, so a reset must clear it and its observers
    // by hand.
    Engine::AddResetHook([] {
        currentStatus.m_value = 0;
        currentStatus.m_callback.DeleteAll();
        currentStatus.DelUpdater();
    });
}

} // namespace Vireo
