// Builds request blocks, sees that each reaches the translator, and counts what is under way.
#pragma once

#include <deque>

#include "host/objhelp/objhelp.h"
#include "hubscan/actions.h"
#include "hubscan/tables.h"
#include "hubscan/trace.h"
#include "platform/system/memory.h"

namespace marquent::hubscan {

// A tag from here up is the number of the node that gets the reply; one below is a serial number.
inline constexpr WORD kFirstNodeNumber = 0x8000;

struct Request {
    Action action;
    NETADDRESS target;
    WORD node = 0;  // 0: a query, whose answer goes to the identity cache alone
    Port port;      // of a chassis attachment
};

bool IsQuery(const XLTRREQUEST& header);

// Whether a deferred reply waits for the end of this request.
bool IsWaitedFor(const XLTRREQUEST& header);

class Requester {
public:
    // Replies go to the window, which must also pass its WM_TIMER on to OfferAgain. A community
    // given here serves every device; else the device store's does, or else the default.
    Requester(HWND window, std::string community, std::string defaultCommunity, const Trace& trace)
        : m_window(window),
          m_community(std::move(community)),
          m_defaultCommunity(std::move(defaultCommunity)),
          m_trace(trace) {}

    bool bSendRequest(const Request& request);
    // Has a block come to the window as if from the translator.
    void PostReply(OwnedRequest block);

    // Counts a reply in. Gives the block back, unless its request is going to be made again or it
    // is no request block.
    OwnedRequest TakeIn(HGLOBAL reply);
    // Submits the request that the translator turned away first, if any.
    void OfferAgain();

    // Requests that wait for their turn count too.
    bool IsQuiet() const { return m_outstanding == 0 && m_turnedAway.empty(); }

    // How many requests deferred replies are waiting for.
    int WaitCount() const { return m_waitCount; }
    void CountWaitDown() { m_waitCount = std::max(m_waitCount - 1, 0); }
    void ResetWaitCount() { m_waitCount = 0; }

    void TraceReply(TraceGroup group, const XLTRREQUEST& header) const;

private:
    static constexpr WORD kFirstSerial = 99;

    OwnedRequest BuildBlock(const Request& request);
    void AddressBlock(const LockedBlock& block, const NETADDRESS& target) const;
    WORD NextSerial();
    int Submit(OwnedRequest& block);
    void TraceRequest(const Request& request, int result) const;

    HWND m_window;
    std::string m_community;
    std::string m_defaultCommunity;
    const Trace& m_trace;
    int m_outstanding = 0;
    int m_waitCount = 0;
    WORD m_serial = kFirstSerial;
    std::deque<OwnedRequest> m_turnedAway;
};

}  // namespace marquent::hubscan
