/*
 * Turns the rows of a reply into one text record and writes it to the trace in a single call. Each
 * exported function picks the row type, the trace group, the title and a function that describes a
 * row; TraceTable does the rest. The descriptions are put together from small helpers that work on
 * several row layouts through common field names. Nothing here changes the walk or keeps state
 * between calls.
 */
#include "hubscan/table_trace.h"

namespace marquent::hubscan {
namespace {

using std::to_string;

// `title` is followed by the device's address, and `describe` gives what follows a row's number.
template <class Row, class Describe>
void TraceTable(const Walk& walk, TraceGroup group, const MibReplyView& reply,
                const std::string& title, Describe describe, const std::string& subtitle = "") {
    // Tested before any text is built, so a group that is not wanted costs no formatting or
    // chassis lookups.
    if (!walk.GetTrace().Wants(group))
        return;
    const std::span<const Row> rows = reply.RowsAs<Row>();
    std::string record = title + vNetAddrToText(reply.Header().target) + " has " +
                         to_string(rows.size()) + " entries\n" + subtitle;
    // Numbers start at 1, and nothing is put between a number and its text. Each describe function
    // must therefore supply its own punctuation and end its line.
    for (size_t i = 0; i < rows.size(); ++i)
        record += to_string(i + 1) + describe(rows[i]);
    walk.GetTrace().Write(group, record);
}

std::string LabelOf(const MibReplyView& reply) {
    return InfoOf(ActionOf(reply.Header())).label;
}

template <class Row>
std::string Addresses(const Row& row) {
    if constexpr (NamesItsNmm<Row>)
        return vNetAddrToText(row.nmm) + " <-> " + vNetAddrToText(row.address);
    else
        return vNetAddrToText(row.address);
}

std::string OnPort(Port port) {
    return " on Slot " + to_string(port.slot) + " Port " + to_string(port.port);
}

// Takes a DWORD because the role is a single byte in some rows and four bytes in CairnRingV2Row.
// Whatever is not kMasterRole counts as Non-Master. There is no leading space, so the word follows
// the ring number directly, as in "7Master ".
std::string Role(DWORD role) {
    return std::string(role == kMasterRole ? "" : "Non-") + "Master ";
}

std::string Unit(const UnitId& unit) {
    return " Switch ID = 0x" + HexText(unit);
}

std::string ChassisLabel(const Walk& walk, BYTE chassisType, const NETADDRESS& address) {
    switch (walk.iSwitchKind(chassisType, address)) {
    case SwitchKind::Talus:
        return label::kTalus;
    case SwitchKind::Zephyr:
        return label::kZephyr;
    case SwitchKind::Vandrel:
        return label::kVandrel;
    default:
        // Kinds without a label of their own end here too, so they read as Legacy when the chassis
        // type is a hub's and get no label otherwise.
        return walk.GetSettings().bIsHubChassis(chassisType) ? " Legacy " : "";
    }
}

// Serves three layouts that share these field names. It opens with the bracket that closes the row
// number and leaves the line unfinished, so that the multi-segment table can append its segment
// id.
template <class Row>
std::string Neighbour(const Walk& walk, const Row& row) {
    return ") " + Addresses(row) + OnPort(PortOf(row)) +
           " ChasType = " + to_string(row.chassisType) +
           ChassisLabel(walk, row.chassisType, row.address) +
           " BkPlane = " + to_string(row.backplane) + " LocalSeg = " + to_string(row.localSegment) +
           " NMMStat = " + to_string(row.status);
}

template <class Row>
void TraceEnetTable(const Walk& walk, const MibReplyView& reply) {
    TraceTable<Row>(walk, TraceGroup::Walk, reply, LabelOf(reply),
                    [&](const Row& row) { return Neighbour(walk, row) + "\n"; });
}

template <class Row>
void TraceRingRows(const Walk& walk, const MibReplyView& reply) {
    TraceTable<Row>(walk, TraceGroup::Rings, reply, LabelOf(reply), [](const Row& row) {
        std::string line = "." + Addresses(row) + " Ring No: " + to_string(row.ring) +
                           Role(row.role) + "Speed: " + to_string(row.speed);
        // Only CairnRingV2Row has a bridge group, slot and port. For the other two rows this
        // branch is discarded, without which they would not compile.
        if constexpr (std::is_same_v<Row, CairnRingV2Row>)
            line += label::kBridgeGroup + to_string(row.bridgeGroup) + OnPort(PortOf(row));
        return line + "\n";
    });
}

const char* VlanType(VlanMemberRow::Type type) {
    if (type == VlanMemberRow::Type::Static)
        return "Static";
    return type == VlanMemberRow::Type::Dynamic ? "Dynamic" : "Other(]";
}

std::string VlanMember(const VlanMemberRow& row) {
    std::string line = "\tStatus: " + to_string(row.status) + " Type: " + VlanType(row.type);
    // The remaining fields are left out unless the status is kValid.
    if (row.status != VlanMemberRow::kValid)
        return line + "\n";
    line += " VlanId: " + to_string(row.vlan) +
            " TLV Type: " + to_string(ReadBigEndian(row.tlvType)) +
            " TLV Size: " + to_string(ReadBigEndian(row.tlvSize));
    // The entries are read only from a record of type 5 and size 24, which is three entries of 8
    // bytes.
    if (!row.HasTopologyTlv())
        return line + ".\tNot a Topology TLV\n";
    const Port port = row.MemberPort();
    return line + " Topology TLV. Unit:" + to_string(row.Get(VlanMemberRow::Field::Unit)) +
           " Slot:" + to_string(port.slot) + " Port:" + to_string(port.port) + "\n";
}

// The bridge group is the last id, so 1.3.6.1.4.1.32473.40.13.1 gives 1. A row that claims more
// than 20 ids counts as having none and shows bridge group 0.
std::string Interface(const IfExtnRow& row, bool withIds) {
    const std::string line = std::string(") ") + " ifIndex " + to_string(row.ifIndex) +
                             OnPort(PortOf(row)) + " BridgeGroup = " + to_string(row.BridgeGroup());
    if (!withIds)
        return line + "\n";
    std::vector<std::string> ids;
    for (const WORD id : row.Ids())
        ids.push_back(to_string(id));
    return line + " (" + Join(ids, ".") + ")\n";
}

}  // namespace

// The caller names the family, since the action's label cannot tell which one is reading this
// shared table. The segment id is the device's own and goes on a line under the title.
void TraceMultiSegmentTable(const Walk& walk, const MibReplyView& reply, const std::string& family,
                            DWORD segmentId, TraceGroup group) {
    const auto describe = [&](const MultiSegmentRow& row) {
        return Neighbour(walk, row) + label::kSegment + to_string(row.SegmentId()) + "\n";
    };
    TraceTable<MultiSegmentRow>(walk, group, reply, family + " MultiSeg" + label::kTopologyTable,
                                describe, "\tMy" + label::kSegment + to_string(segmentId) + "\n");
}

void TraceBrioEnetTable(const Walk& walk, const MibReplyView& reply) {
    TraceEnetTable<BrioEnetRow>(walk, reply);
}

void TraceCairnEnetTable(const Walk& walk, const MibReplyView& reply) {
    TraceEnetTable<CairnEnetRow>(walk, reply);
}

void TraceSwitchList(const Walk& walk, const MibReplyView& reply) {
    const auto describe = [](const SwitchListRow& row) {
        return ") " + Addresses(row) + Role(row.role) + Unit(row.unit) + "\n";
    };
    TraceTable<SwitchListRow>(walk, TraceGroup::Walk, reply, LabelOf(reply), describe);
}

void TraceDomainPorts(const Walk& walk, const MibReplyView& reply) {
    const auto describe = [](const DomainPortRow& row) {
        return ") Slot " + to_string(row.slot) + " Port " + to_string(row.port) +
               " Domain = " + to_string(row.domain) + Unit(row.unit) + "\n";
    };
    TraceTable<DomainPortRow>(walk, TraceGroup::Walk, reply,
                              label::kZephyr + label::kCloud + " DomPortTable from ", describe);
}

void TraceIfExtnTable(const Walk& walk, const MibReplyView& reply) {
    // Details only adds the ids to each line. The table itself still depends on the Walk group.
    const bool withIds = walk.GetTrace().Wants(TraceGroup::Details);
    TraceTable<IfExtnRow>(walk, TraceGroup::Walk, reply, LabelOf(reply),
                          [&](const IfExtnRow& row) { return Interface(row, withIds); });
}

// Members that the switch node later drops are traced as well, because it passes the whole reply
// here before filtering.
void TraceVlanTable(const Walk& walk, const MibReplyView& reply) {
    TraceTable<VlanMemberRow>(walk, TraceGroup::SwitchNode, reply, "VLAN Table from ", VlanMember);
}

void TraceRingTable(const Walk& walk, const MibReplyView& reply) {
    // The action decides the row type, and it must fit the reply, as the rows are 23, 34 and 46
    // bytes long. Any other action is read as CairnRingV2Row, so only replies with ring tables may
    // be passed.
    const Action action = ActionOf(reply.Header());
    if (action == Action::BrioRingTable)
        TraceRingRows<BrioRingRow>(walk, reply);
    else if (action == Action::CairnRingTable)
        TraceRingRows<CairnRingRow>(walk, reply);
    else
        TraceRingRows<CairnRingV2Row>(walk, reply);
}

}  // namespace marquent::hubscan
