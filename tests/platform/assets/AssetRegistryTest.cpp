/*
 * Checks the path from an asset name to a loaded object: the registry searches its sources in
 * order, a loader for the requested type parses the bytes, and the result is cached under its
 * name. The fixture fills a temporary folder with good and broken files and adds its "res"
 * subfolder as a source, so tests can also load scenes whose fields name assets. Failures are
 * expected as null or false results together with a logged error, which the tests read through
 * LogCapture. The SpriteFrameTest cases need none of this and feed JSON text straight to the
 * parsers.
 */
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/FontAsset.h"
#include "platform/assets/SpriteFrame.h"
#include "platform/render/Texture.h"
#include "platform/engine/Template.h"
#include "platform/scene/SceneLoader.h"

#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <SDL_ttf.h>

#include <fstream>

namespace
{

// The temporary stream closes at the end of its statement, so the text is on disk before a test
// loads it.
void WriteFile(const std::filesystem::path& path, std::string_view text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

/// A component with an asset reference, for scene files that name assets.
class Notes : public Engine::Component
{
public:
    std::shared_ptr<Engine::TextAsset> m_table;
    std::shared_ptr<Engine::Template> m_card;

    static void Describe(Engine::TypeBuilder<Notes>& type)
    {
        // These strings are the names scene files must use: "AssetTest.Notes" as the component
        // type and "m_table" and "m_card" as field keys.
        type.Name("AssetTest.Notes").Field("m_table", &Notes::m_table).Field("m_card", &Notes::m_card);
    }
};

class AssetRegistryTest : public PlumeTest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Registered before any scene is loaded, since home.scene.json and lost.scene.json refer
        // to the component by its type name.
        Engine::ComponentRegistry::Register<Notes>();
        WriteFile(m_folder / "res/tables/lang.txt", "\xEF\xBB\xBFKEY_TEXT,en\nHELLO,Hello\n");
        WriteFile(m_folder / "res/AssetInfo.txt", "info");
        WriteFile(m_folder / "res/cards/card.template.json",
                  R"({"objects":[{"name":"Card","children":[{"name":"Face"}]}]})");
        WriteFile(m_folder / "res/cards/broken.template.json", R"({"objects":[{"name":"Card","colour":1}]})");
        WriteFile(m_folder / "res/home.scene.json",
                  R"({"objects":[{"name":"Home","components":[{"type":"AssetTest.Notes","fields":{"m_table":"tables/lang","m_card":"cards/card"}}]}]})");
        WriteFile(m_folder / "res/lost.scene.json",
                  R"({"objects":[{"name":"Lost","components":[{"type":"AssetTest.Notes","fields":{"m_table":"tables/none"}}]}]})");
        // Lies one level above the source folder, so "../secret" with ".txt" added names a file
        // that really exists. Its refusal therefore can't be mistaken for a missing file.
        WriteFile(m_folder / "secret.txt", "outside the resources folder");
        m_assets.AddSource(std::make_shared<Engine::FolderSource>(m_folder / "res"));
    }

    PlumeTest::TempFolder m_folder { "plume-assets" };
    Engine::AssetRegistry& m_assets { Engine::GetAssets() };
};

