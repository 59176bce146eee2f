// The settings and the client update played through the real game, headless, against a local
// configuration server (tests/support/scripted_http_server.py), with the scripts of
// tests/playthroughs/settings/: a configuration that requires a newer client shows the update
// popup at start; then a configuration's notice shows once, after the one-time notices; the settings switch the sounds and the music off (the sound device hears
// nothing) and the language to Japanese (every text on screen Japanese), and all of it holds
// after a restart (the notice is not shown again). Screenshots land in <build>/playthroughs/settings/.
#include "support/AudioTestSupport.h"
#include "support/RunProgram.h"
#include "support/ScriptedHttpServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace
{

namespace fs = std::filesystem;
using namespace PlumeTest;

const fs::path kScripts = fs::path(PLUME_SOURCE_DIR) / "tests" / "playthroughs" / "settings";

/// One table row's fields (quoted fields may hold commas and doubled quotes).
std::vector<std::string> CsvFields(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i)
    {
        char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            fields.back() += '"', ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.emplace_back();
        else if (c != '\r')
            fields.back() += c;
    }
    return fields;
}

/// Every text of one language column in content/localisation, line breaks as shown.
std::set<std::string> LanguageTexts(const std::string& column)
{
    std::set<std::string> texts;
    for (const auto& entry : fs::directory_iterator(fs::path(PLUME_SOURCE_DIR) / "content" / "localisation"))
    {
        if (entry.path().extension() != ".csv")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        std::getline(in, line);
        auto header = CsvFields(line);
        auto at = std::find(header.begin(), header.end(), column) - header.begin();
        while (std::getline(in, line))
        {
            auto fields = CsvFields(line);
            if (size_t(at) < fields.size())
                texts.insert(std::regex_replace(fields[size_t(at)], std::regex(R"(\\n)"), "\n"));
        }
    }
    return texts;
}

nlohmann::json ReadJson(const fs::path& path)
{
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

const nlohmann::json* Find(const nlohmann::json& tree, const std::string& path)
{
    for (const auto& object : tree["objects"])
        if (object["path"] == path)
            return &object;
    return nullptr;
}

class SettingsPlaythroughTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_server.SkipReason().empty())
            GTEST_SKIP() << m_server.SkipReason();
        m_out = fs::path(PLUME_BINARY_DIR) / "playthroughs" / "settings";
        fs::remove_all(m_out);
        fs::create_directories(m_out);
    }
    void TearDown() override
    {
        // The screenshots stay for a look; the player's data of the run goes, unless the run
        // failed (its log, kept configuration and save tell why).
        if (!HasFailure())
            fs::remove_all(m_out / "data");
    }

    /// The game over the run's data folder with one script; what the sound device heard goes to `audio`.
    void Play(const std::string& script, const std::string& audio)
    {
        BackgroundProgram game(BuiltProgram("plume"),
                               { "--headless", "--lang", "en", "--data-dir", (m_out / "data").string(), "--config-url",
                                 m_server.Url("/config.json"), "--script", (kScripts / script).string() },
                               { "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (m_out / audio).string() }, m_out);
        ASSERT_TRUE(game.Started());
        int code = game.Wait();
        ASSERT_EQ(0, code) << script << ":\n" << game.Out() << "\n" << game.Err();
        m_lastOut = game.Out();
    }

    static bool Silent(const std::vector<int16_t>& samples)
    {
        return std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; });
    }

    /// Every text on screen in the dump is Japanese: a Japanese text of the tables, a language's
    /// own name on its button, or a number.
    void ExpectJapanese(const std::string& dump, int atLeast)
    {
        static const std::set<std::string> japanese = LanguageTexts("TEXT_JAP");
        static const std::set<std::string> names { "한국어", "ENGLISH", "简体中文", "繁體中文", "日本語" };
        auto tree = ReadJson(m_out / dump);
        ASSERT_TRUE(tree.is_object()) << dump;
        int checked = 0;
        for (const auto& object : tree["objects"])
        {
            std::string shown = object.value("text", "");
            if (!object.value("active", false) || shown.empty() || std::regex_match(shown, std::regex(R"([\d\s%:/.,+×-]*)")))
                continue;
            std::string path = object["path"];
            bool languageName = path.find("/Languages/") != std::string::npos || path.ends_with("/Language/Name");
            EXPECT_TRUE(japanese.contains(shown) || (languageName && names.contains(shown)))
                << dump << ": '" << path << "' shows '" << shown << "'";
            ++checked;
        }
        EXPECT_GE(checked, atLeast) << dump;
    }

    ScriptedHttpServer m_server;
    fs::path m_out;
    std::string m_lastOut;
};

} // namespace

