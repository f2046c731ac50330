// The IPX bridge. Its packets travel in UDP datagrams; docs/transports.md gives the mapping.
#include "host/tarsik/tarsik.h"
#include "host/transport/bridge_entries.h"
#include "host/transport/ipx_packet.h"
#include "host/transport/station.h"
#include "host/xltr/xltr_messages.h"
#include "platform/system/profile.h"

namespace marquent::bridge {
namespace {

// The address of a node on the tunnel: its node number is two zero bytes and its IP address.
struct TunnelAddress {
    std::array<BYTE, 4> network{};
    std::array<BYTE, 2> zero{};
    Ipv4Address host;
};

constexpr WORD kManagerSocket = 0x4000;

Stations stations;
ipx::Address ownAddress;
std::optional<Ipv4Address> gateway;

bool ReadSettings() {
    ownAddress =
        std::bit_cast<ipx::Address>(TunnelAddress{.host = CurrentNetwork().Station().address});
    const std::string text = GetPrivateProfileString(kHostSection, "IpxGateway", "", kHostProfile);
    gateway = Ipv4Address::Parse(text);
    return gateway || text.empty();
}

std::optional<Ipv4Address> NextHop(const ipx::Address& destination) {
    if (gateway)
        return gateway;
    const auto node = std::bit_cast<TunnelAddress>(destination);
    if (node.zero != TunnelAddress().zero || node.host == Ipv4Address{})
        return std::nullopt;
    return node.host;
}

}  // namespace

MARQUENT_EXPORT int iInitializeIPX(int trapsWanted, HWND translator) {
    return ReadSettings() ? stations.Open(kIpx, translator, WM_XLTR_IPXREAD, trapsWanted) : kFailed;
}

MARQUENT_EXPORT void vDeinitIPX(int /*trapChannelBit*/) {
    stations.Close();
}

MARQUENT_EXPORT int iSendIPXData(HWND translator, DWORD /*requestId*/, const BYTE* address,
                                 const BYTE* packet, int length) {
    const bool isTrap = !translator;
    ipx::Socket to{.number = ipx::NetworkWord::Of(isTrap ? ipx::kTrapSocket : ipx::kSnmpSocket)};
    std::copy_n(address, to.address.size(), to.address.begin());
    const ipx::Socket from{ownAddress, ipx::NetworkWord::Of(kManagerSocket)};

    Station* station = stations.Find(translator);
    const auto hop = NextHop(to.address);
    if (!station || !hop || length <= 0)
        return kFailed;
    const auto datagram = ipx::Wrap({to, from, {packet, static_cast<size_t>(length)}});
    return station->Send(*hop, isTrap, datagram) ? length : kFailed;
}

MARQUENT_EXPORT int iRecvIPXData(HWND translator, int channel, BYTE* buffer, BYTE* source) {
    std::array<BYTE, sizeof(ipx::Header) + kMaxDatagram> datagram;
    Station* station = stations.Find(translator);
    const auto received = station ? station->Read(channel, datagram) : std::nullopt;
    const auto packet = received ? ipx::Unwrap({datagram.data(), received->size}) : std::nullopt;
    if (!packet)
        return kFailed;
    std::ranges::copy(packet->payload, buffer);
    std::ranges::copy(packet->source.address, source);
    return static_cast<int>(packet->payload.size());
}

MARQUENT_EXPORT void OurIPXGetInternetworkAddress(BYTE* address) {
    std::ranges::copy(ownAddress, address);
}

// A packet leaves at once and no copy is kept, so there is nothing to forget.
MARQUENT_EXPORT void vCancelIPXSendReq(HWND /*translator*/, DWORD /*requestId*/) {}

}  // namespace marquent::bridge
