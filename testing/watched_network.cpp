/*
 * Notes where datagrams go by wrapping each socket that the inner network opens. The network, its
 * sockets and the test share one list, which therefore outlives the sockets and holds the sends of
 * all of them in order.
 */
#include "testing/watched_network.h"

namespace marquent {
namespace {

class WatchedSocket final : public DatagramSocket {
public:
    WatchedSocket(std::unique_ptr<DatagramSocket> inner,
                  std::shared_ptr<std::vector<Ipv4Address>> sent)
        : m_inner(std::move(inner)), m_sent(std::move(sent)) {}

    Endpoint Local() const override { return m_inner->Local(); }
    bool Send(const Endpoint& to, ConstBytes datagram) override {
        // Noted before the send and whatever its result. Three datagrams to one address make three
        // entries, and the port is not kept.
        m_sent->push_back(to.address);
        return m_inner->Send(to, datagram);
    }
    std::optional<ReceivedDatagram> Receive(Bytes buffer) override {
        return m_inner->Receive(buffer);
    }
    void SetOnReadable(std::function<void()> onReadable) override {
        m_inner->SetOnReadable(std::move(onReadable));
    }

private:
    std::unique_ptr<DatagramSocket> m_inner;
    std::shared_ptr<std::vector<Ipv4Address>> m_sent;
};

}  // namespace

WatchedNetwork::WatchedNetwork(std::shared_ptr<std::vector<Ipv4Address>> sent,
                               std::unique_ptr<DatagramNetwork> inner)
    : m_inner(std::move(inner)), m_sent(std::move(sent)) {}

std::unique_ptr<DatagramSocket> WatchedNetwork::Open(const Endpoint& local) {
    std::unique_ptr<DatagramSocket> socket = m_inner->Open(local);
    // A null from the inner network is passed on, so that the caller sees the failure and not a
    // wrapper around nothing.
    return socket ? std::make_unique<WatchedSocket>(std::move(socket), m_sent) : nullptr;
}

}  // namespace marquent
