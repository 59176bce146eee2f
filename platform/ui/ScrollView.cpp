/*
 * Scrolls by changing the content's m_anchoredPosition. Drags, wheel steps, coasting and
 * SetNormalizedPosition all go through MoveContent, which clamps to the bounds and reports the
 * distance really moved. Dragging turns that distance into m_velocity, and after the drag ends
 * FrameStep coasts on it until it fades or an edge stops it. Without a content or a viewport
 * nothing moves.
 */
#include "platform/ui/ScrollView.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFields.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

void ScrollView::Describe(TypeBuilder<ScrollView>& type)
{
    type.Name("Engine.ScrollView")
        .Field("m_content", &ScrollView::m_content)
        .Field("m_viewport", &ScrollView::m_viewport)
        .Field("m_horizontal", &ScrollView::m_horizontal)
        .Field("m_vertical", &ScrollView::m_vertical)
        .Field("m_inertia", &ScrollView::m_inertia)
        .Field("m_decelerationRate", &ScrollView::m_decelerationRate)
        .Field("m_scrollSensitivity", &ScrollView::m_scrollSensitivity);
}

UIRect* ScrollView::GetViewport() const
{
    if (UIRect* viewport = m_viewport.Get())
        return viewport;
    return GetComponent<UIRect>();
}

void ScrollView::CreationStep()
{
    // The viewport clips the content; add the mask when the scene did not.
    UIRect* viewport = GetViewport();
    if (viewport && !viewport->GetSceneObject()->GetComponent<Mask>())
        viewport->GetSceneObject()->AddComponent<Mask>();
}

Vec2 ScrollView::ToViewportDelta(Vec2 worldDelta) const
{
    UIRect* viewport = GetViewport();
    if (!viewport)
        return {};
    // A delta is a direction, not a point, so the inverse's translation is left out. In a viewport
    // scaled by 2, a world delta of 10 becomes 5. A matrix without an inverse, such as one with
    // zero scale, gives no movement.
    Affine2D world = viewport->GetWorldMatrix().ToAffine2D(), inverse;
    if (!world.Inverse(inverse))
        return {};
    return { inverse.a * worldDelta.x + inverse.c * worldDelta.y, inverse.b * worldDelta.x + inverse.d * worldDelta.y };
}

// Applies the whole delta first, measures where the content ended up, then adds a correction. It
// therefore also pulls back content that was out of bounds before the call, even for a zero delta.
Vec2 ScrollView::MoveContent(Vec2 delta)
{
    UIRect* content = m_content.Get();
    UIRect* viewport = GetViewport();
    if (!content || !viewport)
        return {};
    if (!m_horizontal)
        delta.x = 0;
    if (!m_vertical)
        delta.y = 0;
    Vec2 before = content->m_anchoredPosition;
    content->m_anchoredPosition = before + delta;
    // Content bounds in viewport space (the content is expected to be a child of the viewport).
    Rect view = viewport->GetLocalRect();
    Vec2 position = content->GetLocalPosition();
    Rect local = content->GetLocalRect();
    Vec2 scale { content->m_localScale.x, content->m_localScale.y };
    float left = position.x + local.x * scale.x, right = position.x + local.XMax() * scale.x;
    float bottom = position.y + local.y * scale.y, top = position.y + local.YMax() * scale.y;
    Vec2 fix;
    if (right - left <= view.width)
        fix.x = view.x - left; // narrower than the view: keep its left edge at the view's
    else if (left > view.x)
        fix.x = view.x - left;
    else if (right < view.XMax())
        fix.x = view.XMax() - right;
    // With a view from 0 to 400 and content 1000 tall, a top that sank to 380 gives a fix of 20,
    // and a bottom that rose to 30 gives -30.
    if (top - bottom <= view.height)
        fix.y = view.YMax() - top; // shorter than the view: keep its top at the view's top
    else if (top < view.YMax())
        fix.y = view.YMax() - top;
    else if (bottom > view.y)
        fix.y = view.y - bottom;
    // A locked axis keeps the position it was laid out with, even if that lies outside the bounds.
    if (!m_horizontal)
        fix.x = 0;
    if (!m_vertical)
        fix.y = 0;
    content->m_anchoredPosition = content->m_anchoredPosition + fix;
    // Callers depend on this being the real movement: OnDrag takes its speed from it and FrameStep
    // detects edges with it.
    return content->m_anchoredPosition - before;
}

Vec2 ScrollView::GetNormalizedPosition() const
{
    UIRect* content = m_content.Get();
    UIRect* viewport = GetViewport();
    if (!content || !viewport)
        return {};
    Rect view = viewport->GetLocalRect();
    Vec2 position = content->GetLocalPosition();
    Rect local = content->GetLocalRect();
    float top = position.y + local.YMax() * content->m_localScale.y;
    float height = local.height * content->m_localScale.y;
    // The hidden part of the content. With content 1000 and view 400 it is 600; a top 150 above
    // the view's top reads 1 - 150 / 600 = 0.75. Zero or less means the content fits, and the
    // division is skipped.
    float range = height - view.height;
    // 1 at the top, 0 scrolled to the bottom end.
    float y = range > 0 ? 1.0f - std::clamp((top - view.YMax()) / range, 0.0f, 1.0f) : 1.0f;
    float left = position.x + local.x * content->m_localScale.x;
    float width = local.width * content->m_localScale.x;
    float rangeX = width - view.width;
    float x = rangeX > 0 ? std::clamp((view.x - left) / rangeX, 0.0f, 1.0f) : 0.0f;
    return { x, y };
}

