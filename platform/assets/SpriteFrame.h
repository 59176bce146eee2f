#pragma once
// Where a sprite sits in its picture: region, pivot and nine-slice borders, as a per-sprite
// JSON ("ui/button.sprite.json") or a sheet ("ui/icons.sheet.json" beside "ui/icons.png") says.
//
//     per sprite: { "region": [x, y, width, height], "pivot": [0.5, 0], "border": [l, b, r, t],
//                   "trim": [offset x, offset y, artboard width, artboard height] }
//     sheet:      { "sprites": { "star": { "region": [0, 0, 32, 32] }, "heart": { ... } } }
//
// Regions are in picture pixels from the top-left (as pictures are stored); the pivot is a
// fraction of the region from its bottom-left; borders are pixels from each edge. A trimmed
// sprite (the art pipeline writes them) holds only the visible pixels of a larger artboard:
// "trim" places the picture at the offset (from the artboard's top-left) in that artboard.
#include <map>
#include <string>
#include <string_view>

namespace Engine
{

struct SpriteFrame
{
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
    float pivotX { 0.5f };
    float pivotY { 0.5f };
    /// Nine-slice borders: left, bottom, right, top.
    float border[4] { 0, 0, 0, 0 };
    /// Trim: offset x, offset y, artboard width, artboard height (all 0: not trimmed).
    float trim[4] { 0, 0, 0, 0 };

    bool HasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

/// Reads one sprite's description (JSON text) for a picture of `imageWidth` × `imageHeight`;
/// a missing region covers the whole picture. False with `reason` when it is malformed or the
/// region leaves the picture.
bool ParseSpriteFrame(std::string_view json, int imageWidth, int imageHeight, SpriteFrame& frame, std::string& reason);
/// Reads a sheet's sprites by key; false with `reason` (naming the key) on the first bad entry.
bool ParseSpriteSheet(std::string_view json, int imageWidth, int imageHeight, std::map<std::string, SpriteFrame>& frames,
                      std::string& reason);

} // namespace Engine
