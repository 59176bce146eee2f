/*
 * Holds the screen size and an optional safe area in file-level statics shared by all callers, and
 * maps window pixels into the game area. The conversions take the window as an argument and do not
 * touch that shared state.
 */
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine
{

namespace
{
int s_width = 720;
int s_height = 1280;
Rect s_safeArea;
bool s_safeAreaSet = false;
} // namespace

int Screen::GetWidth() { return s_width; }
int Screen::GetHeight() { return s_height; }

void Screen::SetSize(int width, int height)
{
    // At least 1 on each side, so the size is never zero or negative.
    s_width = std::max(1, width);
    s_height = std::max(1, height);
}

Rect Screen::GetSafeArea()
{
    if (!s_safeAreaSet)
        return { 0, 0, float(s_width), float(s_height) };
    // Clipped on reading, not on setting, so the stored override survives a smaller size and
    // applies in full again when the screen grows.
    return Rect::Intersect(s_safeArea, { 0, 0, float(s_width), float(s_height) });
}

void Screen::SetSafeArea(Rect area)
{
    s_safeAreaSet = !area.IsEmpty();
    s_safeArea = area;
}

std::optional<Rect> Screen::GetSafeAreaOverride()
{
    if (!s_safeAreaSet)
        return std::nullopt;
    return s_safeArea;
}

ScreenOrientation Screen::GetOrientation()
{
    return s_height >= s_width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

RectI Screen::GameAreaOf(Vec2I window)
{
    if (window.x <= 0 || window.y <= 0)
        return { 0, 0, std::max(0, window.x), std::max(0, window.y) };
    // Wider than 9 : 16 (compared in integers, so a window of exactly 9 : 16 stays whole).
    if (int64_t(window.x) * 16 <= int64_t(window.y) * 9)
        return { 0, 0, window.x, window.y };
    // A 1920 × 1080 window gives 607.5, rounded to 608, and a left margin of 656. WindowToWorld
    // then maps window pixel (656, 1080) to (0, 0).
    int width = std::max(1, int(std::lround(double(window.y) * 9.0 / 16.0)));
    return { (window.x - width) / 2, 0, width, window.y };
}

Vec2 Screen::WindowToWorld(Vec2 windowPixel, Vec2I window) { return WindowToWorld(windowPixel, window, GameAreaOf(window)); }

Vec2 Screen::WindowToWorld(Vec2 windowPixel, Vec2I window, const RectI& area)
{
    return { windowPixel.x - float(area.x), float(window.y) - windowPixel.y - float(area.y) };
}

void Screen::Reset()
{
    s_width = 720;
    s_height = 1280;
    s_safeAreaSet = false;
    s_safeArea = {};
}

} // namespace Engine
