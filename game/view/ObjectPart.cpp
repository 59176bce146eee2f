#include "game/view/ObjectPart.h"

#include "platform/ui/UiFields.h"
#include "platform/engine/Engine.h"

namespace Plume
{

int ObjectPart::randomDyeIndex() const
{
    if (m_listDyeData.empty())
        return 0;
    return Engine::GetRandom().Range(0, static_cast<int>(m_listDyeData.size()));
}

Engine::Vec2 ObjectPart::position() const
{
    const Engine::UIRect* rect = m_transform.Get();
    return rect ? rect->m_anchoredPosition : Engine::Vec2 {};
}

void ObjectPart::CreationStep()
{
    m_transform = GetComponent<Engine::UIRect>();
}

void ObjectPart::Describe(Engine::TypeBuilder<ObjectPart>& type)
{
    type.Name("Plume.ObjectPart")
        .Field("m_listDyeData", &ObjectPart::m_listDyeData)
        .Field("m_iDefaultDyeIndex", &ObjectPart::m_iDefaultDyeIndex)
        .Field("m_isRelocatable", &ObjectPart::m_isRelocatable)
        .Field("m_isMultiDeployable", &ObjectPart::m_isMultiDeployable)
        .Field("m_defaultPosition", &ObjectPart::m_defaultPosition)
        .Field("m_IconScale", &ObjectPart::m_IconScale)
        .Field("m_IconOffset", &ObjectPart::m_IconOffset)
        .Field("m_isOnlyMainView", &ObjectPart::m_isOnlyMainView)
        .Field("m_txtMessage", &ObjectPart::m_txtMessage)
        .Field("m_iSortingOrder", &ObjectPart::m_iSortingOrder);
}

} // namespace Plume
