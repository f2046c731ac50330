#include "routescan/client.h"

#include "host/seekkit/seekkit.h"
#include "platform/system/message.h"
#include "platform/system/window.h"
#include "routescan/router_log.h"

namespace marquent::routescan {

bool Client::Connect(HWND window, SHORT key) {
    m_window = window;
    m_key = key;
    if (IsWindow(window)) {
        m_callback = FarProc<DiscoveryCallback>::FromParam(
            SendMessage(window, RegisterWindowMessage(kGetCallbackMessage), kRouterDiscovery));
    }
    vGetClientWords(kThisModule, m_a, m_b);
    return m_a != 0 && m_b != 0;
}

void Client::Offer(RecordList records) {
    if (records.empty())
        return;
    if (records = Call(DISC_CB_RECORDS, records); !records.empty())
        m_waiting.push_back(std::move(records));
}

void Client::OfferWaiting() {
    while (!m_waiting.empty()) {
        // The queue may grow during the call, but that moves nothing in it.
        RecordList& oldest = m_waiting.front();
        if (oldest = Call(DISC_CB_RECORDS, oldest); !oldest.empty())
            return;
        m_waiting.pop_front();
    }
}

void Client::TellEnd() {
    Call(DISC_CB_END, {});
}

RecordList Client::Call(WORD code, const RecordList& records) {
    if (m_stopped)
        return records;
    const std::function<DiscoveryCallback> callback = m_callback.Get();
    if (!callback || !IsWindow(m_window)) {
        if (!records.empty())
            Log(IDS_LOG_NO_CALLBACK);
        return {};
    }
    const RecordBlock block(records);
    if (!block && !records.empty())
        return records;

    WORD accepted = 0;
    ++m_calls;
    const SHORT result = callback(code, static_cast<WORD>(records.size()), block.Handle(),
                                  kThisModule, m_a, m_b, m_key, &accepted);
    --m_calls;
    return result == DISC_CB_PARTIAL ? vSplitRecordBlock(records, accepted) : RecordList{};
}

}  // namespace marquent::routescan
