/*
 * Lets the screens drive a character view and its part views through small adapter components that
 * hold them by weak reference, so a call made after the view is gone does nothing or returns null.
 * The two For functions find or add the adapter on the view's own node. A new character adapter
 * subscribes to its view's part event at once; each PartView raised there is turned into its own
 * adapter and passed on to the screens' listeners. DestructionStep ends that subscription.
 */
#include "game/screens/CharacterViewAdapter.h"

#include "game/view/UIDressingView.h"

#include "game/view/ObjectPart.h"
#include "platform/engine/SceneObject.h"

namespace Plume
{

PartModelPtr PartViewScreenAdapter::modelData() const
{
    PartView* view = m_partView.Get();
    return view ? view->modelData() : nullptr;
}

ObjectPart* PartViewScreenAdapter::objectPart() const
{
    PartView* view = m_partView.Get();
    return view ? view->objectPart() : nullptr;
}

void PartViewScreenAdapter::RestoreDye()
{
    if (PartView* view = m_partView.Get())
        view->RestoreDye();
}

// Matches on m_partView and not just on the component type, so several part views on one node each
// keep their own adapter. Repeated calls give the same pointer, which ScreenRef's comparison
// relies on to see two references to one part as equal.
PartViewScreenAdapter* PartViewScreenAdapter::For(PartView* partView)
{
    if (!partView)
        return nullptr;
    Engine::SceneObject* node = partView->GetSceneObject();
    for (PartViewScreenAdapter* adapter : node->GetComponents<PartViewScreenAdapter>())
        if (adapter->m_partView.Get() == partView)
            return adapter;
    auto* adapter = node->AddComponent<PartViewScreenAdapter>();
    adapter->m_partView = partView;
    return adapter;
}

void CharacterViewScreenAdapter::FrameForDressing(const PartData* part, Engine::UIRect* sheet)
{
    // The dressing view is an optional neighbour of the character view on the same node; without
    // it the framing request is dropped.
    if (CharacterView* view = m_characterView.Get())
        if (auto* dressing = view->GetComponent<UIDressingView>())
            dressing->Frame(DressingFrameOf(part), sheet);
}

void CharacterViewScreenAdapter::CharacterViewFlat()
{
    if (CharacterView* view = m_characterView.Get())
        view->CharacterViewFlat();
}

void CharacterViewScreenAdapter::ApplyModel(const EquipData& equipData, int iDyeIndex)
{
    if (CharacterView* view = m_characterView.Get())
        view->ApplyModel(equipData, iDyeIndex);
}

void CharacterViewScreenAdapter::SetCharacterData(const std::shared_ptr<CharacterData>& characterData,
                                                  const CharacterPartsPtr& characterParts)
{
    if (CharacterView* view = m_characterView.Get())
        view->SetCharacterData(characterData, characterParts);
}

// Overrides the interface's default, which would drop the dyes and show the record with the plain
// call.
void CharacterViewScreenAdapter::SetCharacterDataDyed(const std::shared_ptr<CharacterData>& characterData,
                                                      const CharacterPartsPtr& characterParts,
                                                      const std::map<int, int>& dyes)
{
    if (CharacterView* view = m_characterView.Get())
        view->SetCharacterData(characterData, characterParts, dyes);
}

void CharacterViewScreenAdapter::ClearPartViews()
{
    if (CharacterView* view = m_characterView.Get())
        view->ClearPartViews();
}

CharacterViewScreenAdapter* CharacterViewScreenAdapter::For(Engine::SceneObject* node)
{
    if (!node)
        return nullptr;
    // Looked up first so that Attach runs once per adapter; attaching again would combine a second
    // handler with the view's event.
    if (auto* existing = node->GetComponent<CharacterViewScreenAdapter>())
        return existing;
    CharacterView* view = node->GetComponent<CharacterView>();
    if (!view)
        return nullptr;
    auto* adapter = node->AddComponent<CharacterViewScreenAdapter>();
    adapter->Attach(*view);
    return adapter;
}

void CharacterViewScreenAdapter::Attach(CharacterView& view)
{
    m_characterView = &view;
    // Kept in a member because DestructionStep has to hand the same handler to Remove.
    m_viewHandler = Vireo::EventEx::On<PartView*>(this, &CharacterViewScreenAdapter::OnLoadObjectPart);
    Vireo::EventEx::Combine(view.onLoadObjectPart, m_viewHandler);
}

void CharacterViewScreenAdapter::OnLoadObjectPart(PartView* partView)
{
    // With no listener, no part adapters are added to the nodes. A null partView still reaches the
    // listeners, as a null adapter.
    if (!m_onLoadObjectPart.IsEmpty())
        m_onLoadObjectPart.Invoke(PartViewScreenAdapter::For(partView));
}

void CharacterViewScreenAdapter::DestructionStep()
{
    // The view may be destroyed before its adapter; the weak reference then reads null and there
    // is no event left to leave.
    if (CharacterView* view = m_characterView.Get())
        Vireo::EventEx::Remove(view->onLoadObjectPart, m_viewHandler);
}

} // namespace Plume
