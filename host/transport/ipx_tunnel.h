// Where an IPX packet goes when it is carried in UDP; docs/transports.md gives the mapping.
#pragma once

#include <bit>

#include "host/tarsik/tarsik.h"
#include "host/transport/ipx_packet.h"
#include "platform/system/profile.h"

namespace marquent::ipx {

class Tunnel {
public:
    // Nothing if the setting IpxGateway is not an address.
    static std::optional<Tunnel> FromSettings() {
        const std::string text =
            GetPrivateProfileString(kHostSection, "IpxGateway", "", kHostProfile);
        Tunnel tunnel;
        tunnel.m_own = std::bit_cast<Address>(Node{.host = CurrentNetwork().Station().address});
        tunnel.m_gateway = Ipv4Address::Parse(text);
        return tunnel.m_gateway || text.empty() ? std::optional(tunnel) : std::nullopt;
    }

    // Where this station's requests come from.
    Socket Manager() const { return {m_own, NetworkWord::Of(kManagerSocket)}; }

    std::optional<Ipv4Address> NextHop(const Address& destination) const {
        if (m_gateway)
            return m_gateway;
        const auto node = std::bit_cast<Node>(destination);
        if (node.zero != Node().zero || node.host == Ipv4Address{})
            return std::nullopt;
        return node.host;
    }

private:
    // The address of a node on the tunnel: its node number is two zero bytes and its IP address.
    struct Node {
        std::array<BYTE, 4> network{};
        std::array<BYTE, 2> zero{};
        Ipv4Address host;
    };

    static constexpr WORD kManagerSocket = 0x4000;

    Address m_own{};
    std::optional<Ipv4Address> m_gateway;
};

}  // namespace marquent::ipx
