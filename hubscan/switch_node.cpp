/*
 * Walks a switch through two tables, one after the other. The VLAN table comes first, because its
 * members decide which rows of the multi-segment table matter. CollectPorts turns the uplink's
 * VLANs into a set of segment ids, and OnTopoTable fans out over the rows whose ports are in it.
 * Without an uplink row nothing is fanned out.
 */
#include "hubscan/switch_node.h"

#include "hubscan/fan_out.h"
#include "hubscan/table_trace.h"

namespace marquent::hubscan {

CSwitchNode::CSwitchNode(const Origin& origin, const NETADDRESS& address)
    : CWalkParent(origin, address) {
    TraceCloud(TraceGroup::SwitchNode, label::kSwitchNode);
    Ask(Action::VlanTable);
}

void CSwitchNode::OnVlanTable(const MibReplyView& reply) {
    TraceVlanTable(m_walk, reply);
    m_members = RowsWhere(reply.RowsAs<VlanMemberRow>(), &VlanMemberRow::HasTopologyTlv);
    Ask(Action::MultiSegmentTable);
}

void CSwitchNode::OnTopoTable(const MibReplyView& reply) {
    TraceMultiSegmentTable(m_walk, reply, label::kSwitchNode, UpstreamSegmentId(),
                           TraceGroup::SwitchNode);
    const auto table = reply.RowsAs<MultiSegmentRow>();
    const auto* uplink = FindRow(table, [this](const auto& row) { return IsUplink(row); });
    if (uplink)
        CollectPorts(PortOf(*uplink));
    // Written before the return, so a table without an uplink can still leave the heading in the
    // trace.
    TracePorts();
    if (!uplink)
        return;

    auto rows = RowsWhere(table, [this](const MultiSegmentRow& row) {
        return m_ports.Entries().empty() || m_ports.Contains(PortOf(row).SegmentId());
    });
    if (m_walk.QueryOpenRows(rows))
        return m_walk.Defer(reply);

    // With m_ports empty, the row in which the device lists itself has passed the filter above and
    // is taken out here.
    std::erase_if(rows, [](const MultiSegmentRow& row) { return PortOf(row).IsSelf(); });
    const auto keep = [this](SwitchKind, NodePtr node) { m_nodes.Add(std::move(node)); };
    bFanOut({.walk = m_walk, .parent = *this, .upstream = m_address, .keep = keep}, rows);
}

void CSwitchNode::CollectPorts(Port uplink) {
    // Emptying m_members means that a second pass over the table adds nothing, and m_ports stays
    // as the first pass filled it.
    const std::vector<VlanMemberRow> members = std::exchange(m_members, {});
    CPairList vlans;
    for (const VlanMemberRow& member : members) {
        if (member.MemberPort() == uplink)
            vlans.Add(member.vlan);
    }
    // A second loop is needed because a port may be listed before the uplink's row for the same
    // VLAN. With uplink 1/1 in VLAN 10, a member 1/2 of VLAN 10 is stored as 1 * 256 + 2 = 258.
    for (const VlanMemberRow& member : members) {
        const Port port = member.MemberPort();
        if (vlans.Contains(member.vlan) && port.slot != 0 && port.port != 0)
            m_ports.Add(port.SegmentId());
    }
}

void CSwitchNode::TracePorts() const {
    constexpr size_t kPortsInLine = 10;
    std::string record = "\n\nGot following (Slot,Port) Pairs:\n";
    size_t count = 0;
    for (const DWORD port : m_ports.Entries()) {
        record += Format("(%d,%d)", HIBYTE(LOWORD(port)), LOBYTE(LOWORD(port)));
        record += ++count % kPortsInLine == 0 ? '\n' : ' ';
    }
    WriteTrace(TraceGroup::SwitchNode, record + "\n");
}

}  // namespace marquent::hubscan
