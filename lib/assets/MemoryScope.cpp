/*
 * Records which holders stored an object while a scope was current, and unloads those holders when
 * the scope is cleared. Storing an object enters its holder in a shared map by instance number and
 * puts that number on the current scope's list; clearing walks the list and unloads through the
 * map. A transition lasts from BeginNextScope to EndPrevScope: reading a held object in between
 * marks its holder as used, and at the end used objects pass to the new scope while the others are
 * unloaded. BeginScope, EndScope and BeginNextScope log an error and return while a transition is
 * open.
 */
#include "lib/assets/MemoryScope.h"

#include "lib/assets/AssetManager.h"
#include "lib/core/DebugEmpty.h"
#include "platform/engine/Engine.h"

#include <algorithm>

namespace Vireo
{

namespace
{

void EnsureResetHook()
{
    // A function-local static is initialised once, so repeated scope starts add a single hook.
    static const bool registered = [] {
        Engine::AddResetHook([] { MemoryScope::ResetAll(); });
        return true;
    }();
    (void)registered;
}

} // namespace

IScopeObject::~IScopeObject() { MemoryScope::Forget(this); }

std::string MemObject::ToString() const
{
    if (m_memoryObject)
        return Engine::Format("{0}('{1}')", ClassName(), m_memoryObject->GetName());
    return ClassName();
}

void MemObject::Unload()
{
    if (!m_memoryObject)
        return;
    // The order matters: UnloadedObject looks the holder up by instance number, which reads 0 once
    // the pointer is reset, and Release still needs the held object.
    MemoryScope::UnloadedObject(this);
    Release();
    m_memoryObject.reset();
}

const std::shared_ptr<Engine::Object>& MemObject::memoryObject()
{
    // The flag keeps a holder from being listed twice in one transition. Outside a transition
    // SetUsedToScope returns early, so the flag stays false.
    if (m_memoryObject && !m_scopeUsed)
        MemoryScope::SetUsedToScope(this);
    return m_memoryObject;
}

void MemObject::SetMemoryObject(std::shared_ptr<Engine::Object> newObject)
{
    // A held object is not replaced; call Unload first to store another.
    if (!newObject || m_memoryObject)
        return;
    m_memoryObject = std::move(newObject);
    MemoryScope::LoadedObject(this);
}

MemoryScope::MemoryScope(std::string name, int index) : m_name(std::move(name)), m_index(index)
{
    m_listLoadedObjectIDs.reserve(ManagedAsset::Count());
}

void MemoryScope::LoadedObject(IScopeObject* loadedObject)
{
    if (!s_currentScope || !loadedObject)
        return;
    // Scope indices start at 1 and an unloaded holder has 0, so a holder that was unloaded
    // registers again on its next load.
    if (loadedObject->scopeIndex() == s_currentScope->m_index)
        return;
    uint64_t id = loadedObject->objectInstanceID();
    s_dictScopeObjects[id] = loadedObject;
    s_currentScope->m_listLoadedObjectIDs.push_back(id);
    loadedObject->setScopeIndex(s_currentScope->m_index);
}

void MemoryScope::UnloadedObject(IScopeObject* unloadedObject)
{
    if (!unloadedObject)
        return;
    auto it = s_dictScopeObjects.find(unloadedObject->objectInstanceID());
    // Two holders of the same engine object share one instance number, and the later one owns the
    // map entry. The pointer check stops the earlier holder from removing it.
    if (it != s_dictScopeObjects.end() && it->second == unloadedObject)
        s_dictScopeObjects.erase(it);
    unloadedObject->setScopeIndex(0);
    unloadedObject->setScopeUsed(false);
}

void MemoryScope::SetUsedToScope(IScopeObject* usedObject)
{
    if (!s_previousScope || !usedObject)
        return;
    s_listUsedObjects.push_back(usedObject);
    usedObject->setScopeUsed(true);
}

void MemoryScope::UnloadObject(uint64_t instanceID)
{
    auto it = s_dictScopeObjects.find(instanceID);
    // Numbers stay on a scope's list after their holder has unloaded or gone, so a missing entry
    // is normal and is skipped.
    if (it != s_dictScopeObjects.end())
        it->second->Unload();
}

void MemoryScope::BeginScope(const std::string& scopeName)
{
    EnsureResetHook();
    if (s_previousScope)
    {
        DebugEmpty::LogErrorFormat("BeginScope('{0}') is failed. call EndPrevScope() first.", scopeName);
        return;
    }
    if (s_currentScope)
        s_stackMemoryScope.push_back(s_currentScope);
    // The index is the nesting depth: the first scope gets 0 + 1 = 1, and a second one, with the
    // first now on the stack, gets 2.
    s_currentScope = std::make_shared<MemoryScope>(scopeName, int(s_stackMemoryScope.size()) + 1);
}

void MemoryScope::EndScope()
{
    if (s_previousScope)
    {
        DebugEmpty::LogError("EndScope() is failed. call EndPrevScope() first.");
        return;
    }
    if (s_currentScope)
        s_currentScope->Clear();
}

void MemoryScope::BeginNextScope(const std::string& scopeName)
{
    EnsureResetHook();
    if (s_previousScope)
    {
        DebugEmpty::LogErrorFormat("BeginNextScope('{0}') is failed. call EndPrevScope() first.", scopeName);
        return;
    }
    if (!s_currentScope)
    {
        BeginScope(scopeName);
        return;
    }
    s_listUsedObjects.clear();
    s_previousScope = s_currentScope;
    // The new scope replaces the previous one at the same depth, so it takes over its index and
    // the stack is left alone.
    s_currentScope = std::make_shared<MemoryScope>(scopeName, s_previousScope->m_index);
}

void MemoryScope::EndPrevScope()
{
    if (!s_previousScope)
    {
        DebugEmpty::Log("MemoryScope.EndPrevScope() : not exist previous scope.");
        return;
    }
    // Keep the scope alive while clearing: unloading may run hooks that look at it.
    auto previous = s_previousScope;
    if (s_listUsedObjects.empty())
        previous->Clear();
    else
    {
        // Numbers are collected before clearing. If the previous scope lists 5, 7 and 9 and only 7
        // was read, Clear unloads 5 and 9 and returns 7, which joins the current scope.
        std::vector<uint64_t> used;
        used.reserve(s_listUsedObjects.size());
        for (IScopeObject* object : s_listUsedObjects)
        {
            used.push_back(object->objectInstanceID());
            object->setScopeUsed(false);
        }
        s_listUsedObjects.clear();
        auto kept = previous->Clear(used);
        s_currentScope->AddLoadedObjects(kept);
    }
    s_previousScope.reset();
    // NOTE: there is no garbage collector to run; objects nobody holds are freed already.
}

void MemoryScope::AddLoadedObject(uint64_t instanceID) { m_listLoadedObjectIDs.push_back(instanceID); }

void MemoryScope::AddLoadedObjects(const std::vector<uint64_t>& listInstanceIDs)
{
    for (uint64_t id : listInstanceIDs)
        if (std::find(m_listLoadedObjectIDs.begin(), m_listLoadedObjectIDs.end(), id) == m_listLoadedObjectIDs.end())
            m_listLoadedObjectIDs.push_back(id);
}

void MemoryScope::Clear()
{
    // The list is moved out first, so a load or unload triggered by Unload cannot change the
    // vector being walked.
    auto ids = std::move(m_listLoadedObjectIDs);
    m_listLoadedObjectIDs.clear();
    for (uint64_t id : ids)
        UnloadObject(id);
}

// Returns the exceptions this scope really listed, in its own order; numbers in listException that
// it never recorded are left out.
std::vector<uint64_t> MemoryScope::Clear(const std::vector<uint64_t>& listException)
{
    std::vector<uint64_t> result;
    result.reserve(listException.size());
    auto ids = std::move(m_listLoadedObjectIDs);
    m_listLoadedObjectIDs.clear();
    for (uint64_t id : ids)
    {
        if (std::find(listException.begin(), listException.end(), id) != listException.end())
            result.push_back(id);
        else
            UnloadObject(id);
    }
    return result;
}

// Drops the records only; no holder is unloaded.
void MemoryScope::ResetAll()
{
    s_currentScope.reset();
    s_previousScope.reset();
    s_stackMemoryScope.clear();
    s_listUsedObjects.clear();
    s_dictScopeObjects.clear();
}

void MemoryScope::Forget(IScopeObject* object)
{
    // Searches by pointer because this runs from the base destructor, when the derived
    // objectInstanceID() can no longer be called.
    std::erase_if(s_dictScopeObjects, [object](const auto& pair) { return pair.second == object; });
    std::erase(s_listUsedObjects, object);
}

} // namespace Vireo
