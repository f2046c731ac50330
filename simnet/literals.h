// How types, values and addresses are written in a network's description. All throw Error.
#pragma once

#include "host/transport/ipx_packet.h"
#include "platform/system/datagram.h"
#include "simnet/names.h"
#include "simnet/object.h"
#include "simnet/script.h"

namespace marquent::simnet {

// A read-only object of the named type, with that type's zero value.
Object ParseType(std::string_view name);

// Gives `object` the value, and the movement, that `word` writes for an object of its type.
void ParseValue(const Word& word, const Names& names, Object& object);

// Gives `object` the access or the range that `word` states.
void ParseOption(const Word& word, Object& object);

Ipv4Address ParseIpAddress(std::string_view text);
ipx::Address ParseIpxAddress(std::string_view text);

}  // namespace marquent::simnet
