#pragma once
// The two start-up files beside the manifest: which bundles to preload, with their sizes and
// checksums, and which bundles come from the streaming-assets folder.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vireo
{

/// One row of "BundleInfo.txt".
struct BundleInfo
{
    static constexpr const char* FILE_NAME = "BundleInfo.txt";
    std::string name;
    bool preload { false };
    int64_t size { 0 };
    uint32_t crc { 0 };

    /// Rows in file order (a null row stays, as none); none with `error` naming the bundle
    /// and the member when the text is not a table of well-typed rows.
    using Table = std::vector<std::pair<std::string, std::optional<BundleInfo>>>;
    static std::optional<Table> ParseTable(std::string_view text, std::string& error);
};

/// "BundleListInfo.txt": bundles taken from the streaming-assets folder.
struct BundleListInfo
{
    static constexpr const char* FILE_NAME = "BundleListInfo.txt";
    std::vector<std::string> streamingBundleList;
    bool IsStreamingBundle(const std::string& bundleName) const;
    void Clear() { streamingBundleList.clear(); }
    /// None with `error` naming the member when the text is not such an object.
    static std::optional<BundleListInfo> Parse(std::string_view text, std::string& error);
};

} // namespace Vireo
