#pragma once
// Marks an image (the room behind the character) as the window's backdrop: where a window is
// wider than the portrait game area, the sides show this picture, mirrored tile by tile away
// from the game area and a little dimmed, so the game reads as the lit middle of the room.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/DrawList.h"

namespace Engine
{

class WindowBackdrop : public Component
{
public:
    static void Describe(TypeBuilder<WindowBackdrop>& type);

    /// Multiplied into the sides (1: as bright as the game's own copy).
    float m_brightness { 0.82f };

    /// Adds the sides of `window` (output pixels, origin bottom-left) around `area` to `list`,
    /// drawn with this object's image (nothing without one, or when the area is the whole window).
    void BuildSides(DrawList& list, Vec2I window, const RectI& area) const;
};

} // namespace Engine
