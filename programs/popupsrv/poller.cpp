/*
 * Polls each request on its own timer and hands the results to the listener. Schedule's call runs
 * Poll, which has Launch submit a copy of the request's block under a fresh tag; OnResponse finds
 * the flight by that tag and retries it, continues its walk or ends it. A request's flight field
 * links it to its entry in m_flights, and Remove and Replace drop that entry too, so that a late
 * reply finds no flight and is discarded. The listener may change any request during a call, so
 * nothing that refers into the maps may be used after one.
 */
#include "programs/popupsrv/poller.h"

#include <algorithm>

#include "host/objhelp/discard.h"
#include "translator/translator.h"

namespace marquent::popupsrv {
namespace {

constexpr auto kRetryDelay = std::chrono::milliseconds(100);
// Far below the 65535 tags that a WORD can give, so Launch always finds a free one.
constexpr size_t kMaxFlights = 4096;
// An agent can make up rows for ever.
constexpr size_t kMaxWalkParts = 1000;

bool IsRequestBlock(HGLOBAL block) {
    return GlobalSize(block) >= sizeof(XLTRREQUEST);
}

template <class Change>
void EditHeader(HGLOBAL block, Change change) {
    const LockedBlock lock(block);
    if (auto* header = lock.As<XLTRREQUEST>())
        change(*header);
}

void SetStatus(HGLOBAL block, XltrStatus status) {
    EditHeader(block, [&](XLTRREQUEST& header) {
        header.status = status;
        header.errorIndex = 0;
    });
}

// The block that brings the rest of a walk. If there is none, the reply gets the status with
// which the walk has ended.
OwnedRequest ContinueWalk(HGLOBAL reply, size_t parts) {
    // Read once, before SetStatus changes it. Only BlockFull means that more is to come; such a
    // reply keeps that status when a further part follows.
    const XltrStatus status = MibReplyView(reply).Status();
    if (status == XltrStatus::NoSuchName)
        SetStatus(reply, XltrStatus::Ok);  // the table is the last thing that the agent has
    if (status != XltrStatus::BlockFull)
        return {};
    OwnedRequest rest(hCopyMIBSvcHandle(reply));
    if (!rest)
        SetStatus(reply, XltrStatus::NoMemory);
    else if (parts >= kMaxWalkParts)
        SetStatus(reply, XltrStatus::CountTooLarge);
    else if (!bPrepareContinuation(rest.Handle()))
        SetStatus(reply, XltrStatus::Ok);
    else
        return rest;
    return {};
}

}  // namespace

Poller::Request* Poller::Find(WORD requestID) {
    const auto found = m_requests.find(requestID);
    return found != m_requests.end() ? &found->second : nullptr;
}

bool Poller::Add(WORD requestID, HGLOBAL block, SHORT seconds) {
    if (!IsRequestBlock(block) || Find(requestID))
        return false;
    // With seconds of 0 or less it is polled once, and again only when something else schedules
    // it.
    Request& request = m_requests[requestID];
    request.block.Reset(block);
    request.seconds = seconds;
    Schedule(requestID, request, Now());
    return true;
}

bool Poller::Replace(WORD requestID, HGLOBAL block) {
    Request* request = Find(requestID);
    if (!request || !IsRequestBlock(block) || block == request->block.Handle())
        return false;
    // Without a flight this erases tag 0, which Launch never gives out.
    m_flights.erase(std::exchange(request->flight, 0));
    request->block.Reset(block);
    Schedule(requestID, *request, Now());
    return true;
}

bool Poller::SendOnce(WORD requestID, HGLOBAL block) {
    if (!IsRequestBlock(block))
        return false;
    OwnedRequest owned(block);
    const bool launched = Launch(requestID, owned, true) != 0;
    // Launch has emptied it if the block was sent; if not, this hands the block back to the caller
    // instead of freeing it.
    static_cast<void>(owned.Release());
    return launched;
}

bool Poller::Remove(WORD requestID) {
    const Request* request = Find(requestID);
    if (!request)
        return false;
    // Flights of SendOnce under the same id go on, as they need no entry in m_requests.
    m_flights.erase(request->flight);
    m_requests.erase(requestID);
    return true;
}

bool Poller::ChangeInterval(SHORT popupID, SHORT seconds) {
    if (seconds <= 0)
        return false;
    for (auto& [requestID, request] : m_requests) {
        // Requests that already have this interval keep their rhythm; the others wait one full new
        // period from now.
        if (PopupOfRequest(requestID) == popupID && request.seconds != seconds) {
            request.seconds = seconds;
            Schedule(requestID, request, After(std::chrono::seconds(seconds)));
        }
    }
    return HasRequests(popupID);
}

bool Poller::PollNow(WORD requestID) {
    Request* request = Find(requestID);
    if (request && request->flight)
        request->repeat = true;
    else if (request)
        Schedule(requestID, *request, Now());
    return request != nullptr;
}

bool Poller::HasRequests(SHORT popupID) const {
    return std::ranges::any_of(
        m_requests, [&](const auto& entry) { return PopupOfRequest(entry.first) == popupID; });
}

LONG Poller::Progress(SHORT popupID) const {
    // Starts at the top so that std::min finds the request with the fewest rounds: requests with 4
    // and 2 rounds give 2. The status is the highest number among them.
    WORD rounds = HasRequests(popupID) ? UINT16_MAX : 0;
    WORD status = POLLST_OK;
    for (const auto& [requestID, request] : m_requests) {
        if (PopupOfRequest(requestID) != popupID)
            continue;
        rounds = std::min(rounds, request.rounds);
        status = std::max(status, request.status);
    }
    return static_cast<LONG>(MAKELONG(rounds, status));
}

// Polls keep their rhythm, but those that were slept through are not made up for.
void Poller::Schedule(WORD requestID, Request& request, Instant due) {
    request.due = due;
    request.next = ScheduledCall(std::max(due - Now(), Duration{}), [this, requestID, &request] {
        const std::chrono::seconds period(request.seconds);
        if (request.seconds > 0) {
            // Counted from the due time, not from now: due at 0 s with a period of 5 s and run at
            // 1 s, the next is at 5 s. Run at 12 s, it is at 17 s.
            const Instant next = request.due + period;
            Schedule(requestID, request, next > Now() ? next : After(period));
        }
        // Comes last, because the listener may remove the request during it.
        Poll(requestID, request);
    });
}

// A device that is slower than the interval is not asked again until it has answered.
void Poller::Poll(WORD requestID, Request& request) {
    if (request.flight)
        return;
    OwnedRequest copy(hCopyMIBSvcHandle(request.block.Handle()));
    request.flight = copy ? Launch(requestID, copy, false) : 0;
    // A request that goes on failing is reported once, until a poll that ends gives it another
    // status.
    if (!request.flight && std::exchange(request.status, POLLST_TRANSFAILED) != POLLST_TRANSFAILED)
        m_listener.OnStatusChange(requestID, POLLST_TRANSFAILED);
}

// The flight's tag, or 0 and the block is still the caller's.
WORD Poller::Launch(WORD requestID, OwnedRequest& block, bool isSet) {
    if (m_flights.size() >= kMaxFlights)
        return 0;
    // Goes round after 65535, past 0, which stands for no flight, and past tags still in use.
    do {
        ++m_lastTag;
    } while (m_lastTag == 0 || m_flights.contains(m_lastTag));

    Flight flight{.requestID = requestID, .isSet = isSet};
    EditHeader(block.Handle(), [&](XLTRREQUEST& header) {
        // Kept so that the listener gets the block back with the tag it came with.
        flight.ownTag = header.tag;
        header.tag = m_lastTag;
        header.requester = m_requester;
    });
    if (iXltrSubmit(block.Handle()) != 0)
        return 0;
    static_cast<void>(block.Release());
    m_flights.emplace(m_lastTag, std::move(flight));
    return m_lastTag;
}

// A block that the translator does not take comes back as failed, so that its flight ends.
void Poller::Resubmit(WORD tag, OwnedRequest block) {
    // The listener may have removed the request since; the block is then dropped.
    if (!m_flights.contains(tag))
        return;
    const HGLOBAL handle = block.Release();
    if (iXltrSubmit(handle) == 0)
        return;
    SetStatus(handle, XltrStatus::SendRefused);
    // Posted, not handled here, so that the caller is done with the flight before OnResponse ends
    // it.
    PostRequestBlock(m_requester, WM_XLTR_RESPONSE, 0, handle);
}

void Poller::OnResponse(HGLOBAL block) {
    // Owned from the start, so that an unknown tag frees the block as well.
    OwnedRequest reply(block);
    const XLTRREQUEST header = MibReplyView(block).Header();
    const WORD tag = header.tag;
    const auto found = m_flights.find(tag);
    if (found == m_flights.end())
        return;
    Flight& flight = found->second;
    if (IsTurnedAway(header.status)) {
        SetStatus(block, XltrStatus::Ok);
        // The flight stays in the map under the same tag, so Poll sends no second block meanwhile.
        flight.waiting = std::move(reply);
        flight.retry = ScheduledCall(
            kRetryDelay, [this, tag, &flight] { Resubmit(tag, std::move(flight.waiting)); });
        return;
    }

    const WORD requestID = flight.requestID;
    const bool isWalk = IsWalk(MibReplyView(block).Template().Kind());
    OwnedRequest rest = isWalk ? ContinueWalk(block, ++flight.parts) : OwnedRequest{};
    // Only after ContinueWalk: the rest is copied from this block and must still carry the
    // flight's tag, or its reply would find no flight.
    EditHeader(block, [&](XLTRREQUEST& answered) { answered.tag = flight.ownTag; });
    if (flight.isSet) {
        m_flights.erase(found);
        m_listener.OnAnswer(requestID, PollListener::Answer::Set, block);
    } else if (rest) {
        m_listener.OnAnswer(requestID, PollListener::Answer::Walk, block);
        Resubmit(tag, std::move(rest));
    } else {
        FinishPoll(tag, requestID, block, isWalk);
    }
}

void Poller::FinishPoll(WORD tag, WORD requestID, HGLOBAL reply, bool isWalk) {
    m_flights.erase(tag);
    // Always there, since Remove erases a request's flight along with it.
    Request& request = m_requests.at(requestID);
    request.flight = 0;
    // Stops at 65535 rather than going back to 0, which would look like no round at all.
    if (request.rounds < UINT16_MAX)
        ++request.rounds;
    if (std::exchange(request.repeat, false))
        Schedule(requestID, request, Now());

    const WORD status = iGetReplyStatus(MibReplyView(reply).Header());
    // The last use of request: the listener may remove it in either of the calls below.
    if (std::exchange(request.status, status) != status)
        m_listener.OnStatusChange(requestID, status);
    m_listener.OnAnswer(requestID, isWalk ? PollListener::Answer::Walk : PollListener::Answer::Get,
                        reply);
}

}  // namespace marquent::popupsrv
