#pragma once
// Capturing what the renderer drew this frame: to memory, to a texture, or to a PNG file.
// Call between the frame's drawing and its Present (the draw stage does).
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine
{

class ScreenCapture
{
public:
    /// The frame as a picture; nothing (logged) when the device refuses.
    static std::optional<Image> CaptureImage(Renderer& renderer);
    /// The frame as a new texture owned by the caller; null (logged) on failure.
    static std::shared_ptr<Texture> CaptureTexture(Renderer& renderer);
    /// Writes the frame to `path` as PNG (whole or not at all); false (logged) on failure.
    static bool CapturePng(Renderer& renderer, const std::string& path);
};

} // namespace Engine
