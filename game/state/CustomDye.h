#pragma once
// Free colours: any colour the player picks for each dyeable image of a model, kept per model
// beside the dye choices (as the catalogue's per-image dyes are kept per image). The book holds
// them with the colours picked last and the dye sets paid for on each model, in one stored entry.
#include "platform/render/Math2D.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Plume
{

/// A kept colour: 0xRRGGBB, opaque, 8 bits a channel (what is shown is exactly what is kept).
using Rgb = uint32_t;
Rgb ToRgb(Engine::Color color);
Engine::Color FromRgb(Rgb rgb);

/// Hue in [0, 1) (0 red, 1/3 green, 2/3 blue), saturation and value in [0, 1].
struct Hsv
{
    float h { 0 };
    float s { 0 };
    float v { 1 };
};
Hsv ToHsv(Engine::Color color);
Engine::Color FromHsv(Hsv hsv);

/// The free colour of one model: a colour for each of its dyeable images, by image name.
struct CustomDye
{
    struct Area
    {
        std::string name;
        Rgb color { 0xFFFFFF };
        bool operator==(const Area&) const = default;
    };
    std::vector<Area> areas;

    const Area* Find(std::string_view name) const;
    void Set(std::string_view name, Rgb color);
    bool operator==(const CustomDye&) const = default;
};

class CustomDyeBook
{
public:
    static constexpr size_t MAX_RECENT = 6;
    static constexpr size_t MAX_MODELS = 4096;
    static constexpr size_t MAX_AREAS = 8;
    static constexpr size_t MAX_NAME = 64;
    static constexpr size_t MAX_OWNED_PER_MODEL = 64;

    /// The model's free colour; null while it wears one of its dye sets.
    const CustomDye* Find(int model) const;
    /// Keeps `dye` for the model, or forgets its free colour (null).
    void Set(int model, const CustomDye* dye);
    const std::vector<std::pair<int, CustomDye>>& models() const { return m_models; }

    /// Colours kept last, newest first, at most MAX_RECENT.
    const std::vector<Rgb>& recent() const { return m_recent; }
    void AddRecent(Rgb color);

    /// Dye sets paid for on the model (kept with a dye item, or bought with it), in the order paid.
    const std::vector<int>* PaidDyes(int model) const;
    /// True when `dyeIndex` was not yet noted for the model.
    bool NotePaidDye(int model, int dyeIndex);

    bool empty() const { return m_models.empty() && m_recent.empty() && m_paid.empty(); }
    /// The stored text, and reading it back (false with a reason for text that is not a book;
    /// the book is then unchanged).
    std::string ToText() const;
    bool FromText(const std::string& text, std::string& error);

    bool operator==(const CustomDyeBook&) const = default;

private:
    std::vector<std::pair<int, CustomDye>> m_models;
    std::vector<Rgb> m_recent;
    std::vector<std::pair<int, std::vector<int>>> m_paid;
};

} // namespace Plume
