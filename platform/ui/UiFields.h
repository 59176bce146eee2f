#pragma once
// How the UI's value types are written in scene files: vectors as [x, y] / [x, y, z],
// rectangles as [x, y, width, height], colours as [r, g, b, a] (0..1) or "#RRGGBB[AA]".
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Math2D.h"
#include "platform/ui/UIRect.h"

namespace Engine
{

namespace Detail
{
/// Reads `count` numbers from a JSON array into `out`; false (with a failure) otherwise.
bool ReadNumbers(const nlohmann::json& json, float* out, size_t minCount, size_t maxCount, FieldReadContext& context);
} // namespace Detail

template <>
struct FieldRead<Vec2>
{
    static void Read(Vec2& target, const nlohmann::json& json, FieldReadContext& context)
    {
        float v[2] {};
        if (Detail::ReadNumbers(json, v, 2, 2, context))
            target = { v[0], v[1] };
    }
};

template <>
struct FieldRead<Vec3>
{
    static void Read(Vec3& target, const nlohmann::json& json, FieldReadContext& context)
    {
        float v[3] {};
        if (Detail::ReadNumbers(json, v, 2, 3, context))
            target = { v[0], v[1], json.size() > 2 ? v[2] : 0.0f };
    }
};

template <>
struct FieldRead<Rect>
{
    static void Read(Rect& target, const nlohmann::json& json, FieldReadContext& context)
    {
        float v[4] {};
        if (Detail::ReadNumbers(json, v, 4, 4, context))
            target = { v[0], v[1], v[2], v[3] };
    }
};

template <>
struct FieldRead<Color>
{
    static void Read(Color& target, const nlohmann::json& json, FieldReadContext& context);
};

} // namespace Engine
