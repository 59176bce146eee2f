#pragma once
// One dye set of a model: a name, a colour and an optional sprite that replaces the image's.
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Math2D.h"

#include <string>

namespace Plume
{

struct DyeData
{
    std::string m_name;
    Engine::Color m_color;
    /// Asset name of the replacement sprite; empty keeps the image's own sprite.
    std::string m_sprite;

    const std::string& name() const { return m_name; }
    const Engine::Color& color() const { return m_color; }
    const std::string& sprite() const { return m_sprite; }

    static void Describe(Engine::RecordBuilder<DyeData>& record);
};

} // namespace Plume
