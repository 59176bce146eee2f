#pragma once
// A bundle: one archive of named assets with an index, loaded whole into memory.
//
// File layout (little-endian):
//   "PLBN"  magic, 4 bytes
//   u32     format version (1)
//   u32     number of entries
//   entries, each: u16 name length, name bytes (UTF-8 relative path), u64 offset, u64 size
//   data    entry offsets count from the first byte after the index
#include "platform/assets/AssetTypes.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine
{

/// Packs named assets into the bundle format.
class BundleWriter
{
public:
    static constexpr uint32_t VERSION = 1;

    /// Adds one asset; false (and nothing added) for an unsafe or duplicate name.
    bool Add(std::string name, std::vector<uint8_t> bytes);
    /// The packed bundle; entries are stored in name order so equal content gives equal bytes.
    std::vector<uint8_t> Build() const;

private:
    std::map<std::string, std::vector<uint8_t>> m_entries;
};

class Bundle : public std::enable_shared_from_this<Bundle>
{
public:
    /// Reads a bundle from its bytes; null with `error` set when the bytes are not a valid bundle.
    static std::shared_ptr<Bundle> FromBytes(std::string name, std::vector<uint8_t> bytes, std::string& error);

    const std::string& GetName() const { return m_name; }
    /// False once Unload() ran; assets already loaded from it stay valid.
    bool IsLoaded() const { return m_loaded; }
    bool Contains(const std::string& assetName) const;
    std::vector<std::string> GetAssetNames() const;

    /// A copy of one asset's bytes; none when absent or unloaded.
    std::optional<std::vector<uint8_t>> LoadBytes(const std::string& assetName) const;
    /// Loads one asset as a T; null with `error` set when absent, unloaded, not a T or of a type
    /// without a loader. The asset registry's loader of T makes it from the bundle's files
    /// (`assetName` is an asset name: "ui/button" for ui/button.png and its description).
    template <typename T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName, std::string& error) const
    {
        return std::dynamic_pointer_cast<T>(LoadAssetErased(AssetTypeId::Of<T>(), assetName, error));
    }
    std::shared_ptr<Object> LoadAssetErased(const AssetTypeId& type, const std::string& assetName,
                                            std::string& error) const;
    /// Starts an asynchronous load of one asset as a T (it completes when first polled).
    template <typename T>
    std::shared_ptr<AssetLoadOperation> LoadAssetAsync(const std::string& assetName)
    {
        return LoadAssetAsyncErased(AssetTypeId::Of<T>(), assetName);
    }
    std::shared_ptr<AssetLoadOperation> LoadAssetAsyncErased(const AssetTypeId& type, const std::string& assetName);

    /// The whole file the bundle was read from (empty once unloaded).
    std::span<const uint8_t> GetRawBytes() const { return m_bytes; }
    /// Drops the bundle's bytes. Objects already loaded from it are independent of them.
    void Unload();

private:
    struct Entry
    {
        uint64_t offset { 0 };
        uint64_t size { 0 };
    };

    std::string m_name;
    std::vector<uint8_t> m_bytes;
    size_t m_dataStart { 0 };
    std::map<std::string, Entry> m_index;
    bool m_loaded { true };
};

/// Gives the asset registry the loaders of the types only bundles hold (the manifest, read from
/// the entry named exactly as asked). Loading from a bundle does this itself.
void InstallBundleLoaders();

/// Reads a whole file; none when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path);
/// Writes a file through a temporary file and a rename, so readers never see half a file.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& error);

} // namespace Engine
