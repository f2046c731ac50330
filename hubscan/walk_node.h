// The walk of a seed is a tree of nodes: flat networks, switches and rings. A node sends its first
// request when it is made, and lives until the walk leaves the seed.
#pragma once

#include <memory>

#include "host/objhelp/reply.h"
#include "hubscan/actions.h"
#include "hubscan/collections/far_array.h"
#include "hubscan/collections/far_map.h"
#include "hubscan/tables.h"
#include "hubscan/trace.h"

namespace marquent::hubscan {

class CWalkParent;
class Walk;

class CWalkNode : public CObject {
public:
    const NETADDRESS& Address() const { return m_address; }
    WORD Number() const { return m_number; }

    virtual void OnTopoTable(const MibReplyView& /*multiSegmentTable*/) {}
    // A Zephyr stack's domain-port table, or a Brio ring table.
    virtual void OnAuxTable(const MibReplyView& /*reply*/) {}
    virtual void OnRingTable(const MibReplyView& /*reply*/) {}
    virtual void OnRingTableV2(const MibReplyView& /*reply*/) {}

protected:
    // From now on the address counts as visited.
    CWalkNode(Walk& walk, const NETADDRESS& address);

    // Asks the node's own device. If the request cannot be sent, the device is named at the end.
    bool Ask(Action action, Port port = {}) const;
    // The same, but reported at once as a table that was not sent.
    bool AskOrReport(Action action) const;
    void WriteTrace(TraceGroup group, std::string_view record) const;
    std::string AddressText() const { return vNetAddrToText(m_address); }

    Walk& m_walk;
    NETADDRESS m_address;

private:
    WORD m_number;
};

using NodePtr = std::unique_ptr<CWalkNode>;

// How the walk came to a node. A seed has only the walk.
struct Origin {
    Walk& walk;
    CWalkParent* parent = nullptr;
    NETADDRESS upstream;  // the device whose table showed this one
    DWORD segmentId = 0;  // that device's segment; 0 if it is not known
};

class CWalkParent : public CWalkNode {
public:
    // Whether this row of a switch's table leads back to where the walk came from.
    bool IsUplink(const MultiSegmentRow& row) const;
    DWORD UpstreamSegmentId() const { return m_upstreamSegmentId; }

protected:
    CWalkParent(const Origin& origin, const NETADDRESS& address);

    // For the trace: the node's address, and the upstream one if there is one.
    std::string Whereabouts() const;
    // The same with the upstream segment, as the record of a new switch.
    void TraceCloud(TraceGroup group, const std::string& family) const;

    NETADDRESS m_upstream;

private:
    DWORD m_upstreamSegmentId;
    CFarObArray m_children;  // not owned
};

// These two own their nodes.
class NodeList {
public:
    ~NodeList();
    void Add(NodePtr node) { m_nodes.Add(node.release()); }

private:
    CFarObArray m_nodes;
};

class NodeMap {
public:
    ~NodeMap() { DeleteValues<CWalkNode>(m_nodes); }
    // The walk visits an address once, so no two nodes have the same.
    void Add(NodePtr node);

private:
    CFarMapNetaddressToPtr m_nodes;
};

}  // namespace marquent::hubscan
