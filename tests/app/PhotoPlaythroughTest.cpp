// Photo mode played through the real game in a window under a virtual X server: one player
// dresses, takes a picture, saves it and shares it (the clipboard then holds the picture where
// xclip is installed); a friend opens that picture on a fresh data folder, sees the look with
// what they do not own at its price, buys one item, keeps the look and wears it. Without
// xvfb-run the two runs are headless and the clipboard is not checked.
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <sys/wait.h>

namespace
{

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Has(const char* program) { return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0; }

std::string Quote(const fs::path& path)
{
    std::string quoted(1, '\'');
    quoted.append(path.string());
    quoted.push_back('\'');
    return quoted;
}

std::vector<fs::path> Pictures(const fs::path& folder)
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".png")
            found.push_back(it->path());
    std::sort(found.begin(), found.end());
    return found;
}

nlohmann::json Dump(const fs::path& data)
{
    auto result = PlumeTest::RunProgram(PlumeTest::BuiltProgram("plume-save"), { "dump", "--data-dir", data.string() });
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return nlohmann::json::parse(result.out, nullptr, false);
}

// The texts of the objects under `prefix` in a scene dump, by path.
std::map<std::string, std::string> Texts(const fs::path& dump, const std::string& prefix)
{
    std::map<std::string, std::string> texts;
    auto tree = nlohmann::json::parse(ReadAll(dump), nullptr, false);
    if (!tree.is_object())
        return texts;
    for (const auto& object : tree["objects"])
    {
        std::string path = object["path"].get<std::string>();
        if (path.rfind(prefix, 0) == 0 && object.contains("text") && object["text"].is_string())
            texts[path] = object["text"].get<std::string>();
    }
    return texts;
}

TEST(PhotoPlaythroughTest, APictureIsTakenSharedAndItsLookWornByAFriend)
{
    PlumeTest::TempFolder folder("plume-photo");
    const bool windowed = Has("xvfb-run");
    const bool clipboard = windowed && Has("xclip");
    const fs::path scripts = fs::path(PLUME_SOURCE_DIR) / "tests" / "playthroughs" / "photo";
    const fs::path gallery = folder / "Pictures" / "Plume";
    const fs::path out = fs::path(PLUME_BINARY_DIR) / "playthroughs" / "photo";
    fs::remove_all(out);
    fs::create_directories(out / "take");
    fs::create_directories(out / "open");

    auto plume = [&](const fs::path& data, const fs::path& script, const std::string& extra) {
        return "SDL_AUDIODRIVER=dummy " + Quote(PlumeTest::BuiltProgram("plume")) + " --content-dir " +
            Quote(fs::path(PLUME_SOURCE_DIR) / "content") + " --data-dir " + Quote(data) + " --gallery-dir " +
            Quote(gallery) + " --lang en --script " + Quote(script) + (windowed ? "" : " --headless") + extra;
    };
    auto run = [&](const std::string& inside, const fs::path& cwd) {
        // One X session per run: the clipboard is read inside it, while the game's copy still owns it.
        std::string command = "cd " + Quote(cwd) + " && " +
            (windowed ? "xvfb-run -a -s '-screen 0 720x1280x24' sh -c " + Quote(inside) : inside) + " >" +
            Quote(cwd / "out.txt") + " 2>" + Quote(cwd / "err.txt") + " </dev/null";
        int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };

    // The first player.
    std::string take = plume(folder / "a", scripts / "1_take.jsonl", "");
    if (clipboard)
        take += " && xclip -o -selection clipboard -t image/png > clip.png";
    ASSERT_EQ(run(take, out / "take"), 0) << ReadAll(out / "take" / "err.txt");
    auto pictures = Pictures(gallery);
    ASSERT_EQ(pictures.size(), 2u) << "the saved picture and the shared one";
    auto shared = Texts(out / "take" / "1_shared.json", "Photo/Notice/Text");
    ASSERT_EQ(shared.size(), 1u);
    if (clipboard)
    {
        EXPECT_EQ(shared.begin()->second.rfind("Copied!", 0), 0u) << shared.begin()->second;
        EXPECT_EQ(ReadAll(out / "take" / "clip.png"), ReadAll(pictures[1])) << "the clipboard holds the shared picture";
    }
    auto first = Dump(folder / "a");
    ASSERT_TRUE(first.is_object());
    std::vector<int> worn = first["saveData000"]["m_listEquippedModelUIDs"].get<std::vector<int>>();

    // What of that look a fresh player does not own, and its prices, from the catalogue.
    auto catalogue = nlohmann::json::parse(ReadAll(fs::path(PLUME_SOURCE_DIR) / "content/resources/catalogue/CharacterParts.json"));
    std::map<int, int> priceOfShopItem;
    for (const auto& model : catalogue["models"])
        if (model.value("getType", std::string("SHOP")) == "SHOP")
            priceOfShopItem[model["uniqueID"].get<int>()] = model.value("price", 0);
    std::multiset<std::string> expectedPrices;
    std::set<int> toBuy;
    for (int id : worn)
        if (priceOfShopItem.contains(id) && toBuy.insert(id).second)
            expectedPrices.insert(std::to_string(priceOfShopItem[id]));
    ASSERT_FALSE(toBuy.empty()) << "the first player wears what the shop sold";

    // The friend, on a fresh data folder.
    ASSERT_EQ(run(plume(folder / "b", scripts / "2_open.jsonl", " --open-picture " + Quote(pictures[0])), out / "open"), 0)
        << ReadAll(out / "open" / "err.txt");
    std::multiset<std::string> offeredPrices;
    for (const auto& [path, text] : Texts(out / "open" / "2_look.json", "Look/SafeArea/Panel/Card/Column/List/Content/"))
        if (path.ends_with("/Price/Value"))
            offeredPrices.insert(text);
    EXPECT_EQ(offeredPrices, expectedPrices);

    auto second = Dump(folder / "b");
    ASSERT_TRUE(second.is_object());
    std::vector<int> bag = second["userData"]["m_listUserBagItemIDs"].get<std::vector<int>>();
    std::vector<int> bought;
    for (int id : bag)
        if (toBuy.contains(id))
            bought.push_back(id);
    ASSERT_EQ(bought.size(), 1u) << "one listed item was bought";
    EXPECT_EQ(second["cloudGem"].get<int>(), 100 - priceOfShopItem[bought[0]]);
    // Kept in slot 1 and worn: what the friend owns of the look, the bought item included.
    ASSERT_TRUE(second["saveData001"].is_object());
    auto kept = second["saveData001"]["m_listEquippedModelUIDs"].get<std::vector<int>>();
    EXPECT_NE(std::find(kept.begin(), kept.end(), bought[0]), kept.end());
    for (int id : kept)
        EXPECT_NE(std::find(bag.begin(), bag.end(), id), bag.end()) << id << " is kept but not owned";
    EXPECT_EQ(second["saveData000"]["m_listEquippedModelUIDs"].get<std::vector<int>>(), kept);
}

} // namespace
