// What a client of hubscan needs. docs/hubscan.md has the whole protocol.
//
//     WinExec(kHubscanProgram, "-c<window> -m<message> -n192.0.2.7", SW_SHOWMINNOACTIVE);
//
// When the walk is over, the message is posted to the window with hubscan's main window in wParam,
// an address list in the low word of lParam, and in its high word the number of errors that
// hubscan reported on the way (up to 65535): 0 when nothing was lost. The list stays hubscan's:
// read it, and then post WM_CLOSE to that main window.
#pragma once

#include <string_view>
#include <vector>

#include "host/tarsik/net_address.h"
#include "platform/system/memory.h"

namespace marquent {

inline constexpr std::string_view kHubscanProgram = "HUBSCAN.EXE";
inline constexpr size_t kHubscanMaxCommunity = 25;

// An address list, of seeds (-i<handle>) or of results, is a global block of NETADDRESS records
// that ends at the first empty one.
inline constexpr size_t kHubscanMaxAddresses = 255;
inline constexpr size_t kHubscanListSize = (kHubscanMaxAddresses + 1) * sizeof(NETADDRESS);

inline std::vector<NETADDRESS> ReadHubscanList(HGLOBAL list) {
    const LockedBlock lock(list);
    std::vector<NETADDRESS> addresses;
    for (const NETADDRESS& address : lock.Array<NETADDRESS>(0, kHubscanMaxAddresses)) {
        if (bIsNullNetAddr(address))
            break;
        addresses.push_back(address);
    }
    return addresses;
}

// A seed list, which the client may free once hubscan has started. False if there is no memory.
inline OwnedBlock MakeHubscanList(std::vector<NETADDRESS> addresses) {
    addresses.emplace_back();
    return OwnedBlock::CopyOf(
        {reinterpret_cast<const BYTE*>(addresses.data()), addresses.size() * sizeof(NETADDRESS)},
        kSharedBlock);
}

}  // namespace marquent
