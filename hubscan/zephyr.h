// Zephyr switches: units in a stack, whose ports are divided into domains. Only the domain of the
// port by which the walk came is walked, on every unit that has a port in it.
#pragma once

#include "hubscan/walk_node.h"

namespace marquent::hubscan {

class CZephyrStack;

class CZephyrSwitch final : public CWalkNode {
public:
    // Without an id it is the seed unit, at which the walk entered the stack.
    CZephyrSwitch(Walk& walk, CZephyrStack& stack, std::optional<UnitId> id,
                  const NETADDRESS& address);

    const UnitId& Id() const { return m_id; }
    void SetId(const UnitId& id) { m_id = id; }

    void OnTopoTable(const MibReplyView& reply) override;
    void WalkTable(std::span<const MultiSegmentRow> rows);

private:
    CZephyrStack& m_stack;
    UnitId m_id;
    NodeMap m_nodes;
};

// Its address is the seed unit's at first, and the master's once that is known.
class CZephyrStack final : public CWalkParent {
public:
    CZephyrStack(const Origin& origin, const NETADDRESS& address);

    void OnSwitchList(const MibReplyView& reply);
    void OnAuxTable(const MibReplyView& reply) override;
    void OnTopoTable(const MibReplyView& reply) override;

    // For the units. A port is walked unless it is known to be in another domain.
    bool WalksPort(const UnitId& unit, Port port) const;
    void OnUnitDone();

private:
    const DomainPortRow* FindPort(const UnitId& unit, Port port) const;
    void FollowDomain(Port uplink);
    void AddUnit(const UnitId& id);

    std::optional<LONG> m_domain;
    std::vector<SwitchListRow> m_switchList;
    std::vector<DomainPortRow> m_domainPorts;
    int m_pendingUnits = 1;
    std::unique_ptr<CZephyrSwitch> m_seedUnit;
    NodeList m_units;
};

}  // namespace marquent::hubscan
