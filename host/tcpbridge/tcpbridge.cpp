// The bridge of the NETMANAGEIP stack: another face of the UDP transport.
#include "host/transport/ip_bridge.h"
#include "host/xltr/xltr_messages.h"

namespace marquent::bridge {

static Stations stations;

MARQUENT_EXPORT int iInitTcpbridgeDLL(int trapsWanted, HWND translator) {
    return stations.Open(kIp, translator, WM_XLTR_IPREAD, trapsWanted);
}

MARQUENT_EXPORT void vDeInitTcpbridgeDLL(int /*trapChannelBit*/) {
    stations.Close();
}

MARQUENT_EXPORT int iSendTcpbridgeData(HWND translator, DWORD /*requestId*/, const BYTE* packet,
                                       int length, const BYTE* address) {
    return SendIp(stations, translator, packet, length, address);
}

MARQUENT_EXPORT int iReadTcpbridgeData(HWND translator, int channel, BYTE* buffer, int size) {
    return ReadIp(stations, translator, channel, buffer, size);
}

// A datagram leaves at once and no copy is kept, so there is nothing to forget.
MARQUENT_EXPORT void vCancelNMIPSendReq(HWND /*translator*/, DWORD /*requestId*/) {}

MARQUENT_EXPORT DWORD NMIPGetHostId() {
    return HostId();
}

MARQUENT_EXPORT int NMIP_Self_Identify(int type, void* buffer, int size) {
    return SelfIdentify(type, buffer, size);
}

}  // namespace marquent::bridge
