#include "game/state/DressingFrame.h"

#include "game/state/PartData.h"

namespace Plume
{

std::optional<DressingFrame> ParseDressingFrame(std::string_view name)
{
    if (name == "whole")
        return DressingFrame::WHOLE;
    if (name == "head")
        return DressingFrame::HEAD;
    if (name == "upper")
        return DressingFrame::UPPER;
    if (name == "lower")
        return DressingFrame::LOWER;
    if (name == "feet")
        return DressingFrame::FEET;
    return std::nullopt;
}

DressingFrame DressingFrameOf(const PartData* part) { return part ? part->m_dressingFrame : DressingFrame::WHOLE; }

DressingRegion DressingRegionOf(DressingFrame frame)
{
    // Artboard rows (y down, 0..1100) from the body's landmarks: headwear top 0, chin 391, waist
    // 578, hands 706, crotch 740, knees 890, soles 1080; the artboard's centre row 550 is the
    // character's y 0.
    auto rows = [](float x, float top, float bottom) { return DressingRegion { -x, 550 - bottom, x, 550 - top }; };
    switch (frame)
    {
    case DressingFrame::HEAD: return rows(230, 0, 470);
    case DressingFrame::UPPER: return rows(240, 0, 760);
    case DressingFrame::LOWER: return rows(240, 540, 1095);
    case DressingFrame::FEET: return rows(200, 860, 1095);
    case DressingFrame::WHOLE: break;
    }
    return rows(300, 20, 1095);
}

} // namespace Plume
