#pragma once
// A UI rectangle: where an element sits inside its parent's rectangle. Its size is
// parent size × (anchor max − anchor min) + size delta; its pivot (a fraction of its own
// rectangle) sits at the anchors' reference point plus the anchored position. Rotation
// (Euler angles, degrees) and scale apply about the pivot; a flat element turned 180° about
// the vertical axis is mirrored. World space is screen pixels, origin bottom-left, y up.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Math2D.h"

#include <array>

namespace Engine
{

class SceneObject;

struct Vec3
{
    float x { 0 };
    float y { 0 };
    float z { 0 };
    friend bool operator==(Vec3 a, Vec3 b) = default;
};

/// A 3D affine map (rotation/scale rows and a translation column), seen from the front: the
/// UI draws its x and y and drops z.
struct Matrix3D
{
    float m[3][4] { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 } };

    Matrix3D operator*(const Matrix3D& o) const;
    Vec3 Apply(Vec3 p) const;
    /// The map of the element's plane (z = 0) onto the screen.
    Affine2D ToAffine2D() const { return { m[0][0], m[1][0], m[0][1], m[1][1], m[0][3], m[1][3] }; }
    /// Translation × rotation (Euler, applied z, then x, then y) × scale.
    static Matrix3D Trs(Vec3 translation, Vec3 eulerDegrees, Vec3 scale);
};

class UIRect : public Component
{
public:
    static void Describe(TypeBuilder<UIRect>& type);

    Vec2 m_anchorMin { 0.5f, 0.5f };
    Vec2 m_anchorMax { 0.5f, 0.5f };
    Vec2 m_pivot { 0.5f, 0.5f };
    Vec2 m_anchoredPosition { 0, 0 };
    Vec2 m_sizeDelta { 100, 100 };
    Vec3 m_eulerAngles { 0, 0, 0 };
    Vec3 m_localScale { 1, 1, 1 };

    /// The UI rectangle of the parent object, or null at the top of a UI tree.
    UIRect* GetParentRect() const;
    /// The size of the parent's rectangle; a root canvas's rectangle is the screen in canvas units.
    Vec2 GetParentSize() const;
    /// Width and height of this rectangle.
    Vec2 GetSize() const;
    /// This rectangle in its own space (origin at the pivot).
    Rect GetLocalRect() const;
    /// Sets the size by changing the size delta (the anchors stay).
    void SetSize(Vec2 size);
    /// Stretches over the whole parent (anchors 0 and 1, no size delta, no offset).
    void StretchToParent();

    /// The pivot in the parent's rectangle space (origin at the parent's pivot).
    Vec2 GetLocalPosition() const;
    /// Moves the pivot to `position` in the parent's space by changing the anchored position.
    void SetLocalPosition(Vec2 position);

    /// This element's space → its parent's space.
    Matrix3D GetLocalMatrix() const;
    /// This element's space → world (screen pixels).
    Matrix3D GetWorldMatrix() const;
    /// Where the pivot is in world space.
    Vec2 GetWorldPosition() const;
    /// Places the pivot at a world position (through the anchored position).
    void SetWorldPosition(Vec2 world);
    /// The corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    /// Whether a world point is inside the rectangle (false when it is seen edge-on).
    bool ContainsWorldPoint(Vec2 world) const;

    /// The local map given the parent's size (the layout pass uses it without walking up).
    Matrix3D ComputeLocalMatrix(Vec2 parentSize, Vec2 parentPivot) const;
};

} // namespace Engine
