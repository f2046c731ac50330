// The messages of the translator window.
#pragma once

#include <string_view>

#include "platform/system/types.h"

namespace marquent {

// The low word of lParam is a request block, which passes to the receiver.
inline constexpr WORD WM_XLTR_SUBMIT = 0x413;    // to the translator
inline constexpr WORD WM_XLTR_RESPONSE = 0x401;  // to the requester; the handle may be a new one
inline constexpr WORD WM_XLTR_TRAPSENT = 0x421;  // to the requester of a trap to send
inline constexpr WORD WM_XLTR_TRAP = 0x416;      // to the translator's owner

// From a bridge: a datagram waits. Bridges post these and never send them.
inline constexpr std::string_view kXltrPacketReceived = "WM_XLTR_WS_PKTRCVD";  // ignored when busy
inline constexpr WORD WM_XLTR_IPREAD = 0x450;                                  // ignored when busy
inline constexpr WORD WM_XLTR_IPREADNOW = 0x451;
inline constexpr WORD WM_XLTR_IPXREAD = 0x453;

// From the asynchronous line: wParam bytes in the block in lParam, which the translator frees.
inline constexpr WORD WM_XLTR_ASYNCDATA = 0x8152;

}  // namespace marquent
