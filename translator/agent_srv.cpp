#include "translator/agent_srv.h"

#include <algorithm>

#include "host/objhelp/discard.h"
#include "host/peerprofile/peerprofile.h"
#include "host/tarsik/tarsik.h"
#include "host/typebase/typebase.h"
#include "platform/system/text.h"
#include "translator/translator.h"

namespace marquent {
namespace {

constexpr size_t kTagSlotGrowth = 100;
// Fewer than there are tags, so that a free slot always finds an unused one.
constexpr size_t kMaxTagSlots = 65500;
constexpr Duration kProfileWait = std::chrono::milliseconds(61000);

// A row of a table: by its descriptor, by a plain index, or not given.
struct RowChoice {
    std::optional<MibInstance> descriptor;
    std::optional<WORD> index;
};

RowChoice RowOf(const MibInstance* instance) {
    return instance ? RowChoice{.descriptor = *instance} : RowChoice{};
}

bool MakeInstance(HGLOBAL objectData, const RowChoice& row, OwnedBlock& instance) {
    HGLOBAL handle{};
    int result = kMibOk;
    if (row.descriptor)
        result = iFormatMIBInstHandle(objectData, *row.descriptor, handle);
    else if (row.index)
        result = iFormatMIBIndexHandle(objectData, *row.index, handle);
    instance.Reset(handle);
    return result == kMibOk;
}

int StoreValues(HGLOBAL block, std::string_view values) {
    const size_t count = MibReplyView(block).Template().Objects().size();
    const std::vector<std::string_view> texts = Split(values, '\n');
    if (texts.size() < count)
        return kMibBadValue;
    for (size_t i = 0; i < count; ++i) {
        if (const int result = iSetMIBSvcValue(block, i, texts[i]))
            return result;
    }
    return kMibOk;
}

bool CanReply(const AgentCall& call) {
    return call.message != 0 || call.callback;
}

// One question to the profile service. It knows nothing of the agent object, which may be deleted
// while it waits.
class ProfileQuery {
public:
    ProfileQuery(HWND window, HGLOBAL request) : m_window(window) {
        RequestProfileInfoEntry* start = nullptr;
        if (!m_library.Bind(start, "iRequestProfileInfo") ||
            !m_library.Bind(m_poll, "iGetProfileInfo"))
            return;
        m_library.Bind(m_cancel, "vCancelProfileInfo");
        m_query = start(Format("AgentObj%d", window), request);
        if (m_query > 0)
            m_status = kProfilePending;
    }
    ProfileQuery(const ProfileQuery&) = delete;
    ProfileQuery& operator=(const ProfileQuery&) = delete;
    ~ProfileQuery() {
        if (m_status == kProfilePending && m_cancel)
            m_cancel(m_query);
    }

    // Returns the service's last word, which is kProfilePending if the time ran out. With
    // `deliverAll` every message of the task is delivered meanwhile, and a close ends the wait only
    // once it has been handled.
    int Wait(bool deliverAll) {
        const Instant deadline = After(kProfileWait);
        if (deliverAll) {
            RunUntil([this] { return IsOver() || !IsWindow(m_window); }, deadline - Now());
            return IsWindow(m_window) ? m_status : kProfileCancelled;
        }
        while (!IsOver() && Now() < deadline) {
            const std::optional<MSG> message = WaitForMessage(
                m_window, [this] { return IsOver(); }, deadline - Now());
            if (!message) {
                // With time left and no answer, the window or its program has been ended.
                if (!IsOver() && Now() < deadline)
                    return kProfileCancelled;
            } else if (message->message == WM_CLOSE || message->message == WM_DESTROY) {
                PostMessage(message->hwnd, message->message, message->wParam, message->lParam);
                return kProfileCancelled;
            } else {
                DispatchMessage(*message);
            }
        }
        return m_status;
    }

    LockedBlock LockResult() const { return m_result.Lock(); }

private:
    bool IsOver() {
        if (m_status == kProfilePending) {
            HGLOBAL result{};
            m_status = m_poll(m_query, result);
            m_result.Reset(result);
        }
        return m_status != kProfilePending;
    }

