// The entries of the transport modules, which the translator fetches by name.
//
// Several tasks may use one module at once. Each has a station of its own there, opened by the
// init entry and closed by the de-init entry, both of which act for the current task.
#pragma once

#include <cstdint>

#include "platform/system/types.h"

namespace marquent {

struct NETADDRESS;

namespace bridge {

constexpr int kAnswerChannel = 1;
constexpr int kTrapChannel = 2;

// The size of a reader's buffer. Longer datagrams are cut, and then fail to decode.
constexpr int kMaxDatagram = 2048;

// What a send or an init entry returns when it fails, and a read entry when nothing waits.
constexpr int kFailed = -1;

// The one information type that the self-identify entries know.
constexpr int kInfoSubnetMask = 4;  // a NETADDRESS

// iInitWinSockDll, iInitTcpbridgeDLL, iInitNovellIPDLL, iInitializeIPX
//
// From now on `translator` is posted the bridge's notification while a datagram waits on either
// channel; each asks for one read. One that is ignored is repeated shortly, and one may find
// nothing to read. With `trapsWanted` the call fails if the trap port cannot be had.
using InitEntry = int(int trapsWanted, HWND translator);

// vDeInitWinSockDll, vDeInitTcpbridgeDLL, vDeInitNovellIPDLL, vDeinitIPX
using DeInitEntry = void(int trapChannelBit);

// iSendWinSockData, iSendTcpbridgeData, iSendNovellIPData
//
// `address` is four bytes in network order. With window 0 the packet is a trap and goes to the trap
// port. Returns the length sent.
using SendIpEntry = int(HWND translator, uint32_t requestId, const uint8_t* packet, int length,
                        const uint8_t* address);

// iSendIPXData: the same for a ten-byte address, network then node.
using SendIpxEntry = int(HWND translator, uint32_t requestId, const uint8_t* address,
                         const uint8_t* packet, int length);

// iReadWinSockData, iReadTcpbridgeData: return the length of the datagram read. One that is longer
// than `size` gives its own length, and only its first `size` bytes are in the buffer.
using ReadIpEntry = int(HWND translator, int channel, uint8_t* buffer, int size);

// iRecvNovellIPData: the same. The reserved arguments are 0.
using ReadNovellIpEntry = int(HWND translator, int reserved1, int channel, uint8_t* buffer,
                              int size, int reserved2, int reserved3);

// iRecvIPXData: the same into kMaxDatagram bytes; `source` gets the sender's ten-byte address.
using ReadIpxEntry = int(HWND translator, int channel, uint8_t* buffer, uint8_t* source);

// vCancelWSSendReq, vCancelNMIPSendReq, vCancelNVIPSendReq, vCancelIPXSendReq, vCancelAsyncSendReq
using CancelEntry = void(HWND translator, uint32_t requestId);

// WSGetHostId, NMIPGetHostId, NVIPGetHostId: this station's IPv4 address, whose four bytes lie in
// memory in network order.
using HostIdEntry = uint32_t();

// NMIP_Self_Identify, NVIP_Self_Identify: 1 when `buffer` was filled, else 0.
using SelfIdentifyEntry = int(int type, void* buffer, int size);

// OurIPXGetInternetworkAddress: writes this station's ten-byte address.
using IpxAddressEntry = void(uint8_t* address);

// bIsOutOfBand: non-zero for a target that is reached over the asynchronous line.
using IsOutOfBandEntry = int(const NETADDRESS* target);

// async_writeto: the answer is posted to `translator` as WM_XLTR_ASYNCDATA, in a tracked global
// block that the translator frees.
using AsyncWriteEntry = int(HWND translator, uint32_t requestId, const uint8_t* packet, int length);

}  // namespace bridge
}  // namespace marquent
