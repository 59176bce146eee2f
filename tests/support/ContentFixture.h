#pragma once
// Fixture content for bundle tests: writes a small content folder, runs the content build on
// it and gives the streaming-assets folder it wrote.
#include "tools/contentbuild/ContentBuild.h"

#include <filesystem>
#include <map>
#include <string>

namespace PlumeTest
{

class ContentFolder
{
public:
    /// A fresh, empty folder under the temporary folder, removed again on destruction.
    explicit ContentFolder(const std::string& tag);
    ~ContentFolder();
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path ContentDir() const { return m_root / "content"; }
    std::filesystem::path StreamingDir() const { return m_root / "streaming"; }
    std::filesystem::path PlatformDir(const std::string& platform = "Standalones") const
    {
        return StreamingDir() / "Vireo" / "AssetBundles" / platform;
    }

    /// Writes a content file (relative to the content folder).
    void Write(const std::string& relative, const std::string& text) const;
    /// Runs the content build for `platform`; the result says whether it worked.
    Tools::ContentBuildResult Build(const std::string& platform = "Standalones") const;

private:
    std::filesystem::path m_root;
};

/// The fixture used by the bundle and asset tests: bundles X, Y (depends on X), "bundle"
/// (depends on Y and X), "ui" (stream), "big" (a larger payload) and the asset table.
void WriteStandardContent(const ContentFolder& folder);

} // namespace PlumeTest
