/*
 * Carries SNMP messages to and from one agent. OpenAgentLink first asks ASYNC.DLL whether the
 * agent is out of band, and if so sends over the line; otherwise RouteTo works out an endpoint for
 * a datagram socket. Both kinds of link encode on the way out and pass what comes in through
 * Deliver to the receiver. They neither repeat a request nor match answers to it, which is left to
 * the receiver's owner.
 */
#include "host/peerprofile/agent_link.h"

#include "host/transport/bridge_entries.h"
#include "host/transport/ipx_tunnel.h"
#include "host/transport/station.h"
#include "host/xltr/xltr_messages.h"
#include "platform/system/message.h"
#include "platform/system/window.h"

namespace marquent::peerprofile {
namespace {

// Bytes that do not decode are dropped without notice, so the receiver sees whole messages only.
void Deliver(ConstBytes bytes, const AgentLink::Receiver& receiver) {
    if (const std::optional<snmp::Message> message = snmp::Decode(bytes))
        receiver(*message);
}

struct Route {
    Endpoint endpoint;
    // Set only for an IPX agent, and its presence is what makes NetworkLink wrap and unwrap. The
    // payload stays empty here; Send supplies it.
    std::optional<ipx::Packet> ipxEnvelope;
};

std::optional<Route> RouteTo(const NETADDRESS& agent) {
    Route route;
    std::optional<Ipv4Address> hop = agent.Ip();
    if (agent.kind == NetAddrKind::Ipx) {
        const std::optional<ipx::Tunnel> tunnel = ipx::Tunnel::FromSettings();
        if (!tunnel)
            return std::nullopt;
        // An IPX agent is reached through the tunnel, so the datagram goes to the next hop while
        // the envelope names the agent.
        hop = tunnel->NextHop(agent.bytes);
        route.ipxEnvelope = {{agent.bytes, ipx::NetworkWord::Of(ipx::kSnmpSocket)},
                             tunnel->Manager()};
    }
    const bridge::Protocol& protocol = route.ipxEnvelope ? bridge::kIpx : bridge::kIp;
    const int32_t port =
        GetPrivateProfileInt(kHostSection, protocol.agentPortKey, protocol.agentPort, kHostProfile);
    // The port is checked before it is narrowed to a WORD: 65536 would otherwise turn into 0.
    if (!hop || port <= 0 || port > UINT16_MAX)
        return std::nullopt;
    route.endpoint = {*hop, static_cast<WORD>(port)};
    return route;
}

class NetworkLink final : public AgentLink {
public:
    NetworkLink(std::unique_ptr<DatagramSocket> socket, const Route& route, Receiver receiver)
        : m_socket(std::move(socket)), m_route(route), m_receiver(std::move(receiver)) {
        // The callback holds `this`, so the link must stay where it was made; OpenAgentLink hands
        // it out by pointer.
        m_socket->SetOnReadable([this] { Receive(); });
    }

    bool Send(const snmp::Message& message) override {
        std::vector<BYTE> datagram = snmp::Encode(message);
        if (const std::optional<ipx::Packet>& envelope = m_route.ipxEnvelope)
            datagram = ipx::Wrap({envelope->destination, envelope->source, datagram});
        return m_socket->Send(m_route.endpoint, datagram);
    }

private:
    void Receive() {
        std::array<BYTE, sizeof(ipx::Header) + bridge::kMaxDatagram> buffer;
        const std::optional<ReceivedDatagram> received = m_socket->Receive(buffer);
        // A failed receive leaves an empty datagram, which takes the same way as the others.
        const ConstBytes datagram = ConstBytes(buffer).first(received ? received->size : 0);
        if (!m_route.ipxEnvelope)
            Deliver(datagram, m_receiver);
        else if (const std::optional<ipx::Packet> packet = ipx::Unwrap(datagram))
            Deliver(packet->payload, m_receiver);
    }

    std::unique_ptr<DatagramSocket> m_socket;
    Route m_route;
    Receiver m_receiver;
};

class LineLink final : public AgentLink {
public:
    LineLink(LoadedLibrary library, Receiver receiver)
        : m_library(std::move(library)), m_receiver(std::move(receiver)) {
        m_library.Bind(m_write, "async_writeto");
        m_library.Bind(m_cancel, "vCancelAsyncSendReq");
    }
    // A waiting answer owns a global block, named in the low word of lParam. The request is
    // withdrawn first, then the blocks still in the queue are freed, as no window procedure will
    // get them.
    ~LineLink() override {
        Withdraw();
        while (const std::optional<MSG> answer = TakeAnswer())
            GlobalFree(HGLOBAL(LOWORD(answer->lParam)));
    }

    bool Send(const snmp::Message& message) override {
        // This must come before the new id is stored, since Withdraw cancels by m_requestId.
        Withdraw();
        m_requestId = message.requestId;
        const std::vector<BYTE> packet = snmp::Encode(message);
        return m_write && m_write(m_window.Handle(), m_requestId, packet.data(),
                                  static_cast<int>(packet.size())) >= 0;
    }

    // Takes answers straight from the queue, for a caller that waits without dispatching window
    // messages.
    void Poll() override {
        while (const std::optional<MSG> answer = TakeAnswer())
            WindowProc(answer->hwnd, answer->message, answer->wParam, answer->lParam);
    }

private:
    std::optional<MSG> TakeAnswer() { return TakeMessage(m_window.Handle(), WM_XLTR_ASYNCDATA); }

    void Withdraw() {
        if (m_cancel && m_requestId != 0)
            m_cancel(m_window.Handle(), m_requestId);
    }

    LRESULT WindowProc(HWND /*window*/, WORD message, WPARAM size, LPARAM lParam) {
        if (message == WM_XLTR_ASYNCDATA) {
            // The block is ours from here and is freed on return. A size beyond its end gives an
            // empty slice.
            const OwnedBlock block{HGLOBAL(LOWORD(lParam))};
            Deliver(Slice(block.Lock().Data(), 0, size).value_or(Bytes{}), m_receiver);
        }
        return 0;
    }

    LoadedLibrary m_library;
    Receiver m_receiver;
    bridge::AsyncWriteEntry* m_write = nullptr;
    bridge::CancelEntry* m_cancel = nullptr;
    DWORD m_requestId = 0;
    // Declared last and so destroyed first, while the members that WindowProc uses still exist.
    OwnedWindow m_window{{.procedure = std::bind_front(&LineLink::WindowProc, this)}};
};

}  // namespace

std::unique_ptr<AgentLink> OpenAgentLink(const NETADDRESS& agent, AgentLink::Receiver receiver) {
    LoadedLibrary line("ASYNC.DLL");
    bridge::IsOutOfBandEntry* isOutOfBand = nullptr;
    // If the library or the entry is missing, the agent is tried over the network.
    if (line.Bind(isOutOfBand, "bIsOutOfBand") && isOutOfBand(&agent))
        return std::make_unique<LineLink>(std::move(line), std::move(receiver));

    const std::optional<Route> route = RouteTo(agent);
    std::unique_ptr<DatagramSocket> socket = route ? CurrentNetwork().Open({}) : nullptr;
    if (!socket)
        return nullptr;
    return std::make_unique<NetworkLink>(std::move(socket), *route, std::move(receiver));
}

}  // namespace marquent::peerprofile
