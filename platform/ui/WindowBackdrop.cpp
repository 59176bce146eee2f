#include "platform/ui/WindowBackdrop.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

void WindowBackdrop::Describe(TypeBuilder<WindowBackdrop>& type)
{
    type.Name("Engine.WindowBackdrop").Field("m_brightness", &WindowBackdrop::m_brightness);
}

void WindowBackdrop::BuildSides(DrawList& list, Vec2I window, const RectI& area) const
{
    if (area.width <= 0 || area.height <= 0 || (area.x <= 0 && area.x + area.width >= window.x))
        return;
    const SceneObject* object = GetSceneObject();
    const UIImage* image = object ? object->GetComponent<UIImage>() : nullptr;
    if (!image || !image->m_sprite)
        return;
    const Sprite& sprite = *image->m_sprite;
    Vec2 native = sprite.GetNativeSize();
    if (native.x <= 0 || native.y <= 0)
        return;
    // The game area shows the picture stretched over it; its neighbours continue the room at the
    // same scale, each one the mirror image of the one inside it so that the seams match.
    const float tileW = float(area.width), tileH = float(area.height);
    const float b = std::clamp(m_brightness, 0.0f, 1.0f);
    Color color { image->m_color.r * b, image->m_color.g * b, image->m_color.b * b, 1.0f };
    const Rect local { -tileW * 0.5f, -tileH * 0.5f, tileW, tileH };
    const float centreX = float(area.x) + tileW * 0.5f, centreY = float(area.y) + tileH * 0.5f;
    const int tiles = int(std::ceil(float(std::max(area.x, window.x - area.x - area.width)) / tileW));
    for (int k = 1; k <= tiles; ++k)
        for (int side : { -1, 1 })
        {
            float mirror = (k % 2) ? -1.0f : 1.0f;
            Affine2D toWorld { mirror, 0, 0, 1, centreX + float(side * k) * tileW, centreY };
            list.AddSprite(sprite, toWorld, local, color);
        }
}

} // namespace Engine
