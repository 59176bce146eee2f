/*
 * Shows one part of a character as a current object with earlier ones on a stack. SetModel stacks
 * or destroys the current object and instantiates the new model's template under this node; the
 * EquipData form then adds message, skin, position and dye. m_objectPart and m_modelData belong
 * together, and a stack entry holds the same pair, so the PopModel forms can exchange the two.
 * Stored dye changes arrive through UserManager's event, which is hooked from StartStep to
 * DestructionStep.
 */
#include "game/view/PartView.h"

#include "game/state/UserManager.h"
#include "game/view/ObjectPart.h"
#include "lib/core/DebugEmpty.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace Plume
{

using Vireo::DebugEmpty;

void PartView::ObjectInfo::Clear()
{
    if (ObjectPart* instance = m_objInstance.Get())
        Engine::Destroy(instance->GetSceneObject());
    m_objInstance.Reset();
    m_modelData.reset();
}

void PartView::Describe(Engine::TypeBuilder<PartView>& type)
{
    type.Name("Plume.PartView").Field("m_canvas", &PartView::m_canvas);
}

void PartView::CreationStep()
{
    if (!m_canvas)
        m_canvas = GetComponent<Engine::Canvas>();
}

void PartView::StartStep()
{
    m_dyeHandler = Vireo::EventEx::On<int>(this, &PartView::OnDyeBagItem);
    Vireo::EventEx::Combine(UserManager::onDyeBagItemID, m_dyeHandler);
}

void PartView::DestructionStep()
{
    // The handler is still empty when StartStep never ran, and then there is nothing to unhook.
    if (!m_dyeHandler.IsEmpty())
        Vireo::EventEx::Remove(UserManager::onDyeBagItemID, m_dyeHandler);
}

void PartView::InitPartView(const PartDataPtr& argPartData, int argBaseLayer)
{
    m_partData = argPartData;
    // Looked up here as well, so the order can be set even before CreationStep has run.
    if (!m_canvas)
        m_canvas = GetComponent<Engine::Canvas>();
    if (argPartData)
        if (Engine::Canvas* canvas = m_canvas.Get())
            canvas->m_sortingOrder = argBaseLayer + argPartData->Layer();
    // Stays zero for a rectangle of the reference size. A 720 x 1180 rectangle anchored at (0, 30)
    // gives x = 0 and y = 50 - 30 = 20, which SetModel adds to the equipment's position.
    m_offsetObject = {};
    if (Engine::UIRect* rect = GetComponent<Engine::UIRect>())
    {
        const Engine::Vec2 size = rect->m_sizeDelta;
        const Engine::Vec2 reference = ObjectPart::canvasSize;
        // The two axes differ in sign: anchored y grows upwards, the layout's rows downwards.
        if (size != reference)
            m_offsetObject = { (size.x - reference.x) * 0.5f - rect->m_anchoredPosition.x,
                               (reference.y - size.y) * 0.5f - rect->m_anchoredPosition.y };
    }
}

void PartView::SetReverse(bool argReverse)
{
    // Half a turn about the vertical axis swaps left and right.
    if (Engine::UIRect* rect = GetComponent<Engine::UIRect>())
        rect->m_eulerAngles = argReverse ? Engine::Vec3 { 0, 180, 0 } : Engine::Vec3 { 0, 0, 0 };
}

void PartView::DestroyCurrent()
{
    if (ObjectPart* current = m_objectPart.Get())
        Engine::Destroy(current->GetSceneObject());
    m_objectPart.Reset();
    m_modelData.reset();
}

bool PartView::SetModel(const PartModelPtr& partModelData)
{
    if (!partModelData)
    {
        DebugEmpty::LogError("SetModel(null) is failed! arg must not null");
        return false;
    }
    const ObjectPart* templatePart = partModelData->templatePart();
    if (!partModelData->objectTemplate() || !templatePart)
    {
        DebugEmpty::LogErrorFormat("SetModel('{0}') is failed! the model has no object template",
                                   partModelData->ToString());
        return false;
    }
    ObjectPart* current = m_objectPart.Get();
    // Tested before the same-model check, so a multi-deployable model can be put on twice and
    // gives two objects. Any other model that is already current is refused.
    if (templatePart->isMultiDeployable() || (current && current->isMultiDeployable()))
        PushModel();
    else if (m_modelData == partModelData)
        return false;
    else
        // The current object goes; what waits on the stack stays there, tracked and saved,
        // instead of coming back only to be covered, untracked, by the new object.
        DestroyCurrent();

    // Added when the first message object arrives and then kept, so later ones reuse it.
    if (templatePart->isMsgEditable() && !m_graphicRaycaster)
        m_graphicRaycaster = GetSceneObject()->AddComponent<Engine::PointerHitTester>();

    m_modelData = partModelData;
    Engine::SceneObject* node = Engine::Instantiate(*partModelData->objectTemplate(), GetSceneObject());
    ObjectPart* made = node ? node->GetComponent<ObjectPart>() : nullptr;
    m_objectPart = made;
    // Still counts as a change: the old object is already stacked or destroyed and the new model
    // is recorded. Callers must therefore check m_objectPart even after true.
    if (!made)
        return true;
    if (!made->isMsgEditable())
        // Only message objects take pointer events; the rest move through the model locater,
        // which must see drags that start over them.
        for (Engine::Graphic* graphic : node->GetComponentsInChildren<Engine::Graphic>(true))
            graphic->m_raycastTarget = false;
    const Engine::Canvas* canvas = m_canvas.Get();
    // The canvas order is handed over at this moment, so InitPartView has to set it before a model
    // is put on.
    made->Initialize(canvas ? canvas->m_sortingOrder : 0);
    return true;
}

void PartView::SetModel(const EquipData& equipData, const SkinData& skinData, int dyeIndex)
{
    // A refusal ends here, so a model that is already current keeps its message, skin, position
    // and dye whatever the equipment says.
    if (!SetModel(equipData.modelData()))
        return;
    ObjectPart* current = m_objectPart.Get();
    if (!current)
        return;
    current->message(equipData.message());
    current->ApplySkin(skinData);
    current->ApplyPosition(equipData.modelPosition() + m_offsetObject);
    // Comes before the free colour, because a dye set applied later would replace it.
    current->ApplyDye(dyeIndex);
    // The model's own dye choice brings its free colour along.
    if (dyeIndex == UserManager::GetDyeBagItem(m_modelData->uniqueID()))
        ApplyFreeColor();
}

void PartView::ApplyFreeColor()
{
    ObjectPart* current = m_objectPart.Get();
    if (!current || !m_modelData)
        return;
    if (const CustomDye* custom = UserManager::GetCustomDye(m_modelData->uniqueID()))
        current->ApplyCustomDye(*custom);
}

void PartView::PushModel()
{
    // The pair is copied, not moved: the object stays current until the caller overwrites both
    // members. Without an object or a model nothing is stacked.
    if (m_objectPart && m_modelData)
        m_stackObjects.push_back({ m_objectPart, m_modelData });
}

void PartView::PopModel()
{
    if (m_stackObjects.empty())
        return;
    ObjectInfo top = m_stackObjects.back();
    m_stackObjects.pop_back();
    // Overwrites the current pair without destroying its object, so ClearModel destroys that one
    // first.
    m_objectPart = top.m_objInstance;
    m_modelData = top.m_modelData;
}

bool PartView::PopModel(ObjectPart* objectPop)
{
    if (objectPop && m_objectPart.Get() == objectPop)
        return true;
    if (m_stackObjects.empty())
        return false;
    // The current object trades places with the one found. With A, B, C on the stack (C on top)
    // and D current, asking for B leaves A, C, D and makes B current.
    for (size_t i = m_stackObjects.size(); i-- > 0;)
        if (m_stackObjects[i].m_objInstance.Get() == objectPop && objectPop)
        {
            // Copied out first, since the erase and the push both change the vector that holds it.
            ObjectInfo found = m_stackObjects[i];
            m_stackObjects.erase(m_stackObjects.begin() + static_cast<std::ptrdiff_t>(i));
            PushModel();
            m_objectPart = found.m_objInstance;
            m_modelData = found.m_modelData;
            return true;
        }
    return false;
}

bool PartView::PopModel(const PartModelPtr& modelData)
{
    if (m_stackObjects.empty())
        return false;
    // Searched from the top, so of several objects of one model the latest comes back. The current
    // object is not looked at, even if it shows that model.
    for (size_t i = m_stackObjects.size(); i-- > 0;)
        if (m_stackObjects[i].m_modelData == modelData)
        {
            ObjectInfo found = m_stackObjects[i];
            m_stackObjects.erase(m_stackObjects.begin() + static_cast<std::ptrdiff_t>(i));
            PushModel();
            m_objectPart = found.m_objInstance;
            m_modelData = found.m_modelData;
            return true;
        }
    return false;
}

void PartView::ClearModel()
{
    DestroyCurrent();
    PopModel();
}

void PartView::ClearAll()
{
    DestroyCurrent();
    // Entries are taken off directly instead of through PopModel(), so none of them becomes
    // current on the way.
    while (!m_stackObjects.empty())
    {
        ObjectInfo top = m_stackObjects.back();
        m_stackObjects.pop_back();
        top.Clear();
    }
}

void PartView::SetDye(int iDyeIndex)
{
    if (ObjectPart* current = m_objectPart.Get())
        current->ApplyDye(iDyeIndex);
}

void PartView::RestoreDye()
{
    if (!m_modelData)
        return;
    int dye = UserManager::GetDyeBagItem(m_modelData->uniqueID());
    if (dye < 0)
    {
        // Nothing stored: back to the look the model was put on with (its own default set), so
        // undoing a preview never turns a coloured default piece into its first set.
        const ObjectPart* current = m_objectPart.Get();
        // A default of 2 gives set 2; a default of -1, or no object, gives set 0.
        dye = current && current->m_iDefaultDyeIndex >= 0 ? current->m_iDefaultDyeIndex : 0;
    }
    SetDye(dye);
    ApplyFreeColor();
}

void PartView::OnDyeBagItem(int uniqueID)
{
    // The event carries only a model's id, so the view checks whether it concerns its current
    // model. A stacked object of that model keeps its look.
    if (m_modelData && m_modelData->uniqueID() == uniqueID)
    {
        SetDye(UserManager::GetDyeBagItem(uniqueID));
        ApplyFreeColor();
    }
}

Engine::Vec2 PartView::CurrentPosition() const
{
    const ObjectPart* current = m_objectPart.Get();
    return current ? current->position() : Engine::Vec2 {};
}

std::string PartView::CurrentMessage() const
{
    const ObjectPart* current = m_objectPart.Get();
    return current ? current->message() : std::string();
}

} // namespace Plume
