// The application behind `marquent popup apptrend`: it reads the definition's objects from the
// device itself, and pushes them to the popup as counters.
#pragma once

#include "host/objhelp/objhelp.h"
#include "host/popbroker/popup_protocol.h"
#include "platform/system/window.h"

namespace marquent::cli {

class CounterFeed {
public:
    ~CounterFeed();

    bool Start(SHORT popupID, const POPBROKER& descriptor);

    // MAKELONG(polls so far, the status word of the last).
    LONG Progress() const { return static_cast<LONG>(MAKELONG(m_polls, m_status)); }

private:
    LRESULT Receive(HWND window, WORD message, WPARAM wParam, LPARAM lParam);
    void Poll();
    void Push(HGLOBAL block);

    SHORT m_popupID = 0;
    LoadedLibrary m_library;
    IxSetApplData* m_setApplData = nullptr;
    IxService* m_getService = nullptr;
    OwnedRequest m_request;
    std::optional<OwnedWindow> m_window;
    bool m_waiting = false;
    WORD m_polls = 0;
    WORD m_status = 0;
};

}  // namespace marquent::cli
