#pragma once
// A skin tone: a name and the colour that skin images are tinted with.
#include "platform/render/Math2D.h"

#include <string>

namespace Plume
{

struct SkinData
{
    std::string m_name;
    Engine::Color m_color { Engine::Color::Clear() };

    const std::string& name() const { return m_name; }
    const Engine::Color& color() const { return m_color; }

    /// The empty skin: no name, every colour channel 0.
    static const SkinData none;

    friend bool operator==(const SkinData&, const SkinData&) = default;
};

inline const SkinData SkinData::none {};

} // namespace Plume
