/*
 * Walks one bridge group through a cloud of connected Vandrel switches. The CVandrelSwitch stands
 * for the whole cloud and owns what is found, while a CBridgeGroup does the asking for each
 * device. Each CBridgeGroup first fetches the interface table, which gives the group of every
 * port, and only then the multi-segment table, whose rows it walks port by port. The first one
 * finds the group from the uplink; those made behind it are given the number.
 */
#include "hubscan/vandrel.h"

#include "hubscan/fan_out.h"
#include "hubscan/table_trace.h"

namespace marquent::hubscan {

CVandrelSwitch::CVandrelSwitch(const Origin& origin, const NETADDRESS& address)
    : CWalkParent(origin, address) {
    TraceCloud(TraceGroup::Walk, label::kVandrel);
    // The new group reads this switch's address for its trace and sends a request while it is
    // being made. That works here because the base class is already complete.
    m_nodes.Add(std::make_unique<CBridgeGroup>(m_walk, *this, address, 0));
}

void CVandrelSwitch::Keep(SwitchKind kind, NodePtr node) {
    if (kind == SwitchKind::None)
        m_flatnets.Add(std::move(node));
    else
        m_nodes.Add(std::move(node));
}

CBridgeGroup::CBridgeGroup(Walk& walk, CVandrelSwitch& owner, const NETADDRESS& address, WORD group)
    : CWalkNode(walk, address), m_switch(owner), m_group(group) {
    WriteTrace(TraceGroup::Walk, label::kVandrel + label::kSwitch + " " + AddressText() +
                                     label::kCloud + vNetAddrToText(owner.Address()) +
                                     label::kBridgeGroup + std::to_string(group) + "\n");
    Ask(Action::IfExtnTable);
}

void CBridgeGroup::OnIfExtnTable(const MibReplyView& reply) {
    TraceIfExtnTable(m_walk, reply);
    const auto rows = reply.RowsAs<IfExtnRow>();
    // Copied because the rows belong to this reply, while they are needed when the next table
    // comes.
    m_interfaces.assign(rows.begin(), rows.end());
    Ask(Action::MultiSegmentTable);
}

// Runs again from the top if the reply is deferred. By then m_group is set, so the search is not
// repeated, and m_interfaces must still be there.
void CBridgeGroup::OnTopoTable(const MibReplyView& reply) {
    TraceMultiSegmentTable(m_walk, reply, label::kVandrel, m_switch.UpstreamSegmentId());
    const auto rows = reply.RowsAs<MultiSegmentRow>();
    if (m_group == 0)
        FindGroup(rows);
    // No uplink lies in a group, so nothing behind this device is walked.
    if (m_group == 0)
        return;

    const std::vector<Rows> ports = RowsByInterface(rows);
    bool waiting = false;
    for (const Rows& port : ports)
        waiting |= m_walk.QueryOpenRows(port);
    if (waiting)
        return m_walk.Defer(reply);
    for (const Rows& port : ports)
        WalkPort(port);
    // Assigning an empty vector gives up the old storage, as the node itself lives on until the
    // walk leaves the seed.
    m_interfaces = std::vector<IfExtnRow>();
}

// The group of the first uplink that is in one.
void CBridgeGroup::FindGroup(std::span<const MultiSegmentRow> rows) {
    for (const MultiSegmentRow& row : rows) {
        if (!m_switch.IsUplink(row))
            continue;
        const IfExtnRow* interface = FindRow(
            m_interfaces, [&](const IfExtnRow& each) { return PortOf(each) == PortOf(row); });
        // Group 0 means that the port is in none. If the uplink rows are on port 1 in group 0 and
        // port 3 in group 2, the result is 2.
        if (!interface || interface->BridgeGroup() == 0)
            continue;
        m_group = interface->BridgeGroup();
        return WriteTrace(TraceGroup::Walk, label::kBridgeGroup + " for " + AddressText() + " =  " +
                                                std::to_string(m_group) + "\n");
    }
}

// Gives one entry for each interface of the group, empty if no row is on it. For group 2 on ports
// 3 and 5, rows on port 4 are dropped.
std::vector<CBridgeGroup::Rows> CBridgeGroup::RowsByInterface(
    std::span<const MultiSegmentRow> rows) const {
    std::vector<Rows> ports;
    for (const IfExtnRow& interface : m_interfaces) {
        const auto isOnIt = [&](const MultiSegmentRow& row) {
            return PortOf(row) == PortOf(interface);
        };
        if (interface.BridgeGroup() == m_group)
            ports.push_back(RowsWhere(rows, isOnIt));
    }
    return ports;
}

void CBridgeGroup::WalkPort(const Rows& rows) {
    const auto keep = [this](SwitchKind kind, NodePtr node) {
        m_switch.Keep(kind, std::move(node));
    };
    const auto make = [this](SwitchKind kind, const Origin& origin,
                             const NETADDRESS& address) -> NodePtr {
        // A further Vandrel joins the same cloud with the known group, instead of starting a
        // CVandrelSwitch of its own.
        if (kind == SwitchKind::Vandrel)
            return std::make_unique<CBridgeGroup>(m_walk, m_switch, address, m_group);
        return MakeSwitch(kind, origin, address);
    };
    bFanOut({.walk = m_walk,
             .parent = m_switch,
             .upstream = m_address,
             .keep = keep,
             .makeSwitch = make},
            rows);
}

}  // namespace marquent::hubscan
