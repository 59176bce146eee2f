/*
 * Writes a small set of SVG sources, one model template and a catalogue into a temporary content
 * folder, runs the art build into a second temporary folder, and checks the pictures and sidecar
 * files that come out. The fixture prepares the sources before each test, and a test may then edit
 * a source or delete an output and build again to see what is redone. The layer test skips the
 * build and asks for the tinted layers of the template directly. The expected trims and colours
 * come straight from the shapes and dye lists written in SetUp, so changing those means changing
 * the assertions too.
 */
#include "tools/contentbuild/ArtBuild.h"

#include "platform/bundle/Bundle.h"
#include "platform/render/Image.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace
{

namespace fs = std::filesystem;
using nlohmann::json;

// An output stream doesn't create missing folders, so the parents are made first. Writing to an
// existing path replaces its text, which is how a test changes a source.
void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Svg(int w, int h, const std::string& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
           "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\">" + body + "</svg>";
}

// A missing file gives a null value and malformed text a discarded one, without an exception, so
// the comparison in the test fails instead of the run stopping.
json ReadJson(const fs::path& path)
{
    auto bytes = Engine::ReadFileBytes(path);
    return bytes ? json::parse(bytes->begin(), bytes->end(), nullptr, false) : json();
}

// Builds one child of the model: an image showing the sprite, plus the part settings that decide
// how it is tinted. A null partSprite leaves only the image.
json ImageObject(const std::string& name, const std::string& sprite, const json& partSprite)
{
    json components = json::array({ { { "type", "Engine.UIImage" }, { "fields", { { "m_sprite", sprite } } } } });
    if (!partSprite.is_null())
        components.push_back({ { "type", "Plume.ObjectPartSprite" }, { "fields", partSprite } });
    return { { "name", name }, { "components", components } };
}

// A model of three images: skin, a dyeable one with a custom entry for the set "B", a fixed one.
class ArtBuildTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each model picture has a 100 x 200 artboard with its shape at a known place. This one
        // starts at (10, 20) and is 30 x 40, the numbers the trim test expects back.
        Write(m_content / "art/models/m/skin_a.svg", Svg(100, 200, "<rect x=\"10\" y=\"20\" width=\"30\" height=\"40\" fill=\"#fff\"/>"));
        Write(m_content / "art/models/m/dye_b.svg", Svg(100, 200, "<rect x=\"50\" y=\"150\" width=\"20\" height=\"10\" fill=\"#fff\"/>"));
        Write(m_content / "art/models/m/fixed_c.svg", Svg(100, 200, "<rect x=\"0\" y=\"0\" width=\"100\" height=\"200\" fill=\"#f00\"/>"));
        Write(m_content / "art/icons/icon_x.svg", Svg(64, 64, "<circle cx=\"32\" cy=\"32\" r=\"20\" fill=\"#000\"/>"));
        Write(m_content / "art/ui/panel.svg", Svg(40, 40, "<rect x=\"4\" y=\"4\" width=\"32\" height=\"32\" fill=\"#00f\"/>"));
        // Set A is red and set B is green here, while the custom entry below makes B blue. The
        // differing blues and greens let a test tell which of the two lists was used.
        json dyes = json::array({ { { "m_name", "A" }, { "m_color", { 1, 0, 0, 1 } }, { "m_sprite", "" } },
                                  { { "m_name", "B" }, { "m_color", { 0, 1, 0, 1 } }, { "m_sprite", "" } } });
        json custom = json::array({ { { "m_name", "B" }, { "m_color", { 0, 0, 1, 1 } }, { "m_sprite", "" } } });
        json root = { { "name", "obj_m" },
                      { "components", json::array({ { { "type", "Plume.ObjectPart" },
                                                      { "fields", { { "m_listDyeData", dyes } } } } }) },
                      { "children", json::array({ ImageObject("a", "art/models/m/skin_a", { { "m_isSkin", true } }),
                                                  ImageObject("b", "art/models/m/dye_b", { { "m_customDyeData", custom } }),
                                                  ImageObject("c", "art/models/m/fixed_c", { { "m_isFixedDye", true } }) }) } };
        Write(m_content / "resources/models/obj_m.template.json", json { { "objects", json::array({ root }) } }.dump());
        // The preview name pv_m is what the build's picture of the whole model is called, looked
        // for later as pv_m.png.
        json catalogue = { { "parts", json::array() },
                           { "models", json::array({ { { "guid", "m" }, { "template", "models/obj_m" }, { "preview", "pv_m" } } }) },
                           { "skins", json::array({ { { "name", "S" }, { "color", { 0.5, 0.5, 0.5 } } } }) } };
        Write(m_content / "resources/catalogue/CharacterParts.json", catalogue.dump());
    }

    // Each call uses the same two folders, so a second build in one test meets the outputs of the
    // first.
    Tools::ArtBuildResult Build() { return Tools::BuildArt({ m_content.Path(), m_out.Path() }); }

    PlumeTest::TempFolder m_content { "plume-art-src" };
    PlumeTest::TempFolder m_out { "plume-art-out" };
};

