// Polls the popups' requests through the translator.
#pragma once

#include <functional>
#include <map>

#include "host/objhelp/reply.h"
#include "host/popbroker/popup_protocol.h"
#include "platform/system/event_loop.h"

namespace marquent::popupsrv {

// Whoever takes the results. Each call may add, change or remove any request, and may wait.
class PollListener {
public:
    enum class Answer { Get, Walk, Set };

    virtual void OnStatusChange(WORD requestID, WORD status) = 0;
    virtual void OnAnswer(WORD requestID, Answer kind, HGLOBAL reply) = 0;

protected:
    ~PollListener() = default;
};

class Poller {
public:
    Poller(HWND requester, PollListener& listener) : m_requester(requester), m_listener(listener) {}

    // These take the block if they succeed.
    bool Add(WORD requestID, HGLOBAL block, SHORT seconds);
    bool Replace(WORD requestID, HGLOBAL block);
    bool SendOnce(WORD requestID, HGLOBAL block);

    bool Remove(WORD requestID);
    bool ChangeInterval(SHORT popupID, SHORT seconds);
    bool PollNow(WORD requestID);

    bool HasRequests(SHORT popupID) const;
    LONG Progress(SHORT popupID) const;

    // For WM_XLTR_RESPONSE.
    void OnResponse(HGLOBAL block);

private:
    struct Request {
        OwnedRequest block;  // never submitted: each poll takes a copy
        SHORT seconds = 0;
        Instant due;
        ScheduledCall next;
        WORD flight = 0;      // the tag of the poll that is under way
        bool repeat = false;  // another is wanted right after it
        WORD rounds = 0;
        WORD status = 0;
    };

    // A block on its way, known by the tag that it carries meanwhile.
    struct Flight {
        WORD requestID = 0;
        WORD ownTag = 0;
        bool isSet = false;
        size_t parts = 0;
        OwnedRequest waiting;  // turned away by the translator
        ScheduledCall retry;
    };

    void Schedule(WORD requestID, Request& request, Instant due);
    void Poll(WORD requestID, Request& request);
    WORD Launch(WORD requestID, OwnedRequest& block, bool isSet);
    void Resubmit(WORD tag, OwnedRequest block);
    void FinishPoll(WORD tag, WORD requestID, HGLOBAL reply, bool isWalk);
    Request* Find(WORD requestID);

    HWND m_requester;
    PollListener& m_listener;
    std::map<WORD, Request> m_requests;
    std::map<WORD, Flight> m_flights;
    WORD m_lastTag = 0;
};

}  // namespace marquent::popupsrv
