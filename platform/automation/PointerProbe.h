#pragma once
// A demo-scene component that shows which pointer events reach its object: each one is added
// to a shared log text ("Star click"), so a player sees it and a script can expect it.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Math2D.h"
#include "platform/ui/PointerEvents.h"

#include <string>

namespace Engine
{

class UIText;

class PointerProbe final : public Component,
                           public PointerDownHandler,
                           public PointerUpHandler,
                           public PointerClickHandler,
                           public PointerEnterHandler,
                           public PointerExitHandler,
                           public BeginDragHandler,
                           public DragHandler,
                           public EndDragHandler,
                           public DropHandler
{
public:
    static void Describe(TypeBuilder<PointerProbe>& type);

    /// The name shown in the log (the object's name when empty).
    std::string m_label;
    /// Where the log shows; the last entries, joined by ", ".
    Weak<UIText> m_output;
    /// Whether enter and exit are logged too (they are noisy while dragging).
    bool m_logHover { false };
    /// Moves this object with the pointer while it is dragged (and back when the drag ends).
    bool m_followDrag { false };

    /// Empties the shared log.
    void Clear();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnDrop(PointerEventData& data) override;

private:
    void Add(const char* event);

    Vec2 m_dragStart;
};

/// Counts back-key presses into a text ("Back 2"), one per press however long the key is held.
class BackKeyCounter final : public Component
{
public:
    static void Describe(TypeBuilder<BackKeyCounter>& type);

    Weak<UIText> m_output;
    int GetCount() const { return m_count; }

protected:
    void FrameStep() override;

private:
    int m_count { 0 };
};

} // namespace Engine
