#pragma once
// The bundle manager's settings, read from a built-in text resource.
#include <string>

namespace Vireo
{

/// Settings from the built-in text resource "Vireo.BundleSettings" (JSON). A missing
/// resource gives empty values.
struct BundleSettings
{
    static constexpr const char* RESOURCE_NAME = "Vireo.BundleSettings";

    std::string downloadBaseUrl;
    int preDownloadCapacity { 0 };
    bool loadFromStreamingAssets { false };

    static BundleSettings Load();
    /// Reads the JSON text; members that are missing or of the wrong kind keep their empty value.
    static BundleSettings FromJson(const std::string& text);
};

} // namespace Vireo
