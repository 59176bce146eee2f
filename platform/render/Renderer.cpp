/*
 * Holds the parts of the renderer that need no particular backend: loading a texture through the
 * virtual CreateTexture, and a purely geometric test of window placement.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

namespace Engine
{

std::shared_ptr<Texture> Renderer::LoadTexture(const std::string& path)
{
    auto image = Image::LoadFile(path);
    if (!image)
        return nullptr;
    auto texture = CreateTexture(*image);
    if (texture)
        texture->SetName(path);
    return texture;
}

bool IsWindowReachable(const RectI& window, const std::vector<RectI>& displays)
{
    if (window.width <= 0 || window.height <= 0)
        return false;
    // The top strip is what a player grabs to move a window.
    const int needW = std::min(100, window.width), needH = std::min(40, window.height);
    for (const RectI& d : displays)
    {
        // Overlaps are judged per display, not added up: a 720-wide window at x = 1850 on a
        // 1920-wide display shows 70 columns there, below the 100 needed.
        int x0 = std::max(window.x, d.x), x1 = std::min(window.x + window.width, d.x + d.width);
        int y0 = std::max(window.y, d.y), y1 = std::min(window.y + needH, d.y + d.height);
        if (x1 - x0 >= needW && y1 - y0 >= needH)
            return true;
    }
    return false;
}

} // namespace Engine
