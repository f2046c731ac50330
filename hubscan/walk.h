// The walk from all seeds: what its nodes share, and how it gets from reply to reply.
//
// Nodes send requests and make further nodes. They never end the walk: the finish step runs once
// the handler of a reply has returned, since it may delete every node.
#pragma once

#include <functional>
#include <memory>
#include <set>

#include "host/linkbase/linkbase.h"
#include "hubscan/addr_list.h"
#include "hubscan/command_line.h"
#include "hubscan/deferred_replies.h"
#include "hubscan/identity_cache.h"
#include "hubscan/requester.h"
#include "hubscan/walk_node.h"

namespace marquent::hubscan {

// Each is a format for an address and a number.
namespace error {
inline constexpr char kTableNotSent[] = "Failed to send Topology Table request to %s\n";
inline constexpr char kQueryNotSent[] = "Failed to send request for sysObjectId to %s\n";
inline constexpr char kBadNmmType[] = "NMM Type for %s has invalid value: %d\n";
inline constexpr char kTableCut[] = "A table of %s is too long: only %d rows are walked\n";
inline constexpr char kListFull[] =
    "The result list is full: %s is left out, as is any other after the first %d\n";
inline constexpr char kNotRead[] = "%s could not be read, nor what lies behind it\n";
// For an address and the objects that the agent left out.
inline constexpr char kLeftOut[] =
    "%s gave no %s in some rows of a table, which is not walked, nor what lies behind it\n";
}  // namespace error

class Walk {
public:
    // The results, and how many errors the walk reported: 0 if nothing was lost.
    using HandBack = std::function<void(std::span<const NETADDRESS> results, int errors)>;

    // What the walk does for a node whose request cannot be sent.
    enum class IfNotSent {
        Note,    // names the device at the end, among those that could not be read
        Report,  // reports the table as not sent, at once
    };

    Walk(HWND window, const Settings& settings, const Trace& trace, const CommandLine& command,
         HandBack handBack);

    // For the main window.
    void Start() { iFinishWalk(); }
    void OnReply(HGLOBAL reply);
    void OnTimer();
    // Ends the walk without a hand-back, and leaves no file behind.
    void Abandon();

    // The rest is for the nodes.
    const Settings& GetSettings() const { return m_settings; }
    const Trace& GetTrace() const { return m_trace; }
    const IdentityCache& Identities() const { return m_identities; }

    // The number under which the node gets its replies; 0 if none is left.
    WORD Enrol(CWalkNode& node);
    // The reply goes to the node. False, once that has been noted or reported, if nothing was sent.
    bool Ask(const CWalkNode& node, Action action, const NETADDRESS& target,
             IfNotSent ifNotSent = IfNotSent::Note, Port port = {});

    // False for an address at which no agent can be, such as a broadcast one, or none: the walk
    // neither asks nor lists it. The trace tells the first such address.
    bool IsAgentAddress(const NETADDRESS& address) const;

    // True if the walk of this seed has not been there before.
    bool iAddVisited(const NETADDRESS& address) { return m_visited.Add(address); }
    bool IsListed(const NETADDRESS& address) const { return m_results.Contains(address); }
    void List(const NETADDRESS& address);

    bool IsOtherSubnet(const NETADDRESS& address) const { return !bSameSubnet(address, m_seed); }
    bool IsFilteredOut(const NETADDRESS& address) const {
        return m_settings.filterOtherSubnets && IsOtherSubnet(address);
    }

    SwitchKind iSwitchKind(BYTE chassisType, const NETADDRESS& address) const;

    // Has the device say what it is, unless it was asked before. True while its answer is to come.
    bool bQuerySysObjectId(const NETADDRESS& address);
    // The same for each row whose chassis type does not tell.
    template <class Rows>
    bool QueryOpenRows(const Rows& rows) {
        bool waiting = false;
        for (const auto& row : rows)
            waiting |= m_settings.IsOpenChassis(row.chassisType) && bQuerySysObjectId(row.address);
        return waiting;
    }
    // The reply comes to its node again when no answer is waited for any more.
    void Defer(const MibReplyView& reply);

    // The window's title tells how far the walk has got.
    void ShowProgress(const NETADDRESS& address) const;
    void ShowProgressIfAttachedToSeed(const NETADDRESS& address);

    // Other replies may be handled before this returns.
    void vReportError(const char* format, const NETADDRESS* address, int number = 0);

private:
    void iFinishWalk();
    void GoToNextSeed();
    bool bReplayDeferred();

    void Handle(const MibReplyView& reply);
    void NoteFailure(const XLTRREQUEST& header);
    void Report(const std::string& text);
    void NoteUnread(const NETADDRESS& address);
    void ReportUnread();
    void EndWait(const XLTRREQUEST& header);
    void Dispatch(const MibReplyView& reply);
    void Identify(const MibReplyView& reply);
    template <class Node>
    Node* NodeOf(const MibReplyView& reply) const;
    template <class Node>
    void Deliver(const MibReplyView& reply, void (Node::*handler)(const MibReplyView&)) const;

    HWND m_window;
    const Settings& m_settings;
    const Trace& m_trace;
    std::vector<NETADDRESS> m_seeds;
    HandBack m_handBack;

    Requester m_requester;
    DeferredReplies m_deferred;
    IdentityCache m_identities;
    std::set<NETADDRESS> m_queriesUnderWay;
    CAddrList m_results;
    std::optional<OwnedDeviceConn> m_deviceStore;
    int m_nodesAtWork = 0;                // above 1 only while a message box is open
    std::vector<NETADDRESS> m_unread;     // devices whose tables could not be read
    std::set<NETADDRESS> m_unidentified;  // devices whose query failed
    int m_errors = 0;
    bool m_listOverflowed = false;
    mutable bool m_refusedAddress = false;
    bool m_finished = false;

    // Of the seed that is being walked.
    size_t m_nextSeed = 0;
    NETADDRESS m_seed;
    CAddrList m_visited;
    std::vector<CWalkNode*> m_nodes;  // by number
    std::unique_ptr<CWalkNode> m_root;
};

}  // namespace marquent::hubscan
