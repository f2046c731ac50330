// Token rings. A ring's module finds the Vandrel switches on it, and a switch the further rings.
#pragma once

#include "hubscan/identity_cache.h"
#include "hubscan/walk_node.h"

namespace marquent::hubscan {

// Its handlers walk the switches among the masters of a ring table.
class CRingNode : public CWalkNode {
public:
    void OnAuxTable(const MibReplyView& reply) override;
    void OnRingTable(const MibReplyView& reply) override;
    void OnRingTableV2(const MibReplyView& reply) override;

protected:
    CRingNode(Walk& walk, const CWalkNode& parent, const NETADDRESS& address)
        : CWalkNode(walk, address), m_parent(parent) {}

    bool bSendRingTable(NmmType type);
    template <class Row>
    std::vector<Row> MasterRows(const MibReplyView& reply) const;
    // A ring table has no chassis types, so every device is asked what it is.
    template <class Row>
    bool QueryAll(const std::vector<Row>& rows);
    std::string Whereabouts() const;

    const CWalkNode& m_parent;
    NodeList m_children;

private:
    template <class Row>
    void WalkSwitches(const MibReplyView& reply);
};

class CRingNmm final : public CRingNode {
public:
    enum class Listed { Already, NotYet };

    CRingNmm(Walk& walk, const CWalkNode& parent, const NETADDRESS& address, Listed listed);
};

class CRingSwitch final : public CRingNode {
public:
    // Bridge group 0: that of the port on which the parent is seen.
    CRingSwitch(Walk& walk, const CWalkNode& parent, const NETADDRESS& address, WORD bridgeGroup);

    void OnRingTableV2(const MibReplyView& reply) override;

private:
    void FindBridgeGroup(std::span<const CairnRingV2Row> rows);
    void TraceBridgeGroup() const;

    WORD m_bridgeGroup;
};

}  // namespace marquent::hubscan
