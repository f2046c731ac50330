#include "swmgmt/interfaces.h"

#include <charconv>

#include "platform/system/clock.h"
#include "platform/system/text.h"
#include "swmgmt/mib.h"

namespace marquent::swmgmt {
namespace {

constexpr std::chrono::seconds kMapLifetime{15};
constexpr size_t kMapSlots = 18;
constexpr size_t kMapPorts = 36;
constexpr int kLogLevel = 1;

struct IfIndexMap {
    std::string agent;  // empty while the table is incomplete
    Instant lastUse{};
    uint16_t ifIndexes[kMapSlots][kMapPorts]{};
};

std::string AgentKey(const CSNMPCOMM& session) {
    const AgentAddress* address = session.GetAgentAddress();
    return address ? std::string(snmp::AsText(BytesOf(*address))) : session.GetHostName();
}

void Rebuild(Operation& op, IfIndexMap& map) {
    const Numbering numbers = op.Numbers();
    map = {};
    for (const Reply& row : op.At().Walk({kMapIfIndex, kMapSlot, kMapPort, kIfType})) {
        const PortPlace place = numbers.In(row[kMapSlot], row[kMapPort]);
        if (IsBoardPort(row) && place.port < kMapPorts)
            map.ifIndexes[place.slot][place.port] = row[kMapIfIndex];
    }
    map.agent = AgentKey(op.Session());
}

// It follows the last switch looked up.
IfIndexMap lastMap;

}  // namespace

bool IsBoardPort(const Reply& interface) {
    return interface[kMapSlot] >= 1 && interface[kMapSlot] <= kAgentSlot14 &&
           interface[kMapPort] != 0 && interface[kIfType] != kIfOther;
}

void ForgetIfIndexMap() {
    lastMap.agent.clear();
}

uint16_t FindIfIndex(Operation& op, PortPlace place) {
    const Instant now = Now();
    if (lastMap.agent != AgentKey(op.Session()) || now - lastMap.lastUse > kMapLifetime)
        Rebuild(op, lastMap);
    lastMap.lastUse = Now();
    const bool mapped = place.slot < kMapSlots && place.port < kMapPorts;
    return mapped ? lastMap.ifIndexes[place.slot][place.port] : 0;
}

uint16_t FindIfIndexOrLog(Operation& op, PortPlace place, const char* caller) {
    const uint16_t ifIndex = FindIfIndex(op, place);
    if (ifIndex == 0) {
        const PortPlace agent = op.Numbers().Out(place);
        LOGIT(op.Window(), kLogLevel, caller,
              Format("ZERO ifIndex is returned from Card = %d, Port = %d\n", agent.slot, agent.port)
                  .c_str());
    }
    return ifIndex;
}

uint16_t RequireIfIndex(Operation& op, PortPlace place, const char* caller) {
    const uint16_t ifIndex = FindIfIndexOrLog(op, place, caller);
    Require(ifIndex != 0, swresult::kBadArgument);
    return ifIndex;
}

std::optional<uint16_t> RingNumber(std::string_view description) {
    const size_t digits = description.find_first_not_of(": ", description.find(':'));
    if (digits == std::string_view::npos)
        return std::nullopt;
    description.remove_prefix(digits);
    uint32_t ring = 0;
    const char* end = description.data() + description.size();
    if (std::from_chars(description.data(), end, ring, 16).ec != std::errc{})
        return std::nullopt;
    return ring;
}

}  // namespace marquent::swmgmt
