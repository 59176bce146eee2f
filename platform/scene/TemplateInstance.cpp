/*
 * Instantiates the template held in a scene-set field beneath the component's own object during
 * its creation step.
 */
#include "platform/scene/TemplateInstance.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace Engine
{

void TemplateInstance::Describe(TypeBuilder<TemplateInstance>& type)
{
    type.Name("Engine.TemplateInstance").Field("m_template", &TemplateInstance::m_template);
}

void TemplateInstance::CreationStep()
{
    if (!m_template)
    {
        if (Log::IsEnabled())
            Log::Write(LogLevel::Error, "TemplateInstance on '" + GetSceneObject()->GetPath() + "' has no template.");
        return;
    }
    // A live copy is kept, so running the step again adds no second one.
    if (!m_instance)
        m_instance = Instantiate(*m_template, GetSceneObject());
}

} // namespace Engine
