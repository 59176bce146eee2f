#pragma once
// A template: a stored tree of scene objects with components and their field values. The
// tree never runs (no hooks); Instantiate copies it into the world.
#include "platform/engine/Object.h"

#include <memory>
#include <string>

namespace Engine
{

class SceneObject;

class Template final : public Object
{
public:
    explicit Template(std::string name);
    ~Template() override;

    /// The stored tree's root; build the template under it (SceneObject::Create with it as parent).
    SceneObject& Root() const { return *m_root; }

private:
    std::unique_ptr<SceneObject> m_root;
};

} // namespace Engine
