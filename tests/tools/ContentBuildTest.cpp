/*
 * Runs the content build on temporary folders and reads the written files back as bundles and
 * JSON. The first test follows one good build through its manifest, bundles, start-up lists and
 * asset table, then repeats it to compare hashes. The second feeds in faulty bundle lists and
 * expects a reason and no manifest bundle. The last checks how a file path becomes an asset name,
 * the rule that the asset table's keys also show.
 */
#include "platform/bundle/Bundle.h"
#include "platform/bundle/BundleManifest.h"
#include "tests/support/ContentFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

// Gives null for a missing file and a discarded value for malformed text, so callers check the
// type before relying on the contents.
nlohmann::json ReadJson(const std::filesystem::path& path)
{
    auto bytes = Engine::ReadFileBytes(path);
    return bytes ? nlohmann::json::parse(std::string(bytes->begin(), bytes->end()), nullptr, false) : nlohmann::json();
}

// The bundle takes its name from the file name. A missing file gives null, and the reason for a
// failed parse is dropped, so tests assert on the pointer.
std::shared_ptr<Engine::Bundle> ReadBundle(const std::filesystem::path& path)
{
    std::string error;
    auto bytes = Engine::ReadFileBytes(path);
    return bytes ? Engine::Bundle::FromBytes(path.filename().string(), *bytes, error) : nullptr;
}

TEST(ContentBuildTest, WritesBundlesManifestAndStartUpFiles)
{
    PlumeTest::ContentFolder folder("build");
    PlumeTest::WriteStandardContent(folder);
    auto result = folder.Build();
    ASSERT_TRUE(result.ok) << result.error;
    // The comparison is on an ordered vector, so the order of the bundles counts as well as their
    // names. The build's own asset table bundle comes first.
    EXPECT_EQ(result.bundles, (std::vector<std::string> { "vireo_assetinfo", "X", "Y", "bundle", "ui", "big" }));
    EXPECT_EQ(result.assetCount, 7u);
    auto dir = folder.PlatformDir();

    auto manifestBundle = ReadBundle(dir / "Standalones");
    ASSERT_NE(manifestBundle, nullptr);
    std::string error;
    auto manifest = manifestBundle->LoadAsset<Engine::BundleManifest>(Engine::BundleManifest::MANIFEST_ASSET_NAME, error);
    ASSERT_NE(manifest, nullptr) << error;
    // This is the full set that must be loaded before "bundle", while the next check covers only
    // what Y names itself, which is X.
    EXPECT_EQ(manifest->GetAllDependencies("bundle"), (std::vector<std::string> { "X", "Y" }));
    EXPECT_EQ(manifest->GetDirectDependencies("Y"), (std::vector<std::string> { "X" }));
    for (const auto& name : result.bundles)
    {
        auto bytes = Engine::ReadFileBytes(dir / name);
        ASSERT_TRUE(bytes) << name;
        // The hash in the manifest has to equal one computed over the whole file on disk, so
        // nothing may alter a bundle after its hash is taken.
        EXPECT_EQ(manifest->GetBundleHash(name), Engine::Hash128::Compute(*bytes)) << name;
    }

    auto y = ReadBundle(dir / "Y");
    ASSERT_NE(y, nullptr);
    // Inside a bundle the assets keep their extensions and come in sorted order, with
    // "y/deep/three.txt" before "y/two.txt".
    EXPECT_EQ(y->GetAssetNames(), (std::vector<std::string> { "y/deep/three.txt", "y/two.txt" }));
    auto b = ReadBundle(dir / "bundle");
    EXPECT_EQ(b->GetAssetNames(), (std::vector<std::string> { "b/main.txt", "b/other.txt" }));

    auto info = ReadJson(dir / "BundleInfo.txt");
    ASSERT_TRUE(info.is_object());
    // Size and checksum both describe the finished file, so they are compared with what is on
    // disk, not with the build's result.
    EXPECT_EQ(info["big"]["size"].get<int64_t>(), int64_t(std::filesystem::file_size(dir / "big")));
    EXPECT_EQ(info["big"]["crc"].get<uint32_t>(), Tools::Crc32(*Engine::ReadFileBytes(dir / "big")));
    EXPECT_FALSE(info["X"]["preload"].get<bool>());
    EXPECT_EQ(ReadJson(dir / "BundleListInfo.txt")["streamingBundleList"], nlohmann::json::array({ "ui" }));

    auto assetInfoBundle = ReadBundle(dir / "vireo_assetinfo");
    ASSERT_NE(assetInfoBundle, nullptr);
    auto table = assetInfoBundle->LoadAsset<Engine::TextAsset>("AssetInfo.txt", error);
    ASSERT_NE(table, nullptr) << error;
    auto rows = nlohmann::json::parse(table->GetText());
    EXPECT_EQ(rows.size(), 7u);
    // The table is keyed by the name without extension: "y/deep/three.txt" in bundle Y appears as
    // "y/deep/three".
    EXPECT_EQ(rows["y/deep/three"],
              (nlohmann::json { { "bundleName", "Y" }, { "assetPath", "y/deep/three" }, { "managedName", "y/deep/three" } }));

    // Building the same content again gives the same hashes (versions only change with content).
    auto again = folder.Build();
    // The second build writes to the same folder, but the first manifest is already loaded, so the
    // two hashes can still be compared.
    ASSERT_TRUE(again.ok);
    auto manifest2 = ReadBundle(dir / "Standalones")->LoadAsset<Engine::BundleManifest>(
        Engine::BundleManifest::MANIFEST_ASSET_NAME, error);
    EXPECT_EQ(manifest2->GetBundleHash("big"), manifest->GetBundleHash("big"));
}

