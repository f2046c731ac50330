#pragma once

#include <cstddef>

#include "host/tarsik/net_address.h"

namespace marquent {

enum class Media : WORD { Unknown = 0, Other = 1, Ethernet = 2, TokenRing = 3, Fddi = 4 };

// The type names. A device, an interface and a subnet's router have none.
inline constexpr std::string_view kSubnetTypeName = "FLATNET";
inline constexpr std::string_view kRouterTypeName = "ROUTER";

// One thing that discovery has found. Clients read these in place.
struct [[gnu::packed]] DEVRECORD {
    NETADDRESS address;
    NETADDRESS secondAddress;  // the mask of an interface or a subnet; the subnet of a device
    MacAddress mac;
    char systemName[27]{};
    char typeName[32]{};
    Media media{};
    BYTE reserved1 = 0;
    WORD interfaceIndex = 0;
    WORD subRecordCount = 0;
    HGLOBAL subRecords{};  // a router's interfaces, or a subnet's routers
    DWORD reserved2 = 0;
    char readCommunity[26]{};
    BYTE reserved3[3]{};
};
static_assert(sizeof(DEVRECORD) == 129);
static_assert(offsetof(DEVRECORD, media) == 87 && offsetof(DEVRECORD, readCommunity) == 100);

}  // namespace marquent
