#pragma once
// Object pools: reusable copies of scene-object templates, one pool per template name. A pool
// loads its template through the asset manager, records the template root's placement, and
// resets every returned copy to it. Pools warm up one copy per frame and hand out copies
// asynchronously when none is idle. Each pool is a memory-scope object.
// A pool owns its copies, idle or handed out (all are children of the pool's node; destroying
// the pool destroys them), and the template. Main thread. A template that does not load marks
// the pool failed: PopInstance gives none and a waiting request ends with the reason, logged.
#include "lib/assets/AsyncRequest.h"
#include "lib/assets/MemoryScope.h"
#include "lib/lifetime/CachedComponent.h"
#include "lib/lifetime/SingletonComponent.h"
#include "platform/engine/Template.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/UIRect.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vireo
{

class ObjectPoolManager;

/// The component on every pooled copy.
class ManagedObject : public CachedComponent
{
public:
    static void Describe(Engine::TypeBuilder<ManagedObject>& type);

    const std::string& poolName() const { return m_szPoolName; }
    bool isManaged() const { return m_bInPool; }

    /// Makes this copy one of `poolName`'s, under the pool's node.
    void InitInstance(Engine::SceneObject* trPool, const std::string& poolName);
    /// Puts the copy back under the pool's node with the template's placement and layer, inactive.
    virtual void RestoreInstance(Engine::SceneObject* trPool, Engine::Vec3 orgPosition, Engine::Vec3 orgRotation,
                                 Engine::Vec3 orgScale, int orgLayer);
    /// Puts the copy and every object below it on `layer` (nothing when the copy is on it already).
    void SetLayer(int layer);
    /// The pool lets go of this copy: it belongs to no pool from now on.
    void DelInstance() { m_szPoolName.clear(); }

protected:
    void DestructionStep() override;

    std::string m_szPoolName;
    bool m_bInPool { false };
};

/// A pooled particle effect: it plays when it is handed out, runs at real time when told to
/// (whatever the game's time scale, 0 included), and goes back to its pool the frame after it
/// finished. Coming back stops it and clears what it had emitted.
class ManagedParticle : public ManagedObject
{
public:
    static void Describe(Engine::TypeBuilder<ManagedParticle>& type);

    /// The effect; found among the copy's objects when it wakes, unless set.
    Engine::Weak<Engine::ParticleSystem> m_particleSystem;
    /// Run at real time regardless of the game's time scale (set on the template).
    bool m_bUnscaledTime { false };
    float m_fAppliedTimeScale { 1 };

    void SetUnscaledTime(bool bUnscaledTime);
    void RestoreInstance(Engine::SceneObject* trPool, Engine::Vec3 orgPosition, Engine::Vec3 orgRotation,
                         Engine::Vec3 orgScale, int orgLayer) override;

protected:
    void CreationStep() override;
    void EnableStep() override;
    void FrameStep() override { CheckAlive(); }

private:
    void CheckAlive();
    /// The effect and the systems below it at one simulation speed.
    void ApplySimulationSpeed(float speed);
};

class ObjectPoolManager : public SingletonComponent<ObjectPoolManager>
{
public:
    static constexpr const char* PREFIX_POOL_NAME = "POOL_";

    class ObjectPool : public Engine::Component, public IScopeObject
    {
    public:
        static void Describe(Engine::TypeBuilder<ObjectPool>& type);

        const std::string& name() const { return m_szName; }
        const std::shared_ptr<Engine::Template>& objTemplate() const { return m_objTemplate; }
        size_t size() const { return activeCount() + remainSize(); }
        size_t remainSize() const;
        size_t activeCount() const;
        bool isFailedLoad() const { return m_bFailedLoad; }
        bool isCaching() const;
        int cachingSize() const { return m_iCachingSize; }
        void setCachingSize(int size) { m_iCachingSize = size; }
        float cachingProgress() const { return m_fCachingProgress; }
        /// Idle copies, bottom of the stack first.
        std::vector<ManagedObject*> IdleCopies() const;

        /// The pool of that name, created under the manager on first use; null without a manager.
        static ObjectPool* GetPool(const std::string& szName);
        /// The pool of that name if it exists (never creates one).
        static ObjectPool* FindPool(const std::string& szName);
        static void ClearPool();
        static void DestroyPool(const std::string& szName);
        static size_t PoolCount() { return s_dicObjectPools.size(); }

        ManagedObject* PopInstance();
        void PushInstance(ManagedObject* instManaged);
        void PushAll();
        void DelInstance(ManagedObject* instManaged);
        Engine::RoutineHandle StartCacheAsync(int iAddSize);
        void Clear();

        int scopeIndex() const override { return m_scopeIndex; }
        void setScopeIndex(int index) override { m_scopeIndex = index; }
        bool scopeUsed() const override { return m_scopeUsed; }
        void setScopeUsed(bool used) override { m_scopeUsed = used; }
        uint64_t objectInstanceID() const override { return GetSceneObject() ? GetSceneObject()->GetInstanceId() : 0; }
        void Unload() override { DestroyPool(m_szName); }

    protected:
        void DestructionStep() override;

    private:
        friend class ObjectPoolManager;
        ManagedObject* CreateInstance();
        void RecordTemplate();
        Engine::Routine CoCacheAsync(int iAddSize);
        void ReportUse();

        std::string m_szName;
        std::shared_ptr<Engine::Template> m_objTemplate;
        std::vector<Engine::Weak<ManagedObject>> m_lstActives;
        std::vector<Engine::Weak<ManagedObject>> m_stackDisables;
        Engine::Vec3 m_orgTemplatePosition { 0, 0, 0 };
        Engine::Vec3 m_orgTemplateRotation { 0, 0, 0 };
        Engine::Vec3 m_orgTemplateScale { 1, 1, 1 };
        int m_orgLayer { 0 };
        bool m_bFailedLoad { false };
        Engine::RoutineHandle m_coCaching;
        int m_iCachingSize { 0 };
        float m_fCachingProgress { 0 };
        int m_scopeIndex { 0 };
        bool m_scopeUsed { false };

        static inline std::map<std::string, Engine::Weak<ObjectPool>> s_dicObjectPools;
    };

    static void Describe(Engine::TypeBuilder<ObjectPoolManager>& type);

    static ManagedObject* PopInstance(const std::string& szName);
    static void PushInstance(ManagedObject* instManaged);
    static void PushAllInstaces();
    /// Routine: warms the pool towards `iSize` copies and ends when its warm-up ends.
    Engine::Routine CoAdjustPoolSize(std::string szName, int iSize);
    static ObjectPool* IncreasePoolAsync(const std::string& szName, int iAddSize);
    static void DestroyPool(const std::string& szName) { ObjectPool::DestroyPool(szName); }

    /// The manager's node (every pool's parent); null before it woke and after it quit.
    static Engine::SceneObject* transform() { return s_transform.Get(); }

protected:
    void OnCreated() override;
    void FrameStep() override;
    void QuitStep() override;
    void OnQuit() override;

private:
    static void EnsureResetHook();
    static inline Engine::Weak<Engine::SceneObject> s_transform;
};

/// A request for a pooled copy: done once the pool had an idle copy to hand out.
class ObjectRequest : public AsyncRequest
{
public:
    static std::shared_ptr<ObjectRequest> PopInstanceAsync(const std::string& szName);

    ManagedObject* instance() const { return m_objInstance.Get(); }
    bool setActive() const { return m_bSetActive; }
    void setActive(bool active);
    float progress() const override;
    /// Gives the copy back and takes the request out of the queue.
    void Cancel();

    static void UpdateRequests();
    static void ClearRequests() { s_listObjectRequests.clear(); }
    static size_t QueueSize() { return s_listObjectRequests.size(); }

private:
    explicit ObjectRequest(ObjectPoolManager::ObjectPool* pool) : m_objPool(pool) {}
    void Update();

    Engine::Weak<ManagedObject> m_objInstance;
    Engine::Weak<ObjectPoolManager::ObjectPool> m_objPool;
    bool m_bSetActive { true };

    static inline std::vector<std::shared_ptr<ObjectRequest>> s_listObjectRequests;
};

} // namespace Vireo
