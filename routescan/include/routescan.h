// What a client of routescan needs. docs/routescan.md describes the protocol.
#pragma once

#include "host/seekkit/dev_record.h"
#include "platform/system/far_ptr.h"

namespace marquent::routescan {

// Sent once, while routescan starts, to the window given with -c, with kRouterDiscovery in wParam.
// The result is a FarProc<DiscoveryCallback>, as a parameter.
inline constexpr std::string_view kGetCallbackMessage = "WM_KVRX_GET_CALLBACK";
inline constexpr WPARAM kRouterDiscovery = 4;

inline constexpr WORD DISC_CB_END = 256;      // the last call; no records
inline constexpr WORD DISC_CB_RECORDS = 257;  // `records` holds `count` DEVRECORDs
inline constexpr SHORT DISC_CB_PARTIAL = -4;  // only the first *accepted were taken

// The blocks are routescan's, and are gone when the call returns. Records that were not taken are
// offered again later. `a` and `b` name the run, and `key` is the value of -k.
using DiscoveryCallback = SHORT(WORD code, WORD count, HGLOBAL records, HINSTANCE instance, WORD a,
                                WORD b, SHORT key, WORD* accepted);

// The title of routescan's main window says what it is doing. It ends like this when a request has
// failed, and holds the other text when one has been answered.
inline constexpr std::string_view kTitleEndOnFailure = " failed";
inline constexpr std::string_view kTitleTextOnAnswer = " response for ";

}  // namespace marquent::routescan
