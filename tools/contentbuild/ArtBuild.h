#pragma once
// The art pipeline of the content build (see content/art/README.md for the conventions):
// every content/art/**/*.svg is rasterised with rsvg-convert (only when the source or its
// sprite description changed), trimmed to its visible pixels with the offset kept, and
// written as a sprite asset into the generated resources folder; then a preview per model of
// the catalogue is composed from the same pictures, and on demand a contact sheet of every
// model on the body.
#include "platform/render/Image.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Tools
{

struct ArtBuildOptions
{
    std::filesystem::path contentDir;
    /// The generated resources folder (sprites go to OUT/<asset name>.png + .sprite.json).
    std::filesystem::path outputDir;
    /// The rasteriser program.
    std::string rasterizer { "rsvg-convert" };
};

struct ArtBuildResult
{
    bool ok { false };
    std::string error;
    size_t sources { 0 };
    /// How many sources were rasterised this time (the rest were unchanged).
    size_t rasterised { 0 };
    size_t previews { 0 };
};

/// The sprite asset name of an art source (path below content/art/): "art/<path without .svg>",
/// except tab icons, content/art/icons/NAME.svg, which are named NAME as the catalogue names them.
std::string ArtAssetName(const std::string& pathBelowArt);

/// The visible bounds of a picture (alpha above 0): x, y from the top-left, width, height;
/// all 0 for a picture without a visible pixel.
Engine::RectI VisibleBounds(const Engine::Image& image);

/// Rasterises, trims and writes every art source, then the previews. Fails naming the file.
ArtBuildResult BuildArt(const ArtBuildOptions& options);

/// One tinted image of a model as the game draws it: sprite asset and multiplied colour.
struct ArtLayer
{
    std::string sprite;
    Engine::Color color { Engine::Color::White() };
};

/// The images of a model template in draw order, tinted for skin `skin` and dye set `dye`
/// (negative: none), as the object part does. False with `error` for an unreadable template.
bool ModelLayers(const std::filesystem::path& contentDir, const std::string& templateName, Engine::Color skin, int dye,
                 std::vector<ArtLayer>& layers, int& dyeCount, std::string& error, bool* multiDeployable = nullptr);

/// Draws `layers` (sprites from `generatedDir`) onto an artboard-sized picture.
bool ComposeLayers(const std::filesystem::path& generatedDir, const std::vector<ArtLayer>& layers, Engine::Image& out,
                   std::string& error);

struct BundledArtOptions
{
    std::filesystem::path contentDir;
    /// The generated resources folder, already built (the catalogue's pictures are read from it).
    std::filesystem::path generatedDir;
    /// Where pictures meant for bundles go (the content build's "@" patterns read them).
    std::filesystem::path stagingDir;
    std::string rasterizer { "rsvg-convert" };
};

/// The art of content that travels in bundles rather than with the game: every
/// content/ads/art/**/*.svg rasterised (trimmed) to STAGING/ads/art/, and each picture listed in
/// content/ads/pictures.json composed from the catalogue's own art to STAGING/ads/pics/:
///   {"pictures": [{"name": "outfit_a", "models": ["body_basic", "top_tee", ...], "dyes": {"top_tee": 2},
///                  "skin": 4, "width": 300}]}
/// Models draw in their parts' layer order; "body": false leaves the body out (a garment alone).
ArtBuildResult BuildBundledArt(const BundledArtOptions& options);

/// Writes a PNG grid: every model of the catalogue on the default body in its first dye set,
/// then every dyeable model in each of its dye sets. `legend` gets one line per cell.
bool BuildContactSheet(const std::filesystem::path& contentDir, const std::filesystem::path& generatedDir,
                       const std::filesystem::path& outPng, std::vector<std::string>& legend, std::string& error);

} // namespace Tools
