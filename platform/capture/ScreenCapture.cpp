/*
 * Each capture goes through CaptureImage, which reads the renderer's pixels and logs a failed
 * read. The other two build on its result, making a texture or a file from the picture and passing
 * a failed read on as null or false.
 */
#include "platform/capture/ScreenCapture.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

namespace Engine
{

std::optional<Image> ScreenCapture::CaptureImage(Renderer& renderer)
{
    auto image = renderer.ReadPixels();
    if (!image && Log::IsEnabled())
        Log::Write(LogLevel::Error, "ScreenCapture::CaptureImage() is failed. The frame cannot be read.");
    return image;
}

std::shared_ptr<Texture> ScreenCapture::CaptureTexture(Renderer& renderer)
{
    auto image = CaptureImage(renderer);
    return image ? renderer.CreateTexture(*image) : nullptr;
}

bool ScreenCapture::CapturePng(Renderer& renderer, const std::string& path)
{
    auto image = CaptureImage(renderer);
    return image && image->SavePng(path);
}

} // namespace Engine
