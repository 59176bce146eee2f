/*
 * Keeps a static map from string key to component: the creation step adds an entry, the
 * destruction step removes it, and an engine reset empties the map.
 */
#include "lib/lifetime/RegisteredComponent.h"

#include "lib/core/DebugEmpty.h"
#include "platform/engine/Engine.h"

namespace Vireo
{

std::map<std::string, Engine::Weak<RegisteredComponent>> RegisteredComponent::s_dicCachedBehaviours;

void RegisteredComponent::CreationStep()
{
    static const bool hooked = [] {
        Engine::AddResetHook([] { s_dicCachedBehaviours.clear(); });
        return true;
    }();
    (void)hooked;

    std::string key = BehaviourKey();
    auto it = s_dicCachedBehaviours.find(key);
    // An entry whose component is gone no longer holds the key.
    if (it != s_dicCachedBehaviours.end() && it->second)
    {
        DebugEmpty::LogErrorFormat("[RegisteredComponent] Key '{0}' is not registered: {1}", key,
                                   "an item with the same key has already been added.");
        // The first holder keeps the key; this component stays unregistered, so its destruction
        // leaves that entry alone.
        return;
    }
    s_dicCachedBehaviours[key] = Engine::Weak<RegisteredComponent>(this);
    m_bRegistered = true;
}

void RegisteredComponent::DestructionStep()
{
    if (!m_bRegistered)
        return;
    m_bRegistered = false;
    // BehaviourKey must still give the string used at creation for the entry to be found. After a
    // reset another component may hold the key, hence the pointer test.
    auto it = s_dicCachedBehaviours.find(BehaviourKey());
    if (it != s_dicCachedBehaviours.end() && it->second.Get() == this)
        s_dicCachedBehaviours.erase(it);
}

} // namespace Vireo
