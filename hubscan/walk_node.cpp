/*
 * Gives nodes their place in the walk: a number for replies, a mark as visited and, for parents,
 * an entry among the children of the node above. Requests go through the Walk, which notes or
 * reports those that can't be sent. Ownership lies apart from the tree of children, in NodeList
 * and NodeMap.
 */
#include "hubscan/walk_node.h"

#include "hubscan/walk.h"

namespace marquent::hubscan {

CWalkNode::CWalkNode(Walk& walk, const NETADDRESS& address)
    : m_walk(walk), m_address(address), m_number(walk.Enrol(*this)) {
    walk.iAddVisited(address);
}

bool CWalkNode::Ask(Action action, Port port) const {
    return m_walk.Ask(*this, action, m_address, Walk::IfNotSent::Note, port);
}

bool CWalkNode::AskOrReport(Action action) const {
    return m_walk.Ask(*this, action, m_address, Walk::IfNotSent::Report);
}

void CWalkNode::WriteTrace(TraceGroup group, std::string_view record) const {
    m_walk.GetTrace().Write(group, record);
}

CWalkParent::CWalkParent(const Origin& origin, const NETADDRESS& address)
    : CWalkNode(origin.walk, address),
      m_upstream(origin.upstream),
      m_upstreamSegmentId(origin.segmentId) {
    // A seed has no parent. The entry is a plain pointer and does not keep this node alive.
    if (origin.parent)
        origin.parent->m_children.Add(this);
}

// An unknown upstream segment, 0, matches on the address alone. With segment 3, a row for the same
// address on segment 5 is no uplink.
bool CWalkParent::IsUplink(const MultiSegmentRow& row) const {
    return row.address == m_upstream &&
           (m_upstreamSegmentId == 0 || row.SegmentId() == m_upstreamSegmentId);
}

std::string CWalkParent::Whereabouts() const {
    if (bIsNullNetAddr(m_upstream))
        return AddressText();
    return AddressText() + " UpStream Addr " + vNetAddrToText(m_upstream);
}

void CWalkParent::TraceCloud(TraceGroup group, const std::string& family) const {
    WriteTrace(group, family + label::kCloud + Whereabouts() + label::kSegment +
                          std::to_string(m_upstreamSegmentId) + "\n");
}

// Add() released the nodes into an array of plain pointers, so they are deleted here.
NodeList::~NodeList() {
    for (const CObject* node : m_nodes.Elements())
        delete node;
}

void NodeMap::Add(NodePtr node) {
    void*& entry = m_nodes[node->Address()];
    entry = node.release();
}

}  // namespace marquent::hubscan
