#include <strings.h>

#include <bit>

#include "platform/system/text.h"
#include "swmgmt/interfaces.h"
#include "swmgmt/mib.h"

namespace marquent::swmgmt {
namespace {

constexpr Column kNameFiltering = kInterfaceMap[6];
constexpr Column kSettingA = kInterfaceMap[7];
constexpr Column kSettingB = kInterfaceMap[8];
enum NameFiltering { kOff = 1, kOn = 2 };

// Where the identifier in kMapModule has the port's bridge group.
constexpr size_t kGroupByte = 15;

constexpr Column kDescription = kIfDescr.Octets(100, 1);

// By slot, port and position.
constexpr Table kPortNames{"1.3.6.1.4.1.930.2.1.2.11.3.1."};
constexpr Column kNameSlot = kPortNames[1];
constexpr Column kNamePort = kPortNames[2];
constexpr Column kNameStatus = kPortNames[4];
constexpr Column kName = kPortNames[5].Octets(16);
constexpr Column kNameMode = kPortNames[6];
constexpr size_t kDeletionsPerRequest = 11;

// By ring and position, in the group's view.
constexpr Table kRingNames{"1.3.6.1.4.1.930.2.1.2.11.4.1."};
constexpr Column kRingName = kRingNames[4].Octets(16);
constexpr Column kRingNameMode = kRingNames[5];

int GroupOf(const Reply& interface) {
    const auto identifier = interface.Bytes(kMapModule);
    return identifier[0] != 0 && identifier.size() > kGroupByte ? identifier[kGroupByte] : 0;
}

// A walk of names that fails keeps the names it has read, and the operation goes on.
void ReadNames(TableWalk walk, const Column& name, const Column& mode, NetBiosPort& port) {
    Succeeds([&] {
        for (const Reply& row : walk) {
            NetBiosName& entry =
                port.items.emplace_back(NetBiosName{.mark = 1, .mode = row[mode] == 2});
            row.CopyTo(name, entry.name);
        }
    });
    port.header.nameCount = port.items.size();
}

NetBiosPort ReadPort(Operation& op, const Reply& interface) {
    NetBiosPort entry{
        {.slotPort = ToNibbles(op.Numbers().In(interface[kMapSlot], interface[kMapPort]))}};
    NetBiosPortHeader& port = entry.header;
    const int group = GroupOf(interface);
    port.group = group != 0 ? group - 1 : 0;
    port.settingA = interface[kSettingA] == 1;
    port.settingB = interface[kSettingB] == 2;

    std::string description;
    Succeeds([&] {
        description = op.At(interface[kMapIfIndex]).Get({kDescription}).Text(kDescription);
    });
    port.isRing = strncasecmp(description.c_str(), "VR", 2) == 0;
    if (port.isRing) {
        port.ring = RingNumber(description).value_or(0);
        ReadNames(op.At(port.ring).InGroup(group).Walk(
                      {kRingNames[1], kRingNames[2], kRingName, kRingNameMode}),
                  kRingName, kRingNameMode, entry);
    } else {
        ReadNames(op.At(interface[kMapSlot], interface[kMapPort])
                      .WalkBelow({kNameSlot, kNamePort, kPortNames[3], kName, kNameMode}),
                  kName, kNameMode, entry);
    }
    return entry;
}

// The record ends with the last port that fits whole: a SET leaves the others alone.
void GetFilters(Operation& op, NBFILTERCONFIG& record) {
    record = {};
    op.Numbers();
    std::map<uint8_t, uint16_t> interfaces;
    op.Refresh(&SessionCache::netBiosPorts, [&] {
        Packer packer(record.ports);
        for (const Reply& row : op.At().Walk({kMapIfIndex, kMapSlot, kMapPort, kNameFiltering,
                                              kSettingA, kSettingB, kMapModule})) {
            if (row[kNameFiltering] != kOn)
                continue;
            // The record names a port in four bits, and a wide board has more ports.
            if (op.Numbers().In(row[kMapSlot], row[kMapPort]).port >= kPortsInNibble) {
                op.ReportLeftOut(Format("port %d/%d", row[kMapSlot], row[kMapPort]));
                continue;
            }
            const NetBiosPort port = ReadPort(op, row);
            if (!packer.Fits(port.Size())) {
                op.ReportLeftOut(
                    Format("port %d/%d and those after it", row[kMapSlot], row[kMapPort]));
                break;
            }
            packer.Add(port);
            ++record.count;
            interfaces[std::bit_cast<uint8_t>(port.header.slotPort)] = row[kMapIfIndex];
        }
        return Unpack<NetBiosPort>(record.ports, record.count);
    });
    FindOrCreateCache(op.Session()).netBiosInterfaces = std::move(interfaces);
}

// Where the GET found the port, else where the map has it.
uint16_t InterfaceOf(Operation& op, const NetBiosPort& port) {
    const auto& known = FindOrCreateCache(op.Session()).netBiosInterfaces;
    const auto found = known.find(std::bit_cast<uint8_t>(port.header.slotPort));
    if (found != known.end())
        return found->second;
    return RequireIfIndex(op, FromNibbles(port.header.slotPort), "SetNetBiosFilters");
}

PortPlace PlaceOf(const NetBiosPort& port) {
    return FromNibbles(port.header.slotPort);
}

// Last name first, so that the cached port can keep those that the switch still has.
void DeleteNames(Operation& op, NetBiosPort& cached) {
    const PortPlace agent = op.Numbers().Out(PlaceOf(cached));
    while (!cached.items.empty()) {
        size_t position = cached.items.size();
        const size_t rest = position - std::min(position, kDeletionsPerRequest);
        Request request = op.At();
        for (; position > rest; --position)
            request.At(agent.slot, agent.port, position).Put(kNameStatus, kDeleteRow);
        request.Set();
        cached.items.resize(rest);
        cached.header.nameCount = rest;
    }
}

void WriteNames(Operation& op, const NetBiosPort& port) {
    const PortPlace agent = op.Numbers().Out(PlaceOf(port));
    uint32_t position = 0;
    for (const NetBiosName& entry : port.items) {
        op.At(agent.slot, agent.port, ++position)
            .Put(kNameSlot, agent.slot)
            .Put(kNamePort, agent.port)
            .Put(kName, BytesOf(entry.name))
            .Put(kNameMode, TwoIf(entry.mode))
            .Set();
    }
}

void WritePort(Operation& op, const NetBiosPort& port, NetBiosPort& cached) {
    const NetBiosPortHeader& header = port.header;
    if (header.writeNames) {
        DeleteNames(op, cached);
        WriteNames(op, port);
        cached.items = port.items;
        cached.header.nameCount = header.nameCount;
    }
    const bool wroteNames = header.writeNames && !port.items.empty();
    op.At(InterfaceOf(op, port))
        .PutIf(header.writeSettingB || wroteNames, kSettingB, TwoIf(header.settingB))
        .PutIf(header.writeSettingA || wroteNames, kSettingA, OneIf(header.settingA))
        .Put(kNameFiltering, kOn)
        .Set();
    // The names stay those that the switch has, whatever the caller did without saying so.
    cached.header = header;
    cached.header.nameCount = cached.items.size();
}

void SwitchOff(Operation& op, NetBiosPort& cached) {
    op.Tolerate([&] { DeleteNames(op, cached); });
    op.At(InterfaceOf(op, cached))
        .Put(kSettingB, TwoIf(false))
        .Put(kSettingA, OneIf(false))
        .Put(kNameFiltering, kOff)
        .Set();
}

template <typename Ports>
auto FindPort(Ports& ports, const NetBiosPort& like) {
    return std::ranges::find_if(ports, [&like](const NetBiosPort& port) {
        return Same(port.header.slotPort, like.header.slotPort);
    });
}

void SetFilters(Operation& op, NBFILTERCONFIG& record) {
    auto& cached = op.Cached(&SessionCache::netBiosPorts);
    const auto wanted = Unpack<NetBiosPort>(record.ports, record.count);
    if (cached.Holds(wanted))
        return;

    cached.inDoubt = true;
    std::list<NetBiosPort>& ports = cached.rows;
    for (const NetBiosPort& port : wanted) {
        // Each goes to the end in turn, which leaves them in the caller's order.
        if (const auto known = FindPort(ports, port); known != ports.end())
            ports.splice(ports.end(), ports, known);
        else
            ports.push_back({{.slotPort = port.header.slotPort}});
        WritePort(op, port, ports.back());
    }
    for (NetBiosPort& port : ports) {
        if (FindPort(wanted, port) == wanted.end())
            SwitchOff(op, port);
    }
    op.CheckTolerated();
    ports.remove_if(
        [&](const NetBiosPort& port) { return FindPort(wanted, port) == wanted.end(); });
    cached.inDoubt = false;
    op.FinishWriting();
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

SWMGMT_OPERATION(GETNETBIOSFILTERS, NBFILTERCONFIG, GetFilters)
SWMGMT_OPERATION(SETNETBIOSFILTERS, NBFILTERCONFIG, SetFilters)

}  // namespace marquent
