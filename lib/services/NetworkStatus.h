#pragma once
// Publishes the device's network reachability (0 none, 1 the carrier's data network, 2 a
// local network), read when created and then at every interval of real time.
#include "lib/core/EventEx.h"
#include "lib/lifetime/SingletonComponent.h"
#include "platform/engine/ComponentRegistry.h"

namespace Vireo
{

class IntervalProcessor;

class NetworkStatus : public SingletonComponent<NetworkStatus>
{
public:
    /// Observers hear every change, on the main thread.
    static inline EventEx::Value<int> currentStatus;
    float checkStatusInterval { 0.5f };

    /// The device's reachability now (the forced value of --network when one is set).
    static int ReadReachability();

    static void Describe(Engine::TypeBuilder<NetworkStatus>& type);

protected:
    void OnCreated() override;
    void StartStep() override;
    void DestructionStep() override;

private:
    void Poll();

    Engine::Weak<IntervalProcessor> m_intervalProcessor;
    EventEx::On<> m_poll;
};

} // namespace Vireo
