#pragma once

#include <list>

#include "host/devicestore/device_store.h"
#include "probewatch/sender.h"

namespace marquent::probewatch {

// The request engine: every request from its arrival to its last response.
class CXltrReq : public CObject {
public:
    bool Initialise(HWND mainWindow);

    // The transaction id, or a Refusal.
    LRESULT Add(HGLOBAL requestBlock, DeviceConnection store);

    // Takes each request one step further, and says whether there was any. Clients run meanwhile,
    // and may add requests, let another tick in or close the daemon.
    bool Poll();

    void OnAgentReply(WORD status, WORD tag, HGLOBAL block);

private:
    WORD NextTransaction();
    bool Advance(Slot& slot);

    HWND m_mainWindow{};
    std::optional<Sender> m_sender;
    // Oldest first, so that newcomers cannot keep a request out of the translator for ever.
    std::list<Slot> m_slots;
    WORD m_lastTransaction = 0;
};

}  // namespace marquent::probewatch
