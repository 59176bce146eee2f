#pragma once
// Puts a copy of a template under its own object when it is created: how a scene file holds
// a shared piece of UI (the global popups) without repeating it.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Template.h"

#include <memory>

namespace Engine
{

class TemplateInstance : public Component
{
public:
    static void Describe(TypeBuilder<TemplateInstance>& type);

    std::shared_ptr<Template> m_template;
    /// The copy, once made.
    Weak<SceneObject> m_instance;

protected:
    void CreationStep() override;
};

} // namespace Engine
