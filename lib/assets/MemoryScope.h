#pragma once
// Memory scopes group loaded assets by the stretch of the application that loaded them, so a
// transition can unload what the previous stretch loaded and the next did not touch.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vireo
{

/// Something a scope tracks: a holder of one loaded object, or an object pool.
class IScopeObject
{
public:
    /// Forgets this object in every scope record, so none of them can point at it once gone.
    virtual ~IScopeObject();

    virtual int scopeIndex() const = 0;
    virtual void setScopeIndex(int index) = 0;
    virtual bool scopeUsed() const = 0;
    virtual void setScopeUsed(bool used) = 0;
    /// The tracked object's engine instance number; 0 when nothing is held.
    virtual uint64_t objectInstanceID() const = 0;
    virtual void Unload() = 0;
};

/// Holds at most one loaded engine object and reports storing, reading and unloading to the
/// scopes. Subclasses give the object back to its source in Release().
class MemObject : public IScopeObject
{
public:
    virtual std::string ToString() const;

    int scopeIndex() const override { return m_scopeIndex; }
    void setScopeIndex(int index) override { m_scopeIndex = index; }
    bool scopeUsed() const override { return m_scopeUsed; }
    void setScopeUsed(bool used) override { m_scopeUsed = used; }
    uint64_t objectInstanceID() const override { return m_memoryObject ? m_memoryObject->GetInstanceId() : 0; }
    void Unload() override;

    /// The held object (null when none); reading it counts as a use during a transition.
    const std::shared_ptr<Engine::Object>& memoryObject();
    /// Whether an object is held (not a use).
    bool HasMemoryObject() const { return m_memoryObject != nullptr; }
    /// Holds `newObject`; ignored when it is null or an object is already held.
    void SetMemoryObject(std::shared_ptr<Engine::Object> newObject);

protected:
    /// Gives the held object back to its source (called by Unload while it is still held).
    virtual void Release() = 0;
    /// The class's full name, for ToString().
    virtual std::string ClassName() const { return "Vireo.MemObject"; }

    std::shared_ptr<Engine::Object> m_memoryObject;
    int m_scopeIndex { 0 };
    bool m_scopeUsed { false };
};

class MemoryScope
{
public:
    MemoryScope(std::string name, int index);

    const std::string& name() const { return m_name; }
    int index() const { return m_index; }
    const std::vector<uint64_t>& loadedObjectIDs() const { return m_listLoadedObjectIDs; }

    /// Hook: an object was stored in a scope object.
    static void LoadedObject(IScopeObject* loadedObject);
    /// Hook: a scope object is unloading.
    static void UnloadedObject(IScopeObject* unloadedObject);
    /// Hook: a scope object's object was read.
    static void SetUsedToScope(IScopeObject* usedObject);
    /// Unloads the registered object of that instance number, if any.
    static void UnloadObject(uint64_t instanceID);

    static void BeginScope(const std::string& scopeName);
    static void EndScope();
    static void BeginNextScope(const std::string& scopeName);
    static void EndPrevScope();

    void AddLoadedObject(uint64_t instanceID);
    void AddLoadedObjects(const std::vector<uint64_t>& listInstanceIDs);
    void Clear();
    std::vector<uint64_t> Clear(const std::vector<uint64_t>& listException);

    static MemoryScope* currentScope() { return s_currentScope.get(); }
    static MemoryScope* previousScope() { return s_previousScope.get(); }
    static size_t stackDepth() { return s_stackMemoryScope.size(); }
    static const std::map<uint64_t, IScopeObject*>& scopeObjects() { return s_dictScopeObjects; }
    static const std::vector<IScopeObject*>& usedObjects() { return s_listUsedObjects; }

    /// Drops every scope and record (tests, through the engine's reset).
    static void ResetAll();
    /// Removes every record of `object` (called when a scope object goes away).
    static void Forget(IScopeObject* object);

private:
    std::string m_name;
    int m_index { 0 };
    std::vector<uint64_t> m_listLoadedObjectIDs;

    static inline std::shared_ptr<MemoryScope> s_currentScope;
    static inline std::shared_ptr<MemoryScope> s_previousScope;
    static inline std::vector<std::shared_ptr<MemoryScope>> s_stackMemoryScope;
    static inline std::vector<IScopeObject*> s_listUsedObjects;
    // NOTE: raw pointers, kept safe by IScopeObject's destructor calling Forget().
    static inline std::map<uint64_t, IScopeObject*> s_dictScopeObjects;
};

/// A component with no behaviour of its own; scenes place it where scopes are wired up.
class MemoryManager : public Engine::Component
{
};

} // namespace Vireo
