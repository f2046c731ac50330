// How the command reaches a device: the device store's communities and time-out for it, with the
// defaults for whatever the store does not say.
#pragma once

#include <string>

#include "host/tarsik/net_address.h"

namespace marquent::cli {

struct StoredAccess {
    std::string readCommunity;
    std::string writeCommunity;
    WORD timeOut = 0;
};

StoredAccess StoredAccessOf(const NETADDRESS& address);

}  // namespace marquent::cli
