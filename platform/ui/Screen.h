#pragma once
// The screen the UI is laid out on: its size in pixels, the safe area (the part no notch or
// rounded corner covers) and the orientation. The UI system sets the size from the renderer
// every frame; tests set it directly.
//
// The game is portrait: on a window wider than 9 : 16 (a desktop window, landscape or square) the
// screen is the game area, the largest 9 : 16 rectangle centred in the window, and the window's
// sides show a backdrop. World space (pixels, origin bottom-left) is the game area's.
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

    /// The game area of a `window` (pixels, origin bottom-left): the whole window when it is at
    /// least as tall as 9 : 16, else the largest 9 : 16 rectangle, centred.
    static RectI GameAreaOf(Vec2I window);
    /// A window pixel (origin top-left, y down, as the window system counts) in the world space
    /// of that window's game area (origin at the area's bottom-left, y up). Points beside the
    /// area fall outside 0..width and hit nothing.
    static Vec2 WindowToWorld(Vec2 windowPixel, Vec2I window);
    /// The same for a given game area of the window.
    static Vec2 WindowToWorld(Vec2 windowPixel, Vec2I window, const RectI& area);
};

} // namespace Engine
