#pragma once
// A font shipped as an asset ("fonts/title" is "fonts/title.ttf", ".otf" or ".ttc"). The bytes
// stay in memory, so a font from a bundle opens as well as one from the resources folder.
#include "platform/engine/Object.h"

#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Engine
{

class AssetRegistry;

class FontAsset final : public Object
{
public:
    FontAsset(std::vector<uint8_t> bytes, std::optional<std::filesystem::path> localPath);
    ~FontAsset() override;

    /// The face `faceIndex` of the font at `pixelSize`, opened on first use and owned by this
    /// asset (valid while it lives). Null (logged) when it cannot be opened.
    TTF_Font* Open(int pixelSize, long faceIndex = 0);
    /// The file on disk when the font came from a folder (font settings name files).
    const std::optional<std::filesystem::path>& GetLocalPath() const { return m_localPath; }
    size_t GetSize() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
    std::optional<std::filesystem::path> m_localPath;
    std::map<std::pair<int, long>, TTF_Font*> m_open;
    bool m_ttfStarted { false };
};

/// Registers the font loader with `assets`.
void InstallFontLoader(AssetRegistry& assets);

} // namespace Engine
