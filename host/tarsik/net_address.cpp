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
