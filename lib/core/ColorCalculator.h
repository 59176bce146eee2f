#pragma once
#include "lib/core/FloatExtensions.h"
#include "lib/core/ProportionalValue.h"
#include "platform/render/Math2D.h"

namespace Vireo
{

/// A colour entry of a gradient.
class ColorValue : public ProportionalValue<Engine::Color>
{
public:
    ColorValue() = default;
    ColorValue(float newProp, Engine::Color newValue) : ProportionalValue(newProp, newValue, std::string()) {}
};

/// A colour gradient: the first entry's proportion is a flat stretch of its colour, each
/// later entry's proportion blends toward its colour, the last one is a flat stretch too.
class ColorCalculator : public PropotionalValueGroup<Engine::Color, ColorValue>
{
public:
    std::vector<ColorValue>* listValues() override { return &m_lstColors; }
    const std::vector<ColorValue>* listValues() const override { return &m_lstColors; }

    /// The colour at `fProgress` (0..1); white without colours.
    Engine::Color GetColor(float fProgress)
    {
        if (m_lstColors.empty())
            return Engine::Color::White();
        int i = GetIndex01(fProgress);
        int count = int(m_lstColors.size());
        if (i <= 0)
            return m_lstColors.front().value();
        if (i < count - 1)
        {
            const ColorValue& from = m_lstColors[size_t(i - 1)];
            const ColorValue& to = m_lstColors[size_t(i)];
            float t = FloatExtensions::GetProgress(totalProportion() * fProgress, from.accumProportion(),
                                                   to.accumProportion());
            return Lerp(from.value(), to.value(), t);
        }
        return m_lstColors.back().value();
    }

    std::vector<ColorValue> m_lstColors;

private:
    static Engine::Color Lerp(Engine::Color a, Engine::Color b, float t)
    {
        return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t };
    }
};

} // namespace Vireo
