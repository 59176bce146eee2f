/*
 * Lends out copies of a template by name and takes them back for reuse instead of destroying them.
 * Each name has one pool, a scene object below the manager's, with a stack of idle copies and a
 * list of active ones; both hold weak references, since a copy can be destroyed from outside. A
 * copy is popped at once, or through an ObjectRequest that waits while the pool's routine loads
 * the template and adds copies frame by frame. The manager must exist before a pool can be made,
 * and its frame step moves waiting requests forward.
 */
#include "lib/assets/ObjectPool.h"

#include "lib/assets/AssetManager.h"
#include "lib/core/DebugEmpty.h"
#include "platform/engine/Engine.h"

#include <algorithm>

namespace Vireo
{

using ObjectPool = ObjectPoolManager::ObjectPool;

namespace
{

// Only objects with a UIRect are placed, and the z of the position is dropped; other objects keep
// their transform.
void Place(Engine::SceneObject* object, Engine::Vec3 position, Engine::Vec3 rotation, Engine::Vec3 scale)
{
    if (auto* rect = object->GetComponent<Engine::UIRect>())
    {
        rect->m_anchoredPosition = { position.x, position.y };
        rect->m_eulerAngles = rotation;
        rect->m_localScale = scale;
    }
}

template <typename T>
void Compact(std::vector<Engine::Weak<T>>& list)
{
    // A weak reference turns empty when its object is destroyed; this removes those entries and
    // keeps the order of the rest.
    std::erase_if(list, [](const Engine::Weak<T>& weak) { return !weak; });
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ManagedObject

void ManagedObject::Describe(Engine::TypeBuilder<ManagedObject>& type) { type.Name("Vireo.ManagedObject"); }

void ManagedObject::InitInstance(Engine::SceneObject* trPool, const std::string& poolName)
{
    if (trPool && sceneObject()->GetParent() != trPool)
        sceneObject()->SetParent(trPool);
    // The flag means that the copy belongs to a pool, not that it is idle: popping does not clear
    // it. The name is the key by which PushInstance() and DestructionStep() find the pool again.
    m_bInPool = true;
    m_szPoolName = poolName;
}

void ManagedObject::RestoreInstance(Engine::SceneObject* trPool, Engine::Vec3 orgPosition, Engine::Vec3 orgRotation,
                                    Engine::Vec3 orgScale, int orgLayer)
{
    Place(sceneObject(), orgPosition, orgRotation, orgScale);
    // The borrower may have moved the copy elsewhere in the scene, so it is brought back under the
    // pool before it goes idle.
    if (trPool && sceneObject()->GetParent() != trPool)
        sceneObject()->SetParent(trPool);
    sceneObject()->SetActive(false);
    SetLayer(orgLayer);
    m_bInPool = true;
}

namespace
{
void SetLayerBelow(Engine::SceneObject& object, int layer)
{
    object.SetLayer(layer);
    for (size_t i = 0; i < object.GetChildCount(); ++i)
        if (Engine::SceneObject* child = object.GetChild(i); child && !child->IsDestroyed())
            SetLayerBelow(*child, layer);
}
} // namespace

void ManagedObject::SetLayer(int layer)
{
    // The walk only when the layer differs: a copy that kept its layer costs nothing.
    if (sceneObject()->GetLayer() == layer)
        return;
    SetLayerBelow(*sceneObject(), layer);
}

// ---------------------------------------------------------------------------------------------
// ManagedParticle

void ManagedParticle::Describe(Engine::TypeBuilder<ManagedParticle>& type)
{
    type.Name("Vireo.ManagedParticle")
        .Field("m_particleSystem", &ManagedParticle::m_particleSystem)
        .Field("m_bUnscaledTime", &ManagedParticle::m_bUnscaledTime);
}

void ManagedParticle::CreationStep()
{
    // A particle system already set in the field wins; the search below this object is only the
    // fallback.
    if (!m_particleSystem)
        m_particleSystem = sceneObject()->GetComponentInChildren<Engine::ParticleSystem>(true);
}

void ManagedParticle::EnableStep()
{
    if (Engine::ParticleSystem* effect = m_particleSystem.Get())
        effect->Play();
}

void ManagedParticle::RestoreInstance(Engine::SceneObject* trPool, Engine::Vec3 orgPosition, Engine::Vec3 orgRotation,
                                      Engine::Vec3 orgScale, int orgLayer)
{
    ManagedObject::RestoreInstance(trPool, orgPosition, orgRotation, orgScale, orgLayer);
    if (Engine::ParticleSystem* effect = m_particleSystem.Get())
        effect->Stop(true, true);
}

void ManagedParticle::SetUnscaledTime(bool bUnscaledTime)
{
    if (bUnscaledTime == m_bUnscaledTime)
        return;
    m_bUnscaledTime = bUnscaledTime;
    if (!bUnscaledTime)
    {
        if (Engine::ParticleSystem* effect = m_particleSystem.Get())
            effect->Play();
    }
}

void ManagedParticle::ApplySimulationSpeed(float speed)
{
    if (Engine::ParticleSystem* effect = m_particleSystem.Get())
        for (Engine::ParticleSystem* system : effect->GetSceneObject()->GetComponentsInChildren<Engine::ParticleSystem>(true))
            system->m_simulationSpeed = speed;
}

void ManagedParticle::CheckAlive()
{
    Engine::ParticleSystem* effect = m_particleSystem.Get();
    if (!effect)
        return;
    // An effect that has played out hands itself back, so whoever popped it need not. Particles
    // that belong to no pool are left alone.
    if (m_bInPool && !effect->IsAlive())
    {
        ObjectPoolManager::PushInstance(this);
        return;
    }
    if (!m_bUnscaledTime)
        return;
    const float s = Engine::GetClock().TimeScale();
    // The inverse speed cancels the game clock: at a time scale of 0.5 the effect runs at 2, and
    // 0.5 times 2 is real time again. It is written only when the scale changes, as that means
    // walking the whole tree.
    if (s > 0)
    {
        if (s != m_fAppliedTimeScale)
        {
            m_fAppliedTimeScale = s;
            ApplySimulationSpeed(1.0f / s);
            if (!effect->IsPlaying())
                effect->Play();
        }
        return;
    }
    // Leaves the last inverse factor behind before the effect is stepped by hand. Clearing the
    // remembered scale makes the first running frame after the pause apply its factor again, even
    // if the scale is the same as before.
    if (m_fAppliedTimeScale != 0)
    {
        ApplySimulationSpeed(1.0f);
        m_fAppliedTimeScale = 0;
    }
    // The game's clock stands still: advance by the real frame time, children included.
    effect->Simulate(Engine::GetClock().UnscaledDeltaTime(), true, false);
}

void ManagedObject::DestructionStep()
{
    if (!m_bInPool)
        return;
    // A copy destroyed from outside is struck from its pool's lists. A pool that has already left
    // the registry is not found, so its copies go without a warning.
    if (ObjectPool* pool = ObjectPool::FindPool(m_szPoolName))
    {
        DebugEmpty::LogWarningFormat("Do not Destroy ManagedObject - '{0}'. use ObjectPoolManager.PushInstance().",
                                     GetSceneObject()->GetName());
        pool->DelInstance(this);
    }
}

// ---------------------------------------------------------------------------------------------
// ObjectPool

void ObjectPool::Describe(Engine::TypeBuilder<ObjectPool>& type) { type.Name("Vireo.ObjectPoolManager.ObjectPool"); }

ObjectPool* ObjectPool::FindPool(const std::string& szName)
{
    auto it = s_dicObjectPools.find(szName);
    return it == s_dicObjectPools.end() ? nullptr : it->second.Get();
}

ObjectPool* ObjectPool::GetPool(const std::string& szName)
{
    if (szName.empty())
        return nullptr;
    // A registry entry can outlive its pool, and FindPool() gives null for it; a new pool is then
    // made and overwrites the entry below.
    if (ObjectPool* pool = FindPool(szName))
        return pool;
    Engine::SceneObject* parent = ObjectPoolManager::transform();
    if (!parent)
    {
        DebugEmpty::LogErrorFormat("ObjectPool.GetPool({0}) is failed. OjbectPoolManager is not instantiated.", szName);
        return nullptr;
    }
    auto* object = Engine::SceneObject::Create(PREFIX_POOL_NAME + szName, parent);
    auto* pool = object->AddComponent<ObjectPool>();
    // The name is also the asset name under which the template is loaded and later unloaded.
    pool->m_szName = szName;
    s_dicObjectPools[szName] = pool;
    return pool;
}

size_t ObjectPool::remainSize() const
{
    // Counts live references only, so the result can be smaller than the stack until PopInstance()
    // compacts it.
    return size_t(std::count_if(m_stackDisables.begin(), m_stackDisables.end(), [](const auto& w) { return bool(w); }));
}

size_t ObjectPool::activeCount() const
{
    return size_t(std::count_if(m_lstActives.begin(), m_lstActives.end(), [](const auto& w) { return bool(w); }));
}

// Both tests are needed: a valid handle may belong to a routine that no longer runs.
bool ObjectPool::isCaching() const { return m_coCaching.IsValid() && IsRoutineRunning(m_coCaching); }

std::vector<ManagedObject*> ObjectPool::IdleCopies() const
{
    std::vector<ManagedObject*> copies;
    // Stack order, so the last copy in the result is the one that the next PopInstance() would
    // hand out.
    for (const auto& weak : m_stackDisables)
        if (ManagedObject* copy = weak.Get())
            copies.push_back(copy);
    return copies;
}

void ObjectPool::ReportUse()
{
    if (!m_scopeUsed)
        MemoryScope::SetUsedToScope(this);
}

void ObjectPool::RecordTemplate()
{
    // These defaults stand for a template without a UIRect. PushInstance() resets each returned
    // copy to the values recorded here, so they must be taken whenever a template is set.
    m_orgTemplatePosition = { 0, 0, 0 };
    m_orgTemplateRotation = { 0, 0, 0 };
    m_orgTemplateScale = { 1, 1, 1 };
    m_orgLayer = 0;
    if (!m_objTemplate)
        return;
    m_orgLayer = m_objTemplate->Root().GetLayer();
    if (auto* rect = m_objTemplate->Root().GetComponent<Engine::UIRect>())
    {
        m_orgTemplatePosition = { rect->m_anchoredPosition.x, rect->m_anchoredPosition.y, 0 };
        m_orgTemplateRotation = rect->m_eulerAngles;
        m_orgTemplateScale = rect->m_localScale;
    }
}

ManagedObject* ObjectPool::CreateInstance()
{
    // Loads the template on the spot if CoCacheAsync() has not already done so; from then on the
    // pool holds it until Clear().
    if (!m_objTemplate)
    {
        m_objTemplate = AssetManager::LoadAsset<Engine::Template>(m_szName);
        if (!m_objTemplate)
        {
            DebugEmpty::LogErrorFormat("ObjectPool.CreateInstance() is failed. name = '{0}'", m_szName);
            return nullptr;
        }
        RecordTemplate();
    }
    Engine::SceneObject* copy = Engine::Instantiate(*m_objTemplate, GetSceneObject());
    if (!copy)
        return nullptr;
    auto* managed = copy->GetComponent<ManagedObject>();
    // A template without the component is still poolable: the copy gets one, because the pool
    // tracks copies by it.
    if (!managed)
        managed = copy->AddComponent<ManagedObject>();
    managed->InitInstance(GetSceneObject(), m_szName);
    return managed;
}

ManagedObject* ObjectPool::PopInstance()
{
    ReportUse();
    // Without compacting, the top of the stack could be a destroyed copy, and the pop would return
    // null although live ones lie below.
    Compact(m_stackDisables);
    ManagedObject* copy = nullptr;
    if (!m_stackDisables.empty())
    {
        copy = m_stackDisables.back().Get();
        m_stackDisables.pop_back();
    }
    else
        copy = CreateInstance();
    if (!copy)
        return nullptr;
    // The pool has no upper limit: with no idle copy left, a new one was just made, and it joins
    // the active list like a reused one.
    m_lstActives.emplace_back(copy);
    copy->sceneObject()->SetActive(true);
    return copy;
}

void ObjectPool::PushInstance(ManagedObject* instManaged)
{
    if (!instManaged)
        return;
    // An active copy leaves the active list. One that is not active but managed counts as idle,
    // and a second push is ignored; otherwise it would stand in the stack twice and be lent to two
    // borrowers.
    auto active = std::find(m_lstActives.begin(), m_lstActives.end(), instManaged);
    if (active != m_lstActives.end())
        m_lstActives.erase(active);
    else if (instManaged->isManaged())
        return; // idle already
    m_stackDisables.emplace_back(instManaged);
    instManaged->RestoreInstance(GetSceneObject(), m_orgTemplatePosition, m_orgTemplateRotation, m_orgTemplateScale, m_orgLayer);
}

void ObjectPool::PushAll()
{
    // The list is moved out first, so nothing that runs while a copy is being restored can change
    // the list under the loop.
    auto actives = std::move(m_lstActives);
    m_lstActives.clear();
    for (const auto& weak : actives)
        if (ManagedObject* copy = weak.Get())
        {
            m_stackDisables.emplace_back(copy);
            copy->RestoreInstance(GetSceneObject(), m_orgTemplatePosition, m_orgTemplateRotation, m_orgTemplateScale, m_orgLayer);
        }
}

void ObjectPool::DelInstance(ManagedObject* instManaged)
{
    // Drops the record only, wherever the copy stands; destroying the object is left to the
    // caller.
    auto active = std::find(m_lstActives.begin(), m_lstActives.end(), instManaged);
    if (active != m_lstActives.end())
    {
        m_lstActives.erase(active);
        return;
    }
    auto idle = std::find(m_stackDisables.begin(), m_stackDisables.end(), instManaged);
    if (idle != m_stackDisables.end())
        m_stackDisables.erase(idle);
}

Engine::RoutineHandle ObjectPool::StartCacheAsync(int iAddSize)
{
    if (isCaching())
    {
        // Only the target is raised; the running routine reads it again on each pass, so no second
        // routine is needed.
        m_iCachingSize += iAddSize;
        return m_coCaching;
    }
    m_coCaching = StartRoutine(CoCacheAsync(iAddSize));
    return m_coCaching;
}

Engine::Routine ObjectPool::CoCacheAsync(int iAddSize)
{
    if (!m_scopeUsed)
    {
        MemoryScope::SetUsedToScope(this);
        // The pool already holds the template, so the result is dropped; the call is made just for
        // its effect in the asset manager.
        if (m_objTemplate)
            (void)AssetManager::LoadAsset<Engine::Template>(m_szName);
    }
    // The size adds to the pool's target, not to the copies present: a target of 3 and a call for
    // 2 give 5, and if size() is 4 by then, one copy is made. Clear() sets the target back to 0.
    m_iCachingSize += iAddSize;
    if (!m_objTemplate)
    {
        m_fCachingProgress = 0;
        auto request = AssetManager::LoadAssetAsync<Engine::Template>(m_szName);
        while (!request->isDone())
        {
            m_fCachingProgress = request->progress();
            co_await Engine::WaitFrame {};
        }
        // A failed load is remembered until Clear(), so that waiting requests end with an error
        // instead of starting the routine anew each frame.
        m_objTemplate = request->asset();
        if (m_objTemplate)
            RecordTemplate();
        else
            m_bFailedLoad = true;
    }
    m_fCachingProgress = 1;
    while (true)
    {
        // One copy is made per frame to spread the cost. The test comes first, so a target already
        // reached makes none.
        if (int(size()) >= m_iCachingSize)
            break;
        ManagedObject* copy = CreateInstance();
        if (!copy)
            break;
        m_stackDisables.emplace_back(copy);
        copy->sceneObject()->SetActive(false);
        co_await Engine::WaitFrame {};
    }
    m_coCaching = {};
}

void ObjectPool::Clear()
{
    // The routine has to stop first, or it would go on adding copies to the emptied pool.
    if (m_coCaching.IsValid())
        StopRoutine(m_coCaching);
    m_coCaching = {};
    m_iCachingSize = 0;
    m_bFailedLoad = false;
    // The pool gives up its own hold on the template before the asset manager is told to unload
    // it. A later pop loads it again.
    m_objTemplate.reset();
    for (auto* list : { &m_lstActives, &m_stackDisables })
        for (const auto& weak : *list)
            if (ManagedObject* copy = weak.Get())
                copy->DelInstance();
    m_lstActives.clear();
    m_stackDisables.clear();
    // During shutdown the asset manager may be gone before the pool, hence the check.
    if (AssetManager::IsInstantiated() && !m_szName.empty())
        AssetManager::Unload(m_szName);
}

void ObjectPool::DestructionStep()
{
    Clear();
    MemoryScope::UnloadedObject(this);
    auto it = s_dicObjectPools.find(m_szName);
    // The entry is erased only if it is dead or this pool's own: after DestroyPool() a new pool
    // may already be registered under the same name.
    if (it != s_dicObjectPools.end() && (!it->second || it->second.Get() == this))
        s_dicObjectPools.erase(it);
}

void ObjectPool::ClearPool()
{
    // The registry is emptied before the pools go, since DestructionStep() erases from it and
    // would otherwise disturb the loop.
    auto pools = std::move(s_dicObjectPools);
    s_dicObjectPools.clear();
    for (auto& [name, weak] : pools)
        if (ObjectPool* pool = weak.Get())
        {
            pool->Clear();
            Engine::Destroy(pool->GetSceneObject());
        }
}

void ObjectPool::DestroyPool(const std::string& szName)
{
    ObjectPool* pool = FindPool(szName);
    if (!pool)
        return;
    // The name is freed at once, so the next GetPool() makes a new pool instead of finding the one
    // being destroyed.
    s_dicObjectPools.erase(szName);
    Engine::Destroy(pool->GetSceneObject());
}

// ---------------------------------------------------------------------------------------------
// ObjectPoolManager

void ObjectPoolManager::Describe(Engine::TypeBuilder<ObjectPoolManager>& type) { type.Name("Vireo.ObjectPoolManager"); }

void ObjectPoolManager::EnsureResetHook()
{
    // The static local is initialized once, so the hook is registered a single time however often
    // a manager is created.
    static const bool registered = [] {
        Engine::AddResetHook([] {
            ObjectRequest::ClearRequests();
            ObjectPool::s_dicObjectPools.clear();
            s_transform.Reset();
        });
        return true;
    }();
    (void)registered;
}

void ObjectPoolManager::OnCreated()
{
    EnsureResetHook();
    // Pools are created as children of this object; until it is set, GetPool() fails with a
    // diagnostic.
    s_transform = GetSceneObject();
}

void ObjectPoolManager::FrameStep() { ObjectRequest::UpdateRequests(); }

void ObjectPoolManager::QuitStep()
{
    // Requests go first, since they refer to pools; then the pools with their copies, and last the
    // parent they hang from.
    ObjectRequest::ClearRequests();
    ObjectPool::ClearPool();
    s_transform.Reset();
}

void ObjectPoolManager::OnQuit()
{
    // Destroyed without a quit (a test's reset): the same clean-up.
    ObjectRequest::ClearRequests();
    // Unlike QuitStep(), this only forgets the pools and does not destroy them.
    ObjectPool::s_dicObjectPools.clear();
    s_transform.Reset();
}

ManagedObject* ObjectPoolManager::PopInstance(const std::string& szName)
{
    if (!Instance())
        return nullptr;
    ObjectPool* pool = ObjectPool::GetPool(szName);
    if (!pool)
    {
        DebugEmpty::LogErrorFormat("ObjectPoolManager.PopInstance({0}) is failed. ObjectPool of '{0}' is not exist.",
                                   szName);
        return nullptr;
    }
    return pool->PopInstance();
}

void ObjectPoolManager::PushInstance(ManagedObject* instManaged)
{
    if (!instManaged || !IsInstantiated())
        return;
    if (ObjectPool* pool = ObjectPool::FindPool(instManaged->poolName()))
    {
        pool->PushInstance(instManaged);
        return;
    }
    DebugEmpty::LogWarningFormat("ObjectPoolManager.PushInstance('{0}') : its pool '{1}' is gone; the copy is destroyed.",
                                 instManaged->GetSceneObject()->GetName(), instManaged->poolName());
    // With its pool gone nobody could lend the copy out again, so it is destroyed instead of being
    // left in the scene.
    Engine::Destroy(instManaged->GetSceneObject());
}

void ObjectPoolManager::PushAllInstaces()
{
    // Walks a copy of the registry, so pools may come or go while copies are being restored.
    auto pools = ObjectPool::s_dicObjectPools;
    for (auto& [name, weak] : pools)
        if (ObjectPool* pool = weak.Get())
            pool->PushAll();
}

ObjectPool* ObjectPoolManager::IncreasePoolAsync(const std::string& szName, int iAddSize)
{
    ObjectPool* pool = ObjectPool::GetPool(szName);
    if (pool)
        (void)pool->StartCacheAsync(iAddSize);
    return pool;
}

Engine::Routine ObjectPoolManager::CoAdjustPoolSize(std::string szName, int iSize)
{
    // The routine spans frames: the name is taken by value so it outlives the caller's string, and
    // the pool is held weakly because it may be destroyed during the wait.
    Engine::Weak<ObjectPool> pool = ObjectPool::GetPool(szName);
    if (!pool)
        co_return;
    (void)pool->StartCacheAsync(iSize - int(pool->size()));
    while (pool && pool->isCaching())
        co_await Engine::WaitFrame {};
}

// ---------------------------------------------------------------------------------------------
// ObjectRequest

std::shared_ptr<ObjectRequest> ObjectRequest::PopInstanceAsync(const std::string& szName)
{
    ObjectPool* pool = ObjectPool::GetPool(szName);
    if (!pool)
        return nullptr;
    auto request = std::shared_ptr<ObjectRequest>(new ObjectRequest(pool));
    // The first try comes at once, so an idle copy is delivered before this returns; only a
    // request still waiting enters the list.
    request->Update();
    if (!request->m_isDone)
        s_listObjectRequests.push_back(request);
    return request;
}

void ObjectRequest::Update()
{
    ObjectPool* pool = m_objPool.Get();
    if (!pool)
    {
        End("ObjectRequest.Update() is failed. the pool was destroyed.");
        return;
    }
    // With no idle copy there are three ways on: wait while the pool is caching, start caching one
    // more, or end with an error once the template has failed to load.
    if (pool->remainSize() == 0)
    {
        if (pool->isCaching())
            return;
        if (!pool->isFailedLoad())
        {
            (void)pool->StartCacheAsync(1);
            return;
        }
        std::string message = Engine::Format("ObjectPoolManager.ObjectPool({0}) is load failed!!!",
                                             pool->GetSceneObject()->GetName());
        DebugEmpty::LogError(message);
        End(std::move(message));
        return;
    }
    ManagedObject* copy = pool->PopInstance();
    m_objInstance = copy;
    // PopInstance() activates the copy, so a caller who asked for an inactive one before it
    // arrived gets that applied here.
    if (copy && !m_bSetActive)
        copy->sceneObject()->SetActive(false);
    // A pop that gave nothing leaves the request open, and the next frame tries again.
    m_isDone = copy != nullptr;
}

void ObjectRequest::setActive(bool active)
{
    // Remembered for a copy still to come, and applied below to one that is already here.
    m_bSetActive = active;
    if (ManagedObject* copy = m_objInstance.Get())
        copy->sceneObject()->SetActive(active);
}

float ObjectRequest::progress() const
{
    ObjectPool* pool = m_objPool.Get();
    return pool ? pool->cachingProgress() : 0.0f;
}

void ObjectRequest::Cancel()
{
    // A copy already delivered goes back to its pool; a request still waiting just leaves the list
    // and takes no copy.
    if (m_isDone && m_objInstance)
    {
        if (ObjectPool* pool = m_objPool.Get())
            pool->PushInstance(m_objInstance.Get());
        m_objInstance.Reset();
        m_isDone = false;
    }
    std::erase_if(s_listObjectRequests, [this](const auto& request) { return request.get() == this; });
}

void ObjectRequest::UpdateRequests()
{
    for (size_t i = 0; i < s_listObjectRequests.size();)
    {
        // Requests are served in the order they were made. The local pointer keeps the request
        // alive across its erase, after which slot i already holds the next one.
        auto request = s_listObjectRequests[i];
        request->Update();
        if (request->m_isDone)
            s_listObjectRequests.erase(s_listObjectRequests.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

} // namespace Vireo
