#include "game/view/UIModelLocater.h"

#include "game/view/UIDressingView.h"

#include "game/state/UserManager.h"
#include "game/view/CharacterView.h"
#include "game/view/UIEffects.h"
#include "game/view/ObjectPart.h"
#include "game/view/PartView.h"
#include "lib/core/DebugEmpty.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace Plume
{

using Vireo::DebugEmpty;
using Vireo::EventEx;

void UIModelLocater::Describe(Engine::TypeBuilder<UIModelLocater>& type)
{
    type.Name("Plume.UIModelLocater")
        .Field("m_characterView", &UIModelLocater::m_characterView)
        .Field("m_rtRemoveArea", &UIModelLocater::m_rtRemoveArea)
        .Field("m_eRemoveChecking", &UIModelLocater::m_eRemoveChecking)
        .Field("m_fRemoveAreaSize", &UIModelLocater::m_fRemoveAreaSize)
        .Field("m_canvasScaler", &UIModelLocater::m_canvasScaler);
}

void UIModelLocater::StartStep()
{
    if (Engine::UIRect* area = m_rtRemoveArea.Get())
        area->GetSceneObject()->SetActive(false);
    // The current state is applied by hand, so the flags are right before the first change event
    // arrives.
    OnChangedUIState(HomeStateLink::state);
    m_stateHandler = EventEx::On<HomeStateLink::STATE>(this, &UIModelLocater::OnChangedUIState);
    EventEx::Combine(HomeStateLink::onChangedState, m_stateHandler);
    if (CharacterView* view = m_characterView.Get())
    {
        m_loadHandler = EventEx::On<PartView*>(this, &UIModelLocater::OnLoadObjectPart);
        EventEx::Combine(view->onLoadObjectPart, m_loadHandler);
    }
}

void UIModelLocater::DestructionStep()
{
    StaticComponent::DestructionStep();
    EventEx::Remove(HomeStateLink::onChangedState, m_stateHandler);
    // The reference is weak, so the view may already be gone, and its event with it.
    if (CharacterView* view = m_characterView.Get())
        EventEx::Remove(view->onLoadObjectPart, m_loadHandler);
}

void UIModelLocater::OnScroll(Engine::PointerEventData& eventData)
{
    // One wheel step zooms by a tenth.
    if (CharacterView* view = m_characterView.Get())
        if (auto* dressing = view->GetComponent<UIDressingView>())
            dressing->Zoom(std::pow(1.1f, eventData.scrollDelta.y), eventData.position);
}

void UIModelLocater::OnPinch(Engine::PointerEventData& eventData)
{
    if (CharacterView* view = m_characterView.Get())
        if (auto* dressing = view->GetComponent<UIDressingView>())
            dressing->Zoom(eventData.pinchScale, eventData.position);
}

void UIModelLocater::OnChangedUIState(HomeStateLink::STATE newState)
{
    // A bubble being typed into is finished and kept (under the old state's save rule) before
    // the new screen reloads the character, which would drop the typed text.
    ObjectPart::FinishEditingMessage();
    switch (newState)
    {
    case HomeStateLink::STATE::HOME:
    case HomeStateLink::STATE::BAG:
    case HomeStateLink::STATE::WARDROBE:
        m_isMovable = true;
        m_isSaveOnDrop = true;
        break;
    case HomeStateLink::STATE::SHOP:
        m_isMovable = false;
        m_isSaveOnDrop = false;
        break;
    default:
        m_isMovable = false;
        break;
    }
}

void UIModelLocater::OnLoadObjectPart(PartView* partView)
{
    if (partView)
    {
        m_selectedPartView = partView;
        m_selectedPartObject = partView->objectPart();
        ObjectPart* object = m_selectedPartObject.Get();
        DebugEmpty::LogFormat("OnLoadObjectPart({0}) - {1}", partView->GetSceneObject()->GetName(),
                              object ? object->GetSceneObject()->GetName() : std::string());
    }
    else
    {
        m_selectedPartView.Reset();
        m_selectedPartObject.Reset();
    }
}

void UIModelLocater::SetMoving(bool bMoving)
{
    // Only a real change touches the remove area's node.
    if (bMoving == m_isMoving)
        return;
    m_isMoving = bMoving;
    ApplyMoving();
}

void UIModelLocater::ApplyMoving()
{
    if (Engine::UIRect* area = m_rtRemoveArea.Get())
        area->GetSceneObject()->SetActive(m_isMoving);
}

void UIModelLocater::OnBeginDrag(Engine::PointerEventData& eventData)
{
    DebugEmpty::LogFormat("OnBeginDrag({0})", Engine::Format("({0}, {1})", eventData.pressPosition.x,
                                                             eventData.pressPosition.y));
    if (!m_isMovable)
        return;
    if (CharacterView* view = m_characterView.Get())
        view->SelectClosestRelocatableObject({ eventData.pressPosition.x, eventData.pressPosition.y, 0 });
    // Read after the view's selection call, which may have changed the selected object.
    ObjectPart* selected = m_selectedPartObject.Get();
    // Passing false also ends a move left over from an earlier drag.
    SetMoving(selected && selected->isRelocatable());
}

void UIModelLocater::OnDrag(Engine::PointerEventData& eventData)
{
    ObjectPart* selected = m_selectedPartObject.Get();
    if (!m_isMoving || !selected || !selected->isRelocatable())
        return;
    selected->ApplyPosition(selected->position() + GetObjectDelta(*selected, eventData.delta));
    PartView* view = m_selectedPartView.Get();
    if (ObjectPart* current = view ? view->objectPart() : nullptr)
        current->SetTransparency(CheckRemove());
}

void UIModelLocater::OnDrop(Engine::PointerEventData&)
{
    if (!m_isMoving)
        return;
    if (m_isSaveOnDrop)
    {
        PartView* view = m_selectedPartView.Get();
        if (CheckRemove() && view && view->modelData())
        {
            UserManager::RequestUnequipParts(view->modelData()->partData(), false, nullptr);
            // A puff where the object went.
            if (Engine::UIRect* area = m_rtRemoveArea.Get())
                (void)UIEffects::Play(UIEffects::EFFECT::PUFF, area->GetSceneObject());
        }
        else
            UserManager::RequestSaveCharacter(0);
    }
    // A drop that keeps the object leaves it fully drawn.
    if (ObjectPart* selected = m_selectedPartObject.Get())
        selected->SetTransparency(false);
    m_isMoving = false;
    ApplyMoving();
}

Engine::Rect UIModelLocater::ScreenRect(const Engine::UIRect& rect)
{
    // Pixels like the centre it is tested against: the size follows the canvas's scale.
    Engine::Vec2 corner = rect.GetWorldPosition();
    auto corners = rect.GetWorldCorners();
    // Corners 0 and 2 are opposite each other: (100, 200) and (300, 260) give 200 by 60. The
    // absolute value keeps the size positive when the node is mirrored.
    float scaleX = std::fabs(corners[2].x - corners[0].x), scaleY = std::fabs(corners[2].y - corners[0].y);
    return { corner.x, corner.y, scaleX, scaleY };
}

// False when the area or the selected object is gone, so a drop then never removes anything.
bool UIModelLocater::CheckRemove() const
{
    const Engine::UIRect* area = m_rtRemoveArea.Get();
    const ObjectPart* selected = m_selectedPartObject.Get();
    if (!area || !selected)
        return false;
    switch (m_eRemoveChecking)
    {
    case REMOVE_CHECKING::CONTAINS_POINT:
        return ScreenRect(*area).Contains(selected->centerPosition());
    case REMOVE_CHECKING::DISTANCE:
    {
        Engine::Vec2 d = selected->centerPosition() - area->GetWorldPosition();
        // The radius is given for a screen 720 pixels wide and grows with the real width: 10
        // becomes 20 pixels on a 1440 pixel screen. A distance exactly equal to the radius is
        // outside.
        return d.Length() < m_fRemoveAreaSize * (static_cast<float>(Engine::Screen::GetWidth()) / 720.0f);
    }
    case REMOVE_CHECKING::OVERLAP_RECT:
    {
        const PartView* view = m_selectedPartView.Get();
        if (!view || !view->modelData())
            return false;
        return IsOverlap(area, selected->centerTransform());
    }
    }
    return false;
}

bool UIModelLocater::IsOverlap(const Engine::UIRect* rtA, const Engine::UIRect* rtB)
{
    if (!rtA || !rtB)
        return false;
    Engine::Rect a = ScreenRect(*rtA), b = ScreenRect(*rtB);
    // The comparisons are strict, so rectangles that only share an edge do not overlap: one ending
    // at x = 10 and one starting there fail 10 < 10.
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

Engine::Vec2 UIModelLocater::GetObjectDelta(const ObjectPart& object, Engine::Vec2 pixels) const
{
    // The pointer's movement in the space the object's position is in: the canvas scales both
    // axes alike (by width on a tall screen), so a per-axis screen ratio would lag the finger
    // vertically on any aspect but 9:16; this also follows a mirrored part view.
    const Engine::SceneObject* node = object.GetSceneObject();
    const Engine::SceneObject* parent = node ? node->GetParent() : nullptr;
    const Engine::UIRect* space = parent ? parent->GetComponent<Engine::UIRect>() : nullptr;
    Engine::Affine2D inverse;
    if (!space || !space->GetWorldMatrix().ToAffine2D().Inverse(inverse))
        return GetCanvasPosition(pixels);
    return { inverse.a * pixels.x + inverse.c * pixels.y, inverse.b * pixels.x + inverse.d * pixels.y };
}

Engine::Vec2 UIModelLocater::GetCanvasPosition(Engine::Vec2 argPos) const
{
    const Engine::CanvasScaler* scaler = m_canvasScaler.Get();
    // Without a scaler the canvas is taken to be 720 by 1280 units.
    return GetCanvasPosition(argPos, scaler ? scaler->m_referenceResolution : Engine::Vec2 { 720, 1280 });
}

Engine::Vec2 UIModelLocater::GetCanvasPosition(Engine::Vec2 argPos, Engine::Vec2 argCanvasSize)
{
    // Each axis scales on its own. On a 1440 pixel wide screen with a 720 unit canvas, 10 pixels
    // become 10 * 720 / 1440 = 5 units.
    return { argPos.x * argCanvasSize.x / static_cast<float>(Engine::Screen::GetWidth()),
             argPos.y * argCanvasSize.y / static_cast<float>(Engine::Screen::GetHeight()) };
}

// The inverse of GetCanvasPosition for the same canvas size, turning those 5 units back into 10
// pixels. Neither side of argCanvasSize may be zero, as both are divisors.
Engine::Vec2 UIModelLocater::GetScreenPosition(Engine::Vec2 argPos, Engine::Vec2 argCanvasSize)
{
    return { argPos.x * static_cast<float>(Engine::Screen::GetWidth()) / argCanvasSize.x,
             argPos.y * static_cast<float>(Engine::Screen::GetHeight()) / argCanvasSize.y };
}

} // namespace Plume