TEST_F(ArtBuildTest, TrimsEachPictureAndKeepsItsPlaceOnTheArtboard)
{
    auto result = Build();
    ASSERT_TRUE(result.ok) << result.error;
    // Three model pictures, one icon and one UI panel make five; the model's preview is not
    // counted.
    EXPECT_EQ(5u, result.rasterised);

    auto skin = Engine::Image::LoadFile((m_out / "art/models/m/skin_a.png").string());
    ASSERT_TRUE(skin);
    EXPECT_EQ(30, skin->GetWidth());
    EXPECT_EQ(40, skin->GetHeight());
    // The first two numbers are where the trimmed picture sits and the last two the full artboard,
    // so a 30 x 40 picture can still be placed at (10, 20) of 100 x 200.
    EXPECT_EQ(json::array({ 10, 20, 100, 200 }), ReadJson(m_out / "art/models/m/skin_a.sprite.json")["trim"]);
    EXPECT_EQ(json::array({ 50, 150, 100, 200 }), ReadJson(m_out / "art/models/m/dye_b.sprite.json")["trim"]);

    // Icons are named as the catalogue names them; UI art keeps its whole picture.
    EXPECT_TRUE(fs::is_regular_file(m_out / "icon_x.png"));
    auto panel = Engine::Image::LoadFile((m_out / "art/ui/panel.png").string());
    ASSERT_TRUE(panel);
    // The panel's blue square is only 32 wide inside a 40 wide picture, so a width of 40 shows
    // that the empty border was kept.
    EXPECT_EQ(40, panel->GetWidth());
    EXPECT_FALSE(ReadJson(m_out / "art/ui/panel.sprite.json").contains("trim"));

    auto preview = Engine::Image::LoadFile((m_out / "pv_m.png").string());
    ASSERT_TRUE(preview);
    EXPECT_EQ(192, preview->GetWidth());
    EXPECT_EQ(0, preview->GetPixel(0, 0)[3]) << "a transparent margin around the piece";
}

TEST_F(ArtBuildTest, RasterisesOnlyTheSourcesThatChanged)
{
    ASSERT_TRUE(Build().ok);
    auto again = Build();
    ASSERT_TRUE(again.ok) << again.error;
    // Nothing was touched between the two builds, so no source may be drawn again.
    EXPECT_EQ(0u, again.rasterised);

    // Moving the rectangle from x 50 to x 60 changes one source out of five. The count must be 1,
    // and the new trim proves that the output was really rewritten.
    Write(m_content / "art/models/m/dye_b.svg", Svg(100, 200, "<rect x=\"60\" y=\"150\" width=\"20\" height=\"10\" fill=\"#fff\"/>"));
    auto changed = Build();
    ASSERT_TRUE(changed.ok) << changed.error;
    EXPECT_EQ(1u, changed.rasterised);
    EXPECT_EQ(json::array({ 60, 150, 100, 200 }), ReadJson(m_out / "art/models/m/dye_b.sprite.json")["trim"]);

    // A lost output is made again even though its source did not change.
    fs::remove(m_out / "art/models/m/skin_a.png");
    EXPECT_EQ(1u, Build().rasterised);
}

TEST_F(ArtBuildTest, LayersAreTintedAsTheObjectPartTintsThem)
{
    std::vector<Tools::ArtLayer> layers;
    int dyeCount = 0;
    std::string error;
    const Engine::Color skin { 0.8f, 0.6f, 0.4f, 1 };
    struct Case
    {
        int dye;
        Engine::Color dyeable;
    };
    // Dye 0 is set A, plain red. Dye 1 is set B, whose custom blue wins over the green of the
    // shared list. Dye -1 selects no set, so the dyeable layer stays white.
    for (const Case& c : { Case { 0, { 1, 0, 0, 1 } }, Case { 1, { 0, 0, 1, 1 } }, Case { -1, Engine::Color::White() } })
    {
        // The same vector goes in on every round, so three layers on the later rounds also show
        // that earlier contents are replaced, not added to.
        ASSERT_TRUE(Tools::ModelLayers(m_content.Path(), "models/obj_m", skin, c.dye, layers, dyeCount, error)) << error;
        ASSERT_EQ(3u, layers.size());
        EXPECT_EQ(2, dyeCount);
        EXPECT_EQ(skin, layers[0].color) << "skin ignores dye " << c.dye;
        EXPECT_EQ(c.dyeable, layers[1].color) << "dye " << c.dye << " (set B has a custom entry)";
        EXPECT_EQ(Engine::Color::White(), layers[2].color) << "fixed keeps its own colour under dye " << c.dye;
    }
}

TEST_F(ArtBuildTest, AFailingSourceNamesTheFile)
{
    // The fixture's five good sources are still there, so the error has to single out this one by
    // name.
    Write(m_content / "art/models/m/broken.svg", "<svg this is not");
    auto result = Build();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(std::string::npos, result.error.find("broken.svg")) << result.error;
}

} // namespace
