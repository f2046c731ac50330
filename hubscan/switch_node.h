// Switch Nodes: only the ports that share a VLAN with the port by which the walk came are walked.
#pragma once

#include "hubscan/walk_node.h"

namespace marquent::hubscan {

// Distinct numbers, in the order in which they came: VLANs, or ports by their segment ids.
class CPairList {
public:
    void Add(DWORD entry) {
        if (!Contains(entry))
            m_entries.push_back(entry);
    }
    bool Contains(DWORD entry) const {
        return std::ranges::find(m_entries, entry) != m_entries.end();
    }
    std::span<const DWORD> Entries() const { return m_entries; }

private:
    std::vector<DWORD> m_entries;
};

class CSwitchNode final : public CWalkParent {
public:
    CSwitchNode(const Origin& origin, const NETADDRESS& address);

    void OnVlanTable(const MibReplyView& reply);
    void OnTopoTable(const MibReplyView& reply) override;

private:
    void CollectPorts(Port uplink);
    void TracePorts() const;

    NodeList m_nodes;
    CPairList m_ports;                     // empty: the uplink is in no VLAN, and all ports count
    std::vector<VlanMemberRow> m_members;  // those that name a port, until they have been used
};

}  // namespace marquent::hubscan