TEST_F(AssetRegistryTest, TextAssetsLoadByNameOnceAndUnloadAgain)
{
    auto table = m_assets.Load<Engine::TextAsset>("tables/lang");
    ASSERT_TRUE(table);
    EXPECT_EQ("KEY_TEXT,en\nHELLO,Hello\n", table->GetText()); // the byte-order mark is dropped
    EXPECT_EQ(table, m_assets.Load<Engine::TextAsset>("tables/lang"));
    // A name that already carries its extension works as well as one without.
    EXPECT_EQ("info", m_assets.Load<Engine::TextAsset>("AssetInfo.txt")->GetText());

    // The cache answers until the name is unloaded; a holder keeps its copy.
    WriteFile(m_folder / "res/tables/lang.txt", "changed");
    EXPECT_EQ(table, m_assets.Load<Engine::TextAsset>("tables/lang"));
    EXPECT_TRUE(m_assets.Unload("tables/lang"));
    EXPECT_FALSE(m_assets.Unload("tables/lang"));
    // Find looks only in the cache: the file is still on disk, yet the unloaded name gives null.
    EXPECT_EQ(nullptr, m_assets.Find<Engine::TextAsset>("tables/lang"));
    EXPECT_EQ("changed", m_assets.Load<Engine::TextAsset>("tables/lang")->GetText());
    EXPECT_EQ("KEY_TEXT,en\nHELLO,Hello\n", table->GetText());

    m_assets.UnloadAll();
    // The count covers the registry's own entries, so it drops to zero although table still holds
    // an object.
    EXPECT_EQ(0u, m_assets.GetCachedCount());
}

TEST_F(AssetRegistryTest, LaterSourcesAnswerForWhatEarlierOnesLack)
{
    PlumeTest::TempFolder second("plume-assets-2");
    WriteFile(second / "tables/lang.txt", "second");
    WriteFile(second / "tables/extra.txt", "extra");
    m_assets.AddSource(std::make_shared<Engine::FolderSource>(second.Path()));
    EXPECT_EQ("extra", m_assets.Load<Engine::TextAsset>("tables/extra")->GetText());
    // Both folders have tables/lang.txt; the source added first, in SetUp, keeps answering for it.
    EXPECT_NE("second", m_assets.Load<Engine::TextAsset>("tables/lang")->GetText());
}

