/*
 * Turns anchors, pivot, size delta, rotation and scale into sizes, matrices and world positions at
 * the moment they are asked for. Nothing is cached: a size or world matrix query climbs parent by
 * parent until it meets a root canvas or runs out of rectangles and falls back to the screen. The
 * setters solve the same formulas backwards and store the result in the size delta or the anchored
 * position, so reading and writing must be changed together.
 */
#include "platform/ui/UIRect.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiFields.h"

#include <cmath>
#include <numbers>

namespace Engine
{

// The right-hand map is applied first, so parent * child takes child space to the parent's outer
// space. The missing fourth row counts as 0 0 0 1, which is why this map's own translation is
// added in column 3 only.
Matrix3D Matrix3D::operator*(const Matrix3D& o) const
{
    Matrix3D r;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
            if (j == 3)
                v += m[i][3];
            r.m[i][j] = v;
        }
    }
    return r;
}

Vec3 Matrix3D::Apply(Vec3 p) const
{
    return { m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
             m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
             m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3] };
}

Matrix3D Matrix3D::Trs(Vec3 t, Vec3 euler, Vec3 s)
{
    constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
    // In float, cos(90°) comes out near -4e-8. Snapping it to 0 makes quarter turns exact, so an
    // element turned edge-on really has zero width on screen.
    auto snap = [](float v) { return std::fabs(v) < 1e-6f ? 0.0f : v; };
    float cx = snap(std::cos(euler.x * kRad)), sx = snap(std::sin(euler.x * kRad));
    float cy = snap(std::cos(euler.y * kRad)), sy = snap(std::sin(euler.y * kRad));
    float cz = snap(std::cos(euler.z * kRad)), sz = snap(std::sin(euler.z * kRad));
    // R = Ry · Rx · Rz: z first, then x, then y.
    float r[3][3] = {
        { cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx },
        { cx * sz, cx * cz, -sx },
        { -sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx },
    };
    Matrix3D out;
    for (int i = 0; i < 3; ++i)
    {
        // Scale multiplies the columns of the rotation, so it acts along the element's own axes
        // before the turn.
        out.m[i][0] = r[i][0] * s.x;
        out.m[i][1] = r[i][1] * s.y;
        out.m[i][2] = r[i][2] * s.z;
    }
    out.m[0][3] = t.x;
    out.m[1][3] = t.y;
    out.m[2][3] = t.z;
    return out;
}

void UIRect::Describe(TypeBuilder<UIRect>& type)
{
    type.Name("Engine.UIRect")
        .Field("m_anchorMin", &UIRect::m_anchorMin)
        .Field("m_anchorMax", &UIRect::m_anchorMax)
        .Field("m_pivot", &UIRect::m_pivot)
        .Field("m_anchoredPosition", &UIRect::m_anchoredPosition)
        .Field("m_sizeDelta", &UIRect::m_sizeDelta)
        .Field("m_eulerAngles", &UIRect::m_eulerAngles)
        .Field("m_localScale", &UIRect::m_localScale);
}

// Looks one level up only. A parent object without a rectangle ends the chain, even if a rectangle
// exists further up.
UIRect* UIRect::GetParentRect() const
{
    SceneObject* object = GetSceneObject();
    SceneObject* parent = object ? object->GetParent() : nullptr;
    return parent ? parent->GetComponent<UIRect>() : nullptr;
}

