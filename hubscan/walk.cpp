// From seed to seed, and what the walk does for its nodes.
#include "hubscan/walk.h"

#include "host/knobs/knobs.h"
#include "host/unitgate/unitgate.h"
#include "hubscan/flatnet.h"
#include "hubscan/include/hubscan.h"
#include "platform/framework/win_app.h"

namespace marquent::hubscan {
namespace {

// The key is looked up only if all three scopes were opened. Key 0 stands for a device that was
// not found or a store that could not be used, and both count as not attached.
bool IsAttached(DeviceConnection store, const NETADDRESS& address, const NETADDRESS& to) {
    const DeviceUseScope devices(store, bBeginDeviceAccess, vEndDeviceAccess);
    const DeviceUseScope connection(store, bBeginDeviceConn, vEndDeviceConn);
    const DeviceUseScope controls(store, bBeginControlAccess, vEndControlAccess);
    const DeviceKey key = devices && connection && controls ? dwFindDeviceKey(store, to) : 0;
    return key != 0 && bIsAttachedDevice(store, address, key);
}

}  // namespace

// Sends nothing until Start(). The settings and the trace are kept by reference and must outlive
// the walk; the seeds are copied.
Walk::Walk(HWND window, const Settings& settings, const Trace& trace, const CommandLine& command,
           HandBack handBack)
    : m_window(window),
      m_settings(settings),
      m_trace(trace),
      m_seeds(command.seeds),
      m_handBack(std::move(handBack)),
      m_requester(window, command.community, settings.defaultCommunity, trace),
      m_deferred(trace) {}

// The finish step is tried here as well, since no reply may come to bring the walk on.
void Walk::OnTimer() {
    m_requester.OfferAgain();
    iFinishWalk();
}

void Walk::Abandon() {
    // Stops the loop in iFinishWalk() and silences any later Report().
    m_finished = true;
    m_deferred.RemoveAll();
}

// Does nothing until the walk is quiet. Then it goes on with a deferred reply, or else with the
// next seed, or else hands back.
void Walk::iFinishWalk() {
    // The loop takes the next seed at once if the last step left nothing to wait for. A message
    // box lets other messages in, and these can lead back here; the count of nodes at work then
    // makes the inner call return, so no node is deleted under a running handler.
    while (!m_finished && m_nodesAtWork == 0 && m_requester.IsQuiet()) {
        // An answer that has not come by now never will.
        m_requester.ResetWaitCount();
        // Devices that stayed silent must no longer count as awaited, or a replayed table that
        // names one would be deferred again without end.
        m_queriesUnderWay.clear();

        ++m_nodesAtWork;
        // Deferred replies go first because they are addressed to nodes of this seed, which
        // GoToNextSeed() deletes.
        if (m_deferred.IsEmpty())
            GoToNextSeed();
        else
            bReplayDeferred();
        --m_nodesAtWork;
    }
}

void Walk::GoToNextSeed() {
    if (m_root) {
        m_trace.WriteList(TraceGroup::Walk, "\n\nVisited the following NMMs:\n",
                          m_visited.Addresses());
    }
    // Only what belongs to the seed is dropped. Results and identities stay, so a device
    // identified under one seed is not queried again under the next.
    m_root.reset();
    m_nodes.clear();
    m_visited = {};

    // A null address ends the list even if others follow: of 40.1, null and 42.10 only 40.1 is
    // walked.
    if (m_nextSeed < m_seeds.size() && !bIsNullNetAddr(m_seeds[m_nextSeed])) {
        m_seed = m_seeds[m_nextSeed++];
        m_root = std::make_unique<CFlatnet>(Origin{*this}, m_seed);
        return;
    }
    // Has to come before m_finished is set, since Report() ignores everything after that.
    ReportUnread();
    if (m_finished)  // abandoned behind a message box
        return;
    m_finished = true;
    m_trace.WriteList(TraceGroup::Walk, "\n\nReturning Rep NMM List:\n", m_results.Addresses(),
                      "\t");
    m_handBack(m_results.Addresses(), m_errors);
}

// A device that answered later is not missing.
void Walk::ReportUnread() {
    for (const NETADDRESS& address : m_unidentified) {
        if (!m_identities.HasIdentity(address))
            NoteUnread(address);
    }
    // The list is emptied before the first message box opens, so anything noted behind a box does
    // not disturb this loop.
    for (const NETADDRESS& address : std::exchange(m_unread, {}))
        vReportError(error::kNotRead, &address);
}

void Walk::NoteUnread(const NETADDRESS& address) {
    if (std::ranges::find(m_unread, address) == m_unread.end())
        m_unread.push_back(address);
}

// A reply that cannot be read back is lost, and with it the name of its device.
bool Walk::bReplayDeferred() {
    // The last reply put away is the first to return. If it can't be read back, the loop in
    // iFinishWalk() simply goes on with the next.
    OwnedRequest block = m_deferred.IsEmpty() ? OwnedRequest() : m_deferred.TakeNewest();
    if (!block) {
        vReportError(error::kTableNotSent, nullptr);
        return false;
    }
    m_requester.PostReply(std::move(block));
    return true;
}

void Walk::Defer(const MibReplyView& reply) {
    if (!m_deferred.bDeferReply(reply))
        vReportError(error::kTableNotSent, &reply.Header().target);
}

WORD Walk::Enrol(CWalkNode& node) {
    const size_t number = kFirstNodeNumber + m_nodes.size();
    // Checked before the narrowing to WORD, which would otherwise wrap round. A refused node is
    // not recorded, and Ask() sends nothing for its number 0. Numbers start afresh with each seed.
    if (number > UINT16_MAX)
        return 0;
    m_nodes.push_back(&node);
    return static_cast<WORD>(number);
}

bool Walk::IsAgentAddress(const NETADDRESS& address) const {
    const char* reason = pszNoAgentReason(address);
    // The flag is tested last, so a null address does not use up the one trace record.
    if (reason && !bIsNullNetAddr(address) && !std::exchange(m_refusedAddress, true)) {
        m_trace.Write(TraceGroup::Walk, "\nNo agent can be at " + vNetAddrToText(address) + " (" +
                                            reason +
                                            "): it is not asked, nor any other such address\n");
    }
    return reason == nullptr;
}

// Without its attachment a hub's segment is not known, and the walk behind it only less choosy.
bool Walk::Ask(const CWalkNode& node, Action action, const NETADDRESS& target, IfNotSent ifNotSent,
               Port port) {
    // A node without a number and an address without an agent are treated like a failed send, so
    // they are noted or reported below as well.
    if (node.Number() && IsAgentAddress(target) &&
        m_requester.bSendRequest({action, target, node.Number(), port}))
        return true;
    // A failed identity query is reported at once whatever ifNotSent says. A failed attachment
    // query stays silent unless the caller chose Report.
    if (action == Action::SysObjectId)
        vReportError(error::kQueryNotSent, &target);
    else if (ifNotSent == IfNotSent::Report)
        vReportError(error::kTableNotSent, &target);
    else if (action != Action::ChassisAttachment)
        NoteUnread(target);
    return false;
}

// A second table that names the device must wait as well, or it would take a switch for a hub.
bool Walk::bQuerySysObjectId(const NETADDRESS& address) {
    if (!IsAgentAddress(address))
        return false;
    // Asked before: the caller waits only while the answer is still out. If two tables name 41.1,
    // the first call sends the query and the second sends nothing, but both return true.
    if (m_identities.Holds(address))
        return m_queriesUnderWay.contains(address);
    // Entered before sending, so a device whose query could not be sent is not tried again either.
    m_identities.AddPlaceholder(address);
    if (!m_requester.bSendRequest({Action::SysObjectId, address})) {
        vReportError(error::kQueryNotSent, &address);
        return false;
    }
    m_queriesUnderWay.insert(address);
    return true;
}

// An open chassis does not tell the kind, so the device's own identity decides. Tables therefore
// call QueryOpenRows() and wait before they rely on this.
SwitchKind Walk::iSwitchKind(BYTE chassisType, const NETADDRESS& address) const {
    return m_settings.IsOpenChassis(chassisType) ? m_identities.SwitchKindAt(address)
                                                 : m_settings.KindOfChassis(chassisType);
}

void Walk::List(const NETADDRESS& address) {
    if (!IsAgentAddress(address))
        return;
    if (m_results.Addresses().size() < kHubscanMaxAddresses)
        m_results.Add(address);
    else if (!IsListed(address) && !std::exchange(m_listOverflowed, true))
        vReportError(error::kListFull, &address, kHubscanMaxAddresses);
}

void Walk::ShowProgress(const NETADDRESS& address) const {
    SetWindowText(m_window, (m_trace.IsOn() ? "Rep. Disc. - " : "") + vNetAddrToText(address));
}

void Walk::ShowProgressIfAttachedToSeed(const NETADDRESS& address) {
    // Opened on first use and kept. A store that could not be opened still fills the optional, so
    // it is not tried again.
    if (!m_deviceStore)
        m_deviceStore.emplace();
    if (*m_deviceStore && IsAttached(m_deviceStore->Handle(), address, m_seed))
        ShowProgress(address);
}

// The format may take the address text and then one int. error::kLeftOut takes two texts and can't
// be used here.
void Walk::vReportError(const char* format, const NETADDRESS* address, int number) {
    const std::string where = address ? vNetAddrToText(*address) : "<TopOfStack>";
    Report(Format(format, where.c_str(), number));
}

void Walk::Report(const std::string& text) {
    if (m_finished)
        return;
    // Counted and traced before the box opens, because other replies may be handled while it is
    // shown.
    ++m_errors;
    m_trace.Write(TraceGroup::Walk, "\nError: " + text + "\n");
    AfxMessageBox(text);
}

}  // namespace marquent::hubscan
