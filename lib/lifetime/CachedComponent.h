#pragma once
// A component that keeps its scene object once looked up. In this engine the scene node and
// the scene object are one thing, so `transform` and `sceneObject` give the same object.
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace Vireo
{

class CachedComponent : public Engine::Component
{
public:
    /// The scene object this component sits on (looked up once).
    Engine::SceneObject* sceneObject()
    {
        if (!m_sceneObject)
            m_sceneObject = GetSceneObject();
        return m_sceneObject.Get();
    }
    /// The scene node: the same object, kept under the name callers use for placement.
    Engine::SceneObject* transform()
    {
        if (!m_transform)
            m_transform = GetSceneObject();
        return m_transform.Get();
    }

protected:
    Engine::Weak<Engine::SceneObject> m_sceneObject;
    Engine::Weak<Engine::SceneObject> m_transform;
};

} // namespace Vireo