    HWND m_window;
    LoadedLibrary m_library{kPeerProfileLibrary};
    GetProfileInfoEntry* m_poll = nullptr;
    CancelProfileInfoEntry* m_cancel = nullptr;
    int m_query = 0;
    int m_status = kProfileFailed;
    OwnedBlock m_result;
};

}  // namespace

// Holds copies, since the caller's arguments may not outlast the wait for a profile.
struct CAgentSrv::Request {
    AgentCall call;
    std::string names;
    RequestKind kind{};
    RowChoice row;  // the lower bound of a range
    RowChoice upper;
    std::optional<std::string> values;
    bool namesAGroup = false;
};

const CRuntimeClass CAgentSrv::kClass = CRuntimeClass::Dynamic<CAgentSrv, CWnd>("CAgentSrv");

const MessageMap& CAgentSrv::GetMessageMap() const {
    static const MessageMap map(CWnd::GetMessageMap(),
                                {OnMessage<&CAgentSrv::OnXltrResponse>(WM_XLTR_RESPONSE)});
    return map;
}

WORD wGetResponseStatus(const XLTRREQUEST& block) {
    AgentOutcome outcome = AgentOutcome::Other;
    if (block.status == XltrStatus::Ok)
        outcome = block.errorIndex == 0 ? AgentOutcome::Ok : AgentOutcome::ErrorIndex;
    else if (block.status == XltrStatus::TimeOut)
        outcome = AgentOutcome::TimeOut;
    else if (block.status == XltrStatus::NoSuchName)
        outcome = AgentOutcome::NoSuchName;
    return MAKEWORD(static_cast<BYTE>(outcome), static_cast<BYTE>(block.status));
}

CAgentSrv::CAgentSrv(HWND parent) : m_dwMibCtx(hCreateMIBContext()) {
    Create({.title = "Agent Object Message Handler",
            .style = WS_CHILD,
            .placement = {5, 5, 0, 0},
            .parent = parent});
}

CAgentSrv::CAgentSrv(HWND parent, const AgentTarget& target) : CAgentSrv(parent) {
    vAssignNewTarget(target);
}

CAgentSrv::~CAgentSrv() {
    DestroyWindow();
    vDestroyMIBContext(m_dwMibCtx);
}

void CAgentSrv::vAssignNewTarget(const AgentTarget& target) {
    vCopyNetAddr(m_stAddr, target.address);
    CopyText(m_szRComm, target.readCommunity);
    CopyText(m_szWComm, target.writeCommunity);
    m_wTimeOut = target.timeOut;
    m_ulVendorID = target.vendorId;
    m_ulDeviceDBID = target.deviceId;
    m_ulAgentDBID = target.agentId;
    m_wDeviceType = target.deviceType;
    m_stInst = target.instance;
    if (m_dwMibCtx == 0)
        m_dwMibCtx = hCreateMIBContext();
}

void CAgentSrv::vGetTarget(NETADDRESS* address, std::string* readCommunity,
                           std::string* writeCommunity, WORD* timeOut) const {
    if (address)
        vCopyNetAddr(*address, m_stAddr);
    if (readCommunity)
        *readCommunity = TextOf(m_szRComm);
    if (writeCommunity)
        *writeCommunity = TextOf(m_szWComm);
    if (timeOut)
        *timeOut = m_wTimeOut;
}

void CAgentSrv::vGetAgentDBIds(DWORD* vendorId, DWORD* deviceId, DWORD* agentId) const {
    if (vendorId)
        *vendorId = m_ulVendorID;
    if (deviceId)
        *deviceId = m_ulDeviceDBID;
    if (agentId)
        *agentId = m_ulAgentDBID;
}

int CAgentSrv::iRequestObjects(const AgentCall& call, std::string_view names, RequestKind kind,
                               const MibInstance* instance, WORD& tag) {
    return Send({call, std::string(names), kind, RowOf(instance)}, tag);
}

int CAgentSrv::iRequestObjectRange(const AgentCall& call, std::string_view names, RequestKind kind,
                                   const MibInstance* lower, const MibInstance* upper, WORD& tag) {
    return Send({call, std::string(names), kind, RowOf(lower), RowOf(upper)}, tag);
}

int CAgentSrv::iRequestObjectsAtIndex(const AgentCall& call, std::string_view names,
                                      RequestKind kind, WORD index, WORD& tag) {
    return Send({call, std::string(names), kind, {.index = index}}, tag);
}

int CAgentSrv::iRequestGroup(const AgentCall& call, std::string_view group, RequestKind kind,
                             const MibInstance* instance, WORD& tag) {
    Request request{call, std::string(group), kind, RowOf(instance)};
    request.namesAGroup = true;
    return Send(request, tag);
}

int CAgentSrv::iSetObjects(const AgentCall& call, std::string_view names, std::string_view values,
                           const MibInstance* instance, WORD& tag) {
    Request request{call, std::string(names), RequestKind::Set, RowOf(instance)};
    request.values = values;
    return Send(request, tag);
}

int CAgentSrv::iSetObjectsAtIndex(const AgentCall& call, std::string_view names,
                                  std::string_view values, WORD index, WORD& tag) {
    Request request{call, std::string(names), RequestKind::Set, {.index = index}};
    request.values = values;
    return Send(request, tag);
}

int CAgentSrv::iSubmitBlock(const AgentCall& call, HGLOBAL block, WORD& tag) {
    tag = 0;
    OwnedRequest owned(block);
    if (!m_hWnd || !CanReply(call))
        return AGENT_ERR_CALL;
    return iSubmitTagged(call, std::move(owned), tag);
}

int CAgentSrv::Send(const Request& request, WORD& tag) {
    tag = 0;
    const AgentCall& call = request.call;
    if (!m_hWnd || (bIsNullNetAddr(m_stAddr) && !call.device) || !m_dwMibCtx || !CanReply(call))
        return AGENT_ERR_CALL;
    if (!call.noIds && !HasAllIds()) {
        if (const int result = iGetAgentDBIds())
            return result;
    }

    OwnedBlock objectData;
    if (const int result = FindObjects(request, objectData))
        return result;
    OwnedRequest block;
    if (const int result = iBuildRequestBlock(request, std::move(objectData), block))
        return result;
    return iSubmitTagged(call, std::move(block), tag);
}

int CAgentSrv::FindObjects(const Request& request, OwnedBlock& objectData) const {
    const AGENTDESC device{.ulVendorID = m_ulVendorID,
                           .ulDeviceDBID = m_ulDeviceDBID,
                           .ulAgentDBID = m_ulAgentDBID,
                           .wDeviceType = m_wDeviceType};
    HGLOBAL handle{};
    const int result =
        request.namesAGroup
            ? iGetMIBGroupData(request.names, request.call.noIds ? nullptr : &device, handle)
            : iGetMIBObjectsDataByName(request.names, handle);
    objectData.Reset(handle);
    return result;
}

int CAgentSrv::iBuildRequestBlock(const Request& request, OwnedBlock objectData,
                                  OwnedRequest& block) const {
    OwnedBlock instance;
    OwnedBlock upper;
    if (!MakeInstance(objectData.Handle(), request.row, instance) ||
        !MakeInstance(objectData.Handle(), request.upper, upper))
        return AGENT_ERR_CALL;

    const AgentCall& call = request.call;
    const bool writes = request.kind == RequestKind::Set;
    std::string community(TextOf(writes ? m_szWComm : m_szRComm));
    WORD timeOut = m_wTimeOut;
    if (call.device) {
        bGetCommunityByAddr(*call.device, writes ? CommunityKind::Write : CommunityKind::Read,
                            community, timeOut);
    }
    const MibAddressing addressing{.target = call.device.value_or(m_stAddr),
                                   .community = community,
                                   .timeOut = timeOut,
                                   .requester = m_hWnd,
                                   .userWord1 = call.word1,
                                   .userWord2 = call.word2};

    int error = kMibOk;
    OwnedBlock serviceTemplate(hFormatMIBServiceTemplate(error, objectData.Handle(), request.kind));
    if (serviceTemplate) {
        block.Reset(hFormatMIBSvcHandle(error, objectData.Handle(), serviceTemplate.Handle(),
                                        instance.Handle(), addressing));
    }
    if (!block)
        return AGENT_ERR_BUILD;
    // Both have passed to the block.
    static_cast<void>(objectData.Release());
    static_cast<void>(serviceTemplate.Release());

    if (upper)
        return iSetMIBSvcRange(block.Handle(), upper.Handle(), instance.Handle());
    return request.values ? StoreValues(block.Handle(), *request.values) : 0;
}

int CAgentSrv::iSubmitTagged(const AgentCall& call, OwnedRequest block, WORD& tag) {
    LockedBlock lock(block.Handle());
    auto* header = lock.As<XLTRREQUEST>();
    const WORD newTag = header ? wAllocTag(call) : 0;
    if (newTag == 0)
        return AGENT_ERR_CALL;
    header->requester = m_hWnd;
    header->tag = newTag;
    lock.Unlock();

    if (const int result = iXltrSubmit(block.Handle())) {
        *FindSlot(newTag) = {};
        return result;
    }
    static_cast<void>(block.Release());
    tag = newTag;
    return 0;
}

CAgentSrv::AGENTTAGSLOT* CAgentSrv::FindSlot(WORD tag) {
    const auto slot = std::ranges::find(m_hTagTable, tag, &AGENTTAGSLOT::tag);
    return slot == m_hTagTable.end() ? nullptr : &*slot;
}

WORD CAgentSrv::wAllocTag(const AgentCall& call) {
    if (!FindSlot(0) && m_hTagTable.size() < kMaxTagSlots)
        m_hTagTable.resize(m_hTagTable.size() + kTagSlotGrowth);
    AGENTTAGSLOT* slot = FindSlot(0);
    if (!slot)
        return 0;

    // After the tags have gone round, a long walk may still hold the next one.
    WORD tag = 0;
    do {
        tag = std::exchange(m_wNextTag, m_wNextTag % UINT16_MAX + 1);
    } while (FindSlot(tag));
    *slot = {tag, call.callback, call.message, call.notify};
    return tag;
}

void CAgentSrv::OnXltrResponse(WPARAM /*wParam*/, LPARAM lParam) {
    if (LOWORD(lParam) != 0)
        bDispatchResponse(HGLOBAL(LOWORD(lParam)));
}

bool CAgentSrv::bDispatchResponse(HGLOBAL block) {
    MibReply reply(block);
    const WORD tag = reply.Header().tag;
    AGENTTAGSLOT* slot = tag == 0 ? nullptr : FindSlot(tag);
    if (!slot)
        return false;
    const AGENTTAGSLOT route = std::exchange(*slot, {});
    if (reply.Header().templateReference == 0)
        return false;

    const WORD status = wGetResponseStatus(reply.Header());
    if (route.message == 0) {
        route.callback(tag, status, reply);
        return true;
    }
    OwnedRequest posted(reply.Release());
    const HWND receiver = route.notify ? route.notify : GetParent(m_hWnd);
    if (!marquent::PostMessage(receiver, route.message, status, MAKELONG(tag, block),
                               DiscardRequestInHighWord))
        return false;
    static_cast<void>(posted.Release());
    return true;
}

int CAgentSrv::iGetAgentDBIds() {
    const HWND window = m_hWnd;
    if (!IsWindow(window) || bIsNullNetAddr(m_stAddr) || !m_dwMibCtx)
        return AGENT_ERR_CALL;

    AGENTPROFILEREQ request{
        .requester = window, .target = m_stAddr, .instance = m_stInst, .deviceType = m_wDeviceType};
    CopyText(request.community, TextOf(m_szRComm));
    const OwnedBlock requestBlock = OwnedBlock::CopyOf(BytesOf(request), kSharedBlock);
    if (!requestBlock)
        return AGENT_ERR_NOMEM;

    ProfileQuery query(window, requestBlock.Handle());
    const int status = query.Wait(m_waitDeliversAll);
    if (FromHandle(window) != this || status == kProfileCancelled ||
        status == kProfileRequesterGone)
        return AGENT_ERR_CANCELLED;
    return TakeIds(query.LockResult());
}

// No record matches if the object was given another target during the wait.
int CAgentSrv::TakeIds(const LockedBlock& result) {
    const auto* header = result.As<ProfileResultHeader>();
    if (!header)
        return AGENT_ERR_NOPROFILE;
    for (const ProfileRecord& record : result.Array<ProfileRecord>(sizeof *header, header->count)) {
        if (bEqualNetAddr(record.target, m_stAddr) && record.instance == m_stInst) {
            m_ulVendorID = record.ids.ulVendorID;
            m_ulDeviceDBID = record.ids.ulDeviceDBID;
            m_ulAgentDBID = record.ids.ulAgentDBID;
            return 0;
        }
    }
    return AGENT_ERR_NOPROFILE;
}

int CAgentSrv::iGetAgentInfo(AGENTINFO& info) {
    if (m_ulAgentDBID == 0) {
        if (const int result = iGetAgentDBIds())
            return result;
    }
    return iGetAgentProfile(m_ulAgentDBID, info);
}

int CAgentSrv::iQueryAgent(AGENTDESC& description) {
    return iGetAgentDesc(m_ulAgentDBID, description) == kMibOk ? 0 : AGENT_ERR_QUERY;
}

void CAgentSrv::vGetLocalAddress(NETADDRESS& address) {
    iXltrGetStackInfo(kThisModule, kStackLocalAddress, BytesOf(address));
}

}  // namespace marquent
