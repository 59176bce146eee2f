#pragma once
// A component class with one registered live instance, reached through `instance`. It is
// neither made on demand nor kept across scene loads.
#include "lib/lifetime/CachedComponent.h"
#include "lib/core/DebugEmpty.h"
#include "platform/engine/Engine.h"

namespace Vireo
{

template <typename T>
class StaticComponent : public CachedComponent
{
public:
    /// The registered live instance, or null.
    static T* instance() { return currentInstance.Get(); }

protected:
    void CreationStep() override
    {
        EnsureResetHook();
        if (currentInstance)
        {
            DebugEmpty::LogErrorFormat("[StaticComponent] An instance of '{0}' already exists.",
                                       Engine::ComponentRegistry::TypeOf<T>().Name());
            return;
        }
        currentInstance = static_cast<T*>(this);
    }
    void DestructionStep() override
    {
        if (currentInstance.Get() == static_cast<T*>(this))
            currentInstance.Reset();
    }

private:
    static void EnsureResetHook()
    {
        static const bool registered = [] {
            Engine::AddResetHook([] { currentInstance.Reset(); });
            return true;
        }();
        (void)registered;
    }

    static inline Engine::Weak<T> currentInstance;
};

} // namespace Vireo
