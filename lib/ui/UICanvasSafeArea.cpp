/*
 * Turns the screen's safe area from pixels into anchor fractions and writes them to the listed
 * rectangles. LateStep polls the screen, and both of its branches end in the virtual
 * ApplySafeArea, which skips work while the area is unchanged. The banner variant reuses this path
 * but overrides the border step, or bypasses the safe area altogether.
 */
#include "lib/ui/UICanvasSafeArea.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/UiFields.h"

namespace Vireo
{

namespace
{

bool HasInsets(const Engine::Rect& border)
{
    return border.x != 0 || border.y != 0 || border.width != 0 || border.height != 0;
}

} // namespace

void UICanvasSafeArea::Describe(Engine::TypeBuilder<UICanvasSafeArea>& type)
{
    type.Name("Vireo.UICanvasSafeArea")
        .Field("m_arrRectTransforms", &UICanvasSafeArea::m_arrRectTransforms)
        .Field("m_borderPortrait", &UICanvasSafeArea::m_borderPortrait)
        .Field("m_borderLandscape", &UICanvasSafeArea::m_borderLandscape);
}

void UICanvasSafeArea::ApplySafeArea(Engine::ScreenOrientation orientation)
{
    // Stored ahead of the early returns, so LateStep sees one orientation change only once.
    m_orientation = orientation;
    Engine::Rect area = Engine::Screen::GetSafeArea();
    if (area == m_currentSafeArea)
        return;
    float width = float(Engine::Screen::GetWidth()), height = float(Engine::Screen::GetHeight());
    // Returning before the area is remembered lets a later step retry, and keeps the divisions
    // below from dividing by zero.
    if (width <= 0 || height <= 0)
        return;
    m_currentSafeArea = area;
    // On a 1000 x 2000 screen, an area at y = 100 with height 1800 and full width gives anchors
    // (0, 0.05) and (1, 0.95).
    Engine::Vec2 anchorMin { area.x / width, area.y / height };
    Engine::Vec2 anchorMax { (area.x + area.width) / width, (area.y + area.height) / height };
    ApplyBorder(orientation, anchorMin, anchorMax);
    ApplySafeArea(anchorMin, anchorMax);
}

void UICanvasSafeArea::ApplySafeArea(Engine::Vec2 anchorMin, Engine::Vec2 anchorMax)
{
    for (const auto& handle : m_arrRectTransforms)
        if (Engine::UIRect* rect = handle.Get())
        {
            rect->m_anchorMin = anchorMin;
            rect->m_anchorMax = anchorMax;
        }
}

void UICanvasSafeArea::ApplyBorder(Engine::ScreenOrientation orientation, Engine::Vec2& anchorMin,
                                   Engine::Vec2& anchorMax)
{
    Engine::Rect border;
    if (orientation == Engine::ScreenOrientation::LandscapeLeft)
        border = m_borderLandscape;
    else if (orientation == Engine::ScreenOrientation::Portrait)
        border = m_borderPortrait;
    if (!HasInsets(border))
        return;
    // With y = 0.02 and height = 0.03, vertical anchors 0.05 and 0.95 become 0.07 and 0.92.
    anchorMin.x += border.x;
    anchorMin.y += border.y;
    anchorMax.x -= border.width;
    anchorMax.y -= border.height;
}

void UICanvasSafeArea::StartStep() { ApplySafeArea(Engine::ScreenOrientation::Portrait); }

void UICanvasSafeArea::LateStep()
{
    Engine::ScreenOrientation now = Engine::Screen::GetOrientation();
    if (now != m_orientation)
        OnScreenOrientation(now);
    else
        ApplySafeArea(m_orientation);
}

void UICanvasSafeBannerArea::Describe(Engine::TypeBuilder<UICanvasSafeBannerArea>& type)
{
    type.Name("Vireo.UICanvasSafeBannerArea")
        .Base<UICanvasSafeArea>()
        .Field("m_bUseBorderOnly", &UICanvasSafeBannerArea::m_bUseBorderOnly);
}

void UICanvasSafeBannerArea::ApplySafeArea(Engine::ScreenOrientation orientation)
{
    if (!m_bUseBorderOnly)
        return UICanvasSafeArea::ApplySafeArea(orientation);
    // The base method that normally stores this is bypassed here, and LateStep compares against
    // it.
    m_orientation = orientation;
    UICanvasSafeArea::ApplySafeArea(Engine::Vec2 { 0, 0 }, Engine::Vec2 { 1, 1 });
}

// The base calls this between computing and writing the anchors; doing nothing leaves the plain
// safe area.
void UICanvasSafeBannerArea::ApplyBorder(Engine::ScreenOrientation, Engine::Vec2&, Engine::Vec2&) {}

} // namespace Vireo
