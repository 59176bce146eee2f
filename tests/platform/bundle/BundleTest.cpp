/*
 * Checks the bundle format, the names allowed in it, the manifest that lists bundles and the hash
 * that identifies them. Most tests write with BundleWriter or BundleManifest::Build, read the
 * result back and compare, then feed in spoilt variants and look for a telling piece of the error
 * text. Typed assets take a longer path: the bundle hands its files to the loader that the global
 * asset registry holds for the requested type.
 */
#include "platform/assets/AssetRegistry.h"
#include "platform/bundle/Bundle.h"
#include "platform/bundle/BundleManifest.h"
#include "platform/bundle/SafeName.h"
#include "platform/engine/Template.h"

#include <gtest/gtest.h>

namespace
{

std::vector<uint8_t> Bytes(std::string_view text) { return { text.begin(), text.end() }; }

TEST(SafeNameTest, RefusesNamesThatLeaveTheirFolder)
{
    struct Case
    {
        std::string name;
        // Whether the name may stand as a single file name, without any folder.
        bool file;
        // Whether the name may stand as a relative path, where single slashes between parts are
        // allowed.
        bool path;
    };
    // Only "ui/Panel.json" tells the two checks apart. The name with a NUL is built with its
    // length of 3, since from a plain literal it would end up as "a", which is allowed.
    const Case cases[] = {
        { "ui", true, true },           { "ui_common.v2", true, true }, { "ui/Panel.json", false, true },
        { "..", false, false },         { ".", false, false },          { "", false, false },
        { "../x", false, false },       { "a/../b", false, false },     { "/etc/passwd", false, false },
        { "a//b", false, false },       { "a/", false, false },         { "a\\b", false, false },
        { "C:x", false, false },        { std::string("a\0b", 3), false, false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Engine::IsSafeFileName(c.name), c.file) << c.name;
        EXPECT_EQ(Engine::IsSafeRelativePath(c.name), c.path) << c.name;
    }
}

TEST(BundleTest, RoundTripLoadsBytesAndTypedAssetsAndUnloadKeepsLoadedObjects)
{
    Engine::BundleWriter writer;
    ASSERT_TRUE(writer.Add("AssetInfo.txt", Bytes("{\"a\":1}")));
    // An asset of no bytes is valid and has to stay distinct from an absent one: reading it gives
    // an empty vector, while an unknown name gives no value.
    ASSERT_TRUE(writer.Add("ui/empty.bin", {}));
    EXPECT_FALSE(writer.Add("AssetInfo.txt", Bytes("again"))) << "duplicate";
    EXPECT_FALSE(writer.Add("../escape", Bytes("x"))) << "unsafe";
    auto bytes = writer.Build();
    // Equal bytes for equal content matter because a bundle's hash is computed from its bytes.
    EXPECT_EQ(bytes, writer.Build()) << "same content, same bytes";

    std::string error;
    auto bundle = Engine::Bundle::FromBytes("info", bytes, error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->GetAssetNames(), (std::vector<std::string> { "AssetInfo.txt", "ui/empty.bin" }));
    EXPECT_EQ(bundle->LoadBytes("ui/empty.bin"), std::vector<uint8_t> {});
    EXPECT_FALSE(bundle->LoadBytes("nope").has_value());

    auto text = bundle->LoadAsset<Engine::TextAsset>("AssetInfo.txt", error);
    ASSERT_NE(text, nullptr) << error;
    EXPECT_EQ(text->GetText(), "{\"a\":1}");
    // The asset's name is its file name without the extension.
    EXPECT_EQ(text->GetName(), "AssetInfo");

    // Started before the unload but not waited for, so it is still pending when the bundle goes
    // away.
    auto async = bundle->LoadAssetAsync<Engine::TextAsset>("AssetInfo.txt");
    // The text is valid JSON but has neither a version nor a bundle list, so asking for it as a
    // manifest fails although the file exists.
    EXPECT_EQ(bundle->LoadAsset<Engine::BundleManifest>("AssetInfo.txt", error), nullptr) << "not a manifest";

    bundle->Unload();
    EXPECT_FALSE(bundle->IsLoaded());
    EXPECT_EQ(text->GetText(), "{\"a\":1}") << "loaded objects outlive the unload";
    EXPECT_EQ(bundle->LoadAsset<Engine::TextAsset>("AssetInfo.txt", error), nullptr);
    EXPECT_TRUE(async->IsDone());
    EXPECT_EQ(async->GetAsset(), nullptr) << "a load that had not run yet fails once the bundle is gone";
}

/// An asset type of this test alone, so its loader can be set and cleared here.
class Note : public Engine::Object
{
public:
    explicit Note(std::string text) : text(std::move(text)) {}
    std::string text;
};

TEST(BundleTest, EveryTypeIsMadeByTheAssetRegistrysOneLoader)
{
    auto hash = Engine::Hash128::Compute(Bytes("x"));
    std::string error;
    auto manifest = Engine::BundleManifest::Build({ { "ui", hash, {}, {} } }, error);
    ASSERT_NE(manifest, nullptr) << error;
    Engine::BundleWriter writer;
    // The manifest travels as an ordinary asset under a fixed name, in its JSON form.
    writer.Add(Engine::BundleManifest::MANIFEST_ASSET_NAME, Bytes(manifest->ToJson()));
    writer.Add("cards/card.template.json", Bytes(R"({"objects":[{"name":"Card"}]})"));
    writer.Add("notes/a.note", Bytes("hello"));
    auto bundle = Engine::Bundle::FromBytes("b", writer.Build(), error);
    ASSERT_NE(bundle, nullptr) << error;

    auto loaded = bundle->LoadAsset<Engine::BundleManifest>(Engine::BundleManifest::MANIFEST_ASSET_NAME, error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(loaded->GetAllBundles(), (std::vector<std::string> { "ui" }));
    EXPECT_EQ(Engine::GetAssets().GetTypeName<Engine::BundleManifest>(), "Engine.BundleManifest");
    // Asked for without an extension; the file stored in the bundle is "cards/card.template.json".
    auto card = bundle->LoadAsset<Engine::Template>("cards/card", error);
    ASSERT_NE(card, nullptr) << error;
    // The capital C shows where the name comes from: the object in the JSON is "Card", the file is
    // "card".
    EXPECT_EQ(card->GetName(), "Card") << "made from the file's text";

    // A type the registry has no loader for is refused by name; once the registry has one, the
    // bundle makes it with that loader from its own files.
    EXPECT_EQ(bundle->LoadAsset<Note>("notes/a", error), nullptr);
    EXPECT_NE(error.find("no asset loader"), std::string::npos) << error;
    // The loader gets the extensionless name and adds its own ending, so "notes/a" reads
    // "notes/a.note". The registry is global, so the loader is set there and not on this bundle.
    Engine::GetAssets().SetLoader<Note>("Test.Note", [](Engine::AssetLoadContext& context) -> std::shared_ptr<Note> {
        auto bytes = context.Read(context.GetName() + ".note");
        // Returning null reports a missing file; the bundle turns it into an error that names both
        // the asset and the type, as the last check expects.
        if (!bytes)
            return nullptr;
        return std::make_shared<Note>(std::string(bytes->begin(), bytes->end()));
    });
    auto note = bundle->LoadAsset<Note>("notes/a", error);
    ASSERT_NE(note, nullptr) << error;
    EXPECT_EQ(note->text, "hello");
    EXPECT_EQ(bundle->LoadAsset<Note>("notes/none", error), nullptr);
    EXPECT_NE(error.find("'notes/none' as Test.Note"), std::string::npos) << error;
}

TEST(BundleTest, MalformedBytesAreRefused)
{
    Engine::BundleWriter writer;
    writer.Add("a.txt", Bytes("abcdef"));
    // The index of this one-entry bundle takes 35 bytes (0 to 34), followed by the 6 bytes of
    // data.
    const auto good = writer.Build();

    // Copies the good bytes and changes one, so each case breaks a single field.
    auto withByte = [&](size_t at, uint8_t value) {
        auto b = good;
        b[at] = value;
        return b;
    };
    // One byte is missing at the end, so the entry's size of 6 reaches past the data.
    auto truncated = std::vector<uint8_t>(good.begin(), good.end() - 1);
    // Layout: magic 0..3, version 4..7, count 8..11, name length 12..13, name 14..18, offset 19..26, size 27..34.
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* fragment;
    };
    // Numbers are stored low byte first. Setting byte 11 turns the count 1 into 0x7f000001, far
    // more entries than the file can hold, and setting byte 27 turns the size 6 into 200. Byte 14
    // is the first letter of the name, so "a.txt" becomes the absolute "/.txt".
    const Case cases[] = {
        { "empty", {}, "bad magic" },
        { "magic", withByte(0, 'X'), "bad magic" },
        { "version", withByte(4, 9), "version" },
        { "count", withByte(11, 0x7f), "count" },
        { "name escapes", [&] { auto b = good; b[14] = '/'; return b; }(), "unsafe" },
        { "size beyond end", withByte(27, 200), "outside" },
        { "data cut", truncated, "outside" },
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_EQ(Engine::Bundle::FromBytes("b", c.bytes, error), nullptr) << c.what;
        // The message is matched as well, because a refusal for another reason would hide that the
        // intended check did not run.
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.what << ": " << error;
    }
}

TEST(BundleManifestTest, BuildsFlatDependenciesAndRoundTrips)
{
    auto hash = Engine::Hash128::Compute(Bytes("x"));
    std::string error;
    // bundle depends on Y and X; Y depends on X.
    auto manifest = Engine::BundleManifest::Build(
        { { "bundle", hash, { "Y", "X" }, {} }, { "X", hash, {}, {} }, { "Y", hash, { "X" }, {} } }, error);
    ASSERT_NE(manifest, nullptr) << error;
    // X is reached twice, directly and through Y, but is listed once.
    EXPECT_EQ(manifest->GetAllDependencies("bundle"), (std::vector<std::string> { "X", "Y" }));
    EXPECT_EQ(manifest->GetAllDependencies("Y"), (std::vector<std::string> { "X" }));
    // The direct list keeps the order in which the dependencies were given and adds nothing
    // indirect.
    EXPECT_EQ(manifest->GetDirectDependencies("bundle"), (std::vector<std::string> { "Y", "X" }));

    auto parsed = Engine::BundleManifest::Parse(manifest->ToJson(), error);
    ASSERT_NE(parsed, nullptr) << error;
    EXPECT_EQ(parsed->GetAllBundles(), (std::vector<std::string> { "bundle", "X", "Y" }));
    EXPECT_EQ(parsed->GetBundleHash("X"), hash);
    EXPECT_EQ(parsed->GetAllDependencies("bundle"), manifest->GetAllDependencies("bundle"));
    // An unknown bundle gives an invalid hash instead of an error, so callers have to test
    // IsValid.
    EXPECT_FALSE(parsed->GetBundleHash("none").IsValid());
}

TEST(BundleManifestTest, RefusesBadManifests)
{
    auto hash = Engine::Hash128::Compute(Bytes("x"));
    std::string error;
    // a needs b and b needs a, so following the dependencies leads back to the start and a flat
    // list cannot be made.
    EXPECT_EQ(Engine::BundleManifest::Build({ { "a", hash, { "b" }, {} }, { "b", hash, { "a" }, {} } }, error), nullptr);
    EXPECT_NE(error.find("itself"), std::string::npos) << error;
    // A dependency must itself be listed in the manifest.
    EXPECT_EQ(Engine::BundleManifest::Build({ { "a", hash, { "missing" }, {} } }, error), nullptr);
    EXPECT_EQ(Engine::BundleManifest::Build({ { "../a", hash, {}, {} } }, error), nullptr);
    EXPECT_NE(error.find("unsafe"), std::string::npos) << error;

    // In order: no JSON, an unsupported version, no bundle list, a hash that is not hex digits, a
    // dependency that is not listed, a name with a slash, and the same name twice. The slash is
    // refused because a bundle name must be a single file name.
    const char* texts[] = {
        "not json",
        R"({"version":2,"bundles":[]})",
        R"({"version":1})",
        R"({"version":1,"bundles":[{"name":"a","hash":"zz"}]})",
        R"({"version":1,"bundles":[{"name":"a","hash":"00000000000000000000000000000001","dependencies":["b"]}]})",
        R"({"version":1,"bundles":[{"name":"a/b","hash":"00000000000000000000000000000001"}]})",
        R"({"version":1,"bundles":[{"name":"a","hash":"00000000000000000000000000000001"},{"name":"a","hash":"00000000000000000000000000000001"}]})",
    };
    for (const char* text : texts)
        EXPECT_EQ(Engine::BundleManifest::Parse(text, error), nullptr) << text;
}

TEST(Hash128Test, ParseAndPrint)
{
    auto hash = Engine::Hash128::Compute(Bytes("abc"));
    EXPECT_EQ(hash.ToString(), "ba7816bf8f01cfea414140de5dae2223"); // SHA-256("abc"), first half
    // Upper-case digits parse to the same value, while ToString prints lower case.
    EXPECT_EQ(Engine::Hash128::Parse("BA7816BF8F01CFEA414140DE5DAE2223"), hash);
    EXPECT_FALSE(Engine::Hash128::Parse("ba7816bf").has_value());
    // This text has the right length of 32, so it is the "g" and the space that get it refused;
    // the line above covers the wrong length.
    EXPECT_FALSE(Engine::Hash128::Parse("g a7816bf8f01cfea414140de5dae222").has_value());
    // A default-made hash counts as "no hash", which is what the manifest returns for unknown
    // names.
    EXPECT_FALSE(Engine::Hash128 {}.IsValid());
}

} // namespace
