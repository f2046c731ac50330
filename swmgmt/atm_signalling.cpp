// ATM signalling, for each port and for the whole switch.
#include "platform/system/text.h"
#include "swmgmt/code_map.h"
#include "swmgmt/mib.h"
#include "swmgmt/operation.h"
#include "swmgmt/settings.h"

namespace marquent::swmgmt {
namespace {

constexpr Column kSlot = kAtmPorts[1];
constexpr Column kPort = kAtmPorts[2];
constexpr Column kMode = kAtmPorts[12];
constexpr uint8_t kNoSignalling = 2;
// Agent codes come first, record codes second: the agent's 3 is 1 in the record, and its 1 stands
// for no signalling.
constexpr CodeMap<2> kModes{{{2, 0}, {3, 1}}, {1, kNoSignalling}};

constexpr Table kGlobal{"1.3.6.1.4.1.930.2.2.3.5."};
// Each setting ties a field of the record to its column, so reading and writing share one
// description.
constexpr Setting kValue1{SWMGMT_FIELD(ATMGLOBALCONFIG_, value1), kGlobal[1]};
constexpr Setting kValue2{SWMGMT_FIELD(ATMGLOBALCONFIG_, value2), kGlobal[2]};
constexpr Setting kAddress{SWMGMT_FIELD(ATMGLOBALCONFIG_, address),
                           kGlobal[3].Octets(kAtmAddressSize)};

void GetPorts(Operation& op, ATM_SIG_PORT_CFG_& record) {
    // Only the count is reset. The record's `reserved` keeps the caller's value and is cached with
    // the rest, where SetPorts compares it.
    record.count = 0;
    const Numbering numbers = op.Numbers();
    op.Refresh(&SessionCache::signallingPorts, [&] {
        for (const Reply& row :
             op.At().Walk({kSlot, kPort, kMode, kAtmPorts[14], kAtmPorts[15], kAtmPorts[13]})) {
            SignallingPort* added =
                AppendIfRoom(op, record, record.ports,
                             Format("port %d/%d and those after it", row[kSlot], row[kPort]));
            if (!added)
                break;
            SignallingPort& port = *added;
            port.slotPort = JoinSlotPort(numbers.In(row[kSlot], row[kPort]));
            port.mode12 = kModes.ToRecord(row[kMode]);
            // The agent's 1 and 2 both become 0, and 5 becomes 3. WritePort adds 2, so a 0 that
            // has to be written goes out as 2, never as 1.
            port.value14 = row[kAtmPorts[14]] == 1 ? 0 : row[kAtmPorts[14]] - 2u;
            port.flag15 = row[kAtmPorts[15]] == 1;
            port.flag13 = row[kAtmPorts[13]] == 3;
        }
        return record;
    });
}

// Sends only what differs from the cached port, then brings that entry up to date.
void WritePort(Operation& op, const SignallingPort& port, SignallingPort& cached) {
    const PortPlace agent = op.Numbers().Out(SplitSlotPort(port.slotPort));
    Request request = op.At(agent.slot, agent.port);
    request.PutIf(port.mode12 != cached.mode12, kMode, kModes.ToAgent(port.mode12));
    // Without signalling the other columns are not sent, whatever the record holds in them.
    const bool signals = port.mode12 != kNoSignalling;
    if (signals) {
        request.PutIf(port.value14 != cached.value14, kAtmPorts[14], port.value14 + 2)
            .PutIf(port.flag15 != cached.flag15, kAtmPorts[15], OneIf(port.flag15 == 1))
            .PutIf(port.flag13 != cached.flag13, kAtmPorts[13], port.flag13 == 1 ? 3 : 2);
    }
    // An unchanged port costs no request and marks no change.
    if (request.Empty())
        return;
    request.Set();
    op.MarkChanged(/*major=*/true);
    // The unsent values must not enter the cache. Keeping the old ones lets a later return to
    // signalling see which of them still differ.
    if (signals)
        cached = port;
    else
        cached.mode12 = port.mode12;
}

void SetPorts(Operation& op, ATM_SIG_PORT_CFG_& record) {
    ATM_SIG_PORT_CFG_& cached = op.Cached(&SessionCache::signallingPorts);
    const auto wanted = Used(record.ports, record.count);
    // Ports are paired with the cache by position, so a record with another count cannot be
    // matched and is left unwritten.
    if (record.count != cached.count || record.reserved != cached.reserved)
        return;
    // Each port is tolerated by itself, so that one failure does not keep the rest from being
    // written.
    for (size_t i = 0; i < wanted.size(); ++i)
        op.Tolerate([&] { WritePort(op, wanted[i], cached.ports[i]); });
}

void GetGlobal(Operation& op, ATMGLOBALCONFIG_& record) {
    record = {};
    ReadSettings(op.At(), std::array{kValue2, kValue1, kAddress}, record);
    // Stored for SetGlobal to compare with, in a cache that is made here if the session has none
    // yet.
    FindOrCreateCache(op.Session()).signalling = record;
}

void SetGlobal(Operation& op, ATMGLOBALCONFIG_& record) {
    WriteSettings(op.At(), std::array{kValue1, kValue2, kAddress}, record,
                  op.Cached(&SessionCache::signalling));
    op.FinishWriting(/*major=*/true);
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

SWMGMT_OPERATION(GETSIGPORTINFO, ATM_SIG_PORT_CFG_, GetPorts)
SWMGMT_OPERATION(SETSIGPORTINFO, ATM_SIG_PORT_CFG_, SetPorts)
SWMGMT_OPERATION(GETATMSIGNALINFO, ATMGLOBALCONFIG_, GetGlobal)
SWMGMT_OPERATION(SETATMSIGNALINFO, ATMGLOBALCONFIG_, SetGlobal)

}  // namespace marquent
