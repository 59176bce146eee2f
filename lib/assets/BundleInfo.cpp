/*
 * Turns the text of the two start-up files into typed values, refusing a whole file at the first
 * member of the wrong type. Both parsers report through the optional result and fill `error` only
 * on failure, so a caller reads it just when nothing came back. A missing or null member is no
 * failure: it keeps the default from the struct.
 */
#include "lib/assets/BundleInfo.h"

#include "platform/engine/Format.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Vireo
{

namespace
{

const char* JsonTypeName(const nlohmann::ordered_json& value) { return value.type_name(); }

} // namespace

std::optional<BundleInfo::Table> BundleInfo::ParseTable(std::string_view text, std::string& error)
{
    // With exceptions off, bad syntax comes back as a discarded value, which is_object() also
    // rejects. The ordered variant keeps the file's row order, which the preload list is built
    // from; plain json would sort the names.
    auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!json.is_object())
    {
        error = json.is_discarded() ? "not valid JSON" : "not a JSON object";
        return std::nullopt;
    }
    Table rows;
    rows.reserve(json.size());
    for (const auto& [name, value] : json.items())
    {
        if (value.is_null())
        {
            rows.emplace_back(name, std::nullopt);
            continue;
        }
        if (!value.is_object())
        {
            error = Engine::Format("bundle '{0}' is a {1}, not an object", name, JsonTypeName(value));
            return std::nullopt;
        }
        // Captured by an init-capture: lambdas may not capture structured bindings before clang 16.
        auto wrong = [&error, &bundle = name](const char* member, const char* wanted,
                                              const nlohmann::ordered_json& got) {
            // Returning nullopt lets each check report and leave ParseTable in one statement.
            error = Engine::Format("bundle '{0}', member '{1}' must be {2} (is {3})", bundle, member, wanted,
                                   JsonTypeName(got));
            return std::nullopt;
        };
        BundleInfo info;
        if (auto it = value.find("name"); it != value.end() && !it->is_null())
        {
            if (!it->is_string())
                return wrong("name", "a string", *it);
            info.name = it->get<std::string>();
        }
        if (auto it = value.find("preload"); it != value.end() && !it->is_null())
        {
            if (!it->is_boolean())
                return wrong("preload", "true or false", *it);
            info.preload = it->get<bool>();
        }
        if (auto it = value.find("size"); it != value.end() && !it->is_null())
        {
            // A value above INT64_MAX is tested as unsigned before the signed read, which could
            // not hold it. 1.5 fails as a non-integer and -1 as negative, while 0 passes.
            if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)) ||
                it->get<int64_t>() < 0)
                return wrong("size", "a whole number of bytes, 0 or more", *it);
            info.size = it->get<int64_t>();
        }
        if (auto it = value.find("crc"); it != value.end() && !it->is_null())
        {
            // The parser stores a negative number as signed, so -1 fails the first test;
            // 4294967295 still fits and 4294967296 does not.
            if (!it->is_number_unsigned() || it->get<uint64_t>() > 0xffffffffull)
                return wrong("crc", "a 32-bit unsigned number", *it);
            info.crc = uint32_t(it->get<uint64_t>());
        }
        rows.emplace_back(name, std::move(info));
    }
    return rows;
}

std::optional<BundleListInfo> BundleListInfo::Parse(std::string_view text, std::string& error)
{
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object())
    {
        error = json.is_discarded() ? "not valid JSON" : "not a JSON object";
        return std::nullopt;
    }
    BundleListInfo info;
    auto list = json.find("streamingBundleList");
    // No list means no streaming bundles, which is a valid file, so the empty info is returned
    // rather than an error.
    if (list == json.end() || list->is_null())
        return info;
    if (!list->is_array())
    {
        error = Engine::Format("member 'streamingBundleList' must be a list of bundle names (is {0})",
                               list->type_name());
        return std::nullopt;
    }
    for (size_t i = 0; i < list->size(); ++i)
    {
        const auto& item = (*list)[i];
        if (!item.is_string())
        {
            error = Engine::Format("member 'streamingBundleList', item {0} must be a bundle name (is {1})", i,
                                   item.type_name());
            return std::nullopt;
        }
        info.streamingBundleList.push_back(item.get<std::string>());
    }
    return info;
}

// Exact, case-sensitive match by linear search; an empty list answers false.
bool BundleListInfo::IsStreamingBundle(const std::string& bundleName) const
{
    return std::find(streamingBundleList.begin(), streamingBundleList.end(), bundleName) != streamingBundleList.end();
}

} // namespace Vireo
