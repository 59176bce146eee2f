// A small piece's preview is drawn again from its source at the preview's scale, and a pair of
// details far apart (two cheeks) shows one of them.
#include "tools/contentbuild/ArtBuild.h"

#include "platform/render/Image.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace
{

namespace fs = std::filesystem;
using nlohmann::json;

void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Two dots 10 wide, 60 apart, on a 200 x 100 artboard, on half pixels (so their body-scale
// picture has soft edges); the left one red, the right one blue.
const char* PAIR = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 100\" width=\"200\" height=\"100\">"
                   "<rect x=\"60.5\" y=\"45\" width=\"10\" height=\"10\" fill=\"#f00\"/>"
                   "<rect x=\"130.5\" y=\"45\" width=\"10\" height=\"10\" fill=\"#00f\"/></svg>";

/// The visible bounds of a preview and whether any visible pixel is mostly blue.
struct Seen
{
    int width { 0 };
    bool blue { false };
    int softAcross { 0 }; // partly covered pixels on the middle row
};

Seen Look(const Engine::Image& image)
{
    int minX = image.GetWidth(), maxX = -1;
    Seen seen;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            auto p = image.GetPixel(x, y);
            if (p[3] == 0)
                continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            seen.blue = seen.blue || p[2] > 128;
            if (y == image.GetHeight() / 2 && p[3] < 250)
                ++seen.softAcross;
        }
    seen.width = maxX >= minX ? maxX - minX + 1 : 0;
    return seen;
}

class PreviewZoomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Write(m_content / "art/models/p/dye_p.svg", PAIR);
        json root = { { "name", "obj_p" },
                      { "components", json::array({ { { "type", "Plume.ObjectPart" }, { "fields", json::object() } } }) },
                      { "children", json::array({ { { "name", "p" },
                                                    { "components", json::array({ { { "type", "Engine.UIImage" },
                                                                                    { "fields", { { "m_sprite", "art/models/p/dye_p" } } } } }) } } }) } };
        Write(m_content / "resources/models/obj_p.template.json", json { { "objects", json::array({ root }) } }.dump());
        json catalogue = { { "parts", json::array() },
                           { "models", json::array({ { { "guid", "dots" }, { "part", "cheeks" }, { "template", "models/obj_p" },
                                                       { "preview", "pv_p" } } }) },
                           { "skins", json::array() } };
        Write(m_content / "resources/catalogue/CharacterParts.json", catalogue.dump());
    }

    Seen Preview()
    {
        auto result = Tools::BuildArt({ m_content.Path(), m_out.Path() });
        EXPECT_TRUE(result.ok) << result.error;
        auto image = Engine::Image::LoadFile((m_out / "pv_p.png").string());
        EXPECT_TRUE(image);
        return image ? Look(*image) : Seen {};
    }

    PlumeTest::TempFolder m_content { "plume-zoom-src" };
    PlumeTest::TempFolder m_out { "plume-zoom-out" };
};

TEST_F(PreviewZoomTest, ASmallPieceIsDrawnAgainLargeAndSharp)
{
    Seen both = Preview();
    // 80 units wide at most four times: 320 does not fit 172, so 172; drawn from the source, each
    // edge of the two dots is at most one soft pixel (their blown-up picture blurs it over two).
    EXPECT_NEAR(172, both.width, 2);
    EXPECT_TRUE(both.blue) << "without a hint both dots show";
    EXPECT_LE(both.softAcross, 4);
}

TEST_F(PreviewZoomTest, OneOfAPairShowsTheLeftOneAndARebuildKeepsIt)
{
    Write(m_content / "art/previews.json", R"({"oneOfAPairParts": ["cheeks"]})");
    Seen one = Preview();
    EXPECT_NEAR(40, one.width, 1) << "one dot of 10, enlarged four times";
    EXPECT_FALSE(one.blue);
    // Nothing changed: the cached preview stands, and is still the one dot.
    Seen again = Preview();
    EXPECT_EQ(one.width, again.width);

    // A model named on its own gets the same.
    Write(m_content / "art/previews.json", R"({"oneOfAPairModels": ["dots"]})");
    EXPECT_FALSE(Preview().blue);
    // A broken hints file is reported, not ignored.
    Write(m_content / "art/previews.json", "{");
    EXPECT_FALSE(Tools::BuildArt({ m_content.Path(), m_out.Path() }).ok);
}

} // namespace
