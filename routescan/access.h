#pragma once

#include "host/seekkit/seekkit.h"

namespace marquent::routescan {

// How the routers of a run are asked.
struct Access {
    DeviceConnection store = 0;
    NETADDRESS defaultRouter;
    WORD timeOut = 0;       // seconds
    std::string community;  // for routers of which the store knows none

    std::string CommunityOf(const NETADDRESS& address, const std::string& otherwise) const {
        std::string stored = vGetReadCommunity(store, address, address == defaultRouter);
        return stored.empty() ? otherwise : stored;
    }
};

}  // namespace marquent::routescan
