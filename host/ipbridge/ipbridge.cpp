// The bridge of the NOVELLIP stack: another face of the UDP transport.
#include "host/transport/ip_bridge.h"
#include "host/xltr/xltr_messages.h"

namespace marquent::bridge {

static Stations stations;

MARQUENT_EXPORT int iInitNovellIPDLL(int trapsWanted, HWND translator) {
    return stations.Open(kIp, translator, WM_XLTR_IPREADNOW, trapsWanted);
}

MARQUENT_EXPORT void vDeInitNovellIPDLL(int /*trapChannelBit*/) {
    stations.Close();
}

MARQUENT_EXPORT int iSendNovellIPData(HWND translator, DWORD /*requestId*/, const BYTE* packet,
                                      int length, const BYTE* address) {
    return SendIp(stations, translator, packet, length, address);
}

MARQUENT_EXPORT int iRecvNovellIPData(HWND translator, int, int channel, BYTE* buffer, int size,
                                      int, int) {
    return ReadIp(stations, translator, channel, buffer, size);
}

// A datagram leaves at once and no copy is kept, so there is nothing to forget.
MARQUENT_EXPORT void vCancelNVIPSendReq(HWND /*translator*/, DWORD /*requestId*/) {}

MARQUENT_EXPORT DWORD NVIPGetHostId() {
    return HostId();
}

MARQUENT_EXPORT int NVIP_Self_Identify(int type, void* buffer, int size) {
    return SelfIdentify(type, buffer, size);
}

}  // namespace marquent::bridge
