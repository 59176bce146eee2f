/*
 * Makes headless renderers for pixel tests, plus the solid images, output paths and colour texts
 * those tests compare and report with.
 */
#include "tests/support/RenderTestSupport.h"

#include <filesystem>

namespace PlumeTest
{

std::unique_ptr<Engine::Renderer> MakeHeadlessRenderer(int width, int height, const std::string& driver)
{
    Engine::RendererSettings settings;
    settings.mode = Engine::RenderMode::Headless;
    settings.width = width;
    settings.height = height;
    settings.driver = driver;
    auto renderer = Engine::CreateRenderer(settings);
    // Has to follow CreateRenderer(): pinning only reaches libraries that are already loaded, and
    // creating the renderer is what loads the drivers.
    PinGlLibraries();
    return renderer;
}

Engine::Image SolidImage(int width, int height, std::array<uint8_t, 4> rgba)
{
    Engine::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, rgba);
    return image;
}

std::string TestOutputPath(const std::string& fileName)
{
    std::filesystem::path dir = std::filesystem::path(PLUME_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(dir);
    return (dir / fileName).string();
}

std::string PixelText(std::array<uint8_t, 4> p)
{
    // to_string() widens each byte to an int, so {255, 0, 0, 255} gives "(255, 0, 0, 255)" and not
    // raw characters.
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " +
           std::to_string(p[3]) + ")";
}

} // namespace PlumeTest
