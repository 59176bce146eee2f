#pragma once
// Where assets come from: the built-in resources folder now, bundles later. A source answers
// for paths relative to its root ("ui/button.png"); names never leave that root.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class AssetSource
{
public:
    virtual ~AssetSource() = default;

    /// What the source is, for diagnostics ("resources folder /opt/plume/content/resources").
    virtual std::string Describe() const = 0;
    /// Whether the source holds a file at `path`.
    virtual bool Exists(std::string_view path) const = 0;
    /// The bytes of the file at `path`; nothing when the source does not hold it.
    virtual std::optional<std::vector<uint8_t>> Read(std::string_view path) const = 0;
    /// A file on disk for `path`, for loaders that can only open files (fonts, streamed music);
    /// nothing when the source is not a folder.
    virtual std::optional<std::filesystem::path> LocalPath(std::string_view path) const = 0;
};

/// A folder of loose files (the built-in resources folder).
class FolderSource final : public AssetSource
{
public:
    explicit FolderSource(std::filesystem::path root);

    std::string Describe() const override;
    bool Exists(std::string_view path) const override;
    std::optional<std::vector<uint8_t>> Read(std::string_view path) const override;
    std::optional<std::filesystem::path> LocalPath(std::string_view path) const override;

    const std::filesystem::path& GetRoot() const { return m_root; }

private:
    std::filesystem::path m_root;
};

/// Whether `path` is a relative asset path that stays inside its source: no empty, "." or ".."
/// segments, no leading '/', no backslashes or NULs. `reason` says why not.
bool IsSafeAssetPath(std::string_view path, std::string* reason = nullptr);

} // namespace Engine
