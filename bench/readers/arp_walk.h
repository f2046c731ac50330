/*
 * Starts a walk when it is built and feeds each row to a handler as the replies come in. A reply
 * goes from the window procedure to OnReply, which hands out the rows and submits the continuation
 * block for the next part. The owner has to keep messages running and poll IsDone, which turns
 * true after a failure as well, so the caller must check the rows itself.
 */
#pragma once

#include "translator/agent_srv.h"

namespace marquent::bench {

// Reads all four columns of a device's ARP table through an agent object.
class ArpWalk {
public:
    using RowHandler = std::function<void(const MibRow&)>;

    ArpWalk(Ipv4Address address, RowHandler onRow)
        : m_onRow(std::move(onRow)),
          m_window({.procedure =
                        [this](HWND, WORD message, WPARAM, LPARAM lParam) {
                            if (message == m_call.message)
                                OnReply(ReplyBlockOf(lParam));
                            return 0;
                        }}),
          m_agent(m_window.Handle(), {NETADDRESS::FromIp(address), "public", "", 5}) {
        // A nonzero result means that no reply will come, so the walk counts as done at once.
        m_done = m_agent.iRequestObjects(m_call,
                                         "ipNetToMediaIfIndex\nipNetToMediaPhysAddress\n"
                                         "ipNetToMediaNetAddress\nipNetToMediaType",
                                         RequestKind::Walk, nullptr, m_tag) != 0;
    }

    bool IsDone() const { return m_done; }

private:
    void OnReply(HGLOBAL block) {
        MibReply reply(block);
        for (const MibRow& row : reply.Rows())
            m_onRow(row);
        const HGLOBAL rest = reply.TakeContinuation();
        m_done = !rest || m_agent.iSubmitBlock(m_call, rest, m_tag) != 0;
    }

    const AgentCall m_call{.message = WM_USER, .noIds = true};
    RowHandler m_onRow;
    // Comes before the agent, which is given its handle.
    OwnedWindow m_window;
    CAgentSrv m_agent;
    WORD m_tag = 0;
    bool m_done = false;
};

}  // namespace marquent::bench
