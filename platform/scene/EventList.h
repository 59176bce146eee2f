#pragma once
// An event list: the calls a scene binds to one event (a button's click, a toggle's change),
// each a named operation on a component of the same tree, raised in the order written.
// Code may add plain listeners too; they run after the scene's calls.
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine
{

class Component;

/// One scene-bound call: run `operation` on `target` with `argument`.
struct EventCall
{
    Weak<Component> target;
    std::string operation;
    OperationArg argument;
};

class EventList
{
public:
    using ListenerId = uint64_t;

    /// Appends a call of `operation` on `target`; raised after the calls already there.
    void AddCall(Component& target, std::string operation, OperationArg argument = {});
    /// Appends a code listener; the id removes it again.
    ListenerId AddListener(std::function<void()> listener);
    void RemoveListener(ListenerId id);
    /// Forgets every code listener; the scene's calls stay.
    void RemoveAllListeners() { m_listeners.clear(); }
    /// Forgets every call and listener.
    void Clear();

    /// Runs every call in order, then every listener. A call whose target is gone is skipped
    /// with a warning; calls and listeners added while raising run from the next raise on.
    void Raise() const;

    const std::vector<EventCall>& GetCalls() const { return m_calls; }
    std::vector<EventCall>& GetCalls() { return m_calls; }
    size_t GetListenerCount() const { return m_listeners.size(); }

private:
    struct Listener
    {
        ListenerId id;
        std::function<void()> call;
    };
    std::vector<EventCall> m_calls;
    std::vector<Listener> m_listeners;
    ListenerId m_nextId { 1 };
};

/// Template copies keep the scene's calls, retargeted to the copies; code listeners belong
/// to whoever added them and are not copied.
template <>
struct FieldCopy<EventList>
{
    static void Copy(EventList& target, const EventList& source, const CloneMap& map);
};

/// Reads `[{"target": "Canvas/Home", "call": "UIHome.OnClickHome", "arg": 2}, ...]`. The call
/// names the component type (its registered name or the part after the last '.') and the
/// operation; a bare operation name picks the first component on the target that has it.
template <>
struct FieldRead<EventList>
{
    static void Read(EventList& target, const nlohmann::json& json, FieldReadContext& context);
};

} // namespace Engine