TEST_F(SettingsPlaythroughTest, UpdatePopupThenMusicOffAndJapaneseSurviveARestart)
{
    // 1. A newer client is required: the popup shows at start, Update names the store, Exit quits.
    m_server.Serve("config.json", R"({"VALID_CLIENT_VERSION": "99.0"})");
    Play("1_update.jsonl", "1_audio.raw");
    auto update = ReadJson(m_out / "1_update.json");
    ASSERT_TRUE(Find(update, "Update/Root"));
    EXPECT_TRUE((*Find(update, "Update/Root"))["active"]);
    EXPECT_TRUE((*Find(update, "Update/Root/Card/Ok"))["reachable"]) << "the popup is on top";
    EXPECT_FALSE((*Find(update, "UI/SafeArea/Home/Panel/Dock/Bag"))["reachable"]) << "the popup blocks the game";
    EXPECT_NE(m_lastOut.find("not opening https://"), std::string::npos) << "Update opens the store page";

    // 2. This client is accepted, and the configuration has a notice: settings off, Japanese.
    m_server.Serve("config.json", R"({"VALID_CLIENT_VERSION": "0.1", "NOTICES": [{"m_dateStart": {"value": 630000000000000000},
        "m_szTitle": {"kor": "새 소식", "eng": "News from Plume"}, "m_szBody": "New outfits soon!"}]})");
    Play("2_settings.jsonl", "2_audio.raw");
    EXPECT_FALSE(Silent(ReadDiskAudio((m_out / "2_audio.raw").string()))) << "the home music played before it was switched off";
    ExpectJapanese("2_settings_ja.json", 12);
    ExpectJapanese("2_home_ja.json", 5);
    ExpectJapanese("2_bag_ja.json", 2);

    // 3. A restart: the choices held; nothing reaches the sound device.
    Play("3_restart.jsonl", "3_audio.raw");
    auto heard = ReadDiskAudio((m_out / "3_audio.raw").string());
    EXPECT_FALSE(heard.empty()) << "the sound device was open";
    EXPECT_TRUE(Silent(heard)) << "music and sounds are off";
    ExpectJapanese("3_home_ja.json", 5);
    ExpectJapanese("3_settings_ja.json", 12);
    EXPECT_GE(m_server.Requests("GET", "/config.json").size(), 3u);

    // Ads were personalised until the switch went off: the first run's requests carry no "npa",
    // the restart's, after the switch, do.
    std::vector<std::string> adRequests;
    {
        std::ifstream log(m_out / "data" / "house-ads.log");
        for (std::string line; std::getline(log, line);)
            if (line.starts_with("rewarded"))
                adRequests.push_back(line);
    }
    ASSERT_GE(adRequests.size(), 2u);
    EXPECT_EQ(adRequests.front().find("npa=1"), std::string::npos) << adRequests.front();
    EXPECT_NE(adRequests.back().find("npa=1"), std::string::npos) << adRequests.back();

    // The funnel: the first start and the first bag, each once over the three runs; nothing
    // was shared (the player never allowed it).
    std::map<std::string, int> logged;
    for (const auto& entry : fs::directory_iterator(m_out / "data" / "analytics"))
    {
        if (entry.path().extension() != ".jsonl")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line))
        {
            auto record = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(record.value("share", true));
            ++logged[record["event"].value("name", "")];
        }
    }
    EXPECT_EQ(logged["Funnel_1_FirstStart"], 1);
    EXPECT_EQ(logged["Funnel_2_FirstBag"], 1);
    EXPECT_EQ(logged.count("Funnel_4_FirstPurchase"), 0u);
}
