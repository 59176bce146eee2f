/*
 * Sets the engine's frame pacing and draws a smoothed frames-per-second counter. At creation the
 * component puts one of its two settings into a static observable value, whose observer passes the
 * number on to the engine. Those values and the flag that guards their observers are shared by all
 * instances. From then on the frame step averages the frame time, and the GUI pass turns that
 * average into text and draws it.
 */
#include "lib/display/FrameRateManager.h"

#include "lib/core/DebugEmpty.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/render/FramePacing.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Vireo
{

EventEx::Value<int> FrameRateManager::currentVSyncCount;
EventEx::Value<int> FrameRateManager::currentFrameRate;

namespace
{

bool s_observing = false;

// The hook is added during static initialization. It renews the values and the flag together:
// fresh values have no observers, and with the flag still true EnsureObservers would not attach
// them again.
const bool s_FrameRateManagerResetRegistered = [] {
    Engine::AddResetHook([] {
        FrameRateManager::currentVSyncCount = EventEx::Value<int>();
        FrameRateManager::currentFrameRate = EventEx::Value<int>();
        s_observing = false;
    });
    return true;
}();

} // namespace

std::string FrameRateDisplayOption::FormatNumber(double value, const std::string& format)
{
    // The number part: the first run of 0, #, '.' and ','; what surrounds it is kept as it is.
    size_t begin = format.find_first_of("0#");
    if (begin == std::string::npos)
        return format;
    size_t end = format.find_first_not_of("0#.,", begin);
    std::string pattern = format.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    size_t dot = pattern.find('.');
    int required = 0, optional = 0;
    if (dot != std::string::npos)
        for (char c : pattern.substr(dot + 1))
            (c == '0' ? required : optional) += 1;
    char buffer[64];
    // Rounds to all the places the pattern allows. With "0.# fps", 59.97 becomes "60.0", is
    // trimmed to "60" below and comes back as "60 fps"; 59.94 gives "59.9 fps".
    std::snprintf(buffer, sizeof buffer, "%.*f", required + optional, value);
    std::string number = buffer;
    if (optional > 0 && number.find('.') != std::string::npos)
    {
        // Optional places are dropped when they are trailing zeros.
        size_t keepAtLeast = number.find('.') + 1 + size_t(required);
        while (number.size() > keepAtLeast && number.back() == '0')
            number.pop_back();
        if (number.back() == '.')
            number.pop_back();
    }
    // Zeros before the point are the fewest whole-number digits ("00" writes 7 as "07").
    size_t minWhole = size_t(std::count(pattern.begin(), pattern.begin() + long(std::min(dot, pattern.size())), '0'));
    // The sign is not counted as a digit and the padding goes after it, so "00" writes -7 as
    // "-07".
    bool negative = !number.empty() && number[0] == '-';
    size_t whole = number.find('.');
    whole = (whole == std::string::npos ? number.size() : whole) - (negative ? 1 : 0);
    if (whole < minWhole)
        number.insert(negative ? 1 : 0, minWhole - whole, '0');
    return format.substr(0, begin) + number + (end == std::string::npos ? "" : format.substr(end));
}

void FrameRateDisplayOption::Describe(Engine::RecordBuilder<FrameRateDisplayOption>& record)
{
    record.Field("m_textAnchor", &FrameRateDisplayOption::m_textAnchor)
        .Field("m_iFontSize", &FrameRateDisplayOption::m_iFontSize)
        .Field("m_color", &FrameRateDisplayOption::m_color)
        .Field("m_format", &FrameRateDisplayOption::m_format);
}

void FrameRateManager::Describe(Engine::TypeBuilder<FrameRateManager>& type)
{
    type.Name("Vireo.FrameRateManager")
        .Field("m_iVSyncCount", &FrameRateManager::m_iVSyncCount)
        .Field("m_iTargetFrameRate", &FrameRateManager::m_iTargetFrameRate)
        .Field("m_isShowFrameRate", &FrameRateManager::m_isShowFrameRate);
}

void FrameRateManager::EnsureObservers()
{
    if (s_observing)
        return;
    s_observing = true;
    currentVSyncCount.AddObserver(EventEx::On<int>(&FrameRateManager::ApplyVSyncCount));
    currentFrameRate.AddObserver(EventEx::On<int>(&FrameRateManager::ApplyFrameRate));
}

void FrameRateManager::ApplyVSyncCount(int newVSyncCount)
{
    int previous = Engine::FramePacing::GetVSyncCount();
    if (newVSyncCount == previous)
        return;
    Engine::FramePacing::SetVSyncCount(newVSyncCount);
    DebugEmpty::LogFormat("FrameRateManager.ApplyVSyncCount({0}) : previous vSyncCount = {1}", newVSyncCount, previous);
}

void FrameRateManager::ApplyFrameRate(int newFrameRate)
{
    // Vertical sync off, so that the target rate is honoured.
    ApplyVSyncCount(0);
    // Compared only after sync is switched off, so asking for the rate already in force still
    // turns sync off.
    int previous = Engine::FramePacing::GetTargetFrameRate();
    if (newFrameRate == previous)
        return;
    Engine::FramePacing::SetTargetFrameRate(newFrameRate);
    DebugEmpty::LogFormat("FrameRateManager.ApplyFrameRate({0}) : previous targetFrameRate = {1}", newFrameRate,
                          previous);
}

void FrameRateManager::CreationStep()
{
    EnsureObservers();
    // A positive sync count wins and the target rate is then not applied. With the defaults, 0 and
    // 60, the second branch runs and asks for 60.
    if (m_iVSyncCount > 0)
        currentVSyncCount.value(m_iVSyncCount);
    else
        currentFrameRate.value(m_iTargetFrameRate);
    if (Engine::UISystem* ui = Engine::UISystem::Get())
    {
        // The pass holds a weak handle, so a call made after the component is gone does nothing
        // instead of using a dead pointer.
        Engine::Weak<FrameRateManager> self(this);
        m_guiPass = ui->AddGuiPass([self](Engine::UISystem& system) {
            if (FrameRateManager* manager = self.Get(); manager && manager->IsActiveAndEnabled())
                manager->OnGui(system);
        });
    }
}

void FrameRateManager::DestructionStep()
{
    if (Engine::UISystem* ui = Engine::UISystem::Get(); ui && m_guiPass)
        ui->RemoveGuiPass(m_guiPass);
    m_guiPass = 0;
}

void FrameRateManager::FrameStep()
{
    float unscaled = Engine::GetClock().UnscaledDeltaTime();
    // Moves the average a tenth of the way to the latest frame time. It starts at zero, so steady
    // frames of 0.02 s give 0.002, then 0.0038, and the counter begins high before settling near
    // 50.
    m_fDeltaTime += (unscaled - m_fDeltaTime) * 0.1f;
}

std::string FrameRateManager::CounterText() const
{
    const FrameRateDisplayOption option = m_fFrameRateDisplay.value_or(FrameRateDisplayOption {});
    // Until a frame step has run the average is zero, which is shown as 0 rather than divided by.
    double fps = m_fDeltaTime > 0 ? 1.0 / m_fDeltaTime : 0.0;
    return FrameRateDisplayOption::FormatNumber(fps, option.m_format);
}

void FrameRateManager::OnGui(Engine::UISystem& ui)
{
    if (!m_isShowFrameRate)
        return;
    if (!m_fFrameRateDisplay)
        m_fFrameRateDisplay.emplace();
    FrameRateDisplayOption& option = *m_fFrameRateDisplay;
    // Kept once taken, so a later change of screen size does not alter it; a rectangle set
    // beforehand is used as it is.
    if (!option.m_rect)
        option.m_rect = Engine::Rect { 0, 0, float(Engine::Screen::GetWidth()), float(Engine::Screen::GetHeight()) };
    ui.GuiLabel(*option.m_rect, CounterText(), option.m_iFontSize, option.m_color, option.m_textAnchor);
}

} // namespace Vireo