TEST(ContentBuildTest, RefusesBadListsWithTheReason)
{
    struct Case
    {
        const char* list;
        const char* fragment;
    };
    // Each row pairs a list with a piece of the expected message. Reserved names are refused
    // whatever their case, as "standalones" and "bundleinfo.TXT" show. Two bundles depending on
    // each other count as a bundle depending on itself. In the last row a.txt and a.json both
    // become the asset "a", which may not be split over two bundles.
    const Case cases[] = {
        { "a.txt\n", "before any bundle" },
        { "bundle ../up\n a.txt\n", "unsafe bundle name" },
        { "bundle a/b\n a.txt\n", "unsafe bundle name" },
        { "bundle a\n ../secret.txt\n", "leaves the content folder" },
        { "bundle a\n /etc/passwd\n", "leaves the content folder" },
        { "bundle a\n missing.txt\n", "matches no file" },
        { "bundle a\n a.txt\nbundle a\n", "listed twice" },
        { "bundle a\n a.txt\nbundle b\n a.txt\n", "bundles 'a' and 'b'" },
        { "bundle a depends=zzz\n a.txt\n", "not a bundle of the manifest" },
        { "bundle a depends=b\n a.txt\nbundle b depends=a\n", "itself" },
        { "bundle a fast\n", "unknown option" },
        { "bundle Standalones\n", "manifest bundle" },
        { "bundle standalones\n", "manifest bundle" },
        { "bundle BundleInfo.txt\n a.txt\n", "name the runtime reserves" },
        { "bundle BundleListInfo.txt\n a.txt\n", "name the runtime reserves" },
        { "bundle bundleinfo.TXT\n a.txt\n", "name the runtime reserves" },
        { "bundle Android\n a.txt\n", "name the runtime reserves" },
        { "bundle vireo_assetinfo\n a.txt\n", "written by the build" },
        { "bundle a\n a.txt\nbundle b\n a.json\n", "split over bundles" },
    };
    for (const auto& c : cases)
    {
        // A new folder for each row keeps one case's files from deciding the next, which matters
        // for the check that no manifest bundle exists.
        PlumeTest::ContentFolder folder("bad");
        // Both files exist in every case, so a row fails for the fault in its list and not for
        // lack of content, except where it names missing.txt.
        folder.Write("a.txt", "a");
        folder.Write("a.json", "{}");
        folder.Write("bundles.txt", c.list);
        auto result = folder.Build();
        EXPECT_FALSE(result.ok) << c.list;
        EXPECT_NE(result.error.find(c.fragment), std::string::npos) << c.list << " -> " << result.error;
        EXPECT_FALSE(std::filesystem::exists(folder.PlatformDir() / "Standalones")) << "nothing written: " << c.list;
    }
}

TEST(ContentBuildTest, AssetNamesDropTheExtension)
{
    // Double endings such as .sprite.json and .scene.json go as a whole, but "data/table.v2.csv"
    // loses only .csv. A dot in a folder name is no extension, and neither is the leading dot of
    // ".hidden".
    const std::pair<const char*, const char*> cases[] = {
        { "ui/button.png", "ui/button" },          { "ui/button.sprite.json", "ui/button" },
        { "ui/icons.sheet.json", "ui/icons" },     { "cards/card.template.json", "cards/card" },
        { "home.scene.json", "home" },             { "data/table.v2.csv", "data/table.v2" },
        { "noext", "noext" },                      { "dir.d/file", "dir.d/file" },
        { "ui/.hidden", "ui/.hidden" },
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(Tools::LogicalAssetName(path), name) << path;
}

} // namespace
