// The second phase of a run: the tables of each module. A module that fails is reported with what
// is known of it.
#include <algorithm>
#include <new>
#include <set>

#include "host/tickhub/tickhub.h"
#include "host/typebase/typebase.h"
#include "meshmap/decoders.h"
#include "meshmap/frame.h"
#include "meshmap/trace.h"
#include "platform/system/text.h"

namespace marquent::meshmap {
namespace {

constexpr WORD kWalkTimer = 1001;
constexpr DWORD kWalkPeriodMilliseconds = 1000;

// The addresses that are no nodes: all zeros, and those that modules use for topology frames only.
std::set<MacAddress> PhantomMacs(const NmmList& list) {
    std::set<MacAddress> macs{MacAddress{}};
    for (const NMMRECORD& nmm : list.records) {
        if (nmm.topologyMac != nmm.primaryMac)
            macs.insert(nmm.topologyMac);
    }
    return macs;
}

}  // namespace

// One pass: starts modules for as long as the tag list has room. The timer brings the next.
void CNodeTopoFrame::bWalkNmmTable() {
    if (!m_nmmList) {
        vTraceLine("(bWalkNmmTable): Conc-level only\n");
        return FinishIfDone();
    }
    StopTimer();
    vTraceLine(" -- bWalkNmmTable (1)\n");
    for (size_t index = 0; index < m_nmmList->records.size() && IsRunning(); ++index) {
        if (VisitModule(index) == Visit::Postponed)
            break;
    }
    FinishIfDone();
    if (IsRunning())
        m_timerId = OURSETTIMER(m_hWnd, kWalkTimer, kWalkPeriodMilliseconds);
}

CNodeTopoFrame::Visit CNodeTopoFrame::VisitModule(size_t index) {
    NMMRECORD& nmm = m_nmmList->records[index];
    if (nmm.excluded || nmm.state != NmmState::New)
        return Visit::Done;
    if (nmm.HasUnwalkedChassis()) {
        nmm.excluded = true;
        return Visit::Done;
    }

    const std::optional<AgentKind> agent = IdentifyModule(index);
    if (!agent) {
        // Identifying asks more than once already.
        nmm.loss = ModuleLoss::NoAnswer;
        nmm.state = NmmState::Finished;
        return Visit::Done;
    }
    if (IsSkippedKind(*agent)) {
        nmm.excluded = true;
        return Visit::Done;
    }
    if (!m_tags->HasRoom(iCountNmmRequests(*agent, nmm.ifIndex)))
        return Visit::Postponed;
    return SendModuleRequests(index, *agent);
}

std::optional<AgentKind> CNodeTopoFrame::IdentifyModule(size_t index) {
    NMMRECORD& nmm = m_nmmList->records[index];
    // What was given for the seed serves all that is asked of it.
    std::string community = m_options.readCommunity;
    WORD timeOut = m_options.timeOut;
    if (nmm.address != m_options.seed)
        bGetCommunityByAddr(nmm.address, CommunityKind::Read, community, timeOut);
    vTraceLine(Format("(%d) [%s] read (%s)\n", static_cast<int>(index),
                      vNetAddrToText(nmm.address).c_str(), "community not shown"));
    if (!Identify(nmm.address, community, timeOut)) {
        vTraceLine("\tAID fail!!!\n\n");
        return std::nullopt;
    }

    DWORD vendorId = 0;
    DWORD deviceId = 0;
    DWORD agentId = 0;
    m_agent->vGetAgentDBIds(&vendorId, &deviceId, &agentId);
    nmm.identity.vendorId = vendorId;
    nmm.identity.deviceId = deviceId;
    nmm.identity.agentId = agentId;

    std::optional<AgentKind> agent = GetAgentKind();
    if (agent)
        vTraceLine(Format("\t%s : %s\n", agent->name.c_str(), agent->version.c_str()));
    return agent;
}

// Short of memory for a tag, the pass ends, and a module that has not yet asked what it is will be
// visited again. A walk step that cannot be asked for is left out.
CNodeTopoFrame::Visit CNodeTopoFrame::SendModuleRequests(size_t index, const AgentKind& agent) {
    NMMRECORD& nmm = m_nmmList->records[index];
    const auto send = [&](const Question& question, const MibInstance* instance) {
        std::unique_ptr<CTagObject> tag(new (std::nothrow) CTagObject(index, question));
        if (!tag) {
            vTraceLine(" ! new CTagObject fail\n");
            return false;
        }
        if (tag->Send(*m_agent, instance)) {
            m_tags->Add(std::move(tag));
            ++nmm.requestsOut;
        } else {
            nmm.loss = ModuleLoss::NotAsked;
        }
        return true;
    };
    const MibInstance ownAddress = MibInstance::AtAddress(nmm.address);
    if (!send(kAskSysObjectId, nullptr) || (nmm.ifIndex == 0 && !send(kAskIfIndex, &ownAddress))) {
        if (nmm.requestsOut != 0)
            nmm.state = NmmState::RequestsOut;
        return Visit::Postponed;
    }
    nmm.inFamily = IsInFamilyList(agent);
    for (const Question& question : GetWalkChain(iFindWalkChain(agent))) {
        if (!send(question, &ownAddress))
            break;
    }
    nmm.state = NmmState::RequestsOut;
    if (nmm.requestsOut == 0)
        FinishModule(index);
    return Visit::Done;
}

void CNodeTopoFrame::FinishModule(size_t index) {
    m_nmmList->records[index].state = NmmState::Finished;
    FinishIfDone();
}

// A question that went unanswered, or whose answer could not be read, is asked once more; what the
// module's other answers gave stays. The seed is asked with what was given for it, and any other
// module as the device store says, whatever the agent object is aimed at by now.
bool CNodeTopoFrame::AskModuleAgain(CTagObject& tag, const NMMRECORD& nmm) {
    const bool sent = nmm.address == m_options.seed ? tag.SendAgain(*m_seedAgent, std::nullopt)
                                                    : tag.SendAgain(*m_agent, nmm.address);
    if (sent) {
        vTraceLine(Format("(%d) [%s] is asked once more\n", static_cast<int>(tag.GetIndex()),
                          vNetAddrToText(nmm.address).c_str()));
    }
    return sent;
}

bool CNodeTopoFrame::bAllNmmsDone() const {
    if (m_trNodePlan != 0)
        return false;
    if (!m_nmmList) {
        OutputDebugString("MESHMAP -> No Nmm \n");
        return true;
    }
    return std::ranges::all_of(m_nmmList->records, [](const NMMRECORD& nmm) {
        return nmm.excluded || nmm.state == NmmState::Finished;
    });
}

void CNodeTopoFrame::iTakeReplyTag(CTagObject* tag) {
    const size_t index = tag->GetIndex();
    m_tags->Delete(tag);
    if (--m_nmmList->records[index].requestsOut == 0)
        FinishModule(index);
}

// `store` is called also for a reply that has failed, once it has been asked again.
template <class Store>
void CNodeTopoFrame::TakeSingleReply(Reply& reply, Store store) {
    if (CTagObject* tag = m_tags->Find(reply.RequestId())) {
        NMMRECORD& nmm = m_nmmList->records[tag->GetIndex()];
        if (reply.IsLost() && AskModuleAgain(*tag, nmm))
            return;
        if (reply.IsLost())
            nmm.loss = ModuleLoss::Unread;
        store(nmm);
        iTakeReplyTag(tag);
    }
}

// `store` gets the number of rows at the reply's start that an earlier try has given. A table
// whose rest cannot be read keeps the rows of its earlier replies, and its rest is asked for once
// more.
template <class Store>
void CNodeTopoFrame::TakeTableReply(Reply& reply, Store store) {
    CTagObject* tag = m_tags->Find(reply.RequestId());
    if (!tag)
        return;
    NMMRECORD& nmm = m_nmmList->records[tag->GetIndex()];
    Request::Progress progress = Request::Progress::Broken;
    if (reply.HasTable()) {
        NoteColumnsNotGiven(reply, nmm.address, nmm.missingColumns);
        store(nmm, tag->TakeRowsToSkip(reply.RowCount()));
        progress = tag->Continue(*m_agent, reply);
    }
    if (progress == Request::Progress::Broken && AskModuleAgain(*tag, nmm))
        return;
    if (progress == Request::Progress::Broken)
        nmm.loss = ModuleLoss::Unread;
    else if (progress == Request::Progress::Cut && nmm.loss == ModuleLoss::None)
        nmm.loss = ModuleLoss::Cut;
    if (progress != Request::Progress::Continued)
        iTakeReplyTag(tag);
}

void CNodeTopoFrame::OnRcvIfIndex(Reply& reply) {
    vTraceLine("(OnRcvIfIndex)\n");
    TakeSingleReply(reply, [&](NMMRECORD& nmm) {
        if (reply.HasValues())
            nmm.ifIndex = LOBYTE(DecodeIfIndex(reply.Row(0)));
    });
}

void CNodeTopoFrame::OnRcvSysObjectId(Reply& reply) {
    vTraceLine("(OnRcvSysObjectId)\n");
    TakeSingleReply(reply, [&](NMMRECORD& nmm) {
        if (reply.HasValues())
            nmm.identity.sysObjectId = DecodeSysObjectId(reply.Row(0));
    });
}

// Until now the slot and port were those on which the seed heard the module.
void CNodeTopoFrame::OnRcvBoxInfo(Reply& reply) {
    vTraceLine("(OnRcvBoxInfo)\n");
    TakeSingleReply(reply, [&](NMMRECORD& nmm) {
        const BoxInfo box = reply.HasValues() ? DecodeBoxInfo(reply.Row(0)) : BoxInfo{};
        nmm.identity.chassisType = box.chassisType;
        CopyText(nmm.identity.serialNumber, box.serialNumber);
        nmm.slot = LOBYTE(box.slot);
        nmm.port = 0;
    });
}

void CNodeTopoFrame::OnRcvPrimaryAddr(Reply& reply) {
    vTraceLine("(OnRcvPrimaryAddr)\n");
    TakeSingleReply(reply, [&](NMMRECORD& nmm) {
        if (reply.HasValues())
            nmm.primaryMac = DecodePrimaryAddress(reply.Row(0));
    });
}

void CNodeTopoFrame::OnRcvGroupInfo(Reply& reply) {
    TakeSingleReply(reply, [&](NMMRECORD& nmm) {
        if (!reply.HasTable())
            return;
        NoteColumnsNotGiven(reply, nmm.address, nmm.missingColumns);
        nmm.encodeFactor = DecodeEncodeFactor(reply.Rows(), ColumnHoles(reply));
    });
}

void CNodeTopoFrame::OnRcvShowNodes(Reply& reply) {
    vTraceLine("(OnRcvShowNodes)\n");
    TakeTableReply(reply, [&](NMMRECORD& nmm, size_t skip) {
        const std::set<MacAddress> phantoms = PhantomMacs(*m_nmmList);
        const auto decode = [&](const MibRow& row, const ColumnHoles& holes) {
            std::optional<NodeRow> node = DecodeNodeRow(row, holes);
            if (node)
                node->removed = phantoms.contains(node->mac);
            return node;
        };
        AppendRows(reply, nmm.nodes, decode, skip);
    });
}

void CNodeTopoFrame::OnRcvHostTable(Reply& reply) {
    vTraceLine("(OnRcvHostTable)\n");
    TakeTableReply(reply, [&](NMMRECORD& nmm, size_t skip) {
        AppendRows(reply, nmm.hosts, DecodeHostRow, skip);
    });
}

void CNodeTopoFrame::OnRcvChasComTable(Reply& reply) {
    TakeTableReply(reply, [&](NMMRECORD& nmm, size_t skip) {
        AppendRows(reply, nmm.components, DecodeComponentRow, skip);
    });
}

void CNodeTopoFrame::OnRcvAttTable(Reply& reply) {
    TakeTableReply(reply, [&](NMMRECORD& nmm, size_t skip) {
        AppendRows(reply, nmm.attachments, DecodeAttachmentRow, skip);
    });
}

}  // namespace marquent::meshmap
