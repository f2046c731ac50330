#include "meshmap/frame.h"

#include "host/tarsik/tarsik.h"
#include "host/tickhub/tickhub.h"
#include "meshmap/clusters.h"
#include "meshmap/elimination.h"
#include "meshmap/trace.h"
#include "platform/system/text.h"
#include "translator/translator.h"

namespace marquent::meshmap {
namespace {

constexpr size_t kTagLimit = 20;

}  // namespace

template <void (CNodeTopoFrame::*Handler)(Reply&)>
void CNodeTopoFrame::OnReply(WPARAM status, LPARAM lParam) {
    Reply reply(status, lParam);
    if (IsRunning())
        (this->*Handler)(reply);
}

const MessageMap& CNodeTopoFrame::GetMessageMap() const {
    using Self = CNodeTopoFrame;
    static const MessageMap map(
        CFrameWnd::GetMessageMap(),
        {
            OnMessage<&Self::OnStartTopology>(kStartMessage),
            OnMessage<&Self::OnShutdown>(kShutdownMessage),
            OnMessage<&Self::OnReply<&Self::OnRcvNmmTable>>(kNmmTableReply),
            OnMessage<&Self::OnReply<&Self::OnRcvIfIndex>>(kIfIndexReply),
            OnMessage<&Self::OnReply<&Self::OnRcvRepIfIndex>>(kRepIfIndexReply),
            OnMessage<&Self::OnReply<&Self::OnRcvShowNodes>>(kShowNodesReply),
            OnMessage<&Self::OnReply<&Self::OnRcvHostTable>>(kHostTableReply),
            OnMessage<&Self::OnReply<&Self::OnRcvTRNodeTable>>(kStationTableReply),
            OnMessage<&Self::OnReply<&Self::OnRcvBasicChasInfo>>(kBasicInfoReply),
            OnMessage<&Self::OnReply<&Self::OnRcvGroupInfo>>(kGroupTableReply),
            OnMessage<&Self::OnReply<&Self::OnRcvChasComTable>>(kComponentTableReply),
            OnMessage<&Self::OnReply<&Self::OnRcvSysObjectId>>(kSysObjectIdReply),
            OnMessage<&Self::OnReply<&Self::OnRcvPrimaryAddr>>(kPrimaryAddressReply),
            OnMessage<&Self::OnReply<&Self::OnRcvBoxInfo>>(kBoxInfoReply),
            OnMessage<&Self::OnReply<&Self::OnRcvAttTable>>(kAttachmentTableReply),
            OnMessage<&Self::OnReply<&Self::OnRcvRepAttTable>>(kRepAttachmentTableReply),
        });
    return map;
}

bool CNodeTopoFrame::Open(HINSTANCE instance) {
    if (!Create({.title = "Marquent Node Topology Server", .style = WS_OVERLAPPEDWINDOW}))
        return false;
    m_translator = hXltrOpenDefault(instance, m_hWnd, "Meshmap Xltr", false);
    if (!m_translator) {
        DestroyWindow();
        return false;
    }
    m_agent = std::make_unique<CAgentSrv>(m_hWnd);
    // While one module is identified, the others' requests go out and their replies are taken.
    m_agent->vDeliverAllWhileWaiting();
    m_tags = std::make_unique<CTagList>();
    m_tags->SetLimit(kTagLimit);
    SetWindowText(vNetAddrToText(m_options.seed));
    return true;
}

void CNodeTopoFrame::OnTimer(WORD /*id*/) {
    // The walk has set no timer before it begins or while it is at work.
    if (m_timerId != 0)
        bWalkNmmTable();
}

void CNodeTopoFrame::OnClose() {
    CleanUp();
    CFrameWnd::OnClose();
}

void CNodeTopoFrame::OnDestroy() {
    CleanUp();
}

void CNodeTopoFrame::OnEndSession(bool ending) {
    if (ending)
        OnClose();
}

LRESULT CNodeTopoFrame::OnShutdown() {
    OnClose();
    return 1;
}

// The lists go with the frame itself: a walk that waits for a profile may still refer to them.
void CNodeTopoFrame::CleanUp() {
    m_phase = Phase::Over;
    StopTimer();
    if (std::exchange(m_translator, {}))
        iXltrCloseDefault();
    m_agent.reset();
    m_seedAgent.reset();
    m_tags.reset();
    vFreeNodeResult(std::exchange(m_result, {}));
}

void CNodeTopoFrame::StopTimer() {
    if (m_timerId != 0)
        OURKILLTIMER(m_hWnd, std::exchange(m_timerId, 0));
}

bool CNodeTopoFrame::Identify(const NETADDRESS& address, std::string_view community, WORD timeOut) {
    m_agent->vAssignNewTarget({.address = address, .readCommunity = community, .timeOut = timeOut});
    // The wait delivers our messages, a close among them.
    const bool identified = m_agent->iGetAgentDBIds() == 0;
    return identified && IsRunning();
}

std::optional<AgentKind> CNodeTopoFrame::GetAgentKind() {
    AGENTINFO info{};
    if (m_agent->iGetAgentInfo(info) != 0)
        return std::nullopt;
    return AgentKind{std::string(TextOf(info.szAgent)), std::string(TextOf(info.szVersion))};
}

void CNodeTopoFrame::FinishIfDone() {
    if (IsRunning() && bAllNmmsDone())
        vFinalProcess();
}

void CNodeTopoFrame::vFinalProcess() {
    NmmList& list = m_nmmList ? *m_nmmList : m_nmmList.emplace();
    vTraceLine("\n>>> All Done, vFinalProcess start!\n");
    vTraceLine("vFinalProcess = vNodeEliminate\n");
    NodeEliminate(list);
    vTraceLine("vFinalProcess = vNmmEliminate\n");
    NmmEliminate(list);
    vTraceLine("vFinalProcess = vAssignRestInfo\n");
    vAssignRestInfo(list);
    vTraceLine("vFinalProcess = vNodeEliminateByAttPoint\n");
    vNodeEliminateByAttPoint(list);
    PrintAllNmm(list);

    vTraceLine("vFinalProcess = vFormatNodes\n");
    m_result = FormatNodes(list, m_trStations, m_options.seed,
                           CollectLosses(list, m_options.seed, m_seedMissingColumns));
    if (m_result) {
        vFillResultHeader(m_result, list, m_segment, m_options.seed);
        vDumpNodeResult(m_result);
    }
    vPostResult(true);
    vTraceLine("\n>>> vFinalProcess after PostMessage back!\n");
}

void CNodeTopoFrame::Fail(std::string_view traceText) {
    vTraceLine(traceText);
    vPostResult(false);
}

void CNodeTopoFrame::vPostResult(bool success) {
    if (std::exchange(m_phase, Phase::Over) == Phase::Over)
        return;
    StopTimer();
    if (IsWindow(m_options.caller)) {
        marquent::PostMessage(m_options.caller, m_options.replyMessage, m_options.replyWParam,
                              MAKELONG(success ? m_result : HGLOBAL{}, m_hWnd));
    } else {
        PostMessage(WM_CLOSE);
    }
}

}  // namespace marquent::meshmap
