#pragma once

#include "host/codec/message.h"
#include "host/tarsik/net_address.h"
#include "host/transport/ipx_packet.h"

namespace marquent::peerprofile {

// A socket of its own for talking to one agent, over IP or IPX. The translator's cannot serve: its
// window gets no messages while its program waits for a profile.
class AgentLink {
public:
    // Tests false if there is no way to the agent. `onReadable` must call Receive.
    AgentLink(const NETADDRESS& agent, std::function<void()> onReadable);

    explicit operator bool() const { return m_socket != nullptr; }

    bool Send(const snmp::Message& message);
    // Nothing if no datagram waits, or the one that did is no SNMP message.
    std::optional<snmp::Message> Receive();

private:
    std::unique_ptr<DatagramSocket> m_socket;
    Endpoint m_endpoint;
    std::optional<ipx::Packet> m_ipxEnvelope;
};

}  // namespace marquent::peerprofile
