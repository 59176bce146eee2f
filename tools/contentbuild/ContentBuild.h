#pragma once
// The content build: packs files of the content folder into bundles for one platform folder,
// as the bundle list file says, and writes what the game reads at start-up beside them:
// the manifest bundle (named after the platform folder), "BundleInfo.txt", "BundleListInfo.txt"
// and the bundle "vireo_assetinfo" holding "AssetInfo.txt".
//
// Bundle list file (one small text file in the content folder):
//     # comment
//     bundle NAME [depends=A,B] [preload] [stream]
//     path/under/content.ext        one asset
//     path/under/*.png              every matching file of that folder
//     path/under/folder/            every file below that folder
//     @path/under/staging/          the same under the staging folder: what the build made
//                                   (rasterised art, encoded sounds) rather than a source
// Assets are named by path without extension ("ui/button" for ui/button.png and its
// ui/button.sprite.json); "AssetInfo.txt" has one row per asset name.
// "stream": the bundle is listed in "streamingBundleList" (taken from the streaming-assets
// folder even when the rest comes from a server). "preload": marked for preloading.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Tools
{

struct BundleSpec
{
    std::string name;
    std::vector<std::string> dependencies;
    bool preload { false };
    bool stream { false };
    std::vector<std::string> patterns;
};

struct ContentBuildOptions
{
    std::filesystem::path contentDir;
    /// The list file; relative paths are taken under contentDir.
    std::filesystem::path listFile { "bundles.txt" };
    /// The streaming-assets folder; bundles go to OUT/Vireo/AssetBundles/PLATFORM/.
    std::filesystem::path outputDir;
    std::string platform { "Standalones" };
    /// What the build made for bundles ("@" patterns); empty: such patterns fail.
    std::filesystem::path stagingDir;
};

struct ContentBuildResult
{
    bool ok { false };
    std::string error;
    std::filesystem::path platformDir;
    /// Bundle names in manifest order (vireo_assetinfo included).
    std::vector<std::string> bundles;
    size_t assetCount { 0 };
};

/// Reads a bundle list; false with `error` ("file:line: reason") on a malformed line.
bool ParseBundleList(const std::string& text, const std::string& fileName, std::vector<BundleSpec>& specs,
                     std::string& error);

/// Runs the whole build. Fails, writing nothing, on unsafe or duplicate names, unknown
/// dependencies, dependency cycles, patterns that match nothing and unreadable files.
ContentBuildResult BuildContent(const ContentBuildOptions& options);

/// The asset name of a content file: its path without the extension (".template.json",
/// ".scene.json", ".sprite.json" and ".sheet.json" count as one extension).
std::string LogicalAssetName(const std::string& path);

/// The CRC-32 (IEEE) of `bytes`, as "BundleInfo.txt" records it.
uint32_t Crc32(const std::vector<uint8_t>& bytes);

} // namespace Tools
