// Vandrel switches: only the bridge group of the port by which the walk came is walked. A Vandrel
// behind a port of that group carries the same group on.
#pragma once

#include "hubscan/settings.h"
#include "hubscan/walk_node.h"

namespace marquent::hubscan {

class CVandrelSwitch final : public CWalkParent {
public:
    CVandrelSwitch(const Origin& origin, const NETADDRESS& address);

    // Takes a node that one of its bridge groups has made.
    void Keep(SwitchKind kind, NodePtr node);

private:
    NodeList m_nodes;
    NodeMap m_flatnets;
};

// One device's share of the group.
class CBridgeGroup final : public CWalkNode {
public:
    // Group 0: it is yet to be found.
    CBridgeGroup(Walk& walk, CVandrelSwitch& owner, const NETADDRESS& address, WORD group);

    void OnIfExtnTable(const MibReplyView& reply);
    void OnTopoTable(const MibReplyView& reply) override;

private:
    using Rows = std::vector<MultiSegmentRow>;

    void FindGroup(std::span<const MultiSegmentRow> rows);
    std::vector<Rows> RowsByInterface(std::span<const MultiSegmentRow> rows) const;
    void WalkPort(const Rows& rows);

    CVandrelSwitch& m_switch;
    std::vector<IfExtnRow> m_interfaces;
    WORD m_group;
};

}  // namespace marquent::hubscan
