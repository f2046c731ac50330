// The media tables, which both reading and writing a port's configuration use.
#pragma once

#include "swmgmt/mib.h"

namespace marquent::swmgmt {

// By ifIndex.
constexpr Table kEthernetPorts{"1.3.6.1.4.1.930.3.4.1.1."};
constexpr Column kEthernetSpeed = kEthernetPorts[2];
constexpr Column kEthernetMode = kEthernetPorts[4];
constexpr Column kEthernetCurrentMode = kEthernetPorts[5];

// By ifIndex.
constexpr Table kRingPorts{"1.3.6.1.4.1.930.3.3.1.1."};
constexpr Column kRingMode = kRingPorts[2];
constexpr Column kRingSpeedIsFixed = kRingPorts[3];
constexpr Column kRingSpeed = kRingPorts[4];

}  // namespace marquent::swmgmt
