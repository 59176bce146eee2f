/*
 * Works out how the device reaches the network from the kernel's interface list and sysfs.
 * ReadNetworkInterfaces builds one record per interface, ReachabilityOf reduces the records to a
 * single answer, and GetNetworkReachability joins the two unless a forced value is set. Nothing is
 * cached, so an unforced query reads the system again. The forced value is the shared state here,
 * held in an atomic because several threads may ask.
 */
#include "platform/net/Reachability.h"

#include "platform/engine/Engine.h"
#include "platform/file/FileIO.h"

#include <arpa/inet.h>
#include <atomic>
#include <ifaddrs.h>
#include <map>
#include <sstream>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>

namespace Engine
{

namespace
{

// -1: no override; otherwise the forced value. Read from the ad service's threads too.
std::atomic<int> s_reachabilityOverride { -1 };

// Three signals are tried in turn: the device type, the link type, then the name's prefix. One
// match is enough, so an interface called "rmnet0" counts as the carrier's even when both sysfs
// reads came back empty.
bool IsCarrierLink(const NetworkInterfaceInfo& info)
{
    if (info.deviceType == "wwan")
        return true;
    switch (info.linkType)
    {
    case ARPHRD_PPP:
    case ARPHRD_RAWIP:
    case ARPHRD_NONE:
        return true;
    default:
        break;
    }
    // Names the modem drivers give their links when the kernel reports no type.
    for (std::string_view prefix : { "wwan", "rmnet", "ccmni", "usb_rmnet", "ppp" })
        if (info.name.starts_with(prefix))
            return true;
    return false;
}

std::string ReadSysLine(const std::string& path)
{
    std::string text;
    if (!Engine::FileIO::ReadText(path, text, nullptr, 4096))
        return {};
    return text.substr(0, text.find('\n'));
}

// Searches the KEY=value lines of the interface's uevent file. substr(8) skips the eight
// characters of "DEVTYPE=", so "DEVTYPE=wlan" gives "wlan"; an unreadable file or a missing key
// gives an empty string.
std::string DeviceTypeOf(const std::string& name)
{
    std::string text;
    if (!Engine::FileIO::ReadText("/sys/class/net/" + name + "/uevent", text, nullptr, 64 * 1024))
        return {};
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with("DEVTYPE="))
            return line.substr(8);
    return {};
}

} // namespace

Reachability ReachabilityOf(const std::vector<NetworkInterfaceInfo>& interfaces)
{
    Reachability result = Reachability::NotReachable;
    for (const auto& info : interfaces)
    {
        if (!info.up || !info.running || info.loopback || !info.routableAddress)
            continue;
        // A local network wins over the carrier's, as a phone on Wi-Fi reports it.
        if (!IsCarrierLink(info))
            return Reachability::ViaLocalAreaNetwork;
        // Remembered rather than returned, because a later interface may still prove to be a local
        // network.
        result = Reachability::ViaCarrierDataNetwork;
    }
    return result;
}

std::vector<NetworkInterfaceInfo> ReadNetworkInterfaces()
{
    std::map<std::string, NetworkInterfaceInfo> byName;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    for (ifaddrs* it = list; it; it = it->ifa_next)
    {
        if (!it->ifa_name)
            continue;
        // getifaddrs lists an interface once per address, so entries are merged by name: a "wlan0"
        // with an IPv4 and an IPv6 address becomes one record, routable if either address
        // qualifies.
        auto& info = byName[it->ifa_name];
        info.name = it->ifa_name;
        info.up = (it->ifa_flags & IFF_UP) != 0;
        info.running = (it->ifa_flags & IFF_RUNNING) != 0;
        info.loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
        info.pointToPoint = (it->ifa_flags & IFF_POINTOPOINT) != 0;
        // An entry may carry no address; its flags have been recorded by now.
        if (!it->ifa_addr)
            continue;
        if (it->ifa_addr->sa_family == AF_INET)
        {
            auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
            uint32_t host = ntohl(in->sin_addr.s_addr);
            // 169.254/16 is a link-local address nobody answers beyond the cable.
            if ((host >> 24) != 127 && (host >> 16) != 0xA9FE)
                info.routableAddress = true;
        }
        else if (it->ifa_addr->sa_family == AF_INET6)
        {
            auto* in6 = reinterpret_cast<const sockaddr_in6*>(it->ifa_addr);
            if (!IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr))
                info.routableAddress = true;
        }
    }
    freeifaddrs(list);
    std::vector<NetworkInterfaceInfo> result;
    for (auto& [name, info] : byName)
    {
        std::string type = ReadSysLine("/sys/class/net/" + name + "/type");
        // An unreadable type becomes 0, which matches no case in IsCarrierLink, so the name
        // prefixes then decide.
        info.linkType = type.empty() ? 0 : std::atoi(type.c_str());
        info.deviceType = DeviceTypeOf(name);
        result.push_back(std::move(info));
    }
    return result;
}

Reachability GetNetworkReachability()
{
    int forced = s_reachabilityOverride.load(std::memory_order_acquire);
    if (forced >= 0)
        return Reachability(forced);
    // A failed interface listing arrives here as an empty vector and reads as NotReachable.
    return ReachabilityOf(ReadNetworkInterfaces());
}

void SetNetworkReachabilityOverride(std::optional<Reachability> value)
{
    s_reachabilityOverride.store(value ? int(*value) : -1, std::memory_order_release);
}

std::optional<Reachability> NetworkReachabilityOverride()
{
    int forced = s_reachabilityOverride.load(std::memory_order_acquire);
    if (forced < 0)
        return std::nullopt;
    return Reachability(forced);
}

std::optional<Reachability> ParseReachability(std::string_view word)
{
    if (word == "offline")
        return Reachability::NotReachable;
    if (word == "carrier")
        return Reachability::ViaCarrierDataNetwork;
    if (word == "local")
        return Reachability::ViaLocalAreaNetwork;
    return std::nullopt;
}

namespace
{
// Tests start from the device's own reading.
const bool s_resetHook = [] {
    AddResetHook([] { SetNetworkReachabilityOverride(std::nullopt); });
    return true;
}();
} // namespace

} // namespace Engine
