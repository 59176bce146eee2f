/*
 * Mimics the screen view with one child node per part, holding the equipped model and a live copy
 * of its template. Announcements from UserManager reach ApplyModel() and Unequip() through the
 * handlers set up in StartStep(), while tests can also call these directly. Part views are made on
 * first use, stay after an unequip and are held by weak references, so each loop skips those
 * already destroyed. The m_onLoad callback reports changes.
 */
#include "support/FakeScreenView.h"

#include "game/state/UserManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

namespace PlumeTest
{

void FakeScreenPartView::RestoreDye()
{
    ++restoreCalls;
    if (Plume::ObjectPart* live = object.Get(); live && model)
        Plume::ScreenObjectOps::ApplyDye(*live, std::max(0, Plume::UserManager::GetDyeBagItem(model->uniqueID())));
}

// A model without a live object is still listed, with its flag false. Position and message stay
// empty.
std::vector<Plume::CharacterViewLink::SavedObject> FakeScreenView::SavedObjects() const
{
    std::vector<SavedObject> saved;
    for (const auto& weak : m_parts)
        if (FakeScreenPartView* view = weak.Get(); view && view->model)
            saved.push_back({ view->model, view->object.Get() != nullptr, {}, {} });
    return saved;
}

FakeScreenPartView* FakeScreenView::PartViewOf(const Plume::PartData* part) const
{
    for (const auto& weak : m_parts)
        if (FakeScreenPartView* view = weak.Get(); view && view->part.get() == part)
            return view;
    return nullptr;
}

// Needs a non-null part, since its asset name goes into the node's name. New views are appended,
// so the lists built from m_parts follow the order of first use.
FakeScreenPartView* FakeScreenView::GetPartView(const Plume::PartDataPtr& part)
{
    if (FakeScreenPartView* found = PartViewOf(part.get()))
        return found;
    auto* node = Engine::SceneObject::Create("Part_" + part->assetName(), GetSceneObject());
    auto* view = node->AddComponent<FakeScreenPartView>();
    view->part = part;
    m_parts.emplace_back(view);
    return view;
}

void FakeScreenView::ApplyModel(const Plume::EquipData& equipData, int iDyeIndex)
{
    const Plume::PartModelPtr& model = equipData.modelData();
    if (!model || !model->partData())
        return;
    FakeScreenPartView* view = GetPartView(model->partData());
    if (Plume::ObjectPart* old = view->object.Get())
        Engine::Destroy(old->GetSceneObject());
    view->model = model;
    // Cleared before the copy is made, so a model without a template, or a failed copy, leaves no
    // reference to the old object.
    view->object.Reset();
    if (model->objectTemplate())
        if (Engine::SceneObject* copy = Engine::Instantiate(*model->objectTemplate(), view->GetSceneObject()))
            view->object = copy->GetComponent<Plume::ObjectPart>();
    // An index of 0 or more wins; a negative one falls back to the dye bag, where a negative entry
    // becomes 0. So 2 gives 2, while -1 gives 3 for a bag entry of 3 and 0 for one of -1.
    int dye = iDyeIndex >= 0 ? iDyeIndex : std::max(0, Plume::UserManager::GetDyeBagItem(model->uniqueID()));
    if (Plume::ObjectPart* live = view->object.Get())
        Plume::ScreenObjectOps::ApplyDye(*live, dye);
    // Comes last, so listeners see the new object with its dye applied.
    if (!m_onLoad.IsEmpty())
        m_onLoad.Invoke(view);
}

// Empties the part view but keeps its node for the next model. It does not invoke m_onLoad;
// callers that want a notice send it themselves.
void FakeScreenView::Unequip(const Plume::PartDataPtr& part)
{
    FakeScreenPartView* view = part ? PartViewOf(part.get()) : nullptr;
    if (!view)
        return;
    if (Plume::ObjectPart* old = view->object.Get())
        Engine::Destroy(old->GetSceneObject());
    view->object.Reset();
    view->model.reset();
}

// Every part is emptied first, so nothing from the previous record remains. A null record stops
// there, without a notice or a skin change. Otherwise each applied model reports its own view, and
// a final call with null follows once all are done.
void FakeScreenView::SetCharacterData(const std::shared_ptr<Plume::CharacterData>& record,
                                      const Plume::CharacterPartsPtr& parts)
{
    ++setCharacterDataCalls;
    for (const auto& weak : m_parts)
        if (FakeScreenPartView* view = weak.Get())
            Unequip(view->part);
    if (!record)
        return;
    skin = record->skinIndex();
    for (const auto& equip : Plume::CharacterData::GetPartEquipData(record.get(), parts))
        ApplyModel(equip, -1);
    if (!m_onLoad.IsEmpty())
        m_onLoad.Invoke(nullptr);
}

void FakeScreenView::ClearPartViews()
{
    for (const auto& weak : m_parts)
        if (FakeScreenPartView* view = weak.Get())
            Engine::Destroy(view->GetSceneObject());
    m_parts.clear();
}

std::vector<std::string> FakeScreenView::ShownGuids() const
{
    std::vector<std::string> guids;
    for (const auto& weak : m_parts)
        if (FakeScreenPartView* view = weak.Get(); view && view->model)
            guids.push_back(view->model->guid());
    return guids;
}

void FakeScreenView::Touch(const Plume::PartData* part)
{
    if (!m_onLoad.IsEmpty())
        m_onLoad.Invoke(PartViewOf(part));
}

// The handlers are kept in members because DestructionStep() needs the same ones to remove them.
// They capture this, so they must not outlive the component.
void FakeScreenView::StartStep()
{
    if (!listens)
        return;
    m_equip = Vireo::EventEx::On<Plume::EquipData>(this, [this](Plume::EquipData equip) { ApplyModel(equip, -1); });
    m_unequip = Vireo::EventEx::On<Plume::PartDataPtr, bool>(this, [this](Plume::PartDataPtr part, bool) {
        Unequip(part);
        if (!m_onLoad.IsEmpty())
            m_onLoad.Invoke(PartViewOf(part.get()));
    });
    // Each part is emptied and then gets its default model back, if it has one that the catalogue
    // knows. Only that second step invokes m_onLoad, through ApplyModel().
    m_unequipAll = Vireo::EventEx::On<std::vector<Plume::PartDataPtr>>(this, [this](std::vector<Plume::PartDataPtr> parts) {
        for (const auto& part : parts)
        {
            Unequip(part);
            if (part && part->isExistDefaulModel())
                if (auto model = Plume::UserManager::characterParts()->GetModelData(part->defaultModel()))
                    ApplyModel(Plume::EquipData(model, {}), -1);
        }
    });
    m_skin = Vireo::EventEx::On<int>(this, [this](int index) { skin = index; });
    Vireo::EventEx::Combine(Plume::UserManager::onEquippedModel, m_equip);
    Vireo::EventEx::Combine(Plume::UserManager::onUnequippedModel, m_unequip);
    Vireo::EventEx::Combine(Plume::UserManager::onUnequippedModels, m_unequipAll);
    Vireo::EventEx::Combine(Plume::UserManager::onSelectSkinIndex, m_skin);
}

void FakeScreenView::DestructionStep()
{
    Vireo::EventEx::Remove(Plume::UserManager::onEquippedModel, m_equip);
    Vireo::EventEx::Remove(Plume::UserManager::onUnequippedModel, m_unequip);
    Vireo::EventEx::Remove(Plume::UserManager::onUnequippedModels, m_unequipAll);
    Vireo::EventEx::Remove(Plume::UserManager::onSelectSkinIndex, m_skin);
}

} // namespace PlumeTest
