/*
 * Shows one character as a set of part views, created from a template the first time a part is
 * needed and then reused. The main character's view listens to the UserManager's events, while
 * other views change only when called directly. Models reach a part view through SetCharacterData
 * for a whole record or ApplyModel for one piece, and SavedObjects reads them back in an order
 * that can be loaded again. Jump, placement and reverse are kept as state and applied to the
 * existing views, and a view created later takes up the current state.
 */
#include "game/view/CharacterView.h"

#include "game/state/UserManager.h"
#include "game/view/ObjectPart.h"
#include "game/view/PartView.h"
#include "lib/core/DebugEmpty.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace Plume
{

using Vireo::DebugEmpty;
using Vireo::EventEx;

// The strings are the names the engine is given for these fields and operations. They are separate
// from the C++ names, so renaming a member does not change them.
void CharacterView::Describe(Engine::TypeBuilder<CharacterView>& type)
{
    type.Name("Plume.CharacterView")
        .Field("m_templatePartView", &CharacterView::m_templatePartView)
        .Field("m_isMainCharacter", &CharacterView::m_isMainCharacter)
        .Field("m_fJumpHeight", &CharacterView::m_fJumpHeight)
        .Field("m_fSelectDistance", &CharacterView::m_fSelectDistance)
        .Field("m_lstNotJumpPartName", &CharacterView::m_lstNotJumpPartName)
        .Field("m_iBaseSortingOrder", &CharacterView::m_iBaseSortingOrder)
        .Field("m_lstScreenPartName", &CharacterView::m_lstScreenPartName)
        .Operation("ToggleReverse", &CharacterView::ToggleReverse)
        .Operation("SetReverse", &CharacterView::SetReverse)
        .Operation("ApplyReverse", &CharacterView::ApplyReverse)
        .Operation("CharacterViewJump", &CharacterView::CharacterViewJump)
        .Operation("CharacterViewFlat", &CharacterView::CharacterViewFlat)
        .Operation("ApplyJump", &CharacterView::ApplyJump)
        .Operation("OnSelectSkinIndex", &CharacterView::OnSelectSkinIndex)
        .Operation("OnCloudLoadComplete", &CharacterView::OnCloudLoadComplete);
}

// Subscribes the main character's view only, so any other view neither follows the player's
// changes nor requests the load. Each handler is kept in a member because DestructionStep needs
// the same one to remove it.
void CharacterView::StartStep()
{
    if (!m_isMainCharacter)
        return;
    m_equipHandler = EventEx::On<EquipData>(this, [this](EquipData data) { OnEquippedModel(data); });
    m_unequipHandler =
        EventEx::On<PartDataPtr, bool>(this, [this](PartDataPtr part, bool all) { OnUnequipModel(part, all); });
    m_unequipPartsHandler =
        EventEx::On<std::vector<PartDataPtr>>(this, [this](std::vector<PartDataPtr> parts) { OnUnequipParts(parts); });
    m_skinHandler = EventEx::On<int>(this, &CharacterView::OnSelectSkinIndex);
    EventEx::Combine(UserManager::onEquippedModel, m_equipHandler);
    EventEx::Combine(UserManager::onUnequippedModel, m_unequipHandler);
    EventEx::Combine(UserManager::onUnequippedModels, m_unequipPartsHandler);
    EventEx::Combine(UserManager::onSelectSkinIndex, m_skinHandler);
    // If the data were loaded before this view started, there may be no further event to wait for,
    // so the reaction is called directly.
    if (UserManager::isCloudLoaded())
        OnCloudLoadComplete();
    else
    {
        m_cloudHandler = EventEx::On<>(this, &CharacterView::OnCloudLoadComplete);
        EventEx::Combine(UserManager::onCloudLoadComplete, m_cloudHandler);
    }
}

// Must remove every handler StartStep combined, since they call into this object. A view that is
// not the main one passes handlers it never set.
void CharacterView::DestructionStep()
{
    EventEx::Remove(UserManager::onEquippedModel, m_equipHandler);
    EventEx::Remove(UserManager::onUnequippedModel, m_unequipHandler);
    EventEx::Remove(UserManager::onUnequippedModels, m_unequipPartsHandler);
    EventEx::Remove(UserManager::onSelectSkinIndex, m_skinHandler);
    EventEx::Remove(UserManager::onCloudLoadComplete, m_cloudHandler);
}

// `partView` may be null: SelectClosestRelocatableObject passes null when nothing was hit, so
// listeners have to accept it.
void CharacterView::RaiseLoadObjectPart(PartView* partView)
{
    if (!onLoadObjectPart.IsEmpty())
        onLoadObjectPart.Invoke(partView);
}

// Compares by address, not by name. Null means either that the part has no entry or that its view
// has been destroyed.
PartView* CharacterView::FindPartView(const PartData* partData) const
{
    for (const auto& [part, view] : m_dicPartRootTransforms)
        if (part.get() == partData)
            return view.Get();
    return nullptr;
}

// The list holds asset names, which are not the PartName used in logs and locks.
bool CharacterView::IsNotJumpPart(const PartData& partData) const
{
    return std::find(m_lstNotJumpPartName.begin(), m_lstNotJumpPartName.end(), partData.assetName()) !=
           m_lstNotJumpPartName.end();
}

bool CharacterView::IsScreenPart(const PartData& partData) const
{
    return std::find(m_lstScreenPartName.begin(), m_lstScreenPartName.end(), partData.assetName()) !=
           m_lstScreenPartName.end();
}

// Creates the view on first use, so even a call that only means to clear a part can add an empty
// view for it.
PartView* CharacterView::GetPartView(const PartDataPtr& partData)
{
    if (!partData)
        return nullptr;
    if (PartView* existing = FindPartView(partData.get()))
        return existing;
    return CreatePartView(partData);
}

// Builds the view of a part that has none and brings it to the view's current reverse, jump and
// screen state. Returns null without a part or template, when the part already has an entry, or
// when the template lacks a PartView.
PartView* CharacterView::CreatePartView(const PartDataPtr& partData)
{
    if (!partData || !m_templatePartView)
        return nullptr;
    // One entry per part. A part whose view was destroyed elsewhere still has its entry, so it
    // gets no new view until ClearPartViews empties the list.
    for (const auto& entry : m_dicPartRootTransforms)
        if (entry.first.get() == partData.get())
            return nullptr;
    Engine::SceneObject* node = Engine::Instantiate(*m_templatePartView, GetSceneObject());
    PartView* partView = node ? node->GetComponent<PartView>() : nullptr;
    if (!partView)
    {
        // The copy is already in the scene under this view, so it is destroyed before giving up.
        if (node)
            Engine::Destroy(node);
        DebugEmpty::LogError("CharacterView.CreatePartView() - the part-view template has no PartView");
        return nullptr;
    }
    node->SetName(node->GetName() + "_" + partData->assetName());
    if (partData->isReversible())
        partView->SetReverse(m_bReverse);
    // While the character is in the air, a part that must not jump starts lowered by the same
    // height. With a height of 30 the view is at +30 and the part at -30, so the part stays where
    // it was.
    if (m_bJump && IsNotJumpPart(*partData))
        if (auto* rect = node->GetComponent<Engine::UIRect>())
            rect->SetLocalPosition({ 0, -m_fJumpHeight });
    // Added before ApplyScreenParts below, which walks this list and would otherwise miss the new
    // view.
    m_dicPartRootTransforms.emplace_back(partData, partView);
    partView->InitPartView(partData, m_iBaseSortingOrder);
    if (IsScreenPart(*partData))
        ApplyScreenParts();
    return partView;
}

// Destroys the part views and forgets them, whereas InitPartViews empties them and keeps them for
// reuse.
void CharacterView::ClearPartViews()
{
    for (auto& [part, view] : m_dicPartRootTransforms)
        if (PartView* partView = view.Get())
            Engine::Destroy(partView->GetSceneObject());
    m_dicPartRootTransforms.clear();
}

void CharacterView::InitPartViews()
{
    for (auto& [part, view] : m_dicPartRootTransforms)
        if (PartView* partView = view.Get())
            partView->ClearAll();
}

void CharacterView::SetCharacterData(const std::shared_ptr<CharacterData>& characterData,
                                     const CharacterPartsPtr& characterParts)
{
    SetCharacterData(characterData, characterParts, {});
}

// Replaces everything shown with the record's pieces. `dyes` maps a model's id to the dye index to
// show for it; a model without an entry takes the dye kept in the bag.
void CharacterView::SetCharacterData(const std::shared_ptr<CharacterData>& characterData,
                                     const CharacterPartsPtr& characterParts, const std::map<int, int>& dyes)
{
    // Without the catalogue no model can be found, so the present look is left alone rather than
    // cleared.
    if (!characterParts)
        return;
    // Emptied first, so a part the new record does not mention ends up bare and no old object
    // stays in a stack.
    InitPartViews();
    m_iSkinIndex = characterData ? characterData->skinIndex() : 0;
    m_skinData = characterParts->GetSkinData(m_iSkinIndex);
    // Applied in the order of the list, which matters for parts that stack several objects: the
    // last one applied becomes the current one.
    for (const EquipData& record : CharacterData::GetPartEquipData(characterData.get(), characterParts))
    {
        const PartModelPtr& model = record.modelData();
        if (!model)
            continue;
        // Pieces meant only for the main view are left out of every other view, here and in
        // ApplyModel.
        const ObjectPart* templatePart = model->templatePart();
        if (!m_isMainCharacter && templatePart && templatePart->isOnlyMainView())
            continue;
        PartView* partView = GetPartView(model->partData());
        if (!partView)
            continue;
        // An entry wins whatever its value; the bag is asked only when the model is not in the
        // map.
        auto dye = dyes.find(model->uniqueID());
        partView->SetModel(record, m_skinData,
                           dye != dyes.end() ? dye->second : UserManager::GetDyeBagItem(model->uniqueID()));
        RaiseLoadObjectPart(partView);
    }
}

std::vector<CharacterViewLink::SavedObject> CharacterView::SavedObjects() const
{
    std::vector<SavedObject> saved;
    for (const auto& [part, view] : m_dicPartRootTransforms)
    {
        const PartView* partView = view.Get();
        if (!partView)
            continue;
        // Oldest first and the current object last: loading re-applies the list in order, each
        // multi-deployable object stacking the one before, so drawing order and the current
        // object come back as they were.
        const auto stack = partView->stackObjects();
        // The stack lists its newest object first, so it is walked backwards. With C current and
        // B, A in the stack, the result is A, B, C.
        for (auto entry = stack.rbegin(); entry != stack.rend(); ++entry)
        {
            const ObjectPart* instance = entry->objectInstance();
            // The flag tells whether an object instance exists. Without one the position is zero
            // and the message empty, and the flag keeps that apart from an object really placed at
            // zero.
            saved.push_back({ entry->modelData(), instance != nullptr, instance ? instance->position() : Engine::Vec2 {},
                              instance ? instance->message() : std::string() });
        }
        if (partView->modelData())
        {
            const ObjectPart* current = partView->objectPart();
            saved.push_back({ partView->modelData(), current != nullptr, current ? current->position() : Engine::Vec2 {},
                              current ? current->message() : std::string() });
        }
    }
    return saved;
}

// Puts one piece on its part. A negative `iDyeIndex` stands for the dye kept in the bag, while an
// index of 0 or more is used as given.
void CharacterView::ApplyModel(const EquipData& equipData, int iDyeIndex)
{
    const PartModelPtr& model = equipData.modelData();
    if (!model)
    {
        DebugEmpty::LogError("OnEquippedModel(null) is failed! arg must not null");
        return;
    }
    const ObjectPart* templatePart = model->templatePart();
    if (!m_isMainCharacter && templatePart && templatePart->isOnlyMainView())
        return;
    PartView* partView = GetPartView(model->partData());
    if (!partView)
    {
        DebugEmpty::LogErrorFormat("OnEquippedModel('{0}') is failed! failed create PartView of '{1}'", model->ToString(),
                                   model->partData() ? model->partData()->ToString() : std::string("null"));
        return;
    }
    if (iDyeIndex < 0)
        iDyeIndex = UserManager::GetDyeBagItem(model->uniqueID());
    partView->SetModel(equipData, m_skinData, iDyeIndex);
    RaiseLoadObjectPart(partView);
}

// Listeners are told with the part's view even though the part may now be empty, so they should
// not count on it having a current object.
void CharacterView::OnUnequipModel(const PartDataPtr& unequipPart, bool bClearAll)
{
    if (!unequipPart)
        return;
    PartView* partView = GetPartView(unequipPart);
    if (!partView)
    {
        DebugEmpty::LogErrorFormat("CharacterView.OnUnequipModel('{0}') is failed!", unequipPart->PartName());
        return;
    }
    if (bClearAll)
        partView->ClearAll();
    else
        partView->ClearModel();
    RaiseLoadObjectPart(partView);
}

// Takes several parts off at once. A part with a default model goes back to that model, in the dye
// the bag keeps for it; a part without one, or whose default is not in the catalogue, is cleared
// completely.
void CharacterView::OnUnequipParts(const std::vector<PartDataPtr>& listParts)
{
    const CharacterPartsPtr& parts = UserManager::characterParts();
    for (const PartDataPtr& part : listParts)
    {
        if (!part)
            continue;
        PartModelPtr defaultModel = part->isExistDefaulModel() && parts ? parts->GetModelData(part->defaultModel()) : nullptr;
        if (defaultModel)
            ApplyModel(EquipData(defaultModel, Engine::Vec2 {}, std::string()), -1);
        else
            OnUnequipModel(part, true);
    }
}

void CharacterView::OnSelectSkinIndex(int iIndex)
{
    // SetCharacterData has already stored the index of the record it showed, so hearing the same
    // index again neither reapplies the skin nor requests a save.
    if (iIndex == m_iSkinIndex)
        return;
    m_iSkinIndex = iIndex;
    // Without the catalogue the index is still stored, and the skin data stay those of the
    // previous index.
    if (const CharacterPartsPtr& parts = UserManager::characterParts())
        m_skinData = parts->GetSkinData(iIndex);
    for (const auto& [part, view] : m_dicPartRootTransforms)
        if (PartView* partView = view.Get())
            if (ObjectPart* current = partView->objectPart())
                current->ApplySkin(m_skinData);
    // Slot 0 is the player's own character, so a view showing another one must not cause it to be
    // saved.
    if (m_isMainCharacter)
        UserManager::RequestSaveCharacter(0);
}

void CharacterView::OnCloudLoadComplete() { UserManager::RequestLoadCharacter(0); }

// Measured in x and y only. A null or fixed object gets the largest float, which can never be
// below the best distance so far, so callers need no separate check.
float CharacterView::GetDistance(const ObjectPart* objectPart, Engine::Vec3 point) const
{
    if (!objectPart || !objectPart->isRelocatable())
        return std::numeric_limits<float>::max();
    Engine::Vec2 center = objectPart->centerPosition();
    float dx = center.x - point.x, dy = center.y - point.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Picks the nearest movable object within reach, current or stacked, makes it its part's current
// object and returns it; null when none is near enough.
ObjectPart* CharacterView::SelectClosestRelocatableObject(Engine::Vec3 point)
{
    point.z = 0;
    // m_fSelectDistance is meant for a screen 720 wide and grows with the width: a distance of 50
    // stays 50 at 720 and becomes 100 at 1440.
    const float threshold = m_fSelectDistance * (static_cast<float>(Engine::Screen::GetWidth()) / 720.0f);
    ObjectPart* best = nullptr;
    PartView* bestView = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    // Both comparisons are strict, so of two objects equally near the first one considered wins.
    // Within a part that is the current object, which is considered before its stack.
    auto consider = [&](ObjectPart* candidate, PartView* view) {
        float distance = GetDistance(candidate, point);
        if (distance < bestDistance && distance < threshold)
        {
            best = candidate;
            bestView = view;
            bestDistance = distance;
        }
    };
    for (const auto& [part, weakView] : m_dicPartRootTransforms)
    {
        PartView* view = weakView.Get();
        if (!view)
            continue;
        consider(view->objectPart(), view);
        for (const auto& entry : view->stackObjects())
            consider(entry.objectInstance(), view);
    }
    if (best)
    {
        DebugEmpty::LogFormat("SelectClosestRelocatableObject({0}) - {1}",
                              Engine::Format("({0}, {1}, {2})", point.x, point.y, point.z),
                              best->GetSceneObject()->GetName());
        bestView->PopModel(best);
        // The touched object comes to the front on screen too, so the drawing order always
        // matches the stack (oldest below, current on top) and survives a save and a load.
        best->GetSceneObject()->SetAsLastSibling();
    }
    // Raised on a miss too, with null, so a listener can drop its earlier selection.
    RaiseLoadObjectPart(best ? bestView : nullptr);
    return best;
}

void CharacterView::ToggleReverse()
{
    m_bReverse = !m_bReverse;
    ApplyReverse();
}

// Does nothing when the side is already right, unlike ToggleReverse, which always flips.
void CharacterView::SetReverse(bool argReverse)
{
    if (argReverse == m_bReverse)
        return;
    m_bReverse = argReverse;
    ApplyReverse();
}

// Only views that exist now are changed; CreatePartView gives later ones the same m_bReverse.
void CharacterView::ApplyReverse()
{
    for (const auto& [part, view] : m_dicPartRootTransforms)
    {
        PartView* partView = view.Get();
        if (!part || !partView || !part->isReversible())
            continue;
        partView->SetReverse(m_bReverse);
    }
}

void CharacterView::CharacterViewJump()
{
    m_bJump = true;
    ApplyJump();
}

void CharacterView::CharacterViewFlat()
{
    m_bJump = false;
    ApplyJump();
}

// The position is read once, on the first call, and then kept. ApplyJump moves this same rect, so
// reading it again would take a moved position for the home and the offsets would add up. Without
// a rect nothing is kept and zero is returned.
Engine::Vec2 CharacterView::HomePosition()
{
    if (!m_basePosition)
        if (auto* rect = GetComponent<Engine::UIRect>())
            m_basePosition = rect->GetLocalPosition();
    return m_basePosition.value_or(Engine::Vec2 {});
}

// The offset counts from the home position, not from the last placement: setting 10 twice leaves
// the view at 10, not 20.
void CharacterView::SetPlacement(Engine::Vec2 offset, float scale)
{
    m_placementOffset = offset;
    m_placementScale = scale;
    ApplyJump();
}

// Sets the position afresh from home, offset and jump, so it can be called any number of times.
// With home y 100, offset 20 and jump height 30 the view stands at 150, and back at 120 when flat.
void CharacterView::ApplyJump()
{
    const float h = m_bJump ? m_fJumpHeight : 0.0f;
    if (auto* rect = GetComponent<Engine::UIRect>())
    {
        // Has to come before SetLocalPosition, since the first call is the one that records the
        // unmoved position.
        Engine::Vec2 home = HomePosition();
        rect->SetLocalPosition({ home.x + m_placementOffset.x, home.y + m_placementOffset.y + h });
        rect->m_localScale = { m_placementScale, m_placementScale, 1 };
    }
    for (const auto& [part, view] : m_dicPartRootTransforms)
    {
        PartView* partView = view.Get();
        if (!part || !partView || !IsNotJumpPart(*part))
            continue;
        // Moved against the view's own rise; when flat, h is 0 and the part returns to its origin.
        if (auto* rect = partView->GetComponent<Engine::UIRect>())
            rect->SetLocalPosition({ 0, -h });
    }
    // Comes last because it works from the position and scale just set above.
    ApplyScreenParts();
}

void CharacterView::LateStep()
{
    // The screen may have changed its size or shape (a window resized, a phone turned).
    ApplyScreenParts();
}

// Keeps the screen parts centred on the view's parent and covering it, however the view is moved,
// scaled or jumping. They are children of the view, so its position and scale are divided out of
// theirs.
void CharacterView::ApplyScreenParts()
{
    if (m_lstScreenPartName.empty())
        return;
    auto* rect = GetComponent<Engine::UIRect>();
    if (!rect)
        return;
    const float scale = rect->m_localScale.x;
    // The scale is a divisor below. The negated comparison also catches NaN, which fails every
    // comparison, and isfinite catches infinity; the parts then keep their last placement.
    if (!(std::abs(scale) > 1e-4f) || !std::isfinite(scale))
        return;
    const Engine::Vec2 parentSize = rect->GetParentSize();
    Engine::Vec2 centre {};
    // The centre relative to the parent's pivot: a pivot in the middle gives (0, 0), while a pivot
    // of (0, 0) on a 720 by 1280 parent gives (360, 640). Without a parent rect it stays at zero.
    if (const Engine::UIRect* parent = rect->GetParentRect())
        centre = { (0.5f - parent->m_pivot.x) * parentSize.x, (0.5f - parent->m_pivot.y) * parentSize.y };
    // With the centre at 0, the view at y 150 and a scale of 2, the local y below is -75, which
    // the view's scale turns back into -150.
    const Engine::Vec2 at = rect->GetLocalPosition();
    // The parent's centre, in this view's own units (about its pivot).
    const Engine::Vec2 local { (centre.x - at.x) / scale, (centre.y - at.y) / scale };
    for (const auto& [part, view] : m_dicPartRootTransforms)
    {
        PartView* partView = view.Get();
        if (!part || !partView || !IsScreenPart(*part))
            continue;
        auto* partRect = partView->GetComponent<Engine::UIRect>();
        if (!partRect)
            continue;
        const Engine::Vec2 size = partRect->GetSize();
        // A part without a size yet would mean a division by zero, so it is left as it is until a
        // later call finds one.
        if (!(size.x > 0) || !(size.y > 0))
            continue;
        // Cover the parent, keeping the picture's shape: a taller screen cuts its sides.
        const float cover = std::max(parentSize.x / size.x, parentSize.y / size.y) / std::abs(scale);
        partRect->SetLocalPosition(local);
        // For a 720 by 1440 parent, a 720 by 1280 part and a view scale of 2, the larger ratio is
        // 1.125 and cover is 0.5625. On screen the part is then 810 by 1440, with 45 cut off at
        // each side.
        partRect->m_localScale = { cover, cover, 1 };
    }
}

} // namespace Plume
