#pragma once
// A component with one instance per class, made on first ask and kept across scene loads.
// Once the instance is destroyed (the application quits) the class hands out none again.
#include "lib/core/DebugEmpty.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <vector>

namespace Vireo
{

template <typename T>
class SingletonComponent : public Engine::Component
{
public:
    /// The instance, made when needed; null once it was destroyed.
    static T* Instance()
    {
        EnsureResetHook();
        if (T* instance = singleInstance.Get())
            return instance;
        if (onQuit)
        {
            DebugEmpty::LogErrorFormat("[Singleton] Instance of '{0}' is not created: the application is quitting.",
                                       FullName());
            return nullptr;
        }
        if (T* found = Engine::FindComponent<T>())
        {
            singleInstance = found;
            DebugEmpty::LogErrorFormat("[Singleton] Instance of '{0}' is found among the scenes.", FullName());
        }
        else
        {
            DebugEmpty::LogErrorFormat("[Singleton] Instance of '{0}' is not found. A new scene object is created.",
                                       FullName());
            auto* object = Engine::SceneObject::Create(FullName());
            singleInstance = object->AddComponent<T>();
        }
        T* instance = singleInstance.Get();
        if (instance)
            static_cast<SingletonComponent*>(instance)->RunCreation();
        return singleInstance.Get();
    }
    /// Whether an instance exists, without making one.
    static bool IsInstantiated() { return bool(singleInstance); }

protected:
    virtual void OnCreated() {}
    virtual void OnQuit() {}

    void CreationStep() override { RunCreation(); }
    void DestructionStep() override
    {
        if (singleInstance.Get() != static_cast<T*>(this))
            return;
        DebugEmpty::LogFormat("[Singleton] '{0}' is destroyed.", FullName());
        onQuit = true;
        OnQuit();
        singleInstance.Reset();
    }

    bool m_isCreated { false };

private:
    void RunCreation()
    {
        EnsureResetHook();
        if (m_isCreated)
            return;
        m_isCreated = true;
        T* self = static_cast<T*>(this);
        if (singleInstance.Get() == self)
        {
            DebugEmpty::LogFormat("[Singleton] '{0}' runs its first creation step.", FullName());
            Engine::KeepAcrossLoads(GetSceneObject());
            OnCreated();
        }
        else if (singleInstance)
        {
            DebugEmpty::LogErrorFormat("[Singleton] One more instance of '{0}' was created on '{1}'; it is destroyed.",
                                       FullName(), GetSceneObject()->GetPath());
            Engine::Destroy(GetSceneObject());
        }
        else
        {
            DebugEmpty::LogFormat("[Singleton] '{0}' is the first instance.", FullName());
            Engine::KeepAcrossLoads(GetSceneObject());
            singleInstance = self;
            OnCreated();
        }
    }

    static const std::string& FullName() { return Engine::ComponentRegistry::TypeOf<T>().Name(); }

    static void EnsureResetHook()
    {
        // Tests start each case with a fresh world; the class-wide state goes with it.
        static const bool registered = [] {
            Engine::AddResetHook([] {
                singleInstance.Reset();
                onQuit = false;
            });
            return true;
        }();
        (void)registered;
    }

    static inline Engine::Weak<T> singleInstance;
    static inline bool onQuit { false };
};

/// A manager that hears the log-out broadcast.
class ISingletonManager
{
public:
    virtual ~ISingletonManager() = default;
    virtual void OnLogOut() = 0;
};

template <typename T>
class ManagerComponent : public SingletonComponent<T>, public ISingletonManager
{
public:
    /// Calls OnLogOut() on every listed manager of this class, in list order.
    static void LogOut()
    {
        auto managers = s_managers;
        for (const auto& weak : managers)
            if (T* manager = weak.Get())
                static_cast<ISingletonManager*>(manager)->OnLogOut();
    }

protected:
    void OnCreated() override { s_managers.emplace_back(static_cast<T*>(this)); }
    void OnQuit() override
    {
        T* self = static_cast<T*>(this);
        std::erase_if(s_managers, [self](const Engine::Weak<T>& weak) { return !weak || weak.Get() == self; });
    }

private:
    static inline std::vector<Engine::Weak<T>> s_managers;
};

} // namespace Vireo
