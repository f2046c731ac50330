#include "hubscan/fan_out.h"

#include "hubscan/flatnet.h"
#include "hubscan/switch_node.h"
#include "hubscan/talus.h"
#include "hubscan/vandrel.h"
#include "hubscan/zephyr.h"

namespace marquent::hubscan {

NodePtr MakeSwitch(SwitchKind kind, const Origin& origin, const NETADDRESS& address) {
    switch (kind) {
    case SwitchKind::Talus:
        return std::make_unique<CTalusSwitch>(origin, address);
    case SwitchKind::Zephyr:
        return std::make_unique<CZephyrStack>(origin, address);
    case SwitchKind::Vandrel:
        return std::make_unique<CVandrelSwitch>(origin, address);
    case SwitchKind::SwitchNode:
        return std::make_unique<CSwitchNode>(origin, address);
    default:
        return nullptr;
    }
}

bool PortClaim::Visit(Port port, const NETADDRESS& address) {
    if (!m_walk.IsAgentAddress(address))
        return false;
    const bool isNew = m_walk.iAddVisited(address);
    if (!isNew)
        m_taken.insert(port);
    return isNew;
}

bool PortClaim::Claim(Port port, const NETADDRESS& module) {
    if (m_taken.contains(port))
        return false;
    if (!m_walk.IsFilteredOut(module))
        m_taken.insert(port);
    return true;
}

bool bFanOut(const FanOut& fanOut, std::span<const MultiSegmentRow> rows) {
    PortClaim ports(fanOut.walk);
    bool madeAny = false;
    for (const MultiSegmentRow& row : rows) {
        if (!ports.Visit(PortOf(row), row.address))
            continue;
        const Origin origin{fanOut.walk, &fanOut.parent, fanOut.upstream,
                            fanOut.portsAreSegments ? PortOf(row).SegmentId() : DWORD{0}};
        const SwitchKind kind = fanOut.walk.iSwitchKind(row.chassisType, row.address);
        NodePtr node;
        if (kind != SwitchKind::None)
            node = fanOut.makeSwitch(kind, origin, row.address);
        else if (ports.Claim(PortOf(row), row.address))
            node = std::make_unique<CFlatnet>(origin, row.address);
        if (node) {
            fanOut.keep(kind, std::move(node));
            madeAny = true;
        }
    }
    return madeAny;
}

}  // namespace marquent::hubscan
