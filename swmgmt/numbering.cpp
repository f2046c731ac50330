#include "swmgmt/numbering.h"

#include "swmgmt/failure.h"

namespace marquent::swmgmt {
namespace {

unsigned portBits = 0;

uint8_t FirstAgentSlot(uint8_t switchType) {
    switch (switchType) {
    case kSwitchLeftHalf:
        return 2;
    case kSwitchRightHalf:
        return 8;
    default:
        return 1;
    }
}

}  // namespace

void SetPortBits(unsigned bits) {
    portBits = bits;
}

unsigned JoinSlotPort(PortPlace place) {
    return (unsigned{place.slot} << portBits) + place.port;
}

PortPlace SplitSlotPort(uint8_t slotPort) {
    return {static_cast<uint8_t>(slotPort >> portBits),
            static_cast<uint8_t>(slotPort & ((1u << portBits) - 1))};
}

SlotPortNibbles ToNibbles(PortPlace place) {
    const SlotPortNibbles nibbles{.port = place.port, .slot = place.slot};
    Require(nibbles.port == place.port, swresult::kOverflow);
    return nibbles;
}

PortPlace Numbering::ZeroBasedIn(uint8_t slotPort) const {
    const PortPlace agent = SplitSlotPort(slotPort);
    return {CONVERTZEROBASEDSLOTIN(switchType, agent.slot),
            CONVERTZEROBASEDPORTIN(switchType, agent.port)};
}

uint8_t Numbering::ZeroBasedOut(PortPlace place) const {
    return JoinSlotPort({CONVERTZEROBASEDSLOTOUT(switchType, place.slot),
                         CONVERTZEROBASEDPORTOUT(switchType, place.port)});
}

}  // namespace marquent::swmgmt

namespace marquent {

using namespace swmgmt;

uint8_t CONVERTSLOTIN(uint8_t switchType, uint8_t slot) {
    if (slot == kAgentSlot14)
        return kAgentSlot14 - 1;
    const uint8_t ordinary = slot - FirstAgentSlot(switchType);
    return ordinary <= kLastOrdinarySlot ? ordinary : 0;
}

uint8_t CONVERTSLOTOUT(uint8_t switchType, uint8_t slot) {
    if (slot == kAgentSlot14 - 1)
        return kAgentSlot14;
    return FirstAgentSlot(switchType) + (slot <= kLastOrdinarySlot ? slot : 0);
}

uint8_t CONVERTZEROBASEDSLOTIN(uint8_t switchType, uint8_t slot) {
    return CONVERTSLOTIN(switchType, slot + 1);
}

uint8_t CONVERTZEROBASEDSLOTOUT(uint8_t switchType, uint8_t slot) {
    return CONVERTSLOTOUT(switchType, slot) - 1;
}

uint8_t CONVERTPORTIN(uint8_t, uint8_t port) {
    return port - 1;
}

uint8_t CONVERTPORTOUT(uint8_t, uint8_t port) {
    return port + 1;
}

uint8_t CONVERTZEROBASEDPORTIN(uint8_t switchType, uint8_t port) {
    return CONVERTPORTIN(switchType, port + 1);
}

uint8_t CONVERTZEROBASEDPORTOUT(uint8_t switchType, uint8_t port) {
    return CONVERTPORTOUT(switchType, port) - 1;
}

uint8_t CONVERTSLOTPORTIN(uint8_t switchType, uint8_t slotPort) {
    const PortPlace agent = SplitSlotPort(slotPort);
    return JoinSlotPort(Numbering{switchType}.In(agent.slot, agent.port));
}

uint8_t CONVERTSLOTPORTOUT(uint8_t switchType, uint8_t slotPort) {
    return JoinSlotPort(Numbering{switchType}.Out(SplitSlotPort(slotPort)));
}

uint8_t CONVERTZEROBASEDSLOTPORTIN(uint8_t switchType, uint8_t slotPort) {
    return JoinSlotPort(Numbering{switchType}.ZeroBasedIn(slotPort));
}

uint8_t CONVERTZEROBASEDSLOTPORTOUT(uint8_t switchType, uint8_t slotPort) {
    return Numbering{switchType}.ZeroBasedOut(SplitSlotPort(slotPort));
}

}  // namespace marquent
