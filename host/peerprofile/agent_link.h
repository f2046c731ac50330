#pragma once

#include "host/codec/message.h"
#include "host/tarsik/net_address.h"

namespace marquent::peerprofile {

// A way of its own to one agent: over IP, IPX or the asynchronous line. The translator's cannot
// serve, as its window gets no messages while its program waits for a profile.
class AgentLink {
public:
    using Receiver = std::function<void(const snmp::Message&)>;

    virtual ~AgentLink() = default;

    virtual bool Send(const snmp::Message& message) = 0;
    // Passes on what has arrived but could not be delivered through the event loop.
    virtual void Poll() {}
};

// Null if there is no way to the agent.
std::unique_ptr<AgentLink> OpenAgentLink(const NETADDRESS& agent, AgentLink::Receiver receiver);

}  // namespace marquent::peerprofile
