// What lies behind the ports of a switch.
#pragma once

#include <functional>
#include <set>

#include "hubscan/walk.h"

namespace marquent::hubscan {

// Null for a kind that is not walked.
NodePtr MakeSwitch(SwitchKind kind, const Origin& origin, const NETADDRESS& address);

// The modules on one port of a switch are one flat network, and the first stands for them all. A
// device that the walk has been to shows that the port's network has its module already.
class PortClaim {
public:
    explicit PortClaim(Walk& walk) : m_walk(walk) {}

    // Call this for each row, in the table's order. True if the device is new to the walk.
    bool Visit(Port port, const NETADDRESS& address);
    // True if this module is to stand for the port. One that the subnet filter
    // leaves out does not use the port up.
    bool Claim(Port port, const NETADDRESS& module);

private:
    Walk& m_walk;
    std::set<Port> m_taken;  // a ring table is in the order of its addresses, not of its ports
};

struct FanOut {
    Walk& walk;
    CWalkParent& parent;
    NETADDRESS upstream;
    // The switches behind a port are told its segment, unless this is false.
    bool portsAreSegments = true;
    // Takes each new node; a flat network has the kind None.
    std::function<void(SwitchKind, NodePtr)> keep;
    std::function<NodePtr(SwitchKind, const Origin&, const NETADDRESS&)> makeSwitch = MakeSwitch;
};

// Makes a node for each new switch in the rows, and one for the flat network on each port. The
// rows are those of the ports to walk. True if it made any.
bool bFanOut(const FanOut& fanOut, std::span<const MultiSegmentRow> rows);

}  // namespace marquent::hubscan
