// The datagram seam in memory.
#include <algorithm>
#include <cerrno>
#include <deque>
#include <map>
#include <vector>

#include "platform/system/datagram.h"
#include "platform/system/event_loop.h"

namespace marquent {
namespace {

constexpr WORD kFirstFreePort = 49152;
constexpr size_t kMaxDatagramSize = 65507;
// Datagrams that one socket holds unread; Accept drops further ones.
constexpr size_t kQueueLength = 1024;

class MemorySocket;
using OpenSockets = std::map<Endpoint, MemorySocket*>;

class MemorySocket final : public DatagramSocket {
public:
    // The table holds plain pointers, so a socket enters itself here and leaves in its destructor.
    // Sharing the table lets a socket outlive the network that opened it. Open has made sure that
    // the endpoint is free.
    MemorySocket(std::shared_ptr<OpenSockets> sockets, const Endpoint& local)
        : m_sockets(std::move(sockets)), m_local(local) {
        m_sockets->emplace(m_local, this);
    }
    ~MemorySocket() override { m_sockets->erase(m_local); }

    Endpoint Local() const override { return m_local; }

    bool Send(const Endpoint& to, ConstBytes datagram) override {
        if (datagram.size() > kMaxDatagramSize)
            return false;
        // An exact endpoint wins. Otherwise a datagram to a loopback address goes to the socket
        // open on the empty address with that port.
        auto receiver = m_sockets->find(to);
        if (receiver == m_sockets->end() && to.address.IsLoopback())
            receiver = m_sockets->find({{}, to.port});
        // A socket on the empty address has none to show as sender, so the receiver sees loopback
        // and can reply to it.
        const bool bound = m_local.address != Ipv4Address{};
        if (receiver != m_sockets->end())
            receiver->second->Accept({bound ? m_local.address : kLoopbackAddress, m_local.port},
                                     datagram);
        // True even if nobody listens or the queue is full: as with real datagrams, loss goes
        // unnoticed.
        return true;
    }

    std::optional<ReceivedDatagram> Receive(Bytes buffer) override {
        if (m_queue.empty())
            return std::nullopt;
        const Datagram& oldest = m_queue.front();
        // Built before pop_front, which ends the life of the oldest entry. With 100 bytes queued
        // and a buffer of 60, size is 60 and the last field 100; the other 40 bytes are lost.
        const ReceivedDatagram received{std::min(buffer.size(), oldest.bytes.size()), oldest.sender,
                                        oldest.bytes.size()};
        std::copy_n(oldest.bytes.begin(), received.size, buffer.begin());
        m_queue.pop_front();
        if (m_queue.empty())
            m_notification.Cancel();
        return received;
    }

    void SetOnReadable(std::function<void()> onReadable) override {
        m_onReadable = std::move(onReadable);
        // Cancelling first lets NotifySoon schedule afresh, so datagrams that already wait are
        // announced to the new function. An empty function ends the notifications.
        m_notification.Cancel();
        NotifySoon();
    }

private:
    struct Datagram {
        Endpoint sender;
        std::vector<BYTE> bytes;
    };

    void Accept(const Endpoint& sender, ConstBytes datagram) {
        if (m_queue.size() < kQueueLength)
            m_queue.push_back({sender, {datagram.begin(), datagram.end()}});
        NotifySoon();
    }

    // Keeps at most one call pending, however many datagrams arrive. The call schedules its
    // successor while the queue is not empty, so a reader that takes one datagram at a time is
    // called again; Receive cancels that once the queue is drained.
    void NotifySoon() {
        if (!m_onReadable || m_queue.empty() || m_notification.IsPending())
            return;
        m_notification = ScheduledCall(Duration::zero(), [this] {
            // The function may destroy this socket, so it comes last and runs from a copy.
            NotifySoon();
            const std::function<void()> onReadable = m_onReadable;
            onReadable();
        });
    }

    std::shared_ptr<OpenSockets> m_sockets;
    Endpoint m_local;
    std::deque<Datagram> m_queue;
    std::function<void()> m_onReadable;
    ScheduledCall m_notification;
};

class MemoryNetwork final : public DatagramNetwork {
public:
    std::unique_ptr<DatagramSocket> Open(const Endpoint& local) override {
        const Endpoint endpoint{local.address, local.port ? local.port : FreePort()};
        // Port 0 at this point means that FreePort found nothing.
        if (endpoint.port == 0 || m_sockets->contains(endpoint)) {
            errno = EADDRINUSE;
            return nullptr;
        }
        return std::make_unique<MemorySocket>(m_sockets, endpoint);
    }

    StationAddress Station() const override { return kLoopbackStation; }

private:
    // 0 if there is none.
    WORD FreePort() {
        // Counting from 16383 down to 0 gives 16384 tries, one for each port from 49152 to 65535.
        // A port in use on any address is passed over.
        for (int tries = UINT16_MAX - kFirstFreePort; tries >= 0; --tries) {
            m_lastPort = m_lastPort == UINT16_MAX ? kFirstFreePort : m_lastPort + 1;
            const auto hasPort = [&](const auto& open) { return open.first.port == m_lastPort; };
            if (std::ranges::none_of(*m_sockets, hasPort))
                return m_lastPort;
        }
        return 0;
    }

    std::shared_ptr<OpenSockets> m_sockets = std::make_shared<OpenSockets>();
    // Starts at the top, so the first search wraps round to kFirstFreePort.
    WORD m_lastPort = UINT16_MAX;
};

}  // namespace

std::unique_ptr<DatagramNetwork> MakeMemoryNetwork() {
    return std::make_unique<MemoryNetwork>();
}

}  // namespace marquent
