#pragma once
// Small companions of the character view, bound to buttons and pointer events in the scene:
// the inventory panel's fold toggle (which raises or flattens the character), a mirror
// button and a general pointer-event forwarder.
#include "lib/lifetime/CachedComponent.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/scene/EventList.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIRect.h"

namespace Plume
{

class CharacterView;

class Fold : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<Fold>& type);

    static constexpr float OPEN_Y = -640.0f;
    static constexpr float FOLDED_Y = -940.0f;

    /// The panel's local position when last applied.
    Engine::Vec3 posInven {};
    bool isFold { false };
    Engine::Weak<Engine::SceneObject> characterView;
    /// The toggle's arrow (optional): points down while open and up while folded.
    Engine::Weak<Engine::SceneObject> arrow;

    /// Folds an open panel (flattening the character) or opens a folded one (raising it).
    void FoldInventory();
    /// Opens the panel when it is folded.
    void FoldClear();

private:
    void RecordPosition();
    void MovePanel(float y);
    void PointArrow();
};

class ReverseButton : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<ReverseButton>& type);

    Engine::Weak<CharacterView> m_characterview;

    void Rerverse();
};

} // namespace Plume

namespace Orvid
{

class UIPointerEvent : public Engine::Component,
                       public Engine::PointerClickHandler,
                       public Engine::PointerUpHandler,
                       public Engine::PointerDownHandler,
                       public Engine::PointerEnterHandler,
                       public Engine::PointerExitHandler
{
public:
    static void Describe(Engine::TypeBuilder<UIPointerEvent>& type);

    Engine::EventList PointerClick;
    Engine::EventList PointerUp;
    Engine::EventList PointerDown;
    Engine::EventList PointerEnter;
    Engine::EventList PointerExit;

    void OnPointerClick(Engine::PointerEventData&) override { PointerClick.Raise(); }
    void OnPointerUp(Engine::PointerEventData&) override { PointerUp.Raise(); }
    void OnPointerDown(Engine::PointerEventData&) override { PointerDown.Raise(); }
    void OnPointerEnter(Engine::PointerEventData&) override { PointerEnter.Raise(); }
    void OnPointerExit(Engine::PointerEventData&) override { PointerExit.Raise(); }
};

} // namespace Orvid