void ScrollView::SetNormalizedPosition(Vec2 target)
{
    UIRect* content = m_content.Get();
    UIRect* viewport = GetViewport();
    if (!content || !viewport)
        return;
    // Otherwise FrameStep would carry the content away from the requested position.
    m_velocity = {};
    Rect view = viewport->GetLocalRect();
    Vec2 position = content->GetLocalPosition();
    Rect local = content->GetLocalRect();
    Vec2 delta;
    if (m_horizontal)
    {
        float width = local.width * content->m_localScale.x;
        float left = position.x + local.x * content->m_localScale.x;
        float range = std::max(width - view.width, 0.0f);
        // The inverse of GetNormalizedPosition: 0.25 of a range of 600 puts the left edge 150
        // before the view's. Content that fits has range 0 and so goes to the view's left edge.
        float wantedLeft = view.x - std::clamp(target.x, 0.0f, 1.0f) * range;
        delta.x = wantedLeft - left;
    }
    if (m_vertical)
    {
        float height = local.height * content->m_localScale.y;
        float top = position.y + local.YMax() * content->m_localScale.y;
        float range = std::max(height - view.height, 0.0f);
        float wantedTop = view.YMax() + (1.0f - std::clamp(target.y, 0.0f, 1.0f)) * range;
        delta.y = wantedTop - top;
    }
    MoveContent(delta);
}

// Reads the horizontal position and passes it back, so x stays where it was while y changes.
void ScrollView::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({ GetNormalizedPosition().x, y }); }

void ScrollView::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({ x, GetNormalizedPosition().y }); }

void ScrollView::OnScroll(PointerEventData& data)
{
    // Wheel away from the user shows what is above (vertical) or to the left.
    m_velocity = {};
    // With y pointing up, one step away from the user at sensitivity 60 moves the content by -60,
    // down, which reveals what lies above.
    Vec2 step = data.scrollDelta * m_scrollSensitivity;
    if (m_vertical && !m_horizontal)
        MoveContent({ 0, -step.y });
    else if (m_horizontal && !m_vertical)
        MoveContent({ step.y != 0 ? step.y : -step.x, 0 });
    else
        MoveContent({ -step.x, -step.y });
}

// Touching the view stops its coasting. A press taken by a child's own down handler does not
// arrive here, so OnBeginDrag clears the speed too.
void ScrollView::OnPointerDown(PointerEventData&) { m_velocity = {}; }

void ScrollView::OnBeginDrag(PointerEventData&)
{
    m_dragging = true;
    m_velocity = {};
    m_lastDragTime = GetClock().RealtimeSinceStartup();
}

void ScrollView::OnDrag(PointerEventData& data)
{
    if (!m_dragging)
        return;
    // The clamped movement, not the pointer's, so pulling against an edge builds up no speed.
    Vec2 moved = MoveContent(ToViewportDelta(data.delta));
    double now = GetClock().RealtimeSinceStartup();
    // Several moves can be dispatched within one frame, almost no real time apart. Taking at least
    // the frame's time keeps the division from producing huge speeds.
    float dt = std::max(float(now - m_lastDragTime), GetClock().DeltaTime());
    m_lastDragTime = now;
    if (dt > 0)
    {
        // Smoothed, so one uneven frame does not fling the list.
        Vec2 speed = moved * (1.0f / dt);
        // Moving 8 units in 0.016 s is 500 units per second; from rest, the velocity becomes 250,
        // then 375 if the next move is as fast.
        m_velocity = m_velocity * 0.5f + speed * 0.5f;
    }
}

void ScrollView::OnEndDrag(PointerEventData&)
{
    m_dragging = false;
    if (!m_inertia)
        m_velocity = {};
}

void ScrollView::FrameStep()
{
    if (m_dragging || !m_inertia)
        return;
    float dt = GetClock().DeltaTime();
    // A frame without time keeps the velocity for later, while a speed under 1 unit per second
    // counts as standing still.
    if (dt <= 0 || m_velocity.Length() < 1.0f)
    {
        if (m_velocity.Length() < 1.0f)
            m_velocity = {};
        return;
    }
    Vec2 moved = MoveContent(m_velocity * dt);
    // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, one step
    // of a second keeps 0.135, and two of half a second keep about 0.367 each, the same in total.
    m_velocity = m_velocity * std::pow(std::clamp(m_decelerationRate, 0.0f, 1.0f), dt);
    // Hitting an edge stops the motion along that axis.
    if (std::fabs(moved.x) < std::fabs(m_velocity.x * dt) * 0.5f)
        m_velocity.x = 0;
    // Moving 3 units where 10 were due is under half and ends the motion; 6 of 10 keeps the speed
    // for another frame.
    if (std::fabs(moved.y) < std::fabs(m_velocity.y * dt) * 0.5f)
        m_velocity.y = 0;
}

} // namespace Engine
