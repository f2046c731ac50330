#pragma once

#include "probewatch/slot.h"

namespace marquent::probewatch {

// The registered message that brings the agent's replies to the main window.
inline constexpr std::string_view kAgentReplyMessage = "WM_AGENTRESPONSE_MESSAGE";

// Turns a slot into the next request to its agent.
class Sender {
public:
    explicit Sender(HWND mainWindow);

    bool IsReady() const { return m_agent.GetSafeHwnd() && m_identifier.GetSafeHwnd(); }

    // Leaves the slot waiting or failed; or as it was, if its agent has to be identified while
    // another is. That waits, and the daemon may have been closed meanwhile.
    void Send(Slot& slot);

private:
    Error Identify(Slot& slot);
    Error SendContinuation(Slot& slot);
    Error SendGet(const CINIEntry& file, Slot& slot);
    Error SendSet(const CINIEntry& file, Slot& slot);

    CAgentSrv m_agent;
    CAgentSrv m_identifier;
    AgentCall m_call;
    bool m_identifying = false;
};

}  // namespace marquent::probewatch
