// Talus switches: every port is walked.
#pragma once

#include "hubscan/walk_node.h"

namespace marquent::hubscan {

// What lies behind the ports of a Talus switch, other than further Talus switches.
class CTalusCloud final : public CWalkNode {
public:
    CTalusCloud(Walk& walk, const NETADDRESS& address) : CWalkNode(walk, address) {}

    void Add(NodePtr node) { m_nodes.Add(std::move(node)); }

private:
    NodeList m_nodes;
};

class CTalusSwitch final : public CWalkParent {
public:
    CTalusSwitch(const Origin& origin, const NETADDRESS& address);

    void OnTopoTable(const MibReplyView& reply) override;

private:
    CTalusCloud m_cloud;
    NodeList m_switches;
};

}  // namespace marquent::hubscan
