#pragma once

#include <deque>

#include "host/seekkit/record_block.h"
#include "routescan/include/routescan.h"

namespace marquent::routescan {

// The client's callback, and the records that it has not taken yet. None is ever dropped.
class Client {
public:
    // Asks the window, if there is one, for its callback. False if the run cannot be named.
    bool Connect(HWND window, SHORT key);

    void Offer(RecordList records);

    // Offers what is waiting, until the client refuses something.
    void OfferWaiting();

    void TellEnd();

    // No call follows, not even the end. What waits is released with this object.
    void Stop() { m_stopped = true; }

    size_t WaitingBlocks() const { return m_waiting.size(); }

    // The client may deliver messages while it is being called.
    bool IsBeingCalled() const { return m_calls > 0; }

private:
    // Returns what is left over.
    RecordList Call(WORD code, const RecordList& records);

    HWND m_window{};
    FarProc<DiscoveryCallback> m_callback{};
    SHORT m_key = 0;
    WORD m_a = 0;
    WORD m_b = 0;
    std::deque<RecordList> m_waiting;
    int m_calls = 0;
    bool m_stopped = false;
};

}  // namespace marquent::routescan
