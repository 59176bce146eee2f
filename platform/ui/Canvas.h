#pragma once
// Canvases group UI elements for drawing. A root canvas (no canvas above it) covers the screen;
// its world space is screen pixels. Canvases draw in ascending sorting order; a nested canvas
// that overrides sorting draws at its own order, one that does not belongs to its parent canvas.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Math2D.h"

namespace Engine
{

class Camera;

class Canvas : public Component
{
public:
    static void Describe(TypeBuilder<Canvas>& type);

    int m_sortingOrder { 0 };
    /// Only for nested canvases: draw at `m_sortingOrder` instead of with the parent canvas.
    bool m_overrideSorting { false };
    /// Only for root canvases: cover this camera's viewport instead of the whole screen.
    Weak<Camera> m_worldCamera;

    /// Whether no canvas is above this one.
    bool IsRootCanvas() const;
    /// The nearest enabled canvas above this one's object, or null.
    Canvas* GetParentCanvas() const;
    Canvas* GetRootCanvas();
    /// The order this canvas draws at (its own, or its parent's when it does not override).
    int GetEffectiveSortingOrder() const;
    /// Canvas units → pixels, from the root canvas's scaler (1 without one).
    float GetScaleFactor() const;
    /// The screen pixels the root canvas above (or this one) covers: the whole screen, or its
    /// camera's viewport.
    Rect GetPixelRect() const;
    /// Whether the root canvas covers less than the screen (its drawing is clipped then).
    bool IsInViewport() const;
};

enum class CanvasScaleMode
{
    ConstantPixelSize,
    ScaleWithScreenSize,
    /// The whole reference resolution fits the screen: the smaller of the width and height
    /// scales (a portrait card stays whole in a landscape window).
    Expand,
};

/// Maps the reference resolution onto the screen: by width (match 0), by height (match 1) or a
/// logarithmic blend between them.
class CanvasScaler : public Component
{
public:
    static void Describe(TypeBuilder<CanvasScaler>& type);

    CanvasScaleMode m_scaleMode { CanvasScaleMode::ScaleWithScreenSize };
    Vec2 m_referenceResolution { 720, 1280 };
    float m_matchWidthOrHeight { 0 };
    /// The scale in constant-pixel-size mode.
    float m_scaleFactor { 1 };

    /// The scale for a screen of `width` × `height` pixels.
    float ComputeScaleFactor(int width, int height) const;
};

/// Lets pointer events reach the raycast targets of the canvas it sits on (and of the canvases
/// nested in it).
class PointerHitTester : public Component
{
public:
    static void Describe(TypeBuilder<PointerHitTester>& type);
};

/// Multiplies the alpha of everything below it (fades, the title overlay).
class CanvasGroup : public Component
{
public:
    static void Describe(TypeBuilder<CanvasGroup>& type);

    float m_alpha { 1 };
    /// Whether the subtree takes pointer events.
    bool m_blocksRaycasts { true };
};

/// Clips the drawing (and the pointer hits) of its children to its own rectangle.
class Mask : public Component
{
public:
    static void Describe(TypeBuilder<Mask>& type);

    /// Whether the object's own image is drawn too (the mask's background).
    bool m_showMaskGraphic { true };
};

} // namespace Engine
