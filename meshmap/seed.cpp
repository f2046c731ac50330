// The first phase of a run: what the seed knows of its segment. Any failure here fails the run.
#include <algorithm>

#include "meshmap/decoders.h"
#include "meshmap/frame.h"
#include "meshmap/topology_entries.h"
#include "meshmap/trace.h"

namespace marquent::meshmap {
namespace {

constexpr std::string_view kCannotSend = "Cannot send out the request!\n";

// A chassis of this kind is walked, except from a seed that has several segments.
constexpr BYTE kChassisWithoutAttachment = 35;

}  // namespace

void CNodeTopoFrame::OnStartTopology() {
    if (m_phase != Phase::Idle)
        return;
    m_phase = Phase::Running;
    if (!m_agent->GetSafeHwnd())
        return Fail("Cannot new CAgentSrv!\n");
    if (!Identify(m_options.seed, m_options.readCommunity, m_options.timeOut))
        return Fail("AID to the Rep fail!!\n");
    const std::optional<AgentKind> agent = GetAgentKind();
    if (!agent)
        return Fail("Cannot get agent information!\n");
    vTraceLine("Agent ==> " + agent->name + " : " + agent->version + "\n");
    m_seedAgent =
        std::make_unique<CAgentSrv>(m_hWnd, AgentTarget{.address = m_options.seed,
                                                        .readCommunity = m_options.readCommunity,
                                                        .timeOut = m_options.timeOut});

    const std::optional<AgentPlan> plan = ChoosePlan(*agent);
    if (!plan) {
        OutputDebugString("MESHMAP.EXE: no basic Nmm support or low memory\n");
        return Fail("No basic Nmm or low memory!\n");
    }
    m_trNodePlan = plan->stationPlan;
    m_segment.networkType = plan->networkType;
    if (!SendSeedRequests(plan->seedPlan))
        Fail(kCannotSend);
}

// The topology tables list IP addresses, which are of no use from a seed that is reached over IPX.
std::optional<AgentPlan> CNodeTopoFrame::ChoosePlan(const AgentKind& agent) {
    std::optional<AgentPlan> plan = iFindAgentPlan(agent);
    if (plan && iGetNetAddrType(m_options.seed) != NetAddrKind::Ipx)
        return plan;
    vTraceLine("IPX device or agent is not matched!\n");
    plan = iFindBasicPlan(agent);
    if (plan) {
        bFormatOnNmmEntry();
        m_seedOnly = true;
    }
    return plan;
}

bool CNodeTopoFrame::SendSeedRequests(WORD firstPlan) {
    m_repIfIndex = GetSeedPlan(firstPlan).defaultIfIndex;
    if (m_repIfIndex == 0) {
        const MibInstance seed = MibInstance::AtAddress(m_options.seed);
        if (!m_repIfIndexRequest.Send(*m_seedAgent, kAskRepIfIndex, &seed))
            return false;
        ++m_pendingSeedReplies;
    }
    for (WORD plan = firstPlan; plan != 0; plan = GetSeedPlan(plan).next) {
        if (!bSendSeedPlan(plan))
            return false;
        ++m_pendingSeedReplies;
    }
    return true;
}

bool CNodeTopoFrame::bSendSeedPlan(WORD plan) {
    const MibInstance firstInterface = MibInstance::AtIndex(1);
    return m_seedRequests.at(plan - 1).Send(*m_seedAgent, GetSeedPlan(plan).question,
                                            &firstInterface);
}

WORD CNodeTopoFrame::iFindSeedPlanByTag(WORD tag) const {
    for (WORD plan = 1; plan <= kSeedPlanCount; ++plan) {
        if (m_seedRequests[plan - 1].IsRequest(tag))
            return plan;
    }
    return 0;
}

void CNodeTopoFrame::OnRcvRepIfIndex(Reply& reply) {
    vTraceLine("(OnRcvRepIfIndex)\n");
    if (!m_repIfIndexRequest.IsRequest(reply.RequestId()))
        return;
    if (!reply.HasValues()) {
        if (!AskSeedAgain(reply, m_repIfIndexRequest))
            vPostResult(false);
        return;
    }
    m_repIfIndex = DecodeIfIndex(reply.Row(0));
    CountSeedReply(reply);
}

void CNodeTopoFrame::OnRcvBasicChasInfo(Reply& reply) {
    vTraceLine("(OnRcvBasicChasInfo)\n");
    const WORD plan = iFindSeedPlanByTag(reply.RequestId());
    if (plan == 0)
        return;
    if (!reply.HasValues()) {
        if (!AskSeedAgain(reply, m_seedRequests[plan - 1]))
            vPostResult(false);
        return;
    }
    const BasicInfo info = DecodeBasicInfo(reply.Row(0));
    m_repSlot = info.slot;
    m_segment.ringNumber = info.ringNumber;
    m_segment.ringSpeed = info.ringSpeed;
    if (m_seedOnly) {
        NMMRECORD& seed = m_nmmList->records.front();
        seed.identity.chassisCode = info.chassisCode;
        seed.identity.backplaneCode = info.backplaneCode;
        seed.slot = LOBYTE(info.slot);
        seed.ifIndex = LOBYTE(m_repIfIndex);
        seed.topologyMac = seed.primaryMac = info.mac;
        seed.state = NmmState::Finished;
    }
    CountSeedReply(reply);
}

void CNodeTopoFrame::OnRcvNmmTable(Reply& reply) {
    vTraceLine("(OnRcvNmmTable)\n");
    const WORD number = iFindSeedPlanByTag(reply.RequestId());
    if (number == 0 || !reply.HasTable()) {
        // Entries that an earlier try has given are not taken twice.
        if (number == 0 || !AskSeedAgain(reply, m_seedRequests[number - 1]))
            Fail("Receiving NMM Table error!\n");
        return;
    }

    const SeedPlan& plan = GetSeedPlan(number);
    const std::vector<MibRow> rows = reply.Rows();
    const size_t skip = m_seedRequests[number - 1].TakeRowsToSkip(rows.size());
    for (const MibRow& row : std::span(rows).subspan(skip)) {
        const MibValue entries = row[0];
        if (plan.rings) {
            hDecodeTRNmmTable(entries.Octets(), *plan.rings, m_trNmmList);
        } else if (plan.modules) {
            hDecodeNmmTable(entries.Octets(), *plan.modules, m_options.seed,
                            m_nmmList ? *m_nmmList : m_nmmList.emplace());
        }
    }
    // A seed that lists no module is alone on its segment.
    if (plan.modules && !m_nmmList)
        bFormatOnNmmEntry();
    if (FinishSeedTable(reply))
        CountSeedReply(reply);
}

void CNodeTopoFrame::OnRcvRepAttTable(Reply& reply) {
    vTraceLine("(OnRcvRepAttTable)\n");
    if (!reply)
        return Fail(" -- lpMIBHdr is NULL\n");
    const WORD plan = iFindSeedPlanByTag(reply.RequestId());
    if (plan != 0 &&
        TakeSeedTable(reply, m_seedRequests[plan - 1], m_repAttachments, DecodeAttachmentRow))
        CountSeedReply(reply);
}

// The station table is read while the modules are walked.
void CNodeTopoFrame::OnRcvTRNodeTable(Reply& reply) {
    vTraceLine("(OnRcvTRNodeTable)\n");
    if (m_trNodePlan == 0 || !m_seedRequests[m_trNodePlan - 1].IsRequest(reply.RequestId()))
        return;
    const auto decode = [this](const MibRow& row, const ColumnHoles& holes) {
        return DecodeStationRow(row, holes, m_repSlot, m_repIfIndex);
    };
    if (TakeSeedTable(reply, m_seedRequests[m_trNodePlan - 1], m_trStations, decode)) {
        m_trNodePlan = 0;
        FinishIfDone();
    }
}

// True once the table is complete. A table that is lost is asked for once more from its start,
// and keeps the rows of the first try.
template <class Row, class Decode>
bool CNodeTopoFrame::TakeSeedTable(Reply& reply, Request& request, std::vector<Row>& rows,
                                   Decode decode) {
    if (!reply.HasTable()) {
        if (!AskSeedAgain(reply, request))
            vPostResult(false);
        return false;
    }
    NoteColumnsNotGiven(reply, m_options.seed, m_seedMissingColumns);
    AppendRows(reply, rows, decode, request.TakeRowsToSkip(reply.RowCount()));
    return FinishSeedTable(reply);
}

// True if the table is complete. Otherwise its rest has been asked for, or the run has failed.
bool CNodeTopoFrame::FinishSeedTable(Reply& reply) {
    const WORD plan = iFindSeedPlanByTag(reply.RequestId());
    const Request::Progress progress = plan == 0
                                           ? Request::Progress::Broken
                                           : m_seedRequests[plan - 1].Continue(*m_seedAgent, reply);
    if (progress == Request::Progress::Broken)
        Fail(kCannotSend);
    return progress == Request::Progress::Complete || progress == Request::Progress::Cut;
}

// A seed's question that went unanswered, or whose answer could not be read, is asked once more.
bool CNodeTopoFrame::AskSeedAgain(Reply& reply, Request& request) {
    if (!reply.IsLost() || !request.SendAgain(*m_seedAgent))
        return false;
    vTraceLine("(AskSeedAgain) the seed is asked once more\n");
    return true;
}

void CNodeTopoFrame::CountSeedReply(Reply& reply) {
    // The last reply starts the walk, which may take long.
    vFreeMIBSvcHandle(reply.Release());
    if (--m_pendingSeedReplies == 0)
        bProcessNmms();
}

void CNodeTopoFrame::bFormatOnNmmEntry() {
    vTraceLine("(bFormatOnNmmEntry)\n");
    m_nmmList.emplace().records.push_back({.reporter = m_options.seed, .address = m_options.seed});
}

void CNodeTopoFrame::bProcessNmms() {
    vTraceLine(">>  bProcessNmms : start\n");
    vProcessRepAttTable();
    if (!m_trNmmList.empty()) {
        vProcessTRNmmTable();
        m_trNmmList.clear();
    }
    if (bRequestTRNodeTable())
        bWalkNmmTable();
    vTraceLine("<<  bProcessNmms : end\n");
}

// A seed with several segments lists the modules of them all. Its attachment table says to which
// one the port leads on which it heard each.
void CNodeTopoFrame::vProcessRepAttTable() {
    const WORD attachment = iLookupAttachment(m_repAttachments, m_repSlot, m_repIfIndex);
    if (attachment == 0 || !m_nmmList)
        return;
    m_segment.repAttachment = attachment;
    for (NMMRECORD& nmm : m_nmmList->records) {
        const bool onSegment =
            nmm.slot == 0 || nmm.port == 0 ||
            iLookupAttachment(m_repAttachments, nmm.slot, nmm.port) == attachment;
        if (!onSegment || nmm.HasUnwalkedChassis() ||
            nmm.identity.chassisCode == kChassisWithoutAttachment)
            nmm.excluded = true;
    }
}

void CNodeTopoFrame::vProcessTRNmmTable() {
    vTraceLine("(vProcessTRNmmTable)\n");
    const auto own = std::ranges::find(m_trNmmList, m_options.seed, &RingEntry::module);
    if (own != m_trNmmList.end()) {
        m_segment.ringNumber = own->ringNumber;
        m_segment.ringSpeed = own->ringSpeed;
    }
}

bool CNodeTopoFrame::bRequestTRNodeTable() {
    if (m_trNodePlan == 0 || bSendSeedPlan(m_trNodePlan))
        return true;
    Fail(kCannotSend);
    return false;
}

}  // namespace marquent::meshmap
