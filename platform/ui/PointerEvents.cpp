/*
 * Turns queued pointer inputs into handler calls on scene objects. Process drains the queue and
 * Dispatch raycasts each input. For presses, moves and releases it records the hit in m_data, then
 * walks up the parents to find who handles the event. m_data carries the press, drag and hover
 * from one input to the next, so a Move drags and an Up releases only after a Down. Targets are
 * kept there as weak references, because a handler may destroy objects between two events.
 */
#include "platform/ui/PointerEvents.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <vector>

namespace Engine
{

namespace
{

// Collects the active, enabled components of `object` that implement H, found by dynamic_cast, in
// component order. An inactive object yields an empty list, which FindEventHandler reads as
// "handles nothing" and so moves on to the parent.
template <typename H>
std::vector<Weak<Component>> HandlersOn(SceneObject& object)
{
    std::vector<Weak<Component>> out;
    if (!object.IsActiveInHierarchy())
        return out;
    for (size_t i = 0; i < object.GetComponentCount(); ++i)
    {
        Component* component = object.GetComponentAt(i);
        if (component && !component->IsDestroyed() && component->IsActiveAndEnabled() &&
            dynamic_cast<H*>(component))
            out.emplace_back(component);
    }
    return out;
}

/// Runs `call` on every handler of kind H on `object`; handlers may destroy anything meanwhile.
template <typename H, typename F>
void Execute(SceneObject* object, F&& call)
{
    if (!IsAlive(object))
        return;
    // The list is a snapshot taken before the first call. Each entry is checked again just before
    // its turn, since an earlier handler may have destroyed or disabled it. A component added
    // during the loop is not called.
    for (const Weak<Component>& weak : HandlersOn<H>(*object))
        if (Component* component = weak.Get())
            if (component->IsActiveAndEnabled())
                call(*dynamic_cast<H*>(component));
}

// The object first, its root last; null gives an empty chain. UpdateHover relies on this order to
// find the common ancestor.
std::vector<SceneObject*> Chain(SceneObject* object)
{
    std::vector<SceneObject*> chain;
    for (SceneObject* at = object; at; at = at->GetParent())
        chain.push_back(at);
    return chain;
}

} // namespace

template <typename H>
SceneObject* FindEventHandler(SceneObject* from)
{
    for (SceneObject* at = from; at; at = at->GetParent())
        if (!at->IsDestroyed() && !HandlersOn<H>(*at).empty())
            return at;
    return nullptr;
}

// The template's body lives in this .cpp, so other files can link only against the kinds
// instantiated here. A new handler interface needs its own line.
template SceneObject* FindEventHandler<PointerDownHandler>(SceneObject*);
template SceneObject* FindEventHandler<PointerUpHandler>(SceneObject*);
template SceneObject* FindEventHandler<PointerClickHandler>(SceneObject*);
template SceneObject* FindEventHandler<PointerEnterHandler>(SceneObject*);
template SceneObject* FindEventHandler<PointerExitHandler>(SceneObject*);
template SceneObject* FindEventHandler<BeginDragHandler>(SceneObject*);
template SceneObject* FindEventHandler<DragHandler>(SceneObject*);
template SceneObject* FindEventHandler<EndDragHandler>(SceneObject*);
template SceneObject* FindEventHandler<DropHandler>(SceneObject*);
template SceneObject* FindEventHandler<ScrollHandler>(SceneObject*);
template SceneObject* FindEventHandler<PinchHandler>(SceneObject*);

// Drops the inputs still waiting in m_queue as well; m_dragThreshold keeps its value.
void PointerDispatcher::Clear()
{
    m_queue.clear();
    m_data = {};
    m_pressed = false;
}

void PointerDispatcher::Process(UISystem& ui)
{
    // Handlers may inject more; those wait for the next frame.
    if (m_queue.empty())
        return; // (an empty deque still allocates)
    // Swapping leaves m_queue empty, so a handler that injects pushes into a different deque than
    // the one being iterated.
    std::deque<PointerInput> pending;
    pending.swap(m_queue);
    for (const PointerInput& input : pending)
        Dispatch(ui, input);
}

// Moves the hover from the old object to `hit`, telling exits first, then enters, both from the
// innermost object upwards. Going from Root/A/B to Root/C sends exit to B and A and enter to C,
// while Root hears nothing. A null `hit` sends exit to the whole old chain.
void PointerDispatcher::UpdateHover(SceneObject* hit)
{
    SceneObject* old = m_data.pointerEnter.Get();
    if (old == hit)
        return;
    std::vector<SceneObject*> oldChain = Chain(old), newChain = Chain(hit);
    // Set before the calls, so exit and enter handlers already see the new object in m_data.
    m_data.pointerEnter = hit;
    // Objects above both keep the pointer; the others below the common ancestor hear about it.
    for (SceneObject* object : oldChain)
    {
        // Once two parent chains meet they are the same up to the root, so the first shared object
        // ends the walk.
        if (std::find(newChain.begin(), newChain.end(), object) != newChain.end())
            break;
        Execute<PointerExitHandler>(object, [&](PointerExitHandler& h) { h.OnPointerExit(m_data); });
    }
    for (SceneObject* object : newChain)
    {
        if (std::find(oldChain.begin(), oldChain.end(), object) != oldChain.end())
            break;
        Execute<PointerEnterHandler>(object, [&](PointerEnterHandler& h) { h.OnPointerEnter(m_data); });
    }
}

void PointerDispatcher::Dispatch(UISystem& ui, const PointerInput& input)
{
    if (input.action == PointerAction::Scroll)
    {
        // A wheel moves nothing: position and press stay as they are.
        Graphic* graphic = ui.Raycast(input.position);
        SceneObject* target = FindEventHandler<ScrollHandler>(graphic ? graphic->GetSceneObject() : nullptr);
        // A copy, so the wheel's position and steps do not leak into the data of later events.
        PointerEventData data = m_data;
        data.position = input.position;
        data.scrollDelta = input.scrollDelta;
        Execute<ScrollHandler>(target, [&data](ScrollHandler& h) { h.OnScroll(data); });
        return;
    }
    if (input.action == PointerAction::Pinch)
    {
        // The first finger's press turns into the pinch: lifting it later clicks nothing.
        m_data.eligibleForClick = false;
        Graphic* graphic = ui.Raycast(input.position);
        SceneObject* target = FindEventHandler<PinchHandler>(graphic ? graphic->GetSceneObject() : nullptr);
        // Copied after the flag is cleared: the lost click stays in m_data, while the pinch
        // position and scale last for this event.
        PointerEventData data = m_data;
        data.position = input.position;
        data.pinchScale = input.pinchScale;
        Execute<PinchHandler>(target, [&data](PinchHandler& h) { h.OnPinch(data); });
        return;
    }
    // Must come before the position is overwritten. From (100, 200) to (103, 204) the delta is (3,
    // 4). Scrolls and pinches return earlier and do not count as the last position.
    m_data.delta = input.position - m_data.position;
    m_data.position = input.position;
    m_data.isTouch = input.isTouch;
    Graphic* graphic = ui.Raycast(input.position);
    SceneObject* hit = graphic ? graphic->GetSceneObject() : nullptr;
    m_data.currentHit = hit;

    switch (input.action)
    {
    case PointerAction::Down:
    {
        if (m_pressed)
            return; // one pointer: a second press without a release is ignored
        m_pressed = true;
        // A finger can land far from where the last one lifted; that jump is not a movement.
        m_data.delta = {};
        m_data.pressPosition = input.position;
        m_data.dragging = false;
        m_data.eligibleForClick = true;
        m_data.rawPointerPress = hit;
        UpdateHover(hit);
        // When no object up the chain handles the down, the nearest click handler becomes the
        // press, so the release can still click it. Execute then finds no down handler on it and
        // calls nothing.
        SceneObject* press = FindEventHandler<PointerDownHandler>(hit);
        if (!press)
            press = FindEventHandler<PointerClickHandler>(hit);
        m_data.pointerPress = press;
        // Chosen by DragHandler alone. Begin and end are sent to this same object, so a component
        // that implements just those on another object is not called.
        m_data.pointerDrag = FindEventHandler<DragHandler>(hit);
        Execute<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(m_data); });
        return;
    }
    case PointerAction::Move:
    {
        UpdateHover(hit);
        if (!m_pressed)
            return;
        SceneObject* drag = m_data.pointerDrag.Get();
        if (!drag)
            return;
        // Straight-line distance from the press, not the path travelled: with a threshold of 10,
        // an offset of (6, 8) starts the drag. It then lasts until the release, even if the
        // pointer comes back.
        if (!m_data.dragging && (input.position - m_data.pressPosition).Length() >= m_dragThreshold)
        {
            m_data.dragging = true;
            Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(m_data); });
            // Dragging something other than what was pressed releases the press: no click follows.
            SceneObject* press = m_data.pointerPress.Get();
            // Example: a button pressed inside a scroll view gets its up event here and loses the
            // click. When press and drag are the same object the press stays, and a click can
            // still follow.
            if (press && press != drag)
            {
                Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(m_data); });
                m_data.eligibleForClick = false;
                m_data.pointerPress = nullptr;
            }
        }
        // Also runs for the move that began the drag. The target is fetched again because the
        // begin or up handler may have destroyed it.
        if (m_data.dragging)
            Execute<DragHandler>(m_data.pointerDrag.Get(), [&](DragHandler& h) { h.OnDrag(m_data); });
        return;
    }
    case PointerAction::Scroll:
    case PointerAction::Pinch:
        break; // handled above
    case PointerAction::Up:
    {
        if (!m_pressed)
            return;
        // Cleared before the handlers run, so IsPressed already answers false inside them.
        m_pressed = false;
        SceneObject* press = m_data.pointerPress.Get();
        Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(m_data); });
        // A click needs the pressed object itself to be the nearest click handler under the
        // release point; releasing elsewhere sends the up event without a click.
        SceneObject* clickTarget = FindEventHandler<PointerClickHandler>(hit);
        if (press && m_data.eligibleForClick && clickTarget == press)
            Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(m_data); });
        if (m_data.dragging)
        {
            // The drop goes out before the drag ends, while m_data still holds the dragging flag
            // and pointerDrag, so the receiver can see what was dropped.
            Execute<DropHandler>(FindEventHandler<DropHandler>(hit), [&](DropHandler& h) { h.OnDrop(m_data); });
            Execute<EndDragHandler>(m_data.pointerDrag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(m_data); });
        }
        // Reset after the handlers above, which read these fields through m_data.
        m_data.dragging = false;
        m_data.eligibleForClick = false;
        m_data.pointerPress = nullptr;
        m_data.pointerDrag = nullptr;
        m_data.rawPointerPress = nullptr;
        // A lifted finger is over nothing, so the whole hover chain gets exit; a mouse goes on
        // hovering over `hit`.
        UpdateHover(input.isTouch ? nullptr : hit);
        return;
    }
    }
}

} // namespace Engine