namespace
{

// A root canvas fills the screen: its size is the screen in canvas units, scaled back to pixels.
Canvas* RootCanvasOn(const UIRect& rect)
{
    SceneObject* object = rect.GetSceneObject();
    Canvas* canvas = object ? object->GetComponent<Canvas>() : nullptr;
    // A nested canvas yields null here and is measured like an ordinary rectangle.
    return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

// The root canvas an element sits directly under when that canvas's object has no UI rectangle
// of its own: it still fills the screen in canvas units, as the UI lays it out.
Canvas* BareRootCanvasAbove(const UIRect& rect)
{
    SceneObject* object = rect.GetSceneObject();
    SceneObject* parent = object ? object->GetParent() : nullptr;
    if (!parent || parent->GetComponent<UIRect>())
        return nullptr;
    Canvas* canvas = parent->GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

// Pixels divided by the scale factor: an area 1440 wide at scale 2 is 720 canvas units wide. The
// scale must not be zero.
Vec2 CanvasSize(const Canvas& canvas)
{
    float scale = canvas.GetScaleFactor();
    Rect area = canvas.GetPixelRect();
    return { area.width / scale, area.height / scale };
}

// Puts the canvas origin at the middle of its pixel area, which is why root canvases count as
// having pivot (0.5, 0.5) throughout. With a 1440 pixel wide area at x 0 and scale 2, canvas x 360
// lands on 720 + 720 = 1440, the right edge.
Matrix3D CanvasMatrix(const Canvas& canvas)
{
    float scale = canvas.GetScaleFactor();
    Rect area = canvas.GetPixelRect();
    return Matrix3D::Trs({ area.x + area.width * 0.5f, area.y + area.height * 0.5f, 0 }, { 0, 0, 0 }, { scale, scale, scale });
}

} // namespace

// Calls the parent's GetSize, which comes back here for the level above; a root canvas ends the
// recursion.
Vec2 UIRect::GetParentSize() const
{
    if (UIRect* parent = GetParentRect())
        return parent->GetSize();
    if (Canvas* canvas = BareRootCanvasAbove(*this))
        return CanvasSize(*canvas);
    return { float(Screen::GetWidth()), float(Screen::GetHeight()) };
}

Vec2 UIRect::GetSize() const
{
    if (Canvas* canvas = RootCanvasOn(*this))
        return CanvasSize(*canvas);
    Vec2 parent = GetParentSize();
    // With anchors 0 and 1, a parent width of 400 and a delta of -20 give 380. When both anchors
    // are equal the parent drops out and the delta is the size itself.
    return { parent.x * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
             parent.y * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y };
}

Rect UIRect::GetLocalRect() const
{
    Vec2 size = GetSize();
    Vec2 pivot = RootCanvasOn(*this) ? Vec2 { 0.5f, 0.5f } : m_pivot;
    return { -pivot.x * size.x, -pivot.y * size.y, size.x, size.y };
}

void UIRect::SetSize(Vec2 size)
{
    Vec2 parent = GetParentSize();
    // Solves GetSize for the delta, so the stored value holds for the parent's present size; a
    // stretched element still follows later changes of the parent.
    m_sizeDelta = { size.x - parent.x * (m_anchorMax.x - m_anchorMin.x),
                    size.y - parent.y * (m_anchorMax.y - m_anchorMin.y) };
}

void UIRect::StretchToParent()
{
    // The pivot may keep its value: it then lies at the same fraction of both rectangles, so they
    // coincide. Rotation and scale are not reset.
    m_anchorMin = { 0, 0 };
    m_anchorMax = { 1, 1 };
    m_sizeDelta = { 0, 0 };
    m_anchoredPosition = { 0, 0 };
}

Vec2 UIRect::GetLocalPosition() const
{
    Vec2 parentSize = GetParentSize();
    UIRect* parent = GetParentRect();
    // The parent's origin is its pivot, the centre for a root canvas, or the bottom-left corner
    // when the screen itself is the parent.
    Vec2 parentPivot = parent ? (RootCanvasOn(*parent) ? Vec2 { 0.5f, 0.5f } : parent->m_pivot)
                              : (BareRootCanvasAbove(*this) ? Vec2 { 0.5f, 0.5f } : Vec2 { 0, 0 });
    // The reference point lies between the anchors at the pivot's fraction: anchors 0.2 and 0.6
    // with pivot 0.5 give 0.4. In a parent 1000 wide with pivot 0.5 that is x = -100, before the
    // anchored position is added.
    Vec2 anchor { m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x,
                  m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y };
    return { parentSize.x * (anchor.x - parentPivot.x) + m_anchoredPosition.x,
             parentSize.y * (anchor.y - parentPivot.y) + m_anchoredPosition.y };
}

void UIRect::SetLocalPosition(Vec2 position)
{
    Vec2 current = GetLocalPosition();
    // The anchored position enters the local position unscaled, so adding the difference lands
    // exactly on the target.
    m_anchoredPosition = m_anchoredPosition + (position - current);
}

// Must use the same position formula as GetLocalPosition. The caller has to pass the size and
// pivot of the rectangle this element hangs under.
Matrix3D UIRect::ComputeLocalMatrix(Vec2 parentSize, Vec2 parentPivot) const
{
    Vec2 anchor { m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x,
                  m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y };
    Vec3 position { parentSize.x * (anchor.x - parentPivot.x) + m_anchoredPosition.x,
                    parentSize.y * (anchor.y - parentPivot.y) + m_anchoredPosition.y, 0 };
    return Matrix3D::Trs(position, m_eulerAngles, m_localScale);
}

Matrix3D UIRect::GetLocalMatrix() const
{
    // A root canvas ignores its own anchors, rotation and scale.
    if (Canvas* canvas = RootCanvasOn(*this))
        return CanvasMatrix(*canvas);
    UIRect* parent = GetParentRect();
    if (!parent && BareRootCanvasAbove(*this))
        return ComputeLocalMatrix(GetParentSize(), { 0.5f, 0.5f });
    if (!parent)
    {
        // An element outside any canvas: its parent space is the screen (origin bottom-left).
        return ComputeLocalMatrix(GetParentSize(), { 0, 0 });
    }
    Vec2 parentPivot = RootCanvasOn(*parent) ? Vec2 { 0.5f, 0.5f } : parent->m_pivot;
    return ComputeLocalMatrix(parent->GetSize(), parentPivot);
}

Matrix3D UIRect::GetWorldMatrix() const
{
    Matrix3D local = GetLocalMatrix();
    // The canvas matrix already maps to screen pixels, so the climb stops here; anything above
    // would shift the result a second time.
    if (RootCanvasOn(*this))
        return local;
    if (UIRect* parent = GetParentRect())
        return parent->GetWorldMatrix() * local;
    if (Canvas* canvas = BareRootCanvasAbove(*this))
        return CanvasMatrix(*canvas) * local;
    return local;
}

Vec2 UIRect::GetWorldPosition() const
{
    Matrix3D world = GetWorldMatrix();
    return { world.m[0][3], world.m[1][3] };
}

void UIRect::SetWorldPosition(Vec2 target)
{
    UIRect* parent = GetParentRect();
    Canvas* canvas = parent ? nullptr : BareRootCanvasAbove(*this);
    if (!parent && !canvas)
    {
        // Without a parent rectangle or canvas, parent space is the screen, so the target is
        // already local.
        SetLocalPosition(target);
        return;
    }
    Affine2D parentInverse;
    // A parent flattened by zero scale or an edge-on turn has no inverse; the element then stays
    // where it is.
    if (!(parent ? parent->GetWorldMatrix() : CanvasMatrix(*canvas)).ToAffine2D().Inverse(parentInverse))
        return;
    SetLocalPosition(parentInverse.Apply(target));
}

std::array<Vec2, 4> UIRect::GetWorldCorners() const
{
    Affine2D world = GetWorldMatrix().ToAffine2D();
    Rect r = GetLocalRect();
    return { world.Apply({ r.x, r.y }), world.Apply({ r.x, r.YMax() }), world.Apply({ r.XMax(), r.YMax() }),
             world.Apply({ r.XMax(), r.y }) };
}

bool UIRect::ContainsWorldPoint(Vec2 point) const
{
    Affine2D inverse;
    // The point is taken into the element's own space, so turned and scaled rectangles are tested
    // exactly rather than by their bounding box. Points on the edges count as inside.
    if (!GetWorldMatrix().ToAffine2D().Inverse(inverse))
        return false;
    Vec2 local = inverse.Apply(point);
    Rect r = GetLocalRect();
    return local.x >= r.x && local.x <= r.XMax() && local.y >= r.y && local.y <= r.YMax();
}

} // namespace Engine