TEST_F(AssetRegistryTest, NamesThatLeaveTheSourceAreRefused)
{
    struct Case
    {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        { "../secret", "'..'" },     { "tables/../../secret", "'..'" }, { "/etc/hostname", "absolute" },
        { "tables//lang", "empty" }, { "tables\\lang", "backslash" },  { "", "empty" },
        { "./tables/lang", "'.'" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case keeps an earlier case's message from satisfying this one.
        Engine::LogCapture capture;
        EXPECT_EQ(nullptr, m_assets.Load<Engine::TextAsset>(c.name));
        EXPECT_TRUE(capture.Contains(c.reason, Engine::LogLevel::Error));
        // ReadFile takes a full file name, so the extension that Load would supply is added by
        // hand. The name rules must hold on this route too.
        EXPECT_FALSE(m_assets.ReadFile(std::string(c.name) + ".txt"));
    }
}

TEST_F(AssetRegistryTest, MissingAssetsAndMissingLoadersAreDiagnostics)
{
    Engine::LogCapture capture;
    EXPECT_EQ(nullptr, m_assets.Load<Engine::TextAsset>("tables/none"));
    EXPECT_TRUE(capture.Contains("'tables/none' (Engine.TextAsset): no file", Engine::LogLevel::Error));
    // tables/lang does exist, so this failure comes from the type alone: nothing is registered to
    // load a std::string.
    EXPECT_EQ(nullptr, m_assets.Load<std::string>("tables/lang"));
    EXPECT_TRUE(capture.Contains("no loader for this asset type", Engine::LogLevel::Error));
}

TEST_F(AssetRegistryTest, TemplatesLoadFromFilesAndBadOnesNameTheirError)
{
    auto card = m_assets.Load<Engine::Template>("cards/card");
    ASSERT_TRUE(card);
    EXPECT_NE(nullptr, card->Root().Find("Face"));

    Engine::LogCapture capture;
    EXPECT_EQ(nullptr, m_assets.Load<Engine::Template>("cards/broken"));
    EXPECT_TRUE(capture.Contains("cards/broken.template.json 'Card' colour: unknown key", Engine::LogLevel::Error));
}

TEST_F(AssetRegistryTest, SceneFieldsNameAssetsAndAMissingOneFailsTheLoad)
{
    ASSERT_TRUE(Engine::LoadSceneAsset("home"));
    Notes* notes = Engine::FindComponent<Notes>();
    ASSERT_TRUE(notes);
    // Pointers are compared, not contents: the scene's fields share the objects in the registry's
    // cache. Find does not load, so loading the scene must have put them there.
    EXPECT_EQ(m_assets.Find<Engine::TextAsset>("tables/lang"), notes->m_table);
    EXPECT_EQ(m_assets.Find<Engine::Template>("cards/card"), notes->m_card);

    Engine::LogCapture capture;
    EXPECT_FALSE(Engine::LoadSceneAsset("lost"));
    EXPECT_TRUE(capture.Contains("lost.scene.json 'Lost' AssetTest.Notes.m_table: asset 'tables/none' cannot be loaded",
                                 Engine::LogLevel::Error));
    // The failed load leaves the earlier scene current, so a bad scene file does not cost the
    // running one.
    EXPECT_EQ("home", Engine::CurrentSceneName());
    EXPECT_FALSE(Engine::LoadSceneAsset("nowhere"));
    EXPECT_TRUE(capture.Contains("No file 'nowhere.scene.json'", Engine::LogLevel::Error));
}

TEST_F(AssetRegistryTest, FontsOpenFromTheirBytes)
{
    const std::filesystem::path system = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    if (!std::filesystem::exists(system))
        GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    std::filesystem::create_directories(m_folder / "res/fonts");
    // A link puts the system font inside the source folder without copying it, under a name the
    // registry can find by trying font extensions.
    std::filesystem::create_symlink(system, m_folder / "res/fonts/body.ttc");
    auto font = m_assets.Load<Engine::FontAsset>("fonts/body");
    ASSERT_TRUE(font);
    EXPECT_EQ(m_folder / "res/fonts/body.ttc", font->GetLocalPath());
    TTF_Font* opened = font->Open(24);
    ASSERT_TRUE(opened);
    EXPECT_GT(TTF_FontHeight(opened), 20);
    // An opened size is kept by the asset and handed out again, so callers share the pointer and
    // must not close it themselves.
    EXPECT_EQ(opened, font->Open(24));

    Engine::LogCapture capture;
    EXPECT_EQ(nullptr, font->Open(0));
    EXPECT_EQ(nullptr, m_assets.Load<Engine::FontAsset>("fonts/none"));
    EXPECT_TRUE(capture.Contains("(.ttf, .otf, .ttc)", Engine::LogLevel::Error));
}

TEST(SpriteFrameTest, ReadsRegionsPivotsAndBordersAndRefusesBadOnes)
{
    Engine::SpriteFrame frame;
    std::string reason;
    // The region is x, y, width, height. It reaches the bottom edge exactly (8 + 24 = 32), which
    // is still inside the 64x32 picture.
    ASSERT_TRUE(Engine::ParseSpriteFrame(R"({"region":[4,8,16,24],"pivot":[0.5,0],"border":[2,3,4,5]})", 64, 32, frame, reason));
    EXPECT_EQ(4, frame.x);
    EXPECT_EQ(8, frame.y);
    EXPECT_EQ(16, frame.width);
    EXPECT_EQ(24, frame.height);
    EXPECT_FLOAT_EQ(0.0f, frame.pivotY);
    EXPECT_FLOAT_EQ(5.0f, frame.border[3]);
    EXPECT_TRUE(frame.HasBorder());

    // The same frame is reused and still holds the 16x24 region, so an empty description must
    // write the defaults, the whole picture and a centred pivot, over it.
    ASSERT_TRUE(Engine::ParseSpriteFrame("{}", 64, 32, frame, reason));
    EXPECT_EQ(64, frame.width);
    EXPECT_EQ(32, frame.height);
    EXPECT_FLOAT_EQ(0.5f, frame.pivotX);

    struct Case
    {
        const char* json;
        const char* reason;
    };
    // Some limits in numbers: x 60 plus width 8 is 68, past the 64-pixel width; borders of 40 on
    // opposite sides take 80 of 64; 1e999 is too large for a double and already fails as JSON. A
    // misspelt key is an error, so a typo can't silently fall back to a default.
    const Case bad[] = {
        { R"({"region":[60,0,8,8]})", "leaves the 64x32 picture" },
        { R"({"region":[0,0,0,8]})", "or is empty" },
        { R"({"region":[0,0,8]})", "four whole numbers" },
        { R"({"region":[0,0,8.5,8]})", "four whole numbers" },
        { R"({"pivot":"middle"})", "two numbers" },
        { R"({"border":[40,0,40,0]})", "wider or taller" },
        { R"({"border":[-1,0,0,0]})", ">= 0" },
        { R"({"regoin":[0,0,8,8]})", "unknown key 'regoin'" },
        { R"({"region":)", "not valid JSON" },
        { R"({"pivot":[1e999,0]})", "not valid JSON" },
    };
    for (const Case& c : bad)
    {
        SCOPED_TRACE(c.json);
        // Cleared so that a message left by the previous case can't match.
        reason.clear();
        EXPECT_FALSE(Engine::ParseSpriteFrame(c.json, 64, 32, frame, reason));
        EXPECT_NE(std::string::npos, reason.find(c.reason)) << reason;
    }
}

TEST(SpriteFrameTest, ATrimmedSpriteDrawsItsPixelsWhereTheyWereOnTheArtboard)
{
    Engine::SpriteFrame frame;
    std::string reason;
    // The 30x40 picture sits at 10,20 on a 100x200 artboard. The bad ones below overrun its width
    // (80 + 30 = 110), overrun its height (170 + 40 = 210) or give an artboard of zero width.
    ASSERT_TRUE(Engine::ParseSpriteFrame(R"({"trim":[10,20,100,200]})", 30, 40, frame, reason)) << reason;
    for (const char* bad : { R"({"trim":[80,0,100,200]})", R"({"trim":[0,170,100,200]})", R"({"trim":[0,0,0,200]})" })
        EXPECT_FALSE(Engine::ParseSpriteFrame(bad, 30, 40, frame, reason)) << bad;

    Engine::Sprite sprite(nullptr, { 0, 0, 30, 40 });
    sprite.SetTrim({ 100, 200 }, { 10, 20 });
    // Layout sees the artboard's size, not the 30x40 pixels left after trimming.
    EXPECT_EQ((Engine::Vec2 { 100, 200 }), sprite.GetNativeSize());
    // Drawn over the artboard at twice its size, y up: rows counted from the top come down.
    Engine::Rect drawn = sprite.TrimmedRect({ -100, -200, 200, 400 });
    // At scale 2 the left edge is -100 + 10 * 2 = -80. The target's top is -200 + 400 = 200; going
    // down 20 * 2 = 40 and then the drawn height of 40 * 2 = 80 gives y = 80. The size is 60x80.
    EXPECT_EQ((Engine::Rect { -80, 200 - 40 - 80, 60, 80 }), drawn);
}

TEST(SpriteFrameTest, SheetsNameTheirBadSprite)
{
    std::map<std::string, Engine::SpriteFrame> frames;
    std::string reason;
    ASSERT_TRUE(Engine::ParseSpriteSheet(R"({"sprites":{"star":{"region":[0,0,8,8]},"heart":{"region":[8,0,8,8],"pivot":[0,0]}}})",
                                         16, 8, frames, reason));
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(8, frames["heart"].x);
    // The moon region ends at 12 + 8 = 20 in a picture 16 wide. One bad sprite fails the whole
    // sheet, and the reason says which one.
    EXPECT_FALSE(Engine::ParseSpriteSheet(R"({"sprites":{"star":{"region":[0,0,8,8]},"moon":{"region":[12,0,8,8]}}})", 16, 8,
                                          frames, reason));
    EXPECT_NE(std::string::npos, reason.find("sprite 'moon'")) << reason;
    EXPECT_FALSE(Engine::ParseSpriteSheet(R"({"frames":{}})", 16, 8, frames, reason));
}

} // namespace
