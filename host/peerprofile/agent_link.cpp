#include "host/peerprofile/agent_link.h"

#include "host/transport/bridge_entries.h"
#include "host/transport/ipx_tunnel.h"
#include "host/transport/station.h"

namespace marquent::peerprofile {

AgentLink::AgentLink(const NETADDRESS& agent, std::function<void()> onReadable) {
    std::optional<Ipv4Address> hop = agent.Ip();
    bridge::Protocol protocol = bridge::kIp;
    if (agent.kind == NetAddrKind::Ipx) {
        const std::optional<ipx::Tunnel> tunnel = ipx::Tunnel::FromSettings();
        if (!tunnel)
            return;
        hop = tunnel->NextHop(agent.bytes);
        protocol = bridge::kIpx;
        m_ipxEnvelope = {{agent.bytes, ipx::NetworkWord::Of(ipx::kSnmpSocket)}, tunnel->Manager()};
    }
    const int32_t port =
        GetPrivateProfileInt(kHostSection, protocol.agentPortKey, protocol.agentPort, kHostProfile);
    if (!hop || port <= 0 || port > UINT16_MAX)
        return;
    m_endpoint = {*hop, static_cast<WORD>(port)};
    m_socket = CurrentNetwork().Open({});
    if (m_socket)
        m_socket->SetOnReadable(std::move(onReadable));
}

bool AgentLink::Send(const snmp::Message& message) {
    std::vector<BYTE> datagram = snmp::Encode(message);
    if (m_ipxEnvelope)
        datagram = ipx::Wrap({m_ipxEnvelope->destination, m_ipxEnvelope->source, datagram});
    return m_socket->Send(m_endpoint, datagram);
}

std::optional<snmp::Message> AgentLink::Receive() {
    std::array<BYTE, sizeof(ipx::Header) + bridge::kMaxDatagram> buffer;
    const std::optional<ReceivedDatagram> received = m_socket->Receive(buffer);
    if (!received)
        return std::nullopt;
    const ConstBytes datagram = ConstBytes(buffer).first(received->size);
    if (!m_ipxEnvelope)
        return snmp::Decode(datagram);
    const std::optional<ipx::Packet> packet = ipx::Unwrap(datagram);
    return packet ? snmp::Decode(packet->payload) : std::nullopt;
}

}  // namespace marquent::peerprofile
