#pragma once
// Helpers for pixel tests of offscreen renders.
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

#include <array>
#include <memory>
#include <string>

namespace PlumeTest
{

/// A headless renderer of `width` × `height` on `driver` (empty: the default GL chain).
std::unique_ptr<Engine::Renderer> MakeHeadlessRenderer(int width, int height, const std::string& driver = "");

/// Keeps the GL driver libraries loaded until the process ends (so leak reports can name them).
void PinGlLibraries();

/// A picture of one colour.
Engine::Image SolidImage(int width, int height, std::array<uint8_t, 4> rgba);

/// Where test outputs (screenshots) go: the build folder's test-output directory, created on demand.
std::string TestOutputPath(const std::string& fileName);

/// "(r, g, b, a)" for failure messages.
std::string PixelText(std::array<uint8_t, 4> rgba);

} // namespace PlumeTest
