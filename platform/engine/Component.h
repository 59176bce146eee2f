#pragma once
// A component: behaviour attached to a scene object. The engine calls its hooks, in this
// order over a life: CreationStep (once, the first time the object is active in hierarchy),
// EnableStep, StartStep (once, before its first frame step), FrameStep / FixedStep / LateStep,
// DisableStep, DestructionStep; QuitStep when the application quits; PauseStep and FocusStep
// when the application is paused or resumed and loses or gains the focus.
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

#include <string_view>
#include <vector>

namespace Engine
{

class SceneObject;
class ComponentType;
class World;

class Component : public Object
{
public:
    Component() = default;
    ~Component() override;

    /// The object this component is attached to; valid for the component's whole life.
    SceneObject* GetSceneObject() const { return m_sceneObject; }
    /// Whether the component's own enabled flag is set.
    bool IsEnabled() const { return m_enabled; }
    /// Sets the enabled flag; runs EnableStep/DisableStep when that changes whether it is live.
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in hierarchy (its EnableStep has run).
    bool IsActiveAndEnabled() const { return m_live; }
    bool IsCreated() const { return m_created; }
    bool IsStarted() const { return m_started; }

    template <typename T>
    T* GetComponent() const;

    /// Starts a routine owned by this component and runs it up to its first wait at once.
    /// It ends when the component is destroyed or its object deactivated. An invalid handle
    /// comes back when the routine ended in that first step or cannot start (inactive object).
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this component; nothing when it already ended.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    /// Whether a routine of this component with that handle is still running.
    bool IsRoutineRunning(RoutineHandle handle) const;

    /// The registered type of this component (name, fields, operations).
    const ComponentType& GetType() const { return *m_type; }

protected:
    virtual void CreationStep() {}
    virtual void EnableStep() {}
    virtual void StartStep() {}
    virtual void FrameStep() {}
    virtual void FixedStep() {}
    virtual void LateStep() {}
    virtual void DisableStep() {}
    virtual void DestructionStep() {}
    virtual void QuitStep() {}
    virtual void PauseStep(bool /*paused*/) {}
    virtual void FocusStep(bool /*focused*/) {}

private:
    friend class World;
    friend class SceneObject;

    SceneObject* m_sceneObject { nullptr };
    const ComponentType* m_type { nullptr };
    bool m_enabled { true };
    bool m_created { false };
    bool m_live { false };
    bool m_started { false };
    bool m_destroyQueued { false };
    bool m_inWorld { false };
    size_t m_worldIndex { 0 };
};

} // namespace Engine
