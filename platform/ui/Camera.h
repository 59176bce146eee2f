#pragma once
// A camera: the part of the screen a view is drawn into, as a normalised viewport (fractions of
// the screen, origin bottom-left). A root canvas that names a camera covers that viewport instead
// of the whole screen and is clipped to it; the rest of the screen shows the clear colour.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Math2D.h"

namespace Engine
{

class Camera : public Component
{
public:
    static void Describe(TypeBuilder<Camera>& type);

    /// The viewport: x, y, width, height as fractions of the screen.
    Rect m_rect { 0, 0, 1, 1 };

    /// The viewport in screen pixels (origin bottom-left), clamped to the screen.
    Rect GetPixelRect() const;
};

} // namespace Engine
