#pragma once
// A camera: the part of the screen a view is drawn into, as a normalised viewport (fractions of
// the screen, origin bottom-left). A root canvas that names a camera covers that viewport instead
// of the whole screen and is clipped to it; the rest of the screen shows the clear colour.
// Such a canvas draws (and takes pointer hits on) only the objects whose layer is in the
// camera's culling mask; a canvas without a camera draws every layer.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/RenderLayers.h"
#include "platform/render/Math2D.h"

namespace Engine
{

class Camera : public Component
{
public:
    static void Describe(TypeBuilder<Camera>& type);

    /// The viewport: x, y, width, height as fractions of the screen.
    Rect m_rect { 0, 0, 1, 1 };
    /// The layers this camera draws.
    LayerMask m_cullingMask { LayerMask::Everything() };

    /// The viewport in screen pixels (origin bottom-left), clamped to the screen.
    Rect GetPixelRect() const;
};

} // namespace Engine
