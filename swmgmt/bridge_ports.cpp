// Bridge ports are not cached: other SETs make and remove them, so writing starts with a fresh
// read.
#include "swmgmt/bridge_groups.h"
#include "swmgmt/code_map.h"
#include "swmgmt/interfaces.h"
#include "swmgmt/merge.h"
#include "swmgmt/mib.h"
#include "swmgmt/vlans.h"

namespace marquent::swmgmt {
namespace {

constexpr Column kPortState = kGroupPorts[5];
constexpr int32_t kPortEnabled = 1;
// An enabled port, 1 on the switch, is 2 in the record; the switch's 3 is 1 and its 2 is 0.
constexpr CodeMap<2> kStates{{{kPortEnabled, 2}, {3, 1}}, {2, 0}};

// By bridge-port number, in the group's view.
constexpr Column kPortPriority = kStpPorts[2];
constexpr Column kPathCost = kStpPorts[5];
constexpr Table kSourceRoutingPorts{"1.3.6.1.4.1.930.3.17.3.1.1."};
constexpr Column kHopCount = kSourceRoutingPorts[2];
constexpr Column kLocalSegment = kSourceRoutingPorts[3];

constexpr int32_t kMarkedKind = 3;
constexpr uint16_t kKindMark = 0x1000;
// Taken from the record's own array, so the list of port numbers in WritePorts always has room for
// each entry.
constexpr size_t kMostPorts = sizeof(BRIDGEPORT::ports) / sizeof(BridgePort);

struct GroupTraits {
    // Zero means that no group has been read yet, as the switch's indexes start at 1.
    int index = 0;
    bool hasSpanningTree = false;
    int32_t kind = 0;
    int32_t type = kGroupNone;

