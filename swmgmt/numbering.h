// Slots and ports count from 0 in the records. The agent counts ports from 1, and its slot numbers
// depend on the type of switch.
#pragma once

#include "swmgmt/include/swmgmt.h"

namespace marquent::swmgmt {

constexpr uint8_t kLastOrdinarySlot = 5;
// The one slot beyond them, in the agent's numbering.
constexpr uint8_t kAgentSlot14 = 14;

struct PortPlace {
    uint8_t slot = 0;
    uint8_t port = 0;

    bool operator==(const PortPlace&) const = default;
};

// How many low bits of a slot/port byte hold the port, from now on and for all sessions.
void SetPortBits(unsigned bits);
// May exceed a byte.
unsigned JoinSlotPort(PortPlace place);
PortPlace SplitSlotPort(uint8_t slotPort);

// The ports that a slot/port pair of nibbles can name; a wide board has more.
constexpr uint8_t kPortsInNibble = 16;
// Fails with an overflow for a port that four bits cannot name.
SlotPortNibbles ToNibbles(PortPlace place);
inline PortPlace FromNibbles(SlotPortNibbles nibbles) {
    return {nibbles.slot, nibbles.port};
}

// The conversions for one switch.
struct Numbering {
    uint8_t switchType;

    PortPlace In(uint8_t agentSlot, uint8_t agentPort) const {
        return {CONVERTSLOTIN(switchType, agentSlot), CONVERTPORTIN(switchType, agentPort)};
    }
    PortPlace Out(PortPlace place) const {
        return {CONVERTSLOTOUT(switchType, place.slot), CONVERTPORTOUT(switchType, place.port)};
    }
    PortPlace ZeroBasedIn(uint8_t slotPort) const;
    uint8_t ZeroBasedOut(PortPlace place) const;
};

}  // namespace marquent::swmgmt
