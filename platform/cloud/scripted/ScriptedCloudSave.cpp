/*
 * Plays a cloud whose transfers finish only when told to. Upload and Download just count the
 * requests; CompleteUpload and CompleteLoad then copy values between the declared ones and the
 * cloudStrings and cloudInts maps and raise the matching event. Neither checks that a request came
 * first, and a failed completion raises the event without moving any value.
 */
#include "platform/cloud/scripted/ScriptedCloudSave.h"

namespace Engine
{

std::shared_ptr<CloudString> ScriptedCloudSave::DeclareString(std::string key, CloudMergeRule rule, std::string defaultValue)
{
    return m_values.DeclareString(std::move(key), rule, std::move(defaultValue));
}
std::shared_ptr<CloudInt> ScriptedCloudSave::DeclareInt(std::string key, CloudMergeRule rule, int32_t defaultValue)
{
    return m_values.DeclareInt(std::move(key), rule, defaultValue);
}
int32_t ScriptedCloudSave::GetCurrency(std::string_view key) const { return m_values.GetCurrency(key); }
void ScriptedCloudSave::SetCurrency(std::string_view key, int32_t value) { m_values.SetCurrency(key, value); }
void ScriptedCloudSave::DeclareCurrency(std::string key, int32_t defaultValue, bool allowNegative)
{
    m_values.DeclareCurrency(std::move(key), defaultValue, allowNegative);
}

void ScriptedCloudSave::Initialize(bool cloudSaveEnabled, bool autoSignIn, bool autoCloudLoad)
{
    ++initializeCalls;
    // The arguments of the latest call replace those of earlier ones.
    initializeArgs[0] = cloudSaveEnabled;
    initializeArgs[1] = autoSignIn;
    initializeArgs[2] = autoCloudLoad;
    RaiseInitializeComplete();
}

void ScriptedCloudSave::Upload() { ++uploadCalls; }
void ScriptedCloudSave::Download() { ++downloadCalls; }

void ScriptedCloudSave::CompleteLoad(bool success)
{
    if (success)
    {
        for (const auto& [key, value] : m_values.Strings())
        {
            auto it = cloudStrings.find(key);
            // A declared string that the cloud lacks becomes empty, whereas a declared integer it
            // lacks keeps its value.
            value->SetValue(it == cloudStrings.end() ? std::string() : it->second);
        }
        for (const auto& [key, value] : m_values.Ints())
        {
            auto it = cloudInts.find(key);
            if (it != cloudInts.end())
                value->SetValue(it->second);
        }
        // Integers and currencies share cloudInts, so a key not declared as an integer is taken as
        // a currency, and created if new. With "gems" at 7 and no such integer,
        // GetCurrency("gems") gives 7 afterwards; -7 would be stored as 0 unless negatives are
        // allowed.
        for (const auto& [key, value] : cloudInts)
            if (!m_values.Ints().contains(key))
                m_values.SetCurrency(key, value);
    }
    // Raised last, so handlers already see the loaded values.
    RaiseLoadComplete(success);
}

void ScriptedCloudSave::CompleteUpload(bool success)
{
    if (success)
    {
        for (const auto& [key, value] : m_values.Strings())
            cloudStrings[key] = value->value();
        for (const auto& [key, value] : m_values.Ints())
            cloudInts[key] = value->value();
        // Currencies are written after the integers, so on a shared key the currency's value is
        // the one kept.
        for (const auto& key : m_values.CurrencyKeys())
            cloudInts[key] = m_values.GetCurrency(key);
    }
    RaiseSaveComplete(success);
}

} // namespace Engine
