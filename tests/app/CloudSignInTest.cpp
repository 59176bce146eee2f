// Signing in to the cloud from inside the game: the wardrobe's account panel, filled in by the
// player's taps and typing, against a WebDAV server (Apache with mod_dav and basic
// authentication on 127.0.0.1). The settings land in the data folder readable by their owner
// only, and the cloud buttons work at once, without a restart.
#include "support/CloudServers.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;
using namespace PlumeTest;

const std::string kCard = "UI/SafeArea/Wardrobe/Panel/SignIn/Panel/Card";

std::string Fill(const std::string& field, const std::string& text)
{
    nlohmann::json tap { { "step", "tap" }, { "on", kCard + "/" + field + "/Field" } };
    nlohmann::json type { { "step", "type" }, { "text", text }, { "confirm", true } };
    return tap.dump() + "\n{\"step\": \"wait\", \"frames\": 2}\n" + type.dump() + "\n{\"step\": \"wait\", \"frames\": 2}\n";
}

/// Where the panel's pictures are kept for looking at (build/playthroughs/cloud-sign-in).
fs::path Pictures()
{
    fs::path out = fs::path(PLUME_BINARY_DIR) / "playthroughs" / "cloud-sign-in";
    fs::create_directories(out);
    return out;
}

TEST(CloudSignInTest, ThePlayerSignsInFromTheWardrobeAndSavesToTheCloudAtOnce)
{
    DavServer server(DavServer::Kind::Apache, "kim", "pass word 1");
    if (!server.SkipReason().empty())
        GTEST_SKIP() << server.SkipReason();
    ASSERT_TRUE(server.Start()) << server.LogText();
    TempFolder folder("plume-sign-in");
    const std::string script = std::string(R"({"step": "wait", "seconds": 2.0}
{"step": "tap", "on": "HouseConsent/Card/Yes"}
{"step": "wait", "seconds": 0.2}
{"step": "back"}
{"step": "wait", "frames": 3}
{"step": "back"}
{"step": "wait", "frames": 3}
{"step": "back"}
{"step": "wait", "frames": 3}
{"step": "tap", "on": "UI/SafeArea/Home/Panel/Dock/Wardrobe"}
{"step": "wait", "seconds": 0.4}
{"step": "tap", "on": "UI/SafeArea/Wardrobe/Panel/Account"}
{"step": "wait", "frames": 3}
{"step": "expect", "object": "UI/SafeArea/Wardrobe/Panel/SignIn/Panel", "active": true}
{"step": "screenshot", "file": ")" + (Pictures() / "sign_in_empty.png").string() + R"("}
)") + Fill("Account", "player") + Fill("Address", server.Url()) + Fill("User", "kim") + Fill("Password", "pass word 1") +
                               R"({"step": "expect", "text": ")" + kCard + R"(/Password/Field/Text", "equals": "•••••••••••"}
{"step": "screenshot", "file": ")" + (Pictures() / "sign_in_filled.png").string() + R"("}
{"step": "tap", "on": ")" + kCard + R"(/Ok"}
{"step": "wait", "frames": 3}
{"step": "expect", "text": "Global/GlobalPopups/Okay/Popup/Panel/Message", "equals": "Signed in.\nYou can now save to and load from the cloud."}
{"step": "tap", "on": "Global/GlobalPopups/Okay/Popup/Panel/Ok"}
{"step": "wait", "seconds": 1.0}
{"step": "tap", "on": "UI/SafeArea/Wardrobe/Panel/Sheet/Actions/CloudSave"}
{"step": "expect", "text": "Global/GlobalPopups/Okay/Popup/Panel/Message", "equals": "Saved to the cloud.", "within": 30}
)";
    std::ofstream(folder / "script.jsonl") << script;
    const fs::path data = folder / "data";
    ProgramResult run = RunProgram(BuiltProgram("plume"),
                                   { "--headless", "--lang", "en", "--content-dir", (fs::path(PLUME_SOURCE_DIR) / "content").string(),
                                     "--data-dir", data.string(), "--script", (folder / "script.jsonl").string() },
                                   { "SDL_AUDIODRIVER=dummy" });
    ASSERT_EQ(0, run.exitCode) << run.out << "\n" << run.err << "\n" << server.LogText();

    // The settings as typed, and no one but their owner may read them (they hold the password).
    struct stat info {};
    ASSERT_EQ(0, ::stat((data / "cloud.json").c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777u);
    std::ifstream in(data / "cloud.json");
    auto settings = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ("player", settings.value("account", ""));
    EXPECT_EQ(server.Url(), settings.value("webdavUrl", ""));
    EXPECT_EQ("kim", settings.value("webdavUser", ""));
    EXPECT_EQ("pass word 1", settings.value("webdavPassword", ""));
    // The upload reached the server: the account's device file is there.
    bool uploaded = false;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(server.Root(), ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        uploaded = uploaded || it->path().extension() == ".json";
    EXPECT_TRUE(uploaded) << server.LogText();
}

} // namespace
