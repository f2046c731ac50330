// Permanent cell circuits, packet circuits and ELAN bindings.
#include "platform/system/text.h"
#include "swmgmt/merge.h"
#include "swmgmt/mib.h"

namespace marquent::swmgmt {
namespace {

// A leg travels as slot, port, VPI and VCI, each four bytes with the highest first.
constexpr size_t kLegPartSize = 4;
// Sixteen bytes for each leg, so a circuit with 3 legs travels as 48 bytes.
constexpr size_t kLegSize = 4 * kLegPartSize;
// Bounds both the room given to the leg column, 1024 * 16 = 16384 bytes, and the leg count that
// ReadLegs accepts, so the two cannot drift apart.
constexpr size_t kMostLegs = 1024;

constexpr Table kCell{"1.3.6.1.4.1.930.2.2.1.2.2.1."};
constexpr Column kLegCount = kCell[5];
constexpr Column kLegs = kCell[6].Octets(kMostLegs * kLegSize);
constexpr Column kCellStatus = kCell[7];
constexpr uint8_t kCellRecordKind = 3;

constexpr Table kPacket{"1.3.6.1.4.1.930.2.2.1.2.1.1."};
constexpr Column kPacketSlotPort = kPacket[7];
constexpr Column kPacketStatus = kPacket[10];

constexpr Table kElan{"1.3.6.1.4.1.930.2.2.1.1.1.1."};
constexpr Column kElanSlot = kElan[5];
constexpr Column kElanPort = kElan[6];
constexpr Column kElanStatus = kElan[8];

// Both kinds of circuit have their flags in the same columns.
CircuitFlags ReadFlags(const Table& table, const Reply& row) {
    // Columns 4 and 2 say yes with 2, column 3 with 1. The mark comes from no column: it is set to
    // 1 here, and PutFlags neither compares nor sends it.
    return {.flag4 = row[table[4]] == 2,
            .mark = 1,
            .flag3 = row[table[3]] == 1,
            .flag2 = row[table[2]] == 2};
}

// Those that differ from `old`, or all.
Request& PutFlags(Request& request, const Table& table, CircuitFlags flags,
                  const CircuitFlags* old = nullptr) {
    // Must stay the mirror of ReadFlags, column by column. If `old` is given and flag2 alone has
    // changed, the request gains column 2 and nothing else.
    return request.PutIf(!old || flags.flag4 != old->flag4, table[4], TwoIf(flags.flag4))
        .PutIf(!old || flags.flag3 != old->flag3, table[3], OneIf(flags.flag3))
        .PutIf(!old || flags.flag2 != old->flag2, table[2], TwoIf(flags.flag2));
}

// Turns the leg column into legs in the record's port numbering. WireLegs does the reverse, so a
// change to the layout has to be made in both.
std::vector<CircuitLeg> ReadLegs(Numbering numbers, const Reply& row) {
    // The cast makes a negative count a huge one: -1 becomes 4294967295 and fails the check below,
    // before the buffer is sized by it.
    const size_t count = static_cast<uint32_t>(row[kLegCount]);
    Require(count <= kMostLegs, swresult::kOverflow);
    std::vector<uint8_t> wire(count * kLegSize);
    row.CopyTo(kLegs, wire);

    std::vector<CircuitLeg> legs;
    // The buffer is a whole number of legs long, so stepping by kLegSize ends exactly at empty and
    // no subspan reaches past the end.
    for (std::span<const uint8_t> rest = wire; !rest.empty(); rest = rest.subspan(kLegSize)) {
        // Reads the nth four-byte part of the current leg: part(2), the VPI, is bytes 8 to 11. The
        // result keeps the low 16 bits.
        const auto part = [rest](size_t n) -> uint16_t {
            return BigEndian(rest.subspan(n * kLegPartSize, kLegPartSize));
        };
        // Only slot and port depend on the numbering; VPI and VCI pass through unchanged.
        const PortPlace place = numbers.In(part(0), part(1));
        legs.push_back({place.slot, place.port, part(2), part(3)});
    }
    return legs;
}

// Builds the octets for the leg column, 16 for each leg in the order given. No legs give an empty
// value.
std::vector<uint8_t> WireLegs(Numbering numbers, std::span<const CircuitLeg> legs) {
    std::vector<uint8_t> wire;
    for (const CircuitLeg& leg : legs) {
        const PortPlace agent = numbers.Out({leg.slot, leg.port});
        // Each part has 16 bits, so its two upper bytes are zero: a VCI of 300, 0x012C, goes out
        // as 0, 0, 1, 44.
        for (uint16_t part : std::array<uint16_t, 4>{agent.slot, agent.port, leg.vpi, leg.vci})
            wire.insert(wire.end(), {0, 0, uint8_t(part >> 8), uint8_t(part)});
    }
    return wire;
}

// Circuits differ in length with their legs, so they are packed one after another into the
// record's buffer instead of filling an array. `count` is the number of whole circuits packed.
void GetCellCircuits(Operation& op, ATM_CONFIG_CB& record) {
    record = {.recordKind = kCellRecordKind};
    const Numbering numbers = op.Numbers();
    op.Refresh(&SessionCache::cellCircuits, [&] {
        Packer packer(record.circuits);
        for (const Reply& row :
             op.At().Walk({kCell[1], kCell[4], kCell[3], kCell[2], kLegCount, kLegs})) {
            CellCircuit circuit{.items = ReadLegs(numbers, row)};
            // The agent counts circuits from 1 and the record from 0, so row 5 becomes index 4.
            // SetCellCircuits adds the 1 again.
            circuit.header.index = row[kCell[1]] - 1u;
            circuit.header.flags = ReadFlags(kCell, row);
            circuit.header.legCount = circuit.items.size();
            // Tested before anything is added, so the buffer never ends in half a circuit. The
            // walk stops at the first that does not fit, even if a later, shorter one would.
            if (!packer.Fits(circuit.Size())) {
                op.ReportLeftOut(Format("circuit %d and those after it", row[kCell[1]]));
                break;
            }
            packer.Add(circuit);
            ++record.count;
        }
        // The rows for the cache are unpacked from the finished record, so they match what the
        // caller got, without the circuits left out.
        return Unpack<CellCircuit>(record.circuits, record.count);
    });
}

// False for a circuit that asks for nothing that could be done.
bool PutCellCircuit(Request& request, Numbering numbers, const CellCircuit& circuit,
                    const CellCircuit* old) {
    // Only fills the request; the caller sends it. `old` is the cached circuit with the same
    // index, or null.
    const CellCircuitHeader& header = circuit.header;
    switch (header.action) {
    case kCircuitDelete:
        request.Put(kCellStatus, kDeleteRow);
        return true;
    // Forgetting the old circuit makes each test below true, so a create sends all the columns
    // even if the cache already has this index.
    case kCircuitCreate:
        request.Put(kCellStatus, kCreateRow);
        old = nullptr;
        break;
    case kCircuitModify:
        // A deleted circuit stays in the cache with its delete action, so being cached is not
        // enough: there must still be a circuit to modify.
        if (!old || old->header.action == kCircuitDelete)
            return false;
        break;
    default:
        return false;
    }
    // The count and the legs are compared separately. A changed VCI sends the legs alone, while
    // going from 2 legs to 3 sends both.
    PutFlags(request, kCell, header.flags, old ? &old->header.flags : nullptr)
        .PutIf(!old || header.legCount != old->header.legCount, kLegCount, int32_t{header.legCount})
        .PutIf(!old || !SameRows(circuit.items, old->items), kLegs,
               WireLegs(numbers, circuit.items));
    return true;
}

// A circuit is cached with the action that was carried out, so that no action is sent twice.
void SetCellCircuits(Operation& op, ATM_CONFIG_CB& record) {
    // A reference, so that changes to the rows below last beyond this call.
    auto& cached = op.Cached(&SessionCache::cellCircuits).rows;
    for (const CellCircuit& circuit : Unpack<CellCircuit>(record.circuits, record.count)) {
        // Looked up anew for each circuit, so an index that occurs twice in the record finds the
        // first occurrence, already cached, as its old circuit.
        const auto found = std::ranges::find_if(cached, [&circuit](const CellCircuit& other) {
            return other.header.index == circuit.header.index;
        });
        CellCircuit* old = found != cached.end() ? &*found : nullptr;
        Request request = op.At(circuit.header.index + 1);
        if ((old && Same(*old, circuit)) || !PutCellCircuit(request, op.Numbers(), circuit, old))
            continue;
        // The cache is changed only after the request has been sent, as the next comparison relies
        // on it holding what was carried out.
        request.Set();
        (old ? *old : cached.emplace_back()) = circuit;
        // Called for each circuit sent, not once after the loop, so a record that asks for nothing
        // new never gets here.
        op.FinishWriting();
    }
}

// Fixed-size rows, unlike cell circuits, so they go straight into the record's array and the cache
// takes the used part of it.
void GetPacketCircuits(Operation& op, ATM_PKT_CKT_CFG_& record) {
    record = {};
    const uint8_t switchType = op.Numbers().switchType;
    op.Refresh(&SessionCache::packetCircuits, [&] {
        for (const Reply& row :
             op.At().Walk({kPacket[1], kPacket[4], kPacket[3], kPacket[2], kPacket[5], kPacket[6],
                           kPacketSlotPort, kPacket[8], kPacket[9]})) {
            PacketCircuit* added =
                AppendIfRoom(op, record, record.circuits,
                             Format("circuit %d and those after it", row[kPacket[1]]));
            // Null means that the array is full. The circuits read so far stay in the record.
            if (!added)
                break;
            PacketCircuit& circuit = *added;
            circuit.index = row[kPacket[1]] - 1u;
            circuit.flags = ReadFlags(kPacket, row);
            circuit.value5 = row[kPacket[5]];
            circuit.value6 = row[kPacket[6]] - 1u;
            // Slot and port arrive joined in one value here, so they are converted by switch type
            // and not through Numbering as elsewhere in the file.
            circuit.slotPort = CONVERTSLOTPORTIN(switchType, row[kPacketSlotPort]);
            circuit.value8 = row[kPacket[8]];
            circuit.value9 = row[kPacket[9]];
        }
        return Used(record.circuits, record.count);
    });
}

// Sends the whole row with a create status, for a changed circuit as for a new one. Indexes and
// value6 go back to counting from 1.
void WritePacketCircuit(Operation& op, const PacketCircuit& circuit) {
    Request request = op.At(circuit.index + 1);
    request.Put(kPacketStatus, kCreateRow).Put(kPacket[1], circuit.index + 1);
    PutFlags(request, kPacket, circuit.flags)
        .Put(kPacket[5], circuit.value5)
        .Put(kPacket[6], circuit.value6 + 1)
        .Put(kPacketSlotPort, CONVERTSLOTPORTOUT(op.Numbers().switchType, circuit.slotPort))
        .Put(kPacket[8], circuit.value8)
        .Put(kPacket[9], circuit.value9)
        .Set();
}

// Merges a table by its index, and raises the flags with the first row that the switch accepts.
template <typename Row>
void MergeByIndex(Operation& op, CachedTable<Row>& cached, std::span<Row> wanted,
                  const Column& status, void (*write)(Operation&, const Row&), bool major) {
    // The callbacks of both tables differ only in status column, write function and kind of
    // change. Rows are matched by index, which counts from 0, hence the 1 added for the agent.
    const TableWriter<Row> writer{
        .key = [](const Row& row) { return row.index; },
        .remove =
            [&](Row& row) {
                // The change is marked after the request is sent, so a merge that sends nothing
                // marks nothing.
                op.At(row.index + 1).Put(status, kDeleteRow).Set();
                op.MarkChanged(major);
            },
        .write =
            [&](const Row& row, Row*) {
                // The old row is ignored, as the write functions send complete rows.
                write(op, row);
                op.MarkChanged(major);
            },
    };
    MergeRows(op, cached, wanted, writer);
}

void SetPacketCircuits(Operation& op, ATM_PKT_CKT_CFG_& record) {
    MergeByIndex(op, op.Cached(&SessionCache::packetCircuits), Used(record.circuits, record.count),
                 kPacketStatus, WritePacketCircuit, /*major=*/true);
}

void GetElans(Operation& op, ATM_ELAN_CFG_& record) {
    record = {};
    const Numbering numbers = op.Numbers();
    op.Refresh(&SessionCache::atmElans, [&] {
        for (const Reply& row :
             op.At().Walk({kElan[1], kElan[2], kElanSlot, kElanPort, kElan[9], kElan[3]})) {
            AtmElan* added = AppendIfRoom(op, record, record.elans,
                                          Format("ELAN %d and those after it", row[kElan[1]]));
            if (!added)
                break;
            AtmElan& elan = *added;
            elan.index = row[kElan[1]] - 1u;
            elan.value2 = row[kElan[2]];
            // The ELAN table keeps slot and port in two columns, which are renumbered and then
            // joined into the record's one field.
            elan.slotPort = JoinSlotPort(numbers.In(row[kElanSlot], row[kElanPort]));
            elan.value9 = row[kElan[9]] - 1u;
            elan.flag3 = row[kElan[3]] == 1;
        }
        return Used(record.elans, record.count);
    });
}

// Writes the complete row, new or changed. Slot and port are only read by GetElans and are not
// sent.
void WriteElan(Operation& op, const AtmElan& elan) {
    op.At(elan.index + 1)
        .Put(kElan[1], elan.index + 1)
        .Put(kElan[2], elan.value2)
        .Put(kElan[3], OneIf(elan.flag3))
        .Put(kElanStatus, kCreateRow)
        .Put(kElan[9], elan.value9 + 1)
        .Set();
}

void SetElans(Operation& op, ATM_ELAN_CFG_& record) {
    MergeByIndex(op, op.Cached(&SessionCache::atmElans), Used(record.elans, record.count),
                 kElanStatus, WriteElan, /*major=*/false);
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

// Each GET fills the member of SessionCache that its SET compares with, so both of a pair must
// keep naming the same one.
SWMGMT_OPERATION(GETATMCELLCKTINFO, ATM_CONFIG_CB, GetCellCircuits)
SWMGMT_OPERATION(SETATMCELLCKTINFO, ATM_CONFIG_CB, SetCellCircuits)
SWMGMT_OPERATION(GETATMPKTCKTINFO, ATM_PKT_CKT_CFG_, GetPacketCircuits)
SWMGMT_OPERATION(SETATMPKTCKTINFO, ATM_PKT_CKT_CFG_, SetPacketCircuits)
SWMGMT_OPERATION(GETATMELANINFO, ATM_ELAN_CFG_, GetElans)
SWMGMT_OPERATION(SETATMELANINFO, ATM_ELAN_CFG_, SetElans)

}  // namespace marquent
