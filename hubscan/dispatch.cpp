// From a reply to the node that asked for it.
#include "hubscan/flatnet.h"
#include "hubscan/switch_node.h"
#include "hubscan/vandrel.h"
#include "hubscan/walk.h"
#include "hubscan/zephyr.h"
#include "platform/framework/win_app.h"

namespace marquent::hubscan {
namespace {

// A count word and the sub-identifiers; empty if the block does not hold that many.
snmp::Oid SysObjectIdOf(const MibReplyView& reply) {
    const auto words = ViewArray<Unaligned<WORD>>(reply.ValueArea());
    snmp::Oid oid;
    if (!words.empty() && words.front() < words.size()) {
        for (const WORD id : words.subspan(1, words.front()))
            oid.Append(id);
    }
    return oid;
}

// A cell that the agent did not give is zero in its row, where it would pass for a slot, a port, a
// role or a chassis type. The marks tell the objects, not the rows.
std::string ObjectsLeftOut(const MibReplyView& reply) {
    std::vector<std::string> names;
    if (reply.RowCount() == 0)
        return "";
    for (const size_t column : reply.ColumnsWithHoles())
        names.push_back(reply.ObjectName(column));
    return Join(names, ", ");
}

}  // namespace

void Walk::OnReply(HGLOBAL reply) {
    if (const OwnedRequest block = m_requester.TakeIn(reply); block && !m_finished) {
        ++m_nodesAtWork;
        Handle(MibReplyView(block.Handle()));
        --m_nodesAtWork;
    }
    iFinishWalk();
}

void Walk::Handle(const MibReplyView& reply) {
    const XLTRREQUEST& header = reply.Header();
    if (reply.Status() != XltrStatus::Ok)
        m_requester.TraceReply(TraceGroup::Requests, header);
    if (reply.Status() == XltrStatus::BlockFull)
        vReportError(error::kTableCut, &header.target, static_cast<int>(reply.RowCount()));

    // The translator says noSuchName only of a table that has given no row.
    const bool isEmptyTable =
        reply.Status() == XltrStatus::NoSuchName && IsTopologyTable(ActionOf(header));
    if (!reply.Succeeded() && !isEmptyTable)
        NoteFailure(header);
    else if (const std::string leftOut = ObjectsLeftOut(reply); !leftOut.empty())
        Report(Format(error::kLeftOut, vNetAddrToText(header.target).c_str(), leftOut.c_str()));
    else
        Dispatch(reply);
    if (IsWaitedFor(header))
        EndWait(header);
}

// What a node would have asked next is lost with the reply. A query's device may still be asked
// again, by its own node.
void Walk::NoteFailure(const XLTRREQUEST& header) {
    if (IsQuery(header))
        m_unidentified.insert(header.target);
    else if (ActionOf(header) != Action::ChassisAttachment)
        NoteUnread(header.target);
}

void Walk::EndWait(const XLTRREQUEST& header) {
    m_requester.CountWaitDown();
    if (IsQuery(header))
        m_queriesUnderWay.erase(header.target);
    // After an attachment that was read, the finish step does the replaying.
    if (m_requester.WaitCount() == 0 && (IsQuery(header) || header.status != XltrStatus::Ok))
        bReplayDeferred();
}

// Null unless the tag is the number of a node of that class.
template <class Node>
Node* Walk::NodeOf(const MibReplyView& reply) const {
    const size_t tag = reply.Header().tag;
    if (tag < kFirstNodeNumber || tag >= kFirstNodeNumber + m_nodes.size())
        return nullptr;
    return dynamic_cast<Node*>(m_nodes[tag - kFirstNodeNumber]);
}

template <class Node>
void Walk::Deliver(const MibReplyView& reply, void (Node::*handler)(const MibReplyView&)) const {
    if (Node* node = NodeOf<Node>(reply))
        (node->*handler)(reply);
}

void Walk::Dispatch(const MibReplyView& reply) {
    switch (ActionOf(reply.Header())) {
    case Action::SysObjectId:
        return Identify(reply);
    case Action::ChassisAttachment:
        return Deliver(reply, &CFlatnet::OnChassisAttachment);
    case Action::BrioEnetTable:
        return Deliver(reply, &CFlatnet::OnBrioEnetTable);
    case Action::CairnEnetTable:
        return Deliver(reply, &CFlatnet::OnCairnEnetTable);
    case Action::MultiSegmentTable:
        return Deliver(reply, &CWalkNode::OnTopoTable);
    case Action::SwitchList:
        return Deliver(reply, &CZephyrStack::OnSwitchList);
    case Action::IfExtnTable:
        return Deliver(reply, &CBridgeGroup::OnIfExtnTable);
    case Action::VlanTable:
        return Deliver(reply, &CSwitchNode::OnVlanTable);
    case Action::DomainPorts:
    case Action::BrioRingTable:
        return Deliver(reply, &CWalkNode::OnAuxTable);
    case Action::CairnRingTable:
        return Deliver(reply, &CWalkNode::OnRingTable);
    case Action::CairnRingTableV2:
        return Deliver(reply, &CWalkNode::OnRingTableV2);
    }
    AfxMessageBox(" - Unknown XLTR response");
}

void Walk::Identify(const MibReplyView& reply) {
    const XLTRREQUEST& header = reply.Header();
    const snmp::Oid sysObjectId = SysObjectIdOf(reply);
    if (!m_identities.HasIdentity(header.target)) {
        const std::string identity = IdentityOf(sysObjectId);
        m_identities.Store(header.target, identity);

        std::string record = "SysObjID " + vNetAddrToText(header.target) + " => " +
                             sysObjectId.ToString() + " " + identity;
        if (IsQuery(header))
            record += ", WaitCount: " + std::to_string(m_requester.WaitCount() - 1);
        m_trace.Write(TraceGroup::Requests, record + "\n");
    }
    if (CFlatnet* flatnet = NodeOf<CFlatnet>(reply))
        flatnet->iOnNmmType(NmmTypeOf(sysObjectId));
}

}  // namespace marquent::hubscan
