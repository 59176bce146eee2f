/*
 * Turns manifest JSON into a checked dependency graph and back, and works out the order in which
 * bundles must load. Parse reads both dependency lists from the text, while Build takes the direct
 * ones and computes the flat ones. Both call CheckNames first, which fills the name index, and
 * then DependencyOrder for each bundle, which relies on every name being in that index. m_byName
 * holds positions in m_entries, so entries must not be moved or removed once it is filled.
 */
#include "platform/bundle/BundleManifest.h"

#include "platform/bundle/SafeName.h"
#include "platform/engine/Format.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <set>

namespace Engine
{

namespace
{

// Works in two passes, indexing every name before looking at dependencies, so entry 0 may depend
// on entry 1. On failure `byName` can be partly filled; the callers then drop the manifest.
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
        // emplace refuses a name that is already present, which is how a duplicate shows.
        if (!byName.emplace(entries[i].name, i).second)
        {
            error = Format("bundle '{0}' is listed twice", entries[i].name);
            return false;
        }
    }
    // A bundle that lists itself is refused with the same message as an unknown name. From Build,
    // the flat lists are still empty here.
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

// The name and all dependencies reachable from it must be in m_byName, since at() throws for a
// missing one. If "ui" needs "a" and "b", and "b" needs "a", the walk records a, b, ui and returns
// a, b.
std::optional<std::vector<std::string>> BundleManifest::DependencyOrder(const BundleManifest& manifest,
                                                                        const std::string& bundleName,
                                                                        std::string& error)
{
    // Depth-first: a bundle's dependencies come before it, each once; a bundle met again while
    // its own walk is open is a cycle.
    std::vector<std::string> order;
    // `open` holds the names on the current path and `done` the finished ones. Keeping them apart
    // lets two bundles share a dependency without that looking like a cycle.
    std::set<std::string> done, open;
    std::string cycleAt;
    // A std::function, because the lambda has to call itself by name. Recursion goes as deep as
    // the longest dependency chain.
    std::function<void(const std::string&)> visit = [&](const std::string& name) {
        // Once a cycle is found, every further visit returns at once and the recursion unwinds;
        // the partial order is discarded below.
        if (done.contains(name) || !cycleAt.empty())
            return;
        if (!open.insert(name).second)
        {
            // With a needing b and b needing a, a walk from a meets a again while it is open, so a
            // is reported.
            cycleAt = name;
            return;
        }
        for (const auto& dependency : manifest.m_entries[manifest.m_byName.at(name)].dependencies)
            visit(dependency);
        open.erase(name);
        done.insert(name);
        order.push_back(name);
    };
    visit(bundleName);
    if (!cycleAt.empty())
    {
        error = Format("bundle '{0}' depends on itself through its dependencies (a cycle through '{1}')",
                       bundleName, cycleAt);
        return std::nullopt;
    }
    // A bundle is pushed after its dependencies, so the starting one is last and the list is never
    // empty here.
    order.pop_back(); // the bundle itself
    return order;
}

std::shared_ptr<BundleManifest> BundleManifest::Parse(std::string_view json, std::string& error)
{
    // The false argument turns exceptions off: malformed text gives a discarded value, which the
    // next test catches.
    auto root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object())
    {
        error = "manifest is not a JSON object";
        return nullptr;
    }
    auto version = root.find("version");
    // Only a JSON integer passes; 1.0 and "1" are both refused.
    if (version == root.end() || !version->is_number_integer())
    {
        error = Format("manifest member 'version' must be the number {0} (is {1})", VERSION,
                       version == root.end() ? "missing" : version->type_name());
        return nullptr;
    }
    if (version->get<int64_t>() != VERSION)
    {
        error = Format("unsupported manifest version {0}", version->get<int64_t>());
        return nullptr;
    }
    auto bundles = root.find("bundles");
    if (bundles == root.end() || !bundles->is_array())
    {
        error = Format("manifest member 'bundles' must be a list (is {0})",
                       bundles == root.end() ? "missing" : bundles->type_name());
        return nullptr;
    }
    auto manifest = std::make_shared<BundleManifest>();
    for (size_t i = 0; i < bundles->size(); ++i)
    {
        const auto& item = (*bundles)[i];
        // The position counts from 0 and identifies an entry whose name may not be readable yet.
        const std::string where = Format("manifest bundle {0}", i);
        if (!item.is_object())
        {
            error = Format("{0} must be an object (is {1})", where, item.type_name());
            return nullptr;
        }
        auto text = [&](const char* member, std::string& out) {
            auto it = item.find(member);
            if (it == item.end() || !it->is_string())
            {
                error = Format("{0}, member '{1}' must be a string (is {2})", where, member,
                               it == item.end() ? "missing" : it->type_name());
                return false;
            }
            out = it->get<std::string>();
            return true;
        };
        // A missing or null list counts as empty and is no error.
        auto names = [&](const char* member, std::vector<std::string>& out) {
            auto it = item.find(member);
            if (it == item.end() || it->is_null())
                return true;
            // The whole list is checked before anything is copied, so one element that is not a
            // string leaves `out` untouched.
            bool ok = it->is_array();
            for (size_t k = 0; ok && k < it->size(); ++k)
                ok = (*it)[k].is_string();
            if (!ok)
            {
                error = Format("{0}, member '{1}' must be a list of bundle names", where, member);
                return false;
            }
            for (const auto& name : *it)
                out.push_back(name.get<std::string>());
            return true;
        };
        Entry entry;
        std::string hashText;
        if (!text("name", entry.name) || !text("hash", hashText))
            return nullptr;
        auto hash = Hash128::Parse(hashText);
        if (!hash)
        {
            error = Format("bundle '{0}' has a malformed hash", entry.name);
            return nullptr;
        }
        entry.hash = *hash;
        if (!names("dependencies", entry.dependencies) || !names("allDependencies", entry.allDependencies))
            return nullptr;
        manifest->m_entries.push_back(std::move(entry));
    }
    // Must come after the loop, since a dependency may name a later entry, and before the cycle
    // check, which looks names up in m_byName.
    if (!CheckNames(manifest->m_entries, manifest->m_byName, error))
        return nullptr;
    // A bundle that needs itself through its dependencies could never finish loading.
    for (const auto& entry : manifest->m_entries)
        if (!DependencyOrder(*manifest, entry.name, error))
            return nullptr;
    // The flat lists stay as read from the text; the walk above served only to find cycles.
    return manifest;
}

