#pragma once

#include <string>
#include <vector>

#include "host/tarsik/net_address.h"

namespace marquent::routescan {

inline constexpr int kWalkTopology = 1;

// What a run is to discover.
struct DiscoveryInput {
    int topology = 0;  // as written; only kWalkTopology asks for the walk
    NETADDRESS defaultRouter;
    std::vector<NETADDRESS> routers;
    std::vector<NETADDRESS> arpRouters;  // interfaces whose whole ARP table is read
    std::vector<NETADDRESS> subnets;
    std::vector<std::string> macPrefixes;

    // With no prefixes, every address passes; an empty prefix lets none through.
    bool PassesMacFilter(const MacAddress& mac) const;
};

// A bad address is left out, after a box that names it. False, after a box, if there is no file.
bool ReadInput(const std::string& path, HWND boxOwner, DiscoveryInput& input);

}  // namespace marquent::routescan
