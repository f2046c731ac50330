// The server's window, which holds the state of its one run.
//
// A run reads the seed's topology tables (seed.cpp), walks the modules that they list
// (module_walk.cpp), and hands back a result or a failure (frame.cpp).
#pragma once

#include "meshmap/agent_tables.h"
#include "meshmap/command_line.h"
#include "meshmap/result.h"
#include "meshmap/tags.h"
#include "platform/framework/frame_wnd.h"

namespace marquent::meshmap {

inline constexpr std::string_view kStartMessage = "KvrxNodeTopoSvr";

class CNodeTopoFrame : public CFrameWnd {
public:
    explicit CNodeTopoFrame(Options options) : m_options(std::move(options)) {}

    // Makes the window and its request layer. After a failure the frame deletes itself.
    bool Open(HINSTANCE instance);

protected:
    const MessageMap& GetMessageMap() const override;
    void OnTimer(WORD id) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnEndSession(bool ending) override;
    bool OnQueryOpen() override { return false; }

private:
    enum class Phase {
        Idle,
        Running,
        Over,  // handed back, or closed
    };
    enum class Visit { Done, Postponed };

    bool IsRunning() const { return m_phase == Phase::Running; }

    // Gives a reply to its handler, unless the run is over.
    template <void (CNodeTopoFrame::*Handler)(Reply&)>
    void OnReply(WPARAM status, LPARAM lParam);
    LRESULT OnShutdown();
    void CleanUp();
    void StopTimer();

    // Makes a device the agent object's target, and waits for its profile. The run may be over, and
    // everything cleaned up, when this returns.
    bool Identify(const NETADDRESS& address, std::string_view community, WORD timeOut);
    std::optional<AgentKind> GetAgentKind();

    void FinishIfDone();
    void vFinalProcess();
    void Fail(std::string_view traceText);
    void vPostResult(bool success);

    // seed.cpp
    void OnStartTopology();
    std::optional<AgentPlan> ChoosePlan(const AgentKind& agent);
    bool SendSeedRequests(WORD firstPlan);
    bool bSendSeedPlan(WORD plan);
    WORD iFindSeedPlanByTag(WORD tag) const;
    void OnRcvRepIfIndex(Reply& reply);
    void OnRcvBasicChasInfo(Reply& reply);
    void OnRcvNmmTable(Reply& reply);
    void OnRcvRepAttTable(Reply& reply);
    void OnRcvTRNodeTable(Reply& reply);
    template <class Row, class Decode>
    bool TakeSeedTable(Reply& reply, Request& request, std::vector<Row>& rows, Decode decode);
    bool FinishSeedTable(Reply& reply);
    bool AskSeedAgain(Reply& reply, Request& request);
    void CountSeedReply(Reply& reply);
    void bFormatOnNmmEntry();
    void bProcessNmms();
    void vProcessRepAttTable();
    void vProcessTRNmmTable();
    bool bRequestTRNodeTable();

    // module_walk.cpp
    void bWalkNmmTable();
    Visit VisitModule(size_t index);
    std::optional<AgentKind> IdentifyModule(size_t index);
    Visit SendModuleRequests(size_t index, const AgentKind& agent);
    void FinishModule(size_t index);
    bool AskModuleAgain(CTagObject& tag, const NMMRECORD& nmm);
    bool bAllNmmsDone() const;
    void iTakeReplyTag(CTagObject* tag);
    template <class Store>
    void TakeSingleReply(Reply& reply, Store store);
    template <class Store>
    void TakeTableReply(Reply& reply, Store store);
    void OnRcvIfIndex(Reply& reply);
    void OnRcvSysObjectId(Reply& reply);
    void OnRcvBoxInfo(Reply& reply);
    void OnRcvPrimaryAddr(Reply& reply);
    void OnRcvGroupInfo(Reply& reply);
    void OnRcvShowNodes(Reply& reply);
    void OnRcvHostTable(Reply& reply);
    void OnRcvChasComTable(Reply& reply);
    void OnRcvAttTable(Reply& reply);

    const Options m_options;
    Phase m_phase = Phase::Idle;
    HWND m_translator{};
    std::unique_ptr<CAgentSrv> m_agent;  // aimed at each device in turn
    // Aimed at the seed, with the community and time-out given for it, for the seed's own tables.
    std::unique_ptr<CAgentSrv> m_seedAgent;

    // The seed is also called the "rep": it represents its segment.
    Request m_repIfIndexRequest;
    std::array<Request, kSeedPlanCount> m_seedRequests;
    size_t m_pendingSeedReplies = 0;
    bool m_seedOnly = false;
    WORD m_trNodePlan = 0;  // not 0 until the station table has been read
    WORD m_repIfIndex = 0;
    WORD m_repSlot = 0;
    SegmentInfo m_segment;
    std::vector<AttachmentRow> m_repAttachments;
    std::vector<RingEntry> m_trNmmList;
    std::vector<StationRow> m_trStations;
    // The objects of the seed's own tables that it did not give in every row.
    std::vector<std::string> m_seedMissingColumns;

    std::optional<NmmList> m_nmmList;
    std::unique_ptr<CTagList> m_tags;
    WORD m_timerId = 0;

    HGLOBAL m_result{};
};

}  // namespace marquent::meshmap
