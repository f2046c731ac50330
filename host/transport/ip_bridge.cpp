#include "host/transport/ip_bridge.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "host/tarsik/net_address.h"

namespace marquent::bridge {

int SendIp(const Stations& stations, HWND translator, const BYTE* packet, int length,
           const BYTE* address) {
    Station* station = stations.Find(translator);
    Ipv4Address to;
    std::copy_n(address, to.bytes.size(), to.bytes.begin());
    // The system would take 0.0.0.0 to mean this station.
    if (!station || length <= 0 || to == Ipv4Address{})
        return kFailed;
    return station->Send(to, !translator, {packet, static_cast<size_t>(length)}) ? length : kFailed;
}

int ReadIp(const Stations& stations, HWND translator, int channel, BYTE* buffer, int size) {
    Station* station = stations.Find(translator);
    if (!station || size <= 0)
        return kFailed;
    const auto received = station->Read(channel, {buffer, static_cast<size_t>(size)});
    if (!received)
        return kFailed;
    return static_cast<int>(std::min<size_t>(std::max(received->size, received->whole), INT_MAX));
}

DWORD HostId() {
    return std::bit_cast<DWORD>(CurrentNetwork().Station().address);
}

int SelfIdentify(int type, void* buffer, int size) {
    if (type != kInfoSubnetMask || !buffer || size < static_cast<int>(sizeof(NETADDRESS)))
        return 0;
    vGetLocalSubnetMask(*static_cast<NETADDRESS*>(buffer));
    return 1;
}

}  // namespace marquent::bridge
