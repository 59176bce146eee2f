#pragma once
// Frame pacing set once at start-up, by vertical-sync count or by a target frame rate, and an
// optional smoothed frames-per-second counter drawn over the screen.
#include "lib/core/EventEx.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Math2D.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <optional>
#include <string>

namespace Vireo
{

struct FrameRateDisplayOption
{
    Engine::TextAnchor m_textAnchor { Engine::TextAnchor::UpperLeft };
    int m_iFontSize { 100 };
    Engine::Color m_color { 1, 0, 0, 1 };
    std::string m_format { "0.# fps" };
    /// The whole screen (pixels, origin top-left), taken on first draw.
    std::optional<Engine::Rect> m_rect;

    /// `value` in a number format of zeros and hashes ("0.# fps": one decimal at most).
    static std::string FormatNumber(double value, const std::string& format);

    static void Describe(Engine::RecordBuilder<FrameRateDisplayOption>& record);
};

class FrameRateManager : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<FrameRateManager>& type);

    static EventEx::Value<int> currentVSyncCount;
    static EventEx::Value<int> currentFrameRate;

    int m_iVSyncCount { 0 };
    int m_iTargetFrameRate { 60 };
    bool m_isShowFrameRate { false };
    std::optional<FrameRateDisplayOption> m_fFrameRateDisplay;
    float m_fDeltaTime { 0 };

    static void ApplyVSyncCount(int newVSyncCount);
    static void ApplyFrameRate(int newFrameRate);
    /// The counter's text now ("60 fps").
    std::string CounterText() const;

protected:
    void CreationStep() override;
    void FrameStep() override;
    void DestructionStep() override;

private:
    static void EnsureObservers();
    void OnGui(class Engine::UISystem& ui);
    uint64_t m_guiPass { 0 };
};

} // namespace Vireo
