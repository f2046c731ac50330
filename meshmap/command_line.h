#pragma once

#include <optional>

#include "host/tarsik/net_address.h"

namespace marquent::meshmap {

struct Options {
    NETADDRESS seed;            // -n
    std::string readCommunity;  // -r; for the seed's topology tables only, as is the time-out
    WORD timeOut = 0;           // -t, in seconds
    HWND caller{};              // -c
    WORD replyMessage = 0;      // -m
    WORD replyWParam = 0xFFFF;  // -i
};

// Takes what is missing of the community and the time-out from the device database. Nothing if
// there is no seed.
std::optional<Options> bParseCommandLine(std::string_view commandLine);

}  // namespace marquent::meshmap
