#pragma once
// "No cloud service": the values are declared and kept in memory, nobody ever signs in,
// uploads and downloads complete with failure. Start-up completes from the device copy.
#include "platform/cloud/CloudSave.h"
#include "platform/cloud/LocalValues.h"

namespace Engine
{

class NoCloudSave final : public CloudSave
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
    bool IsSignedIn() const override { return false; }

private:
    CloudValues m_values;
};

} // namespace Engine
