#include "platform/bundle/BundleManifest.h"

#include "platform/bundle/AssetTypes.h"
#include "platform/bundle/SafeName.h"
#include "platform/engine/Format.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <set>

namespace Engine
{

namespace
{

bool CheckNames(const std::vector<BundleManifest::Entry>& entries, std::map<std::string, size_t>& byName,
                std::string& error)
{
    byName.clear();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (!IsSafeFileName(entries[i].name))
        {
            error = Format("unsafe bundle name '{0}'", entries[i].name);
            return false;
        }
        if (!byName.emplace(entries[i].name, i).second)
        {
            error = Format("bundle '{0}' is listed twice", entries[i].name);
            return false;
        }
    }
    for (const auto& entry : entries)
        for (const auto* list : { &entry.dependencies, &entry.allDependencies })
            for (const auto& dependency : *list)
                if (!byName.contains(dependency) || dependency == entry.name)
                {
                    error = Format("bundle '{0}' depends on '{1}', which is not a bundle of the manifest",
                                   entry.name, dependency);
                    return false;
                }
    return true;
}

} // namespace

std::shared_ptr<BundleManifest> BundleManifest::Parse(std::string_view json, std::string& error)
{
    auto root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object())
    {
        error = "manifest is not a JSON object";
        return nullptr;
    }
    if (root.value("version", 0) != VERSION)
    {
        error = Format("unsupported manifest version {0}", root.value("version", 0));
        return nullptr;
    }
    auto bundles = root.find("bundles");
    if (bundles == root.end() || !bundles->is_array())
    {
        error = "manifest has no bundle list";
        return nullptr;
    }
    auto manifest = std::make_shared<BundleManifest>();
    for (const auto& item : *bundles)
    {
        Entry entry;
        try
        {
            entry.name = item.at("name").get<std::string>();
            auto hash = Hash128::Parse(item.at("hash").get<std::string>());
            if (!hash)
            {
                error = Format("bundle '{0}' has a malformed hash", entry.name);
                return nullptr;
            }
            entry.hash = *hash;
            entry.dependencies = item.value("dependencies", std::vector<std::string> {});
            entry.allDependencies = item.value("allDependencies", std::vector<std::string> {});
        }
        catch (const nlohmann::json::exception& e)
        {
            error = Format("malformed manifest entry: {0}", e.what());
            return nullptr;
        }
        manifest->m_entries.push_back(std::move(entry));
    }
    if (!CheckNames(manifest->m_entries, manifest->m_byName, error))
        return nullptr;
    return manifest;
}

std::shared_ptr<BundleManifest> BundleManifest::Build(std::vector<Entry> entries, std::string& error)
{
    auto manifest = std::make_shared<BundleManifest>();
    manifest->m_entries = std::move(entries);
    for (auto& entry : manifest->m_entries)
        entry.allDependencies.clear();
    if (!CheckNames(manifest->m_entries, manifest->m_byName, error))
        return nullptr;

    // Depth-first: a bundle's dependencies come before it, each once; a bundle met again while
    // its own walk is open is a cycle.
    for (auto& entry : manifest->m_entries)
    {
        std::vector<std::string> order;
        std::set<std::string> done, open;
        bool cycle = false;
        std::function<void(const std::string&)> visit = [&](const std::string& name) {
            if (done.contains(name) || cycle)
                return;
            if (!open.insert(name).second)
            {
                cycle = true;
                return;
            }
            for (const auto& dependency : manifest->m_entries[manifest->m_byName.at(name)].dependencies)
                visit(dependency);
            open.erase(name);
            done.insert(name);
            order.push_back(name);
        };
        visit(entry.name);
        if (cycle)
        {
            error = Format("bundle '{0}' depends on itself through its dependencies", entry.name);
            return nullptr;
        }
        order.pop_back(); // the bundle itself
        entry.allDependencies = std::move(order);
    }
    return manifest;
}

std::string BundleManifest::ToJson() const
{
    nlohmann::json bundles = nlohmann::json::array();
    for (const auto& entry : m_entries)
        bundles.push_back({ { "name", entry.name },
                            { "hash", entry.hash.ToString() },
                            { "dependencies", entry.dependencies },
                            { "allDependencies", entry.allDependencies } });
    nlohmann::json root = { { "version", VERSION }, { "bundles", bundles } };
    return root.dump(2);
}

std::vector<std::string> BundleManifest::GetAllBundles() const
{
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        names.push_back(entry.name);
    return names;
}

Hash128 BundleManifest::GetBundleHash(const std::string& bundleName) const
{
    auto it = m_byName.find(bundleName);
    return it == m_byName.end() ? Hash128 {} : m_entries[it->second].hash;
}

std::vector<std::string> BundleManifest::GetDirectDependencies(const std::string& bundleName) const
{
    auto it = m_byName.find(bundleName);
    return it == m_byName.end() ? std::vector<std::string> {} : m_entries[it->second].dependencies;
}

std::vector<std::string> BundleManifest::GetAllDependencies(const std::string& bundleName) const
{
    auto it = m_byName.find(bundleName);
    return it == m_byName.end() ? std::vector<std::string> {} : m_entries[it->second].allDependencies;
}

} // namespace Engine
