#pragma once
// An animated 64-bit counter for a number label: it counts from a start value to a target
// over a duration and tints the label while it rises or falls. The owner calls
// UpdateValue and UpdateColor once per frame.
//
// A label is anything with SetText(std::string), GetColor() and SetColor(Engine::Color).
#include "lib/core/LongExtensions.h"
#include "platform/render/Math2D.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Vireo
{

class DelayValue
{
public:
    using ValueFormatter = std::function<std::string(int64_t)>;

    float duration() const { return m_fDuration; }
    void duration(float value) { m_fDuration = value; }
    Engine::Color defaultColor() const { return m_colDefault; }
    void defaultColor(Engine::Color value) { m_colDefault = value; }
    Engine::Color positiveColor() const { return m_colPositive; }
    void positiveColor(Engine::Color value) { m_colPositive = value; }
    Engine::Color negativeColor() const { return m_colNegative; }
    void negativeColor(Engine::Color value) { m_colNegative = value; }
    bool unscaledTime() const { return m_bUnscaledTime; }
    void unscaledTime(bool value) { m_bUnscaledTime = value; }
    int64_t curValue() const { return m_iCurValue; }
    const ValueFormatter& valueFormatter() const { return m_valueFormatter; }
    void valueFormatter(ValueFormatter formatter) { m_valueFormatter = std::move(formatter); }

    /// Counts from the shown value to `iDestValue`.
    void SetDelayValue(int64_t iDestValue) { SetDelayValue(m_iCurValue, iDestValue); }
    /// Counts from `iStartValue` to `iDestValue`, tinted positive when rising, negative when falling.
    void SetDelayValue(int64_t iStartValue, int64_t iDestValue)
    {
        Engine::Color color = iStartValue < iDestValue   ? m_colPositive
                              : iStartValue > iDestValue ? m_colNegative
                                                         : m_colDefault;
        SetDelayValue(iStartValue, iDestValue, color);
    }
    /// Starts the count now with `colValue` as the highlight; the shown value is not changed here.
    void SetDelayValue(int64_t iStartValue, int64_t iDestValue, Engine::Color colValue);

    /// Shows `iValue` at once (target and shown value) and writes the label.
    template <typename Label>
    void SetValue(int64_t iValue, Label* textUI)
    {
        m_iDestValue = iValue;
        m_iCurValue = iValue;
        ApplyText(textUI);
    }

    /// Advances the shown value toward the target and writes the label when it changed.
    template <typename Label>
    void UpdateValue(Label* textUI)
    {
        if (m_iDestValue == m_iCurValue)
            return;
        int64_t next = LerpValue(m_iStartValue, m_iDestValue, m_fStartTime, m_fDuration, Now());
        if (next == m_iCurValue)
            return;
        m_iCurValue = next;
        ApplyText(textUI);
    }

    /// Writes the shown value (through the formatter when there is one); nothing without a label.
    template <typename Label>
    void ApplyText(Label* textUI) const
    {
        if (!textUI)
            return;
        textUI->SetText(m_valueFormatter ? m_valueFormatter(m_iCurValue) : LongExtensions::ToStringWithComma(m_iCurValue));
    }

    template <typename Label>
    void UpdateColor(Label* textUI) const
    {
        UpdateColor(textUI, m_colDefault);
    }
    /// The highlight colour until the count has ended (plus 0.2 s), then `colValue`; set only when it differs.
    template <typename Label>
    void UpdateColor(Label* textUI, Engine::Color colValue) const
    {
        if (!textUI)
            return;
        Engine::Color color = Now() < m_fColorEndTime ? m_colorDelay : colValue;
        if (!(textUI->GetColor() == color))
            textUI->SetColor(color);
    }

    /// The shown value at `currentTime` of a count from `iCurValue` to `iDestValue` that
    /// started at `fStartTime`: the target once the duration is over or when it is 0 or less.
    static int64_t LerpValue(int64_t iCurValue, int64_t iDestValue, float fStartTime, float fDuration,
                             float currentTime);

    /// Game time, or real time since start when `unscaledTime` is set.
    float Now() const;

    float m_fDuration { 1.0f };
    Engine::Color m_colDefault { Engine::Color::White() };
    Engine::Color m_colPositive { Engine::Color::White() };
    Engine::Color m_colNegative { Engine::Color::White() };
    bool m_bUnscaledTime { false };
    float m_fStartTime { 0 };
    int64_t m_iStartValue { 0 };
    int64_t m_iDestValue { 0 };
    int64_t m_iCurValue { 0 };
    float m_fColorEndTime { 0 };
    Engine::Color m_colorDelay { Engine::Color::White() };
    ValueFormatter m_valueFormatter;
};

} // namespace Vireo
