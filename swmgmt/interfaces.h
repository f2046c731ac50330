// The interfaces behind a switch's ports.
#pragma once

#include "swmgmt/operation.h"

namespace marquent::swmgmt {

// Whether a row with kMapSlot, kMapPort and kIfType stands for a port of a board.
bool IsBoardPort(const Reply& interface);

// The ifIndex of a port, or 0 when the switch has no such port. The switch's map is read again when
// the last look-up was for another switch or more than 15 seconds ago.
uint16_t FindIfIndex(Operation& op, PortPlace place);

// The same, and tells LOGIT on behalf of `caller` when there is none.
uint16_t FindIfIndexOrLog(Operation& op, PortPlace place, const char* caller);

// The same for a SET that must address the port: fails when there is none.
uint16_t RequireIfIndex(Operation& op, PortPlace place, const char* caller);

// Has the next look-up read the map again. A new look at the switch's hardware or ports makes the
// map that was read before it stale: a port added since would have no ifIndex.
void ForgetIfIndexMap();

// The hexadecimal number after the first colon of a ring interface's description, as in "VR:0A3".
std::optional<uint16_t> RingNumber(std::string_view description);

}  // namespace marquent::swmgmt
