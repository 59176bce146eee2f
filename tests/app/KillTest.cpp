// The real game, killed at random moments while a script buys, equips, dyes and saves slots:
// after every kill the stored state holds every change the game had said was on disk (it says
// so once the end of the change's frame wrote it). The short form runs in ctest; the long form
// is PLUME_KILLS=200 (see README).
#include "platform/prefs/file/FilePrefsStore.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace
{

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const std::vector<std::string> kEnvironment { "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0" };
constexpr int kRounds = 8;

// What the script has done after a number of its marked steps.
struct Expected
{
    int buys { 0 };
    int dyes { 0 };
    int givenGems { 0 };
    int givenDyes { 0 };
    int equippedAfterBuys { 0 }; // how many models were bought when the last equip ran
    int scriptDyes { 0 };        // every dye of the whole script
    std::set<int> slots;
};

struct Step
{
    std::string operation;
    std::optional<int> arg;
};

std::vector<Step> ScriptSteps()
{
    std::vector<Step> steps { { "GiveGems", 5000 }, { "GiveDyeItems", 50 } };
    for (int round = 0; round < kRounds; ++round)
    {
        steps.push_back({ "BuyFromShop", 12 });
        steps.push_back({ "EquipLastAcquired", std::nullopt });
        steps.push_back({ "DyeLastAcquired", 1 + round % 2 });
        steps.push_back({ "SaveSlot", 1 + round });
    }
    return steps;
}

Expected After(const std::vector<Step>& steps, int marks)
{
    Expected e;
    for (const Step& s : steps)
        e.scriptDyes += s.operation == "DyeLastAcquired";
    for (int i = 0; i < marks && i < int(steps.size()); ++i)
    {
        const Step& s = steps[size_t(i)];
        if (s.operation == "GiveGems")
            e.givenGems += *s.arg;
        else if (s.operation == "GiveDyeItems")
            e.givenDyes += *s.arg;
        else if (s.operation == "BuyFromShop")
            ++e.buys;
        else if (s.operation == "EquipLastAcquired")
            e.equippedAfterBuys = e.buys;
        else if (s.operation == "DyeLastAcquired")
            ++e.dyes;
        else if (s.operation == "SaveSlot")
            e.slots.insert(*s.arg);
    }
    return e;
}

int CountMarks(const std::string& out)
{
    int marks = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        marks += line.starts_with("mark ");
    return marks;
}

// Which of the promised changes the dump lacks (empty when none).
std::vector<std::string> Lost(const Json& dump, const Expected& e, const Json& before)
{
    std::vector<std::string> lost;
    if (e.givenGems == 0 && e.buys == 0)
        return lost;
    const Json& user = dump.value("userData", Json());
    size_t baseBag = before["userData"]["m_listUserBagItemIDs"].size();
    size_t bag = user.is_object() ? user["m_listUserBagItemIDs"].size() : 0;
    if (bag < baseBag + size_t(e.buys))
        lost.push_back("bought models (" + std::to_string(bag - baseBag) + " of " + std::to_string(e.buys) + ")");
    size_t dyed = user.is_object() && user["m_dicUserDyeIDs"].is_array() ? user["m_dicUserDyeIDs"].size() : 0;
    size_t baseDyed = before["userData"]["m_dicUserDyeIDs"].is_array() ? before["userData"]["m_dicUserDyeIDs"].size() : 0;
    if (dyed < baseDyed + size_t(e.dyes))
        lost.push_back("dyes");
    // Later changes may be on disk too (not yet said): the count lies between the two ends.
    const int dyeItems = dump.value("cloudDye", INT32_MIN);
    const int givenBase = before.value("cloudDye", 0) + e.givenDyes;
    if (e.givenDyes > 0 && (dyeItems < givenBase - e.scriptDyes || dyeItems > givenBase - e.dyes))
        lost.push_back("dye items (" + std::to_string(dyeItems) + ")");
    if (e.givenGems > 0 && dump.value("cloudGem", -1) < 0)
        lost.push_back("gems");
    for (int slot : e.slots)
    {
        char key[16];
        std::snprintf(key, sizeof key, "saveData%03d", slot);
        if (!dump.contains(key) || !dump[key].is_object())
            lost.push_back(std::string("slot ") + key);
    }
    if (e.equippedAfterBuys > 0 && user.is_object())
    {
        // The model equipped last (the one bought last at that moment), or one bought and
        // equipped after it, is on the working character.
        const Json& ids = user["m_listUserBagItemIDs"];
        const Json& slot0 = dump.value("saveData000", Json());
        bool found = false;
        for (size_t i = baseBag + size_t(e.equippedAfterBuys) - 1; i < ids.size() && slot0.is_object(); ++i)
            for (const auto& id : slot0["m_listEquippedModelUIDs"])
                found = found || id == ids[i];
        if (!found)
            lost.push_back("the equipped model");
    }
    return lost;
}

TEST(KillTest, EveryChangeSaidToBeOnDiskSurvivesSigkill)
{
    int kills = 12;
    if (const char* env = std::getenv("PLUME_KILLS"))
        kills = std::max(1, std::atoi(env));

    PlumeTest::TempFolder work;
    const auto steps = ScriptSteps();
    {
        std::ofstream script(work / "script.jsonl");
        script << "{\"step\":\"wait\",\"frames\":2}\n";
        int n = 0;
        for (const Step& s : steps)
        {
            script << "{\"step\":\"invoke\",\"object\":\"GameState\",\"operation\":\"" << s.operation << "\"";
            if (s.arg)
                script << ",\"arg\":" << *s.arg;
            script << ",\"mark\":\"" << ++n << "\"}\n";
        }
    }
    // The first start's state (the start-up grant, the beginning models) is the base of every round.
    fs::path base = work / "base";
    auto first = PlumeTest::RunProgram(PlumeTest::BuiltProgram("plume"),
                                       { "--headless", "--frames", "2", "--data-dir", base.string() }, kEnvironment);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    auto baseDump = PlumeTest::RunProgram(PlumeTest::BuiltProgram("plume-save"), { "dump", "--data-dir", base.string() });
    ASSERT_EQ(baseDump.exitCode, 0) << baseDump.err;
    const Json before = Json::parse(baseDump.out);

    // How long a whole run takes, and how long its script from the first change said to be on
    // disk, so kills land anywhere in the run and surely inside the script: the start-up is most
    // of a headless run.
    auto micros = [](auto from) {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - from).count();
    };
    // Blocks until the game said it wrote a first change (false when it ended first).
    auto waitForFirstMark = [](PlumeTest::BackgroundProgram& game) {
        while (CountMarks(game.Out()) == 0)
        {
            if (!game.Running())
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    };
    auto started = std::chrono::steady_clock::now();
    fs::path full = work / "full";
    fs::copy(base, full, fs::copy_options::recursive);
    int64_t scriptMicros = 0;
    {
        PlumeTest::BackgroundProgram whole(PlumeTest::BuiltProgram("plume"),
                                           { "--headless", "--data-dir", full.string(), "--script", (work / "script.jsonl").string() },
                                           kEnvironment);
        ASSERT_TRUE(whole.Started());
        ASSERT_TRUE(waitForFirstMark(whole)) << whole.Err();
        auto firstMark = std::chrono::steady_clock::now();
        ASSERT_EQ(whole.Wait(), 0) << whole.Err();
        scriptMicros = micros(firstMark);
        ASSERT_EQ(CountMarks(whole.Out()), int(steps.size())) << whole.Out();
    }
    auto wholeDump = PlumeTest::RunProgram(PlumeTest::BuiltProgram("plume-save"), { "dump", "--data-dir", full.string() });
    ASSERT_TRUE(Lost(Json::parse(wholeDump.out), After(steps, int(steps.size())), before).empty()) << wholeDump.out;
    const auto runMicros = micros(started);

    std::mt19937 random(20261223);
    int lostChanges = 0;
    int killedAfterSomeMarks = 0;
    int killedMidScript = 0;
    for (int kill = 0; kill < kills; ++kill)
    {
        fs::path data = work / ("round" + std::to_string(kill));
        fs::copy(base, data, fs::copy_options::recursive);
        PlumeTest::BackgroundProgram game(PlumeTest::BuiltProgram("plume"),
                                          { "--headless", "--data-dir", data.string(), "--script", (work / "script.jsonl").string() },
                                          kEnvironment);
        ASSERT_TRUE(game.Started());
        // Every other kill anywhere in the run (the start-up and the first change too), the
        // others once the first change is on disk, anywhere in the rest of the script.
        if (kill % 2 == 0 || !waitForFirstMark(game))
            std::this_thread::sleep_for(std::chrono::microseconds(random() % uint64_t(runMicros * 11 / 10 + 1)));
        else
            std::this_thread::sleep_for(std::chrono::microseconds(random() % uint64_t(scriptMicros * 11 / 10 + 1)));
        game.Signal(SIGKILL);
        game.Wait();
        int marks = CountMarks(game.Out());
        killedAfterSomeMarks += marks > 0;
        killedMidScript += marks > 0 && marks < int(steps.size());

        auto dump = PlumeTest::RunProgram(PlumeTest::BuiltProgram("plume-save"), { "dump", "--data-dir", data.string() });
        ASSERT_EQ(dump.exitCode, 0) << "kill " << kill << ": " << dump.err;
        auto lost = Lost(Json::parse(dump.out), After(steps, marks), before);
        lostChanges += int(lost.size());
        for (const auto& what : lost)
            ADD_FAILURE() << "kill " << kill << " after " << marks << " marks lost: " << what;
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    std::printf("kills: %d, of them after some changes were on disk: %d, in the middle of the script: %d; lost changes: %d\n",
                kills, killedAfterSomeMarks, killedMidScript, lostChanges);
    EXPECT_EQ(lostChanges, 0);
    // The kills must land inside the script for this to prove anything.
    EXPECT_GT(killedMidScript, 0);
}

} // namespace
