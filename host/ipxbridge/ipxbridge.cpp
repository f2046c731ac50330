// The IPX bridge. Its packets travel in UDP datagrams; docs/transports.md gives the mapping.
#include <algorithm>
#include <climits>

#include "host/transport/bridge_entries.h"
#include "host/transport/ipx_tunnel.h"
#include "host/transport/station.h"
#include "host/xltr/xltr_messages.h"

namespace marquent::bridge {
namespace {

Stations stations;
ipx::Tunnel tunnel;

}  // namespace

MARQUENT_EXPORT int iInitializeIPX(int trapsWanted, HWND translator) {
    const auto settings = ipx::Tunnel::FromSettings();
    if (!settings)
        return kFailed;
    tunnel = *settings;
    return stations.Open(kIpx, translator, WM_XLTR_IPXREAD, trapsWanted);
}

MARQUENT_EXPORT void vDeinitIPX(int /*trapChannelBit*/) {
    stations.Close();
}

MARQUENT_EXPORT int iSendIPXData(HWND translator, DWORD /*requestId*/, const BYTE* address,
                                 const BYTE* packet, int length) {
    const bool isTrap = !translator;
    ipx::Socket to{.number = ipx::NetworkWord::Of(isTrap ? ipx::kTrapSocket : ipx::kSnmpSocket)};
    std::copy_n(address, to.address.size(), to.address.begin());
    const ipx::Socket from = tunnel.Manager();

    Station* station = stations.Find(translator);
    const auto hop = tunnel.NextHop(to.address);
    if (!station || !hop || length <= 0)
        return kFailed;
    const auto datagram = ipx::Wrap({to, from, {packet, static_cast<size_t>(length)}});
    return station->Send(*hop, isTrap, datagram) ? length : kFailed;
}

MARQUENT_EXPORT int iRecvIPXData(HWND translator, int channel, BYTE* buffer, BYTE* source) {
    std::array<BYTE, sizeof(ipx::Header) + kMaxDatagram> datagram;
    Station* station = stations.Find(translator);
    const auto received = station ? station->Read(channel, datagram) : std::nullopt;
    const bool cut = received && received->WasCut();
    const auto packet =
        received ? ipx::Unwrap({datagram.data(), received->size}, cut) : std::nullopt;
    if (!packet)
        return kFailed;
    std::ranges::copy(packet->payload, buffer);
    std::ranges::copy(packet->source.address, source);
    // A packet too long for the buffer gives the length of its payload, as the IP bridges give
    // that of a datagram, so that the translator knows that the answer was cut.
    const size_t whole = cut ? std::max(received->whole, sizeof(ipx::Header)) - sizeof(ipx::Header)
                             : packet->payload.size();
    return static_cast<int>(std::min<size_t>(std::max(whole, packet->payload.size()), INT_MAX));
}

MARQUENT_EXPORT void OurIPXGetInternetworkAddress(BYTE* address) {
    std::ranges::copy(tunnel.Manager().address, address);
}

// A packet leaves at once and no copy is kept, so there is nothing to forget.
MARQUENT_EXPORT void vCancelIPXSendReq(HWND /*translator*/, DWORD /*requestId*/) {}

}  // namespace marquent::bridge
