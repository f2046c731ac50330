#include "host/tarsik/net_address.h"

#include <algorithm>
#include <cstring>

#include "host/tarsik/tarsik.h"
#include "platform/system/profile.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

constexpr size_t kIpxNetworkSize = 4;

}  // namespace

NETADDRESS NETADDRESS::FromBytes(ConstBytes address) {
    NETADDRESS result;
    if (address.size() == kIpAddressSize || address.size() == kIpxAddressSize) {
        result.kind = address.size() == kIpAddressSize ? NetAddrKind::Ip : NetAddrKind::Ipx;
        std::ranges::copy(address, result.bytes.begin());
    }
    return result;
}

bool iTextToNetAddr(NETADDRESS& address, std::string_view text) {
    text = Trim(text);
    if (const std::optional<Ipv4Address> ip = Ipv4Address::Parse(text)) {
        address = NETADDRESS::FromIp(*ip);
        return true;
    }
    const auto bytes = ParseHex(text);
    if (!bytes || bytes->size() != kIpxAddressSize || text.find(':') != 2 * kIpxNetworkSize)
        return false;
    address = NETADDRESS::FromBytes(*bytes);
    return true;
}

std::string vNetAddrToText(const NETADDRESS& address) {
    if (address.kind != NetAddrKind::Ipx)
        return address.Ip().ToString();
    const ConstBytes bytes = address.Address();
    return HexText(bytes.first(kIpxNetworkSize)) + ":" + HexText(bytes.subspan(kIpxNetworkSize));
}

void vSetNetAddrType(NETADDRESS& address, NetAddrKind kind) {
    address.kind = kind;
}

NetAddrKind iGetNetAddrType(const NETADDRESS& address) {
    return address.kind == NetAddrKind::Ipx ? NetAddrKind::Ipx : NetAddrKind::Ip;
}

void vCopyNetAddr(NETADDRESS& destination, const NETADDRESS& source) {
    destination = source;
}

void vSetNetAddr(NETADDRESS& destination, const NETADDRESS& source) {
    destination = source;
}

void vClearNetAddr(NETADDRESS& address) {
    address = {};
}

bool bIsNullNetAddr(const NETADDRESS& address) {
    return std::ranges::all_of(address.Address(), [](BYTE byte) { return byte == 0; });
}

int iCompareNetAddr(const NETADDRESS& a, const NETADDRESS& b) {
    if (iGetNetAddrType(a) != iGetNetAddrType(b))
        return iGetNetAddrType(a) < iGetNetAddrType(b) ? -1 : 1;
    return std::memcmp(a.bytes.data(), b.bytes.data(), a.Address().size());
}

bool bEqualNetAddr(const NETADDRESS& a, const NETADDRESS& b) {
    return iCompareNetAddr(a, b) == 0;
}

const char* pszNoAgentReason(const NETADDRESS& address) {
    if (bIsNullNetAddr(address))
        return "no address";
    if (address.kind == NetAddrKind::Ipx)
        return nullptr;
    const Ipv4Address ip = address.Ip();
    const DWORD number = ip.Number();
    if (ip.bytes[0] == 0)
        return "this network";
    if (number == 0xFFFFFFFFU)
        return "the limited broadcast";
    if ((ip.bytes[0] & 0xF0U) == 0xE0U)
        return "multicast";
    if ((ip.bytes[0] & 0xF0U) == 0xF0U)
        return "reserved";
    if (ip.IsLoopback() && (number & 0x00FFFFFFU) == 0)
        return "a network address";
    if (ip.IsLoopback() && (number & 0x00FFFFFFU) == 0x00FFFFFFU)
        return "a broadcast address";
    return nullptr;
}

const char* pszNoAgentReason(const NETADDRESS& address, const NETADDRESS& mask) {
    if (const char* reason = pszNoAgentReason(address))
        return reason;
    if (address.kind == NetAddrKind::Ipx || mask.kind == NetAddrKind::Ipx || bIsNullNetAddr(mask))
        return nullptr;
    const DWORD hostBits = ~mask.Ip().Number();
    if (hostBits < 3)  // a /31 or /32 has no network or broadcast address
        return nullptr;
    const DWORD host = address.Ip().Number() & hostBits;
    if (host == 0)
        return "a network address";
    if (host == hostBits)
        return "a broadcast address";
    return nullptr;
}

void vGetLocalSubnetMask(NETADDRESS& mask) {
    const std::optional<Ipv4Address> setting =
        Ipv4Address::Parse(GetPrivateProfileString(kHostSection, "SubnetMask", "", kHostProfile));
    mask = NETADDRESS::FromIp(setting ? *setting : CurrentNetwork().Station().mask);
}

bool bSameSubnet(const NETADDRESS& address, const NETADDRESS& seed) {
    if (iGetNetAddrType(address) != iGetNetAddrType(seed))
        return false;
    if (address.kind == NetAddrKind::Ipx)
        return std::memcmp(address.bytes.data(), seed.bytes.data(), kIpxNetworkSize) == 0;
    NETADDRESS mask;
    vGetLocalSubnetMask(mask);
    return ((address.Ip().Number() ^ seed.Ip().Number()) & mask.Ip().Number()) == 0;
}

std::string MacAddress::ToString() const {
    return HexText(bytes, ":");
}

}  // namespace marquent