    // Decides by exclusion: a type that is not named here counts as routing by source.
    bool RoutesBySource() const {
        return type != kGroupNone && type != kGroupOther && type != kGroupTransparent &&
               type != kGroupType6;
    }
};

GroupTraits ReadTraits(Operation& op, int index) {
    const Reply row = op.At(index).Get({kGroupSpanningTree, kGroupKind, kGroupType});
    return {index, row[kGroupSpanningTree] != kNoSpanningTree, row[kGroupKind], row[kGroupType]};
}

void ReadPort(Operation& op, const GroupTraits& group, const Reply& row, BridgePort& port) {
    // These values stay in the record for a port that is not in a tree or whose group does not
    // route by source.
    port = {.stpPriority = 128, .pathCost = 10, .hopCount = 7, .localSegment = 7};
    port.groupNumber = group.index - 1u;
    port.notSourceRouting = !group.RoutesBySource();
    port.state = kStates.ToRecord(row[kPortState]);

    const Reply place = op.At(row[kGroupPortIfIndex]).Get({kMapSlot, kMapPort});
    // A port of a group of kind 3 has 0x1000 added: 0x0105 becomes 0x1105.
    port.port = JoinSlotPort(op.Numbers().In(place[kMapSlot], place[kMapPort])) +
                (group.kind == kMarkedKind ? kKindMark : 0);
    port.switchWord = op.At().Get({kSwitchWord})[kSwitchWord];

    // Both are needed: a port that is not enabled has its priority and cost neither read here nor
    // written by WritePort.
    const bool inTree = group.hasSpanningTree && row[kPortState] == kPortEnabled;
    Request request = op.At(row[kGroupPortNumber]).InGroup(group.index);
    if (inTree)
        request.Ask({kPortPriority, kPathCost});
    // The description goes by interface index and the other two by bridge-port number, so the
    // request changes instance between them and one exchange brings all.
    if (group.RoutesBySource()) {
        request.At(row[kGroupPortIfIndex]).Ask({kIfDescr});
        request.At(row[kGroupPortNumber]).Ask({kHopCount, kLocalSegment});
    }
    const Reply reply = request.Get();
    if (inTree) {
        port.stpPriority = reply[kPortPriority];
        port.pathCost = reply[kPathCost];
    }
    if (group.RoutesBySource()) {
        port.hopCount = reply[kHopCount];
        port.localSegment = reply[kLocalSegment];
        // A ring number found in the description replaces the whole port value, mark included.
        // Without one the value stays as it was.
        port.port = RingNumber(reply.Text(kIfDescr)).value_or(uint16_t{port.port});
    }
}

void GetPorts(Operation& op, BRIDGEPORT& record, uint32_t* portNumbers) {
    record = {};
    op.Cached(&SessionCache::hardware);
    CountOnlyIfRead(record, [&] {
        GroupTraits group;
        for (const Reply& row :
             op.At(0, 0).Walk({kGroupPortGroup, kGroupPortNumber, kGroupPortIfIndex, kPortState})) {
            // Rows without an interface are skipped, so an entry's position does not tell its
            // bridge-port number. That is what `portNumbers` keeps.
            if (row[kGroupPortIfIndex] == 0)
                continue;
            // Rows of one group follow each other in the walk, so its traits are read once and not
            // for each port.
            if (row[kGroupPortGroup] != group.index)
                group = ReadTraits(op, row[kGroupPortGroup]);
            ReadPort(op, group, row, Append(record, record.ports));
            if (portNumbers)
                portNumbers[record.count - 1] = row[kGroupPortNumber];
        }
    });
}

// `number` is the switch's bridge-port number, which the record lacks. The group's traits are read
// afresh, as they decide what can be written.
void WritePort(Operation& op, const BridgePort& port, uint32_t number) {
    const GroupTraits group = ReadTraits(op, port.groupNumber + 1);
    Request inGroup = op.At(number).InGroup(group.index);
    if (group.hasSpanningTree) {
        const int32_t state = kStates.ToAgent(port.state);
        op.At(group.index, number).Put(kPortState, state).SetWithReadBack(kBridgingTimeout);
        // The state goes first, and priority and cost follow only for a port that it enables.
        if (state == kPortEnabled) {
            inGroup.Put(kPortPriority, port.stpPriority)
                .Put(kPathCost, port.pathCost)
                .SetWithReadBack(kBridgingTimeout);
        }
    }
    if (group.type == kGroupSourceRouting || group.type == kGroupSourceRoutingTransparent) {
        inGroup.Put(kHopCount, port.hopCount)
            .Put(kLocalSegment, port.localSegment)
            .SetWithReadBack(kBridgingTimeout);
    }
}

// The port lies above the group number, so entries sort by port and then by group: port 0x0105 in
// group 2 gives 0x010502. Group numbers must stay below 256 for keys to be unique.
uint64_t KeyOf(const BridgePort& port) {
    return port.port << 8 | port.groupNumber;
}

void WritePorts(Operation& op, std::span<BridgePort> wanted) {
    BRIDGEPORT current;
    uint32_t numbers[kMostPorts];
    GetPorts(op, current, numbers);
    CachedTable<BridgePort> table;
    table.Assign(Used(current.ports, current.count));
    // Keyed by the address of the row, because MergeRows hands that same row to `write` as `old`.
    std::map<const BridgePort*, uint32_t> numberOf;
    // The map's size serves as the running position, so the rows must still be in the order in
    // which GetPorts read them. This has to come before the merge.
    for (const BridgePort& port : table.rows)
        numberOf.emplace(&port, numbers[numberOf.size()]);

    // Removing does nothing: a port that the record leaves out stays as it is on the switch.
    const TableWriter<BridgePort> writer{
        .key = KeyOf,
        .remove = [](BridgePort&) {},
        .write =
            [&](const BridgePort& port, BridgePort* old) {
                // Only the switch makes bridge ports, so an entry that it lacks has no number.
                if (op.Tolerate([old] { Require(old != nullptr, swresult::kBadArgument); }))
                    WritePort(op, port, numberOf.at(old));
            },
    };
    SortBy(wanted, KeyOf);
    MergeRows(op, table, wanted, writer);
}

void SetPorts(Operation& op, BRIDGEPORT& record) {
    op.Cached(&SessionCache::vlans);
    // Ports are written first, then VLANs are pruned, and only then are the groups deleted that
    // RemoveGroup put off.
    WritePorts(op, Used(record.ports, record.count));
    PruneAndCacheVlans(op);
    DeletePendingGroups(op);
    op.FinishWriting();
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

// Written out because of its fourth argument, which the macro has no place for. It may be null;
// otherwise it needs room for as many numbers as the record has ports.
int GETBRIDGEPORTINFO(HWND window, CSNMPCOMM* session, BRIDGEPORT* record, uint32_t* portNumbers) {
    return swmgmt::RunOn(window, session, record, swmgmt::GetPorts, portNumbers);
}

SWMGMT_OPERATION(SETBRIDGEPORTINFO, BRIDGEPORT, SetPorts)

}  // namespace marquent
