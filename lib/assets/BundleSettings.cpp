/*
 * Turns the built-in JSON text into settings, taking each member only when its JSON type fits, so
 * a missing, broken or partial resource still gives a complete struct of defaults.
 */
#include "lib/assets/BundleSettings.h"

#include "lib/assets/ResourceStore.h"
#include "lib/core/DebugEmpty.h"

#include <nlohmann/json.hpp>

namespace Vireo
{

BundleSettings BundleSettings::FromJson(const std::string& text)
{
    BundleSettings settings;
    // With exceptions turned off, a syntax error comes back as a discarded value; that is not an
    // object, so it leaves by the same exit as a top-level array.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object())
    {
        DebugEmpty::LogErrorFormat("BundleSettings.Load() is failed. '{0}' is not a JSON object.", RESOURCE_NAME);
        return settings;
    }
    if (auto it = json.find("downloadBaseUrl"); it != json.end() && it->is_string())
        settings.downloadBaseUrl = it->get<std::string>();
    if (auto it = json.find("preDownloadCapacity"); it != json.end() && it->is_number_integer())
        settings.preDownloadCapacity = it->get<int>();
    if (auto it = json.find("loadFromStreamingAssets"); it != json.end() && it->is_boolean())
        settings.loadFromStreamingAssets = it->get<bool>();
    return settings;
}

BundleSettings BundleSettings::Load()
{
    auto text = ResourceStore::Load<Engine::TextAsset>(RESOURCE_NAME);
    if (!text)
        return {};
    return FromJson(text->GetText());
}

} // namespace Vireo
