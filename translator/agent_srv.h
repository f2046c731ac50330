// The agent object: named MIB reads and writes on one device.
#pragma once

#include <functional>
#include <optional>

#include "host/objhelp/reply.h"
#include "platform/framework/wnd.h"

namespace marquent {

// What the calls return. Any other value but 0 is a MibResult.
inline constexpr int AGENT_ERR_CALL = -1;  // a bad call, or the translator did not take the block
inline constexpr int AGENT_ERR_NOMEM = 100;
inline constexpr int AGENT_ERR_NOPROFILE = 101;
inline constexpr int AGENT_ERR_BUILD = 103;
inline constexpr int AGENT_ERR_QUERY = 109;
inline constexpr int AGENT_ERR_CANCELLED = 110;

// The low byte of a reply's status word. The high byte is the block's status.
enum class AgentOutcome : BYTE {
    Ok = 0,
    ErrorIndex = 105,
    TimeOut = 106,
    NoSuchName = 107,
    Other = 108,  // a full block among them
};

WORD wGetResponseStatus(const XLTRREQUEST& block);

constexpr AgentOutcome OutcomeOf(WORD statusWord) {
    return static_cast<AgentOutcome>(LOBYTE(statusWord));
}
constexpr XltrStatus BlockStatusOf(WORD statusWord) {
    return static_cast<XltrStatus>(HIBYTE(statusWord));
}

// A reply message has the status word in wParam. The receiver owns the block: give it to a
// MibReply.
constexpr WORD ReplyTagOf(LPARAM lParam) {
    return LOWORD(lParam);
}
constexpr HGLOBAL ReplyBlockOf(LPARAM lParam) {
    return HGLOBAL(HIWORD(lParam));
}

// The block is freed when the callback returns. It may delete the agent object.
using AgentCallback = std::function<void(WORD tag, WORD status, const MibReplyView& reply)>;

struct AgentTarget {
    NETADDRESS address;
    std::string_view readCommunity;  // both are cut to 79 characters
    std::string_view writeCommunity;
    WORD timeOut = 0;  // seconds
    DWORD vendorId = 0;
    DWORD deviceId = 0;
    DWORD agentId = 0;
    WORD deviceType = kDeviceTypeDevice;
    MibInstance instance;
};

// What all requests have in common. One of message and callback is needed; the message wins.
struct AgentCall {
    WORD message = 0;
    HWND notify{};  // gets the message; if empty, the agent object's parent does
    AgentCallback callback;
    // Asks this device rather than the target, with the device database's community and time-out.
    std::optional<NETADDRESS> device;
    // Goes ahead without identifying the target. Otherwise the call may wait; see iGetAgentDBIds.
    bool noIds = false;
    WORD word1 = 1;  // come back in the block's user words
    WORD word2 = 1;
};

class CAgentSrv : public CWnd {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    explicit CAgentSrv(HWND parent);
    CAgentSrv(HWND parent, const AgentTarget& target);
    ~CAgentSrv() override;

    // Requests in flight are still delivered.
    void vAssignNewTarget(const AgentTarget& target);
    // Outputs that are null are left out.
    void vGetTarget(NETADDRESS* address, std::string* readCommunity = nullptr,
                    std::string* writeCommunity = nullptr, WORD* timeOut = nullptr) const;
    void vGetAgentDBIds(DWORD* vendorId, DWORD* deviceId, DWORD* agentId) const;

    // The requests return 0 when the block was submitted, and then `tag` is the tag that its reply
    // will carry; else it is 0. Names and values are separated by '\n'. Instances may be null.
    int iRequestObjects(const AgentCall& call, std::string_view names, RequestKind kind,
                        const MibInstance* instance, WORD& tag);
    int iRequestObjectRange(const AgentCall& call, std::string_view names, RequestKind kind,
                            const MibInstance* lower, const MibInstance* upper, WORD& tag);
    int iRequestObjectsAtIndex(const AgentCall& call, std::string_view names, RequestKind kind,
                               WORD index, WORD& tag);
    int iRequestGroup(const AgentCall& call, std::string_view group, RequestKind kind,
                      const MibInstance* instance, WORD& tag);
    // Needs a value for each name.
    int iSetObjects(const AgentCall& call, std::string_view names, std::string_view values,
                    const MibInstance* instance, WORD& tag);
    int iSetObjectsAtIndex(const AgentCall& call, std::string_view names, std::string_view values,
                           WORD index, WORD& tag);

    // Submits a ready block, such as MibReply::TakeContinuation gives, under a new tag. The block
    // is no longer the caller's, even on failure. Only `call`'s way of replying counts.
    int iSubmitBlock(const AgentCall& call, HGLOBAL block, WORD& tag);

    // Identifies the target, and waits for that: other programs run and this object's own replies
    // are delivered meanwhile. After AGENT_ERR_CANCELLED the object may have been deleted.
    int iGetAgentDBIds();
    // From now on the wait delivers all of the task's messages, so that the requests and replies
    // of its other work go on meanwhile; its handlers must expect to run during the wait.
    void vDeliverAllWhileWaiting() { m_waitDeliversAll = true; }
    int iGetAgentInfo(AGENTINFO& info);
    // The vendor and device of the target's kind of agent, once that is known.
    virtual int iQueryAgent(AGENTDESC& description);

    // The caller sets the kind of address that it wants.
    static void vGetLocalAddress(NETADDRESS& address);

protected:
    const MessageMap& GetMessageMap() const override;

private:
    struct AGENTTAGSLOT {
        WORD tag = 0;  // 0: the slot is free
        AgentCallback callback;
        WORD message = 0;
        HWND notify{};
    };
    struct Request;

    int Send(const Request& request, WORD& tag);
    int FindObjects(const Request& request, OwnedBlock& objectData) const;
    int iBuildRequestBlock(const Request& request, OwnedBlock objectData,
                           OwnedRequest& block) const;
    int iSubmitTagged(const AgentCall& call, OwnedRequest block, WORD& tag);
    WORD wAllocTag(const AgentCall& call);
    AGENTTAGSLOT* FindSlot(WORD tag);

    void OnXltrResponse(WPARAM wParam, LPARAM lParam);
    bool bDispatchResponse(HGLOBAL block);

    bool HasAllIds() const { return m_ulVendorID && m_ulDeviceDBID && m_ulAgentDBID; }
    int TakeIds(const LockedBlock& result);

    DWORD m_dwMibCtx = 0;
    DWORD m_ulVendorID = 0;
    DWORD m_ulDeviceDBID = 0;
    DWORD m_ulAgentDBID = 0;
    std::vector<AGENTTAGSLOT> m_hTagTable;
    WORD m_wNextTag = 1;
    NETADDRESS m_stAddr;
    WORD m_wDeviceType = 0;
    char m_szRComm[80] = {};
    char m_szWComm[80] = {};
    WORD m_wTimeOut = 0;
    MibInstance m_stInst;
    bool m_waitDeliversAll = false;
};

}  // namespace marquent
