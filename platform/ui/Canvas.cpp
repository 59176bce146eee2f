/*
 * Works out how canvases nest, sort and scale, and which part of the screen they cover. The
 * answers come from walking up the scene tree: the root canvas supplies the camera and the scaler
 * for the canvases below it, while the sorting order comes from the nearest canvas that overrides
 * it, or else the root. Nothing is cached here, so a change in the tree shows at the next call.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiFields.h"

#include <cmath>

namespace Engine
{

void Canvas::Describe(TypeBuilder<Canvas>& type)
{
    type.Name("Engine.Canvas")
        .Field("m_sortingOrder", &Canvas::m_sortingOrder)
        .Field("m_overrideSorting", &Canvas::m_overrideSorting)
        .Field("m_worldCamera", &Canvas::m_worldCamera);
}

Canvas* Canvas::GetParentCanvas() const
{
    SceneObject* object = GetSceneObject();
    // Starts at the parent, so a canvas never finds itself; disabled canvases are passed over, and
    // null means this one is the root.
    for (SceneObject* at = object ? object->GetParent() : nullptr; at; at = at->GetParent())
        for (Canvas* canvas : at->GetComponents<Canvas>())
            if (canvas->IsEnabled())
                return canvas;
    return nullptr;
}

bool Canvas::IsRootCanvas() const { return GetParentCanvas() == nullptr; }

Canvas* Canvas::GetRootCanvas()
{
    Canvas* at = this;
    while (Canvas* parent = at->GetParentCanvas())
        at = parent;
    return at;
}

int Canvas::GetEffectiveSortingOrder() const
{
    Canvas* parent = GetParentCanvas();
    if (!parent || m_overrideSorting)
        return m_sortingOrder;
    return parent->GetEffectiveSortingOrder();
}

float Canvas::GetScaleFactor() const
{
    const Canvas* root = this;
    while (Canvas* parent = root->GetParentCanvas())
        root = parent;
    CanvasScaler* scaler = root->GetSceneObject() ? root->GetSceneObject()->GetComponent<CanvasScaler>() : nullptr;
    if (!scaler || !scaler->IsEnabled())
        return 1.0f;
    // The viewport's size, not the screen's, so a canvas in half the screen scales to that half.
    Rect area = root->GetPixelRect();
    return scaler->ComputeScaleFactor(int(std::lround(area.width)), int(std::lround(area.height)));
}

Rect Canvas::GetPixelRect() const
{
    const Canvas* root = this;
    while (Canvas* parent = root->GetParentCanvas())
        root = parent;
    // Only the root's camera counts; without an active one the canvas covers the screen.
    Camera* camera = root->m_worldCamera.Get();
    if (camera && camera->IsActiveAndEnabled())
        return camera->GetPixelRect();
    return { 0, 0, float(Screen::GetWidth()), float(Screen::GetHeight()) };
}

bool Canvas::IsInViewport() const
{
    // False for a camera that covers the whole screen as well as for no camera.
    return GetPixelRect() != Rect { 0, 0, float(Screen::GetWidth()), float(Screen::GetHeight()) };
}

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& type)
{
    type.Name("Engine.CanvasScaler")
        .Field("m_scaleMode", &CanvasScaler::m_scaleMode)
        .Field("m_referenceResolution", &CanvasScaler::m_referenceResolution)
        .Field("m_matchWidthOrHeight", &CanvasScaler::m_matchWidthOrHeight)
        .Field("m_scaleFactor", &CanvasScaler::m_scaleFactor);
}

float CanvasScaler::ComputeScaleFactor(int width, int height) const
{
    if (m_scaleMode == CanvasScaleMode::ConstantPixelSize)
        return m_scaleFactor > 0 ? m_scaleFactor : 1.0f;
    // Rules out zero divisors and the log of zero.
    if (m_referenceResolution.x <= 0 || m_referenceResolution.y <= 0 || width <= 0 || height <= 0)
        return 1.0f;
    // The smaller ratio keeps the whole reference area visible: 1000x500 in 2000x750 gives min(2,
    // 1.5) = 1.5.
    if (m_scaleMode == CanvasScaleMode::Expand)
        return std::min(float(width) / m_referenceResolution.x, float(height) / m_referenceResolution.y);
    // Blending in log space keeps a 2x-wide, 0.5x-tall screen at scale 1 for a match of 0.5.
    float match = std::clamp(m_matchWidthOrHeight, 0.0f, 1.0f);
    // A match of 0 follows width and 1 follows height; ratios 2 and 1 at 0.5 give exp2(0.5), about
    // 1.41.
    float logWidth = std::log2(float(width) / m_referenceResolution.x);
    float logHeight = std::log2(float(height) / m_referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void PointerHitTester::Describe(TypeBuilder<PointerHitTester>& type) { type.Name("Engine.PointerHitTester"); }

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type)
{
    type.Name("Engine.CanvasGroup")
        .Field("m_alpha", &CanvasGroup::m_alpha)
        .Field("m_blocksRaycasts", &CanvasGroup::m_blocksRaycasts);
}

void Mask::Describe(TypeBuilder<Mask>& type)
{
    type.Name("Engine.Mask").Field("m_showMaskGraphic", &Mask::m_showMaskGraphic);
}

} // namespace Engine
