#pragma once
// A cloud save service driven by its owner (tests, tools): it keeps a "cloud side" copy of
// every value, and completes loads and uploads only when told to.
#include "platform/cloud/CloudSave.h"
#include "platform/cloud/LocalValues.h"

#include <map>

namespace Engine
{

class ScriptedCloudSave final : public CloudSave
{
public:
    std::shared_ptr<CloudString> DeclareString(std::string key, CloudMergeRule rule, std::string defaultValue) override;
    std::shared_ptr<CloudInt> DeclareInt(std::string key, CloudMergeRule rule, int32_t defaultValue) override;
    int32_t GetCurrency(std::string_view key) const override;
    void SetCurrency(std::string_view key, int32_t value) override;
    void DeclareCurrency(std::string key, int32_t defaultValue, bool allowNegative) override;
    void Initialize(bool cloudSaveEnabled, bool autoSignIn, bool autoCloudLoad) override;
    void Upload() override;
    void Download() override;
    bool IsSignedIn() const override { return m_signedIn; }
    CloudFailure LastFailure() const override { return failure; }
    std::optional<bool> LoadFoundOtherDevices() const override { return foundOtherDevices; }

    /// The cloud side: what a load delivers and what an upload wrote.
    std::map<std::string, std::string> cloudStrings;
    std::map<std::string, int32_t> cloudInts;

    /// Completes a load: on success the declared values take the cloud side first.
    void CompleteLoad(bool success);
    /// Completes the pending upload: on success the cloud side takes the declared values.
    void CompleteUpload(bool success);
    void SetSignedIn(bool signedIn) { m_signedIn = signedIn; }
    void RaiseNewValues(const std::vector<std::string>& keys) { RaiseNewCloudValues(keys); }

    /// What a load reports about other devices of the account (none: it cannot tell).
    std::optional<bool> foundOtherDevices;
    /// What a failed completion reports as its cause.
    CloudFailure failure { CloudFailure::Other };
    int initializeCalls { 0 };
    bool initializeArgs[3] {};
    int uploadCalls { 0 };
    int downloadCalls { 0 };

private:
    CloudValues m_values;
    bool m_signedIn { false };
};

} // namespace Engine
