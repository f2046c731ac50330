// The counters of slots, ports and circuits. None of them is cached.
#include "swmgmt/interfaces.h"
#include "swmgmt/mib.h"
#include "swmgmt/settings.h"

namespace marquent::swmgmt {
namespace {

// By ifIndex.
constexpr Table kDot3{"1.3.6.1.2.1.10.7.2.1."};
constexpr Table kDot5{"1.3.6.1.2.1.10.9.2.1."};
constexpr Column kIfPhysAddress = kIfTable[6].Octets(6);

#define COUNTER(member, column)                                        \
    Setting {                                                          \
        SWMGMT_FIELD(ENETPORTSTATS, member), (column).As(Tag::Counter) \
    }
constexpr Setting kEthernetStats[] = {
    COUNTER(outOctets, kIfTable[16]),
    COUNTER(inOctets, kIfTable[10]),
    COUNTER(outUcastPkts, kIfTable[17]),
    COUNTER(inUcastPkts, kIfTable[11]),
    COUNTER(outNUcastPkts, kIfTable[18]),
    COUNTER(inNUcastPkts, kIfTable[12]),
    COUNTER(outErrors, kIfTable[20]),
    COUNTER(inErrors, kIfTable[14]),
    COUNTER(alignmentErrors, kDot3[2]),
    COUNTER(fcsErrors, kDot3[3]),
    COUNTER(frameTooLongs, kDot3[13]),
    COUNTER(carrierSenseErrors, kDot3[11]),
    COUNTER(internalMacTransmitErrors, kDot3[10]),
    COUNTER(internalMacReceiveErrors, kDot3[16]),
    COUNTER(singleCollisionFrames, kDot3[4]),
    COUNTER(multipleCollisionFrames, kDot3[5]),
    {SWMGMT_FIELD(ENETPORTSTATS, physAddress), kIfPhysAddress},
};
#undef COUNTER

#define COUNTER(member, column)                                      \
    Setting {                                                        \
        SWMGMT_FIELD(TRPORTSTATS, member), (column).As(Tag::Counter) \
    }
constexpr Setting kRingStats[] = {
    COUNTER(outUcastPkts, kIfTable[17]),  COUNTER(inUcastPkts, kIfTable[11]),
    COUNTER(outNUcastPkts, kIfTable[18]), COUNTER(inNUcastPkts, kIfTable[12]),
    COUNTER(lineErrors, kDot5[2]),        COUNTER(burstErrors, kDot5[3]),
    COUNTER(acErrors, kDot5[4]),          COUNTER(receiveCongestions, kDot5[8]),
    COUNTER(frameCopiedErrors, kDot5[9]), COUNTER(lostFrameErrors, kDot5[7]),
    COUNTER(transmitBeacons, kDot5[14]),  {SWMGMT_FIELD(TRPORTSTATS, physAddress), kIfPhysAddress},
};
#undef COUNTER

// By slot and port.
constexpr Table kAtmStats{"1.3.6.1.4.1.930.2.2.2.1.1.1."};
// By circuit.
constexpr Table kCircuitStats{"1.3.6.1.4.1.930.2.2.2.2.1.1."};
constexpr Table kCircuitStates{"1.3.6.1.4.1.930.2.2.2.3.1.1."};

constexpr std::array kResetCounters{kSlots[16].As(Tag::Counter), kSlots[17].As(Tag::Counter),
                                    kSlots[18].As(Tag::Counter), kSlots[19].As(Tag::Counter)};

template <typename Stats>
PortPlace StartPortRecord(Stats& stats, uint32_t slotAndPort) {
    stats = {.slot = static_cast<uint8_t>(slotAndPort),
             .port = static_cast<uint8_t>(slotAndPort >> 8)};
    return {stats.slot, stats.port};
}

void GetEthernetStats(Operation& op, ENETPORTSTATS& stats, uint32_t slotAndPort) {
    const PortPlace place = StartPortRecord(stats, slotAndPort);
    if (const uint16_t ifIndex = FindIfIndexOrLog(op, place, "GetEthernetStats"))
        ReadSettings(op.At(ifIndex), kEthernetStats, stats);
}

void GetRingStats(Operation& op, TRPORTSTATS& stats, uint32_t slotAndPort) {
    const PortPlace place = StartPortRecord(stats, slotAndPort);
    if (const uint16_t ifIndex = FindIfIndexOrLog(op, place, "GetTrStats"))
        ReadSettings(op.At(ifIndex), kRingStats, stats);
}

void GetAtmStats(Operation& op, ATMPORTSTATS& stats, uint32_t slotAndPort) {
    const PortPlace place = StartPortRecord(stats, slotAndPort);
    const PortPlace agent = op.Numbers().Out(place);
    const Reply reply = op.At(agent.slot, agent.port)
                            .Get({kAtmStats[4], kAtmStats[5], kAtmStats[6], kAtmStats[7],
                                  kAtmStats[8], kAtmStats[3], kAtmPorts[7]});
    for (unsigned column = 4; column <= 8; ++column)
        stats.values4to8[column - 4] = reply[kAtmStats[column]];
    stats.flag3 = reply[kAtmStats[3]] == 1;
    stats.portValue7 = reply[kAtmPorts[7]] - 1u;
}

void GetResets(Operation& op, LASTRESETSTATUS& record) {
    record = {};
    const HARDWAREINFO hardware = op.Cached(&SessionCache::hardware);
    record.slotCount = hardware.chassisInfo1;
    for (uint8_t slot = 0; slot < record.slotCount; ++slot) {
        SlotResets& resets = Place(record.slots, slot);
        resets.slot = slot;
        op.Tolerate([&] {
            const Reply reply = op.At(CONVERTSLOTOUT(hardware.switchType, slot))
                                    .Get({kResetCounters.begin(), kResetCounters.end()});
            for (size_t i = 0; i < kResetCounters.size(); ++i)
                resets.counters[i] = reply[kResetCounters[i]];
        });
    }
}

void GetCircuitStates(Operation& op, ATMVCSTATUS& record) {
    record = {};
    const Table& table = kCircuitStates;
    const Column octets = table[4].Octets(6);
    for (const Reply& row :
         op.At().Walk({table[1], table[2], table[3], octets, table[5], table[6]})) {
        CircuitStatus& circuit = Append(record, record.circuits);
        circuit.index = row[table[1]] - 1u;
        circuit.value2 = row[table[2]] - 1u;
        circuit.flag3 = row[table[3]] == 1;
        row.CopyTo(octets, circuit.octets4);
        circuit.flag5 = row[table[5]] == 1;
        circuit.flag6 = row[table[6]] == 5;
    }
}

void GetCircuitStats(Operation& op, ATMVCSTATISTIC& record) {
    record = {};
    const Table& table = kCircuitStats;
    for (const Reply& row : op.At().Walk({table[1], table[2], table[3], table[4], table[5]})) {
        CircuitStats& circuit = Append(record, record.circuits);
        circuit.index = row[table[1]] - 1u;
        for (unsigned column = 2; column <= 5; ++column)
            circuit.values2to5[column - 2] = row[table[column]];
    }
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

int GETETHERNETSTATS(HWND window, CSNMPCOMM* session, ENETPORTSTATS* record, uint32_t slotAndPort) {
    return swmgmt::RunOn(window, session, record, swmgmt::GetEthernetStats, slotAndPort);
}

int GETTRSTATS(HWND window, CSNMPCOMM* session, TRPORTSTATS* record, uint32_t slotAndPort) {
    return swmgmt::RunOn(window, session, record, swmgmt::GetRingStats, slotAndPort);
}

int GETATMSTATS(HWND window, CSNMPCOMM* session, ATMPORTSTATS* record, uint32_t slotAndPort) {
    return swmgmt::RunOn(window, session, record, swmgmt::GetAtmStats, slotAndPort);
}

SWMGMT_OPERATION(GETLASTRESETSTATUS, LASTRESETSTATUS, GetResets)
SWMGMT_OPERATION(GETPVCSTATUS, ATMVCSTATUS, GetCircuitStates)
SWMGMT_OPERATION(GETPVCSTATS, ATMVCSTATISTIC, GetCircuitStats)

}  // namespace marquent
