#pragma once
// The device's network reachability, read from the network interfaces: an interface that is
// up and running with an address other than loopback or link-local counts. A cellular modem
// (a wide-area or point-to-point link) makes it the carrier's network, anything else a local
// network. A forced value (the command line's --network) replaces the reading.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

enum class Reachability
{
    NotReachable = 0,
    ViaCarrierDataNetwork = 1,
    ViaLocalAreaNetwork = 2,
};

/// One interface as the reading sees it.
struct NetworkInterfaceInfo
{
    std::string name;
    bool up { false };
    bool running { false };
    bool loopback { false };
    bool pointToPoint { false };
    /// The kernel's link type (ARPHRD_*), 0 when unknown.
    int linkType { 0 };
    /// The device type the kernel reports ("wwan", "wlan", ...), empty when none.
    std::string deviceType;
    /// Has an IPv4 address, or an IPv6 address that is not link-local.
    bool routableAddress { false };
};

/// The reachability that these interfaces give (the rule above; no forced value).
Reachability ReachabilityOf(const std::vector<NetworkInterfaceInfo>& interfaces);
/// The interfaces of this device now.
std::vector<NetworkInterfaceInfo> ReadNetworkInterfaces();
/// The device's reachability now, or the forced value.
Reachability GetNetworkReachability();

/// Forces the reachability (none: read the device again).
void SetNetworkReachabilityOverride(std::optional<Reachability> value);
std::optional<Reachability> NetworkReachabilityOverride();
/// "offline", "carrier" or "local"; none for another word.
std::optional<Reachability> ParseReachability(std::string_view word);

} // namespace Engine
