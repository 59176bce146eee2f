#pragma once
// The manifest object: every bundle of one platform folder, its 128-bit hash, its direct
// dependencies and all of its dependencies (direct and indirect, flat). It ships as the asset
// MANIFEST_ASSET_NAME inside the manifest bundle, which is named after the platform folder.
#include "platform/bundle/Hash128.h"
#include "platform/engine/Object.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class BundleManifest : public Object
{
public:
    static constexpr const char* MANIFEST_ASSET_NAME = "BundleManifest.json";
    static constexpr int VERSION = 1;

    struct Entry
    {
        std::string name;
        Hash128 hash;
        std::vector<std::string> dependencies;    // direct
        std::vector<std::string> allDependencies; // direct and indirect
    };

    /// Reads the manifest text; null with `error` set for malformed text, unsafe bundle names,
    /// duplicate bundles, dependencies on bundles it does not list, or dependency cycles; the
    /// error names the member at fault.
    static std::shared_ptr<BundleManifest> Parse(std::string_view json, std::string& error);
    /// Builds a manifest from bundles and their direct dependencies, computing the flat lists
    /// (dependencies first, each once). Fails on unknown names and on cycles.
    static std::shared_ptr<BundleManifest> Build(std::vector<Entry> entries, std::string& error);
    std::string ToJson() const;

    /// Bundle names in manifest order.
    std::vector<std::string> GetAllBundles() const;
    bool Contains(const std::string& bundleName) const { return m_byName.contains(bundleName); }
    /// The bundle's hash; an invalid (zero) hash for an unknown name.
    Hash128 GetBundleHash(const std::string& bundleName) const;
    std::vector<std::string> GetDirectDependencies(const std::string& bundleName) const;
    std::vector<std::string> GetAllDependencies(const std::string& bundleName) const;

private:
    /// The bundle's dependencies, direct and indirect, dependencies first; none on a cycle.
    static std::optional<std::vector<std::string>> DependencyOrder(const BundleManifest& manifest,
                                                                   const std::string& bundleName,
                                                                   std::string& error);
    std::vector<Entry> m_entries;
    std::map<std::string, size_t> m_byName;
};

} // namespace Engine
