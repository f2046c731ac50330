/*
 * Asks a switch for its multi-segment table and fans out over every row except the device's own.
 * Further Talus switches are kept in m_switches, and all other nodes go into the cloud. No uplink
 * is looked for, so no port is left out.
 */
#include "hubscan/talus.h"

#include "hubscan/fan_out.h"
#include "hubscan/table_trace.h"

namespace marquent::hubscan {

CTalusSwitch::CTalusSwitch(const Origin& origin, const NETADDRESS& address)
    : CWalkParent(origin, address), m_cloud(origin.walk, address) {
    WriteTrace(TraceGroup::Walk, label::kTalus + label::kCloud + Whereabouts() + "\n");
    WriteTrace(TraceGroup::Walk, label::kTalus + label::kSwitch + " " + AddressText() + " seed " +
                                     label::kCloud + AddressText() + "\n");
    Ask(Action::MultiSegmentTable);
}

void CTalusSwitch::OnTopoTable(const MibReplyView& reply) {
    // The table is traced with 0 as the device's own segment id.
    TraceMultiSegmentTable(m_walk, reply, label::kTalus + label::kCloud, 0);
    const auto rows = reply.RowsAs<MultiSegmentRow>();
    // While devices still have to be asked what they are, the reply is deferred and nothing is
    // fanned out.
    if (m_walk.QueryOpenRows(rows))
        return m_walk.Defer(reply);

    const auto keep = [this](SwitchKind kind, NodePtr node) {
        if (kind == SwitchKind::Talus)
            m_switches.Add(std::move(node));
        else
            m_cloud.Add(std::move(node));
    };
    bFanOut({.walk = m_walk,
             .parent = *this,
             .upstream = m_address,
             .portsAreSegments = false,
             .keep = keep},
            RowsWhere(rows, [](const MultiSegmentRow& row) { return !PortOf(row).IsSelf(); }));
}

}  // namespace marquent::hubscan
