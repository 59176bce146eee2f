#pragma once
// Components registered under a string key while they live (global popups, sound objects).
#include "lib/lifetime/CachedComponent.h"

#include <map>
#include <string>

namespace Vireo
{

class RegisteredComponent : public CachedComponent
{
public:
    /// The key this component registers under.
    virtual std::string BehaviourKey() const = 0;

    /// The component registered under `szKey` when it is a T, else null.
    template <typename T>
    static T* GetCachedBehaviour(const std::string& szKey)
    {
        auto it = s_dicCachedBehaviours.find(szKey);
        if (it == s_dicCachedBehaviours.end())
            return nullptr;
        return dynamic_cast<T*>(it->second.Get());
    }
    bool IsRegistered() const { return m_bRegistered; }

protected:
    void CreationStep() override;
    void DestructionStep() override;

    bool m_bRegistered { false };

private:
    static std::map<std::string, Engine::Weak<RegisteredComponent>> s_dicCachedBehaviours;
};

} // namespace Vireo
