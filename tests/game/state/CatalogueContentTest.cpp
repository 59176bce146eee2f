// The shipped wardrobe is content, so it is checked like content: every model has a preview,
// every tab an icon, dye sets stay within what the dye menu shows, identifiers are unique,
// every name exists in all five languages, shop prices stay in range, and every picture a
// template names was built. The audit runs over the real catalogue and over small broken
// fixtures that show it catches each fault.
#include "lib/localisation/StringLocalizer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using nlohmann::json;

// The index into the tables follows the localiser's column order, in which 0 is Korean and 4 is
// Japanese.
constexpr int kLanguages = 5;

// What the audit reads, with templates and sprites behind functions. The shipped files and the
// small fixture in memory can so go through the very same checks.
struct Content
{
    json catalogue;
    /// Template asset name ("models/obj_x") to its scene-file JSON; none when it cannot be read.
    std::function<const json*(const std::string&)> templateOf;
    /// Whether a sprite asset of that name was built.
    std::function<bool(const std::string&)> spriteExists;
    /// Text tables, one per language, in the localiser's order.
    std::vector<std::map<std::string, std::string>> names;
};

// A missing key and a value that is not text both read as empty, so the audit reports them as a
// missing name or picture instead of stopping with an exception.
std::string Str(const json& j, const char* key)
{
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns a reference to avoid copying whole template trees. The static empty array keeps that
// reference valid when the key is absent or holds no list.
const json& Items(const json& object, const char* key)
{
    static const json none = json::array();
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : none;
}

// Walks the object tree from the parent down and calls visit for each object with an image. The
// second argument is the part sprite on the same object, or null without one. An object without an
// image is passed over, but its children are still visited.
void VisitImages(const json& object, const std::function<void(const json& image, const json* sprite)>& visit)
{
    const json* image = nullptr;
    const json* sprite = nullptr;
    for (const auto& c : Items(object, "components"))
    {
        if (c.value("type", "") == "Engine.UIImage")
            image = &c;
        if (c.value("type", "") == "Plume.ObjectPartSprite")
            sprite = &c;
    }
    if (image)
        visit(*image, sprite);
    for (const auto& child : Items(object, "children"))
        VisitImages(child, visit);
}

// Gathers the problems instead of stopping at the first, so one run lists them together. The order
// of the passes matters: models are checked against the parts read before them, and default models
// and dye names are checked after the models have been gathered.
std::vector<std::string> Audit(const Content& content)
{
    std::vector<std::string> problems;
    auto note = [&](const std::string& what) { problems.push_back(what); };
    auto named = [&](const std::string& owner, const std::string& key) {
        if (key.empty())
        {
            note(owner + ": no name");
            return;
        }
        // Reports once per language, and an empty text counts as missing. The table list is
        // indexed unchecked, so it must hold an entry for each of the five languages.
        for (int lang = 0; lang < kLanguages; ++lang)
        {
            auto it = content.names[size_t(lang)].find(key);
            if (it == content.names[size_t(lang)].end() || it->second.empty())
                note(owner + ": name '" + key + "' missing in " + Vireo::StringLocalizer::ColName(lang));
        }
    };
    auto sprite = [&](const std::string& owner, const std::string& what, const std::string& name) {
        if (name.empty())
            note(owner + ": no " + what);
        else if (!content.spriteExists(name))
            note(owner + ": " + what + " '" + name + "' was not built");
    };

    std::map<std::string, std::string> partDefaults; // asset to its default model's guid
    for (const auto& part : content.catalogue.value("parts", json::array()))
    {
        std::string asset = Str(part, "asset");
        named("part " + asset, Str(part, "partName"));
        if (asset != "_def_body")
            sprite("part " + asset, "tab icon", Str(part, "icon"));
        // Stays empty for a part that names no default model, which the later pass accepts.
        partDefaults[asset] = Str(part, "defaultModel");
    }
    std::map<std::string, std::pair<std::string, bool>> modelParts; // guid to its part, owned from the start

    std::set<int> ids;
    std::set<std::string> guids;
    std::set<std::string> dyeNames;
    for (const auto& model : content.catalogue.value("models", json::array()))
    {
        std::string guid = Str(model, "guid");
        std::string owner = "model " + guid;
        // insert tells through second whether the value was new. A missing id reads as 0, so two
        // models without one are reported as a repeat.
        if (!ids.insert(model.value("uniqueID", 0)).second)
            note(owner + ": repeated uniqueID " + std::to_string(model.value("uniqueID", 0)));
        if (!guids.insert(guid).second)
            note(owner + ": repeated guid");
        named(owner, Str(model, "name"));
        sprite(owner, "preview", Str(model, "preview"));
        std::string part = Str(model, "part");
        // Checked against the parts gathered above, so a part counts as known even when it has no
        // default model.
        if (!partDefaults.count(part))
            note(owner + ": no such part '" + part + "'");
        modelParts[guid] = { part, model.value("getType", "SHOP") == "BEGINNING" };
        int price = model.value("price", 0);
        // Both bounds are allowed. A missing price reads as 0 and is reported for a shop model;
        // models of other kinds may be free. A missing getType counts as SHOP.
        if (model.value("getType", "SHOP") == "SHOP" && (price < 1 || price > 30))
            note(owner + ": shop price " + std::to_string(price) + " outside 1-30");

        const json* tpl = content.templateOf(Str(model, "template"));
        // Without a readable root object the dye and image checks have nothing to work on, so this
        // model is left after one report and the audit goes on with the next.
        if (!tpl || !tpl->contains("objects") || (*tpl)["objects"].empty())
        {
            note(owner + ": template '" + Str(model, "template") + "' cannot be read");
            continue;
        }
        const json& root = (*tpl)["objects"][0];
        // Dye sets are looked for on the root object only, while images are searched for in the
        // whole tree below.
        for (const auto& c : root.value("components", json::array()))
        {
            if (c.value("type", "") != "Plume.ObjectPart")
                continue;
            const json sets = c.value("fields", json::object()).value("m_listDyeData", json::array());
            // No dye sets at all is fine. A model that has some needs three to six, so 2 and 7 are
            // reported.
            if (!sets.empty() && (sets.size() < 3 || sets.size() > 6))
                note(owner + ": " + std::to_string(sets.size()) + " dye sets");
            for (const auto& set : sets)
            {
                // Names are gathered in a set and checked after the loop, so one shared by many
                // models is reported once per language and not once per model. A nameless dye set
                // adds an empty name, which is reported too.
                dyeNames.insert(Str(set, "m_name"));
                // A dye set may do with its colour alone, so an empty sprite is no fault here; a
                // sprite that is named must have been built.
                if (!Str(set, "m_sprite").empty())
                    sprite(owner, "dye sprite", Str(set, "m_sprite"));
            }
        }
        int images = 0;
        VisitImages(root, [&](const json& image, const json* partSprite) {
            ++images;
            // Unlike a dye's sprite, the one of an image is required: an empty name is a problem.
            sprite(owner, "image", Str(image.value("fields", json::object()), "m_sprite"));
            if (!partSprite)
                return;
            for (const auto& custom : partSprite->value("fields", json::object()).value("m_customDyeData", json::array()))
                if (!Str(custom, "m_sprite").empty())
                    sprite(owner, "custom dye sprite", Str(custom, "m_sprite"));
        });
        if (images == 0)
            note(owner + ": template has no image");
    }
    // what a part shows when nothing of it is worn (an old record without the part) is one of
    // its own models, and every player has it
    for (const auto& [asset, guid] : partDefaults)
    {
        if (guid.empty())
            continue;
        // The first test covers both a model that does not exist and one that belongs to another
        // part. Ownership is looked at only when the model fits the part, so a default gives at
        // most one report.
        auto it = modelParts.find(guid);
        if (it == modelParts.end() || it->second.first != asset)
            note("part " + asset + ": default model '" + guid + "' is not one of its models");
        else if (!it->second.second)
            note("part " + asset + ": default model '" + guid + "' is not owned from the start");
    }
    for (const auto& dye : dyeNames)
        named("dye set", dye);
    for (const auto& skin : content.catalogue.value("skins", json::array()))
        named("skin", Str(skin, "name"));
    return problems;
}

// Puts one problem on each line, for the failure message and for the text search in the test of
// the faults.
std::string Join(const std::vector<std::string>& lines)
{
    std::ostringstream out;
    for (const auto& l : lines)
        out << l << '\n';
    return out.str();
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty text, and the callers
// below rely on this to notice a missing template or table.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CatalogueContentTest, ShippedWardrobeIsComplete)
{
    const fs::path resources = fs::path(PLUME_SOURCE_DIR) / "content/resources";
    const fs::path generated = fs::path(PLUME_BINARY_DIR) / "bin/content/generated";
    Content content;
    content.catalogue = json::parse(ReadText(resources / "catalogue/CharacterParts.json"));
    // Keeps each template after its first read. Entries of a std::map do not move when others are
    // added, so the pointers handed to the audit stay valid.
    std::map<std::string, json> templates;
    content.templateOf = [&](const std::string& name) -> const json* {
        auto it = templates.find(name);
        if (it == templates.end())
        {
            std::string text = ReadText(resources / (name + ".template.json"));
            // Parsing without exceptions turns broken text into a discarded value, and a missing
            // file becomes null. Neither is an object, so both come out as a null pointer and the
            // audit reports the template.
            it = templates.emplace(name, text.empty() ? json() : json::parse(text, nullptr, false)).first;
        }
        return it->second.is_object() ? &it->second : nullptr;
    };
    content.spriteExists = [&](const std::string& name) {
        // A picture may be made by the build or lie ready among the resources; either place will
        // do.
        return fs::is_regular_file(generated / (name + ".png")) || fs::is_regular_file(resources / (name + ".png"));
    };
    const std::string table = ReadText(generated / "localisation/Localization.csv");
    ASSERT_FALSE(table.empty()) << "the merged text table was not built";
    content.names.resize(kLanguages);
    for (int lang = 0; lang < kLanguages; ++lang)
    {
        std::unordered_map<std::string, std::string> column;
        // Each pass picks one language's column out of the same table. A column that cannot be
        // read ends the test, since each name would otherwise be reported as missing.
        ASSERT_TRUE(Vireo::StringLocalizer::ParseTable(table, column, Vireo::StringLocalizer::ColName(lang)));
        content.names[size_t(lang)] = { column.begin(), column.end() };
    }
    auto problems = Audit(content);
    EXPECT_TRUE(problems.empty()) << Join(problems);

    // enough to play with: a wardrobe a first character can be made from, and more to buy
    const auto& models = content.catalogue["models"];
    size_t owned = 0;
    for (const auto& m : models)
        owned += m.value("getType", "SHOP") == "BEGINNING";
    // These are lower limits, so the wardrobe can grow without a change here.
    EXPECT_GE(models.size(), 160u);
    EXPECT_GE(owned, 30u);
    EXPECT_GE(content.catalogue["parts"].size(), 13u);
    EXPECT_GE(content.catalogue["skins"].size(), 8u);
}

// A minimal sound wardrobe; each case below breaks one thing in it.
struct Fixture
{
    json catalogue = json::parse(R"({
      "parts": [
        { "asset": "_def_body", "partName": "PART_BODY", "icon": "" },
        { "asset": "top", "partName": "PART_TOP", "icon": "icon_top" } ],
      "models": [
        { "uniqueID": 1000, "guid": "body", "name": "M_BODY", "part": "_def_body", "getType": "BEGINNING",
          "price": 0, "preview": "pv_body", "template": "models/obj_body" },
        { "uniqueID": 1300, "guid": "tee", "name": "M_TEE", "part": "top", "getType": "SHOP",
          "price": 12, "preview": "pv_tee", "template": "models/obj_tee" } ],
      "skins": [ { "name": "SKIN_A", "color": [1, 1, 1] } ] })");
    // The tee has exactly three dye sets, the fewest allowed, so taking one away is already a
    // fault. D_C has a sprite in its set and D_B one among the custom dyes, which gives both kinds
    // of dye picture something to break.
    std::map<std::string, json> templates {
        { "models/obj_body", json::parse(R"({ "objects": [ { "name": "obj_body",
            "components": [ { "type": "Plume.ObjectPart", "fields": {} } ],
            "children": [ { "name": "skin_body", "components": [
              { "type": "Engine.UIImage", "fields": { "m_sprite": "art/body/skin" } },
              { "type": "Plume.ObjectPartSprite", "fields": { "m_isSkin": true } } ] } ] } ] })") },
        { "models/obj_tee", json::parse(R"({ "objects": [ { "name": "obj_tee",
            "components": [ { "type": "Plume.ObjectPart", "fields": { "m_listDyeData": [
              { "m_name": "D_A", "m_color": [1, 1, 1, 1], "m_sprite": "" },
              { "m_name": "D_B", "m_color": [1, 0, 0, 1], "m_sprite": "" },
              { "m_name": "D_C", "m_color": [0, 0, 1, 1], "m_sprite": "art/tee/dye@D_C" } ] } } ],
            "children": [ { "name": "dye_main", "components": [
              { "type": "Engine.UIImage", "fields": { "m_sprite": "art/tee/dye" } },
              { "type": "Plume.ObjectPartSprite", "fields": { "m_customDyeData": [
                { "m_name": "D_B", "m_color": [1, 1, 1, 1], "m_sprite": "art/tee/dye@D_B" } ] } } ] },
              { "name": "line_main", "components": [
              { "type": "Engine.UIImage", "fields": { "m_sprite": "art/tee/line" } } ] } ] } ] })") },
    };
    // Exactly the pictures that the catalogue and templates above refer to, each of them once, so
    // erasing a name breaks a single reference.
    std::set<std::string> sprites { "icon_top", "pv_body", "pv_tee", "art/body/skin", "art/tee/dye",
                                    "art/tee/dye@D_B", "art/tee/dye@D_C", "art/tee/line" };
    std::vector<std::map<std::string, std::string>> names;

    Fixture()
    {
        // The text carries the language's index, such as M_TEE_4, so that the five tables differ
        // and none is empty.
        for (int lang = 0; lang < kLanguages; ++lang)
        {
            std::map<std::string, std::string> t;
            for (const char* key : { "PART_BODY", "PART_TOP", "M_BODY", "M_TEE", "D_A", "D_B", "D_C", "SKIN_A" })
                t[key] = std::string(key) + "_" + std::to_string(lang);
            names.push_back(t);
        }
    }

    // Builds the content from the fixture's present state at each call, so a change made before it
    // counts and it can be run again. The functions point back into the fixture, which outlives
    // the audit.
    std::vector<std::string> Run()
    {
        Content c;
        c.catalogue = catalogue;
        c.templateOf = [this](const std::string& n) -> const json* {
            auto it = templates.find(n);
            return it == templates.end() ? nullptr : &it->second;
        };
        c.spriteExists = [this](const std::string& n) { return sprites.count(n) > 0; };
        c.names = names;
        return Audit(c);
    }

    // Both helpers reach their target by position, so the tee has to stay the second model and
    // ObjectPart the first component of its root object.
    json& tee() { return catalogue["models"][1]; }
    json& teeSets() { return templates["models/obj_tee"]["objects"][0]["components"][0]["fields"]["m_listDyeData"]; }
};

