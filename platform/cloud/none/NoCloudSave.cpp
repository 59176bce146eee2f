/*
 * Passes declarations and values straight to an in-memory CloudValues and answers each transfer
 * request with a failed completion. The events are raised inside Initialize, Upload and Download,
 * before these return, so handlers must be attached beforehand to hear them.
 */
#include "platform/cloud/none/NoCloudSave.h"

#include "platform/engine/Log.h"

namespace Engine
{

std::shared_ptr<CloudString> NoCloudSave::DeclareString(std::string key, CloudMergeRule rule, std::string defaultValue)
{
    return m_values.DeclareString(std::move(key), rule, std::move(defaultValue));
}
std::shared_ptr<CloudInt> NoCloudSave::DeclareInt(std::string key, CloudMergeRule rule, int32_t defaultValue)
{
    return m_values.DeclareInt(std::move(key), rule, defaultValue);
}
int32_t NoCloudSave::GetCurrency(std::string_view key) const { return m_values.GetCurrency(key); }
void NoCloudSave::SetCurrency(std::string_view key, int32_t value) { m_values.SetCurrency(key, value); }
void NoCloudSave::DeclareCurrency(std::string key, int32_t defaultValue, bool allowNegative)
{
    m_values.DeclareCurrency(std::move(key), defaultValue, allowNegative);
}

// The three options are ignored, and completion is reported even though nobody is signed in.
void NoCloudSave::Initialize(bool, bool, bool)
{
    if (Log::IsEnabled())
        Log::Write(LogLevel::Log, "CloudSave.Initialize() - no cloud service on this platform");
    RaiseInitializeComplete();
}

void NoCloudSave::Upload()
{
    // Reporting failure rather than staying silent lets a caller waiting for the event move on.
    RaiseSaveComplete(false);
}

void NoCloudSave::Download()
{
    RaiseLoadComplete(false);
}

} // namespace Engine