std::shared_ptr<BundleManifest> BundleManifest::Build(std::vector<Entry> entries, std::string& error)
{
    auto manifest = std::make_shared<BundleManifest>();
    manifest->m_entries = std::move(entries);
    // Lists passed in by the caller are dropped, so CheckNames judges only the direct
    // dependencies.
    for (auto& entry : manifest->m_entries)
        entry.allDependencies.clear();
    if (!CheckNames(manifest->m_entries, manifest->m_byName, error))
        return nullptr;

    // Filling one flat list does not affect later walks, because DependencyOrder follows only the
    // direct lists.
    for (auto& entry : manifest->m_entries)
    {
        auto order = DependencyOrder(*manifest, entry.name, error);
        if (!order)
            return nullptr;
        entry.allDependencies = std::move(*order);
    }
    return manifest;
}

// Writes the members that Parse reads, with entries in manifest order. Each inner pair starts with
// a string, so nlohmann builds an object from it and not an array.
std::string BundleManifest::ToJson() const
{
    nlohmann::json bundles = nlohmann::json::array();
    for (const auto& entry : m_entries)
        bundles.push_back({ { "name", entry.name },
                            { "hash", entry.hash.ToString() },
                            { "dependencies", entry.dependencies },
                            { "allDependencies", entry.allDependencies } });
    // The version goes out as an integer, the only form Parse accepts.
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

// BundleCache::IsVersionCached answers false for the invalid hash given for an unknown name.
Hash128 BundleManifest::GetBundleHash(const std::string& bundleName) const
{
    auto it = m_byName.find(bundleName);
    return it == m_byName.end() ? Hash128 {} : m_entries[it->second].hash;
}

// An empty list can mean no dependencies or an unknown name; Contains tells them apart.
std::vector<std::string> BundleManifest::GetDirectDependencies(const std::string& bundleName) const
{
    auto it = m_byName.find(bundleName);
    return it == m_byName.end() ? std::vector<std::string> {} : m_entries[it->second].dependencies;
}

// In a manifest made by Build, the list can be loaded front to back, followed by the bundle
// itself.
std::vector<std::string> BundleManifest::GetAllDependencies(const std::string& bundleName) const
{
    auto it = m_byName.find(bundleName);
    return it == m_byName.end() ? std::vector<std::string> {} : m_entries[it->second].allDependencies;
}

} // namespace Engine
