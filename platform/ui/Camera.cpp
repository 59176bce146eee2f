/*
 * Registers the camera's fields and turns its normalised viewport into screen pixels.
 */
#include "platform/ui/Camera.h"

#include "platform/ui/Screen.h"
#include "platform/ui/UiFields.h"

#include <algorithm>

namespace Engine
{

void Camera::Describe(TypeBuilder<Camera>& type)
{
    type.Name("Engine.Camera").Field("m_rect", &Camera::m_rect).Field("m_cullingMask", &Camera::m_cullingMask);
}

Rect Camera::GetPixelRect() const
{
    float w = float(Screen::GetWidth()), h = float(Screen::GetHeight());
    float x0 = std::clamp(m_rect.x, 0.0f, 1.0f), y0 = std::clamp(m_rect.y, 0.0f, 1.0f);
    // Edges are clamped, not sizes: x -0.25 with width 0.5 leaves 0 to 0.25. A negative width
    // gives an empty viewport.
    float x1 = std::clamp(m_rect.x + m_rect.width, x0, 1.0f), y1 = std::clamp(m_rect.y + m_rect.height, y0, 1.0f);
    return { x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h };
}

} // namespace Engine
