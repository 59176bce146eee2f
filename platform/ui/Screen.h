#pragma once
// The screen the UI is laid out on: its size in pixels, the safe area (the part no notch or
// rounded corner covers) and the orientation. The UI system sets the size from the renderer
// every frame; tests set it directly.
#include "platform/render/Math2D.h"

#include <optional>

namespace Engine
{

enum class ScreenOrientation
{
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
};

class Screen
{
public:
    static int GetWidth();
    static int GetHeight();
    /// Sets the size; a safe area that was never set follows it.
    static void SetSize(int width, int height);
    /// The safe area in pixels, origin bottom-left; the whole screen unless set.
    static Rect GetSafeArea();
    /// Overrides the safe area (a device's notch, or a test); an empty rectangle restores "whole screen".
    static void SetSafeArea(Rect area);
    /// The safe area set by SetSafeArea, or nothing when it follows the screen.
    static std::optional<Rect> GetSafeAreaOverride();
    /// Portrait while the screen is at least as tall as it is wide.
    static ScreenOrientation GetOrientation();
    /// Back to 720 × 1280 with no safe-area override.
    static void Reset();
};

} // namespace Engine
