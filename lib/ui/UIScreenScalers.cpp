/*
 * Adapts the interface to the screen's proportions, in two separate ways. One component checks
 * once at start and adjusts a list of canvas scalers; the other narrows a camera's viewport to
 * keep the reference proportions and recomputes it in Refresh when the screen size has changed.
 */
#include "lib/ui/UIScreenScalers.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Screen.h"

namespace Orvid
{

void UIWideScreenScaler::Describe(Engine::TypeBuilder<UIWideScreenScaler>& type)
{
    type.Name("Orvid.UIWideScreenScaler")
        .Field("defaultWidth", &UIWideScreenScaler::defaultWidth)
        .Field("defaultHeight", &UIWideScreenScaler::defaultHeight)
        .Field("m_arrCanvasScaler", &UIWideScreenScaler::m_arrCanvasScaler);
}

void UIWideScreenScaler::StartStep()
{
    int width = Engine::Screen::GetWidth(), height = Engine::Screen::GetHeight();
    if (defaultWidth <= 0 || width <= 0)
        return;
    // Goes on only for screens wider than the reference: against 1600 by 800 (0.5), 1600 by 400
    // (0.25) continues and 800 by 800 (1) returns.
    if (float(defaultHeight) / float(defaultWidth) <= float(height) / float(width))
        return;
    for (const auto& handle : m_arrCanvasScaler)
        if (Engine::CanvasScaler* scaler = handle.Get())
            scaler->m_matchWidthOrHeight = 1;
}

} // namespace Orvid

namespace Vireo
{

void UIWorldSpaceCameraScaler::Describe(Engine::TypeBuilder<UIWorldSpaceCameraScaler>& type)
{
    type.Name("Vireo.UIWorldSpaceCameraScaler")
        .Field("defaultWidth", &UIWorldSpaceCameraScaler::defaultWidth)
        .Field("defaultHeight", &UIWorldSpaceCameraScaler::defaultHeight);
}

Engine::Rect UIWorldSpaceCameraScaler::ComputeViewport(int width, int height) const
{
    if (width <= 0 || height <= 0 || defaultWidth <= 0 || defaultHeight <= 0)
        return { 0, 0, 1, 1 };
    // With a 1600 by 800 reference, a 1600 by 400 screen gives r = 2 and the rectangle (0.25, 0,
    // 0.5, 1); 800 by 800 gives r = 0.5 and (0, 0.25, 1, 0.5).
    float r = (float(width) / float(height)) / (float(defaultWidth) / float(defaultHeight));
    if (r >= 1)
        return { (1 - 1 / r) / 2, 0, 1 / r, 1 };
    return { 0, (1 - r) / 2, 1, r };
}

void UIWorldSpaceCameraScaler::CreationStep()
{
    // The camera must be found before Refresh, which records the size even without one and then
    // skips that size.
    uiCamera = GetComponent<Engine::Camera>();
    Refresh();
}

void UIWorldSpaceCameraScaler::Refresh()
{
    int width = Engine::Screen::GetWidth(), height = Engine::Screen::GetHeight();
    if (width == cachedWidth && height == cachedHeight)
        return;
    cachedWidth = width;
    cachedHeight = height;
    if (Engine::Camera* camera = uiCamera.Get())
        camera->m_rect = ComputeViewport(width, height);
}

} // namespace Vireo
