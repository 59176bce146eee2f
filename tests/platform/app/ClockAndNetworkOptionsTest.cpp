// The run options and the script step that move the UTC clock and force the network, and the
// reachability rule over the device's interfaces.
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/net/Reachability.h"
#include "platform/app/RunOptions.h"
#include "platform/automation/Script.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{

// Runs each argument list through the parser and compares the two options only where the list is
// accepted. A refused list must leave an error text.
TEST(ClockAndNetworkOptionsTest, TheOptionsAreReadAndBadValuesRefused)
{
    struct Case
    {
        std::vector<std::string> args;
        bool ok;
        std::string network;
        double offset;
    };
    // The refused rows cover an unknown network name, a missing value, a word where a number
    // belongs, and a number that parses but is too large. Negative and fractional offsets are
    // accepted.
    const Case cases[] {
        { { "--network", "offline" }, true, "offline", 0 },
        { { "--network", "carrier", "--clock-offset", "120" }, true, "carrier", 120 },
        { { "--network", "local", "--clock-offset", "-3600.5" }, true, "local", -3600.5 },
        { { "--network", "wifi" }, false, "", 0 },
        { { "--network" }, false, "", 0 },
        { { "--clock-offset", "soon" }, false, "", 0 },
        { { "--clock-offset", "1e12" }, false, "", 0 },
    };
    for (const auto& c : cases)
    {
        // The second argument is added only when there is one: a row may hold the option alone.
        // Every row needs at least one argument for front().
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        // New options for each row, so a value from an earlier row cannot make a later one pass.
        Engine::RunOptions options;
        std::string error;
        EXPECT_EQ(Engine::ParseRunOptions(c.args, options, error), c.ok) << error;
        if (!c.ok)
        {
            EXPECT_FALSE(error.empty());
            // What a refused parse leaves in the options is not checked.
            continue;
        }
        EXPECT_EQ(options.network.value_or(""), c.network);
        EXPECT_DOUBLE_EQ(options.clockOffsetSeconds, c.offset);
    }
}

TEST(ClockAndNetworkOptionsTest, TheClockStepIsReadAndChecked)
{
    Engine::Script script;
    std::string error;
    // One JSON object to a line, so this text gives two steps. The amount may be negative, which
    // moves the clock back.
    ASSERT_TRUE(Engine::ParseScript("{\"step\": \"clock\", \"advance\": 180}\n{\"step\": \"clock\", \"advance\": -5.5}",
                                    "s.jsonl", script, error))
        << error;
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(script.steps[0].kind, Engine::ScriptStep::Kind::Clock);
    EXPECT_DOUBLE_EQ(script.steps[0].seconds, 180);
    EXPECT_DOUBLE_EQ(script.steps[1].seconds, -5.5);
    // In turn: no amount, an amount given as a string, a key the step does not know beside a good
    // amount, and an amount out of range.
    for (const char* bad : { "{\"step\": \"clock\"}", "{\"step\": \"clock\", \"advance\": \"1\"}",
                             "{\"step\": \"clock\", \"advance\": 1, \"by\": 2}", "{\"step\": \"clock\", \"advance\": 1e15}" })
    {
        EXPECT_FALSE(Engine::ParseScript(bad, "s.jsonl", script, error)) << bad;
        EXPECT_NE(error.find("s.jsonl:1"), std::string::npos) << error;
    }
}

class ClockOffsetTest : public PlumeTest::EngineFixture
{
};

TEST_F(ClockOffsetTest, TheOffsetMovesOnlyTheUtcClockAndAResetClearsIt)
{
    // Both clocks are read before the offset changes and no frame is stepped afterwards, so any
    // difference below comes from the offset.
    int64_t utc = Engine::GetClock().UtcNowTicks();
    float real = Engine::GetClock().RealtimeSinceStartup();
    Engine::GetClock().SetUtcOffsetSeconds(120);
    Engine::GetClock().AddUtcOffsetSeconds(60);
    // Set replaces the offset and Add builds on it: 120 + 60 = 180 seconds, compared in ticks.
    EXPECT_EQ(Engine::GetClock().UtcNowTicks() - utc, 180 * Engine::TicksPerSecond);
    EXPECT_EQ(Engine::GetClock().RealtimeSinceStartup(), real);
    // The offset is engine state, and the reset keeps it from reaching whatever runs next.
    Engine::Reset();
    EXPECT_EQ(Engine::GetClock().UtcOffsetSeconds(), 0);
}

TEST(ReachabilityTest, InterfacesGiveTheReachabilityAndTheOverrideWins)
{
    using Engine::Reachability;
    // An interface that is up and running and not a loopback, so each row changes only what it is
    // about.
    auto iface = [](std::string name, bool routable, int type = 1, std::string devtype = "") {
        Engine::NetworkInterfaceInfo info;
        info.name = std::move(name);
        info.up = info.running = true;
        info.routableAddress = routable;
        info.linkType = type;
        info.deviceType = std::move(devtype);
        return info;
    };
    auto loopback = iface("lo", true, 772);
    loopback.loopback = true;
    // Still up and with a routable address: only the running flag rules it out.
    auto down = iface("eth1", true);
    down.running = false;
    struct Case
    {
        const char* name;
        std::vector<Engine::NetworkInterfaceInfo> interfaces;
        Reachability expected;
    };
    // The usb0 row has the same link type as the eth0 one, so the link type alone cannot settle
    // it. In the last row the modem comes first in the list and the local network still wins, so
    // the order does not decide.
    const Case cases[] {
        { "nothing", {}, Reachability::NotReachable },
        { "loopback only", { loopback }, Reachability::NotReachable },
        { "a cable without an address", { loopback, iface("eth0", false) }, Reachability::NotReachable },
        { "a link that is not running", { down }, Reachability::NotReachable },
        { "ethernet", { loopback, iface("eth0", true) }, Reachability::ViaLocalAreaNetwork },
        { "a modem by its device type", { iface("usb0", true, 1, "wwan") }, Reachability::ViaCarrierDataNetwork },
        { "a modem by its link type", { iface("rmnet_data0", true, 519) }, Reachability::ViaCarrierDataNetwork },
        { "a point-to-point link", { iface("ppp0", true, 512) }, Reachability::ViaCarrierDataNetwork },
        { "Wi-Fi beside the modem", { iface("wwan0", true, 1, "wwan"), iface("wlan0", true, 1, "wlan") },
          Reachability::ViaLocalAreaNetwork },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Engine::ReachabilityOf(c.interfaces), c.expected);
    }
    Engine::SetNetworkReachabilityOverride(Reachability::NotReachable);
    EXPECT_EQ(Engine::GetNetworkReachability(), Reachability::NotReachable);
    // Clears the override, which also matters to later tests: this one has no fixture to do it.
    Engine::SetNetworkReachabilityOverride(std::nullopt);
    // The answer depends on the machine running the test, so it is compared with the rule applied
    // to the interfaces read here, not with a fixed value.
    EXPECT_EQ(Engine::GetNetworkReachability(), Engine::ReachabilityOf(Engine::ReadNetworkInterfaces()));
    EXPECT_EQ(Engine::ParseReachability("carrier"), Reachability::ViaCarrierDataNetwork);
    // Names are matched with their case: "offline" is accepted as an option above, "Offline" is no
    // name at all.
    EXPECT_EQ(Engine::ParseReachability("Offline"), std::nullopt);
}

} // namespace