TEST(CatalogueContentTest, SoundFixturePasses)
{
    // Has to pass for the next test to mean anything: a fault already present in the fixture would
    // be found there without being caused by the case.
    Fixture f;
    auto problems = f.Run();
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST(CatalogueContentTest, EachFaultIsFound)
{
    struct Case
    {
        const char* what;
        // Each case makes one change to a fixture of its own and gives a piece of the report it
        // expects.
        std::function<void(Fixture&)> breakIt;
        const char* expected;
    };
    const std::vector<Case> cases {
        { "model without a preview", [](Fixture& f) { f.tee()["preview"] = ""; }, "model tee: no preview" },
        { "preview not built", [](Fixture& f) { f.sprites.erase("pv_tee"); }, "preview 'pv_tee' was not built" },
        { "tab without an icon", [](Fixture& f) { f.catalogue["parts"][1]["icon"] = ""; }, "part top: no tab icon" },
        { "tab icon not built", [](Fixture& f) { f.sprites.erase("icon_top"); }, "tab icon 'icon_top' was not built" },
        { "two dye sets", [](Fixture& f) { f.teeSets().erase(2); }, "model tee: 2 dye sets" },
        { "seven dye sets",
          [](Fixture& f) {
              // Three sets and four more make seven, one above the limit. The copies keep the name
              // and the empty sprite of the first set, so the number is the only fault.
              for (int i = 0; i < 4; ++i)
                  f.teeSets().push_back(f.teeSets()[0]);
          },
          "model tee: 7 dye sets" },
        { "repeated uniqueID", [](Fixture& f) { f.tee()["uniqueID"] = 1000; }, "repeated uniqueID 1000" },
        { "repeated guid", [](Fixture& f) { f.tee()["guid"] = "body"; }, "model body: repeated guid" },
        { "model name missing in Japanese", [](Fixture& f) { f.names[4].erase("M_TEE"); },
          "name 'M_TEE' missing in TEXT_JAP" },
        { "part name empty in Korean", [](Fixture& f) { f.names[0]["PART_TOP"] = ""; },
          "part top: name 'PART_TOP' missing in TEXT_KOR" },
        { "dye set name missing", [](Fixture& f) { f.names[2].erase("D_B"); }, "dye set: name 'D_B' missing" },
        { "skin name missing", [](Fixture& f) { f.names[3].erase("SKIN_A"); }, "skin: name 'SKIN_A' missing" },
        { "model of an unknown part", [](Fixture& f) { f.tee()["part"] = "hat"; }, "model tee: no such part 'hat'" },
        { "default model of another part", [](Fixture& f) { f.catalogue["parts"][0]["defaultModel"] = "tee"; },
          "part _def_body: default model 'tee' is not one of its models" },
        { "default model not owned", [](Fixture& f) { f.catalogue["parts"][1]["defaultModel"] = "tee"; },
          "part top: default model 'tee' is not owned from the start" },
        { "default model missing", [](Fixture& f) { f.catalogue["parts"][1]["defaultModel"] = "shirt"; },
          "part top: default model 'shirt' is not one of its models" },
        { "shop price 0", [](Fixture& f) { f.tee()["price"] = 0; }, "shop price 0 outside 1-30" },
        { "shop price 31", [](Fixture& f) { f.tee()["price"] = 31; }, "shop price 31 outside 1-30" },
        { "missing template", [](Fixture& f) { f.templates.erase("models/obj_tee"); }, "template 'models/obj_tee' cannot be read" },
        { "image not built", [](Fixture& f) { f.sprites.erase("art/tee/line"); }, "image 'art/tee/line' was not built" },
        { "pattern sprite not built", [](Fixture& f) { f.sprites.erase("art/tee/dye@D_C"); },
          "dye sprite 'art/tee/dye@D_C' was not built" },
        { "custom dye sprite not built", [](Fixture& f) { f.sprites.erase("art/tee/dye@D_B"); },
          "custom dye sprite 'art/tee/dye@D_B' was not built" },
    };
    for (const auto& c : cases)
    {
        Fixture f;
        c.breakIt(f);
        auto problems = f.Run();
        std::string all = Join(problems);
        // The expected piece is searched for in the joined report, so a case does not depend on
        // the order of the problems or on others beside it.
        EXPECT_NE(std::string::npos, all.find(c.expected)) << c.what << ":\n" << all;
    }

    // the base body needs no tab icon, and an owned model may be free
    Fixture f;
    // The fixture already holds both values; setting them here keeps the two exceptions tested
    // even if its catalogue changes.
    f.catalogue["parts"][0]["icon"] = "";
    f.catalogue["models"][0]["price"] = 0;
    EXPECT_TRUE(f.Run().empty()) << Join(f.Run());
}

} // namespace
