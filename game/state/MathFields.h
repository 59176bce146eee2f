#pragma once
// Scene-file readers for the small math values the game's records hold:
// a 2D vector is [x, y], a colour is [r, g, b] or [r, g, b, a] with channels in 0..1.
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Math2D.h"

namespace Engine
{

template <>
struct FieldRead<Vec2>
{
    static void Read(Vec2& target, const nlohmann::json& json, FieldReadContext& context)
    {
        if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number())
            return context.Fail("expected [x, y]");
        target = { json[0].get<float>(), json[1].get<float>() };
    }
};

template <>
struct FieldRead<Color>
{
    static void Read(Color& target, const nlohmann::json& json, FieldReadContext& context)
    {
        if (!json.is_array() || (json.size() != 3 && json.size() != 4))
            return context.Fail("expected [r, g, b] or [r, g, b, a]");
        float channels[4] { 1, 1, 1, 1 };
        for (size_t i = 0; i < json.size(); ++i)
        {
            if (!json[i].is_number())
                return context.Fail("expected colour channels as numbers");
            channels[i] = json[i].get<float>();
        }
        target = { channels[0], channels[1], channels[2], channels[3] };
    }
};

} // namespace Engine
