/*
 * Turns a window placement into a small JSON object and back. Reading goes from the file's
 * existence through parsing to the range of each field, and the first check that fails ends it
 * without a placement. A missing file is silent, as on a first run, while an unusable one is
 * logged. The two functions share the key names, so a key renamed in one must be renamed in the
 * other.
 */
#include "platform/app/WindowPlacementFile.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/file/FileIO.h"

#include <nlohmann/json.hpp>

namespace Engine
{

namespace
{
// Sizes outside this range are not a window a player made.
constexpr int kMinSide = 16;
constexpr int kMaxSide = 16384;
// Used with both signs, since a window on a monitor left of or above the main one has negative
// coordinates.
constexpr int kMaxCoordinate = 1 << 20;
} // namespace

std::optional<Renderer::WindowPlacement> ReadWindowPlacement(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return std::nullopt;
    FileIO::ReadResult read = FileIO::ReadWhole(file, 64 * 1024);
    auto refuse = [&](const std::string& why) -> std::optional<Renderer::WindowPlacement> {
        Log::Report(LogLevel::Warning, Format("'{0}' is not used ({1}); the window opens at its default size.",
                                              file.string(), why));
        return std::nullopt;
    };
    if (!read.ok())
        return refuse(read.error);
    // With exceptions off, broken text gives a discarded value, which is not an object either, so
    // the next check catches both cases.
    nlohmann::json json = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
    if (!json.is_object())
        return refuse("not a JSON object");
    Renderer::WindowPlacement placement;
    // Compares as 64 bits before narrowing: 4294967396 cast to int first would become 100 and pass
    // as a width. A number such as 10.5 or a quoted "10" is refused.
    auto integer = [&](const char* name, int& out, int low, int high) {
        auto it = json.find(name);
        if (it == json.end() || !it->is_number_integer())
            return false;
        int64_t value = it->get<int64_t>();
        if (value < low || value > high)
            return false;
        out = int(value);
        return true;
    };
    if (!integer("x", placement.x, -kMaxCoordinate, kMaxCoordinate) ||
        !integer("y", placement.y, -kMaxCoordinate, kMaxCoordinate) ||
        !integer("width", placement.width, kMinSide, kMaxSide) ||
        !integer("height", placement.height, kMinSide, kMaxSide))
        return refuse("x, y, width and height must be whole numbers of pixels in range");
    // The one optional key: without it the placement keeps its default, but a value such as 1
    // refuses the whole file.
    if (auto it = json.find("fullscreen"); it != json.end())
    {
        if (!it->is_boolean())
            return refuse("fullscreen must be true or false");
        placement.fullscreen = it->get<bool>();
    }
    return placement;
}

bool WriteWindowPlacement(const std::filesystem::path& file, const Renderer::WindowPlacement& placement)
{
    nlohmann::json json = { { "x", placement.x },
                            { "y", placement.y },
                            { "width", placement.width },
                            { "height", placement.height },
                            { "fullscreen", placement.fullscreen } };
    FileIO::WriteError error;
    if (!FileIO::WriteAtomic(file, json.dump(2) + "\n", &error))
    {
        Log::Report(LogLevel::Warning, Format("The window's place cannot be kept: {0}", error.text));
        return false;
    }
    return true;
}

} // namespace Engine
