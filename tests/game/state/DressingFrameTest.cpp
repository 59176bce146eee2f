// Which part of the figure the bag and the shop show while a part is chosen: the catalogue
// says it per part, and the shipped catalogue frames what a player expects.
#include "game/state/CharacterPartsLoader.h"
#include "game/state/DressingFrame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

namespace
{

using Plume::DressingFrame;

// Wraps one part in the smallest catalogue the loader takes. The arrays are built with json::array
// because a bare braced list may be read as an object or collapse to its single element.
nlohmann::json Catalogue(const nlohmann::json& part)
{
    return { { "parts", nlohmann::json::array({ part }) }, { "models", nlohmann::json::array() },
             { "skins", nlohmann::json::array() } };
}

// A part without a frame shows the whole figure, while a frame that is given must match exactly:
// "Feet" with a capital, an empty string and the number 3 each make the load fail.
TEST(DressingFrameTest, ThePartsFrameIsReadFromTheCatalogueAndABadOneIsRefused)
{
    struct Case
    {
        nlohmann::json frame; // null: not given
        bool loads;
        DressingFrame expected;
    };
    const Case cases[] = {
        { nullptr, true, DressingFrame::WHOLE }, { "feet", true, DressingFrame::FEET },
        { "head", true, DressingFrame::HEAD },   { "upper", true, DressingFrame::UPPER },
        { "lower", true, DressingFrame::LOWER }, { "whole", true, DressingFrame::WHOLE },
        { "Feet", false, {} },                   { "", false, {} },
        { 3, false, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frame.dump());
        nlohmann::json part = { { "asset", "shoes" }, { "partName", "PART_SHOES" } };
        // Leaves the key out altogether for the null case, so it tests an absent frame and not a
        // JSON null.
        if (!c.frame.is_null())
            part["frame"] = c.frame;
        std::string error;
        auto parts = Plume::CharacterPartsLoader::LoadJson(Catalogue(part), "test.json", {}, &error);
        // Has to be an assertion that ends the test, since the code below reads the first part of
        // the loaded catalogue.
        ASSERT_EQ(bool(parts), c.loads) << error;
        if (!c.loads)
        {
            // The message must name the offending key so that whoever edits the catalogue can find
            // it.
            EXPECT_NE(error.find("frame"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(Plume::DressingFrameOf(parts->listParts().front().get()), c.expected);
    }
    // With no part chosen there is no catalogue entry to ask, and the whole figure is the answer.
    EXPECT_EQ(Plume::DressingFrameOf(nullptr), DressingFrame::WHOLE);
}

// Loads the real catalogue file from the source tree, so an edit to a part's frame there has to be
// matched in this table.
TEST(DressingFrameTest, TheShippedCatalogueShowsFeetForShoesTheHeadForFacesAndTheFigureForOnePieces)
{
    std::string error;
    auto parts = Plume::CharacterPartsLoader::LoadFile(
        std::string(PLUME_SOURCE_DIR) + "/content/resources/catalogue/CharacterParts.json", {}, &error);
    ASSERT_TRUE(parts) << error;
    const std::map<std::string, DressingFrame> expected = {
        { "shoes", DressingFrame::FEET },      { "socks", DressingFrame::LOWER },   { "bottom", DressingFrame::LOWER },
        { "top", DressingFrame::UPPER },       { "accessory", DressingFrame::UPPER }, { "hair_front", DressingFrame::HEAD },
        { "hair_back", DressingFrame::HEAD },  { "eyes", DressingFrame::HEAD },    { "brows", DressingFrame::HEAD },
        { "mouth", DressingFrame::HEAD },      { "headwear", DressingFrame::HEAD }, { "onepiece", DressingFrame::WHOLE },
        { "object", DressingFrame::WHOLE },    { "message", DressingFrame::WHOLE },
    };
    for (const auto& part : parts->listParts())
    {
        // Parts that are not in the table are passed over, so a new part is checked only once it
        // has a row here.
        if (auto it = expected.find(part->assetName()); it != expected.end())
        {
            EXPECT_EQ(Plume::DressingFrameOf(part.get()), it->second) << part->assetName();
        }
    }
}

// Tests limits instead of exact numbers, which leaves room to tune the regions as long as each
// still shows what its name promises.
TEST(DressingFrameTest, EachFramingShowsItsPartOfTheFigure)
{
    // Character units: the artboard's feet at y -530, the top of the hair near 520.
    const Plume::DressingRegion whole = Plume::DressingRegionOf(DressingFrame::WHOLE);
    const Plume::DressingRegion head = Plume::DressingRegionOf(DressingFrame::HEAD);
    const Plume::DressingRegion feet = Plume::DressingRegionOf(DressingFrame::FEET);
    const Plume::DressingRegion upper = Plume::DressingRegionOf(DressingFrame::UPPER);
    const Plume::DressingRegion lower = Plume::DressingRegionOf(DressingFrame::LOWER);
    EXPECT_LE(whole.yMin, -530);
    EXPECT_GE(whole.yMax, 500);
    EXPECT_LE(feet.yMin, -530) << "the soles";
    EXPECT_LT(feet.yMax, -200) << "no higher than the knees";
    EXPECT_GE(head.yMax, 500) << "the top of the hair";
    EXPECT_GT(head.yMin, 0) << "no lower than the neck";
    // Neighbouring regions must overlap: the upper one reaches above the head region's lower edge,
    // and the lower one below the feet region's upper edge.
    EXPECT_GT(upper.yMax, head.yMin);
    EXPECT_LT(lower.yMin, feet.yMax);
    // No framing may cover more than the whole figure. The added 1 lets the whole region pass the
    // strict comparison with itself.
    for (const auto& r : { whole, head, feet, upper, lower })
        EXPECT_LT(r.Width() * r.Height(), whole.Width() * whole.Height() + 1);
}

} // namespace
