/*
 * Runs the calls a scene binds to an event, followed by listeners added from code, and supplies
 * the reader and copier that let such a list be a component field. Reading has two stages: the
 * JSON array is checked and its operation names stored at once, while each target is bound later
 * through a deferred path, when the objects of the file exist. The entries must stay where they
 * are in memory between the two stages. Targets are held weakly, so a component may go away before
 * its event is raised.
 */
#include "platform/scene/EventList.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

namespace Engine
{

void EventList::AddCall(Component& target, std::string operation, OperationArg argument)
{
    m_calls.push_back({ Weak<Component>(&target), std::move(operation), std::move(argument) });
}

EventList::ListenerId EventList::AddListener(std::function<void()> listener)
{
    // Ids count up and are not reused, even after Clear(), so an old id cannot remove a newer
    // listener.
    ListenerId id = m_nextId++;
    m_listeners.push_back({ id, std::move(listener) });
    return id;
}

void EventList::RemoveListener(ListenerId id)
{
    // An id that is unknown or already removed matches nothing and is ignored.
    std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

void EventList::Clear()
{
    m_calls.clear();
    m_listeners.clear();
}

void EventList::Raise() const
{
    // Copies: a call may destroy the owner of this list or change the list.
    std::vector<EventCall> calls = m_calls;
    // A listener removed during this raise still runs once more, because it is already in the
    // copy.
    std::vector<std::function<void()>> listeners;
    listeners.reserve(m_listeners.size());
    for (const auto& l : m_listeners)
        listeners.push_back(l.call);

    for (const EventCall& call : calls)
    {
        // Looked up just before its own call rather than when copying: an earlier call in the list
        // may have destroyed the target.
        Component* target = call.target.Get();
        if (!target)
        {
            if (Log::IsEnabled())
                Log::Write(LogLevel::Warning,
                           Format("EventList: the target of '{0}' is gone; the call is skipped.", call.operation));
            continue;
        }
        Invoke(*target, call.operation, call.argument);
    }
    // Calling an empty std::function would throw, hence the test.
    for (const auto& listener : listeners)
        if (listener)
            listener();
}

void FieldCopy<EventList>::Copy(EventList& target, const EventList& source, const CloneMap& map)
{
    target.GetCalls().clear();
    for (const EventCall& call : source.GetCalls())
    {
        Component* original = call.target.Get();
        // A call whose target is gone is still copied, with a null target, so the copy keeps the
        // number and order of calls.
        Component* mapped = original ? static_cast<Component*>(map.Map(original)) : nullptr;
        target.GetCalls().push_back({ Weak<Component>(mapped), call.operation, call.argument });
    }
}

namespace
{

bool ReadArgument(const nlohmann::json& json, OperationArg& out)
{
    // Integers are tested before numbers because is_number() accepts both: 2 becomes an int and
    // 2.5 a float. Arrays and objects are refused.
    if (json.is_null())
        out = std::monostate {};
    else if (json.is_boolean())
        out = json.get<bool>();
    else if (json.is_number_integer())
        out = json.get<int>();
    else if (json.is_number())
        out = json.get<float>();
    else if (json.is_string())
        out = json.get<std::string>();
    else
        return false;
    return true;
}

bool TypeNameMatches(const std::string& registered, std::string_view wanted)
{
    if (registered == wanted)
        return true;
    // "Test.Part" is matched by "Test.Part" and by "Part", but not by "art".
    size_t dot = registered.rfind('.');
    return dot != std::string::npos && std::string_view(registered).substr(dot + 1) == wanted;
}

} // namespace

void FieldRead<EventList>::Read(EventList& target, const nlohmann::json& json, FieldReadContext& context)
{
    // A null value leaves the list empty and is no error.
    target.GetCalls().clear();
    if (json.is_null())
        return;
    if (!json.is_array())
        return context.Fail("expected an array of calls");
    // Sized once up front: the deferred references point into the entries.
    target.GetCalls().resize(json.size());
    for (size_t i = 0; i < json.size(); ++i)
    {
        const nlohmann::json& entry = json[i];
        std::string where = Format("call {0}: ", i);
        if (!entry.is_object())
        {
            context.Fail(where + "expected an object with \"target\" and \"call\"");
            continue;
        }
        // Faults are gathered in a flag so that one entry can report several of them before it is
        // skipped.
        bool valid = true;
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "target" && it.key() != "call" && it.key() != "arg")
            {
                context.Fail(where + "unknown key '" + it.key() + "'");
                valid = false;
            }
        auto targetIt = entry.find("target");
        auto callIt = entry.find("call");
        if (targetIt == entry.end() || !targetIt->is_string())
        {
            context.Fail(where + "\"target\" must be an object path (string)");
            valid = false;
        }
        if (callIt == entry.end() || !callIt->is_string() || callIt->get<std::string>().empty())
        {
            context.Fail(where + "\"call\" must name an operation (\"Type.Operation\" or \"Operation\")");
            valid = false;
        }
        EventCall& call = target.GetCalls()[i];
        if (auto argIt = entry.find("arg"); argIt != entry.end() && !ReadArgument(*argIt, call.argument))
        {
            context.Fail(where + "\"arg\" must be a bool, number, string or null");
            valid = false;
        }
        // The skipped entry keeps its slot, so later entries still line up with the array.
        if (!valid)
            continue;

        std::string spec = callIt->get<std::string>();
        std::string typeName;
        // Split at the last dot: "UIHome.OnClickHome" gives the type "UIHome", while a bare
        // "OnClickHome" leaves the type empty.
        size_t dot = spec.rfind('.');
        if (dot != std::string::npos)
        {
            typeName = spec.substr(0, dot);
            call.operation = spec.substr(dot + 1);
        }
        else
            call.operation = spec;
        std::string path = targetIt->get<std::string>();
        EventCall* slot = &call;
        FieldReadContext* ctx = &context;
        context.DeferReference(path, [slot, ctx, typeName, path, where](Object* found) {
            auto* object = dynamic_cast<SceneObject*>(found);
            // Returning false lets the context report a wrong kind of object; the paths below that
            // call Fail() return true, so the same fault is not reported twice.
            if (!object)
                return false;
            for (size_t c = 0; c < object->GetComponentCount(); ++c)
            {
                Component* component = object->GetComponentAt(c);
                if (component->IsDestroyed())
                    continue;
                const ComponentType& type = component->GetType();
                if (!typeName.empty() && !TypeNameMatches(type.Name(), typeName))
                    continue;
                // With a type given, the first live component of that type decides and a missing
                // operation is an error. With a bare name the search moves on to the next
                // component.
                if (!type.FindOperation(slot->operation))
                {
                    if (typeName.empty())
                        continue;
                    ctx->Fail(where + "'" + type.Name() + "' has no operation '" + slot->operation + "'");
                    return true;
                }
                slot->target = Weak<Component>(component);
                return true;
            }
            if (typeName.empty())
                ctx->Fail(where + "no component on '" + path + "' has the operation '" + slot->operation + "'");
            else
                ctx->Fail(where + "no component '" + typeName + "' on '" + path + "'");
            return true;
        });
    }
}

} // namespace Engine
