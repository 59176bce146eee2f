/*
 * Loads a picture file into a texture named after its path; either step's failure gives null.
 */
#include "platform/render/Renderer.h"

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

} // namespace Engine
