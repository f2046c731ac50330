// Network addresses as the host's records hold them.
#pragma once

#include <array>
#include <compare>
#include <string>
#include <string_view>

#include "platform/system/datagram.h"

namespace marquent {

enum class NetAddrKind : BYTE { Empty = 0, Ip = 1, Ipx = 2 };

inline constexpr size_t kIpAddressSize = 4;
inline constexpr size_t kIpxAddressSize = 10;  // network (4), node (6)

// All zero when empty. The bytes after an IP address mean nothing.
struct [[gnu::packed]] NETADDRESS {
    NetAddrKind kind{};
    std::array<BYTE, kIpxAddressSize> bytes{};

    static constexpr NETADDRESS FromIp(Ipv4Address ip) {
        return {NetAddrKind::Ip, {ip.bytes[0], ip.bytes[1], ip.bytes[2], ip.bytes[3]}};
    }
    // An IP address from 4 bytes, an IPX address from 10; empty from any other number.
    static NETADDRESS FromBytes(ConstBytes address);

    constexpr Ipv4Address Ip() const { return {{bytes[0], bytes[1], bytes[2], bytes[3]}}; }

    // The bytes that count: 10 for IPX, else 4.
    ConstBytes Address() const {
        return ConstBytes(bytes).first(kind == NetAddrKind::Ipx ? kIpxAddressSize : kIpAddressSize);
    }
};
static_assert(Record<NETADDRESS> && sizeof(NETADDRESS) == 11);

// Reads "192.0.2.1", or an IPX address as "0000000a:020000aabbcc". A bad text leaves `address`.
bool iTextToNetAddr(NETADDRESS& address, std::string_view text);

// The form that iTextToNetAddr reads; "0.0.0.0" for the empty address.
std::string vNetAddrToText(const NETADDRESS& address);

void vSetNetAddrType(NETADDRESS& address, NetAddrKind kind);

// Ipx, or else Ip.
NetAddrKind iGetNetAddrType(const NETADDRESS& address);

void vCopyNetAddr(NETADDRESS& destination, const NETADDRESS& source);
void vSetNetAddr(NETADDRESS& destination, const NETADDRESS& source);
void vClearNetAddr(NETADDRESS& address);

// True when the address bytes are all zero, whatever the kind: no device has such an address.
bool bIsNullNetAddr(const NETADDRESS& address);

// Orders by kind, then by the address bytes; below, at or above 0.
int iCompareNetAddr(const NETADDRESS& a, const NETADDRESS& b);
bool bEqualNetAddr(const NETADDRESS& a, const NETADDRESS& b);

inline bool operator==(const NETADDRESS& a, const NETADDRESS& b) {
    return bEqualNetAddr(a, b);
}
inline std::weak_ordering operator<=>(const NETADDRESS& a, const NETADDRESS& b) {
    return iCompareNetAddr(a, b) <=> 0;
}

// Why no agent can answer at this address, or nullptr when one can. An agent reports addresses
// of every kind (its routes' next hops, its neighbours, its modules), and a request sent to a
// multicast or broadcast address carries the community to whoever listens there. Refused:
// 0.0.0.0/8, multicast (224.0.0.0/4), 240.0.0.0/4 with the limited broadcast, and the network and
// broadcast addresses of the loopback net. IPX addresses other than the empty one pass.
const char* pszNoAgentReason(const NETADDRESS& address);

// The same, and also the network and broadcast addresses of the subnet that `mask` cuts out of
// `address`, when the mask is known (not empty) and leaves more than two addresses.
const char* pszNoAgentReason(const NETADDRESS& address, const NETADDRESS& mask);

// The setting SubnetMask, else the mask of the station's main interface.
void vGetLocalSubnetMask(NETADDRESS& mask);

// IP addresses are compared under the local mask, IPX addresses by their network number.
bool bSameSubnet(const NETADDRESS& address, const NETADDRESS& seed);

struct [[gnu::packed]] MacAddress {
    std::array<BYTE, 6> bytes{};

    std::string ToString() const;  // "02:00:00:aa:bb:cc"
    // NOLINTNEXTLINE(modernize-use-nullptr)
    auto operator<=>(const MacAddress&) const = default;
};
static_assert(Record<MacAddress> && sizeof(MacAddress) == 6);

}  // namespace marquent
