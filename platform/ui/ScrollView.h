#pragma once
// A scroll view: its content dragged inside a clipped viewport, with inertia, kept in bounds.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Math2D.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIRect.h"

#include <functional>
#include <vector>

namespace Engine
{

/// Drags its content inside its viewport (clipped), with inertia after release, kept within
/// bounds: content smaller than the viewport stays at the top-left.
class ScrollView : public Component, public PointerDownHandler, public BeginDragHandler, public DragHandler,
                   public EndDragHandler, public ScrollHandler
{
public:
    static void Describe(TypeBuilder<ScrollView>& type);

    Weak<UIRect> m_content;
    /// The clipping area; this object's rectangle when not set.
    Weak<UIRect> m_viewport;
    bool m_horizontal { false };
    bool m_vertical { true };
    bool m_inertia { true };
    /// Share of the speed kept after one second of coasting.
    float m_decelerationRate { 0.135f };
    /// Canvas units one wheel step moves the content.
    float m_scrollSensitivity { 60.0f };

    Vec2 GetVelocity() const { return m_velocity; }
    /// The scroll position, 0..1 on each axis: x 0 = the left end shown, y 1 = the top end
    /// shown and 0 = the bottom end (content that fits reads 0 on x and 1 on y).
    Vec2 GetNormalizedPosition() const;
    /// Scrolls to `position` (same convention), kept within bounds; stops any coasting.
    void SetNormalizedPosition(Vec2 position);
    void SetVerticalNormalizedPosition(float y);
    void SetHorizontalNormalizedPosition(float x);
    /// A mouse wheel turned over the view (`delta` in wheel steps, positive = away from the user).
    void OnScroll(PointerEventData& data) override;
    void StopMovement() { m_velocity = {}; }

    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void CreationStep() override;
    void FrameStep() override;

private:
    UIRect* GetViewport() const;
    /// Moves the content by `delta` (viewport units) and clamps it; answers the part actually moved.
    Vec2 MoveContent(Vec2 delta);
    Vec2 ToViewportDelta(Vec2 worldDelta) const;
    Vec2 m_velocity;
    bool m_dragging { false };
    double m_lastDragTime { 0 };
};

} // namespace Engine
