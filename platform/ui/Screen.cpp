#include "platform/ui/Screen.h"

#include <algorithm>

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
    s_width = std::max(1, width);
    s_height = std::max(1, height);
}

Rect Screen::GetSafeArea()
{
    if (!s_safeAreaSet)
        return { 0, 0, float(s_width), float(s_height) };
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

void Screen::Reset()
{
    s_width = 720;
    s_height = 1280;
    s_safeAreaSet = false;
    s_safeArea = {};
}

} // namespace Engine
