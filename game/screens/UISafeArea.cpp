/*
 * Stretches the component's rectangle over the safe area by turning pixel edges into anchor
 * fractions, on enabling and in every late step.
 */
#include "game/screens/UISafeArea.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIRect.h"

namespace Plume
{

void UISafeArea::Apply()
{
    auto* rect = GetComponent<Engine::UIRect>();
    const float w = float(Engine::Screen::GetWidth());
    const float h = float(Engine::Screen::GetHeight());
    // A zero size would divide by zero below.
    if (!rect || w <= 0 || h <= 0)
        return;
    Engine::Rect area = Engine::Screen::GetSafeArea();
    // On a screen 1000 wide, an area from x 50 with width 900 gives anchors 0.05 and 0.95.
    rect->m_anchorMin = { area.x / w, area.y / h };
    rect->m_anchorMax = { (area.x + area.width) / w, (area.y + area.height) / h };
    rect->m_sizeDelta = { 0, 0 };
    rect->m_anchoredPosition = { 0, 0 };
}

void UISafeArea::Describe(Engine::TypeBuilder<UISafeArea>& type) { type.Name("Plume.UISafeArea"); }

} // namespace Plume
