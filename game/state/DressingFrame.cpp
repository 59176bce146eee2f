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
    // Artboard rows (y down, 0..1100) from the body's landmarks: hair top 30, chin 340, hips 700,
    // knees 840, soles 1080; the artboard's centre row 550 is the character's y 0.
    auto rows = [](float x, float top, float bottom) { return DressingRegion { -x, 550 - bottom, x, 550 - top }; };
    switch (frame)
    {
    case DressingFrame::HEAD: return rows(200, 30, 430);
    case DressingFrame::UPPER: return rows(240, 30, 720);
    case DressingFrame::LOWER: return rows(240, 480, 1095);
    case DressingFrame::FEET: return rows(200, 800, 1095);
    case DressingFrame::WHOLE: break;
    }
    return rows(300, 20, 1095);
}

} // namespace Plume
