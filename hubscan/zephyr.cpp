/*
 * Walks a stack of switches as one parent node, keeping to the domain of the uplink port where
 * that is known. The stack asks for the switch list, then for the domain ports at the master's
 * address, then for the seed unit's segment table, each from the handler of the reply before. That
 * table gives the uplink and its domain; units for the other switches in it are then created and
 * ask for their own tables. Units filter their rows through the stack's domain ports, which
 * therefore stay until no unit is pending.
 */
#include "hubscan/zephyr.h"

#include "hubscan/fan_out.h"
#include "hubscan/table_trace.h"

namespace marquent::hubscan {

CZephyrSwitch::CZephyrSwitch(Walk& walk, CZephyrStack& stack, std::optional<UnitId> id,
                             const NETADDRESS& address)
    : CWalkNode(walk, address), m_stack(stack), m_id(id.value_or(UnitId{})) {
    WriteTrace(TraceGroup::Walk, label::kZephyr + label::kSwitch + " " + AddressText() +
                                     (id ? "" : " seed ") + label::kCloud +
                                     vNetAddrToText(stack.Address()) + "\n");
    // The seed unit's table is the stack's to ask for.
    if (id)
        AskOrReport(Action::MultiSegmentTable);
}

void CZephyrSwitch::OnTopoTable(const MibReplyView& reply) {
    const auto rows = reply.RowsAs<MultiSegmentRow>();
    // A deferred reply must leave before WalkTable, which reports the unit as done and would lower
    // the stack's count too early.
    if (m_walk.QueryOpenRows(rows))
        return m_walk.Defer(reply);
    TraceMultiSegmentTable(m_walk, reply, label::kZephyr + label::kSwitch, 0);
    WalkTable(rows);
}

void CZephyrSwitch::WalkTable(std::span<const MultiSegmentRow> rows) {
    const auto isWalked = [this](const MultiSegmentRow& row) {
        return !PortOf(row).IsSelf() && m_stack.WalksPort(m_id, PortOf(row));
    };
    const auto keep = [this](SwitchKind, NodePtr node) { m_nodes.Add(std::move(node)); };
    bFanOut({.walk = m_walk, .parent = m_stack, .upstream = m_address, .keep = keep},
            RowsWhere(rows, isWalked));
    m_stack.OnUnitDone();
}

CZephyrStack::CZephyrStack(const Origin& origin, const NETADDRESS& address)
    : CWalkParent(origin, address) {
    TraceCloud(TraceGroup::Walk, label::kZephyr);
    m_seedUnit = std::make_unique<CZephyrSwitch>(m_walk, *this, std::nullopt, address);
    Ask(Action::SwitchList);
}

// Only the master knows the domains.
void CZephyrStack::OnSwitchList(const MibReplyView& reply) {
    TraceSwitchList(m_walk, reply);
    const auto rows = reply.RowsAs<SwitchListRow>();
    m_switchList.assign(rows.begin(), rows.end());

    const auto isSeed = [this](const SwitchListRow& row) {
        return row.address == m_seedUnit->Address();
    };
    // If the list lacks the seed, its id stays empty and WalksPort lets its ports through
    // unfiltered.
    if (const SwitchListRow* seed = FindRow(rows, isSeed))
        m_seedUnit->SetId(seed->unit);

    const auto isMaster = [](const SwitchListRow& row) { return row.role == kMasterRole; };
    if (const SwitchListRow* master = FindRow(rows, isMaster);
        master && m_walk.IsAgentAddress(master->address)) {
        m_address = master->address;
        Ask(Action::DomainPorts);
    }
}

void CZephyrStack::OnAuxTable(const MibReplyView& reply) {
    TraceDomainPorts(m_walk, reply);
    const auto rows = reply.RowsAs<DomainPortRow>();
    m_domainPorts.assign(rows.begin(), rows.end());
    // The seed's address is passed explicitly because m_address is the master's by now. The reply
    // comes to the stack, not to the seed unit.
    m_walk.Ask(*this, Action::MultiSegmentTable, m_seedUnit->Address());
}

void CZephyrStack::OnTopoTable(const MibReplyView& reply) {
    const auto rows = reply.RowsAs<MultiSegmentRow>();
    if (m_walk.QueryOpenRows(rows))
        return m_walk.Defer(reply);
    TraceMultiSegmentTable(m_walk, reply, label::kZephyr + label::kCloud, UpstreamSegmentId());
    if (const auto* uplink = FindRow(rows, [this](const auto& row) { return IsUplink(row); })) {
        // FollowDomain must run first, to count the other units while the seed is still pending.
        // In the other order the seed's OnUnitDone would take the count from 1 to 0 and drop the
        // tables that FollowDomain reads.
        FollowDomain(PortOf(*uplink));
        m_seedUnit->WalkTable(rows);
    }
}

const DomainPortRow* CZephyrStack::FindPort(const UnitId& unit, Port port) const {
    return FindRow(m_domainPorts, [&](const DomainPortRow& row) {
        return PortOf(row) == port && row.unit == unit;
    });
}

void CZephyrStack::FollowDomain(Port uplink) {
    if (const DomainPortRow* row = FindPort(m_seedUnit->Id(), uplink))
        m_domain = LONG{row->domain};
    WriteTrace(TraceGroup::Walk, "Domain Id: " + std::to_string(m_domain.value_or(-1)) +
                                     " from Slot: " + std::to_string(uplink.slot) +
                                     " Port: " + std::to_string(uplink.port) +
                                     " of Switch: " + vNetAddrToText(m_seedUnit->Address()) + "\n");

    UnitId previous{};
    for (const DomainPortRow& row : m_domainPorts) {
        if (m_domain != LONG{row.domain} || row.unit == previous)
            continue;
        previous = row.unit;
        if (row.unit != m_seedUnit->Id())
            AddUnit(row.unit);
    }
}

void CZephyrStack::AddUnit(const UnitId& id) {
    const SwitchListRow* unit =
        FindRow(m_switchList, [&](const SwitchListRow& row) { return row.unit == id; });
    // iAddVisited comes last, so that an address is entered only for a listed unit whose address
    // was accepted.
    if (!unit || !m_walk.IsAgentAddress(unit->address) || !m_walk.iAddVisited(unit->address))
        return;
    ++m_pendingUnits;
    m_units.Add(std::make_unique<CZephyrSwitch>(m_walk, *this, id, unit->address));
}

bool CZephyrStack::WalksPort(const UnitId& unit, Port port) const {
    // The row is null if the domain is unknown, the unit has no id or the port is not listed. A
    // row that is found implies that m_domain has a value, so the dereference below holds.
    const DomainPortRow* row = m_domain && unit != UnitId{} ? FindPort(unit, port) : nullptr;
    return !row || row->domain == *m_domain;
}

void CZephyrStack::OnUnitDone() {
    // With two other units added, the count starts at 3, the seed included.
    if (--m_pendingUnits > 0)
        return;
    m_switchList = std::vector<SwitchListRow>();
    m_domainPorts = std::vector<DomainPortRow>();
}

}  // namespace marquent::hubscan
