#pragma once
// Pointer events: down, up, click, enter, exit, begin drag, drag, drop, end drag. The target is
// the topmost raycast target under the pointer on a canvas with a hit-tester; each event goes
// to the nearest object, from the target upwards, that handles its kind. A drag starts once the
// pointer moved 10 pixels from where it went down and goes to the object that handles drags; a
// click fires on release over the pressed object, also after that same object was dragged.
#include "platform/engine/Object.h"
#include "platform/render/Math2D.h"

#include <deque>

namespace Engine
{

class SceneObject;
class UISystem;

struct PointerEventData
{
    /// Where the pointer is, in world space (screen pixels, origin bottom-left).
    Vec2 position;
    /// How far it moved since the last event.
    Vec2 delta;
    /// Where it went down.
    Vec2 pressPosition;
    /// The object hit under the pointer now (the raycast target's object).
    Weak<SceneObject> currentHit;
    /// The object that took the press (its down handler, else its click handler).
    Weak<SceneObject> pointerPress;
    /// The object hit when the pointer went down, whether it handles anything or not.
    Weak<SceneObject> rawPointerPress;
    /// The object that handles the drag of this press.
    Weak<SceneObject> pointerDrag;
    /// The object the pointer is over (enter/exit).
    Weak<SceneObject> pointerEnter;
    bool dragging { false };
    bool eligibleForClick { false };
    bool isTouch { false };
    /// Wheel steps of a scroll event (y positive = away from the user).
    Vec2 scrollDelta;
    /// A pinch: the fingers' distance now over their distance at the last pinch event.
    float pinchScale { 1 };
};

// A component that wants one kind of event implements its handler interface.
class PointerDownHandler
{
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler
{
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler
{
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class PointerEnterHandler
{
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class PointerExitHandler
{
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class BeginDragHandler
{
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler
{
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler
{
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class ScrollHandler
{
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};
/// Two fingers moving apart (scale above 1) or together, at their midpoint.
class PinchHandler
{
public:
    virtual ~PinchHandler() = default;
    virtual void OnPinch(PointerEventData& data) = 0;
};
class DropHandler
{
public:
    virtual ~DropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};

enum class PointerAction
{
    Down,
    Move,
    Up,
    /// A mouse wheel at `position`; goes to the nearest scroll handler under it.
    Scroll,
    /// Two fingers at `position` (their midpoint) changed their distance by `pinchScale`; goes to
    /// the nearest pinch handler under it. The press in progress no longer makes a click.
    Pinch,
};

struct PointerInput
{
    PointerInput() = default;
    PointerInput(PointerAction a, Vec2 p, bool touch = false, Vec2 steps = {})
        : action(a), position(p), isTouch(touch), scrollDelta(steps)
    {
    }
    PointerAction action { PointerAction::Move };
    Vec2 position;
    /// A finger: when it lifts the pointer leaves everything it was over.
    bool isTouch { false };
    Vec2 scrollDelta;
    float pinchScale { 1 };
};

class PointerDispatcher
{
public:
    /// Pixels the pointer must move from the press before a drag begins.
    float m_dragThreshold { 10.0f };

    /// Queues an input; it is dispatched in the next frame's event stage (or by Process).
    void Inject(PointerInput input) { m_queue.push_back(input); }
    void InjectDown(Vec2 position, bool touch = false) { Inject({ PointerAction::Down, position, touch }); }
    void InjectMove(Vec2 position, bool touch = false) { Inject({ PointerAction::Move, position, touch }); }
    void InjectUp(Vec2 position, bool touch = false) { Inject({ PointerAction::Up, position, touch }); }
    void InjectScroll(Vec2 position, Vec2 steps) { Inject({ PointerAction::Scroll, position, false, steps }); }
    void InjectPinch(Vec2 position, float scale)
    {
        PointerInput input { PointerAction::Pinch, position, true };
        input.pinchScale = scale;
        Inject(input);
    }

    /// Dispatches every queued input, in order.
    void Process(UISystem& ui);
    /// Dispatches one input now.
    void Dispatch(UISystem& ui, const PointerInput& input);

    bool IsPressed() const { return m_pressed; }
    const PointerEventData& GetData() const { return m_data; }
    /// Forgets the press, the drag and the hover without sending anything (a scene change).
    void Clear();

private:
    void UpdateHover(SceneObject* hit);

    std::deque<PointerInput> m_queue;
    PointerEventData m_data;
    bool m_pressed { false };
};

/// The nearest object from `from` upwards with an active, enabled component implementing H.
template <typename H>
SceneObject* FindEventHandler(SceneObject* from);

} // namespace Engine
