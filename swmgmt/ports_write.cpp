// Writes the ports' configuration.
#include "swmgmt/code_map.h"
#include "swmgmt/interfaces.h"
#include "swmgmt/merge.h"
#include "swmgmt/ports.h"

namespace marquent::swmgmt {
namespace {

constexpr uint16_t kLeaveGroupTimeout = 5;
constexpr uint8_t kPortsInMask = 24;
constexpr uint8_t kRingSpeedAutomatic = 1;

using Port = Placed<PortConfig>;

// A port as the caller wants it, and as it was unless it is new.
struct PortChange {
    const PortConfig& wanted;
    const PortConfig* cached;

    template <typename Field>
    bool Changes(Field PortConfig::*field) const {
        return !cached || !Same(wanted.*field, cached->*field);
    }
};

bool HasEthernetSettings(const PortConfig& port) {
    return port.mediaClass == kMediaEthernet && (port.portType == 3 || port.portType == 4);
}

// The speed and whether it is fixed depend on each other, so each takes a request of its own.
void PutRingSpeed(std::vector<Request>& requests, const Request& blank, const PortChange& change) {
    const uint8_t speed = change.wanted.speed;
    const bool fixed = speed == 2 || speed == 3;
    if (fixed && change.cached && change.cached->speed == kRingSpeedAutomatic) {
        requests.back().Put(kRingSpeed, speed);
        requests.push_back(blank);
    }
    requests.back().Put(kRingSpeedIsFixed, OneIf(fixed));
    requests.push_back(blank);
    requests.back().Put(kRingSpeed, speed);
    requests.push_back(blank);
}

// The requests that carry the port's settings to its interface, in the order in which they go.
// Nothing is sent yet, so that a port without an interface can be refused before any of them.
std::vector<Request> InterfaceSettings(const Request& blank, const PortChange& change) {
    const PortConfig& port = change.wanted;
    const bool isRing = port.mediaClass == kMediaTokenRing;
    const bool newEthernetSpeed = HasEthernetSettings(port) && change.Changes(&PortConfig::speed);

    std::vector<Request> requests{blank};
    requests.back().PutIf(newEthernetSpeed, kEthernetSpeed, port.speed + 1);
    if (isRing && change.Changes(&PortConfig::speed))
        PutRingSpeed(requests, blank, change);

    Request& request = requests.back();
    if (change.Changes(&PortConfig::adminStatus)) {
        request.Put(kIfAdminStatus, port.adminStatus);
    } else if (newEthernetSpeed && port.adminStatus == kUp) {
        // A port takes up its new speed when it comes up.
        request.Put(kIfAdminStatus, kDown).Put(kIfAdminStatus, kUp);
    }

    if (change.Changes(&PortConfig::mode)) {
        request.PutIf(isRing, kRingMode, port.mode);
        request.PutIf(HasEthernetSettings(port), kEthernetMode, port.mode + 1);
    }
    return requests;
}

void PutAtmSettings(Request& request, const PortChange& change) {
    using Values = std::array<std::pair<unsigned, int32_t>, 8>;
    const auto valuesOf = [](AtmPortFlags atm) {
        return Values{{{11, OneIf(atm.flag11)},
                       {10, OneIf(atm.flag10)},
                       {9, OneIf(atm.flag9)},
                       {8, OneIf(atm.flag8)},
                       {16, TwoIf(atm.mode16 == 1)},
                       {6, OneIf(atm.flag6)},
                       {5, OneIf(atm.flag5)},
                       {4, OneIf(atm.flag4)}}};
    };
    const Values wanted = valuesOf(change.wanted.atm);
    const Values cached = change.cached ? valuesOf(change.cached->atm) : Values{};
    for (size_t i = 0; i < wanted.size(); ++i)
        request.PutIf(wanted[i] != cached[i], kAtmPorts[wanted[i].first], wanted[i].second);
}

Request MemberRow(Operation& op, const PortConfig& port, PortPlace agent) {
    const int32_t kind = kVlanKinds.ToAgent(port.membership.kind);
    return op.At(kind, port.membership.number, agent.slot, agent.port)
        .InGroup(port.groupNumber + 1);
}

void LeaveGroup(Operation& op, const Port& cached) {
    Request row = MemberRow(op, cached.port, op.Numbers().Out(cached.place));
    const bool answered = row.DeleteIfAnswered(kMemberStatus, kLeaveGroupTimeout);
    const auto patience = WhileSwitchRecovers();
    op.At().Get({kSystem[5].Octets(500)});
    if (!answered)
        row.ConfirmDeleted(kMemberStatus);
}

void JoinGroup(Operation& op, const PortConfig& port, PortPlace agent) {
    MemberRow(op, port, agent)
        .Put(kMemberKind, kVlanKinds.ToAgent(port.membership.kind))
        .Put(kMemberVlan, port.membership.number)
        .Put(kMemberSlot, agent.slot)
        .Put(kMemberPort, agent.port)
        .Put(kMemberStatus, kCreateRow)
        .SetWithReadBack(PREFS.timeout, /*always=*/true);
}

void WritePort(Operation& op, const Port& wanted, const Port* cached) {
    const PortChange change{wanted.port, cached ? &cached->port : nullptr};
    const PortPlace agent = op.Numbers().Out(wanted.place);
    const uint16_t ifIndex = FindIfIndexOrLog(op, wanted.place, "SetPortInfo");
    std::vector<Request> requests = InterfaceSettings(op.At(ifIndex).Checked(), change);
    // A change to the port's interface cannot be made without its ifIndex.
    Require(ifIndex != 0 || std::ranges::all_of(requests, &Request::Empty), swresult::kBadArgument);
    if (wanted.port.mediaClass == kMediaAtm)
        PutAtmSettings(requests.back().At(agent.slot, agent.port), change);
    for (Request& request : requests)
        request.Set();

    if (change.Changes(&PortConfig::membership) || change.Changes(&PortConfig::reserved3) ||
        change.Changes(&PortConfig::groupNumber))
        JoinGroup(op, wanted.port, agent);
}

// Entries with one byte stand for the ports that had it, in their order. With one of them gone,
// nothing would say which.
std::vector<Port> Locate(std::span<const PortConfig> entries, const std::list<Port>& cached) {
    std::map<uint8_t, std::vector<PortPlace>> placesOf;
    for (const Port& known : cached)
        placesOf[known.port.slotPort].push_back(known.place);

    std::map<uint8_t, size_t> seen;
    std::vector<Port> ports;
    for (const PortConfig& entry : entries) {
        std::vector<PortPlace>& places = placesOf[entry.slotPort];
        if (places.empty())
            places.push_back(SplitSlotPort(entry.slotPort));
        const size_t count = std::ranges::count(entries, entry.slotPort, &PortConfig::slotPort);
        Require(count == places.size(), swresult::kBadArgument);
        ports.push_back({entry, places[seen[entry.slotPort]++]});
    }
    return ports;
}

void SetPortConfig(Operation& op, _VPORT_CONFIG& record) {
    auto& cached = op.Cached(&SessionCache::ports);
    const auto entries = Used(record.ports, record.count);
    if (cached.Holds(Locate(entries, cached.rows)))
        return;
    SortBy(entries, &PortConfig::slotPort);
    const TableWriter<Port> writer{
        .key = [](const Port& p) { return p.port.slotPort << 8 | p.place.slot; },
        .remove = [&](Port& port) { LeaveGroup(op, port); },
        .write = [&](const Port& port, Port* old) { WritePort(op, port, old); },
    };
    MergeRows(op, cached, Locate(entries, cached.rows), writer);
    op.FinishWriting();
}

void WriteAdminStatus(Operation& op, PortPlace place, IfStatus status, PortConfig& cached) {
    const uint16_t ifIndex = RequireIfIndex(op, place, "SetPorts");
    const Reply reply = op.At(ifIndex).Checked().Put(kIfAdminStatus, status).Set();
    Require(reply[kIfAdminStatus] == status, swresult::kInvalidResults);
    cached.adminStatus = status;
    op.MarkChanged();
}

void SetPorts(Operation& op, uint32_t action, int slot, uint32_t portMask) {
    auto& ports = op.Cached(&SessionCache::ports).rows;
    Require(slot >= 0 && slot <= UINT8_MAX, swresult::kBadArgument);
    const IfStatus status = action == kDisablePorts ? kDown : kUp;
    for (PortPlace place{static_cast<uint8_t>(slot)}; place.port < kPortsInMask; ++place.port) {
        const auto cached = std::ranges::find(ports, place, &Port::place);
        if ((portMask >> place.port & 1) && cached != ports.end() &&
            cached->port.adminStatus != status)
            op.Tolerate([&] { WriteAdminStatus(op, place, status, cached->port); });
    }
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

SWMGMT_OPERATION(SETPORTINFO, _VPORT_CONFIG, SetPortConfig)

int SETPORTS(HWND window, CSNMPCOMM* session, uint32_t action, int slot, uint32_t portMask) {
    return swmgmt::Run(window, session, swmgmt::SetPorts, action, slot, portMask);
}

}  // namespace marquent
