// Reads the ports' configuration and their operational state.
#include "platform/system/message_box.h"
#include "platform/system/text.h"
#include "swmgmt/boards.h"
#include "swmgmt/code_map.h"
#include "swmgmt/interfaces.h"
#include "swmgmt/ports.h"

namespace marquent::swmgmt {
namespace {

constexpr Column kIfSpeed = kIfTable[5].As(Tag::Gauge);

constexpr CodeMap<3> kMedia{
    {{kIfEthernet, kMediaEthernet}, {kIfTokenRing, kMediaTokenRing}, {kIfSonet, kMediaAtm}},
    {0, kMediaUnknown}};
constexpr CodeMap<3> kRingSpeeds{{{1'000'000, 2}, {4'000'000, 3}, {16'000'000, 4}}, {0, 4}};
constexpr int32_t kFastEthernet = 100'000'000;
constexpr uint8_t kAtmPortCode = 2;

// What a port's board and its media table say.
struct Media {
    Reply values;
    uint8_t portType = 0;
    bool hasMode = true;
};

Media ReadMedia(Operation& op, const Reply& interface, const Columns& columns) {
    Request request = op.At(kBoardGroup, interface[kMapSlot], 0).Ask({kComponentType});
    if (interface[kIfType] == kIfSonet)
        request.At(interface[kMapSlot], interface[kMapPort]);
    else
        request.At(interface[kMapIfIndex]);

    Media media{request.Get(columns)};
    if (const Board* board = FindBoard(media.values.Bytes(kComponentType))) {
        media.portType = board->portTypes.Of(interface[kMapPort]);
        media.hasMode = board->quirk != BoardQuirk::FixedSettings;
    }
    return media;
}

uint8_t Classify(const Operation& op, const Reply& interface, const char* captionIfUnknown) {
    if (interface[kMapSlot] == kAgentSlot14)
        return kMediaSlot14;
    const uint8_t mediaClass = kMedia.ToRecord(interface[kIfType]);
    if (mediaClass == kMediaUnknown) {
        const std::string text = Format("Unknown ifType:  %ld", long{interface[kIfType]});
        MessageBox(op.Window(), text, captionIfUnknown, MB_TASKMODAL | MB_ICONEXCLAMATION);
    }
    return mediaClass;
}

void ReadAtmConfig(Operation& op, const Reply& interface, PortConfig& port) {
    const Table& atm = kAtmPorts;
    const Media media = ReadMedia(
        op, interface, {atm[11], atm[10], atm[9], atm[8], atm[16], atm[6], atm[5], atm[4]});
    port.portType = kAtmPortCode;
    port.speed = media.portType;
    port.mode = kAtmPortCode;
    const auto isOne = [&](unsigned column) { return media.values[atm[column]] == 1; };
    port.atm = {.flag11 = isOne(11),
                .flag10 = isOne(10),
                .flag9 = isOne(9),
                .flag8 = isOne(8),
                .mode16 = media.values[atm[16]] == 2,
                .flag6 = isOne(6),
                .flag5 = isOne(5),
                .flag4 = isOne(4)};
}

void ReadConfig(Operation& op, const Reply& interface, PortConfig& port) {
    port.adminStatus = interface[kIfAdminStatus];
    port.mediaClass = Classify(op, interface, "GetPortInfo():  Unknown SNMP Interface Type");
    if (port.mediaClass == kMediaEthernet) {
        const Media media = ReadMedia(op, interface, {kEthernetSpeed, kEthernetMode});
        port.portType = media.portType;
        port.speed = media.values[kEthernetSpeed] - 1u;
        port.mode = media.hasMode ? media.values[kEthernetMode] - 1u : 0;
    } else if (port.mediaClass == kMediaTokenRing) {
        const Media media = ReadMedia(op, interface, {kRingSpeed, kRingMode});
        port.portType = media.portType;
        port.speed = media.values[kRingSpeed];
        port.mode = media.values[kRingMode];
    } else if (port.mediaClass == kMediaAtm) {
        ReadAtmConfig(op, interface, port);
    }
}

void ReadState(Operation& op, const Reply& interface, PortState& port) {
    port.operStatus = interface[kIfOperStatus];
    port.linkState = TwoIf(interface[kIfOperStatus] == kUp);
    port.mediaClass = Classify(op, interface, "GetPortOperInfo():  Unknown Interface Board");
    if (port.mediaClass == kMediaEthernet) {
        const Media media = ReadMedia(op, interface, {kEthernetCurrentMode});
        port.portType = media.portType;
        port.speed = interface[kIfSpeed] == kFastEthernet;
        port.mode = media.hasMode ? media.values[kEthernetCurrentMode] - 1u : 0;
    } else if (port.mediaClass == kMediaTokenRing) {
        port.portType = ReadMedia(op, interface, {}).portType;
        port.speed = kRingSpeeds.ToRecord(interface[kIfSpeed]);
    } else if (port.mediaClass == kMediaAtm) {
        port.mode = ReadMedia(op, interface, {}).portType;
        port.atmMode = kAtmPortCode;
    }
}

// Calls visit(place, group, row) for each port of each bridge group.
template <typename Visit>
void WalkMembers(Operation& op, const Columns& columns, Visit visit) {
    for (const Reply& groupRow : op.At().Walk({kGroupIndex})) {
        const int group = groupRow[kGroupIndex];
        for (const Reply& row : op.Top().InGroup(group).Walk(columns))
            visit(op.Numbers().In(row[kMemberSlot], row[kMemberPort]), group, row);
    }
}

// How one of the two records is filled.
template <typename Port>
struct PortReader {
    Columns interfaceColumns;
    bool (*isPort)(const Reply& interface);
    void (*read)(Operation&, const Reply& interface, Port&);
    Columns memberColumns;
};

template <typename Record, typename Port>
std::vector<Placed<Port>> ReadPorts(Operation& op, Record& record, const PortReader<Port>& reader) {
    record = {};
    const Numbering numbers = op.Numbers();
    std::vector<PortPlace> places;
    for (const Reply& interface : op.At().Walk(reader.interfaceColumns)) {
        if (!reader.isPort(interface))
            continue;
        Port& port = Append(record, record.ports);
        port.slotPort =
            JoinSlotPort(places.emplace_back(numbers.In(interface[kMapSlot], interface[kMapPort])));
        reader.read(op, interface, port);
    }

    WalkMembers(op, reader.memberColumns, [&](PortPlace place, int group, const Reply& member) {
        const auto found = std::ranges::find(places, place);
        if (found == places.end())
            return;
        Port& port = record.ports[found - places.begin()];
        port.membership.number = member[kMemberVlan];
        port.membership.kind = kVlanKinds.ToRecord(member[kMemberKind]);
        port.groupNumber = group - 1u;
    });

    std::vector<Placed<Port>> ports;
    ports.reserve(places.size());
    for (const PortPlace place : places)
        ports.push_back({record.ports[ports.size()], place});
    return ports;
}

bool IsFittedPort(const Reply& interface) {
    return IsBoardPort(interface) &&
           (interface[kIfType] == kIfSonet || !interface.Text(kMapModule).empty());
}

void GetPortConfig(Operation& op, _VPORT_CONFIG& record) {
    const PortReader<PortConfig> reader{
        {kMapIfIndex, kMapSlot, kMapPort, kIfAdminStatus, kIfType, kMapModule},
        IsFittedPort,
        ReadConfig,
        {kMemberKind, kMemberVlan, kMemberSlot, kMemberPort}};
    op.Refresh(&SessionCache::ports, [&] { return ReadPorts(op, record, reader); });
    ForgetIfIndexMap();
}

void GetPortStates(Operation& op, _PORT_OPER& record) {
    const PortReader<PortState> reader{
        {kMapIfIndex, kMapSlot, kMapPort, kIfOperStatus, kIfType, kIfSpeed},
        IsBoardPort,
        ReadState,
        {kMemberKind, kMemberVlan, kMemberSlot, kMemberPort, kMemberIfIndex}};
    op.Refresh(&SessionCache::portStates, [&] { return ReadPorts(op, record, reader); });
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

SWMGMT_OPERATION(GETPORTINFO, _VPORT_CONFIG, GetPortConfig)
SWMGMT_OPERATION(GETPORTOPERINFO, _PORT_OPER, GetPortStates)

}  // namespace marquent
