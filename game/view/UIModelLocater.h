#pragma once
// Moves the main character's relocatable objects by dragging and removes one dropped on the
// remove area. A drag may start anywhere: the character view picks the closest relocatable
// object. Whether dragging is allowed and a drop saved follows the home screen's state.
#include "game/view/HomeStateLink.h"
#include "lib/core/EventEx.h"
#include "lib/lifetime/StaticComponent.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIRect.h"

namespace Plume
{

class CharacterView;
class PartView;
class ObjectPart;

class UIModelLocater : public Vireo::StaticComponent<UIModelLocater>,
                       public Engine::BeginDragHandler,
                       public Engine::DragHandler,
                       public Engine::DropHandler,
                       public Engine::EndDragHandler,
                       public Engine::ScrollHandler,
                       public Engine::PinchHandler
{
public:
    enum class REMOVE_CHECKING : int
    {
        OVERLAP_RECT = 0,
        CONTAINS_POINT = 1,
        DISTANCE = 2,
    };

    static void Describe(Engine::TypeBuilder<UIModelLocater>& type);

    // Scene-set fields, in declaration order.
    Engine::Weak<CharacterView> m_characterView;
    Engine::Weak<Engine::UIRect> m_rtRemoveArea;
    REMOVE_CHECKING m_eRemoveChecking { REMOVE_CHECKING::CONTAINS_POINT };
    float m_fRemoveAreaSize { 10 };
    Engine::Weak<Engine::CanvasScaler> m_canvasScaler;

    // State.
    Engine::Weak<PartView> m_selectedPartView;
    Engine::Weak<ObjectPart> m_selectedPartObject;
    bool m_isMovable { false };
    bool m_isSaveOnDrop { false };
    bool m_isMoving { false };

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnDrop(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override { OnDrop(eventData); }
    /// The wheel and a pinch over the room zoom the character (its dressing view) about the pointer.
    void OnScroll(Engine::PointerEventData& eventData) override;
    void OnPinch(Engine::PointerEventData& eventData) override;

    void SetMoving(bool bMoving);
    void ApplyMoving();
    bool CheckRemove() const;
    static bool IsOverlap(const Engine::UIRect* rtA, const Engine::UIRect* rtB);
    void OnChangedUIState(HomeStateLink::STATE newState);
    void OnLoadObjectPart(PartView* partView);

    /// A pointer movement in pixels as a change of `object`'s anchored position.
    Engine::Vec2 GetObjectDelta(const ObjectPart& object, Engine::Vec2 pixels) const;
    Engine::Vec2 GetCanvasPosition(Engine::Vec2 argPos) const;
    static Engine::Vec2 GetCanvasPosition(Engine::Vec2 argPos, Engine::Vec2 argCanvasSize);
    static Engine::Vec2 GetScreenPosition(Engine::Vec2 argPos, Engine::Vec2 argCanvasSize);

    /// A node's rectangle in screen pixels with its lower-left corner at its world position.
    static Engine::Rect ScreenRect(const Engine::UIRect& rect);

protected:
    void StartStep() override;
    void DestructionStep() override;

private:
    Vireo::EventEx::On<HomeStateLink::STATE> m_stateHandler;
    Vireo::EventEx::On<PartView*> m_loadHandler;
};

} // namespace Plume
