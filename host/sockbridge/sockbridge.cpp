// The bridge of the WINSOCK stack: SNMP over UDP.
#include "host/transport/ip_bridge.h"
#include "host/xltr/xltr_messages.h"
#include "platform/system/message.h"

namespace marquent::bridge {

static Stations stations;

MARQUENT_EXPORT int iInitWinSockDll(int trapsWanted, HWND translator) {
    return stations.Open(kIp, translator, RegisterWindowMessage(kXltrPacketReceived), trapsWanted);
}

MARQUENT_EXPORT void vDeInitWinSockDll(int /*trapChannelBit*/) {
    stations.Close();
}

MARQUENT_EXPORT int iSendWinSockData(HWND translator, DWORD /*requestId*/, const BYTE* packet,
                                     int length, const BYTE* address) {
    return SendIp(stations, translator, packet, length, address);
}

MARQUENT_EXPORT int iReadWinSockData(HWND translator, int channel, BYTE* buffer, int size) {
    return ReadIp(stations, translator, channel, buffer, size);
}

// A datagram leaves at once and no copy is kept, so there is nothing to forget.
MARQUENT_EXPORT void vCancelWSSendReq(HWND /*translator*/, DWORD /*requestId*/) {}

MARQUENT_EXPORT DWORD WSGetHostId() {
    return HostId();
}

}  // namespace marquent::bridge
