#pragma once
// Which part of the figure the dressing view shows while a part is being chosen in the bag or
// the shop: the feet for shoes, the head for hair and faces, the whole figure for one-pieces.
// The catalogue says it per part ("frame"); a part that says nothing shows the whole figure.
#include <optional>
#include <string_view>

namespace Plume
{

class PartData;

enum class DressingFrame
{
    WHOLE,
    HEAD,
    UPPER,
    LOWER,
    FEET,
};

/// The catalogue's name of a framing ("whole", "head", "upper", "lower", "feet"); none for another text.
std::optional<DressingFrame> ParseDressingFrame(std::string_view name);

/// The framing for choosing models of `part` (the whole figure without a part).
DressingFrame DressingFrameOf(const PartData* part);

/// The part of the figure a framing shows, in the character's own units (its 720 × 1280
/// rectangle, origin at its centre, y up; the figure's artboard is 600 × 1100 in its middle).
struct DressingRegion
{
    float xMin, yMin, xMax, yMax;
    float Width() const { return xMax - xMin; }
    float Height() const { return yMax - yMin; }
};
DressingRegion DressingRegionOf(DressingFrame frame);

} // namespace Plume
