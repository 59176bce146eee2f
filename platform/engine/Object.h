#pragma once
// Base of everything the engine can destroy while others still refer to it
// (scene objects, components, assets). Weak<T> is the only way to keep such a
// reference past the current call: it reads as none once the target is destroyed.
#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{

class Object;

/// Shared between an object and its weak handles; `target` is cleared on destruction.
struct LifeState
{
    Object* target { nullptr };
};

class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    /// True once the object was destroyed (it may still be in memory until the frame ends).
    bool IsDestroyed() const { return m_life->target == nullptr; }
    /// A number unique to this object for the whole run.
    uint64_t GetInstanceId() const { return m_instanceId; }
    /// The life record weak handles share; never null.
    const std::shared_ptr<LifeState>& GetLife() const { return m_life; }

protected:
    /// Makes every weak handle read as none from now on.
    void MarkDestroyed() { m_life->target = nullptr; }

private:
    std::shared_ptr<LifeState> m_life;
    std::string m_name;
    uint64_t m_instanceId { 0 };
};

/// Whether `object` is present and not destroyed.
inline bool IsAlive(const Object* object) { return object && !object->IsDestroyed(); }

/// A reference that never dangles: Get() gives null once the target is destroyed.
template <typename T>
class Weak
{
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* target)
    {
        if (target && !static_cast<const Object*>(target)->IsDestroyed())
            m_life = static_cast<const Object*>(target)->GetLife();
    }
    Weak(T& target) : Weak(&target) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Weak(const Weak<U>& other) : Weak(static_cast<T*>(other.Get()))
    {
    }

    /// The target, or null when there is none or it was destroyed.
    T* Get() const
    {
        if (!m_life || !m_life->target)
            return nullptr;
        return static_cast<T*>(m_life->target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// Whether this handle was ever set (to tell "never set" from "target destroyed").
    bool WasSet() const { return m_life != nullptr; }
    void Reset() { m_life.reset(); }

    friend bool operator==(const Weak& a, const Weak& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Weak& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Weak& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    std::shared_ptr<LifeState> m_life;
};

} // namespace Engine
